#include "playwindow/PlaybackAbility.h"

namespace TesselPlayWindow {

namespace {
// The host's category of devices reached through the cloud video service.
constexpr int kCategoryCloud = 100;
} // namespace

void CPlaybackAbility::ReadPlaybackAbility(const orvane::CameraStruct& camera)
{
    m_param = PlaybackAbilityParam();
    if (camera.iCameraIndex == -1)
        return;
    m_bCategory100 = camera.iDeviceCategory == kCategoryCloud;
    if (m_bCategory100)
        return;
    m_param.bReversePlay = camera.iMode != 2;
    if (camera.iLoginHandle == -1)
        return;
    Featurebook::RecordAbility record{std::string()};
    int error = 0;
    if (Featurebook::ConfigCapXML::GetRecordAbility(record, error, camera.iLoginHandle)) {
        m_param.bTagAbility = record.bTagAbility;
        m_param.bConvertPlay = record.bPlayConvert;
        m_param.vecPlayConvertEntry = record.vecPlayConvertEntry;
    }
}

void CPlaybackAbility::ResetPlaybackAbility()
{
    m_param = PlaybackAbilityParam();
    m_bCategory100 = false;
}

void CPlaybackAbilityManager::AddReversePlayback(const void* playback)
{
    if (playback && !m_lstReversePlayback.contains(playback))
        m_lstReversePlayback.append(playback);
}

void CPlaybackAbilityManager::RemoveReversePlayback(const void* playback)
{
    m_lstReversePlayback.removeOne(playback);
}

bool CPlaybackAbilityManager::IsSupportPanoramicView(const orvane::CameraStruct& camera) const
{
    Featurebook::ChannelInfoAbility record{std::string()};
    int error = 0;
    if (!Featurebook::ConfigCapXML::GetChannelInfoAbility(record, error, camera.iLoginHandle, camera.iChannel,
                                                          std::string()))
        return false;
    return record.bPanoramicView;
}

} // namespace TesselPlayWindow
