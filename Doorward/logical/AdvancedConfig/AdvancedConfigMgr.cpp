#include "logical/AdvancedConfig/AdvancedConfigMgr.h"

#include "Keel/Log.h"
#include "logical/Database/ParamsConfigSession.h"

#include <cstdlib>
#include <string>

namespace Doorward {
namespace {
constexpr int kAdvancedConfigType = 9;
}

AdvancedConfigMgr::AdvancedConfigMgr()
{
    Init();
}

void AdvancedConfigMgr::Init()
{
    m_vecIds.clear();
    std::vector<ParamsConfigInfo> rows;
    if (!ParamsConfigSession::QueryParamsConfig(rows, std::string())) {
        KLOG_ERROR("err", "AdvancedConfigMgr::Init sql Query error.");
        return;
    }
    for (const ParamsConfigInfo& row : rows) {
        if (row.ParamsType != kAdvancedConfigType)
            continue;
        m_bStored = true;
        // Empty parts are kept; text that is not a number reads as 0.
        const std::string& text = row.ParamsContent;
        size_t start = 0;
        while (true) {
            const size_t bar = text.find('|', start);
            const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            m_vecIds.push_back(static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        break;
    }
}

void AdvancedConfigMgr::GetAdvancedConfigInfo(std::vector<int>& out) const
{
    out = m_vecIds;
}

bool AdvancedConfigMgr::SetAdvancedConfigInfo(const std::vector<int>& ids)
{
    ParamsConfigInfo row;
    row.ParamsType = kAdvancedConfigType;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            row.ParamsContent += "|";
        row.ParamsContent += std::to_string(ids[i]);
    }
    if (m_bStored) {
        if (!ParamsConfigSession::ModifyParamsContent(row)) {
            KLOG_ERROR("ACC", "ADVANCEFUNCONFIG::ADVANCEFUNCONFIG sql Update error.");
            return false;
        }
    } else if (!ParamsConfigSession::AddParamsConfig(row)) {
        KLOG_ERROR("ACC", "ADVANCEFUNCONFIG::ADVANCEFUNCONFIG sql Insert error.");
        return false;
    }
    m_bStored = true;
    // What was stored is what the next reader gets.
    m_vecIds = ids;
    return true;
}

} // namespace Doorward
