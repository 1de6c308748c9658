#include "controller/DBOperation/DBCheckImpl.h"

#include "controller/DBOperation/AbstractDBOperation.h"
#include "controller/DBOperation/DBVersionUpgrader.h"

#include "Keel/FileUtil.h"
#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"
#include "Schemalift/DBUpdate.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "Viewhub/DBParser.h"
#include "krt/krt.h"

#include <algorithm>

namespace Doorward {

CDBCheckImpl::CDBCheckImpl(const std::string& dbName) : m_strDBName(dbName) {}

CDBCheckImpl::~CDBCheckImpl() = default;

bool CDBCheckImpl::CheckDBExisted()
{
    return CheckSingleDBExisted(m_strMsg, m_strDBName);
}

QString CDBCheckImpl::GetErrorMsg()
{
    return m_strMsg;
}

namespace {

// The row copy leaves the Unit table alone, so the operator's settings there (the scene, the
// migrations still pending) would fall back to the fresh file's defaults. Every row but the
// file's name and version is carried over; a value the fresh layout sets itself is kept.
bool CarryUnitRows(const std::string& first, const std::string& second, std::string& error)
{
    try {
        Rowvault::CSQLite3Conn source;
        source.Open(first, true, std::string());
        Rowvault::CSQLite3Recordset rs;
        source.Query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Unit'", rs);
        if (rs.IsEOF() || rs.GetInt(0) == 0)
            return true;
        rs.Clear();
        source.Query("SELECT Key, Value FROM Unit WHERE Key NOT IN ('name', 'version')", rs);

        Rowvault::CSQLite3Conn target;
        target.Open(second, true, std::string());
        if (!target.Begin()) {
            error = "cannot begin a transaction on the upgraded file";
            return false;
        }
        try {
            for (; !rs.IsEOF(); rs.Next()) {
                const Rowvault::CSQLite3Value key = rs.GetValue(0);
                const Rowvault::CSQLite3Value value = rs.GetValue(1);
                target.Execute("UPDATE Unit SET Value = ? WHERE Key = ? AND (Value IS NULL OR Value = '')",
                               {value, key});
                target.Execute("INSERT OR IGNORE INTO Unit VALUES(?, ?)", {key, value});
            }
        } catch (const Rowvault::CSQlite3Error&) {
            target.Rollback();
            throw;
        }
        if (!target.Commit()) {
            error = "cannot commit the settings of the upgraded file";
            return false;
        }
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        error = e.GetErrorMessage();
        return false;
    }
}

// The migrations the upgrade from the first file's version asks for are stored in the new
// file while it is still a work file: once it replaces the old file, the version it came
// from is gone, and a start-up killed before the migrations ran must still find them.
bool StorePendingMigrations(const std::string& first, const std::string& second, std::string& error)
{
    try {
        Rowvault::CSQLite3Conn source;
        source.Open(first, true, std::string());
        const Viewhub::CDBVersion before = Viewhub::CDBParser::GetVersion(source);
        source.Close();

        Rowvault::CSQLite3Conn target;
        target.Open(second, true, std::string());
        const Viewhub::CDBVersion now = Viewhub::CDBParser::GetVersion(target);
        const std::string key = CDBVersionUpgrader::kPendingUnitKey;
        Rowvault::CSQLite3Recordset rs;
        target.Query("SELECT Value FROM Unit WHERE Key = ?", {Rowvault::CSQLite3Value(key)}, rs);
        const std::string carried = rs.IsEOF() || rs.IsNull(0) ? std::string() : rs.GetString(0);
        rs.Clear();
        const std::string pending = CDBVersionUpgrader::PendingAfterUpgrade(carried, before, now);
        if (pending.empty())
            target.Execute("DELETE FROM Unit WHERE Key = ?", {Rowvault::CSQLite3Value(key)});
        else
            target.Execute("INSERT OR REPLACE INTO Unit VALUES(?, ?)",
                           {Rowvault::CSQLite3Value(key), Rowvault::CSQLite3Value(pending)});
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        error = e.GetErrorMessage();
        return false;
    }
}

} // namespace

bool CDBCheckImpl::ImportData(QString& msg, const std::string& first, const std::string& second)
{
    Schemalift::CDBUpdate update;
    if (!update.ImportData(first, second)) {
        msg = QString::fromStdString(update.GetLastErrorMsg());
        return false;
    }
    std::string error;
    if (!CarryUnitRows(first, second, error)) {
        msg = QStringLiteral("Failed to carry the settings of the database %1 over: %2.")
                  .arg(QString::fromStdString(m_strDBName), QString::fromStdString(error));
        return false;
    }
    if (m_strDBName == kAccessControllerDBName && !StorePendingMigrations(first, second, error)) {
        msg = QStringLiteral("Failed to store the pending migrations of the database %1: %2.")
                  .arg(QString::fromStdString(m_strDBName), QString::fromStdString(error));
        return false;
    }
    return true;
}

std::string CDBCheckImpl::GetMaintainDBVersion()
{
    // Existence is tested on the local-code-page paths, the files are opened by UTF-8 paths.
    const std::string dir8 = Keel::FileUtil::GetCurExeDirUtf8();
    const std::string dirLocal = Keel::FileUtil::GetCurExeDir();
    const std::string p8 = dir8 + m_strDBName;
    const std::string pl = dirLocal + m_strDBName;
    const std::string m8 = dir8 + "maintain/" + m_strDBName;
    const std::string ml = dirLocal + "maintain/" + m_strDBName;

    std::string secret = Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetMaintainDBSecret();
    Viewhub::CDBVersion version;
    // An empty key with the key flag opens with the connection's key, the module's own: the
    // file beside the executable is keyed with it, and so is a copy the module's import placed
    // in the maintenance folder when there is no maintenance secret.
    if (KRT_AccessFile(ml.c_str(), 0) == 0)
        version =
            Viewhub::CDBParser::GetVersion(m8, !secret.empty() || Viewhub::CDBParser::IsDBEncrypt(m8) != 0, secret);
    else if (KRT_AccessFile(pl.c_str(), 0) == 0)
        version = Viewhub::CDBParser::GetVersion(p8, Viewhub::CDBParser::IsDBEncrypt(p8) != 0, std::string());
    std::fill(secret.begin(), secret.end(), '\0');
    return version.ToString();
}

} // namespace Doorward
