#pragma once

#include "Keel/NonThreadSafe.h"
#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <QObject>

#include <atomic>
#include <map>
#include <string>

namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

// Keeps the host's call-signalling connection (video intercom listening) open to every device
// the host manages that is logged in, following the host's device and device-list notices.
// The host notifies on its own thread: each notice is taken on the manager's (GUI) thread,
// and a notice still queued when UnInit runs is dropped, so the map is only ever touched there.
// Reached as Keel::CSingleton<CVideoIntercomCallSignalManager>::Instance().
class CVideoIntercomCallSignalManager : public QObject,
                                        public Keel::CSingleton<CVideoIntercomCallSignalManager>,
                                        public Keel::CNoncopyable,
                                        public Keel::CNonThreadSafe,
                                        public orvane::IAbstractZebDeviceObserver,
                                        public orvane::IAbstractZebDeviceManagerObserver {
    Q_OBJECT
    friend class Keel::CSingleton<CVideoIntercomCallSignalManager>;

public:
    // Starts listening on every logged-in device and subscribes; nothing without a host device
    // manager (logged).
    void Init();
    void UnInit();
    bool IsInit() const { return m_bInit; }

    // Device GUID -> login (-1: known, not logged in).
    std::map<std::string, int> GetListenedDevices() const { return m_mapListened; }

    void OnNotifyAbstractZebDeviceManager(const orvane::IAbstractZebDeviceManagerObserver::Param& param);
    void OnNotifyAbstractZebDevice(const orvane::IAbstractZebDeviceObserver::Param& param);

    // Host notices, on the host's thread: queued to the manager's thread.
    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override;
    void OnNotify(const orvane::IAbstractZebDeviceObserver::Param& param) override;

private:
    CVideoIntercomCallSignalManager();
    ~CVideoIntercomCallSignalManager() override;

    bool m_bInit = false;
    // Counts the Init/UnInit rounds; a queued notice of an earlier round is dropped. Moved on
    // the GUI thread and read on the host's notice thread.
    std::atomic<unsigned> m_uRound{0};
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    std::map<std::string, int> m_mapListened;
};

} // namespace Doorward
