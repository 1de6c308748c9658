#include "ui/InterCom/VideoIntercom/LowWinVolumeCtrl.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kMixerScale = 655;

// Mixer 0, open for one operation.
class CMixer {
public:
    CMixer()
    {
        MIXERCAPSW caps;
        m_ok = mixerOpen(&m_handle, 0, 0, 0, CALLBACK_WINDOW) == MMSYSERR_NOERROR &&
               mixerGetDevCapsW(0, &caps, sizeof(caps)) == MMSYSERR_NOERROR;
    }
    ~CMixer()
    {
        if (m_handle)
            mixerClose(m_handle);
    }
    bool Ok() const { return m_ok; }
    HMIXEROBJ Obj() const { return m_handle; }

    bool Destination(DWORD componentType, MIXERLINEW& line) const
    {
        std::memset(&line, 0, sizeof(line));
        line.cbStruct = sizeof(line);
        line.dwComponentType = componentType;
        return mixerGetLineInfoW(Obj(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) ==
               MMSYSERR_NOERROR;
    }
    // The first source of the wanted type, else the last source, else the destination itself.
    MIXERLINEW Source(const MIXERLINEW& destination, DWORD componentType) const
    {
        MIXERLINEW found = destination;
        for (DWORD i = 0; i < destination.cConnections; ++i) {
            MIXERLINEW source;
            std::memset(&source, 0, sizeof(source));
            source.cbStruct = sizeof(source);
            source.dwDestination = destination.dwDestination;
            source.dwSource = i;
            if (mixerGetLineInfoW(Obj(), &source, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR)
                continue;
            found = source;
            if (source.dwComponentType == componentType)
                break;
        }
        return found;
    }
    bool Control(const MIXERLINEW& line, DWORD type, MIXERCONTROLW& control) const
    {
        std::memset(&control, 0, sizeof(control));
        control.cbStruct = sizeof(control);
        MIXERLINECONTROLSW controls;
        std::memset(&controls, 0, sizeof(controls));
        controls.cbStruct = sizeof(controls);
        controls.dwLineID = line.dwLineID;
        controls.dwControlType = type;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof(control);
        controls.pamxctrl = &control;
        return mixerGetLineControlsW(Obj(), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE) == MMSYSERR_NOERROR;
    }
    // Every channel's value (one when the control is uniform).
    bool Read(const MIXERLINEW& line, const MIXERCONTROLW& control,
              std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values) const
    {
        values.assign((control.fdwControl & 1) ? 1 : (line.cChannels ? line.cChannels : 1),
                      MIXERCONTROLDETAILS_UNSIGNED{});
        MIXERCONTROLDETAILS details = Details(control, values);
        return mixerGetControlDetailsW(Obj(), &details, MIXER_GETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
    }
    bool Write(const MIXERCONTROLW& control, std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values) const
    {
        MIXERCONTROLDETAILS details = Details(control, values);
        return mixerSetControlDetails(Obj(), &details, MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
    }

private:
    static MIXERCONTROLDETAILS Details(const MIXERCONTROLW& control, std::vector<MIXERCONTROLDETAILS_UNSIGNED>& values)
    {
        MIXERCONTROLDETAILS details;
        std::memset(&details, 0, sizeof(details));
        details.cbStruct = sizeof(details);
        details.dwControlID = control.dwControlID;
        details.cChannels = static_cast<DWORD>(values.size());
        details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
        details.paDetails = values.data();
        return details;
    }

    HMIXER m_handle = nullptr;
    bool m_ok = false;
};

int ReadVolume(DWORD destinationType, DWORD sourceType, int* volume)
{
    CMixer mixer;
    MIXERLINEW destination;
    if (!mixer.Ok() || !mixer.Destination(destinationType, destination))
        return 0;
    const MIXERLINEW source = mixer.Source(destination, sourceType);
    MIXERCONTROLW control;
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> values;
    if (!mixer.Control(source, MIXERCONTROL_CONTROLTYPE_VOLUME, control) || !mixer.Read(source, control, values))
        return 0;
    if (volume)
        *volume = static_cast<int>(values[0].dwValue / kMixerScale);
    return 1;
}

int ReadMute(DWORD destinationType, DWORD sourceType)
{
    CMixer mixer;
    MIXERLINEW destination;
    if (!mixer.Ok() || !mixer.Destination(destinationType, destination))
        return 1;
    const MIXERLINEW source = mixer.Source(destination, sourceType);
    MIXERCONTROLW control;
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> values;
    if (!mixer.Control(source, MIXERCONTROL_CONTROLTYPE_MUTE, control) || !mixer.Read(source, control, values))
        return 0;
    return values[0].dwValue != 0 ? 1 : 0;
}

} // namespace

CLowWinVolumeCtrl::~CLowWinVolumeCtrl()
{
    UnInit();
}

int CLowWinVolumeCtrl::Init()
{
    const UINT count = mixerGetNumDevs();
    for (UINT id = 0; id < count; ++id) {
        MIXERCAPSW caps;
        if (mixerGetDevCapsW(id, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
            continue;
        for (DWORD d = 0; d < caps.cDestinations; ++d) {
            MIXERLINEW line;
            std::memset(&line, 0, sizeof(line));
            line.cbStruct = sizeof(line);
            line.dwDestination = d;
            if (mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(static_cast<uintptr_t>(id)), &line,
                                  MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR)
                continue;
            if (line.dwComponentType == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS)
                m_dwSpeakerLineID = line.dwLineID;
            else if (line.dwComponentType == MIXERLINE_COMPONENTTYPE_DST_WAVEIN)
                m_dwWaveInLineID = line.dwLineID;
        }
    }
    return -1;
}

int CLowWinVolumeCtrl::UnInit()
{
    if (m_hMixer1) {
        mixerClose(m_hMixer1);
        m_hMixer1 = nullptr;
    }
    if (m_hMixer2) {
        mixerClose(m_hMixer2);
        m_hMixer2 = nullptr;
    }
    return 1;
}

int CLowWinVolumeCtrl::SetSpeakerVolume(int volume)
{
    CMixer mixer;
    MIXERLINEW destination;
    MIXERCONTROLW control;
    if (!mixer.Ok() || !mixer.Destination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, destination) ||
        !mixer.Control(destination, MIXERCONTROL_CONTROLTYPE_VOLUME, control))
        return 0;
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> values(1);
    values[0].dwValue = static_cast<DWORD>(volume * kMixerScale);
    return mixer.Write(control, values) ? 1 : 0;
}

int CLowWinVolumeCtrl::GetSpeakerVolume(int* volume)
{
    return ReadVolume(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, volume);
}

int CLowWinVolumeCtrl::SetMicrophoneVolume(int volume)
{
    CMixer mixer;
    MIXERLINEW destination;
    if (!mixer.Ok() || !mixer.Destination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, destination))
        return 0;
    const MIXERLINEW source = mixer.Source(destination, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
    MIXERCONTROLW control;
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> values;
    if (!mixer.Control(source, MIXERCONTROL_CONTROLTYPE_VOLUME, control) || !mixer.Read(source, control, values))
        return 0;
    values.front().dwValue = static_cast<DWORD>(volume * kMixerScale);
    values.back().dwValue = static_cast<DWORD>(volume * kMixerScale);
    return mixer.Write(control, values) ? 1 : 0;
}

int CLowWinVolumeCtrl::GetMicrophoneVolume(int* volume)
{
    return ReadVolume(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, volume);
}

int CLowWinVolumeCtrl::IsMicrophoneMute()
{
    return ReadMute(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE);
}

int CLowWinVolumeCtrl::IsSpeakerMute()
{
    return ReadMute(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
}
