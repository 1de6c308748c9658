#pragma once

// Test hooks of the foundation layer's core. Only tests and the stand-in host include this;
// the module's own code never does.
//
// State the core keeps, all of it listed here so that nothing hides:
// - CSingleton<T>: one atomic instance pointer and one mutex per type T, both function-local
//   statics; the instance is deleted at process exit.
// - Notification loop (CMessageLoopForNotify): one thread, started by the first post; a FIFO
//   queue; the list of pending delay tasks in posting order with the time of the last
//   delay pass; its state (not started, running, stopping, stopped); a pause flag; counters
//   of flush marks posted and done.
// - Work thread (CMessageLoopWorkThread): one thread between Start and Stop; a priority
//   queue and a normal queue; the number of tasks waiting; pending delay tasks; state,
//   pause flag and flush counters as above.
// - CSingleBaseThread: one worker per object, its period, a stop flag, counters of test
//   triggers asked and served.
// - Shutdown registry: every live loop and periodic thread, with the rank in which
//   ShutdownAll stops them (periodic threads, then the work thread, then the notification
//   loop). Never destroyed, so owners that are statics can leave it at any time.
// - Logger (details::CLog): the output threshold read once from DOORWARD_LOG_LEVEL; one
//   stderr appender on the log4cxx root when the process has no log4cxx configuration;
//   the list of active LogCapture objects.
// - Last error: a thread-local (source, code) pair, plus a mirror of the last value set on
//   any thread with that thread's id, for tests.

#include "Keel/Error.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Keel {

class CSingleBaseThread;

namespace Testing {

// Deletes the instance of T and clears it, so the next Instance() builds a new one.
// Only for fixtures: nothing else may hold the old instance.
template <class T> void ResetSingleton()
{
    CSingleton<T>::DestroyInstance();
}

// Records every log entry, at every level and from every thread, while it lives.
// The output threshold does not apply to it.
class LogCapture {
public:
    struct Entry {
        details::LogLevel level = details::LogLevel::Debug;
        std::string logger;
        std::string file;
        std::string function; // qualified name of the calling function
        int line = 0;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    void Clear();

private:
    friend class details::CLog;
    void Record(const Entry& entry);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// The last error set on any thread, and by which thread; (0, 0) and no thread before any.
struct LastErrorRecord {
    Error::ErrorCode error{0, 0};
    std::thread::id thread;
};
LastErrorRecord LastErrorAnyThread();

// Runs the periodic thread's Run now, without waiting for its period. True once that Run
// has returned; false when the worker is not running or on timeout.
bool TriggerRunNow(CSingleBaseThread& thread, int timeoutMs = 30000);

// Stops every running loop and periodic thread (periodic threads first, the notification
// loop last), so that no loop thread runs while statics and Qt objects are destroyed.
// Loops refuse posts afterwards until started again.
void ShutdownAll();

} // namespace Testing
} // namespace Keel
