#include "Gantry/Gantry.h"

#include "Gantry/GantryAdvanced.h"
#include "Gantry/GantryBlacklist.h"
#include "Gantry/GantryDocument.h"
#include "Gantry/GantryEvents.h"
#include "Gantry/Testing.h"
#include "Keel/Error.h"
#include "Site/Site.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace Gantry {
namespace {

// The registrations whose callbacks this thread is inside (a gateway thread, or a sender's
// thread when replies are delivered on it).
thread_local std::vector<const void*> t_delivering;

bool DeliveringOn(const void* registration)
{
    return std::find(t_delivering.begin(), t_delivering.end(), registration) != t_delivering.end();
}

// One callback kind: the registration and the deliveries running under it.
template <class Fn> class CRegistration {
public:
    int Set(Fn fn, void* user)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_failNext != 0) {
            const int code = m_failNext;
            m_failNext = 0;
            return code;
        }
        m_fn = fn;
        m_user = user;
        ++m_generation;
        // Clearing (or replacing) waits for the deliveries of the earlier registration,
        // except from inside one of them.
        if (!Site::CSite::Instance().GantryDispatcher().IsDispatcherThread() && !DeliveringOn(this))
            m_cv.wait(lock, [this] { return m_inFlight == 0; });
        return 0;
    }

    void FailNext(int code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failNext = code;
    }

    // Runs call(fn, user) when a callback is registered; false when none is.
    template <class Call> bool Deliver(Call call)
    {
        Fn fn;
        void* user;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_fn)
                return false;
            fn = m_fn;
            user = m_user;
            ++m_inFlight;
        }
        t_delivering.push_back(this);
        call(fn, user);
        t_delivering.pop_back();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_inFlight;
        }
        m_cv.notify_all();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    Fn m_fn = nullptr;
    void* m_user = nullptr;
    int m_inFlight = 0;
    int m_failNext = 0;
    uint64_t m_generation = 0;
};

CRegistration<DevConfigCallBack>& DevConfigReg()
{
    static CRegistration<DevConfigCallBack> r;
    return r;
}
CRegistration<BlacklistConfigCallBack>& BlacklistReg()
{
    static CRegistration<BlacklistConfigCallBack> r;
    return r;
}
CRegistration<SearchEventCallBack>& SearchReg()
{
    static CRegistration<SearchEventCallBack> r;
    return r;
}
CRegistration<SyncEventCallBack>& SyncReg()
{
    static CRegistration<SyncEventCallBack> r;
    return r;
}
CRegistration<ModelingFailRecordCallBack>& ModelReg()
{
    static CRegistration<ModelingFailRecordCallBack> r;
    return r;
}
CRegistration<CheckFaceCallBack>& CheckFaceReg()
{
    static CRegistration<CheckFaceCallBack> r;
    return r;
}

int Refuse(int code)
{
    Keel::Error::SetLastError(kErrorSource, code);
    return code;
}

// The call log's word for a document refused with that code.
const char* NotTaken(int code)
{
    return code == kNotKept ? "not kept" : "not understood";
}

// The device GUID of a target: text up to the first NUL, which must come within 256 bytes.
bool TargetGuid(const struGantryDevTarget& target, std::string& guid)
{
    const void* nul = std::memchr(target.szDevId, 0, sizeof(target.szDevId));
    if (!nul)
        return false;
    guid.assign(target.szDevId, static_cast<const char*>(nul));
    return true;
}

// The callback's answer goes to the call log, so tests see the module refuse a spoilt reply.
void DeliverDevConfig(const std::string& devId, const std::string& xml)
{
    int rc = 0;
    if (DevConfigReg().Deliver([&](DevConfigCallBack fn, void* user) { rc = fn(devId.c_str(), xml.c_str(), user); }))
        Site::CSite::Instance().Log({"Gantry", "DevConfigCallBack", devId, 0, "returned " + std::to_string(rc)});
}

// Batches whose replies wait (held or slow) and can still be stopped, per device.
std::mutex g_pendingMutex;
std::map<std::string, std::vector<std::shared_ptr<std::atomic<bool>>>> g_pending;

