#include "logical/Personel/SmartCardMgr.h"

#include "logical/Auxiliary/CardSenderMgr.h"

#include "Keel/Log.h"
#include "logical/Database/ParamsConfigSession.h"

#include <cstdlib>
#include <vector>

namespace Doorward {

namespace {

// Splits at every '|', keeping empty parts, so "1||3" keeps its positions.
std::vector<std::string> SplitKeepingEmpty(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

// A part that does not start with a number reads as 0.
int32_t PartAsInt(const std::vector<std::string>& parts, size_t index)
{
    if (index >= parts.size())
        return 0;
    return static_cast<int32_t>(std::strtol(parts[index].c_str(), nullptr, 10));
}

} // namespace

// Nothing is read here: construction runs under the creation lock. Start-up calls Init.
CSmartCardMgr::CSmartCardMgr() = default;

void CSmartCardMgr::Init()
{
    std::vector<ParamsConfigInfo> rows;
    if (!ParamsConfigSession::QueryParamsConfig(rows, std::string())) {
        KLOG_ERROR("ACC", "CSmartCardMgr::Init sql Query error.");
        return;
    }
    for (const ParamsConfigInfo& row : rows) {
        if (row.ParamsType != kParamsType)
            continue;
        m_bStored = true;
        const std::vector<std::string> parts = SplitKeepingEmpty(row.ParamsContent);
        m_eCardMode = static_cast<CardMode>(PartAsInt(parts, 0));
        m_eCardSender = static_cast<CardSenderType>(PartAsInt(parts, 1));
        m_eFingerReader = static_cast<FingerReaderType>(PartAsInt(parts, 2));
        m_eIdReader = static_cast<Swipedesk::IdentificationReaderType>(PartAsInt(parts, 3));
        return;
    }
}

bool CSmartCardMgr::SetCollectDevConfig(CardMode mode, CardSenderType sender, FingerReaderType finger,
                                        Swipedesk::IdentificationReaderType idReader)
{
    ParamsConfigInfo row;
    row.ParamsType = kParamsType;
    row.ParamsContent =
        std::to_string(static_cast<int32_t>(mode)) + "|" + std::to_string(static_cast<int32_t>(sender)) + "|" +
        std::to_string(static_cast<int32_t>(finger)) + "|" + std::to_string(static_cast<int32_t>(idReader));
    // A change over a row that went missing would store nothing yet report done: the row is
    // looked for and added when it is not there.
    if (!StoreDeskParams(kParamsType, row.ParamsContent)) {
        KLOG_ERROR("ACC", m_bStored ? "CSmartCardMgr::SetCollectDevConfig sql Update error."
                                    : "CSmartCardMgr::SetCollectDevConfig sql Insert error.");
        return false;
    }
    m_bStored = true;
    m_eCardMode = mode;
    m_eCardSender = sender;
    m_eFingerReader = finger;
    m_eIdReader = idReader;
    return true;
}

} // namespace Doorward
