#include "Quillon/QuillonIntercom.h"

#include "Quillon/Internal.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

using Quillon::detail::Fail;
using namespace Quillon::Testing;

class CIntercom {
public:
    static CIntercom& Instance()
    {
        static CIntercom intercom;
        return intercom;
    }

    std::mutex mutex;
    std::map<std::string, IntercomStation> stations; // by device GUID
    std::map<std::string, IntercomState> states;
    std::map<int, int> listens;           // handle -> login
    std::map<int, std::string> realPlays; // handle -> device GUID
    std::map<int, std::string> voiceTalks;
    struct VideoUpload {
        std::vector<int> states;
        size_t next = 0;
    };
    std::map<int, VideoUpload> uploads;
    UnlockListener unlockListener;
    CommandListener commandListener;
    QUIL_VideoIntercomMessageCallback messageCallback = nullptr;
    void* messageUser = nullptr;
    int nextHandle = 1 << 24;                  // apart from the picture uploads' handles
    std::map<std::string, int> callGeneration; // by device GUID; replies of older calls are dropped
};

// A station's scripted replies, sent on the site's device thread when due on the site clock.
void ScheduleReplies(const std::string& guid, const std::vector<StationReply>& replies, int generation)
{
    Site::CSite& site = Site::CSite::Instance();
    for (const StationReply& reply : replies) {
        site.GantryDispatcher().Post(
            [guid, reply, generation]() {
                CIntercom& ic = CIntercom::Instance();
                {
                    std::lock_guard<std::mutex> lock(ic.mutex);
                    if (ic.callGeneration[guid] != generation)
                        return;
                }
                Quillon::Testing::StationSendCommand(guid, reply.command);
            },
            reply.afterMs);
    }
}

bool Device(int login, Site::DeviceLayout& device)
{
    return login >= 0 && Site::CSite::Instance().FindDeviceByLoginId(login, device) && device.online;
}

std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

int QUIL_GetDVRConfig(int login, unsigned cmd, int channel, void* out, unsigned outSize, unsigned* returned)
{
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN), 0;
    if (cmd != QUIL_GET_VIDEO_INTERCOM_DEVICEID_CFG || channel != 0)
        return Fail(QUIL_ERR_NOT_SUPPORTED), 0;
    if (!out || outSize != sizeof(QUIL_VIDEO_INTERCOM_DEVICEID_CFG))
        return Fail(QUIL_ERR_BAD_PARAM), 0;
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto it = ic.stations.find(device.guid);
    if (it == ic.stations.end() || !it->second.configured)
        return Fail(QUIL_ERR_NOT_SUPPORTED), 0;
    QUIL_VIDEO_INTERCOM_DEVICEID_CFG record{};
    record.size = sizeof(record);
    record.deviceKind = static_cast<uint8_t>(it->second.kind);
    record.number1 = it->second.numbers[0];
    record.number2 = it->second.numbers[1];
    record.number3 = it->second.numbers[2];
    record.subIndex = it->second.subIndex;
    std::memcpy(out, &record, sizeof(record));
    if (returned)
        *returned = sizeof(record);
    return 1;
}

int QUIL_RemoteControl(int login, unsigned cmd, void* in, unsigned inSize)
{
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN), 0;
    CIntercom& ic = CIntercom::Instance();
    if (cmd == QUIL_REMOTECONTROL_NOTICE_DATA) {
        const auto* notice = static_cast<const QUIL_NOTICE_DATA*>(in);
        if (!notice || inSize != QUIL_NOTICE_DATA_SIZE || notice->size != QUIL_NOTICE_DATA_SIZE ||
            notice->pictureCount > QUIL_NOTICE_PICTURE_ROOM)
            return Fail(QUIL_ERR_BAD_PARAM), 0;
        ReceivedNotice got;
        got.number = FieldText(notice->noticeNumber, sizeof(notice->noticeNumber));
        got.subject = FieldText(notice->subject, sizeof(notice->subject));
        got.content = FieldText(notice->content, sizeof(notice->content));
        got.infoType = notice->infoType;
        for (unsigned i = 0; i < notice->pictureCount; ++i) {
            const QUIL_NOTICE_PICTURE& p = notice->pictures[i];
            if (!p.data || p.length == 0)
                return Fail(QUIL_ERR_BAD_PARAM), 0;
            got.pictures.emplace_back(reinterpret_cast<const char*>(p.data), p.length);
        }
        std::lock_guard<std::mutex> lock(ic.mutex);
        auto station = ic.stations.find(device.guid);
        if (station != ic.stations.end() && station->second.refuseNotices)
            return Fail(QUIL_ERR_NOT_SUPPORTED), 0;
        ic.states[device.guid].notices.push_back(std::move(got));
        Site::CSite::Instance().Log({"Quillon", "QUIL_RemoteControl", device.guid, static_cast<int>(cmd), ""});
        return 1;
    }
    if (cmd == QUIL_REMOTECONTROL_GATEWAY) {
        const auto* control = static_cast<const QUIL_GATEWAY_CONTROL*>(in);
        if (!control || inSize != sizeof(QUIL_GATEWAY_CONTROL) || control->size != sizeof(QUIL_GATEWAY_CONTROL) ||
            control->command > 3)
            return Fail(QUIL_ERR_BAD_PARAM), 0;
        UnlockListener listener;
        {
            std::lock_guard<std::mutex> lock(ic.mutex);
            IntercomState& state = ic.states[device.guid];
            state.lockState = control->command;
            if (control->command == 1) {
                ++state.unlocks;
                listener = ic.unlockListener;
            }
        }
        Site::CSite::Instance().Log(
            {"Quillon", "QUIL_RemoteControl", device.guid, static_cast<int>(cmd), std::to_string(control->command)});
        if (listener)
            listener(device.guid, control->lockNo);
        return 1;
    }
    return Fail(QUIL_ERR_NOT_SUPPORTED), 0;
}

