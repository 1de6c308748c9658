#pragma once

#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace DoorwardTest {

// Fresh event files with the current week's one open, as the module has them after start.
inline bool OpenCurrentEventDB()
{
    Keel::Testing::ResetSingleton<Doorward::CDatabaseEventQueryOperate>();
    Keel::Testing::ResetSingleton<Doorward::CEventDBConn>();
    return Keel::CSingleton<Doorward::CDatabaseEventQueryOperate>::Instance()->SetCurrentDB(
        Doorward::CEventDBConn::DBNameOf(std::time(nullptr)));
}

// The serial numbers of the device's missing-event rows.
inline std::set<uint32_t> MissingSerials(const std::string& device)
{
    std::vector<Doorward::ACCMissAlarmInfo> rows;
    EXPECT_TRUE(Doorward::EventDBSession::QueryMissEventByDeviceID(rows, device));
    std::set<uint32_t> out;
    for (const auto& r : rows)
        out.insert(r.SerialNo);
    return out;
}

} // namespace DoorwardTest
