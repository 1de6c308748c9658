#include "Viewhub/DBCheckOperation.h"

#include "Viewhub/DBKeys.h"

#include "Viewhub/BaseDBCheckImpl.h"
#include "Viewhub/DBCheckImplHelper.h"
#include "Viewhub/DBCrypt.h"
#include "Viewhub/DBOpenCheck.h"
#include "Viewhub/DBFileCheck.h"
#include "Viewhub/DBParser.h"
#include "Viewhub/DBSchema.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Rowvault/InTransaction.h"
#include "Rowvault/SQLite3Conn.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "krt/krt.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

namespace Viewhub {

namespace {

const char kLogger[] = "Viewhub";

using Keys = Viewhub::CDBKeys;

std::string LivePath(const std::string& name)
{
    return Keel::FileUtil::GetCurExeDirUtf8() + name;
}

std::string MaintainPath(const std::string& name)
{
    return Keel::FileUtil::GetCurExeDirUtf8() + "maintain/" + name;
}

bool Exists(const std::string& path)
{
    return KRT_AccessFile(path.c_str(), 0) == 0;
}

void RemoveWorkFile(const std::string& path)
{
    RemoveDBFile(path);
}

// The replaced database, kept beside the new one until the check has taken the new one.
std::string KeptPath(const std::string& live)
{
    return live + ".prev";
}

bool Fail(QString& msg, const QString& text)
{
    msg = text;
    KLOG_ERROR(kLogger, "CDBCheckOperation: %s", text.toUtf8().constData());
    return false;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Opens the file with the module key and checks that it is sound and is the named database.
bool ReadsAs(const std::string& path, const std::string& name, std::string& error)
{
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, std::string());
        Rowvault::CSQLite3Recordset rs;
        conn.Query("PRAGMA quick_check", rs);
        if (rs.IsEOF() || rs.GetString(0) != "ok") {
            error = "the file does not pass its check";
            return false;
        }
        rs.Clear();
        conn.Query("SELECT Value FROM Unit WHERE Key = 'name'", rs);
        if (rs.IsEOF() || rs.GetString(0) != name) {
            error = "the file is not the database " + name;
            return false;
        }
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        error = DescribeDBFailure(path, e);
        return false;
    }
}

// Why the check refuses a file of that version: a text that does not parse is no older file
// (reading it as 0.0.0.0 would "upgrade" a newer layout down and lose what it added), and a
// newer version is refused as it is. Empty when the version may be taken.
QString VersionRefusal(const std::string& name, const DBInspection& inspection)
{
    const CDBVersion current = CDBCheckOperation::CurrentVersion(name);
    if (!inspection.versionKnown) {
        return QStringLiteral("The version of the database %1 (\"%2\") is not a version this module knows; "
                              "it may come from a newer release (the current version is %3).")
            .arg(Q(name), Q(inspection.versionText), Q(current.ToString()));
    }
    if (inspection.version > current) {
        return QStringLiteral("The version of the database %1 (%2) is newer than the current version (%3).")
            .arg(Q(name), Q(inspection.version.ToString()), Q(current.ToString()));
    }
    return QString();
}

// What a file from outside must be before the check takes it: a version it may take, and
// coded columns that decode under this installation's field key. refusal gets the whole
// message for a version it refuses, error the reason otherwise.
bool Acceptable(const std::string& path, const std::string& name, QString& refusal, std::string& error)
{
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, std::string());
        refusal = VersionRefusal(name, InspectDB(conn, name));
        if (!refusal.isEmpty())
            return false;
        std::string column;
        if (!CodedColumnsDecode(conn, column)) {
            error = "its coded values (" + column +
                    ") do not decode with this installation's key file "
                    "doorward.keys; the file was made under another installation's keys";
            return false;
        }
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        error = e.GetErrorMessage();
        return false;
    }
}

} // namespace

void DeclareSchema(Rowvault::CSQLite3Conn& conn, const std::string& dbName)
{
    Rowvault::InTransaction(conn, [&] {
        for (const DBSchema::TableDecl& decl : DBSchema::TablesFor(dbName))
            conn.Execute(decl.createSql);
        for (const DBSchema::UnitRow& row : DBSchema::UnitRows(dbName))
            conn.Execute(DBSchema::kUnitInsertSql,
                         {Rowvault::CSQLite3Value(row.key), Rowvault::CSQLite3Value(row.value)});
    });
}

