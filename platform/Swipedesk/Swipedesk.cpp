/*
 * Turns cards presented through Site::CDesk into callbacks run by a dispatcher. A start call
 * stores the callback and takes a new generation; the desk listener posts a job carrying that
 * number, and the job drops itself when the number no longer matches. The calls share one Reader
 * with two locks: mutex for its state, delivering around a running callback. Where both are held,
 * delivering is taken first, and callbacks run without mutex, so they may call in again. The order
 * of use is init, start, stop, uninit.
 */
#include "Swipedesk/Swipedesk.h"
#include "Swipedesk/Testing.h"

#include "Site/Desk.h"
#include "Site/Clock.h"
#include "Site/Dispatcher.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace Swipedesk {
namespace {

struct Reader {
    std::mutex mutex;                // state below
    std::recursive_mutex delivering; // held while a callback runs
    bool initialised = false;
    CardNoCallback callback = nullptr;
    IDCardCallback idCallback = nullptr;
    void* user = nullptr;
    uint64_t generation = 0; // a reading queued before a stop carries an older one
    struCardReaderInfo lastInfo;
    int initResult = 0;
    int startResult = 0;
    int readError = 0;
    std::vector<std::string> calls;
    // Declared before dispatcher, whose constructor receives its address; members are built in
    // declaration order.
    Site::CSteadyClock clock;
    std::unique_ptr<Site::CDispatcher> dispatcher;

    Reader() : dispatcher(new Site::CDispatcher("Swipedesk", &clock)) {}
};

Reader& R()
{
    static Reader* reader = new Reader; // outlives every static that may call in at exit
    return *reader;
}

// An atomic outside Reader, so it can be set with or without mutex held and read from inside a
// callback.
std::atomic<int> g_lastError{0};

int Done(int code)
{
    g_lastError.store(code);
    return code;
}

// Locks mutex itself, so callers run it before taking the lock; std::mutex is not recursive.
void Note(const char* call)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().calls.push_back(call);
}

// Runs as a dispatcher job: copies what it needs under mutex, then calls back with only delivering
// held. The read error is the one set at delivery time, whereas ID-card mode captures it when the
// card is presented.
void Deliver(uint32_t cardNo, uint64_t generation)
{
    Reader& r = R();
    std::lock_guard<std::recursive_mutex> busy(r.delivering);
    CardNoCallback callback;
    void* user;
    int readError;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // For example, a start gives generation 1, a card is queued, and a stop makes it 2: the
        // job carrying 1 returns here.
        if (generation != r.generation || !r.callback)
            return;
        callback = r.callback;
        user = r.user;
        readError = r.readError;
    }
    g_lastError.store(readError);
    callback(cardNo, user);
}

// Ends reading: no callback runs after this returns (unless called from a callback).
void StopDelivering()
{
    Reader& r = R();
    {
        // This lock must be released before the wait on delivering below. A job holds delivering
        // while it asks for mutex, so keeping mutex would deadlock.
        std::lock_guard<std::mutex> lock(r.mutex);
        r.callback = nullptr;
        r.idCallback = nullptr;
        r.user = nullptr;
        ++r.generation;
    }
    Site::CDesk::Instance().SetCardListener(nullptr);
    Site::CDesk::Instance().SetIDCardListener(nullptr);
    r.dispatcher->Discard();
    // Taking the lock and dropping it at once waits out a callback that is already running; a job
    // that gets in later finds a newer generation and returns. On the dispatcher thread the
    // running callback is the caller itself, so there is nothing to wait for.
    if (!r.dispatcher->IsDispatcherThread())
        std::lock_guard<std::recursive_mutex> wait(r.delivering);
}

// Takes the callbacks of a reading mode: 0, or the error that refuses the start.
int BeginReading(CardNoCallback cardNo, IDCardCallback idCard, void* user, uint64_t& generation)
{
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A refused start leaves callbacks and generation untouched, so a reading already under way
    // goes on.
    if (!r.initialised)
        return kErrNotInitialised;
    if (r.startResult != 0)
        return r.startResult;
    // Each mode passes null for the other's callback. Starting one without a stop therefore ends
    // the other, whose queued jobs also carry an outdated generation.
    r.callback = cardNo;
    r.idCallback = idCard;
    r.user = user;
    generation = ++r.generation;
    return 0;
}

} // namespace

int CRInitCardReader(struCardReaderInfo info)
{
    Note("CRInitCardReader");
    Reader& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A refused init changes neither initialised nor lastInfo.
    if (r.initResult != 0)
        return Done(r.initResult);
    r.initialised = true;
    r.lastInfo = info;
    return Done(0);
}

