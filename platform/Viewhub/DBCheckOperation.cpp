#include "Viewhub/DBCheckOperation.h"

#include "Viewhub/DBKeys.h"

#include "Viewhub/BaseDBCheckImpl.h"
#include "Viewhub/DBCheckImplHelper.h"
#include "Viewhub/DBCrypt.h"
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
    if (Exists(path))
        KRT_DeleteFile(path.c_str());
    const std::string journal = path + "-journal";
    if (Exists(journal))
        KRT_DeleteFile(journal.c_str());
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
        error = e.GetErrorMessage();
        return false;
    }
}

// Runs the layout's declarations and writes its Unit rows where they are missing.
} // namespace

void DeclareSchema(Rowvault::CSQLite3Conn& conn, const std::string& dbName)
{
    Rowvault::InTransaction(conn, [&] {
        for (const DBSchema::TableDecl& decl : DBSchema::TablesFor(dbName))
            conn.Execute(decl.createSql);
        for (const DBSchema::UnitRow& row : DBSchema::UnitRows(dbName))
            conn.Execute(DBSchema::kUnitInsertSql, {Rowvault::CSQLite3Value(row.key), Rowvault::CSQLite3Value(row.value)});
    });
}

CDBCheckOperation::CDBCheckOperation(CBaseDBCheckImpl* impl) : m_pImpl(impl)
{
}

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

    if (Exists(MaintainPath(name)) && !Restore(name, msg))
        return -1;
    if (!Exists(LivePath(name))) {
        if (!Create(name, msg))
            return -1;
    } else if (!EncryptIfPlain(name, msg) || !Upgrade(name, msg)) {
        return -1;
    }
    if (!Complete(name, msg))
        return -1;
    msg.clear();
    return 0;
}

bool CDBCheckOperation::Restore(const std::string& name, QString& msg)
{
    const std::string copy = MaintainPath(name);
    const std::string live = LivePath(name);
    const std::string work = live + ".restore";
    Keys keys;
    RemoveWorkFile(work);

    bool ok;
    if (keys.maintain.empty()) {
        ok = CopyAndEncryptDB(keys.module.data(), static_cast<int>(keys.module.size()), copy, work);
    } else {
        ok = KRT_CopyFile(copy.c_str(), work.c_str(), 0) == 0;
        if (ok && keys.maintain != keys.module)
            ok = ChangeDbPasswd(keys.maintain, keys.module, work);
    }
    std::string error = "the copy could not be re-keyed";
    if (ok)
        ok = ReadsAs(work, name, error);
    if (ok && std::rename(work.c_str(), live.c_str()) != 0) {
        ok = false;
        error = "the restored file could not be put in place";
    }
    if (!ok) {
        RemoveWorkFile(work);
        return Fail(msg, QStringLiteral("Failed to restore the database %1 from the maintenance folder: %2.")
                             .arg(Q(name), Q(error)));
    }
    // Only now that the restored file is in place may the copy go.
    if (KRT_DeleteFile(copy.c_str()) != 0)
        KLOG_ERROR(kLogger, "CDBCheckOperation: the restored copy %s could not be removed.", copy.c_str());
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

bool CDBCheckOperation::EncryptIfPlain(const std::string& name, QString& msg)
{
    const std::string live = LivePath(name);
    Keys keys;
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
    const CDBVersion version = CDBParser::GetVersion(live, true, std::string());
    if (version > current) {
        return Fail(msg, QStringLiteral("The version of the database %1 (%2) is newer than the current version (%3).")
                             .arg(Q(name), Q(version.ToString()), Q(current.ToString())));
    }
    if (version == current)
        return true;

    // An unreadable version counts as the oldest: the import then tells whether the rows
    // can be read at all.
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
    if (std::rename(work.c_str(), live.c_str()) != 0) {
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