CDBCheckOperation::CDBCheckOperation(CBaseDBCheckImpl* impl) : m_pImpl(impl) {}

CDBVersion CDBCheckOperation::CurrentVersion(const std::string& dbName)
{
    for (const DBSchema::UnitRow& row : DBSchema::UnitRows(dbName)) {
        if (row.key == "version")
            return CDBVersion(row.value);
    }
    return CDBVersion();
}

bool CDBCheckOperation::CreateDB(const std::string& path, const std::string& dbName, std::string& error)
{
    if (DBSchema::TablesFor(dbName).empty()) {
        error = "no layout is known for " + dbName;
        return false;
    }
    if (Exists(path)) {
        error = path + " exists already";
        return false;
    }
    if (!CreatePrivateFile(path)) {
        error = "cannot create " + path;
        return false;
    }
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, std::string());
        DeclareSchema(conn, dbName);
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        error = e.GetErrorMessage();
        return false;
    }
}

int CDBCheckOperation::Exec()
{
    auto* helper = dynamic_cast<CDBCheckImplHelper*>(m_pImpl);
    if (!helper) {
        KLOG_ERROR(kLogger, "CDBCheckOperation: the check object has no import helper.");
        return -1;
    }
    helper->m_strCheckedDBName.clear();
    helper->m_pCheckMsg = nullptr;
    m_pImpl->CheckDBExisted();
    const std::string name = helper->m_strCheckedDBName;
    if (!helper->m_pCheckMsg || name.empty()) {
        KLOG_ERROR(kLogger, "CDBCheckOperation: the check object named no database.");
        return -1;
    }
    QString& msg = *helper->m_pCheckMsg;
    // The name becomes a file name: only the databases whose layout the host holds.
    if (!CurrentVersion(name).IsValid()) {
        Fail(msg, QStringLiteral("No layout is known for the database %1.").arg(Q(name)));
        return -1;
    }

    CleanStaleFiles(name);
    const bool restoring = Exists(MaintainPath(name));
    bool replaced = false;
    if (restoring && !Restore(name, msg, replaced))
        return -1;
    bool ok;
    if (!Exists(LivePath(name)))
        ok = Create(name, msg);
    else
        ok = Identifiable(name, msg) && EncryptIfPlain(name, msg) && Upgrade(name, msg);
    ok = ok && Complete(name, msg);
    const std::string kept = KeptPath(LivePath(name));
    if (!ok) {
        // The restored file did not make it: the database that was in use comes back.
        if (replaced && std::rename(kept.c_str(), LivePath(name).c_str()) == 0)
            msg += QStringLiteral(" The database in use before was put back.");
        return -1;
    }
    // The kept file goes before the copy: a kill between the two restores the copy again at
    // the next start instead of putting back the file it replaced.
    if (replaced)
        RemoveWorkFile(kept);
    if (restoring && KRT_DeleteFile(MaintainPath(name).c_str()) != 0)
        KLOG_ERROR(kLogger, "CDBCheckOperation: the restored copy %s could not be removed.",
                   MaintainPath(name).c_str());
    msg.clear();
    return 0;
}

void CDBCheckOperation::CleanStaleFiles(const std::string& name)
{
    const std::string live = LivePath(name);
    const std::string kept = KeptPath(live);
    const std::string fresh = live + ".new";
    if (Exists(kept)) {
        // A replacement that a kill cut short: the copy that caused it is still in
        // "maintain/" (it goes only after the kept file), so the old file comes back and the
        // restore runs again.
        if (std::rename(kept.c_str(), live.c_str()) == 0)
            KLOG_WARN(kLogger, "CDBCheckOperation: put the database %s back after an unfinished restore.",
                      name.c_str());
        else
            KLOG_ERROR(kLogger, "CDBCheckOperation: could not put the kept database %s back.", kept.c_str());
    } else if (!Exists(live) && Exists(fresh)) {
        // A new file that was complete but not yet renamed is taken; a half-written one is not.
        std::string error;
        QString refusal;
        if (ReadsAs(fresh, name, error) && Acceptable(fresh, name, refusal, error) && SyncFile(fresh) &&
            std::rename(fresh.c_str(), live.c_str()) == 0)
            KLOG_WARN(kLogger, "CDBCheckOperation: took the complete new file of the database %s.", name.c_str());
    }
    // Every other work file of an earlier run is either re-made by this run or was never
    // finished; none holds anything the files in place lack.
    for (const std::string& work : {fresh, live + ".restore", live + ".part", live + ".restore.part",
                                    live + ".new.part", MaintainPath(name) + ".part"}) {
        if (Exists(work) || Exists(work + "-journal")) {
            KLOG_WARN(kLogger, "CDBCheckOperation: removed the stale work file %s.", work.c_str());
            RemoveWorkFile(work);
        }
    }
}

