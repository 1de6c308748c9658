#pragma once

#include "ui/InterCom/VideoIntercom/VolumeCtrl.h"

#include "Win32/Audio.h"

// Volumes through the endpoint-volume interfaces of the default playback and recording devices.
class CHighWinVolumeCtrl : public CVolumeCtrl {
public:
    CHighWinVolumeCtrl() = default;
    ~CHighWinVolumeCtrl() override;

    int Init() override;
    int UnInit() override;
    int SetSpeakerVolume(int volume) override;
    int GetSpeakerVolume(int* volume) override;
    int SetMicrophoneVolume(int volume) override;
    int GetMicrophoneVolume(int* volume) override;
    int IsDeviceActive() override;
    int IsMicrophoneMute() override;
    int IsSpeakerMute() override;

private:
    bool OpenSide(EDataFlow flow);
    static int SetLevel(IAudioEndpointVolume* endpoint, int volume);
    static int GetLevel(IAudioEndpointVolume* endpoint, int* volume);
    static int Mute(IAudioEndpointVolume* endpoint);

    IAudioEndpointVolume* m_pRenderVolume = nullptr;
    IAudioEndpointVolume* m_pCaptureVolume = nullptr;
    IMMDeviceEnumerator* m_pEnumerator = nullptr;
    IMMDevice* m_pRenderDevice = nullptr;
    IMMDevice* m_pCaptureDevice = nullptr;
    bool m_bReady = false;
    bool m_bCaptureOpened = false;
    bool m_bRenderOpened = false;
    bool m_bComStarted = false;
};
