#include "logical/Database/FaceDBManager.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Viewhub/DBSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Doorward {

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const size_t kTimeDigits = 14; // yyyyMMddHHmmss
// New names step a second at a time past taken ones; an hour of clashes means something else
// is wrong with the folder.
const int kMaxNameAttempts = 3600;

const char kExistsSql[] = "SELECT HolderID FROM 'FaceTable' WHERE HolderID = ?";
const char kStoredSql[] = "SELECT HolderID, CollectionMode, Template1, Template1Size, Template1Quality, Template2, "
                          "Template2Size, Template2Quality, FaceImage, ImageSize FROM 'FaceTable' WHERE HolderID = ?";
const char kInsertSql[] =
    "INSERT INTO FaceTable(HolderID,CollectionMode, Template1,Template1Size,Template1Quality,Template2,"
    "Template2Size,Template2Quality,FaceImage,ImageSize) VALUES(?,?,?,?,?,?,?,?,?,?)";
const char kUpdateSql[] =
    "UPDATE FaceTable SET CollectionMode = ?, Template1 = ?, Template1Size = ?,Template1Quality = ?,Template2 = "
    "?, Template2Size = ?, Template2Quality = ?, FaceImage = ?, ImageSize = ? WHERE HolderID = ?";

unsigned char* CopyBuffer(const void* data, int32_t size)
{
    if (!data || size <= 0)
        return nullptr;
    unsigned char* buffer = new unsigned char[static_cast<size_t>(size) + 1];
    std::memcpy(buffer, data, static_cast<size_t>(size));
    buffer[size] = 0;
    return buffer;
}

void Replace(unsigned char*& buffer, int32_t& size, const void* data, int32_t newSize)
{
    unsigned char* copy = CopyBuffer(data, newSize);
    delete[] buffer;
    buffer = copy;
    size = copy ? newSize : 0;
}

std::string TimeName(time_t t)
{
    struct tm local = {};
    localtime_r(&t, &local);
    char digits[32] = {};
    std::strftime(digits, sizeof(digits), "%Y%m%d%H%M%S", &local);
    return std::string(Viewhub::DBSchema::kFaceDBFilePrefix) + digits;
}

// One blob column into a record buffer: the column's bytes, at most its stored size. The size
// becomes the bytes really copied, so a damaged size column can neither outrun the buffer nor
// ask for more memory than the blob holds.
void ReadBlob(const CSQLite3Recordset& rs, const char* blobColumn, const char* sizeColumn, unsigned char*& buffer,
              int32_t& size)
{
    int length = 0;
    const unsigned char* data = rs.GetBlob(blobColumn, &length);
    Replace(buffer, size, data, std::min<int32_t>(rs.GetInt(sizeColumn), length));
}

// The face of the row rs stands on.
void ReadRow(const CSQLite3Recordset& rs, FaceTableRecord& face)
{
    face.HolderID = rs.GetString("HolderID");
    face.CollectionMode = rs.GetInt("CollectionMode");
    face.Template1Quality = rs.GetInt("Template1Quality");
    face.Template2Quality = rs.GetInt("Template2Quality");
    // Buffers are always taken from the row, so a record's sizes never outrun its buffers.
    ReadBlob(rs, "Template1", "Template1Size", face.Template1, face.Template1Size);
    ReadBlob(rs, "Template2", "Template2Size", face.Template2, face.Template2Size);
    ReadBlob(rs, "FaceImage", "ImageSize", face.FaceImage, face.ImageSize);
}

// Binds one buffer, or NULL when there is none. The data stays with the caller while the
// statement lives, so it is not copied.
int BindBuffer(sqlite3_stmt* stmt, int index, const unsigned char* data, int32_t size)
{
    if (!data || size <= 0)
        return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_blob(stmt, index, data, size, SQLITE_STATIC);
}

int32_t StoredSize(const unsigned char* data, int32_t size)
{
    return data && size > 0 ? size : 0;
}

// One blob column of a stepped statement into a record buffer, at most the size its size column
// gives (as ReadBlob does).
void TakeBlob(sqlite3_stmt* stmt, int blobColumn, int sizeColumn, unsigned char*& buffer, int32_t& size)
{
    const void* data = sqlite3_column_blob(stmt, blobColumn);
    const int length = sqlite3_column_bytes(stmt, blobColumn);
    Replace(buffer, size, data, std::min<int32_t>(sqlite3_column_int(stmt, sizeColumn), length));
}

