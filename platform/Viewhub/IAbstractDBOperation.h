#pragma once

#include <QString>
#include <string>
#include <vector>

namespace orvane {

// Database import served by the module to the host. Slot order is binding.
class IAbstractDBOperation {
public:
    virtual ~IAbstractDBOperation() {}
    virtual bool ImportDB(const QString& path) = 0;
    virtual void GetDBNames(std::vector<std::string>& names) = 0;
};

} // namespace orvane
