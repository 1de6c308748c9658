#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

// Portable runtime. Every path argument may use "\" or "/" as separator (paths built for
// Windows reach it); results follow the runtime's convention: 0 success, -1 failure.

struct KRT_DirHandle;
struct KRT_FileHandle;
using KRT_DIR = KRT_DirHandle*;
using KRT_FILE = KRT_FileHandle*;

// Bits of KRT_OpenFile's mode.
enum : int {
    KRT_FILE_READ = 0x01,
    KRT_FILE_WRITE = 0x02,
    KRT_FILE_CREATE = 0x04, // create, or empty an existing file
    KRT_FILE_BINARY = 0x20, // files are always binary here
};

namespace krt {
// The path with every "\" turned into "/".
std::string NormalizePath(const std::string& path);
} // namespace krt

// mode 0: does the path exist; 2: writable; 4: readable; 6: both. 0 yes, -1 no.
int KRT_AccessFile(const char* path, int mode);
// Copies src to dst. With failIfExists 0 an existing dst is replaced; the replacement is
// atomic, so dst is never seen half written. 0 ok, -1 failure (dst is then unchanged).
int KRT_CopyFile(const char* src, const char* dst, int failIfExists);
// 0 when the file was deleted, -1 otherwise (a missing file included).
int KRT_DeleteFile(const char* path);
// Full path of the host executable, file name included; its folder is the executable
// folder of Keel::FileUtil::GetCurExeDir. 0 ok; non-zero when it does not fit in buf.
int KRT_GetCurExePath(char* buf, int size);

// A handle of an existing folder, or null.
KRT_DIR KRT_OpenDir(const char* path);
// Closes the handle; null is accepted and does nothing. 0 ok.
int KRT_CloseDir(KRT_DIR dir);
// Creates one folder level, for its owner alone (0700); an existing folder counts as success
// and keeps its mode. 0 ok, -1 failure.
int KRT_MakeDir(const char* path);

// Opens a regular file with the KRT_FILE_* bits of mode; attr (Windows share and attribute
// flags) has no meaning here. A file that KRT_FILE_CREATE makes is its owner's alone (0600).
// Null when it cannot be opened.
KRT_FILE KRT_OpenFile(const char* path, int mode, int attr);
// 0 when all len bytes were written, else -1. done, when given, receives the bytes written.
int KRT_WriteFile(KRT_FILE file, const void* buf, unsigned len, unsigned* done = nullptr);
// 0 when len bytes were read, else -1 (end of file included). done receives the bytes read.
int KRT_ReadFile(KRT_FILE file, void* buf, unsigned len, unsigned* done = nullptr);
// Closes the file; null is accepted and does nothing. 0 ok.
int KRT_CloseFile(KRT_FILE file);

// Milliseconds of a steady clock, wrapping at 2^32.
unsigned KRT_GetTimeTick();
void KRT_Sleep(unsigned ms);
// strncpy: copies at most n characters and zero-fills the rest of the n; no terminator is
// added when src has n or more characters. A null src copies as "".
char* KRT_Strncpy(char* dst, const char* src, size_t n);

// A recursive mutex: the thread holding it may lock it again.
class KRT_Mutex {
public:
    KRT_Mutex() = default;
    KRT_Mutex(const KRT_Mutex&) = delete;
    KRT_Mutex& operator=(const KRT_Mutex&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a KRT_Mutex from construction until destruction or Release, so the lock is given
// back when an error passes through.
class KRT_Guard {
public:
    explicit KRT_Guard(KRT_Mutex& mutex) : m_mutex(&mutex) { m_mutex->Lock(); }
    ~KRT_Guard() { Release(); }
    KRT_Guard(const KRT_Guard&) = delete;
    KRT_Guard& operator=(const KRT_Guard&) = delete;

    // Unlocks early; later calls and the destructor then do nothing.
    void Release()
    {
        if (m_mutex) {
            m_mutex->Unlock();
            m_mutex = nullptr;
        }
    }

private:
    KRT_Mutex* m_mutex;
};

// A counting semaphore.
class KRT_Sema {
public:
    static const unsigned kInfinite = 0xFFFFFFFFu;

    explicit KRT_Sema(unsigned initial = 0) : m_count(initial) {}
    KRT_Sema(const KRT_Sema&) = delete;
    KRT_Sema& operator=(const KRT_Sema&) = delete;

    void Post();
    // Takes one count, waiting at most ms milliseconds (kInfinite: without limit).
    // False when none came in time.
    bool Wait(unsigned ms = kInfinite);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    unsigned m_count;
};
