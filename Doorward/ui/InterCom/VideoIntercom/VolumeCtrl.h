#pragma once

// The speaker and microphone volumes of the operator's computer on a 0..100 scale, for the call
// window. Results are 0 on failure and non-zero on success; mute queries answer muted when the
// device cannot be reached.
class CVolumeCtrl {
public:
    virtual ~CVolumeCtrl() {}
    virtual int Init() { return 0; }
    virtual int UnInit() { return 1; }
    virtual int SetSpeakerVolume(int volume)
    {
        (void)volume;
        return 1;
    }
    virtual int GetSpeakerVolume(int* volume)
    {
        (void)volume;
        return 1;
    }
    virtual int SetMicrophoneVolume(int volume)
    {
        (void)volume;
        return 1;
    }
    virtual int GetMicrophoneVolume(int* volume)
    {
        (void)volume;
        return 1;
    }
    virtual int IsDeviceActive() { return 1; }
    virtual int IsMicrophoneMute() { return 1; }
    virtual int IsSpeakerMute() { return 1; }
};

// The variant for the system's version: the endpoint-volume one on 6.x, the mixer one on 5.x,
// null on any other version or when the version cannot be read. The caller owns the object.
CVolumeCtrl* CreateVolumeCtrl();
