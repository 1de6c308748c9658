#pragma once

#include "Featurebook/ConfigCapXML.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/CameraStruct.h"

#include <QList>
#include <QVector>

namespace TesselPlayWindow {

struct PlaybackAbilityParam {
    bool bReversePlay = false;
    bool bTagAbility = false;
    bool bConvertPlay = false;
    QVector<Featurebook::VideoResolutionEntryOfPlayConvert> vecPlayConvertEntry;
};

// What the current camera's device can do during playback; read again at every camera change.
class CPlaybackAbility {
public:
    CPlaybackAbility() = default;
    ~CPlaybackAbility() { ResetPlaybackAbility(); }

    void ReadPlaybackAbility(const orvane::CameraStruct& camera);
    void ResetPlaybackAbility();
    PlaybackAbilityParam GetPlaybackAbilityParam() const { return m_param; }
    void SetPlaybackAbilityParam(const PlaybackAbilityParam& param) { m_param = param; }

    bool IsSupportReversePlay() const { return m_param.bReversePlay; }
    bool IsSupportTag() const { return m_param.bTagAbility; }
    bool IsSupportConvertPlay() const { return m_param.bConvertPlay; }
    bool IsCategory100() const { return m_bCategory100; }

private:
    PlaybackAbilityParam m_param;
    bool m_bCategory100 = false;
};

// The playback objects that play in reverse (at most one in the process) and camera checks
// that need no controller. GUI thread only.
class CPlaybackAbilityManager : public TesselGUIToolkit::CUiSingleton<CPlaybackAbilityManager> {
public:
    ~CPlaybackAbilityManager() override = default;

    void AddReversePlayback(const void* playback);
    void RemoveReversePlayback(const void* playback);
    bool HasReversePlayback() const { return !m_lstReversePlayback.isEmpty(); }
    bool IsSupportSyncPlayback(const orvane::CameraStruct& camera) const { return camera.iMode != 2; }
    bool IsSupportPanoramicView(const orvane::CameraStruct& camera) const;

private:
    QList<const void*> m_lstReversePlayback;
};

} // namespace TesselPlayWindow
