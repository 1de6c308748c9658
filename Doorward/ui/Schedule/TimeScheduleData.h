#pragma once

#include <QMap>
#include <QMetaType>
#include <QTime>

#include <vector>

namespace Doorward {

// One segment of the module's own week editor: a span of a day and the card-reader
// authentication mode that applies in it.
struct TimeScheduleData {
    // Authentication modes 2 to 24 and 100; other values have no text and a fallback colour.
    enum ScheduleItemType : int {
        SwingCardAndPasswordType = 2,
        SwingCardType = 3,
        SwingCardOrPasswordType = 4,
        FingerPrintType = 5,
        PasswordAndFingerPrintType = 6,
        SwingCardOrFingerPrintType = 7,
        SwingCardAndFingerPrintType = 8,
        SwingCardAndPasswordAndFingerPrintType = 9,
        FaceOrFingerPrintOrSwingCardOrPwdType = 10,
        FaceAndFingerPrint = 11,
        FaceAndPwd = 12,
        FaceAndSwingCard = 13,
        Face = 14,
        IDAndPwd = 15,
        FingerPrintOrPwd = 16,
        IDAndFingerPrint = 17,
        IDAndFingerPrintAndPwd = 18,
        FaceAndFingerPrintAndSwingCard = 19,
        FaceAndFingerPrintAndPwd = 20,
        IDAndFace = 21,
        FaceOrFaceAndSwingCard = 22,
        FingerPrintOrFace = 23,
        SwipecardOrFaceOrPwd = 24,
        ResrvedType = 100,
    };

    TimeScheduleData() = default;
    TimeScheduleData(const QTime& tmStart, const QTime& tmStop, ScheduleItemType eType)
        : start(tmStart), stop(tmStop), type(eType)
    {
    }

    QTime start;
    QTime stop;
    ScheduleItemType type = SwingCardAndPasswordType;

    bool operator==(const TimeScheduleData& other) const
    {
        return start == other.start && stop == other.stop && type == other.type;
    }
};

// A week of the editor: row index (0 Monday ... 6 Sunday, 7 the holiday row) to its segments.
using TimeScheduleWeek = QMap<int, std::vector<TimeScheduleData>>;

// Registers the mode type under the name the editor's queued signals use.
void RegisterTimeScheduleItemType();

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::TimeScheduleData::ScheduleItemType)
