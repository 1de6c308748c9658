#include "ui/InterCom/VideoIntercom/HighWinVolumeCtrl.h"

#include <initializer_list>

CHighWinVolumeCtrl::~CHighWinVolumeCtrl()
{
    UnInit();
}

int CHighWinVolumeCtrl::Init()
{
    m_bComStarted = SUCCEEDED(CoInitialize(nullptr));
    if (!m_pEnumerator && FAILED(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                                  IID_IMMDeviceEnumerator, reinterpret_cast<void**>(&m_pEnumerator))))
        return 0;
    if (!OpenSide(eCapture))
        return 0;
    if (OpenSide(eRender))
        m_bReady = true;
    return 0;
}

bool CHighWinVolumeCtrl::OpenSide(EDataFlow flow)
{
    IMMDevice*& device = flow == eRender ? m_pRenderDevice : m_pCaptureDevice;
    IAudioEndpointVolume*& endpoint = flow == eRender ? m_pRenderVolume : m_pCaptureVolume;
    bool& opened = flow == eRender ? m_bRenderOpened : m_bCaptureOpened;
    if (m_pEnumerator) {
        if (!device && FAILED(m_pEnumerator->GetDefaultAudioEndpoint(flow, eMultimedia, &device))) {
            device = nullptr;
            return false;
        }
        if (!endpoint && FAILED(device->Activate(IID_IAudioEndpointVolume, CLSCTX_ALL, nullptr,
                                                 reinterpret_cast<void**>(&endpoint)))) {
            endpoint = nullptr;
            return false;
        }
    }
    opened = true;
    return true;
}

int CHighWinVolumeCtrl::UnInit()
{
    for (IUnknown** object :
         {reinterpret_cast<IUnknown**>(&m_pEnumerator), reinterpret_cast<IUnknown**>(&m_pRenderDevice),
          reinterpret_cast<IUnknown**>(&m_pCaptureDevice), reinterpret_cast<IUnknown**>(&m_pRenderVolume),
          reinterpret_cast<IUnknown**>(&m_pCaptureVolume)}) {
        if (*object) {
            (*object)->Release();
            *object = nullptr;
        }
    }
    if (m_bComStarted)
        CoUninitialize();
    m_bComStarted = false;
    m_bReady = m_bCaptureOpened = m_bRenderOpened = false;
    return 1;
}

int CHighWinVolumeCtrl::SetLevel(IAudioEndpointVolume* endpoint, int volume)
{
    if (!endpoint)
        return 0;
    return SUCCEEDED(endpoint->SetMasterVolumeLevelScalar(static_cast<float>(volume) / 100.0f, nullptr)) ? 1 : 0;
}

int CHighWinVolumeCtrl::GetLevel(IAudioEndpointVolume* endpoint, int* volume)
{
    if (!endpoint)
        return 0;
    float level = 0.0f;
    const HRESULT hr = endpoint->GetMasterVolumeLevelScalar(&level);
    if (FAILED(hr))
        level = 0.0f;
    if (volume)
        *volume = static_cast<int>(level * 100.0f + 0.5f);
    return SUCCEEDED(hr) ? 1 : 0;
}

int CHighWinVolumeCtrl::Mute(IAudioEndpointVolume* endpoint)
{
    if (!endpoint)
        return 1;
    BOOL mute = 0;
    return SUCCEEDED(endpoint->GetMute(&mute)) ? mute : 0;
}

int CHighWinVolumeCtrl::SetSpeakerVolume(int volume)
{
    if (!m_bRenderOpened)
        OpenSide(eRender);
    return SetLevel(m_pRenderVolume, volume);
}

int CHighWinVolumeCtrl::GetSpeakerVolume(int* volume)
{
    if (!m_bRenderOpened)
        OpenSide(eRender);
    return GetLevel(m_pRenderVolume, volume);
}

int CHighWinVolumeCtrl::SetMicrophoneVolume(int volume)
{
    if (!m_bCaptureOpened)
        OpenSide(eCapture);
    return SetLevel(m_pCaptureVolume, volume);
}

int CHighWinVolumeCtrl::GetMicrophoneVolume(int* volume)
{
    if (!m_bCaptureOpened)
        OpenSide(eCapture);
    return GetLevel(m_pCaptureVolume, volume);
}

int CHighWinVolumeCtrl::IsDeviceActive()
{
    if (!m_pCaptureDevice || !m_pRenderDevice)
        return 0;
    DWORD capture = 0;
    DWORD render = 0;
    if (FAILED(m_pCaptureDevice->GetState(&capture)) || FAILED(m_pRenderDevice->GetState(&render)))
        return 0;
    return capture == DEVICE_STATE_ACTIVE && render == DEVICE_STATE_ACTIVE ? 1 : 0;
}

int CHighWinVolumeCtrl::IsMicrophoneMute()
{
    if (!m_bCaptureOpened)
        OpenSide(eCapture);
    return Mute(m_pCaptureVolume);
}

int CHighWinVolumeCtrl::IsSpeakerMute()
{
    if (!m_bRenderOpened)
        OpenSide(eRender);
    return Mute(m_pRenderVolume);
}
