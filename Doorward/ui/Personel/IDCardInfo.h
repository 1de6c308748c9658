#pragma once

#include "Tamlin/TamlinRecords.h"

#include <QMetaType>
#include <QString>

namespace Doorward {

// The texts read from an identity card's record; the fourth field is never filled.
struct IDCardInfo {
    QString name;
    QString sex;
    QString birthDate; // "yyyy-MM-dd"
    QString reserved;
    QString address;
    QString number;
    QString englishName;
    QString nationality;
};

} // namespace Doorward

// The reader's record travels by value in queued signals.
Q_DECLARE_METATYPE(TAMLIN_CERTIFICATE_INFO)
