#include "logical/Auxiliary/SerialportMgr.h"

namespace Doorward {
namespace {
const unsigned int kBaudRates[CSerialportMgr::kBaudRateCount] = {
    75, 110, 134, 150, 300, 600, 1200, 1800, 2400, 4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200, 128000};
}

QString CSerialportMgr::GetBaudRateText(int index) const
{
    if (index < 0 || index >= kBaudRateCount)
        return QString();
    return QString::number(kBaudRates[index]);
}

unsigned int CSerialportMgr::GetBaudRate(int index) const
{
    if (index < 0 || index >= kBaudRateCount)
        return 19200;
    return kBaudRates[index];
}

} // namespace Doorward
