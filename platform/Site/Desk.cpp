#include "Site/Desk.h"

namespace Site {

CDesk::CDesk() : m_usbIssuers{DefaultUsbIssuer()} {}

CDesk::UsbIssuer CDesk::DefaultUsbIssuer()
{
    UsbIssuer issuer;
    issuer.manufacturer = "ZEBRANOVA";
    issuer.model = "QX-R7M200-T4W";
    issuer.identification = std::string("DESK-ISSUER-0001") + std::string(32, '\0');
    issuer.password = "86093";
    return issuer;
}

void CDesk::SetUsbIssuers(std::vector<UsbIssuer> issuers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_usbIssuers = std::move(issuers);
}

std::vector<CDesk::UsbIssuer> CDesk::UsbIssuers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usbIssuers;
}

CDesk& CDesk::Instance()
{
    static CDesk desk;
    return desk;
}

void CDesk::SetCardListener(CardListener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_card = std::move(listener);
}

bool CDesk::PresentCard(uint32_t cardNo)
{
    CardListener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        listener = m_card;
    }
    if (!listener)
        return false;
    listener(cardNo);
    return true;
}

void CDesk::SetFingerListener(FingerListener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finger = std::move(listener);
}

bool CDesk::PresentFinger(const std::string& templ, int quality)
{
    FingerListener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        listener = m_finger;
    }
    return listener && listener(templ, quality);
}

void CDesk::SetCamera(bool plugged, const std::string& picture)
{
    CameraListener listener;
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_bCameraPlugged != plugged;
        m_bCameraPlugged = plugged;
        m_strPicture = picture;
        listener = m_camera;
    }
    if (changed && listener)
        listener(plugged);
}

bool CDesk::IsCameraPlugged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bCameraPlugged;
}

std::string CDesk::CameraPicture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strPicture;
}

void CDesk::SetCameraListener(CameraListener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_camera = std::move(listener);
}

void CDesk::SetIDCardListener(IDCardListener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idCard = std::move(listener);
}

bool CDesk::PresentIDCard(const std::string& record)
{
    IDCardListener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        listener = m_idCard;
    }
    if (!listener)
        return false;
    listener(record);
    return true;
}

void CDesk::SetFingerContrast(int result, int quality)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contrast = {result, quality};
}

std::pair<int, int> CDesk::FingerContrast() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_contrast;
}

void CDesk::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_card = nullptr;
    m_finger = nullptr;
    m_camera = nullptr;
    m_idCard = nullptr;
    m_contrast = {1, 80};
    m_bCameraPlugged = false;
    m_strPicture.clear();
    m_usbIssuers = {DefaultUsbIssuer()};
}

} // namespace Site
