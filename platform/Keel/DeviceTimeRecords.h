#pragma once

#include <cstddef>
#include <cstdint>

// Date and time records of the device network library, shared by the time conversions and
// the device stand-ins. The layout is the devices' wire layout: packed, little-endian.
#pragma pack(push, 1)

struct tagQUIL_TIME_EX {
    uint16_t wYear;
    uint8_t byMonth;
    uint8_t byDay;
    uint8_t byHour;
    uint8_t byMinute;
    uint8_t bySecond;
    uint8_t byRes; // spare
};

struct tagQUIL_DATE_ {
    uint16_t wYear;
    uint8_t byMonth;
    uint8_t byDay;
};

#pragma pack(pop)

static_assert(sizeof(tagQUIL_TIME_EX) == 8, "device time record is 8 bytes");
static_assert(offsetof(tagQUIL_TIME_EX, byMonth) == 2 && offsetof(tagQUIL_TIME_EX, bySecond) == 6,
              "device time record layout");
static_assert(sizeof(tagQUIL_DATE_) == 4, "device date record is 4 bytes");
static_assert(offsetof(tagQUIL_DATE_, byMonth) == 2 && offsetof(tagQUIL_DATE_, byDay) == 3,
              "device date record layout");