// Whether the holder has a row, straight from the file's handle; with stored, also the row as it
// is (what a block puts back), read once without a copy of its own. False when the statement
// fails.
bool FindStoredFace(sqlite3* db, const std::string& holderId, bool& exists, FaceTableRecord* stored)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db || sqlite3_prepare_v2(db, stored ? kStoredSql : kExistsSql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc = sqlite3_bind_text(stmt, 1, holderId.data(), static_cast<int>(holderId.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    exists = rc == SQLITE_ROW;
    if (exists && stored) {
        stored->HolderID = holderId;
        stored->CollectionMode = sqlite3_column_int(stmt, 1);
        stored->Template1Quality = sqlite3_column_int(stmt, 4);
        stored->Template2Quality = sqlite3_column_int(stmt, 7);
        TakeBlob(stmt, 2, 3, stored->Template1, stored->Template1Size);
        TakeBlob(stmt, 5, 6, stored->Template2, stored->Template2Size);
        TakeBlob(stmt, 8, 9, stored->FaceImage, stored->ImageSize);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Binds the nine columns of a face from index first on, in the tables' order: CollectionMode,
// Template1, Template1Size, Template1Quality, Template2, Template2Size, Template2Quality,
// FaceImage, ImageSize. The engine's result of the first bind that failed, else SQLITE_OK.
int BindFaceColumns(sqlite3_stmt* stmt, int first, const FaceTableRecord& face)
{
    int rc = SQLITE_OK;
    const auto bindInt = [&](int offset, int value) {
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int(stmt, first + offset, value);
    };
    const auto bindBuffer = [&](int offset, const unsigned char* data, int32_t size) {
        if (rc == SQLITE_OK)
            rc = BindBuffer(stmt, first + offset, data, size);
    };
    bindInt(0, face.CollectionMode);
    bindBuffer(1, face.Template1, face.Template1Size);
    bindInt(2, StoredSize(face.Template1, face.Template1Size));
    bindInt(3, face.Template1Quality);
    bindBuffer(4, face.Template2, face.Template2Size);
    bindInt(5, StoredSize(face.Template2, face.Template2Size));
    bindInt(6, face.Template2Quality);
    bindBuffer(7, face.FaceImage, face.ImageSize);
    bindInt(8, StoredSize(face.FaceImage, face.ImageSize));
    return rc;
}

// Runs the insert or the update of one face on the file's handle. inserted is the number of
// rows the insert added.
bool WriteFace(sqlite3* db, bool update, const std::string& holderId, const FaceTableRecord& face, int& inserted)
{
    inserted = 0;
    sqlite3_stmt* stmt = nullptr;
    if (!db || sqlite3_prepare_v2(db, update ? kUpdateSql : kInsertSql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    // The insert names the holder first, the update last; the other nine values keep their order.
    const int first = update ? 1 : 2;
    int rc = update ? SQLITE_OK
                    : sqlite3_bind_text(stmt, 1, holderId.data(), static_cast<int>(holderId.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = BindFaceColumns(stmt, first, face);
    if (rc == SQLITE_OK && update)
        rc = sqlite3_bind_text(stmt, 10, holderId.data(), static_cast<int>(holderId.size()), SQLITE_STATIC);
    const bool ok = rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_DONE;
    if (ok && !update)
        inserted = sqlite3_changes(db);
    sqlite3_finalize(stmt);
    return ok;
}

const char kJournalTablesSql[] =
    "CREATE TABLE Mark(Value TEXT NOT NULL);"
    "CREATE TABLE Steps(Seq INTEGER PRIMARY KEY, FileName TEXT NOT NULL, HolderID TEXT NOT NULL, "
    "HadRow INTEGER NOT NULL, CollectionMode INTEGER, Template1 BLOB, Template1Size INTEGER, Template1Quality "
    "INTEGER, Template2 BLOB, Template2Size INTEGER, Template2Quality INTEGER, FaceImage BLOB, ImageSize INTEGER)";
const char kJournalStepSql[] =
    "INSERT INTO Steps(Seq, FileName, HolderID, HadRow, CollectionMode, Template1, Template1Size, Template1Quality, "
    "Template2, Template2Size, Template2Quality, FaceImage, ImageSize) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)";
const char kJournalReadSql[] =
    "SELECT FileName, HolderID, HadRow, CollectionMode, Template1, Template1Size, Template1Quality, Template2, "
    "Template2Size, Template2Quality, FaceImage, ImageSize FROM Steps ORDER BY Seq DESC";

// One step of a block into the journal: the holder's row as it was before the step.
bool WriteJournalStep(sqlite3* db, int seq, const std::string& file, const std::string& holderId, bool hadRow,
                      const FaceTableRecord& before)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kJournalStepSql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc = sqlite3_bind_int(stmt, 1, seq);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(stmt, 2, file.data(), static_cast<int>(file.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(stmt, 3, holderId.data(), static_cast<int>(holderId.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(stmt, 4, hadRow ? 1 : 0);
    if (rc == SQLITE_OK)
        rc = BindFaceColumns(stmt, 5, before);
    const bool ok = rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
}

// One write of a block to take back: the holder's row as it was before it (none when hadRow is
// false).
struct UndoStep {
    const std::string* holderId;
    bool hadRow;
    const FaceTableRecord* before;
};

// Takes the writes back in one transaction of the file, latest first, so a holder written twice
// ends as before the first write: added rows go, overwritten and deleted rows come back. Whether
// a row is there is read at each step, so the same steps played twice leave the same file.
bool PutBack(CSQLite3Conn& conn, const std::vector<UndoStep>& latestFirst)
{
    bool ok = conn.Begin();
    try {
        for (const UndoStep& step : latestFirst) {
            if (!ok)
                break;
            if (step.hadRow) {
                bool exists = false;
                int inserted = 0;
                ok = FindStoredFace(conn.GetConnectPtr(), *step.holderId, exists, nullptr) &&
                     WriteFace(conn.GetConnectPtr(), exists, *step.holderId, *step.before, inserted);
            } else {
                conn.Execute("DELETE FROM 'FaceTable' WHERE HolderID = ?", {*step.holderId});
            }
        }
    } catch (const CSQlite3Error&) {
        ok = false;
    }
    if (ok)
        ok = conn.Commit();
    else
        conn.Rollback();
    return ok;
}

// One step read back from the journal, latest first.
struct JournalStep {
    std::string file;
    std::string holderId;
    bool hadRow = false;
    FaceTableRecord before;
};

bool ReadJournalSteps(sqlite3* db, std::vector<JournalStep>& steps)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kJournalReadSql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        JournalStep step;
        const auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(stmt, column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        step.file = text(0);
        step.holderId = text(1);
        step.hadRow = sqlite3_column_int(stmt, 2) != 0;
        step.before.HolderID = step.holderId;
        step.before.CollectionMode = sqlite3_column_int(stmt, 3);
        TakeBlob(stmt, 4, 5, step.before.Template1, step.before.Template1Size);
        step.before.Template1Quality = sqlite3_column_int(stmt, 6);
        TakeBlob(stmt, 7, 8, step.before.Template2, step.before.Template2Size);
        step.before.Template2Quality = sqlite3_column_int(stmt, 9);
        TakeBlob(stmt, 10, 11, step.before.FaceImage, step.before.ImageSize);
        steps.push_back(std::move(step));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

} // namespace

// ---- FaceTableRecord ---------------------------------------------------------------------

FaceTableRecord::~FaceTableRecord()
{
    delete[] Template1;
    delete[] Template2;
    delete[] FaceImage;
}

FaceTableRecord::FaceTableRecord(const FaceTableRecord& other)
    : CollectionMode(other.CollectionMode), HolderID(other.HolderID), Template1Quality(other.Template1Quality),
      Template2Quality(other.Template2Quality)
{
    Replace(Template1, Template1Size, other.Template1, other.Template1Size);
    Replace(Template2, Template2Size, other.Template2, other.Template2Size);
    Replace(FaceImage, ImageSize, other.FaceImage, other.ImageSize);
}

FaceTableRecord& FaceTableRecord::operator=(const FaceTableRecord& other)
{
    if (this != &other) {
        FaceTableRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

FaceTableRecord::FaceTableRecord(FaceTableRecord&& other) noexcept
    : CollectionMode(other.CollectionMode), HolderID(std::move(other.HolderID)), Template1(other.Template1),
      Template1Size(other.Template1Size), Template1Quality(other.Template1Quality), Template2(other.Template2),
      Template2Size(other.Template2Size), Template2Quality(other.Template2Quality), FaceImage(other.FaceImage),
      ImageSize(other.ImageSize)
{
    other.Template1 = other.Template2 = other.FaceImage = nullptr;
    other.Template1Size = other.Template2Size = other.ImageSize = 0;
}

FaceTableRecord& FaceTableRecord::operator=(FaceTableRecord&& other) noexcept
{
    if (this != &other) {
        delete[] Template1;
        delete[] Template2;
        delete[] FaceImage;
        CollectionMode = other.CollectionMode;
        HolderID = std::move(other.HolderID);
        Template1 = other.Template1;
        Template1Size = other.Template1Size;
        Template1Quality = other.Template1Quality;
        Template2 = other.Template2;
        Template2Size = other.Template2Size;
        Template2Quality = other.Template2Quality;
        FaceImage = other.FaceImage;
        ImageSize = other.ImageSize;
        other.Template1 = other.Template2 = other.FaceImage = nullptr;
        other.Template1Size = other.Template2Size = other.ImageSize = 0;
    }
    return *this;
}

void FaceTableRecord::SetTemplate1(const void* data, int32_t size)
{
    Replace(Template1, Template1Size, data, size);
}

void FaceTableRecord::SetTemplate2(const void* data, int32_t size)
{
    Replace(Template2, Template2Size, data, size);
}

void FaceTableRecord::SetFaceImage(const void* data, int32_t size)
{
    Replace(FaceImage, ImageSize, data, size);
}

// ---- CFaceDBManager ----------------------------------------------------------------------

CFaceDBManager::CFaceDBManager() : m_folder(Keel::FileUtil::GetCurExeDirUtf8())
{
    LoadFaceDBs();
}

CFaceDBManager::~CFaceDBManager()
{
    std::lock_guard<std::mutex> lock(m_mutex); // no block outlives its manager
    CloseAll();
}

bool CFaceDBManager::IsFaceDBName(const std::string& name)
{
    const std::string prefix = Viewhub::DBSchema::kFaceDBFilePrefix;
    if (name.size() != prefix.size() + kTimeDigits || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

void CFaceDBManager::SetTimeSource(std::function<time_t()> now)
{
    auto lock = Hold();
    m_now = std::move(now);
}

void CFaceDBManager::LoadFaceDBs()
{
    std::error_code ec;
    std::filesystem::directory_iterator it(m_folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (!IsFaceDBName(name) || !it->is_regular_file(kindError))
            continue;
        FaceDBEntry entry;
        entry.conn = std::make_unique<CSQLite3Conn>();
        try {
            entry.conn->Open(m_folder + name, true, std::string());
            CSQLite3Recordset rs;
            entry.conn->Query("SELECT COUNT(*) AS Number FROM 'FaceTable'", rs);
            entry.count = rs.GetInt("Number");
        } catch (const CSQlite3Error&) {
            // Kept with count 0; a closed connection is opened again on first use.
            entry.count = 0;
        }
        m_faceDBs[name] = std::move(entry);
    }
}

std::unique_ptr<CSQLite3Conn> CFaceDBManager::CreateFaceDB(const std::string& folder, const std::string& name)
{
    const std::string path = folder + name;
    auto conn = std::make_unique<CSQLite3Conn>();
    // The new file's tables and Unit rows are written in one transaction: one commit.
    bool ok = false;
    try {
        conn->Open(path, true, std::string());
        ok = conn->Begin();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::FaceDBTables())
            if (ok)
                conn->Execute(decl.createSql);
    } catch (const CSQlite3Error&) {
        ok = false;
    }
    if (ok) {
        for (const Viewhub::DBSchema::UnitRow& row : Viewhub::DBSchema::UnitRows(name)) {
            try {
                conn->Execute(Viewhub::DBSchema::kUnitInsertSql, {row.key, row.value});
            } catch (const CSQlite3Error&) {
                // The Unit rows only describe the file; its faces do not depend on them.
            }
        }
        ok = conn->Commit();
    }
    if (!ok) {
        conn->Close();
        // The name was free before, so whatever lies there now is this attempt's leftover.
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path + "-journal", ec);
        return nullptr;
    }
    return conn;
}

bool CFaceDBManager::IsFaceDBExist(const std::string& name) const
{
    if (!IsFaceDBName(name))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(m_folder + name, ec);
}

bool CFaceDBManager::IsNameTaken(const std::string& name) const
{
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal"}) {
        if (std::filesystem::exists(m_folder + name + suffix, ec) || ec)
            return true;
    }
    return false;
}

void CFaceDBManager::CloseAll()
{
    for (auto& item : m_faceDBs) {
        if (item.second.conn)
            item.second.conn->Close();
    }
    m_faceDBs.clear();
}

FaceDBEntry* CFaceDBManager::Find(const std::string& faceDBName)
{
    auto it = m_faceDBs.find(faceDBName);
    return it == m_faceDBs.end() || !it->second.conn ? nullptr : &it->second;
}

bool CFaceDBManager::OpenEntry(const std::string& faceDBName, FaceDBEntry& entry)
{
    if (entry.conn->IsOpen())
        return true;
    if (!IsFaceDBExist(faceDBName))
        return false;
    try {
        entry.conn->Open(m_folder + faceDBName, true, std::string());
        return true;
    } catch (const CSQlite3Error&) {
        return false;
    }
}

std::string CFaceDBManager::GetFreeFaceDB()
{
    auto lock = Hold();
    for (const auto& item : m_faceDBs) {
        if (item.second.count < kMaxFacesPerDB && IsFaceDBExist(item.first))
            return item.first;
    }
    time_t t = m_now ? m_now() : std::time(nullptr);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt, ++t) {
        const std::string name = TimeName(t);
        if (!IsFaceDBName(name))
            return std::string();
        if (m_faceDBs.count(name) != 0 || IsNameTaken(name))
            continue;
        std::unique_ptr<CSQLite3Conn> conn = CreateFaceDB(m_folder, name);
        if (!conn)
            return std::string();
        FaceDBEntry& entry = m_faceDBs[name];
        entry.count = 0;
        entry.conn = std::move(conn);
        return name;
    }
    return std::string();
}

bool CFaceDBManager::SaveFace(const std::string& holderId, const std::string& faceDBName, const FaceTableRecord& face)
{
    if (face.Template1Size < 0 || face.Template2Size < 0 || face.ImageSize < 0)
        return false;
    auto lock = Hold();
    if (JournalWaitsLocked() || !IsFaceDBExist(faceDBName))
        return false;
    FaceDBEntry* entry = Find(faceDBName);
    if (!entry || !OpenEntry(faceDBName, *entry))
        return false;
    CSQLite3Conn& conn = *entry->conn;
    if (m_blockOpen && !JoinBlockLocked(faceDBName, *entry))
        return false;
    // Joins a transaction already open on the file (a block, or a reader of many rows) instead
    // of ending it.
    const bool own = !conn.InTransaction();
    if (own && !conn.Begin())
        return false;
    bool ok = false;
    int inserted = 0;
    // In a block the row is read as it is before it is overwritten, to be put back when the
    // block fails.
    FaceTableRecord stored;
    bool exists = false;
    ok = FindStoredFace(conn.GetConnectPtr(), holderId, exists, m_blockOpen ? &stored : nullptr);
    // A full file takes no new row, even when another thread filled it after it was chosen.
    ok = ok && (exists || entry->count < kMaxFacesPerDB) &&
         WriteFace(conn.GetConnectPtr(), exists, holderId, face, inserted);
    if (ok && m_blockOpen)
        m_blockFiles[faceDBName].steps.push_back(BlockStep{holderId, exists, std::move(stored)});
    if (own && !conn.Commit())
        ok = false;
    if (ok)
        entry->count += inserted;
    return ok;
}

bool CFaceDBManager::ReadFace(FaceDBEntry& entry, const std::string& sql, const std::vector<CSQLite3Value>& values,
                              FaceTableRecord& face)
{
    CSQLite3Recordset rs;
    try {
        entry.conn->Query(sql, values, rs);
    } catch (const CSQlite3Error&) {
        return false;
    }
    if (!rs.IsEOF())
        ReadRow(rs, face);
    return true;
}

bool CFaceDBManager::QueryFaceByHolderID(const std::string& holderId, const std::string& faceDBName,
                                         FaceTableRecord& face)
{
    auto lock = HoldForRead();
    if (!lock.owns_lock())
        return false;
    FaceDBEntry* entry = Find(faceDBName);
    if (!entry)
        return true;
    if (!OpenEntry(faceDBName, *entry))
        return false;
    return ReadFace(*entry, "SELECT * FROM 'FaceTable' WHERE HolderID = ?", {holderId}, face);
}

bool CFaceDBManager::QueryFaceAt(const std::string& faceDBName, int position, FaceTableRecord& face)
{
    auto lock = Hold();
    FaceDBEntry* entry = Find(faceDBName);
    if (!entry)
        return true;
    if (!OpenEntry(faceDBName, *entry))
        return false;
    return ReadFace(*entry, "SELECT * FROM 'FaceTable'  LIMIT ?,1", {position}, face);
}

bool CFaceDBManager::HasFace(const std::string& holderId, const std::string& faceDBName)
{
    auto lock = Hold();
    FaceDBEntry* entry = Find(faceDBName);
    if (!entry || !IsFaceDBExist(faceDBName) || !OpenEntry(faceDBName, *entry))
        return false;
    try {
        CSQLite3Recordset rs;
        entry->conn->Query("SELECT HolderID FROM 'FaceTable' WHERE HolderID = ?", {holderId}, rs);
        return !rs.IsEOF();
    } catch (const CSQlite3Error&) {
        return false;
    }
}

bool CFaceDBManager::DeleteFaceByHolderID(const std::string& holderId, const std::string& faceDBName)
{
    auto lock = Hold();
    FaceDBEntry* entry = Find(faceDBName);
    if (!entry)
        return true;
    if (JournalWaitsLocked() || !OpenEntry(faceDBName, *entry) || (m_blockOpen && !JoinBlockLocked(faceDBName, *entry)))
        return false;
    // In a block the row is kept as it was, to be put back when the block fails.
    FaceTableRecord stored;
    bool exists = false;
    if (m_blockOpen && !FindStoredFace(entry->conn->GetConnectPtr(), holderId, exists, &stored))
        return false;
    try {
        entry->conn->Execute("DELETE FROM 'FaceTable' WHERE HolderID = ?", {holderId});
        const int removed = entry->conn->GetChanges();
        // Only rows really removed lower the count, so it cannot drift from the file.
        entry->count = std::max(0, entry->count - removed);
        if (m_blockOpen && exists && removed > 0)
            m_blockFiles[faceDBName].steps.push_back(BlockStep{holderId, true, std::move(stored)});
        return true;
    } catch (const CSQlite3Error&) {
        return false;
    }
}

bool CFaceDBManager::GetFaceDBNames(std::vector<std::string>& names)
{
    auto lock = Hold();
    for (const auto& item : m_faceDBs)
        names.push_back(item.first);
    return true;
}

bool CFaceDBManager::GetFaceCount(const std::string& faceDBName, int& count)
{
    auto lock = Hold();
    auto it = m_faceDBs.find(faceDBName);
    if (it != m_faceDBs.end())
        count = it->second.count;
    return true;
}

bool CFaceDBManager::BeginTransaction(const std::string& faceDBName)
{
    auto lock = Hold();
    FaceDBEntry* entry = Find(faceDBName);
    return entry && OpenEntry(faceDBName, *entry) && entry->conn->Begin();
}

bool CFaceDBManager::CommitTransaction(const std::string& faceDBName)
{
    auto lock = Hold();
    FaceDBEntry* entry = Find(faceDBName);
    return entry && entry->conn->IsOpen() && entry->conn->Commit();
}

int CFaceDBManager::WaitsBehindBlocks(std::thread::id thread)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_waitsBehindBlocks.find(thread);
    return it == m_waitsBehindBlocks.end() ? 0 : it->second;
}

std::unique_lock<std::mutex> CFaceDBManager::HoldForRead()
{
    if (!CReadsWithoutWaiting::Active())
        return Hold();
    // A display read waits for a running call, never for another thread's block.
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_blockOpen && m_blockOwner != std::this_thread::get_id())
        lock.unlock();
    return lock;
}

std::unique_lock<std::mutex> CFaceDBManager::Hold()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (m_blockOpen && m_blockOwner != self)
        ++m_waitsBehindBlocks[self];
    m_blockEnded.wait(lock, [&] { return !m_blockOpen || m_blockOwner == self; });
    return lock;
}

bool CFaceDBManager::BeginBlock(const std::string& commitMark)
{
    auto lock = Hold();
    if (m_blockOpen)
        return false;
    if (!commitMark.empty() && JournalWaitsLocked())
        return false;
    m_blockOpen = true;
    m_blockOwner = std::this_thread::get_id();
    m_blockMark = commitMark;
    m_journalWritten = false;
    m_undoFailed = false;
    return true;
}

bool CFaceDBManager::JoinBlockLocked(const std::string& faceDBName, FaceDBEntry& entry)
{
    if (m_blockFiles.count(faceDBName) != 0)
        return true;
    if (!entry.conn->Begin())
        return false;
    m_blockFiles[faceDBName];
    return true;
}

bool CFaceDBManager::CommitBlock()
{
    auto lock = Hold();
    bool ok = m_blockOpen;
    // The undo is on disk before the first file commits, so a kill after it can be undone.
    if (ok && !m_blockMark.empty())
        ok = WriteJournalLocked();
    for (auto& item : m_blockFiles) {
        FaceDBEntry* entry = Find(item.first);
        if (!entry || !ok)
            break;
        ok = entry->conn->Commit();
        item.second.committed = ok;
    }
    if (!ok && !UndoBlockLocked())
        m_undoFailed = true;
    return ok;
}

void CFaceDBManager::EndBlock(bool keep)
{
    auto lock = Hold();
    if (!m_blockOpen)
        return;
    for (const auto& item : m_blockFiles)
        keep = keep && item.second.committed;
    if (!keep && !UndoBlockLocked())
        m_undoFailed = true;
    // Kept, the other store's commit stood; undone, the files are as before: either way the
    // journal has done its work. When the undo failed, the next start plays it.
    if (m_journalWritten && !m_undoFailed)
        RemoveJournalLocked();
    else if (m_journalWritten)
        KLOG_ERROR("ACC", "The undo of a failed face block is kept for the next start.");
    m_blockFiles.clear();
    m_blockMark.clear();
    m_journalWritten = false;
    m_blockOpen = false;
    m_blockOwner = std::thread::id();
    lock.unlock();
    m_blockEnded.notify_all();
}

bool CFaceDBManager::UndoBlockLocked()
{
    bool all = true;
    for (auto& item : m_blockFiles) {
        FaceDBEntry* entry = Find(item.first);
        if (!entry)
            continue;
        CSQLite3Conn& conn = *entry->conn;
        if (!item.second.committed) {
            conn.Rollback();
            RecountLocked(*entry);
            continue;
        }
        // Committed already: each write is undone.
        std::vector<UndoStep> latestFirst;
        for (auto it = item.second.steps.rbegin(); it != item.second.steps.rend(); ++it)
            latestFirst.push_back({&it->holderId, it->hadRow, &it->before});
        const bool ok = PutBack(conn, latestFirst);
        if (!ok)
            KLOG_ERROR("ACC", "The faces of a failed block could not be taken out of [%s] again.", item.first.c_str());
        all = all && ok;
        RecountLocked(*entry);
    }
    m_blockFiles.clear();
    return all;
}

std::string CFaceDBManager::JournalPath() const
{
    return m_folder + kUndoJournalName;
}

bool CFaceDBManager::JournalWaitsLocked() const
{
    // The open block's own journal, written at its commit, is its business until it ends.
    if (m_blockOpen && m_journalWritten)
        return false;
    std::error_code ec;
    if (!std::filesystem::exists(JournalPath(), ec) && !ec)
        return false;
    // Its block's faces may still have to be put back: a face written now, in a block or not,
    // would be overwritten by that put-back, so nothing is written until a start has played it.
    KLOG_ERROR("ACC", "The face files keep the undo of an unfinished block; no face is written until a restart.");
    return true;
}

bool CFaceDBManager::WriteJournalLocked()
{
    size_t steps = 0;
    for (const auto& item : m_blockFiles)
        steps += item.second.steps.size();
    if (steps == 0)
        return true; // nothing to put back
    const std::string path = JournalPath();
    bool ok = false;
    {
        CSQLite3Conn conn;
        try {
            conn.Open(path, true, std::string());
            ok = conn.Begin() && conn.Execute(kJournalTablesSql) &&
                 conn.Execute("INSERT INTO Mark VALUES(?)", {m_blockMark});
            int seq = 0;
            for (const auto& item : m_blockFiles) {
                for (const BlockStep& step : item.second.steps) {
                    if (ok)
                        ok = WriteJournalStep(conn.GetConnectPtr(), seq++, item.first, step.holderId, step.hadRow,
                                              step.before);
                }
            }
            ok = ok && conn.Commit();
            if (!ok)
                conn.Rollback();
        } catch (const CSQlite3Error&) {
            ok = false;
        }
        conn.Close();
    }
    if (!ok) {
        KLOG_ERROR("ACC", "The undo of a face block could not be written; the block is not kept.");
        RemoveJournalLocked();
        return false;
    }
    m_journalWritten = true;
    return true;
}

void CFaceDBManager::RemoveJournalLocked()
{
    std::error_code ec;
    std::filesystem::remove(JournalPath() + "-journal", ec);
    if (!std::filesystem::remove(JournalPath(), ec) && ec)
        KLOG_ERROR("ACC", "The undo journal of the face files could not be removed.");
}

bool CFaceDBManager::RecoverBlockJournal(const std::function<bool(const std::string& mark, bool& stood)>& stood)
{
    std::string mark;
    std::vector<JournalStep> steps;
    {
        auto lock = Hold();
        std::error_code ec;
        if (!std::filesystem::exists(JournalPath(), ec) && !ec)
            return true;
        CSQLite3Conn conn;
        bool read = false;
        try {
            conn.Open(JournalPath(), true, std::string());
            CSQLite3Recordset rs;
            conn.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'Mark'", rs);
            if (rs.IsEOF()) {
                // Cut off while it was written: no face file had committed yet.
                conn.Close();
                RemoveJournalLocked();
                return true;
            }
            conn.Query("SELECT Value FROM Mark", rs);
            mark = rs.IsEOF() ? std::string() : rs.GetString(0);
            read = !mark.empty() && ReadJournalSteps(conn.GetConnectPtr(), steps);
        } catch (const CSQlite3Error&) {
            read = false;
        }
        conn.Close();
        if (!read) {
            KLOG_ERROR("ACC", "The undo journal of the face files cannot be read; it is kept.");
            return false;
        }
    }
    // Asked without the manager's lock: the other store takes its own.
    bool committed = false;
    if (!stood(mark, committed)) {
        KLOG_ERROR("ACC", "Whether an unfinished face block stood cannot be told; its undo journal is kept.");
        return false;
    }
    auto lock = Hold();
    if (committed) {
        RemoveJournalLocked();
        return true;
    }
    // Latest first, as a failed block is undone; played again after a second cut-off, the same
    // steps give the same files.
    std::map<std::string, std::vector<const JournalStep*>> byFile;
    for (const JournalStep& step : steps)
        byFile[step.file].push_back(&step);
    bool all = true;
    for (const auto& file : byFile) {
        FaceDBEntry* entry = Find(file.first);
        if (!entry || !OpenEntry(file.first, *entry)) {
            // A file gone from the folder holds nothing to put back.
            if (IsFaceDBExist(file.first))
                all = false;
            continue;
        }
        std::vector<UndoStep> latestFirst;
        for (const JournalStep* step : file.second)
            latestFirst.push_back({&step->holderId, step->hadRow, &step->before});
        all = PutBack(*entry->conn, latestFirst) && all;
        RecountLocked(*entry);
    }
    if (!all) {
        KLOG_ERROR("ACC", "The faces of an unfinished block could not all be put back; its undo journal is kept.");
        return false;
    }
    KLOG_WARN("ACC", "The faces of a block whose store commit did not stand were put back.");
    RemoveJournalLocked();
    return true;
}

void CFaceDBManager::RecountLocked(FaceDBEntry& entry)
{
    try {
        CSQLite3Recordset rs;
        entry.conn->Query("SELECT COUNT(*) AS Number FROM 'FaceTable'", rs);
        entry.count = rs.GetInt("Number");
    } catch (const CSQlite3Error&) {
        // The count stays as it was: the file could not be read.
    }
}

Rowvault::CSQLite3Conn* CFaceDBManager::GetConnection(const std::string& faceDBName)
{
    auto lock = Hold();
    FaceDBEntry* entry = Find(faceDBName);
    return entry ? entry->conn.get() : nullptr;
}

} // namespace Doorward
