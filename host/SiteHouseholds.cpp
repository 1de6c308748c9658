#include "SiteHouseholds.h"

#include "Keel/DataFolderLock.h"
#include "Keel/Guid.h"
#include "Rowvault/InTransaction.h"
#include "Rowvault/SQLite3Conn.h"
#include "Viewhub/DBCheckOperation.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

// A person bound to an indoor device of its own (no room number behind a parent device).
constexpr int kBoundToIndoorDevice = 2;

} // namespace

bool SeedHouseholds(const QByteArray& dataDir, const Site::HouseholdsLayout& households, QString& said, QString& error)
{
    said.clear();
    if (households.persons.empty())
        return true;
    const std::string path = dataDir.toStdString() + "/Doorward";
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT)
        return true;
    // Only while no module holds the folder; a module that does reports that itself.
    Keel::CDataFolderLock lock;
    std::string reason;
    if (!lock.Acquire(dataDir.toStdString(), reason))
        return true;
    std::string failure;
    if (!Viewhub::CDBCheckOperation::CreateDB(path, "Doorward", failure)) {
        std::remove(path.c_str());
        error = QStringLiteral("cannot write the site's households: %1").arg(QString::fromStdString(failure));
        return false;
    }
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, std::string());
        Rowvault::InTransaction(conn, [&] {
            using V = Rowvault::CSQLite3Value;
            const std::string orgId = Keel::GuidUtil::CreateGuid();
            const int orgNumber = 1;
            conn.Execute("INSERT INTO Orgnization (OrgID, OrgParentID, OrgName, OrgLevel, ID) VALUES (?, '', ?, 1, ?)",
                         {V(orgId), V(households.organisation), V(orgNumber)});
            for (const Site::HouseholdLayout& person : households.persons) {
                conn.Execute("INSERT INTO Personel (PersonelID, PersonelOrgID, PersonelName, CredentialsNo, "
                             "PersonelPhone, PersonelEmail, BindDeviceType, BindDeviceID, ORGID) "
                             "VALUES (?, ?, ?, '', '', '', ?, ?, ?)",
                             {V(Keel::GuidUtil::CreateGuid()), V(orgId), V(person.name), V(kBoundToIndoorDevice),
                              V(person.indoorStation), V(orgNumber)});
            }
        });
    } catch (const Rowvault::CSQlite3Error& e) {
        std::remove(path.c_str());
        error =
            QStringLiteral("cannot write the site's households: %1").arg(QString::fromStdString(e.GetErrorMessage()));
        return false;
    }
    said = QStringLiteral("A fresh data folder: the site's %1 households of \"%2\" are in the module's database.")
               .arg(households.persons.size())
               .arg(QString::fromStdString(households.organisation));
    return true;
}
