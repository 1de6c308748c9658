#pragma once

#include "ui/InterCom/VideoIntercom/VolumeCtrl.h"

#include "Win32/Audio.h"

// Volumes through the waveform-audio mixer; each operation opens mixer 0 for itself.
class CLowWinVolumeCtrl : public CVolumeCtrl {
public:
    CLowWinVolumeCtrl() = default;
    ~CLowWinVolumeCtrl() override;

    int Init() override;
    int UnInit() override;
    int SetSpeakerVolume(int volume) override;
    int GetSpeakerVolume(int* volume) override;
    int SetMicrophoneVolume(int volume) override;
    int GetMicrophoneVolume(int* volume) override;
    int IsMicrophoneMute() override;
    int IsSpeakerMute() override;

private:
    HMIXER m_hMixer1 = nullptr;
    HMIXER m_hMixer2 = nullptr;
    DWORD m_dwSpeakerLineID = 0;
    DWORD m_dwWaveInLineID = 0;
};
