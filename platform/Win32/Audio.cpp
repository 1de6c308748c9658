/*
 * Answers Windows version, endpoint-volume and mixer calls from Win32::SoundCard(), by two routes.
 * The COM route runs from CoCreateInstance to an enumerator, a device and a volume object, the
 * last two carrying only an AudioSide. The mixer route finds a line, then its control, then reads
 * or sets the value, with the side packed into the line and control ids. Both read and write the
 * card directly and cache no level here. The reported version and the counts of open mixers and
 * live objects are kept in atomics.
 */
#include "Win32/Audio.h"

#include "Win32/SoundCard.h"

#include <atomic>
#include <cmath>
#include <cstring>

const CLSID CLSID_MMDeviceEnumerator = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID IID_IMMDeviceEnumerator = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID IID_IAudioEndpointVolume = {0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};

namespace {

using Win32::AudioSide;

// The version settings start as 6, NT and no failure. SetWindowsVersion replaces all three, and
// they hold until its next call.
std::atomic<DWORD> g_major{6};
std::atomic<DWORD> g_platform{VER_PLATFORM_WIN32_NT};
std::atomic<bool> g_versionFails{false};
std::atomic<int> g_openMixers{0};
std::atomic<int> g_liveObjects{0};

bool Same(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Base of the three COM classes. It counts an object in on construction and out on destruction, so
// g_liveObjects returns to 0 only once callers have released whatever they were given.
class CCounted {
protected:
    CCounted() { ++g_liveObjects; }
    virtual ~CCounted() { --g_liveObjects; }
};

// Keeps only the side, not a pointer to the device that made it, so it stays usable after that
// device is released.
class CEndpointVolume : public IAudioEndpointVolume, private CCounted {
public:
    explicit CEndpointVolume(AudioSide side) : m_side(side) {}
    // There is one owner and no reference count: the first Release destroys the object, and the
    // pointer must not be used afterwards.
    unsigned long Release() override
    {
        delete this;
        return 0;
    }
    HRESULT SetMasterVolumeLevelScalar(float level, const GUID*) override
    {
        return Win32::SoundCard().SetLevel(m_side, level) ? S_OK : E_FAIL;
    }
    HRESULT GetMasterVolumeLevelScalar(float* level) override
    {
        if (!level)
            return E_FAIL;
        return Win32::SoundCard().GetLevel(m_side, *level) ? S_OK : E_FAIL;
    }
    HRESULT GetMute(BOOL* mute) override
    {
        bool m = false;
        if (!mute || !Win32::SoundCard().GetMute(m_side, m))
            return E_FAIL;
        *mute = m ? 1 : 0;
        return S_OK;
    }

private:
    AudioSide m_side;
};

class CDevice : public IMMDevice, private CCounted {
public:
    explicit CDevice(AudioSide side) : m_side(side) {}
    unsigned long Release() override
    {
        delete this;
        return 0;
    }
    // Leaves *out untouched on failure. The cast to the interface comes before the store because
    // void** loses the type: the class has two bases, and the caller will read the address as an
    // IAudioEndpointVolume.
    HRESULT Activate(const IID& iid, DWORD, void*, void** out) override
    {
        if (!out || !Same(iid, IID_IAudioEndpointVolume) || !Win32::SoundCard().HasDevice(m_side))
            return E_FAIL;
        *out = static_cast<IAudioEndpointVolume*>(new CEndpointVolume(m_side));
        return S_OK;
    }
    // An inactive side still gives S_OK, with state 0, so the caller must look at the state and
    // not just the result.
    HRESULT GetState(DWORD* state) override
    {
        if (!state)
            return E_FAIL;
        *state = Win32::SoundCard().IsActive(m_side) ? DEVICE_STATE_ACTIVE : 0;
        return S_OK;
    }

private:
    AudioSide m_side;
};

class CEnumerator : public IMMDeviceEnumerator, private CCounted {
public:
    unsigned long Release() override
    {
        delete this;
        return 0;
    }
    HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole, IMMDevice** device) override
    {
        if (!device)
            return E_FAIL;
        // eRender picks the speaker and any other flow the microphone. The role is ignored, so
        // console and multimedia get the same side.
        const AudioSide side = flow == eRender ? AudioSide::kSpeaker : AudioSide::kMicrophone;
        if (!Win32::SoundCard().HasDevice(side))
            return E_NOTFOUND;
        *device = new CDevice(side);
        return S_OK;
    }
};

// Mixer lines: the two destinations, each with one source.
constexpr DWORD kSpeakersLine = 0x0001;
constexpr DWORD kWaveInLine = 0x0002;
constexpr DWORD kWaveOutLine = 0x10001;
constexpr DWORD kMicrophoneLine = 0x20002;
constexpr int kMixerToken = 1;

bool LineOf(DWORD componentType, DWORD& lineId, DWORD& destination)
{
    switch (componentType) {
    case MIXERLINE_COMPONENTTYPE_DST_SPEAKERS:
        lineId = kSpeakersLine, destination = 0;
        return true;
    case MIXERLINE_COMPONENTTYPE_DST_WAVEIN:
        lineId = kWaveInLine, destination = 1;
        return true;
    case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT:
        lineId = kWaveOutLine, destination = 0;
        return true;
    case MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE:
        lineId = kMicrophoneLine, destination = 1;
        return true;
    default:
        return false;
    }
}

AudioSide SideOfLine(DWORD lineId)
{
    // Dropping the high bits takes a source to its destination: 0x10001 & 0xFFFF = 1, the speaker
    // side, while 0x20002 gives 2, the microphone side.
    return (lineId & 0xFFFF) == kSpeakersLine ? AudioSide::kSpeaker : AudioSide::kMicrophone;
}

void FillLine(MIXERLINEW& line, DWORD lineId, DWORD destination)
{
    const bool isDestination = lineId <= 0xFFFF;
    line.dwLineID = lineId;
    line.dwDestination = destination;
    line.dwSource = 0;
    line.dwComponentType = lineId == kSpeakersLine  ? MIXERLINE_COMPONENTTYPE_DST_SPEAKERS
                           : lineId == kWaveInLine  ? MIXERLINE_COMPONENTTYPE_DST_WAVEIN
                           : lineId == kWaveOutLine ? MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT
                                                    : MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    line.cChannels = 1;
    line.cConnections = isDestination ? 1 : 0;
    line.cControls = 2;
}

bool ValidMixer(HMIXEROBJ mixer)
{
    return mixer == reinterpret_cast<HMIXEROBJ>(static_cast<uintptr_t>(kMixerToken));
}

} // namespace

