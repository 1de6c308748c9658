/*
 * Checks the table that ties event codes to a place, a major and a minor index, and to a resource
 * type. Chosen codes, among them some just outside the blocks, go through both conversions. A
 * second test walks the table from the other side, turning places into codes and back again.
 */
#include "logical/ACSEvent/EventCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace Doorward;

// The resource holds this before the conversion, so a row expecting it shows that the caller's
// value was left alone. That works only while no resource constant expected below is 0.
constexpr int kPreset = 0;

// The defaults describe a code without place or resource, so a row such as Zero gives just a name
// and a code. The name becomes part of the test's name and must be unique, with letters, digits or
// underscores only.
struct CodeRow {
    std::string name;
    int code = 0;
    int major = -1;
    int minor = -1;
    int resource = kPreset; // kPreset: the conversion leaves the caller's value
};

class EventCodeTable : public ::testing::TestWithParam<CodeRow> {};

TEST_P(EventCodeTable, ConvertsToPlaceAndResource)
{
    const CodeRow& row = GetParam();
    // No row expects 99, so an unknown code passes only if the conversion really writes -1 to
    // both.
    int major = 99, minor = 99;
    ConvertEventCodeToMajorMinor(&major, &minor, &row.code);
    EXPECT_EQ(major, row.major);
    EXPECT_EQ(minor, row.minor);
    int resource = kPreset;
    ConvertEventCodeToResourceType(&resource, &row.code);
    EXPECT_EQ(resource, row.resource);
}

// Places cannot be computed from codes: 0x1037f lies 126 above 0x10301 but has minor 106, and
// 0x10318 from the same block has major 1. ReaderOutsideTable shows that a code without a place
// can still have a resource.
INSTANTIATE_TEST_SUITE_P(Codes, EventCodeTable,
                         ::testing::Values(CodeRow{"FirstDeviceCode", 0x10301, 0, 0, kResourceDevice},
                                           CodeRow{"DeviceAlarmInCode", 0x1032a, 0, 39, kResourceAlarmIn},
                                           CodeRow{"LastDeviceCode", 0x1037f, 0, 106, kResourceDevice},
                                           CodeRow{"AlarmInput", 0x10318, 1, 3, kResourceAlarmIn},
                                           CodeRow{"CaseSensor", 0x90002, 1, 7, kResourceCaseSensor},
                                           CodeRow{"DoorCode", 0x30706, 2, 39, kResourceDoor},
                                           CodeRow{"DoorWithoutResource", 0x10354, 2, 41, kPreset},
                                           CodeRow{"LastDoorCode", 0x3100c, 2, 83, kResourceDoor},
                                           CodeRow{"ReaderCode", 0x30b04, 3, 0, kResourceCardReader},
                                           CodeRow{"ReaderCodeOnDoor", 0x3016d, 3, 118, kResourceDoor},
                                           CodeRow{"ReaderOutsideTable", 0x30501, -1, -1, kResourceCardReader},
                                           CodeRow{"Zero", 0}, CodeRow{"BelowFirstBlock", 0x10300},
                                           CodeRow{"AboveFirstBlock", 0x10380}, CodeRow{"AboveDoorBlock", 0x3100d},
                                           CodeRow{"Negative", -1}),
                         [](const ::testing::TestParamInfo<CodeRow>& info) { return info.param.name; });

// The table is one to one and every code lies in one of the four blocks; each code converts
// back to the place it was listed at.
TEST(EventCodeTableShape, OneToOneWithinTheBlocks)
{
    // Number of minor indexes per major. The last valid one is size - 1, and asking for size
    // itself must give -1.
    const std::map<int, int> sizes = {{0, 107}, {1, 12}, {2, 84}, {3, 119}};
    // Places within those sizes that have no code. They are skipped below, so their -1 never
    // enters the set of seen codes.
    const std::set<std::pair<int, int>> without = {{2, 69}, {2, 70}, {3, 65}};
    std::set<int> seen;
    for (const auto& [major, size] : sizes) {
        SCOPED_TRACE("major " + std::to_string(major));
        EXPECT_EQ(EventCodeOf(major, size), -1) << major;
        for (int minor = 0; minor < size; ++minor) {
            const int code = EventCodeOf(major, minor);
            if (without.count({major, minor})) {
                EXPECT_EQ(code, -1);
                continue;
            }
            ASSERT_NE(code, -1) << major << "/" << minor;
            // The set spans all majors, so a code listed twice fails even when its two places have
            // different majors.
            EXPECT_TRUE(seen.insert(code).second) << std::hex << code;
            const bool inBlock = (code >= 0x10301 && code <= 0x1037f) || (code >= 0x30101 && code <= 0x3100c) ||
                                 (code >= 0x3ff04 && code <= 0x3ff07) || (code >= 0x90001 && code <= 0x90002);
            EXPECT_TRUE(inBlock) << std::hex << code;
            int m = -1, n = -1;
            ConvertEventCodeToMajorMinor(&m, &n, &code);
            EXPECT_EQ(m, major);
            EXPECT_EQ(n, minor);
        }
    }
    // The sizes less the places without a code: 84 - 2 = 82 for major 2 and 119 - 1 = 118 for
    // major 3, 319 codes in all.
    EXPECT_EQ(seen.size(), 107u + 12u + 82u + 118u);
}

} // namespace