bool CDBCheckOperation::Restore(const std::string& name, QString& msg, bool& replaced)
{
    replaced = false;
    const std::string copy = MaintainPath(name);
    const std::string live = LivePath(name);
    const std::string work = live + ".restore";
    const std::string fresh = live + ".new";
    const std::string kept = KeptPath(live);
    Keys keys;
    if (!keys.usable)
        return Fail(msg, Q(keys.reason));
    RemoveWorkFile(work);
    RemoveWorkFile(fresh);

    bool ok;
    if (keys.maintain.empty()) {
        ok = CopyAndEncryptDB(keys.module.data(), static_cast<int>(keys.module.size()), copy, work);
    } else {
        ok = KRT_CopyFile(copy.c_str(), work.c_str(), 0) == 0 && ::chmod(work.c_str(), S_IRUSR | S_IWUSR) == 0;
        if (ok && keys.maintain != keys.module)
            ok = ChangeDbPasswd(keys.maintain, keys.module, work);
    }
    std::string error = "the copy could not be re-keyed";
    if (!ok && !LastCryptFailure().empty())
        error = LastCryptFailure();
    QString refusal;
    if (ok)
        ok = ReadsAs(work, name, error) && Acceptable(work, name, refusal, error);
    // Taken as an upgrade is taken: a fresh file of the schema receives the rows by name, so
    // nothing but declared tables and columns comes in.
    if (ok && !CreateDB(fresh, name, error))
        ok = false;
    if (ok) {
        auto* helper = dynamic_cast<CDBCheckImplHelper*>(m_pImpl);
        QString importMsg;
        if (!helper->ImportData(importMsg, work, fresh)) {
            ok = false;
            error = importMsg.isEmpty() ? std::string("its rows could not be taken") : importMsg.toStdString();
        }
    }
    RemoveWorkFile(work);
    if (ok && !SyncFile(fresh)) {
        ok = false;
        error = "the restored file could not be written to disk";
    }
    // The file in use is kept until the whole check has taken the restored one.
    if (ok && Exists(live) && std::rename(live.c_str(), kept.c_str()) != 0) {
        ok = false;
        error = "the database in use could not be set aside";
    }
    if (ok && std::rename(fresh.c_str(), live.c_str()) != 0) {
        ok = false;
        error = "the restored file could not be put in place";
        if (Exists(kept))
            std::rename(kept.c_str(), live.c_str());
    }
    if (!ok) {
        RemoveWorkFile(fresh);
        if (!refusal.isEmpty())
            return Fail(msg, refusal);
        return Fail(msg, QStringLiteral("Failed to restore the database %1 from the maintenance folder: %2.")
                             .arg(Q(name), Q(error)));
    }
    replaced = Exists(kept);
    return true;
}

bool CDBCheckOperation::Create(const std::string& name, QString& msg)
{
    const std::string live = LivePath(name);
    const std::string work = live + ".new";
    RemoveWorkFile(work);
    std::string error;
    if (!CreateDB(work, name, error) || std::rename(work.c_str(), live.c_str()) != 0) {
        RemoveWorkFile(work);
        return Fail(msg, QStringLiteral("Failed to create the database %1: %2.").arg(Q(name), Q(error)));
    }
    return true;
}

