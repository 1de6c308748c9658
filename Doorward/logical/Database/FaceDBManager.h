#pragma once

#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Doorward {

// One person's face: a picture (CollectionMode 1) or two templates collected on a device
// (CollectionMode 2). The record owns its three buffers; copies are deep. A buffer holds its
// size in bytes followed by one zero byte.
struct FaceTableRecord {
    int32_t CollectionMode = 0;
    std::string HolderID;
    unsigned char* Template1 = nullptr;
    int32_t Template1Size = 0;
    int32_t Template1Quality = 0;
    unsigned char* Template2 = nullptr;
    int32_t Template2Size = 0;
    int32_t Template2Quality = 0;
    unsigned char* FaceImage = nullptr;
    int32_t ImageSize = 0;

    FaceTableRecord() = default;
    ~FaceTableRecord();
    FaceTableRecord(const FaceTableRecord& other);
    FaceTableRecord& operator=(const FaceTableRecord& other);
    FaceTableRecord(FaceTableRecord&& other) noexcept;
    FaceTableRecord& operator=(FaceTableRecord&& other) noexcept;

    // Each replaces its buffer by a copy of size bytes and sets its size; no data or a size of
    // 0 leaves the buffer empty and the size 0.
    void SetTemplate1(const void* data, int32_t size);
    void SetTemplate2(const void* data, int32_t size);
    void SetFaceImage(const void* data, int32_t size);
};

// One face file the manager knows.
struct FaceDBEntry {
    int32_t count = 0;                            // faces in the file's FaceTable
    std::unique_ptr<Rowvault::CSQLite3Conn> conn; // may be closed; opened on first use
};

// Keeps the face files: SQLite files "FaceTable" + "yyyyMMddHHmmss" in the data folder, at
// most 500 faces each. The folder is scanned once, when the manager is created; files added to
// it later are seen at the next start. Every operation holds the manager's one lock for its
// whole run, and the files' connections are used only under it. The main database is never
// touched here, so callers may hold its transaction while they call in.
class CFaceDBManager : public Keel::CSingleton<CFaceDBManager> {
    friend class Keel::CSingleton<CFaceDBManager>;

public:
    static constexpr int32_t kMaxFacesPerDB = 500;

    ~CFaceDBManager();

    // A known file with room that still exists; else a new file, named after the current
    // local time (the next free second when that name is taken). Empty when the new file
    // cannot be created.
    std::string GetFreeFaceDB();

    // Inserts the holder's row, or updates it when the file already has one; the row is keyed
    // by holderId. False when the file is gone from the folder or unknown, a size is negative,
    // a new row would pass the file's 500 faces, a statement fails, or an unsettled block's
    // undo journal waits for a start (see RecoverBlockJournal); the count rises only for a
    // finished insert.
    bool SaveFace(const std::string& holderId, const std::string& faceDBName, const FaceTableRecord& face);
    // Fills face from the holder's row; with no row (or an unknown file) face is left alone and
    // the result is true. False when the statement fails or the file cannot be opened.
    bool QueryFaceByHolderID(const std::string& holderId, const std::string& faceDBName, FaceTableRecord& face);
    // The same for the row at a position (from 0) of the file.
    bool QueryFaceAt(const std::string& faceDBName, int position, FaceTableRecord& face);
    // True when the file is known and holds a row of the holder.
    bool HasFace(const std::string& holderId, const std::string& faceDBName);
    // Removes the holder's row; the count falls by the rows removed. True for an unknown file;
    // false, as a save, while an unsettled block's undo journal waits for a start.
    bool DeleteFaceByHolderID(const std::string& holderId, const std::string& faceDBName);

    // Every known file name in name order, appended. Always true.
    bool GetFaceDBNames(std::vector<std::string>& names);
    // The file's count; count is left alone for an unknown name. Always true.
    bool GetFaceCount(const std::string& faceDBName, int& count);

    // A transaction on one file, for a reader of many rows. False for an unknown file.
    bool BeginTransaction(const std::string& faceDBName);
    bool CommitTransaction(const std::string& faceDBName);
    // A block of writes: from BeginBlock to EndBlock, this thread's saves and deletes join one
    // transaction per file they touch, so many faces cost one commit per file; the calls of
    // other threads wait for the block's end. False when a block is open already.
    //
    // A block whose faces must stand or fall with another store's commit names a commit mark:
    // a text that store keeps, in the same commit, exactly when that commit stood. Before the
    // files commit, the block's undo is then written to the undo journal beside them, and it is
    // kept until EndBlock; a process killed in between leaves it for RecoverBlockJournal.
    bool BeginBlock(const std::string& commitMark = std::string());
    // Commits every file of the block. When one cannot commit (or the undo journal cannot be
    // written), every file is left as it was before the block (the later ones rolled back, the
    // committed ones put back) and the result is false.
    bool CommitBlock();
    // Ends the block. keep false (the caller's other writes of the block failed), or a block
    // not committed, leaves every file as it was before the block; counts follow the files.
    // The undo journal goes once the files are as they must stay.
    void EndBlock(bool keep);

