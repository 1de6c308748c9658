#include "logical/Auxiliary/SendSmartCardMgr.h"

#include "Keel/Log.h"
#include "Keel/Secrets.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Doorward {
namespace {

constexpr int kUsbIssuerReaderType = 2;
const char kUserName[] = "admin";

// Exact field match, the terminating NUL included.
bool FieldIs(const char* field, size_t width, const char* text)
{
    const size_t length = std::strlen(text);
    return length < width && std::memcmp(field, text, length + 1) == 0;
}

void CopyText(char* field, size_t width, const std::string& text)
{
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

bool IsHandle(int32_t handle)
{
    return static_cast<uint32_t>(handle) <= TAMLIN_MAX_HANDLE;
}

} // namespace

CSendSmartCardMgr::CSendSmartCardMgr(QObject*) : QObject(nullptr)
{
    // Nothing is known before Init.
    Swipedesk::struCardReaderInfo& i = m_struReaderInfo;
    i.nReaderType = i.nConnectType = i.nSerialPort = i.nBaudRate = i.nTimeout = i.nBuzzer = 0;
    i.nCardNoType = i.nEncryptM1Card = i.nSectorCount = i.nContrastTimeout = i.nContrastLevel = 0;
    i.bFingerVerify = false;
    i.nReserved = i.nCardType = 0;
}

CSendSmartCardMgr::~CSendSmartCardMgr()
{
    if (m_bInit)
        UnInit();
    std::fill(m_strLoginPassword.begin(), m_strLoginPassword.end(), '\0');
}

void CSendSmartCardMgr::EnumDeviceCallBack(TAMLIN_DEVICE_INFO* pDevice, void* pUser)
{
    if (!pDevice || !pUser)
        return;
    auto* self = static_cast<CSendSmartCardMgr*>(pUser);
    if (!FieldIs(pDevice->szManufacturer, sizeof pDevice->szManufacturer, "ZEBRANOVA"))
        return;
    if (!FieldIs(pDevice->szModel, sizeof pDevice->szModel, "QX-R7M200-T4W") &&
        !FieldIs(pDevice->szModel, sizeof pDevice->szModel, "QX-R7M280-T4W"))
        return;
    self->m_dequeDevices.push_back(*pDevice);
}

bool CSendSmartCardMgr::Init(Swipedesk::struCardReaderInfo info)
{
    if (m_bInit)
        return false;
    m_struReaderInfo = info;
    bool result = false;
    if (info.nReaderType == kUsbIssuerReaderType && TAMLIN_Init()) {
        if (!TAMLIN_EnumDevice(&CSendSmartCardMgr::EnumDeviceCallBack, this)) {
            m_dequeDevices.clear();
        } else {
            LoginDevices();
            result = !m_dequeHandles.empty();
        }
    }
    m_bInit = result;
    if (result && !m_dequeHandles.empty())
        emit SignalLogined(); // the receiver may delete this: nothing after it
    return result;
}

void CSendSmartCardMgr::LoginDevices()
{
    while (!m_dequeHandles.empty()) {
        TAMLIN_Logout(m_dequeHandles.front());
        m_dequeHandles.pop_front();
    }
    m_strLoginPassword = Keel::Secrets::GetUsbLoginPassword();
    while (!m_dequeDevices.empty()) {
        const TAMLIN_DEVICE_INFO device = m_dequeDevices.front();
        m_dequeDevices.pop_front();
        TAMLIN_LOGIN_INFO login;
        std::memset(&login, 0, sizeof login);
        login.dwSize = sizeof login;
        login.dwTimeout = m_struReaderInfo.nTimeout;
        login.dwVendorId = device.dwVendorId;
        login.dwProductId = device.dwProductId;
        CopyText(login.szUserName, sizeof login.szUserName, kUserName);
        CopyText(login.szPassword, sizeof login.szPassword, m_strLoginPassword);
        std::memcpy(login.byIdentification, device.byIdentification, sizeof login.byIdentification);
        TAMLIN_LOGIN_RESULT outcome;
        std::memset(&outcome, 0, sizeof outcome);
        outcome.dwSize = sizeof outcome;
        const int32_t handle = TAMLIN_Login(&login, &outcome);
        std::memset(login.szPassword, 0, sizeof login.szPassword);
        if (IsHandle(handle)) {
            m_dequeHandles.push_back(handle);
        } else {
            TAMLIN_GetErrorMsg(TAMLIN_GetLastError());
        }
    }
}

bool CSendSmartCardMgr::DownloadConfig(const uint8_t* pBlock)
{
    if (!m_bInit || m_dequeHandles.empty() || !pBlock)
        return false;
    std::vector<uint8_t> copy(pBlock, pBlock + kCardBlockSize);
    TAMLIN_CONFIG_INPUT input;
    std::memset(&input, 0, sizeof input);
    input.lpInBuffer = copy.data();
    input.dwInBufferSize = static_cast<uint32_t>(copy.size());
    TAMLIN_CONFIG_OUTPUT output;
    std::memset(&output, 0, sizeof output);
    const int handle = m_dequeHandles.front();
    const bool written = TAMLIN_SetDeviceConfig(handle, TAMLIN_CMD_WRITE_CARD, &input, &output) != 0;
    // The code only: the block holds the person's credentials.
    KLOG_DEBUG("ACC", "Error:%u", TAMLIN_GetLastError());
    std::fill(copy.begin(), copy.end(), 0);
    WriteStatus(handle, written);
    return written;
}

void CSendSmartCardMgr::WriteStatus(int handle, bool bWritten)
{
    uint8_t status[TAMLIN_STATUS_SIZE] = {};
    const uint32_t size = TAMLIN_STATUS_SIZE;
    std::memcpy(status, &size, sizeof size);
    status[4] = 3;
    status[5] = 2;
    status[6] = bWritten ? 3 : 2;
    status[7] = 2;
    TAMLIN_CONFIG_INPUT input;
    std::memset(&input, 0, sizeof input);
    input.lpInBuffer = status;
    input.dwInBufferSize = sizeof status;
    TAMLIN_CONFIG_OUTPUT output;
    std::memset(&output, 0, sizeof output);
    TAMLIN_SetDeviceConfig(handle, TAMLIN_CMD_STATUS, &input, &output);
}

bool CSendSmartCardMgr::UnInit()
{
    if (!m_bInit)
        return false;
    if (m_struReaderInfo.nReaderType != kUsbIssuerReaderType)
        return false;
    while (!m_dequeHandles.empty()) {
        const int32_t handle = m_dequeHandles.front();
        m_dequeHandles.pop_front();
        if (!TAMLIN_Logout(handle))
            return false;
    }
    const bool cleaned = TAMLIN_Cleanup() != 0;
    m_bInit = false;
    return cleaned;
}

} // namespace Doorward
