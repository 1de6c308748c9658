#include "Viewhub/DBImportImplHelper.h"

#include "Viewhub/DBCheckOperation.h"
#include "Viewhub/DBCrypt.h"
#include "Viewhub/DBParser.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "krt/krt.h"

#include <QFileInfo>

#include <algorithm>

namespace Viewhub {

namespace {

const char kLogger[] = "Viewhub";

bool Refuse(QString& msg, const QString& text)
{
    msg = text;
    KLOG_ERROR(kLogger, "ImportSingleDB2x: %s", text.toUtf8().constData());
    return false;
}

} // namespace

bool CDBImportImplHelper::ImportSingleDB2x(QString& msg, const QString& path, const QString& dbName)
{
    const std::string source = path.toStdString();
    const std::string name = dbName.toStdString();
    const CDBVersion current = CDBCheckOperation::CurrentVersion(name);
    // The name becomes a file name in "maintain/": only the databases the host knows.
    if (!current.IsValid())
        return Refuse(msg, QStringLiteral("Failed to import database, %1 is not a known database.").arg(dbName));
    if (!QFileInfo(path).isFile())
        return Refuse(msg, QStringLiteral("Failed to import database, the file does not exist."));

    // A plain file, or one keyed with this installation's key (an export of this module).
    const int keyed = CDBParser::IsDBEncrypt(source);
    if (keyed < 0)
        return Refuse(msg, QStringLiteral("Failed to import database, the file is not a database."));
    std::string unitName;
    CDBVersion version;
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(source, keyed != 0, std::string());
        unitName = CDBParser::GetDBName(conn);
        version = CDBParser::GetVersion(conn);
    } catch (const Rowvault::CSQlite3Error&) {
        return Refuse(msg, keyed ? QStringLiteral("Failed to import database, the file is not a database or is encrypted with another key.")
                                 : QStringLiteral("Failed to import database, the file is not a database."));
    }
    if (unitName != name)
        return Refuse(msg, QStringLiteral("Failed to import database, the file is not a %1 database.").arg(dbName));
    if (version > current) {
        return Refuse(msg, QStringLiteral("Failed to import database, the version of the file (%1) is newer than "
                                          "the current version (%2).")
                               .arg(QString::fromStdString(version.ToString()),
                                    QString::fromStdString(current.ToString())));
    }

    const std::string maintainDir = Keel::FileUtil::GetCurExeDirUtf8() + "maintain";
    if (KRT_MakeDir(maintainDir.c_str()) != 0)
        return Refuse(msg, QStringLiteral("Failed to import database, unable to create the maintenance folder."));
    std::string secret = Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetMaintainDBSecret();
    const bool copied =
        CopyAndEncryptDB(secret.data(), static_cast<int>(secret.size()), source, maintainDir + "/" + name);
    std::fill(secret.begin(), secret.end(), '\0');
    if (!copied)
        return Refuse(msg, QStringLiteral("Failed to import database, unable to copy database."));
    msg.clear();
    return true;
}

} // namespace Viewhub
