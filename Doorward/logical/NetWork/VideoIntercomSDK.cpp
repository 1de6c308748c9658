#include "logical/NetWork/VideoIntercomSDK.h"

#include "HostPointerHolder.h"

#include <QStringList>

namespace Doorward {

CVideoIntercomSDK::CVideoIntercomSDK() : m_pDeviceManager(CHostPointerHolder::Instance()->GetDeviceManager()) {}

orvane::IAbstractZebDeviceManager* CVideoIntercomSDK::GetDeviceManager()
{
    // Created before the host's hand-over, the service takes the manager once it is there.
    if (!m_pDeviceManager)
        m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    return m_pDeviceManager;
}

bool CVideoIntercomSDK::ParseCallNumber(const QString& callNumber, QUIL_VIDEO_CALL_RECORD& command) const
{
    if (callNumber.isEmpty())
        return true;
    const QStringList parts = callNumber.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    uint32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        values[i] = part.toUInt(&ok, 10);
        if (!ok)
            return false;
    }
    if (values[0] > 0xFFFF || values[1] > 0xFFFF || values[2] > 0xFFFF || values[3] / 100 > 0xFFFF)
        return false;
    command.location1 = static_cast<uint16_t>(values[0]);
    command.location2 = static_cast<uint16_t>(values[1]);
    command.location3 = static_cast<uint16_t>(values[2]);
    command.floorNo = static_cast<uint16_t>(values[3] / 100);
    command.roomNo = static_cast<uint16_t>(values[3] % 100);
    return true;
}

} // namespace Doorward