    // The undo journal of a block: "FaceBlockUndo" in the data folder.
    static constexpr const char* kUndoJournalName = "FaceBlockUndo";
    // At start, before any face is read: a block cut off between its files' commit and the
    // other store's leaves its undo journal. stood(mark, result) tells whether the store's
    // commit of the block stood (false when it cannot be told). When it stood the journal is
    // dropped; otherwise every face of the block is put back as it was before it, and then the
    // journal is dropped. False, with the journal kept for the next start, when it could not be
    // read, told or played back; true when there was none.
    bool RecoverBlockJournal(const std::function<bool(const std::string& mark, bool& stood)>& stood);
    // How often the thread had to wait for another thread's block to end (a page's thread must
    // never have to).
    int WaitsBehindBlocks(std::thread::id thread);

    // The file's connection, or null for an unknown name. It is the manager's: callers must not
    // use it while manager operations may run on other threads.
    Rowvault::CSQLite3Conn* GetConnection(const std::string& faceDBName);

    // "FaceTable" followed by exactly 14 digits: the only names taken for face files, so
    // journals and stray files beside them are never opened as face files.
    static bool IsFaceDBName(const std::string& name);

    // Where new file names take their time from (seconds since 1970); null restores the clock.
    void SetTimeSource(std::function<time_t()> now);

private:
    CFaceDBManager();

    void LoadFaceDBs();
    // A new file in folder with its tables and Unit rows, open; null (and no file left behind)
    // when it cannot be made.
    std::unique_ptr<Rowvault::CSQLite3Conn> CreateFaceDB(const std::string& folder, const std::string& name);
    // Tests the file's full path; the process's current directory is never changed.
    bool IsFaceDBExist(const std::string& name) const;
    // True when anything of that name, or a journal of it, lies in the folder.
    bool IsNameTaken(const std::string& name) const;
    void CloseAll();

    FaceDBEntry* Find(const std::string& faceDBName);
    // Opens a closed connection; a file gone from the folder is never recreated empty.
    bool OpenEntry(const std::string& faceDBName, FaceDBEntry& entry);
    bool ReadFace(FaceDBEntry& entry, const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& values,
                  FaceTableRecord& face);

    // One write of a block, to be undone: the holder's row as it was before it (none for an
    // insert).
    struct BlockStep {
        std::string holderId;
        bool hadRow = false;
        FaceTableRecord before;
    };
    // What a block changed in one file, to put it back.
    struct BlockFile {
        std::vector<BlockStep> steps; // in the order written
        bool committed = false;
    };

    // The manager's lock, once no other thread's block is open.
    std::unique_lock<std::mutex> Hold();
    // The same for a read, except under CReadsWithoutWaiting while another thread's block is
    // open: then nothing is held (the read cannot be made now).
    std::unique_lock<std::mutex> HoldForRead();
    // Joins (beginning it when needed) the block's transaction of a file; false when it cannot.
    bool JoinBlockLocked(const std::string& faceDBName, FaceDBEntry& entry);
    // Every file of the block back as it was before it; the block's record is emptied. False
    // when a committed file could not be put back.
    bool UndoBlockLocked();
    void RecountLocked(FaceDBEntry& entry);
    std::string JournalPath() const;
    // Writes the undo of every step of the block's files, with the block's mark, to the undo
    // journal, durable before the first file commits. False when it could not be written (no
    // journal is then left).
    bool WriteJournalLocked();
    void RemoveJournalLocked();
    // True (and said) when an undo journal other than the open block's own lies in the folder:
    // its put-back at the next start would overwrite any face written meanwhile.
    bool JournalWaitsLocked() const;

    std::mutex m_mutex;
    std::condition_variable m_blockEnded;
    bool m_blockOpen = false;
    std::thread::id m_blockOwner;
    std::map<std::string, BlockFile> m_blockFiles;
    std::string m_blockMark; // the open block's commit mark, empty for none
    bool m_journalWritten = false;
    bool m_undoFailed = false;
    std::map<std::thread::id, int> m_waitsBehindBlocks;
    std::string m_folder;
    std::map<std::string, FaceDBEntry> m_faceDBs;
    std::function<time_t()> m_now;
};

} // namespace Doorward
