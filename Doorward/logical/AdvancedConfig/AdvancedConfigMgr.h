#pragma once

#include "Keel/Singleton.h"

#include <vector>

namespace Doorward {

// The advanced functions the operator chose to show as tabs, kept as one settings row.
class AdvancedConfigMgr : public Keel::CSingleton<AdvancedConfigMgr> {
public:
    void Init();
    void GetAdvancedConfigInfo(std::vector<int>& out) const;
    bool SetAdvancedConfigInfo(const std::vector<int>& ids);

private:
    friend class Keel::CSingleton<AdvancedConfigMgr>;
    AdvancedConfigMgr();

    std::vector<int> m_vecIds;
    bool m_bStored = false;
};

} // namespace Doorward