bool CDBCheckOperation::Identifiable(const std::string& name, QString& msg)
{
    // Rebuilding such a file would put an empty database where the operator's data belongs,
    // and would hide that it was lost: the operator decides.
    const std::string live = LivePath(name);
    struct stat st;
    if (::stat(live.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true; // opening it gives the reason
    QString fault;
    if (st.st_size == 0) {
        fault = QStringLiteral("is empty: it holds no table and no data");
    } else {
        try {
            Rowvault::CSQLite3Conn conn;
            conn.Open(live, CDBParser::IsDBEncrypt(live) == 1, std::string());
            Rowvault::CSQLite3Recordset rs;
            conn.Query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Unit'", rs);
            if (!rs.IsEOF() && rs.GetInt(0) == 0)
                fault = QStringLiteral("has no Unit table, which names the database and its version, so it is "
                                       "damaged or another kind of database");
        } catch (const Rowvault::CSQlite3Error&) {
            return true; // a file that does not open is described where it is opened
        }
    }
    if (fault.isEmpty())
        return true;
    return Fail(msg, QStringLiteral("The database file %1 %2; it was left as it is. Restore the database from its "
                                    "backup, or move the file away to start with a new, empty database.")
                         .arg(Q(live), fault));
}

bool CDBCheckOperation::EncryptIfPlain(const std::string& name, QString& msg)
{
    const std::string live = LivePath(name);
    Keys keys;
    if (!keys.usable)
        return Fail(msg, Q(keys.reason));
    if (keys.module.empty() || CDBParser::IsDBEncrypt(live) != 0)
        return true;
    if (!CopyAndEncryptDB(keys.module.data(), static_cast<int>(keys.module.size()), live, live))
        return Fail(msg, QStringLiteral("Failed to encrypt the database %1.").arg(Q(name)));
    return true;
}

bool CDBCheckOperation::Upgrade(const std::string& name, QString& msg)
{
    const std::string live = LivePath(name);
    const CDBVersion current = CurrentVersion(name);
    DBInspection inspection;
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(live, true, std::string());
        inspection = InspectDB(conn, name);
    } catch (const Rowvault::CSQlite3Error& e) {
        // An unreadable file counts as the oldest: the import then tells whether the rows
        // can be read at all.
        KLOG_ERROR(kLogger, "Failed to open db: %s, errmsg : %s.", live.c_str(), e.GetErrorMessage().c_str());
    }
    const QString refusal = VersionRefusal(name, inspection);
    if (!refusal.isEmpty())
        return Fail(msg, refusal);
    if (inspection.version == current && inspection.layoutFaults.empty())
        return true;
    // A file of the current version whose tables differ from the schema (columns missing,
    // added or in another order, objects the schema does not declare) is rebuilt the same way:
    // readers rely on the declared layout.
    for (const std::string& fault : inspection.layoutFaults)
        KLOG_WARN(kLogger, "CDBCheckOperation: the database %s differs from its layout: %s; it is rebuilt.",
                  name.c_str(), fault.c_str());

    const std::string work = live + ".new";
    RemoveWorkFile(work);
    std::string error;
    if (!CreateDB(work, name, error)) {
        RemoveWorkFile(work);
        return Fail(msg, QStringLiteral("Failed to create the database %1: %2.").arg(Q(name), Q(error)));
    }
    auto* helper = dynamic_cast<CDBCheckImplHelper*>(m_pImpl);
    QString importMsg;
    if (!helper->ImportData(importMsg, live, work)) {
        RemoveWorkFile(work);
        return Fail(msg, importMsg.isEmpty() ? QStringLiteral("Failed to upgrade the database %1.").arg(Q(name))
                                             : importMsg);
    }
    // The new file, with the migrations its old version asks for already stored in it, is on
    // disk before it replaces the old one.
    if (!SyncFile(work) || std::rename(work.c_str(), live.c_str()) != 0) {
        RemoveWorkFile(work);
        return Fail(msg, QStringLiteral("Failed to put the upgraded database %1 in place.").arg(Q(name)));
    }
    return true;
}

bool CDBCheckOperation::Complete(const std::string& name, QString& msg)
{
    try {
        Rowvault::CSQLite3Conn conn;
        conn.Open(LivePath(name), true, std::string());
        DeclareSchema(conn, name);
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        return Fail(msg, QStringLiteral("Failed to complete the layout of the database %1: %2.")
                             .arg(Q(name), Q(e.GetErrorMessage())));
    }
}

} // namespace Viewhub