// Queues a batch's replies on the gateway thread, as the device's script says. A stop (3003)
// that comes while they wait turns them into one failed result.
void QueueReplies(const std::string& guid, const BatchReplies& batch)
{
    Site::CSite& site = Site::CSite::Instance();
    const Site::DeviceScript script = site.Script(guid);
    if (script.dropReplies || (batch.progress.empty() && batch.result.empty()))
        return;
    const bool waits = script.holdReplies || script.replyDelayMs > 0;
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    if (waits && !batch.stopResult.empty()) {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        auto& list = g_pending[guid];
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& f) { return f.use_count() == 1; }),
                   list.end());
        list.push_back(stopped);
    }
    std::vector<std::pair<std::string, bool>> replies; // (text, is the result)
    for (const std::string& p : batch.progress)
        replies.emplace_back(p, false);
    if (!batch.result.empty())
        replies.emplace_back(batch.result, true);
    for (const Site::ReplyFault& fault : script.malformedReplies) {
        if (fault.batch != 0 && fault.batch != batch.batch)
            continue;
        for (auto& reply : replies) {
            if (reply.second == (fault.command == 7002))
                reply.first = MalformReply(reply.first, fault);
        }
    }
    if (script.deliverOnCallingThread) {
        // The sender's own thread runs the callback before its call returns, as a gateway
        // that answers synchronously would.
        for (const auto& reply : replies) {
            for (int c = 0; c < (script.duplicateReplies ? 2 : 1); ++c)
                DeliverDevConfig(guid, reply.first);
        }
        return;
    }
    const int copies = script.duplicateReplies ? 2 : 1;
    for (const auto& reply : replies) {
        for (int c = 0; c < copies; ++c) {
            const std::string text = reply.first;
            const bool isResult = reply.second;
            const std::string stopText = batch.stopResult;
            auto job = [guid, text, isResult, stopText, stopped] {
                if (!stopped->load())
                    DeliverDevConfig(guid, text);
                else if (isResult)
                    DeliverDevConfig(guid, stopText);
            };
            if (script.holdReplies)
                site.HoldReply(guid, job);
            else
                site.GantryDispatcher().Post(job, script.replyDelayMs);
        }
    }
}

void StopWaitingBatches(const std::string& guid)
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    auto it = g_pending.find(guid);
    if (it == g_pending.end())
        return;
    for (const auto& flag : it->second)
        flag->store(true);
    g_pending.erase(it);
}

// Event-search replies go, in order, to the callback of the sender the search named.
void QueueEventReplies(const std::string& guid, int source, const std::vector<std::string>& replies,
                       const std::vector<std::string>& pictures)
{
    Site::CSite& site = Site::CSite::Instance();
    const Site::DeviceScript script = site.Script(guid);
    if (replies.empty() || script.dropReplies)
        return;
    for (size_t i = 0; i < replies.size(); ++i) {
        const std::string text = replies[i];
        const std::string picture = i < pictures.size() ? pictures[i] : std::string();
        auto job = [guid, source, text, picture] {
            if (source == 1) {
                SearchReg().Deliver([&](SearchEventCallBack fn, void* user) {
                    std::string bytes = picture; // valid while the callback runs
                    struGantryEventInfo info;
                    info.dwPicLen = static_cast<uint32_t>(bytes.size());
                    info.pPicData = bytes.empty() ? nullptr : &bytes[0];
                    fn(guid.c_str(), &info, text.c_str(), user);
                });
            } else {
                SyncReg().Deliver([&](SyncEventCallBack fn, void* user) { fn(guid.c_str(), text.c_str(), user); });
            }
        };
        if (script.holdReplies)
            site.HoldReply(guid, job);
        else
            site.GantryDispatcher().Post(job, script.replyDelayMs);
    }
}

void ModelFailRecords(const std::string& guid)
{
    Site::CSite& site = Site::CSite::Instance();
    for (const auto& rec : site.ModelFailures(guid)) {
        site.GantryDispatcher().Post([rec] {
            ModelReg().Deliver([&](ModelingFailRecordCallBack fn, void* user) {
                struGantryModelingFailRecord r{};
                std::memcpy(r.cardNo, rec.first.data(), std::min(rec.first.size(), sizeof(r.cardNo)));
                r.iErrorCode = rec.second;
                fn(&r, user);
            });
        });
    }
}

// One face check result (index -1: the end mark) to the check callback on the gateway thread.
void PostFaceCheck(const std::string& guid, const Site::DeviceScript& script, int index, int result)
{
    auto job = [index, result] {
        CheckFaceReg().Deliver([&](CheckFaceCallBack fn, void* user) {
            struFaceCheckInfo info{index, result};
            fn(&info, user);
        });
    };
    if (script.holdReplies)
        Site::CSite::Instance().HoldReply(guid, job);
    else
        Site::CSite::Instance().GantryDispatcher().Post(job, script.replyDelayMs);
}

