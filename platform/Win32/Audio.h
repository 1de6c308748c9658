/*
 * Declares a narrow set of Windows types, constants and calls with two ways to a volume. On the
 * COM way a caller goes from CoCreateInstance through an enumerator and a device to
 * IAudioEndpointVolume, and releases each object once. On the mixer way mixerGetLineInfoW gives a
 * line id, mixerGetLineControlsW turns it into a control id, and the detail calls take that. The
 * calls that fill or read a struct compare the size the caller states with sizeof and refuse a
 * mismatch.
 */
#pragma once

#include <cstdint>

// The Windows audio calls the intercom volume uses, over this layer's sound card
// (Win32/SoundCard.h): the version query that picks a variant, the endpoint-volume COM
// interfaces and the waveform-audio mixer. Only what those callers use is here.

using DWORD = uint32_t;
using UINT = unsigned int;
using BOOL = int;
using HRESULT = int32_t;
using MMRESULT = UINT;
using HMIXER = void*;
using HMIXEROBJ = void*;
using LPVOID = void*;

constexpr HRESULT S_OK = 0;
// Failure codes have the top bit set, so as signed 32-bit values they are negative, which is what
// SUCCEEDED and FAILED test.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOTFOUND = static_cast<HRESULT>(0x80070490u);
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MIXERR_INVALLINE = 1024;
constexpr MMRESULT MIXERR_INVALCONTROL = 1025;
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// Version.
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    wchar_t szCSDVersion[128];
};
BOOL GetVersionExW(OSVERSIONINFOW* info);

// COM endpoint volume.
enum EDataFlow { eRender = 0, eCapture = 1 };
enum ERole { eConsole = 0, eMultimedia = 1 };
constexpr DWORD CLSCTX_ALL = 0x17;
constexpr DWORD DEVICE_STATE_ACTIVE = 1;
// The members take 4 + 2 + 2 + 8 = 16 bytes with no padding between them, which lets ids be
// compared byte by byte.
struct GUID {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};
using CLSID = GUID;
using IID = GUID;
extern const CLSID CLSID_MMDeviceEnumerator;
extern const IID IID_IMMDeviceEnumerator;
extern const IID IID_IAudioEndpointVolume;

// Has Release but no AddRef or QueryInterface, so a pointer stands for a single ownership. The
// protected destructor keeps callers from deleting through an interface and leaves Release as the
// way to give an object back.
class IUnknown {
public:
    virtual unsigned long Release() = 0;

protected:
    virtual ~IUnknown() {}
};
class IAudioEndpointVolume : public IUnknown {
public:
    virtual HRESULT SetMasterVolumeLevelScalar(float level, const GUID* eventContext) = 0;
    virtual HRESULT GetMasterVolumeLevelScalar(float* level) = 0;
    virtual HRESULT GetMute(BOOL* mute) = 0;
};
class IMMDevice : public IUnknown {
public:
    virtual HRESULT Activate(const IID& iid, DWORD clsCtx, void* activationParams, void** out) = 0;
    virtual HRESULT GetState(DWORD* state) = 0;
};
class IMMDeviceEnumerator : public IUnknown {
public:
    virtual HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) = 0;
};
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD clsCtx, const IID& iid, LPVOID* out);

// Waveform-audio mixer (only mixer 0, speakers and wave-in destinations, wave-out and
// microphone sources, volume and mute controls).
constexpr DWORD CALLBACK_WINDOW = 0x00010000;
// Sits in the top bit, clear of the query numbers in the low bits, so it can be combined with one
// of them in a single flags value.
constexpr DWORD MIXER_OBJECTF_HMIXER = 0x80000000;
constexpr DWORD MIXER_GETLINEINFOF_COMPONENTTYPE = 3;
constexpr DWORD MIXER_GETLINEINFOF_DESTINATION = 0;
constexpr DWORD MIXER_GETLINEINFOF_SOURCE = 1;
constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYTYPE = 2;
constexpr DWORD MIXER_GETCONTROLDETAILSF_VALUE = 0;
constexpr DWORD MIXER_SETCONTROLDETAILSF_VALUE = 0;
constexpr DWORD MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
constexpr DWORD MIXERLINE_COMPONENTTYPE_DST_WAVEIN = 7;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE = 0x1003;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;
constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr DWORD MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002;

struct MIXERCAPSW {
    uint16_t wMid, wPid;
    uint32_t vDriverVersion;
    wchar_t szPname[32];
    DWORD fdwSupport;
    DWORD cDestinations;
};
// Used both ways: the caller sets cbStruct and, depending on the query, dwComponentType,
// dwDestination, or dwDestination with dwSource. On success dwLineID holds the id to put into
// MIXERLINECONTROLSW.
struct MIXERLINEW {
    DWORD cbStruct;
    DWORD dwDestination;
    DWORD dwSource;
    DWORD dwLineID;
    DWORD fdwLine;
    DWORD dwComponentType;
    DWORD cChannels;
    DWORD cConnections;
    DWORD cControls;
};
struct MIXERCONTROLW {
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD dwControlType;
    DWORD fdwControl;
    DWORD cMultipleItems;
    DWORD dwMinimum, dwMaximum;
};
// pamxctrl points to the caller's own MIXERCONTROLW and cbmxctrl is the size of that one element;
// cControls must be 1.
struct MIXERLINECONTROLSW {
    DWORD cbStruct;
    DWORD dwLineID;
    DWORD dwControlType;
    DWORD cControls;
    DWORD cbmxctrl;
    MIXERCONTROLW* pamxctrl;
};
struct MIXERCONTROLDETAILS_UNSIGNED {
    DWORD dwValue;
};
// cbDetails is the size of one entry, not of the whole buffer: reading two channels takes
// cbDetails 4 and 8 bytes at paDetails.
struct MIXERCONTROLDETAILS {
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD cChannels;
    DWORD cMultipleItems;
    DWORD cbDetails;
    void* paDetails;
};
UINT mixerGetNumDevs();
MMRESULT mixerGetDevCapsW(UINT mixerId, MIXERCAPSW* caps, UINT size);
MMRESULT mixerOpen(HMIXER* mixer, UINT mixerId, uintptr_t callback, uintptr_t instance, DWORD flags);
MMRESULT mixerClose(HMIXER mixer);
MMRESULT mixerGetLineInfoW(HMIXEROBJ mixer, MIXERLINEW* line, DWORD flags);
MMRESULT mixerGetLineControlsW(HMIXEROBJ mixer, MIXERLINECONTROLSW* controls, DWORD flags);
MMRESULT mixerGetControlDetailsW(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags);
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags);

namespace Win32 {
namespace Testing {
// The version GetVersionExW reports: 6.1 NT by default; failed makes the query fail.
void SetWindowsVersion(DWORD major, DWORD platform = VER_PLATFORM_WIN32_NT, bool failed = false);
// Open mixers and live COM objects, so tests see that everything was given back.
int OpenMixers();
int LiveComObjects();
} // namespace Testing
} // namespace Win32
