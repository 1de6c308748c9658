#include "Quillon/Quillon.h"
#include "Site/SiteEvents.h"

#include "Keel/Error.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"
#include "Quillon/Testing.h"
#include "Site/Clock.h"
#include "Site/Dispatcher.h"
#include "Site/Site.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int kErrorSource = 1; // Keel's source number of this library

thread_local unsigned t_lastError = QUIL_ERR_NONE;

int Fail(unsigned code)
{
    t_lastError = code;
    Keel::Error::SetLastError(kErrorSource, static_cast<int>(code));
    return -1;
}

// Copies text into a fixed field; the field need not end with a NUL.
template <size_t N> void PutText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

template <size_t N> std::string GetText(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : N);
}

tagQUIL_TIME_EX DeviceTime(const std::string& text)
{
    tagQUIL_TIME_EX t{};
    const time_t secs = Keel::TimeUtil::StrDatetime2TimeT(text);
    if (secs < 0)
        return t;
    struct tm parts {};
    localtime_r(&secs, &parts);
    t.wYear = static_cast<uint16_t>(parts.tm_year + 1900);
    t.byMonth = static_cast<uint8_t>(parts.tm_mon + 1);
    t.byDay = static_cast<uint8_t>(parts.tm_mday);
    t.byHour = static_cast<uint8_t>(parts.tm_hour);
    t.byMinute = static_cast<uint8_t>(parts.tm_min);
    t.bySecond = static_cast<uint8_t>(parts.tm_sec);
    return t;
}

int ToInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

std::string Pattern(const std::string& seed, int salt, size_t size)
{
    uint32_t h = 2166136261u;
    for (char c : seed)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    h ^= static_cast<uint32_t>(salt) * 2654435761u;
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        h = h * 1103515245u + 12345u;
        out[i] = static_cast<char>(h >> 24);
    }
    return out;
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An 8 x 8 picture in the plain bitmap form every image reader takes.
std::string TestPicture()
{
    const int w = 8, h = 8, row = w * 3;
    std::string s(54 + row * h, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<uint32_t>(s.size()));
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    Put32(s, 18, w);
    Put32(s, 22, h);
    s[26] = 1;
    s[28] = 24;
    Put32(s, 34, static_cast<uint32_t>(row * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t p = 54 + static_cast<size_t>(y * row + x * 3);
            s[p] = static_cast<char>(x * 32);
            s[p + 1] = static_cast<char>(y * 32);
            s[p + 2] = static_cast<char>(0x80);
        }
    }
    return s;
}

// One delivery of a stream: a record (type 2) or the final status (type 0), with the blocks
// the record points at.
struct Delivery {
    unsigned type = QUIL_CALLBACK_DATA;
    std::string record;              // the record's bytes
    std::vector<std::string> blocks; // kept alive for the record's pointers
    std::vector<size_t> pointerAt;   // where in the record each block's pointer goes
};

struct Stream {
    int handle = -1;
    std::string guid;
    unsigned cmd = 0;
    QUIL_RemoteConfigCallback callback = nullptr;
    void* user = nullptr;
    std::mutex mutex;
    std::condition_variable cv;
    bool stopped = false;
    bool inFlight = false;
    std::thread::id deliveringThread;
};

class CLibrary {
public:
    static CLibrary& Instance()
    {
        static CLibrary* library = new CLibrary; // lives to process exit: callbacks may run late
        return *library;
    }

    Site::CDispatcher& Dispatcher() { return m_dispatcher; }

