/*
 * Simulates a fingerprint reader whose fingers come from Site::CDesk and whose messages leave
 * through a dispatcher thread. FPInitFingerprint stores the callback and starts listening to the
 * desk, FPStartCollectFingerprint arms one collection, and OnFinger ends it by queuing the
 * messages that Send hands to the callback. All calls work on a single process-wide Reader.
 * Stopping, like a new init, raises its generation, which turns messages queued earlier into stale
 * ones that Send drops.
 */
#include "Ridgescan/Ridgescan.h"
#include "Ridgescan/Testing.h"

#include "Site/Desk.h"
#include "Site/Clock.h"
#include "Site/Dispatcher.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace Ridgescan {
namespace {

struct Reader {
    // Guards the plain fields below and is not recursive: it must be free when the callback runs,
    // because the callback may call back into this API.
    std::mutex mutex;
    // Held by Send for the whole callback, so that StopDelivering can wait for it. Send takes it
    // before the mutex; taking them the other way round could deadlock.
    std::recursive_mutex delivering;
    bool initialised = false;
    bool collecting = false;
    MessageCallback callback = nullptr;
    void* user = nullptr;
    uint64_t generation = 0;
    struRidgescanInfo lastInfo;
    unsigned int initError = 0;
    int startResult = 0;
    std::vector<std::string> calls;
    // Declared before the dispatcher, which is built with its address and must be destroyed first.
    Site::CSteadyClock clock;
    std::unique_ptr<Site::CDispatcher> dispatcher;

    Reader() : dispatcher(new Site::CDispatcher("Ridgescan", &clock)) {}
};

Reader& R()
{
    // Never deleted, so the dispatcher and its state stay valid while static objects are destroyed
    // at exit.
    static Reader* reader = new Reader;
    return *reader;
}

std::atomic<unsigned int> g_lastError{0};

void Note(const char* call)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().calls.push_back(call);
}

void Send(MESSAGE_TYPE type, std::vector<char> data, uint64_t generation)
{
    Reader& r = R();
    std::lock_guard<std::recursive_mutex> busy(r.delivering);
    MessageCallback callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // Tested when the message is delivered, not when it is queued: one queued under generation
        // 3 is dropped once a stop has made it 4.
        if (generation != r.generation || !r.callback)
            return;
        callback = r.callback;
        user = r.user;
    }
    // Reset so that FPGetLastError, called from the callback, reports success and not the code of
    // an earlier call.
    g_lastError.store(0);
    callback(type, data.data(), static_cast<int>(data.size()), user);
}

std::vector<char> Word(int32_t value)
{
    std::vector<char> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    return data;
}

// A finger laid on the reader: taken only while a collection runs, which it ends; false when
// none runs.
bool OnFinger(const std::string& templ, int quality)
{
    Reader& r = R();
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.initialised || !r.collecting)
            return false;
        // Cleared before any message is queued, so a second finger is refused and the callback can
        // start the next collection at once.
        r.collecting = false;
        generation = r.generation;
    }
    r.dispatcher->Post([generation] { Send(MESSAGE_PROMPT, Word(0), generation); });
    if (templ.empty()) {
        r.dispatcher->Post([generation] { Send(MESSAGE_COLLECT_RESULT, Word(0), generation); });
        return true;
    }
    // The template "ABC" gives 8 bytes: 4 for the quality in native byte order, 3 characters and
    // the terminator.
    std::vector<char> data = Word(quality);
    data.insert(data.end(), templ.begin(), templ.end());
    data.push_back('\0');
    r.dispatcher->Post([data, generation] { Send(MESSAGE_FINGER_DATA, data, generation); });
    r.dispatcher->Post([generation] { Send(MESSAGE_COLLECT_RESULT, Word(1), generation); });
    return true;
}

void StopDelivering(bool uninit)
{
    Reader& r = R();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.collecting = false;
        // Raised before the queue is emptied: a message already taken off it either sees the new
        // number and returns, or is in its callback, which the wait below lets finish.
        ++r.generation;
        if (uninit) {
            r.initialised = false;
            r.callback = nullptr;
            r.user = nullptr;
        }
    }
    if (uninit)
        Site::CDesk::Instance().SetFingerListener(nullptr);
    r.dispatcher->Discard();
    // A callback that stops the reader runs on the dispatcher thread and must not wait for its own
    // end, so here the call returns while that callback is still running.
    if (!r.dispatcher->IsDispatcherThread())
        std::lock_guard<std::recursive_mutex> wait(r.delivering);
}

} // namespace

void FPInitFingerprint(struRidgescanInfo info, MessageCallback callback, void* user)
{
    Note("FPInitFingerprint");
    Reader& r = R();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // A refused init changes nothing else: an earlier callback and its collection stay in
        // force.
        if (r.initError != 0) {
            g_lastError.store(r.initError);
            return;
        }
        r.initialised = true;
        r.callback = callback;
        r.user = user;
        r.lastInfo = info;
        ++r.generation;
    }
    Site::CDesk::Instance().SetFingerListener(OnFinger);
    g_lastError.store(0);
}

void FPUnInitFingerprint()
{
    Note("FPUnInitFingerprint");
    StopDelivering(true);
    g_lastError.store(0);
}

bool FPIsCollectingFingerprint()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().collecting;
}

int FPStartCollectFingerprint()
{
    Note("FPStartCollectFingerprint");
    std::lock_guard<std::mutex> lock(R().mutex);
    if (!R().initialised) {
        g_lastError.store(kErrNotInitialised);
        return -1;
    }
    if (R().startResult != 0) {
        g_lastError.store(kErrBusy);
        return R().startResult;
    }
    R().collecting = true;
    g_lastError.store(0);
    return 0;
}

void FPStopCollectFingerprint()
{
    Note("FPStopCollectFingerprint");
    // The reader stays initialised and keeps its callback, so a new collection can follow without
    // another init. The last error is left as it was.
    StopDelivering(false);
}

unsigned int FPGetLastError()
{
    return g_lastError.load();
}

namespace Testing {

void SetInitError(unsigned int code)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().initError = code;
}

void SetStartResult(int code)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().startResult = code;
}

std::vector<std::string> Calls()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().calls;
}

struRidgescanInfo LastInfo()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().lastInfo;
}

bool IsInitialised()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().initialised;
}

bool WaitIdle(int timeoutMs)
{
    return R().dispatcher->WaitIdle(timeoutMs);
}

void Reset()
{
    // Must run before the lock below, since it takes the same mutex itself.
    StopDelivering(true);
    std::lock_guard<std::mutex> lock(R().mutex);
    R().lastInfo = struRidgescanInfo();
    R().initError = 0;
    R().startResult = 0;
    R().calls.clear();
    g_lastError.store(0);
}

} // namespace Testing
} // namespace Ridgescan