int QUIL_StartListenVideoIntercom(int login)
{
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN);
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    const int handle = ic.nextHandle++;
    ic.listens[handle] = login;
    return handle;
}

int QUIL_StopListenVideoIntercom(int handle)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    if (ic.listens.erase(handle) == 0)
        return Fail(QUIL_ERR_BAD_HANDLE), 0;
    return 1;
}

int QUIL_GetListenLogin(int handle)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto it = ic.listens.find(handle);
    return it == ic.listens.end() ? -1 : it->second;
}

void QUIL_SetVideoIntercomMessageCallback(QUIL_VideoIntercomMessageCallback callback, void* user)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    ic.messageCallback = callback;
    ic.messageUser = user;
}

int QUIL_SendRemoteConfig(int handle, unsigned dataType, void* in, unsigned inSize)
{
    CIntercom& ic = CIntercom::Instance();
    int login = -1;
    {
        std::lock_guard<std::mutex> lock(ic.mutex);
        auto it = ic.listens.find(handle);
        if (it == ic.listens.end())
            return Fail(QUIL_ERR_BAD_HANDLE), 0;
        login = it->second;
    }
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_CONNECT), 0;
    const auto* record = static_cast<const QUIL_VIDEO_CALL_RECORD*>(in);
    if (dataType != 0 || !record || inSize != sizeof(QUIL_VIDEO_CALL_RECORD) || record->size != inSize)
        return Fail(QUIL_ERR_BAD_PARAM), 0;
    CommandListener listener;
    std::vector<StationReply> replies;
    int generation = 0;
    {
        std::lock_guard<std::mutex> lock(ic.mutex);
        auto station = ic.stations.find(device.guid);
        if (station != ic.stations.end() && station->second.refuseCommands)
            return Fail(QUIL_ERR_SEND), 0;
        const auto* bytes = static_cast<const uint8_t*>(in);
        ic.states[device.guid].commands.emplace_back(bytes, bytes + inSize);
        listener = ic.commandListener;
        const uint32_t command = record->command;
        if (command == 0 || command == 1 || command == 3 || command == 4 || command == 5)
            generation = ++ic.callGeneration[device.guid];
        else
            generation = ic.callGeneration[device.guid];
        if (station != ic.stations.end()) {
            if (command == 0)
                replies = station->second.onCall;
            else if (command == 2)
                replies = station->second.onAnswered;
        }
    }
    if (listener)
        listener(device.guid, static_cast<int>(record->command));
    ScheduleReplies(device.guid, replies, generation);
    return 1;
}

int QUIL_RealPlay_V30(int login, void* previewInfo, QUIL_RealDataCallback, void*, int)
{
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN);
    const auto* preview = static_cast<const QUIL_PREVIEW_INFO*>(previewInfo);
    if (!preview || preview->channel != 1 || preview->window == 0)
        return Fail(QUIL_ERR_BAD_PARAM);
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto station = ic.stations.find(device.guid);
    if (station != ic.stations.end() && station->second.refuseRealPlay)
        return Fail(QUIL_ERR_RESOURCE);
    const int handle = ic.nextHandle++;
    ic.realPlays[handle] = device.guid;
    IntercomState& state = ic.states[device.guid];
    ++state.openRealPlays;
    state.lastRealPlayWindow = std::to_string(preview->window);
    Quillon::detail::StartTestCard(handle, preview->window, device.name);
    return handle;
}

int QUIL_StopRealPlay(int handle)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto it = ic.realPlays.find(handle);
    if (it == ic.realPlays.end())
        return Fail(QUIL_ERR_BAD_HANDLE), 0;
    --ic.states[it->second].openRealPlays;
    ic.realPlays.erase(it);
    Quillon::detail::StopTestCard(handle);
    return 1;
}

