#pragma once

#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <QMetaType>

#include <string>

namespace Viewhub {

// A device notice as the pages receive it in queued signals. Its kind is the raw kind plus
// one: 1 information available or online, 2 unavailable, 3 offline, 8 renamed (GetName holds
// the new name), 36 relays and floors rebuilt.
class CZebDeviceEvent {
public:
    CZebDeviceEvent() = default;
    explicit CZebDeviceEvent(const orvane::IAbstractZebDeviceObserver::Param& param)
        : m_strDeviceGUID(param.strDeviceGUID), m_strName(param.strName), m_nType(param.nType + 1)
    {
    }
    std::string GetDeviceGUID() const { return m_strDeviceGUID; }
    std::string GetName() const { return m_strName; }
    int GetType() const { return m_nType; }

private:
    std::string m_strDeviceGUID;
    std::string m_strName;
    int m_nType = 0;
};

// A device-list notice: 1 a device was added, 2 deleted (the raw kind plus one).
class CZebDeviceManagerEvent {
public:
    CZebDeviceManagerEvent() = default;
    explicit CZebDeviceManagerEvent(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
        : m_strDeviceGUID(param.strDeviceGUID), m_nType(param.nType + 1)
    {
    }
    std::string GetDeviceGUID() const { return m_strDeviceGUID; }
    int GetType() const { return m_nType; }

private:
    std::string m_strDeviceGUID;
    int m_nType = 0;
};

} // namespace Viewhub

Q_DECLARE_METATYPE(Viewhub::CZebDeviceEvent)
Q_DECLARE_METATYPE(Viewhub::CZebDeviceManagerEvent)
