#include "Rowvault/CopyCommonTables.h"

#include "Rowvault/ConnAccess.h"
#include "Rowvault/Hooks.h"
#include "Rowvault/InTransaction.h"
#include "Rowvault/Statement.h"

#include "Keel/CodePage.h"
#include "Keel/StringUtil.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <unistd.h>

namespace Rowvault {

using detail::ConnAccess;
using Testing::Op;

namespace {

// A file's version as its Unit table states it: four numbers, most significant first.
// Anything but four dot-separated numbers (empty fields dropped) reads as 0.0.0.0.
struct Version {
    std::array<unsigned, 4> parts{{0, 0, 0, 0}};

    static Version Parse(const std::string& text)
    {
        std::vector<std::string> fields;
        std::string field;
        for (char c : text + ".") {
            if (c != '.') {
                field += c;
            } else if (!field.empty()) {
                fields.push_back(field);
                field.clear();
            }
        }
        Version v;
        if (fields.size() != 4)
            return v;
        for (size_t i = 0; i < 4; ++i) {
            const std::string& p = fields[i];
            unsigned long n = 0;
            bool ok = !p.empty() && p.size() <= 5;
            for (char c : p) {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    ok = false;
                else
                    n = n * 10 + static_cast<unsigned long>(c - '0');
            }
            v.parts[i] = (ok && n <= 65535) ? static_cast<unsigned>(n) : 0;
        }
        return v;
    }

    std::string ToString() const
    {
        return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
               std::to_string(parts[3]);
    }

    bool operator>(const Version& o) const { return parts > o.parts; }
};

// An unreadable version counts as none, as if the file had no Unit row.
Version ReadVersion(CSQLite3Conn& conn)
{
    try {
        CSQLite3Recordset rs;
        conn.Query("SELECT Value FROM Unit WHERE Key = 'version'", rs);
        return rs.IsEOF() ? Version() : Version::Parse(rs.GetString(0));
    } catch (const CSQlite3Error&) {
        return Version();
    }
}

// The engine compares identifiers without regard to ASCII case.
bool SameIdentifier(const std::string& a, const std::string& b)
{
    return Keel::StringUtil::EqualsNoCase(a, b);
}

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

using detail::EngineError;
using detail::PrepareOne;
using detail::Statement;

std::vector<std::string> ColumnNames(sqlite3_stmt* stmt)
{
    std::vector<std::string> names;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        names.push_back(name ? name : "");
    }
    return names;
}

// True when a column declared so converts what it stores to text (the engine's affinity rule):
// its type names no INT and names CHAR, CLOB or TEXT.
bool HasTextAffinity(const char* declType)
{
    using Keel::StringUtil::ContainsNoCase;
    if (!declType || ContainsNoCase(declType, "INT"))
        return false;
    return ContainsNoCase(declType, "CHAR") || ContainsNoCase(declType, "CLOB") || ContainsNoCase(declType, "TEXT");
}

// The text a float is stored as in a text column: the engine's own text when it reads back as
// the same number, else the shortest text that does (the engine writes only 15 digits).
std::string ExactRealText(double value, const unsigned char* engineText, int engineLen)
{
    if (engineText) {
        const char* first = reinterpret_cast<const char*>(engineText);
        double back = 0.0;
        const auto parsed = std::from_chars(first, first + engineLen, back);
        if (parsed.ec == std::errc() && parsed.ptr == first + engineLen && back == value)
            return std::string(first, static_cast<size_t>(engineLen));
    }
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, written.ptr);
}

// A row the target refuses by its rules is left out; any other failure (disk, lock, damage)
// stops the copy, since going on would report a copy that lost rows as complete.
void RequireExists(const std::string& path)
{
    // Opening creates missing files; an upgrade from or into a file that is not there must
    // fail instead of copying nothing and reporting success.
    if (access(path.c_str(), F_OK) != 0)
        throw CSQlite3Error(SQLITE_CANTOPEN, "unable to open database file: " + path + " does not exist");
}

} // namespace

std::string QuoteIdentifier(const std::string& name)
{
    return Keel::StringUtil::DoubleQuoted(name);
}

void ListTables(CSQLite3Conn& conn, std::vector<std::string>& names)
{
    names.clear();
    names.reserve(100);
    CSQLite3Recordset rs;
    conn.Query("SELECT name FROM sqlite_master WHERE type = 'table'", rs);
    for (; !rs.IsEOF(); rs.Next())
        names.push_back(rs.GetString(0));
}

void ClearTables(CSQLite3Conn& conn, const std::vector<std::string>& names)
{
    InTransaction(conn, [&] {
        for (const std::string& name : names)
            conn.Execute("DELETE FROM " + QuoteIdentifier(name));
    });
}

