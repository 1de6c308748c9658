#include "Viewhub/DBImportImplHelper.h"

#include "Viewhub/DBCheckOperation.h"
#include "Viewhub/DBCrypt.h"
#include "Viewhub/DBFileCheck.h"
#include "Viewhub/DBKeys.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/DBParser.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Rowvault/CopyCommonTables.h"
#include "Rowvault/SQLite3Conn.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "krt/krt.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Viewhub {

using Keys = CDBKeys;

namespace {

const char kLogger[] = "Viewhub";

std::mutex& MessageMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& LastMessage()
{
    static QString message;
    return message;
}

bool Refuse(QString& msg, const QString& text)
{
    msg = text;
    {
        std::lock_guard<std::mutex> lock(MessageMutex());
        LastMessage() = text;
    }
    KLOG_ERROR(kLogger, "ImportSingleDB2x: %s", text.toUtf8().constData());
    return false;
}

// The clean copy: a fresh file of the schema, keyed with the work key of "maintain/",
// receives the file's Unit rows (its version too, so the start-up check upgrades and migrates
// it as the older file it is) and the rows of every declared table by column name. Triggers,
// views, unknown tables and columns stay behind. Throws Rowvault::CSQlite3Error.
void WriteCleanCopy(Rowvault::CSQLite3Conn& source, const std::string& part, const std::string& name,
                    const std::string& secret)
{
    Rowvault::CSQLite3Conn target;
    // An empty key here means the installation's own.
    target.Open(part, true, secret);
    DeclareSchema(target, name);

    const std::vector<DBSchema::TableDecl>& decls = DBSchema::TablesFor(name);
    std::vector<std::string> sourceTables;
    Rowvault::ListTables(source, sourceTables);
    std::vector<std::string> tables;
    for (const std::string& table : sourceTables) {
        if (table != "Unit" && DBSchema::HasTable(decls, table))
            tables.push_back(table);
    }

    Rowvault::CopyOptions options;
    // Names are converted once, by the upgrade the start-up check runs on the copy.
    options.convertedColumns.clear();
    options.clearTarget = false;
    Rowvault::CopyReport report;
    Rowvault::CopyTables(source, target, tables, options, report);

    Rowvault::CSQLite3Recordset rs;
    source.Query("SELECT Key, Value FROM Unit WHERE Key <> 'name'", rs);
    if (!target.Begin())
        throw Rowvault::CSQlite3Error(1, "cannot begin a transaction on the copy");
    try {
        for (; !rs.IsEOF(); rs.Next())
            target.Execute("INSERT OR REPLACE INTO Unit VALUES(?, ?)", {rs.GetValue(0), rs.GetValue(1)});
    } catch (const Rowvault::CSQlite3Error&) {
        target.Rollback();
        throw;
    }
    if (!target.Commit())
        throw Rowvault::CSQlite3Error(1, "cannot commit the copy");
}

} // namespace

QString CDBImportImplHelper::LastImportMessage()
{
    std::lock_guard<std::mutex> lock(MessageMutex());
    return LastMessage();
}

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

    const std::string maintainDir = Keel::FileUtil::GetCurExeDirUtf8() + "maintain";
    const std::string target = maintainDir + "/" + name;
    const std::string part = target + ".part";
    Rowvault::CSQLite3Conn conn;
    try {
        conn.Open(source, keyed != 0, std::string());
        if (CDBParser::GetDBName(conn) != name)
            return Refuse(msg, QStringLiteral("Failed to import database, the file is not a %1 database.").arg(dbName));
    } catch (const Rowvault::CSQlite3Error&) {
        return Refuse(
            msg, keyed ? QStringLiteral(
                             "Failed to import database, the file is not a database or is encrypted with another key.")
                       : QStringLiteral("Failed to import database, the file is not a database."));
    }

    try {
        const DBInspection inspection = InspectDB(conn, name);
        if (!inspection.versionKnown) {
            return Refuse(msg, QStringLiteral("Failed to import database, the version of the file (\"%1\") is not a "
                                              "version this module knows; a newer release may have written it.")
                                   .arg(QString::fromStdString(inspection.versionText)));
        }
        if (inspection.version > current) {
            return Refuse(msg, QStringLiteral("Failed to import database, the version of the file (%1) is newer than "
                                              "the current version (%2).")
                                   .arg(QString::fromStdString(inspection.version.ToString()),
                                        QString::fromStdString(current.ToString())));
        }
        std::string column;
        if (!CodedColumnsDecode(conn, column)) {
            return Refuse(msg, QStringLiteral("Failed to import database, the file was made under another "
                                              "installation's keys: its coded values (%1) do not decode with this "
                                              "installation's key file doorward.keys. Installations that exchange "
                                              "databases share one key file.")
                                   .arg(QString::fromStdString(column)));
        }
    } catch (const Rowvault::CSQlite3Error& e) {
        return Refuse(msg, QStringLiteral("Failed to import database, the file cannot be read: %1.")
                               .arg(QString::fromStdString(e.GetErrorMessage())));
    }

    if (KRT_MakeDir(maintainDir.c_str()) != 0)
        return Refuse(msg, QStringLiteral("Failed to import database, unable to create the maintenance folder."));
    // The copy is keyed whatever the maintenance secret: with the secret when there is one,
    // else with the installation's own key, and it is its owner's only.
    Keys keys;
    bool copied = CreatePrivateFile(part);
    std::string error = "unable to create the copy";
    if (copied) {
        try {
            WriteCleanCopy(conn, part, name, keys.maintain);
        } catch (const Rowvault::CSQlite3Error& e) {
            copied = false;
            error = e.GetErrorMessage();
        }
    }
    conn.Close();
    if (copied && (!SyncFile(part) || std::rename(part.c_str(), target.c_str()) != 0)) {
        copied = false;
        error = "unable to put the copy in place";
    }
    if (!copied) {
        RemoveDBFile(part);
        return Refuse(msg, QStringLiteral("Failed to import database, unable to copy database: %1.")
                               .arg(QString::fromStdString(error)));
    }
    msg.clear();
    std::lock_guard<std::mutex> lock(MessageMutex());
    LastMessage().clear();
    return true;
}

} // namespace Viewhub
