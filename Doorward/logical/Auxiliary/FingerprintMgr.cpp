#include "logical/Auxiliary/FingerprintMgr.h"

#include "Keel/Log.h"

#include <QStringList>

namespace Doorward {

QString CFingerprintMgr::GetDeviceTypeName(int model) const
{
    static const char* const names[] = {"QX-R7M910-P", "QX-R7M400-P", "QX-R7M920-P", "QX-R7M930-P",
                                        "QX-R7M420-P", "QX-R7M281-P", "QX-R7M430-P"};
    if (model < 1 || model > 7)
        return QString();
    return QString::fromLatin1(names[model - 1]);
}

ParamsConfigRow CFingerprintMgr::GetDefaultFingerprintParams() const
{
    ParamsConfigRow row;
    row.ParamsType = kParamsType;
    row.ParamsContent = "1|1|" + std::to_string(GetBaudRate(kDefaultBaudRateIndex)) + "|20000";
    return row;
}

bool CFingerprintMgr::ParseFingerprintParams(const ParamsConfigRow& row, Ridgescan::struRidgescanInfo& info) const
{
    const QStringList items = QString::fromStdString(row.ParamsContent).split('|');
    if (items.size() != 4)
        return false;
    uint32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = items[i].toUInt(&ok, 10);
        if (!ok || items[i].startsWith('+') || items[i].startsWith('-'))
            return false;
    }
    info.nDeviceType = values[0];
    info.nSerialPort = values[1];
    info.nBaudRate = values[2];
    info.nTimeout = values[3];
    return true;
}

bool CFingerprintMgr::GetFingerprintInfo(Ridgescan::struRidgescanInfo& info)
{
    ParamsConfigRow row;
    bool found = false;
    if (!FindDeskParams(kParamsType, row, found)) {
        KLOG_ERROR("quillby", "CFingerprintMgr::GetFingerprintInfo query the databse failed.");
        return false;
    }
    if (!found) {
        row = GetDefaultFingerprintParams();
        if (!ParamsConfigSession::AddParamsConfig(row)) {
            KLOG_ERROR("quillby", "CFingerprintMgr::GetFingerprintInfo insert the databse failed.");
            return false;
        }
    }
    return ParseFingerprintParams(row, info);
}

bool CFingerprintMgr::SetFingerprintInfo(const Ridgescan::struRidgescanInfo& info)
{
    const std::string content = std::to_string(info.nDeviceType) + "|" + std::to_string(info.nSerialPort) + "|" +
                                std::to_string(info.nBaudRate) + "|" + std::to_string(info.nTimeout);
    if (!StoreDeskParams(kParamsType, content)) {
        KLOG_ERROR("quillby", "CFingerprintMgr::SetFingerprintInfo update the databse failed.");
        return false;
    }
    return true;
}

} // namespace Doorward
