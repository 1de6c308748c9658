#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

namespace Doorward {

// One access event in the form the event pages and the backup show it.
struct AlarmDisplayRecord {
    int32_t iAlarmId = -1;
    QString strPersonId;
    QString strEventType;
    QString strCardHolder;
    QString strReaderType;
    QString strCardNo;
    QString strMac;
    QDateTime dtTime;
    QString strSource;
    QString strPicUrl;
    QString strPicUrl2;
    QString strDirection;
    QString strCardType;
    std::string PicChannel;
    int32_t iTrigCamera = -1;
    int32_t iSwipeCardType = 0;
    int32_t iSerialNo = 0;
    int32_t iEventType = 0;
    QString strEventId;
    QString strBirth;
    QString strAddress;
    QString strIssuingAuthority;
    QString strStartDate;
    QString strEndDate;
    int32_t iSex = 1;
    int32_t iNation = 1;
    int32_t iTermOfValidity = 0;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::AlarmDisplayRecord)
