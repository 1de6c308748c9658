#include "Featurebook/ConfigCapXML.h"

#include "Quillon/Quillon.h"
#include "Site/Recorder.h"
#include "Site/Site.h"

#include <QCryptographicHash>

namespace Featurebook {

namespace {

// The recorder cameras of the device behind the login handle; false (with the error set)
// when no logged-in device answers.
bool CamerasOf(int loginHandle, std::vector<Site::RecorderCamera>& out, int& error)
{
    Site::DeviceLayout device;
    if (loginHandle < 0 || !Site::CSite::Instance().FindDeviceByLoginId(loginHandle, device)) {
        error = kErrNotLoggedIn;
        SetLastNetworkError(error);
        return false;
    }
    out = Site::CRecorder::Instance().CamerasOfDevice(device.guid);
    return true;
}

} // namespace

int LastNetworkError()
{
    return static_cast<int>(QUIL_GetLastError());
}
void SetLastNetworkError(int code)
{
    QUIL_SetLastError(static_cast<unsigned>(code));
}

bool ConfigCapXML::GetRecordAbility(RecordAbility& record, int& error, int loginHandle)
{
    std::vector<Site::RecorderCamera> cameras;
    if (!CamerasOf(loginHandle, cameras, error))
        return false;
    if (cameras.empty()) {
        error = kErrNotSupported;
        SetLastNetworkError(error);
        return false;
    }
    // A recorder answers for all its channels at once.
    record = RecordAbility();
    for (const Site::RecorderCamera& c : cameras) {
        record.bTagAbility = record.bTagAbility || c.bTagAbility;
        record.bPlayConvert = record.bPlayConvert || c.bConvertPlay;
    }
    if (record.bPlayConvert) {
        // Three resolutions (the network library's codes), each with a few frame-rate and
        // bit-rate codes.
        const std::pair<int, const char*> resolutions[] = {{3, "4CIF"}, {19, "HD720p"}, {27, "HD1080i"}};
        for (const auto& r : resolutions) {
            VideoResolutionEntryOfPlayConvert e;
            e.iResolution = r.first;
            e.strResolutionName = r.second;
            e.vecFrameRate = {5, 10, 14};
            e.vecBitRate = {19, 21, 23};
            record.vecPlayConvertEntry.push_back(e);
        }
    }
    error = 0;
    return true;
}

bool ConfigCapXML::GetChannelInfoAbility(ChannelInfoAbility& record, int& error, int loginHandle, int channel,
                                         const std::string&)
{
    std::vector<Site::RecorderCamera> cameras;
    if (!CamerasOf(loginHandle, cameras, error))
        return false;
    for (const Site::RecorderCamera& c : cameras) {
        if (c.iChannel == channel) {
            record = ChannelInfoAbility();
            record.bPanoramicView = c.bPanoramicView;
            error = 0;
            return true;
        }
    }
    error = kErrNotSupported;
    SetLastNetworkError(error);
    return false;
}

bool ConfigCapXML::GetCheckInfoCfg(NetworkCap& record, int& status, int loginHandle)
{
    std::vector<Site::RecorderCamera> cameras;
    if (!CamerasOf(loginHandle, cameras, status))
        return false;
    record = NetworkCap();
    for (const Site::RecorderCamera& c : cameras)
        record.bCheckInfo = record.bCheckInfo || (c.bCheckStreamKey && !c.strStreamKey.empty());
    status = 0;
    return true;
}

bool ConfigCapXML::SetCheckInfoCfg(const CheckInfoCfg& check, ResponseStatus& response, int& status, int loginHandle)
{
    std::vector<Site::RecorderCamera> cameras;
    if (!CamerasOf(loginHandle, cameras, status))
        return false;
    const QByteArray challenge = QByteArray::fromStdString(check.strChallenge).left(32);
    for (const Site::RecorderCamera& c : cameras) {
        if (!c.bCheckStreamKey || c.strStreamKey.empty())
            continue;
        const QByteArray digest =
            QCryptographicHash::hash(challenge + QByteArray::fromStdString(c.strStreamKey), QCryptographicHash::Sha256)
                .toHex();
        if (digest == QByteArray::fromStdString(check.strDigest)) {
            response = ResponseStatus();
            response.iStatusCode = 1;
            response.strStatusString = "OK";
            status = 0;
            return true;
        }
    }
    response = ResponseStatus();
    response.iStatusCode = 4;
    response.strStatusString = "Invalid Operation";
    status = kErrStreamKeyMismatch;
    SetLastNetworkError(status);
    return false;
}

} // namespace Featurebook
