#include "controller/Schedule/HolidayDateCheck.h"

namespace Doorward {

int JudgeHolidayDate(const QVector<TesselGUIToolkit::stuHolidayData>& holidayDatas, int& nLine)
{
    for (int i = 0; i < holidayDatas.size(); ++i) {
        if (holidayDatas[i].dateStart > holidayDatas[i].dateEnd) {
            nLine = i + 1;
            return -1;
        }
    }
    for (int i = 0; i < holidayDatas.size(); ++i) {
        for (int j = 0; j < holidayDatas.size(); ++j) {
            if (j == i)
                continue;
            if (holidayDatas[i].dateStart <= holidayDatas[j].dateEnd &&
                holidayDatas[i].dateEnd >= holidayDatas[j].dateStart) {
                nLine = (i + 1) * 256 + (j + 1);
                return -2;
            }
        }
    }
    return 0;
}

} // namespace Doorward