    Quillon::Testing::DeviceScript Script(const std::string& guid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_scripts.find(guid);
        return it == m_scripts.end() ? Quillon::Testing::DeviceScript() : it->second;
    }
    void EditScript(const std::string& guid, const std::function<void(Quillon::Testing::DeviceScript&)>& edit)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        edit(m_scripts[guid]);
    }
    // The next start error of the device, 0 when none is scripted.
    unsigned TakeStartError(const std::string& guid)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_scripts.find(guid);
        if (it == m_scripts.end() || it->second.startErrors.empty())
            return 0;
        const unsigned code = it->second.startErrors.front();
        it->second.startErrors.pop_front();
        return code;
    }

    std::shared_ptr<Stream> Open(const std::string& guid, unsigned cmd, QUIL_RemoteConfigCallback callback, void* user)
    {
        auto s = std::make_shared<Stream>();
        s->guid = guid;
        s->cmd = cmd;
        s->callback = callback;
        s->user = user;
        std::lock_guard<std::mutex> lock(m_mutex);
        s->handle = m_nextHandle++;
        if (m_nextHandle < 0)
            m_nextHandle = 1;
        m_streams[s->handle] = s;
        return s;
    }
    std::shared_ptr<Stream> Take(int handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_streams.find(handle);
        if (it == m_streams.end())
            return nullptr;
        auto s = it->second;
        m_streams.erase(it);
        return s;
    }
    void Reset()
    {
        std::map<int, std::shared_ptr<Stream>> streams;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_scripts.clear();
            streams.swap(m_streams);
        }
        for (auto& kv : streams) {
            std::lock_guard<std::mutex> lock(kv.second->mutex);
            kv.second->stopped = true;
        }
        m_dispatcher.Discard();
    }
    int OpenStreams()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_streams.size());
    }

private:
    CLibrary() : m_dispatcher("Quillon", &m_clock) {}

    std::mutex m_mutex;
    std::map<std::string, Quillon::Testing::DeviceScript> m_scripts;
    std::map<int, std::shared_ptr<Stream>> m_streams;
    int m_nextHandle = 1;
    Site::CSteadyClock m_clock; // deliveries are never delayed
    Site::CDispatcher m_dispatcher;
};

// Runs the callback once unless the stream was stopped; false when it was.
bool Deliver(Stream& s, Delivery& d)
{
    for (size_t i = 0; i < d.blocks.size(); ++i) {
        uint8_t* p = d.blocks[i].empty() ? nullptr : reinterpret_cast<uint8_t*>(&d.blocks[i][0]);
        std::memcpy(&d.record[d.pointerAt[i]], &p, sizeof(p));
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.stopped)
            return false;
        s.inFlight = true;
        s.deliveringThread = std::this_thread::get_id();
    }
    s.callback(d.type, &d.record[0], static_cast<unsigned>(d.record.size()), s.user);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.inFlight = false;
        s.deliveringThread = std::thread::id();
    }
    s.cv.notify_all();
    return true;
}

template <class Record> Delivery RecordDelivery(const Record& r)
{
    Delivery d;
    d.record.assign(reinterpret_cast<const char*>(&r), sizeof(r));
    return d;
}

void AddBlock(Delivery& d, std::string bytes, size_t pointerOffset)
{
    d.blocks.push_back(std::move(bytes));
    d.pointerAt.push_back(pointerOffset);
}

Delivery StatusDelivery(uint32_t status, uint32_t code, const std::string& cardNo)
{
    QUIL_STREAM_STATUS st{};
    st.status = status;
    st.errorCode = code;
    PutText(st.cardNo, cardNo);
    Delivery d = RecordDelivery(st);
    d.type = QUIL_CALLBACK_STATUS;
    return d;
}

