#include "logical/Auxiliary/IDCardReadMgr.h"

#include "logical/Auxiliary/CardSenderMgr.h"

#include "Keel/Log.h"

#include <QStringList>

namespace Doorward {

CIDCardReadMgr::CIDCardReadMgr()
{
    Init();
}

void CIDCardReadMgr::Init()
{
    ParamsConfigRow row;
    bool found = false;
    if (!FindDeskParams(kParamsType, row, found)) {
        KLOG_ERROR("ACC", "CIDCardReadMgr::Init sql Query error.");
        return;
    }
    if (!found)
        return;
    m_bHasConfig = true;
    const QStringList items = QString::fromStdString(row.ParamsContent).split('|');
    auto item = [&items](int i) { return i < items.size() ? items[i].toInt() : 0; };
    m_bFingerVerify = item(0) != 0;
    m_eReaderType = static_cast<Swipedesk::IdentificationReaderType>(item(1));
    m_iContrastTimeout = item(2);
    m_iContrastLevel = item(3);
}

bool CIDCardReadMgr::SetCollectDevConfig(bool fingerVerify, Swipedesk::IdentificationReaderType readerType,
                                         int contrastTimeout, int contrastLevel)
{
    const bool comparing = readerType == Swipedesk::IDReaderFinger;
    const int timeout = comparing ? contrastTimeout : m_iContrastTimeout;
    const int level = comparing ? contrastLevel : m_iContrastLevel;
    const std::string content = std::string(fingerVerify ? "1" : "0") + "|" +
                                std::to_string(static_cast<int>(readerType)) + "|" + std::to_string(timeout) + "|" +
                                std::to_string(level);
    // The row is found afresh: a save over a row that has gone adds it again.
    if (!StoreDeskParams(kParamsType, content)) {
        KLOG_ERROR("ACC", m_bHasConfig ? "CIDCardReadMgr::SetCollectDevConfig sql Update error."
                                       : "CIDCardReadMgr::SetCollectDevConfig sql Insert error.");
        return false;
    }
    m_bHasConfig = true;
    m_bFingerVerify = fingerVerify;
    m_eReaderType = readerType;
    m_iContrastTimeout = timeout;
    m_iContrastLevel = level;
    return true;
}

void CIDCardReadMgr::FillReaderInfo(Swipedesk::struCardReaderInfo& info) const
{
    info.nReaderType = static_cast<uint32_t>(m_eReaderType);
    info.bFingerVerify = m_bFingerVerify;
    info.nContrastTimeout = static_cast<uint32_t>(m_iContrastTimeout);
    info.nContrastLevel = static_cast<uint32_t>(m_iContrastLevel);
}

} // namespace Doorward