// 9201: every picture of the document is checked, in document order, then the end mark; 9202
// ends a check, answered with the end mark. The pictures are named by path; only the file name
// picks the scripted result.
bool AnswerFaceCheck(const std::string& guid, int command, const Site::XmlNode& doc, std::string& note)
{
    const Site::DeviceScript script = Site::CSite::Instance().Script(guid);
    std::vector<std::pair<int, std::string>> pictures;
    if (const Site::XmlNode* data = doc.Child("data")) {
        for (const Site::XmlNode* face : data->Children("faceinfo")) {
            const std::string index = face->Attr("index");
            if (!IsDecimal(index))
                return false;
            std::string name = face->Attr("name");
            const size_t slash = name.find_last_of("/\\");
            if (slash != std::string::npos)
                name.erase(0, slash + 1);
            pictures.emplace_back(std::atoi(index.c_str()), name);
        }
    }
    note = std::to_string(pictures.size()) + " pictures" + (command == 9202 ? " cancel" : "");
    if (script.faceCheckSilent)
        return true;
    if (command == 9201) {
        for (const auto& picture : pictures) {
            auto it = script.faceCheckResults.find(picture.second);
            PostFaceCheck(guid, script, picture.first, it == script.faceCheckResults.end() ? 1 : it->second);
        }
    }
    if (!script.faceCheckDropsEndMark)
        PostFaceCheck(guid, script, -1, 1);
    return true;
}

// Face-blacklist replies go in order to the blacklist callback, as the device's script says.
void QueueBlacklistReplies(const std::string& guid, const std::vector<std::string>& replies)
{
    Site::CSite& site = Site::CSite::Instance();
    const Site::DeviceScript script = site.Script(guid);
    if (script.dropReplies)
        return;
    for (const std::string& text : replies) {
        auto job = [guid, text] {
            BlacklistReg().Deliver(
                [&](BlacklistConfigCallBack fn, void* user) { fn(guid.c_str(), text.c_str(), user); });
        };
        if (script.holdReplies)
            site.HoldReply(guid, job);
        else
            site.GantryDispatcher().Post(job, script.replyDelayMs);
    }
}

} // namespace

int Gantry_SetDevConfig(const struGantryDevTarget& target, const char* xml)
{
    Site::CSiteWork work;
    Site::CSite& site = Site::CSite::Instance();
    std::string guid;
    if (!TargetGuid(target, guid))
        return Refuse(kUnknownDevice);
    Site::DeviceLayout device;
    if (!site.FindDevice(guid, device)) {
        site.Log({"Gantry", "Gantry_SetDevConfig", guid, 0, "unknown device"});
        return Refuse(kUnknownDevice);
    }
    if (!device.online) {
        site.Log({"Gantry", "Gantry_SetDevConfig", guid, 0, "offline"});
        return Refuse(kDeviceOffline);
    }
    Site::XmlNode doc;
    int command = 0;
    const Site::DeviceScript script = site.Script(guid);
    // A device scripted to accept and ignore takes what it does not understand without a word.
    auto notUnderstood = [&](int cmd) {
        site.Log({"Gantry", "Gantry_SetDevConfig", guid, cmd, script.acceptAndIgnore ? "ignored" : "not understood"});
        return script.acceptAndIgnore ? static_cast<int>(kOk) : Refuse(kNotUnderstood);
    };
    if (!xml || !ReadDocument(xml, doc, command))
        return notUnderstood(0);
    const int refuse = script.refuseCode;
    if (refuse != 0) {
        site.Log({"Gantry", "Gantry_SetDevConfig", guid, command, "refused"});
        return Refuse(refuse);
    }
    BatchReplies replies;
    std::string note;
    int eventSource = 0;
    std::vector<std::string> eventReplies;
    std::vector<std::string> blacklistReplies;
    std::vector<std::string> eventPictures;
    switch (command) {
    case 3001:
    case 3002: {
        const auto start = std::chrono::steady_clock::now();
        const bool applied = ApplyPermissionDocument(guid, command, doc, replies, note);
        site.AddApplyTime(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
        if (!applied)
            return notUnderstood(command);
        break;
    }
    case 3003:
        StopWaitingBatches(guid);
        // What the stopped download had applied is written now.
        site.SaveAccess(guid);
        note = "stop";
        break;
    case 4222:
    case 4223:
    case 4224:
    case 4225:
        if (const int applied = ApplyBlacklistDocument(guid, command, doc, blacklistReplies, note)) {
            site.Log({"Gantry", "Gantry_SetDevConfig", guid, command, NotTaken(applied)});
            return Refuse(applied);
        }
        break;
    case 9203:
        ModelFailRecords(guid);
        break;
    case 9205:
        site.ClearModelFailures(guid);
        break;
    case 9201:
    case 9202:
        if (!AnswerFaceCheck(guid, command, doc, note))
            return notUnderstood(command);
        break;
    case 4001:
    case 4002:
    case 4003:
    case 4004:
    case 4006:
    case 4007:
    case 4013:
    case 4014:
    case 4221:
        // Configuration documents are answered in the call, so they wait as the device's
        // parameter calls do and fail past the site's call time-out.
        if (!site.WaitLatency(script)) {
            site.Log({"Gantry", "Gantry_SetDevConfig", guid, command, "timed out"});
            return Refuse(kTimedOut);
        }
        if (const int applied = ApplyAdvancedDocument(guid, command, doc, note)) {
            site.Log({"Gantry", "Gantry_SetDevConfig", guid, command, NotTaken(applied)});
            return Refuse(applied);
        }
        break;
    case 6000:
        if (!AnswerEventSearch(guid, doc, eventSource, eventReplies, eventPictures, note))
            return Refuse(kNotUnderstood);
        break;
    default:
        // The other commands join as the device functions that send them are built.
        if (script.acceptAndIgnore)
            return notUnderstood(command);
        site.Log({"Gantry", "Gantry_SetDevConfig", guid, command, "command not taken"});
        return Refuse(kNotUnderstood);
    }
    site.KeepDocument(guid, command, doc);
    site.KeepDocumentText(guid, command, xml);
    bool goesOffline = false;
    site.EditScript(guid, [&](Site::DeviceScript& s) {
        if (s.goesOfflineAfter > 0 && --s.goesOfflineAfter == 0)
            goesOffline = true;
    });
    site.Log({"Gantry", "Gantry_SetDevConfig", guid, command, note});
    QueueReplies(guid, replies);
    // A download's documents come one after another: the device writes its state once, after
    // the last one it was sent.
    if (replies.edit != 0)
        site.QueueStateSave(guid, replies.edit);
    QueueEventReplies(guid, eventSource, eventReplies, eventPictures);
    QueueBlacklistReplies(guid, blacklistReplies);
    if (goesOffline)
        site.SetOnline(guid, false);
    return kOk;
}

int Gantry_DoControl(const struGantryDevTarget& target, int number, struGantryControlInfo control)
{
    Site::CSite& site = Site::CSite::Instance();
    std::string guid;
    if (!TargetGuid(target, guid))
        return Refuse(kUnknownDevice);
    Site::DeviceLayout device;
    if (!site.FindDevice(guid, device))
        return Refuse(kUnknownDevice);
    if (!device.online)
        return Refuse(kDeviceOffline);
    if (control.iObjectType < 1 || control.iObjectType > 3)
        return Refuse(kNotUnderstood);
    const Site::DeviceScript script = site.Script(guid);
    if (!site.WaitLatency(script)) {
        site.Log({"Gantry", "Gantry_DoControl", guid, 0, "timed out"});
        return Refuse(kTimedOut);
    }
    if (script.refuseCode != 0) {
        site.Log({"Gantry", "Gantry_DoControl", guid, 0, "refused"});
        return Refuse(kRefused);
    }
    // The node's state is kept with the device's, so it is still so after a restart; a state the
    // device cannot keep is refused.
    if (!site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.controls[{control.iObjectType, number}] = control.iState;
        })) {
        site.Log({"Gantry", "Gantry_DoControl", guid, 0, NotTaken(kNotKept)});
        return Refuse(kNotKept);
    }
    site.Log({"Gantry", "Gantry_DoControl", guid, 0,
              "kind " + std::to_string(control.iObjectType) + " number " + std::to_string(number) + " state " +
                  std::to_string(control.iState)});
    return kOk;
}

