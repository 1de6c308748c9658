#pragma once

#include <string>

namespace Keel {

// An exclusive hold on a data folder: one module at a time works on a folder's files. The
// hold is a lock on the file "doorward.lock" in the folder (which also names the holder's
// process id) and ends with Release, the object's end or the process's end, however it ends.
// Two holds in one process conflict as well.
class CDataFolderLock {
public:
    CDataFolderLock() = default;
    ~CDataFolderLock();
    CDataFolderLock(const CDataFolderLock&) = delete;
    CDataFolderLock& operator=(const CDataFolderLock&) = delete;

    // Takes the folder (ending with a separator or not). False with the reason when the folder
    // is missing, is a file, is not writable, or another holder has it ("the data folder is in
    // use by process N").
    bool Acquire(const std::string& dir, std::string& reason);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // The folder held (as given to Acquire); empty when none.
    const std::string& Folder() const { return m_dir; }

    static const char* FileName() { return "doorward.lock"; }

private:
    int m_fd = -1;
    std::string m_dir;
};

} // namespace Keel
