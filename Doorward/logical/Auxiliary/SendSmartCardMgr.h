#pragma once

#include "Swipedesk/Swipedesk.h"
#include "Tamlin/Tamlin.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <string>

namespace Doorward {

// The USB smart-card issuing devices: finds them on the bus, logs in to each accepted one and
// writes a prepared card block to the first. All on the GUI thread; it shows nothing itself.
class CSendSmartCardMgr : public QObject {
    Q_OBJECT

public:
    static constexpr size_t kCardBlockSize = TAMLIN_CARD_BLOCK_SIZE;

    // Created without a parent (the argument is not used); the creator deletes it.
    explicit CSendSmartCardMgr(QObject* parent = nullptr);
    ~CSendSmartCardMgr() override;

    // Logs in to every accepted device (only for reader type 2). False when already logged in,
    // for another reader type, or when no login succeeded. On success SignalLogined is the last
    // thing done: a receiver may write, log out and delete the manager inside it.
    bool Init(Swipedesk::struCardReaderInfo info);
    // Writes the 2,312-byte block to the first device logged in; the device then gets the
    // status record of the write's outcome.
    bool DownloadConfig(const uint8_t* pBlock);
    // Logs out of all devices and releases the library. A failed logout returns false at once,
    // keeping the handles after it (a later UnInit continues with them).
    bool UnInit();

    static void EnumDeviceCallBack(TAMLIN_DEVICE_INFO* pDevice, void* pUser);

    bool IsLogined() const { return m_bInit; }
    size_t HandleCount() const { return m_dequeHandles.size(); }

signals:
    void SignalLogined();

private:
    void LoginDevices();
    void WriteStatus(int handle, bool bWritten);

    bool m_bInit = false;
    Swipedesk::struCardReaderInfo m_struReaderInfo;
    std::deque<TAMLIN_DEVICE_INFO> m_dequeDevices;
    std::deque<int32_t> m_dequeHandles;
    // The login password: a setting of the installation (see Keel/Secrets.h), never logged.
    std::string m_strLoginPassword;
};

} // namespace Doorward
