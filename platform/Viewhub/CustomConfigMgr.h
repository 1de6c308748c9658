#pragma once

#include "Keel/Singleton.h"

#include <map>
#include <mutex>
#include <string>

namespace Viewhub {

// The host's custom configuration: numbered settings as texts. A key that was never set
// reads as an empty text, and each reader applies its own default.
// Reached as Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance(); safe from any thread.
class CCustomConfigMgr {
public:
    // Keys the access-control module reads.
    static constexpr int kKeyMaxPersonelCount = 28;
    static constexpr int kKeyMaxCardCount = 29;

    std::string GetCustomValue(int key) const;
    // For the host and tests; an empty value unsets the key.
    void SetCustomValue(int key, const std::string& value);

private:
    mutable std::mutex m_mutex;
    std::map<int, std::string> m_values;
};

} // namespace Viewhub
