#pragma once

#include "Viewhub/IAbstractAttendanceManager.h"

namespace Viewhub {

// The attendance settings of the simulated site's readers.
class CSiteAttendanceManager : public orvane::IAbstractAttendanceManager {
public:
    int GetAttendancePoint(const std::string& readerGuid) override;
};

} // namespace Viewhub
