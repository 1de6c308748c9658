#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/DeviceAlarmDataConvert.h"

#include "Keel/Singleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Doorward;

CACSAlarmDataConvert& Acs()
{
    return *Keel::CSingleton<CACSAlarmDataConvert>::Instance();
}

CDeviceAlarmDataConvert& Dev()
{
    return *Keel::CSingleton<CDeviceAlarmDataConvert>::Instance();
}

std::vector<int> Keys(const EventTextMap& table)
{
    std::vector<int> keys;
    for (const auto& row : table)
        keys.push_back(row.first);
    return keys;
}

struct CountRow {
    int key;
    size_t count;
    int first;
    int last;
};

TEST(EventTexts, CountsPerCategoryAndMajorType)
{
    for (const CountRow& row :
         {CountRow{0, 107, 0, 106}, CountRow{1, 12, 0, 11}, CountRow{2, 82, 0, 83}, CountRow{3, 119, 0, 118}}) {
        SCOPED_TRACE(row.key);
        const EventTextMap& t = Acs().GetTextTable(row.key);
        EXPECT_EQ(t.size(), row.count);
        EXPECT_EQ(t.begin()->first, row.first);
        EXPECT_EQ(t.rbegin()->first, row.last);
    }
    for (const CountRow& row : {CountRow{1, 36, 0x400, 0x425}, CountRow{2, 58, 0x27, 0x436},
                                CountRow{3, 43, 0x50, 0x41E}, CountRow{5, 123, 0x1, 0x8D}}) {
        SCOPED_TRACE(row.key);
        const EventTextMap& t = Dev().GetTextTable(row.key);
        EXPECT_EQ(t.size(), row.count);
        EXPECT_EQ(t.begin()->first, row.first);
        EXPECT_EQ(t.rbegin()->first, row.last);
    }
    EXPECT_EQ(Keys(Acs().GetCategoryTable()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Keys(Dev().GetMajorTypeTable()), (std::vector<int>{1, 2, 3, 5}));
    for (int other : {-1, 4, 6})
        EXPECT_TRUE(Dev().GetTextTable(other).empty()) << other;
    for (int other : {-1, 4})
        EXPECT_TRUE(Acs().GetTextTable(other).empty()) << other;
}

struct TextRow {
    const char* name;
    int key;
    int code;
    const char* text; // "" for no text
};

TEST(EventTexts, AccessControlTexts)
{
    const TextRow rows[] = {
        {"CategoryName", -2, 3, "Card Reader Event"},
        {"DeviceFirst", 0, 0, "Device Tampering Alarm"},
        {"AlarmInFirst", 1, 0, "Zone Short Circuited Alarm"},
        {"TrailingBlankKept", 0, 27, "Reset Watchdog "},
        {"ReaderTrailingBlank", 3, 68, "Open Door by Legal Card "},
        {"PatrolTwice30", 3, 30, "Patrol Card Authentication Passed"},
        {"PatrolTwice69", 3, 69, "Patrol Card Authentication Passed"},
        {"PermissionDenied60", 3, 60, "Permission denied"},
        {"PermissionDenied62", 3, 62, "Permission denied"},
        {"BlackList65", 3, 65, "Black List"},
        {"BlackList112", 3, 112, "Black List"},
        {"DoorLast", 2, 83, "Swing arm block resume"},
        {"DoorGap69", 2, 69, ""},
        {"DoorGap70", 2, 70, ""},
        {"UnknownCategory", 4, 0, ""},
        {"NegativeCategory", -1, 0, ""},
        {"CodeBeyondTable", 0, 107, ""},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text =
            row.key == -2 ? Acs().GetCategoryTable().at(row.code) : Acs().GetEventText(row.key, row.code);
        EXPECT_EQ(text, QString::fromLatin1(row.text));
    }
}

TEST(EventTexts, DeviceTexts)
{
    const TextRow rows[] = {
        {"MajorName", -2, 5, "Device Event"},
        {"Alarm400", 1, 0x400, "Zone Short Circuited Alarm"},
        {"Exception400", 2, 0x400, "External Power Supply of Control Box Power On"},
        {"Operation400", 3, 0x400, "Remotely Open Door via Software"},
        {"Device69", 5, 0x69, "People and ID card compare passed"},
        {"Device70", 5, 0x70, "People and ID card compare failed"},
        {"WatchdogWithoutBlank", 2, 0x402, "Reset Watchdog"},
        {"AlarmGap420", 1, 0x420, ""},
        {"AlarmGap421", 1, 0x421, ""},
        {"DeviceGap6A", 5, 0x6A, ""},
        {"DeviceGap6F", 5, 0x6F, ""},
        {"DeviceGap79", 5, 0x79, ""},
        {"DeviceGap84", 5, 0x84, ""},
        {"MajorFour", 4, 0x400, ""},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text =
            row.key == -2 ? Dev().GetMajorTypeTable().at(row.code) : Dev().GetEventText(row.key, row.code);
        EXPECT_EQ(text, QString::fromLatin1(row.text));
    }
}

} // namespace
