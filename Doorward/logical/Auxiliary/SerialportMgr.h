#pragma once

#include <QObject>
#include <QString>

namespace Doorward {

// The serial baud rates the enrolment devices offer, by index.
class CSerialportMgr : public QObject {
    Q_OBJECT

public:
    static constexpr int kBaudRateCount = 18;
    static constexpr int kDefaultBaudRateIndex = 13; // 19200

    // Empty for an index outside the table.
    QString GetBaudRateText(int index) const;
    // 19200 for an index outside the table.
    unsigned int GetBaudRate(int index) const;
};

} // namespace Doorward