int Gantry_SetDevConfigCallBack(DevConfigCallBack callback, void* user)
{
    return DevConfigReg().Set(callback, user);
}
int Gantry_SetBlacklistConfigCallBack(BlacklistConfigCallBack callback, void* user)
{
    return BlacklistReg().Set(callback, user);
}
int Gantry_SetSearchEventCallBack(SearchEventCallBack callback, void* user)
{
    return SearchReg().Set(callback, user);
}
int Gantry_SetSyncEventCallBack(SyncEventCallBack callback, void* user)
{
    return SyncReg().Set(callback, user);
}
int Gantry_SetModelingFailRecordCallBack(ModelingFailRecordCallBack callback, void* user)
{
    return ModelReg().Set(callback, user);
}
int Gantry_SetCheckFaceCallBack(CheckFaceCallBack callback, void* user)
{
    return CheckFaceReg().Set(callback, user);
}

namespace Testing {

void FailNextRegistration(Registration kind, int code)
{
    switch (kind) {
    case Registration::DevConfig:
        DevConfigReg().FailNext(code);
        break;
    case Registration::Blacklist:
        BlacklistReg().FailNext(code);
        break;
    case Registration::SearchEvent:
        SearchReg().FailNext(code);
        break;
    case Registration::SyncEvent:
        SyncReg().FailNext(code);
        break;
    case Registration::ModelingFailRecord:
        ModelReg().FailNext(code);
        break;
    case Registration::CheckFace:
        CheckFaceReg().FailNext(code);
        break;
    }
}

void PostDevConfigReply(const std::string& devId, const std::string& xml)
{
    Site::CSite::Instance().GantryDispatcher().Post([devId, xml] { DeliverDevConfig(devId, xml); });
}

} // namespace Testing
} // namespace Gantry