void CopyTables(CSQLite3Conn& source, CSQLite3Conn& target, const std::vector<std::string>& names,
                const CopyOptions& options, CopyReport& report)
{
    InTransaction(target, [&] {
        for (const std::string& name : names)
            CopyTable(source, target, name, options, report);
    });
}

void CopyTable(CSQLite3Conn& source, CSQLite3Conn& target, const std::string& table, const CopyOptions& options,
               CopyReport& report)
{
    if (&source == &target)
        throw CSQlite3Error(SQLITE_MISUSE, "a table cannot be copied onto itself");

    // Rows stream from one file to the other; both connections stay locked meanwhile, taken
    // together so that two copies in opposite directions cannot deadlock.
    std::unique_lock<std::recursive_mutex> lockSource(ConnAccess::Mutex(source), std::defer_lock);
    std::unique_lock<std::recursive_mutex> lockTarget(ConnAccess::Mutex(target), std::defer_lock);
    std::lock(lockSource, lockTarget);

    sqlite3* src = ConnAccess::Handle(source);
    sqlite3* dst = ConnAccess::Handle(target);
    if (!src || !dst)
        throw CSQlite3Error(SQLITE_MISUSE, "database is not open");

    std::vector<std::string> targetTables;
    ListTables(target, targetTables);
    if (!Contains(targetTables, table))
        throw CSQlite3Error(SQLITE_ERROR, "no such table in the target: " + table);

    const std::string sourcePath = source.GetPath();
    const std::string targetPath = target.GetPath();
    const int depth = ConnAccess::Depth(target);
    const std::string quotedTable = QuoteIdentifier(table);

    Statement targetShape;
    PrepareOne(dst, "SELECT * FROM " + quotedTable + " LIMIT 0", targetShape);
    const std::vector<std::string> targetColumns = ColumnNames(targetShape.stmt);
    std::vector<bool> targetIsText;
    for (int i = 0; i < static_cast<int>(targetColumns.size()); ++i)
        targetIsText.push_back(HasTextAffinity(sqlite3_column_decltype(targetShape.stmt, i)));

    const std::string select = "SELECT * FROM " + quotedTable;
    detail::ApplyLatency();
    detail::Injected fault;
    if (detail::TakeFailure(Op::Query, select, fault)) {
        detail::Record(Op::Query, sourcePath, select, fault.code, ConnAccess::Depth(source));
        throw CSQlite3Error(fault.code, fault.text);
    }
    Statement read;
    try {
        PrepareOne(src, select, read);
    } catch (const CSQlite3Error& e) {
        detail::Record(Op::Query, sourcePath, select, e.GetErrorCode(), ConnAccess::Depth(source));
        throw;
    }
    detail::Record(Op::Query, sourcePath, select, SQLITE_OK, ConnAccess::Depth(source));

    // Columns both tables have, in the source's order.
    struct Column {
        int sourceIndex;
        std::string name; // as the target spells it
        bool converted;
        bool intoText; // the target column stores text
    };
    std::vector<Column> columns;
    const std::vector<std::string> sourceColumns = ColumnNames(read.stmt);
    for (size_t i = 0; i < sourceColumns.size(); ++i) {
        auto match = std::find_if(targetColumns.begin(), targetColumns.end(),
                                  [&](const std::string& t) { return SameIdentifier(t, sourceColumns[i]); });
        if (match == targetColumns.end()) {
            if (options.onColumnFiltered)
                options.onColumnFiltered(table, sourceColumns[i]);
            continue;
        }
        columns.push_back(Column{static_cast<int>(i), *match, options.convertedColumns.count(sourceColumns[i]) > 0,
                                 targetIsText[static_cast<size_t>(match - targetColumns.begin())]});
    }
    if (columns.empty()) {
        report.copiedTables.push_back(table);
        return;
    }

    std::string insert = "INSERT INTO " + quotedTable + " (";
    for (size_t i = 0; i < columns.size(); ++i)
        insert += (i ? ", " : "") + QuoteIdentifier(columns[i].name);
    insert += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i)
        insert += i ? ", ?" : "?";
    insert += ")";
    Statement write;
    PrepareOne(dst, insert, write);

    const auto convert =
        options.convert ? options.convert : std::function<std::string(const std::string&)>(Keel::LocalToUTF8);
    std::vector<std::string> texts(columns.size());
    for (;;) {
        int rc = sqlite3_step(read.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw EngineError(src, rc);
        // Each value keeps its own type: a column may hold integers in one row and NULL or
        // text in the next, and an old file's values must reach the new file unchanged.
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            const int p = static_cast<int>(i) + 1;
            switch (sqlite3_column_type(read.stmt, c.sourceIndex)) {
            case SQLITE_NULL:
                rc = sqlite3_bind_null(write.stmt, p);
                break;
            case SQLITE_INTEGER:
                rc = sqlite3_bind_int64(write.stmt, p, sqlite3_column_int64(read.stmt, c.sourceIndex));
                break;
            case SQLITE_FLOAT: {
                const double value = sqlite3_column_double(read.stmt, c.sourceIndex);
                if (!c.intoText) {
                    rc = sqlite3_bind_double(write.stmt, p, value);
                    break;
                }
                // Bound as a float, a text column would keep it rounded to 15 digits.
                const unsigned char* text = sqlite3_column_text(read.stmt, c.sourceIndex);
                texts[i] = ExactRealText(value, text, sqlite3_column_bytes(read.stmt, c.sourceIndex));
                rc = sqlite3_bind_text(write.stmt, p, texts[i].c_str(), static_cast<int>(texts[i].size()),
                                       SQLITE_STATIC);
                break;
            }
            case SQLITE_BLOB: {
                const void* data = sqlite3_column_blob(read.stmt, c.sourceIndex);
                const int len = sqlite3_column_bytes(read.stmt, c.sourceIndex);
                rc = data ? sqlite3_bind_blob(write.stmt, p, data, len, SQLITE_STATIC)
                          : sqlite3_bind_zeroblob(write.stmt, p, 0);
                break;
            }
            default: {
                const unsigned char* text = sqlite3_column_text(read.stmt, c.sourceIndex);
                const int len = sqlite3_column_bytes(read.stmt, c.sourceIndex);
                texts[i] =
                    text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(len)) : std::string();
                if (c.converted)
                    texts[i] = convert(texts[i]);
                rc = sqlite3_bind_text(write.stmt, p, texts[i].c_str(), static_cast<int>(texts[i].size()),
                                       SQLITE_STATIC);
                break;
            }
            }
            if (rc != SQLITE_OK)
                throw EngineError(dst, rc);
        }

        detail::Injected rowFault;
        const bool injected = detail::TakeFailure(Op::Execute, insert, rowFault);
        if (injected) {
            rc = rowFault.code;
        } else {
            rc = sqlite3_step(write.stmt);
            if (rc == SQLITE_ROW)
                rc = SQLITE_DONE;
        }
        const int result = rc == SQLITE_DONE ? SQLITE_OK : rc;
        detail::Record(Op::Execute, targetPath, insert, result, depth);
        sqlite3_reset(write.stmt);
        sqlite3_clear_bindings(write.stmt);
        // Any row the target does not take fails the whole copy: a partial copy would be taken
        // for the full data and the rest lost when the old file is replaced.
        if (rc == SQLITE_DONE) {
            ++report.rowsCopied;
        } else if (options.skipConflictingRows && (rc & 0xFF) == SQLITE_CONSTRAINT) {
            ++report.rowsSkipped;
        } else {
            throw injected ? CSQlite3Error(rowFault.code, rowFault.text) : EngineError(dst, rc);
        }
    }
    report.copiedTables.push_back(table);
}