BOOL GetVersionExW(OSVERSIONINFOW* info)
{
    // The caller must set the size first. A wrong size gives 0 and leaves the struct untouched, as
    // does the failure switch.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) || g_versionFails.load())
        return 0;
    info->dwMajorVersion = g_major.load();
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = g_platform.load();
    info->szCSDVersion[0] = 0;
    return 1;
}

HRESULT CoInitialize(LPVOID)
{
    return S_OK;
}

void CoUninitialize() {}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown*, DWORD, const IID& iid, LPVOID* out)
{
    if (!out || !Same(clsid, CLSID_MMDeviceEnumerator) || !Same(iid, IID_IMMDeviceEnumerator))
        return E_FAIL;
    *out = static_cast<IMMDeviceEnumerator*>(new CEnumerator());
    return S_OK;
}

UINT mixerGetNumDevs()
{
    return 1;
}

MMRESULT mixerGetDevCapsW(UINT mixerId, MIXERCAPSW* caps, UINT size)
{
    // Accepts device number 0, or the value of an open handle passed as a number, which is 1.
    if (mixerId != 0 && !ValidMixer(reinterpret_cast<HMIXEROBJ>(static_cast<uintptr_t>(mixerId))))
        return MMSYSERR_BADDEVICEID;
    if (!caps || size != sizeof(MIXERCAPSW))
        return MMSYSERR_ERROR;
    std::memset(caps, 0, sizeof(*caps));
    caps->cDestinations = 2;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(HMIXER* mixer, UINT mixerId, uintptr_t, uintptr_t, DWORD)
{
    if (!mixer || mixerId != 0)
        return MMSYSERR_BADDEVICEID;
    *mixer = reinterpret_cast<HMIXER>(static_cast<uintptr_t>(kMixerToken));
    ++g_openMixers;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer)
{
    if (!ValidMixer(mixer))
        return MMSYSERR_ERROR;
    --g_openMixers;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoW(HMIXEROBJ mixer, MIXERLINEW* line, DWORD flags)
{
    if (!line || line->cbStruct != sizeof(MIXERLINEW))
        return MMSYSERR_ERROR;
    DWORD lineId = 0;
    DWORD destination = 0;
    // The low four bits choose the query, and flags above them, such as MIXER_OBJECTF_HMIXER, drop
    // out: 0x80000003 & 0xF = 3, a component-type query.
    const DWORD how = flags & 0xF;
    if (how == MIXER_GETLINEINFOF_COMPONENTTYPE) {
        if (!LineOf(line->dwComponentType, lineId, destination))
            return MIXERR_INVALLINE;
    } else if (how == MIXER_GETLINEINFOF_DESTINATION) {
        if (line->dwDestination > 1)
            return MIXERR_INVALLINE;
        destination = line->dwDestination;
        lineId = destination == 0 ? kSpeakersLine : kWaveInLine;
    } else if (how == MIXER_GETLINEINFOF_SOURCE) {
        if (line->dwDestination > 1 || line->dwSource != 0)
            return MIXERR_INVALLINE;
        destination = line->dwDestination;
        lineId = destination == 0 ? kWaveOutLine : kMicrophoneLine;
    } else {
        return MMSYSERR_ERROR;
    }
    (void)mixer; // mixer 0 by id or by handle: there is only one
    // A known line whose side has no device is reported as an invalid line, before anything is
    // written to *line.
    if (!Win32::SoundCard().HasDevice(SideOfLine(lineId)))
        return MIXERR_INVALLINE;
    FillLine(*line, lineId, destination);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsW(HMIXEROBJ, MIXERLINECONTROLSW* controls, DWORD flags)
{
    if (!controls || controls->cbStruct != sizeof(MIXERLINECONTROLSW) || flags != MIXER_GETLINECONTROLSF_ONEBYTYPE ||
        controls->cControls != 1 || !controls->pamxctrl || controls->cbmxctrl != sizeof(MIXERCONTROLW))
        return MMSYSERR_ERROR;
    const DWORD type = controls->dwControlType;
    if (type != MIXERCONTROL_CONTROLTYPE_VOLUME && type != MIXERCONTROL_CONTROLTYPE_MUTE)
        return MIXERR_INVALCONTROL;
    if (!Win32::SoundCard().HasDevice(SideOfLine(controls->dwLineID)))
        return MIXERR_INVALLINE;
    MIXERCONTROLW& c = *controls->pamxctrl;
    c.dwControlID = controls->dwLineID * 16 + (type == MIXERCONTROL_CONTROLTYPE_VOLUME ? 1 : 2);
    c.dwControlType = type;
    c.fdwControl = 1; // uniform
    c.cMultipleItems = 0;
    c.dwMinimum = 0;
    c.dwMaximum = type == MIXERCONTROL_CONTROLTYPE_VOLUME ? 65535 : 1;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetailsW(HMIXEROBJ, MIXERCONTROLDETAILS* details, DWORD)
{
    if (!details || details->cbStruct != sizeof(MIXERCONTROLDETAILS) || !details->paDetails ||
        details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED) || details->cChannels == 0)
        return MMSYSERR_ERROR;
    const DWORD line = details->dwControlID / 16;
    // A remainder of 1 means volume; every other remainder is read as mute.
    const bool volume = details->dwControlID % 16 == 1;
    const AudioSide side = SideOfLine(line);
    DWORD value = 0;
    if (volume) {
        float level = 0;
        if (!Win32::SoundCard().GetLevel(side, level))
            return MMSYSERR_ERROR;
        // Scales 0..1 to 0..65535 and rounds to nearest: 0.5 gives 32767.5, stored as 32768. Plain
        // truncation could let a level creep down over repeated reads and writes.
        value = static_cast<DWORD>(std::lround(level * 65535.0f));
    } else {
        bool mute = false;
        if (!Win32::SoundCard().GetMute(side, mute))
            return MMSYSERR_ERROR;
        value = mute ? 1 : 0;
    }
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // There is one value per side, so each channel gets the same one; paDetails must have room for
    // cChannels entries.
    for (DWORD i = 0; i < details->cChannels; ++i)
        values[i].dwValue = value;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS* details, DWORD)
{
    // Only volume ids, with remainder 1, pass here; a mute id is refused with MMSYSERR_ERROR.
    if (!details || details->cbStruct != sizeof(MIXERCONTROLDETAILS) || !details->paDetails ||
        details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED) || details->cChannels == 0 ||
        details->dwControlID % 16 != 1)
        return MMSYSERR_ERROR;
    const auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // Values above the top are cut to it, so 70000 becomes 65535 and is set as 1.0. Only the first
    // channel's entry is used.
    const DWORD value = values[0].dwValue > 65535 ? 65535 : values[0].dwValue;
    return Win32::SoundCard().SetLevel(SideOfLine(details->dwControlID / 16), value / 65535.0f) ? MMSYSERR_NOERROR
                                                                                                : MMSYSERR_ERROR;
}

namespace Win32 {
namespace Testing {

void SetWindowsVersion(DWORD major, DWORD platform, bool failed)
{
    g_major = major;
    g_platform = platform;
    g_versionFails = failed;
}

int OpenMixers()
{
    return g_openMixers.load();
}

// Enumerators, devices and volume objects are counted together: a walk from one enumerator to one
// volume object, with nothing released yet, gives 3.
int LiveComObjects()
{
    return g_liveObjects.load();
}

} // namespace Testing
} // namespace Win32
