#include "controller/Schedule/HolidayDateCheck.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using TesselGUIToolkit::stuHolidayData;

TEST(HolidayDateCheckTest, ReversedAndSharedDaysAreFoundWithTheirLines)
{
    using Span = std::pair<int, int>; // days of May
    struct Row {
        const char* name;
        std::vector<Span> spans;
        int result;
        int line = 0;
    };
    const Row rows[] = {
        {"no holidays", {}, 0},
        {"one day", {{5, 5}}, 0},
        {"adjacent days", {{1, 2}, {3, 4}}, 0},
        {"sharing the 3rd", {{1, 3}, {3, 5}}, -2, 1 * 256 + 2},
        {"third starts after it ends", {{1, 2}, {10, 11}, {6, 5}}, -1, 3},
        {"reversed wins over an earlier overlap", {{1, 3}, {2, 4}, {9, 8}}, -1, 3},
        {"second and seventh", {{1, 1}, {3, 4}, {6, 6}, {8, 8}, {10, 10}, {12, 12}, {4, 5}}, -2, 2 * 256 + 7},
        {"one inside another", {{1, 1}, {10, 20}, {12, 13}}, -2, 2 * 256 + 3},
    };
    for (const Row& row : rows) {
        QVector<stuHolidayData> holidays;
        for (const Span& span : row.spans) {
            stuHolidayData holiday;
            holiday.dateStart = QDate(2026, 5, span.first);
            holiday.dateEnd = QDate(2026, 5, span.second);
            holidays.append(holiday);
        }
        const QVector<stuHolidayData> before = holidays;
        int line = 0;
        EXPECT_EQ(Doorward::JudgeHolidayDate(holidays, line), row.result) << row.name;
        EXPECT_EQ(line, row.line) << row.name;
        EXPECT_EQ(holidays.size(), before.size()) << row.name;
    }
}