bool CopyCommonTables(const std::string& sourcePath, const std::string& targetPath, const CopyOptions& options,
                      CopyReport& report)
{
    report = CopyReport();
    try {
        RequireExists(sourcePath);
        RequireExists(targetPath);
        CSQLite3Conn source;
        CSQLite3Conn target;
        source.Open(sourcePath, true, std::string());
        target.Open(targetPath, true, std::string());

        if (options.refuseNewerSource) {
            const Version sourceVersion = ReadVersion(source);
            const Version targetVersion = ReadVersion(target);
            if (sourceVersion > targetVersion) {
                report.refused = true;
                report.errorMessage = "The version of source DB  is higher than tagert DB.Source DB version: " +
                                      sourceVersion.ToString() + ", target DB version: " + targetVersion.ToString();
                return false;
            }
        }

        std::vector<std::string> sourceTables, targetTables;
        ListTables(source, sourceTables);
        ListTables(target, targetTables);
        std::vector<std::string> tables;
        for (const std::string& name : sourceTables) {
            if (!Contains(targetTables, name)) {
                if (options.onTableFiltered)
                    options.onTableFiltered(name);
                continue;
            }
            if (Contains(options.skipTables, name))
                continue;
            if (!options.onlyTables.empty() && !Contains(options.onlyTables, name))
                continue;
            tables.push_back(name);
        }

        // Emptying and filling form one transaction, so a failed copy leaves the target as it was.
        InTransaction(target, [&] {
            if (options.clearTarget)
                for (const std::string& name : tables)
                    target.Execute("DELETE FROM " + QuoteIdentifier(name));
            for (const std::string& name : tables)
                CopyTable(source, target, name, options, report);
        });
        return true;
    } catch (const CSQlite3Error& e) {
        // Nothing of a failed copy stays in the target.
        report.copiedTables.clear();
        report.rowsCopied = 0;
        report.rowsSkipped = 0;
        report.errorCode = e.GetErrorCode();
        report.errorMessage = e.GetErrorMessage();
        return false;
    }
}

} // namespace Rowvault
