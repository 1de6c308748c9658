#include "logical/Auxiliary/CardSenderMgr.h"

#include "Keel/Log.h"

#include <QCoreApplication>
#include <QStringList>

namespace Doorward {
namespace {

// Reads a decimal unsigned number; false for anything else.
bool ReadUnsigned(const QString& text, uint32_t& value)
{
    bool ok = false;
    const uint number = text.toUInt(&ok, 10);
    if (!ok || text.isEmpty() || text.startsWith('+') || text.startsWith('-'))
        return false;
    value = number;
    return true;
}

} // namespace

bool FindDeskParams(int paramsType, ParamsConfigRow& row, bool& found)
{
    found = false;
    std::vector<ParamsConfigRow> rows;
    if (!ParamsConfigSession::QueryParamsConfig(rows, std::string()))
        return false;
    for (const ParamsConfigRow& r : rows) {
        if (r.ParamsType == paramsType && r.DeviceGUID.empty()) {
            row = r;
            found = true;
            return true;
        }
    }
    return true;
}

bool StoreDeskParams(int paramsType, const std::string& content)
{
    ParamsConfigRow row;
    bool found = false;
    if (!FindDeskParams(paramsType, row, found))
        return false;
    row.ParamsType = paramsType;
    row.DeviceGUID.clear();
    row.ParamsContent = content;
    return found ? ParamsConfigSession::ModifyParamsContent(row) : ParamsConfigSession::AddParamsConfig(row);
}

CCardSenderMgr::CCardSenderMgr()
{
    m_mapConnectType.insert(0, 0);
    m_mapConnectType.insert(1, 1);
    m_mapConnectType.insert(2, 0);
    m_mapConnectType.insert(3, 0);
}

QString CCardSenderMgr::GetReaderModelName(int index) const
{
    switch (index) {
    case 0:
        return tr("QX-R7M200-T4");
    case 1:
        return tr("QX-R7M200-Q");
    case 2:
        return tr("QX-R7M200-T4W");
    case 3:
        return tr("QX-R7M280-T4W");
    default:
        return QString();
    }
}

int CCardSenderMgr::GetConnectType(int modelIndex) const
{
    return m_mapConnectType.value(modelIndex, 0);
}

QString CCardSenderMgr::GetConnectTypeName(int connectType) const
{
    static const QString usb = tr("USB");
    static const QString serial = tr("Serialport");
    if (connectType == 0)
        return usb;
    if (connectType == 1)
        return serial;
    return QString();
}

int CCardSenderMgr::GetConnectTypeByName(const QString& name) const
{
    return name == GetConnectTypeName(1) ? 1 : 0;
}

QString CCardSenderMgr::GetCardNoTypeName(int cardNoType) const
{
    if (cardNoType == 0)
        return tr("Wiegand 34");
    if (cardNoType == 1)
        return tr("Wiegand");
    return QString();
}

ParamsConfigRow CCardSenderMgr::GetDefaultCardSenderParams() const
{
    ParamsConfigRow row;
    row.ParamsType = kParamsType;
    row.ParamsContent = "0|0|1|" + std::to_string(GetBaudRate(kDefaultBaudRateIndex)) + "|500|1|0|0|0||255";
    return row;
}

std::string CCardSenderMgr::FormatCardSenderParams(const Swipedesk::struCardReaderInfo& info)
{
    QStringList sectors;
    for (unsigned int sector : info.vecSectors)
        sectors << QString::number(sector);
    QStringList items;
    items << QString::number(info.nReaderType) << QString::number(info.nConnectType)
          << QString::number(info.nSerialPort) << QString::number(info.nBaudRate) << QString::number(info.nTimeout)
          << QString::number(info.nBuzzer) << QString::number(info.nCardNoType) << QString::number(info.nEncryptM1Card)
          << QString::number(info.nSectorCount) << sectors.join(',') << QString::number(info.nCardType);
    return items.join('|').toStdString();
}

bool CCardSenderMgr::ParseCardSenderParams(const ParamsConfigRow& row, Swipedesk::struCardReaderInfo& info) const
{
    const QStringList items = QString::fromStdString(row.ParamsContent).split('|');
    if (items.size() != 11)
        return false;
    uint32_t values[11] = {};
    for (int i = 0; i < 11; ++i) {
        if (i != 9 && !ReadUnsigned(items[i], values[i]))
            return false;
    }
    if (!items[9].isEmpty()) {
        for (const QString& part : items[9].split(','))
            info.vecSectors.push_back(static_cast<unsigned int>(part.toInt()));
    }
    info.nReaderType = values[0];
    info.nConnectType = values[1];
    info.nSerialPort = values[2];
    info.nBaudRate = values[3];
    info.nTimeout = values[4];
    info.nBuzzer = values[5];
    info.nCardNoType = values[6];
    info.nEncryptM1Card = values[7];
    info.nSectorCount = values[8];
    info.nCardType = values[10];
    return true;
}

bool CCardSenderMgr::GetCardSenderInfo(Swipedesk::struCardReaderInfo& info)
{
    ParamsConfigRow row;
    bool found = false;
    if (!FindDeskParams(kParamsType, row, found)) {
        KLOG_ERROR("quillby", "CCardSenderMgr::GetCardSenderInfo get card sender info failed.");
        return false;
    }
    if (!found) {
        row = GetDefaultCardSenderParams();
        if (!ParamsConfigSession::AddParamsConfig(row)) {
            KLOG_ERROR("quillby", "CCardSenderMgr::GetCardSenderInfo insert the database failed.");
            return false;
        }
    }
    return ParseCardSenderParams(row, info);
}

bool CCardSenderMgr::SetCardSenderInfo(const Swipedesk::struCardReaderInfo& info)
{
    if (!StoreDeskParams(kParamsType, FormatCardSenderParams(info))) {
        KLOG_ERROR("quillby", "CCardSenderMgr::SetCardSenderInfo update the database failed.");
        return false;
    }
    return true;
}

} // namespace Doorward