// A device's card records as the permission downloads left them.
std::vector<Delivery> CardRecords(const std::string& guid, std::vector<std::string>& cardNos)
{
    std::vector<Delivery> out;
    Site::CSite::Instance().VisitAccess(guid, [&](const Site::AccessState& state, const Site::DeviceLayout&) {
        out.reserve(state.cards.size());
        for (const auto& kv : state.cards) {
            const Site::CardRecord& c = kv.second;
            QUIL_CARD_RECORD r{};
            r.size = sizeof(r);
            PutText(r.cardNo, c.cardNo);
            r.valid = 1;
            r.cardType = static_cast<uint8_t>(ToInt(c.Get("cardType")));
            r.validFrom = DeviceTime(c.Get("beginTime"));
            r.validTo = DeviceTime(c.Get("endTime"));
            PutText(r.password, c.Get("passwd"));
            r.maxSwipes = static_cast<uint32_t>(ToInt(c.Get("maxSwipeTime")));
            r.room = static_cast<uint16_t>(ToInt(c.Get("roomNo")));
            r.floor = static_cast<int16_t>(ToInt(c.Get("floorNo")));
            r.employeeNo = static_cast<uint32_t>(std::strtoul(c.Get("employeeNo").c_str(), nullptr, 10));
            PutText(r.name, c.Get("userName"));
            r.organisationNo = static_cast<uint16_t>(ToInt(c.Get("departmentNo")));
            r.scheduleNo = static_cast<uint16_t>(ToInt(c.Get("schedulePlanNo")));
            r.scheduleType = static_cast<uint8_t>(ToInt(c.Get("schedulePlanType")));
            PutText(r.phone, c.Get("simPhoneNo"));
            out.push_back(RecordDelivery(r));
            cardNos.push_back(c.cardNo);
        }
    });
    return out;
}

std::vector<Delivery> FingerRecords(const std::string& guid, const std::string& cardNo, bool corrupt)
{
    std::vector<Delivery> out;
    Site::CSite::Instance().VisitAccess(guid, [&](const Site::AccessState& state, const Site::DeviceLayout&) {
        auto it = state.fingers.find(cardNo);
        if (it == state.fingers.end())
            return;
        for (size_t k = 0; k < it->second.size(); ++k) {
            // The downloads store fingerprints as hex text; a device keeps the bytes.
            const std::string data = Keel::StringUtil::HexString2Value(it->second[k]);
            if (data.empty())
                continue;
            QUIL_FINGERPRINT_RECORD r{};
            r.size = sizeof(r);
            PutText(r.cardNo, cardNo);
            const size_t n = std::min(data.size(), sizeof(r.data));
            r.dataLength = static_cast<uint32_t>(n);
            r.fingerNo = static_cast<uint8_t>(k + 1);
            std::memcpy(r.data, data.data(), n);
            if (corrupt)
                r.dataLength = 5000; // beyond the record's data field
            out.push_back(RecordDelivery(r));
        }
    });
    return out;
}

std::vector<Delivery> FaceRecords(const std::string& guid, const std::string& cardNo, bool corrupt)
{
    std::vector<Delivery> out;
    Site::CSite::Instance().VisitAccess(guid, [&](const Site::AccessState& state, const Site::DeviceLayout&) {
        auto it = state.faces.find(cardNo);
        if (it == state.faces.end())
            return;
        const Site::FaceRecord& f = it->second;
        auto add = [&](const std::string& data, int slot, bool picture) {
            if (data.empty())
                return;
            QUIL_FACE_RECORD r{};
            r.size = sizeof(r);
            PutText(r.cardNo, cardNo);
            r.dataLength = static_cast<uint32_t>(data.size());
            r.slot = static_cast<uint8_t>(slot);
            r.dataKind = picture ? 1 : 0;
            if (corrupt)
                r.dataLength = 0xFFFFFFF0u; // far beyond the block it points at
            Delivery d = RecordDelivery(r);
            AddBlock(d, data, offsetof(QUIL_FACE_RECORD, data));
            out.push_back(std::move(d));
        };
        if (f.type == 2) {
            add(f.data1, 1, true);
        } else {
            add(f.data1, 1, false);
            add(f.data2, 2, false);
        }
    });
    return out;
}