int CRUnInitCardReader()
{
    Note("CRUnInitCardReader");
    // Must come before the lock below, because StopDelivering locks mutex itself.
    StopDelivering();
    std::lock_guard<std::mutex> lock(R().mutex);
    R().initialised = false;
    return Done(0);
}

int CRStartAutoMode(CardNoCallback callback, void* user)
{
    Note("CRStartAutoMode");
    uint64_t generation = 0;
    if (const int error = BeginReading(callback, nullptr, user, generation))
        return Done(error);
    Site::CDesk::Instance().SetCardListener(
        [generation](uint32_t cardNo) { R().dispatcher->Post([cardNo, generation] { Deliver(cardNo, generation); }); });
    return Done(0);
}

int CRStartAutoGetIDMode(IDCardCallback callback, void* user)
{
    Note("CRStartAutoGetIDMode");
    uint64_t generation = 0;
    if (const int error = BeginReading(nullptr, callback, user, generation))
        return Done(error);
    Site::CDesk::Instance().SetIDCardListener([generation](const std::string& bytes) {
        // The reading, and so its error, happens as the card is held to the reader.
        int readError;
        {
            std::lock_guard<std::mutex> lock(R().mutex);
            readError = R().readError;
        }
        R().dispatcher->Post([bytes, generation, readError] {
            Reader& r = R();
            std::lock_guard<std::recursive_mutex> busy(r.delivering);
            IDCardCallback callback;
            void* user;
            {
                std::lock_guard<std::mutex> lock(r.mutex);
                if (generation != r.generation || !r.idCallback)
                    return;
                callback = r.idCallback;
                user = r.user;
            }
            // Zero-filled, so short input leaves the rest 0. Of 300 bytes, 12 fill the header, 256
            // the text and 32 the start of the data; empty input leaves all three sizes 0, the
            // sign of a timed-out reading.
            TAMLIN_CERTIFICATE_INFO record{};
            std::memcpy(&record, bytes.data(), bytes.size() < sizeof record ? bytes.size() : sizeof record);
            // Set after the copy, which would otherwise overwrite it.
            record.dwSize = sizeof record;
            g_lastError.store(readError);
            callback(&record, user);
        });
    });
    return Done(0);
}

// Uses the current generation without advancing it, so a later start, stop or uninit drops the
// pending result. The contrast values are those at the time of the call, not of the delivery.
int CRGetIDFingerResult(FingerResultCallback callback, void* user)
{
    Note("CRGetIDFingerResult");
    Reader& r = R();
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.initialised)
            return Done(kErrNotInitialised);
        generation = r.generation;
    }
    const std::pair<int, int> contrast = Site::CDesk::Instance().FingerContrast();
    r.dispatcher->Post([callback, user, contrast, generation] {
        Reader& reader = R();
        std::lock_guard<std::recursive_mutex> busy(reader.delivering);
        {
            std::lock_guard<std::mutex> lock(reader.mutex);
            if (generation != reader.generation)
                return;
        }
        tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT result{};
        result.dwSize = sizeof result;
        result.byResult = static_cast<uint8_t>(contrast.first);
        result.byFingerQuality = static_cast<uint8_t>(contrast.second);
        g_lastError.store(0);
        if (callback)
            callback(&result, user);
    });
    return Done(0);
}

int CRStopAutoMode()
{
    Note("CRStopAutoMode");
    StopDelivering();
    return Done(0);
}

int CRGetLastError()
{
    return g_lastError.load();
}

namespace Testing {

void SetInitResult(int code)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().initResult = code;
}

void SetStartResult(int code)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().startResult = code;
}

void SetReadError(int code)
{
    std::lock_guard<std::mutex> lock(R().mutex);
    R().readError = code;
}

std::vector<std::string> Calls()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().calls;
}

struCardReaderInfo LastInfo()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().lastInfo;
}

bool IsReading()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().callback != nullptr;
}

bool IsReadingIDCards()
{
    std::lock_guard<std::mutex> lock(R().mutex);
    return R().idCallback != nullptr;
}

// Does not hold mutex while waiting, because the queued jobs need it to finish.
bool WaitIdle(int timeoutMs)
{
    return R().dispatcher->WaitIdle(timeoutMs);
}

// The generation keeps counting instead of returning to 0, so a job from before the reset cannot
// match a later start.
void Reset()
{
    StopDelivering();
    std::lock_guard<std::mutex> lock(R().mutex);
    R().initialised = false;
    R().lastInfo = struCardReaderInfo();
    R().initResult = R().startResult = R().readError = 0;
    R().calls.clear();
    g_lastError.store(0);
}

} // namespace Testing
} // namespace Swipedesk