int QUIL_StartVoiceCom_V30(int login, unsigned voiceChannel, int, QUIL_VoiceDataCallback, void*)
{
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN);
    if (voiceChannel != 1)
        return Fail(QUIL_ERR_BAD_PARAM);
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto station = ic.stations.find(device.guid);
    if (station != ic.stations.end() && station->second.voiceRefusal != 0)
        return Fail(station->second.voiceRefusal);
    const int handle = ic.nextHandle++;
    ic.voiceTalks[handle] = device.guid;
    ++ic.states[device.guid].openVoiceTalks;
    return handle;
}

int QUIL_StopVoiceCom(int handle)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto it = ic.voiceTalks.find(handle);
    if (it == ic.voiceTalks.end())
        return Fail(QUIL_ERR_BAD_HANDLE), 0;
    --ic.states[it->second].openVoiceTalks;
    ic.voiceTalks.erase(it);
    return 1;
}

namespace Quillon {
namespace detail {

// Notice video uploads (type 44), from QUIL_UploadFile_V40.
int StartNoticeVideoUpload(int login, void* in, unsigned inSize, const char* filePath, void* out, unsigned outSize)
{
    Site::DeviceLayout device;
    if (!Device(login, device))
        return Fail(QUIL_ERR_NOT_LOGGED_IN);
    const auto* record = static_cast<const QUIL_NOTICE_VIDEO_UPLOAD*>(in);
    if (!record || inSize != sizeof(QUIL_NOTICE_VIDEO_UPLOAD) || record->size != inSize || !filePath || !*filePath ||
        !out || outSize != 4 || record->videoLength == 0)
        return Fail(QUIL_ERR_BAD_PARAM);
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto station = ic.stations.find(device.guid);
    if (station != ic.stations.end() && station->second.refuseVideoUpload)
        return Fail(QUIL_ERR_UPLOAD_TOO_BIG);
    const int handle = ic.nextHandle++;
    CIntercom::VideoUpload upload;
    if (station != ic.stations.end())
        upload.states = station->second.uploadStates;
    ic.uploads[handle] = upload;
    IntercomState& state = ic.states[device.guid];
    state.videoLengths.push_back(record->videoLength);
    state.videoPaths.push_back(filePath);
    return handle;
}

// The next state of a notice video upload, or 0 when the handle is none of them.
int NoticeVideoUploadState(int handle)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto it = ic.uploads.find(handle);
    if (it == ic.uploads.end())
        return 0;
    CIntercom::VideoUpload& u = it->second;
    if (u.states.empty())
        return QUIL_UPLOAD_DONE;
    const int state = u.states[std::min(u.next, u.states.size() - 1)];
    if (u.next < u.states.size())
        ++u.next;
    return state;
}

bool CloseNoticeVideoUpload(int handle)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    return ic.uploads.erase(handle) > 0;
}

int OpenNoticeVideoUploads()
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    return static_cast<int>(ic.uploads.size());
}

} // namespace detail

namespace Testing {

void SetIntercomStation(const std::string& guid, const IntercomStation& station)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    ic.stations[guid] = station;
}

IntercomState IntercomStateOf(const std::string& guid)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    auto it = ic.states.find(guid);
    return it == ic.states.end() ? IntercomState() : it->second;
}

void SetUnlockListener(UnlockListener listener)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    ic.unlockListener = std::move(listener);
}

void SetCommandListener(CommandListener listener)
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    ic.commandListener = std::move(listener);
}

void ResetIntercom()
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    ic.stations.clear();
    ic.states.clear();
    ic.listens.clear();
    ic.realPlays.clear();
    ic.voiceTalks.clear();
    ic.uploads.clear();
    ic.unlockListener = nullptr;
    ic.commandListener = nullptr;
    ic.callGeneration.clear();
    Quillon::detail::StopAllTestCards();
}

bool StationSendCommand(const std::string& guid, int command, int floorNo, int roomNo)
{
    const int loginId = Site::CSite::Instance().LoginIdOf(guid);
    Site::DeviceLayout device;
    if (!Device(loginId, device))
        return false;
    CIntercom& ic = CIntercom::Instance();
    QUIL_VideoIntercomMessageCallback callback = nullptr;
    void* user = nullptr;
    int handle = -1;
    {
        std::lock_guard<std::mutex> lock(ic.mutex);
        for (const auto& [h, login] : ic.listens) {
            if (login == loginId) {
                handle = h;
                break;
            }
        }
        callback = ic.messageCallback;
        user = ic.messageUser;
    }
    if (handle < 0 || !callback)
        return false;
    QUIL_VIDEO_CALL_RECORD record{};
    record.size = sizeof(record);
    record.command = static_cast<uint32_t>(command);
    record.floorNo = static_cast<uint16_t>(floorNo);
    record.roomNo = static_cast<uint16_t>(roomNo);
    callback(loginId, handle, &record, user);
    return true;
}

int OpenIntercomHandles()
{
    CIntercom& ic = CIntercom::Instance();
    std::lock_guard<std::mutex> lock(ic.mutex);
    return static_cast<int>(ic.listens.size() + ic.realPlays.size() + ic.voiceTalks.size());
}

} // namespace Testing
} // namespace Quillon