std::vector<Delivery> IdCardRecords(const Quillon::Testing::DeviceScript& script)
{
    std::vector<Delivery> out;
    for (const auto& e : script.idCards) {
        QUIL_IDCARD_RECORD r{};
        r.size = sizeof(r);
        PutText(r.name, e.name);
        r.birth = e.birth;
        PutText(r.address, e.address);
        PutText(r.idNumber, e.idNumber);
        r.validFrom = e.validFrom;
        r.validTo = e.validTo;
        r.longTerm = e.longTerm ? 1 : 0;
        r.sex = static_cast<uint8_t>(e.sex);
        r.fingerLength = static_cast<uint32_t>(e.fingerprint.size());
        r.photoLength = static_cast<uint32_t>(e.photo.size());
        Delivery d = RecordDelivery(r);
        AddBlock(d, e.fingerprint, offsetof(QUIL_IDCARD_RECORD, fingerData));
        AddBlock(d, e.photo, offsetof(QUIL_IDCARD_RECORD, photo));
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<Delivery> FaceCaptureRecords(const std::string& guid, const Quillon::Testing::FaceCapture& capture)
{
    std::vector<Delivery> out;
    for (int step : capture.progressSteps) {
        QUIL_CAPTURE_FACE_RECORD r{};
        r.size = sizeof(r);
        r.progress = static_cast<uint8_t>(step);
        std::string t1, t2, pic;
        if (step == 100) {
            const bool scripted = !capture.template1.empty() || !capture.template2.empty() || !capture.picture.empty();
            t1 = scripted ? capture.template1 : Quillon::Testing::DefaultFaceTemplate(guid, 1);
            t2 = scripted ? capture.template2 : Quillon::Testing::DefaultFaceTemplate(guid, 2);
            pic = scripted ? capture.picture : Quillon::Testing::DefaultFacePicture();
            r.template1Size = static_cast<uint32_t>(t1.size());
            r.template2Size = static_cast<uint32_t>(t2.size());
            r.pictureSize = static_cast<uint32_t>(pic.size());
            r.quality1 = static_cast<uint8_t>(capture.quality1);
            r.quality2 = static_cast<uint8_t>(capture.quality2);
        }
        Delivery d = RecordDelivery(r);
        AddBlock(d, t1, offsetof(QUIL_CAPTURE_FACE_RECORD, template1));
        AddBlock(d, t2, offsetof(QUIL_CAPTURE_FACE_RECORD, template2));
        AddBlock(d, pic, offsetof(QUIL_CAPTURE_FACE_RECORD, picture));
        out.push_back(std::move(d));
    }
    return out;
}

Delivery FingerCaptureRecord(const std::string& guid, int fingerNo, const Quillon::Testing::DeviceScript& script)
{
    QUIL_CAPTURE_FINGERPRINT_RECORD r{};
    r.size = sizeof(r);
    auto it = script.fingers.find(fingerNo);
    const std::string data =
        it != script.fingers.end() ? it->second.data : Quillon::Testing::DefaultFingerTemplate(guid, fingerNo);
    const size_t n = std::min(data.size(), sizeof(r.data));
    r.templateSize = static_cast<uint32_t>(n);
    std::memcpy(r.data, data.data(), n);
    r.quality = static_cast<uint8_t>(it != script.fingers.end() ? it->second.quality : 80);
    return RecordDelivery(r);
}

// The condition is the command's record of exactly its size, its size word included.
template <class Cond> const Cond* Condition(const void* cond, unsigned condSize)
{
    if (!cond || condSize != sizeof(Cond))
        return nullptr;
    const Cond* c = static_cast<const Cond*>(cond);
    return c->size == sizeof(Cond) ? c : nullptr;
}

bool LoggedIn(int login, Site::DeviceLayout& device)
{
    return login >= 0 && Site::CSite::Instance().FindDeviceByLoginId(login, device) && device.online;
}

} // namespace

namespace Quillon {
namespace detail {
int Fail(unsigned code)
{
    return ::Fail(code);
}
} // namespace detail
} // namespace Quillon

unsigned QUIL_GetLastError()
{
    return t_lastError;
}

void QUIL_SetLastError(unsigned code)
{
    ::Fail(code);
}

// This call answers a success flag: 0 on failure, with the last error set.
static int Fail0(unsigned code)
{
    ::Fail(code);
    return 0;
}

int QUIL_GetPicture_V30(int login, const char* name, char* buf, unsigned bufSize, unsigned* retSize)
{
    Site::DeviceLayout device;
    if (!LoggedIn(login, device))
        return Fail0(QUIL_ERR_NOT_LOGGED_IN);
    if (!name || !buf || !retSize)
        return Fail0(QUIL_ERR_BAD_PARAM);
    const std::string url(name);
    std::string bytes;
    // A live capture's address names the device and the event's serial number.
    const std::string prefix = "site://" + device.guid + "/capture/";
    if (url.compare(0, prefix.size(), prefix) == 0) {
        const std::string rest = url.substr(prefix.size());
        const size_t dot = rest.find(".jpg");
        char* end = nullptr;
        const unsigned long serial = std::strtoul(rest.c_str(), &end, 10);
        if (dot == std::string::npos || end != rest.c_str() + dot || dot + 4 != rest.size())
            return Fail0(QUIL_ERR_BAD_PARAM);
        const std::vector<Site::SiteEvent> events = Site::CSiteEvents::Instance().Logged(
            device.guid, static_cast<uint32_t>(serial), static_cast<uint32_t>(serial));
        if (events.empty() || events[0].picture.empty())
            return Fail0(QUIL_ERR_BAD_PARAM);
        bytes = events[0].picture;
    } else if (!Site::CSiteEvents::Instance().Picture(url, bytes)) {
        return Fail0(QUIL_ERR_BAD_PARAM);
    }
    const Quillon::Testing::DeviceScript script = CLibrary::Instance().Script(device.guid);
    if (script.pictureSizeBeyondBuffer) {
        std::memset(buf, 0xFF, bufSize);
        *retSize = bufSize + 1024;
        return 1;
    }
    if (bytes.size() > bufSize)
        return Fail0(QUIL_ERR_RESOURCE);
    std::memcpy(buf, bytes.data(), bytes.size());
    *retSize = static_cast<unsigned>(bytes.size());
    return 1;
}

int QUIL_StartRemoteConfig(int login, unsigned cmd, void* cond, unsigned condSize, QUIL_RemoteConfigCallback callback,
                           void* user)
{
    Site::CSite& site = Site::CSite::Instance();
    CLibrary& lib = CLibrary::Instance();
    Site::DeviceLayout device;
    if (!LoggedIn(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN);
    if (!callback)
        return Fail(QUIL_ERR_BAD_PARAM);
    const Site::Capabilities& caps = device.caps;
    bool takes = false, condOk = false;
    std::string cardNo;
    int fingerNo = 0;
    switch (cmd) {
    case QUIL_CMD_CARDS:
        takes = !caps.idCardDevice;
        condOk = Condition<QUIL_CARD_COND>(cond, condSize) != nullptr;
        break;
    case QUIL_CMD_FINGERPRINTS:
        takes = caps.fingerSupport || caps.fingerDownload;
        if (const auto* c = Condition<QUIL_FINGERPRINT_COND>(cond, condSize)) {
            condOk = true;
            cardNo = GetText(c->cardNo);
        }
        break;
    case QUIL_CMD_FACES:
        takes = caps.faceSupport || caps.faceDownload;
        if (const auto* c = Condition<QUIL_FACE_COND>(cond, condSize)) {
            condOk = true;
            cardNo = GetText(c->cardNo);
        }
        break;
    case QUIL_CMD_ID_CARDS:
        takes = caps.idCardDevice;
        condOk = Condition<QUIL_IDCARD_COND>(cond, condSize) != nullptr;
        break;
    case QUIL_CMD_CAPTURE_FACE:
        takes = caps.faceSupport;
        condOk = Condition<QUIL_CAPTURE_FACE_COND>(cond, condSize) != nullptr;
        break;
    case QUIL_CMD_CAPTURE_FINGERPRINT:
        takes = caps.fingerSupport;
        if (const auto* c = Condition<QUIL_CAPTURE_FINGERPRINT_COND>(cond, condSize)) {
            condOk = true;
            fingerNo = c->fingerNo;
        }
        break;
    default:
        break;
    }
    if (!takes) {
        site.Log({"Quillon", "QUIL_StartRemoteConfig", device.guid, static_cast<int>(cmd), "not supported"});
        return Fail(QUIL_ERR_NOT_SUPPORTED);
    }
    if (!condOk)
        return Fail(QUIL_ERR_BAD_PARAM);
    if (const unsigned code = lib.TakeStartError(device.guid)) {
        site.Log({"Quillon", "QUIL_StartRemoteConfig", device.guid, static_cast<int>(cmd),
                  "failed " + std::to_string(code)});
        return Fail(code);
    }
    const Quillon::Testing::DeviceScript script = lib.Script(device.guid);
    std::vector<Delivery> records;
    std::vector<std::string> cardNos; // the card read names the card where it failed
    bool capture = false;
    switch (cmd) {
    case QUIL_CMD_CARDS:
        records = CardRecords(device.guid, cardNos);
        break;
    case QUIL_CMD_FINGERPRINTS:
        records = FingerRecords(device.guid, cardNo, script.corruptLengths);
        break;
    case QUIL_CMD_FACES:
        records = FaceRecords(device.guid, cardNo, script.corruptLengths);
        break;
    case QUIL_CMD_ID_CARDS:
        records = IdCardRecords(script);
        break;
    case QUIL_CMD_CAPTURE_FACE:
        records = FaceCaptureRecords(device.guid, script.face);
        capture = true;
        break;
    case QUIL_CMD_CAPTURE_FINGERPRINT:
        records.push_back(FingerCaptureRecord(device.guid, fingerNo, script));
        capture = true;
        break;
    }
    const bool fails =
        script.failAfterRecords >= 0 && (script.failCommands.empty() || script.failCommands.count(cmd) != 0);
    size_t count = records.size();
    std::string failedCard;
    if (fails && static_cast<size_t>(script.failAfterRecords) < count) {
        count = static_cast<size_t>(script.failAfterRecords);
        if (count < cardNos.size())
            failedCard = cardNos[count];
    }
    records.resize(count);
    if (fails)
        records.push_back(StatusDelivery(QUIL_STATUS_FAILED, script.failCode, failedCard));
    else if (!script.noFinalStatus)
        records.push_back(StatusDelivery(capture && script.abnormalCapture && cmd == QUIL_CMD_CAPTURE_FACE
                                             ? QUIL_STATUS_ABNORMAL
                                             : QUIL_STATUS_SUCCESS,
                                         0, std::string()));
    std::shared_ptr<Stream> stream = lib.Open(device.guid, cmd, callback, user);
    site.Log({"Quillon", "QUIL_StartRemoteConfig", device.guid, static_cast<int>(cmd),
              "handle " + std::to_string(stream->handle) + " records " + std::to_string(count) +
                  (cardNo.empty() ? std::string() : " card " + cardNo)});
    const bool goesOffline = fails && script.offlineOnFailure;
    const std::string guid = device.guid;
    auto job = std::make_shared<std::vector<Delivery>>(std::move(records));
    lib.Dispatcher().Post([stream, job, goesOffline, guid] {
        for (size_t i = 0; i < job->size(); ++i) {
            Delivery& d = (*job)[i];
            if (goesOffline && d.type == QUIL_CALLBACK_STATUS)
                Site::CSite::Instance().SetOnline(guid, false);
            if (!Deliver(*stream, d))
                return;
        }
    });
    return stream->handle;
}

int QUIL_StopRemoteConfig(int handle)
{
    std::shared_ptr<Stream> s = CLibrary::Instance().Take(handle);
    if (!s) {
        Fail(QUIL_ERR_BAD_HANDLE);
        return 0;
    }
    std::unique_lock<std::mutex> lock(s->mutex);
    s->stopped = true;
    if (s->deliveringThread != std::this_thread::get_id())
        s->cv.wait(lock, [&] { return !s->inFlight; });
    Site::CSite::Instance().Log(
        {"Quillon", "QUIL_StopRemoteConfig", s->guid, static_cast<int>(s->cmd), "handle " + std::to_string(handle)});
    return 1;
}

int QUIL_GetDeviceConfig(int login, unsigned cmd, unsigned count, void* cond, unsigned condSize, unsigned* statusList,
                         void* out, unsigned outSize)
{
    Site::DeviceLayout device;
    if (!LoggedIn(login, device)) {
        Fail(QUIL_ERR_NOT_LOGGED_IN);
        return 0;
    }
    if (cmd != QUIL_CMD_CARD_HOLDER) {
        Fail(QUIL_ERR_NOT_SUPPORTED);
        return 0;
    }
    const auto* c = Condition<QUIL_CARD_HOLDER_COND>(cond, condSize);
    auto* o = static_cast<QUIL_CARD_HOLDER_CFG*>(out);
    if (count != 1 || !c || !statusList || !o || outSize != sizeof(QUIL_CARD_HOLDER_CFG) || o->size != outSize) {
        Fail(QUIL_ERR_BAD_PARAM);
        return 0;
    }
    const Quillon::Testing::DeviceScript script = CLibrary::Instance().Script(device.guid);
    if (script.holderNameUnsupported) {
        Site::CSite::Instance().Log(
            {"Quillon", "QUIL_GetDeviceConfig", device.guid, static_cast<int>(cmd), "not supported"});
        statusList[0] = QUIL_ERR_NOT_SUPPORTED;
        Fail(QUIL_ERR_NOT_SUPPORTED);
        return 0;
    }
    const std::string cardNo = GetText(c->cardNo);
    std::string name;
    bool known = false;
    auto scripted = script.holderNames.find(cardNo);
    if (scripted != script.holderNames.end()) {
        name = scripted->second;
        known = true;
    } else {
        Site::CSite::Instance().VisitAccess(device.guid,
                                            [&](const Site::AccessState& state, const Site::DeviceLayout&) {
                                                auto it = state.cards.find(cardNo);
                                                if (it != state.cards.end()) {
                                                    name = it->second.Get("userName");
                                                    known = true;
                                                }
                                            });
    }
    if (!known) {
        statusList[0] = QUIL_ERR_BAD_PARAM;
        Fail(QUIL_ERR_BAD_PARAM);
        return 0;
    }
    statusList[0] = 0;
    PutText(o->name, name);
    Site::CSite::Instance().Log(
        {"Quillon", "QUIL_GetDeviceConfig", device.guid, static_cast<int>(cmd), "card " + cardNo});
    return 1;
}

namespace Quillon {
namespace Testing {

void SetScript(const std::string& guid, const DeviceScript& script)
{
    CLibrary::Instance().EditScript(guid, [&](DeviceScript& s) { s = script; });
}

void EditScript(const std::string& guid, const std::function<void(DeviceScript&)>& edit)
{
    CLibrary::Instance().EditScript(guid, edit);
}

void Reset()
{
    CLibrary::Instance().Reset();
}

int OpenStreams()
{
    return CLibrary::Instance().OpenStreams();
}

bool WaitIdle(int timeoutMs)
{
    return CLibrary::Instance().Dispatcher().WaitIdle(timeoutMs);
}

std::string DefaultFaceTemplate(const std::string& guid, int slot)
{
    return Pattern(guid + ":face", slot, 256);
}

std::string DefaultFacePicture()
{
    return TestPicture();
}

std::string DefaultFingerTemplate(const std::string& guid, int fingerNo)
{
    return Pattern(guid + ":finger", fingerNo, 512);
}

} // namespace Testing
} // namespace Quillon
