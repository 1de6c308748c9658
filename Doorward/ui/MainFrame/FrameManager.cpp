/*
 * Runs a list of page factories and keeps the resulting pages in one list, in creation order.
 * CreateFrames records the main frame and passes each page it gets to AddFrame; the lookups and
 * GetFrames then read the same list. Page switching goes the other way, as an event sent to the
 * recorded main frame, so it has no effect until CreateFrames has run.
 */
#include "ui/MainFrame/FrameManager.h"

#include "ui/MainFrame/CustomEvent.h"
#include "ui/AccessGroup/AccessGroupFrame.h"
#include "ui/AdvancedConfig/AdvancedConfigFrame.h"
#include "ui/MainFrame/GuideHelpFrame.h"
#include "ui/MainFrame/LonePageFrame.h"
#include "ui/Schedule/ScheduleTemplate.h"
#include "ui/InformationQuery/InformationQueryFrame.h"
#include "ui/InterCom/InterComFrame.h"
#include "ui/Personel/OrgnizationFrame.h"

#include <QCoreApplication>

namespace Doorward {

namespace {
std::vector<CFrameManager::FrameFactory>& TestFactories()
{
    // Being local to the function, the list is built on first use, so a test may set it at any
    // time without depending on the order of static initialisation.
    static std::vector<CFrameManager::FrameFactory> factories;
    return factories;
}
} // namespace

CFrameManager::CFrameManager() = default;

// Frees only the list: the pages are deleted through DestroyFrames.
CFrameManager::~CFrameManager() = default;

std::vector<CFrameManager::FrameFactory> CFrameManager::DefaultFactories()
{
    // Organisation, schedule template, access group and advanced configuration pages, then the
    // intercom and information query pages, then help. A page the host asked to see alone
    // comes after the intercom page.
    return {
        [] { return static_cast<CBaseFrame*>(new COrgnizationFrame(nullptr)); },
        [] { return static_cast<CBaseFrame*>(new CScheduleTemplate(nullptr)); },
        [] { return static_cast<CBaseFrame*>(new CAccessGroupFrame(nullptr)); },
        [] { return static_cast<CBaseFrame*>(new CAdvancedConfigFrame(nullptr)); },
        [] { return static_cast<CBaseFrame*>(new CInterComFrame(nullptr)); },
        [] { return static_cast<CBaseFrame*>(CLonePageFrame::FromEnvironment()); },
        [] { return static_cast<CBaseFrame*>(new CInformationQueryFrame(nullptr)); },
        [] { return static_cast<CBaseFrame*>(new CGuideHelpFrame(nullptr)); },
    };
}

void CFrameManager::SetFactoriesForTesting(std::vector<FrameFactory> factories)
{
    TestFactories() = std::move(factories);
}

void CFrameManager::CreateFrames(QWidget* mainFrame)
{
    m_pMainFrame = mainFrame;
    const std::vector<FrameFactory> factories = TestFactories().empty() ? DefaultFactories() : TestFactories();
    for (const FrameFactory& create : factories) {
        // An empty std::function would throw when called, so it is skipped, as is a factory that
        // yields null. CLonePageFrame::FromEnvironment yields null when no lone page is named.
        if (CBaseFrame* frame = create ? create() : nullptr)
            AddFrame(frame);
    }
}

bool CFrameManager::AddFrame(CBaseFrame* frame)
{
    // The frame name is the registry's key and has to be unique. On false the list is unchanged
    // and does not hold the page.
    if (!frame || IsFrameRegistered(frame->GetFrameName()))
        return false;
    m_vecFrames.append(frame);
    return true;
}

bool CFrameManager::IsFrameRegistered(const QString& name) const
{
    return FindFrame(name) != nullptr;
}

CBaseFrame* CFrameManager::FindFrame(const QString& name) const
{
    for (CBaseFrame* frame : m_vecFrames) {
        if (frame->GetFrameName() == name)
            return frame;
    }
    return nullptr;
}

void CFrameManager::GetFrames(QVector<CBaseFrame*>* frames) const
{
    // The caller's vector is replaced, not extended; a null pointer is ignored.
    if (!frames)
        return;
    frames->clear();
    for (CBaseFrame* frame : m_vecFrames)
        frames->append(frame);
}

void CFrameManager::DestroyFrames()
{
    while (!m_vecFrames.isEmpty()) {
        // The page leaves the list before it is deleted, so a lookup made during its destruction
        // cannot reach it.
        CBaseFrame* frame = m_vecFrames.takeFirst();
        delete frame;
    }
}

void CFrameManager::SwitchToFrame(const QString& name)
{
    // The QPointer turns null by itself when the main frame is destroyed, so a late call does
    // nothing.
    if (!m_pMainFrame)
        return;
    CCustomEvent event(static_cast<QEvent::Type>(CCustomEvent::kSwitchFrameType));
    event.InsertPairData(QVariant(CCustomEvent::kFrameNameKey), name);
    // sendEvent delivers before it returns, which is why the event can live on the stack;
    // postEvent would need one on the heap.
    QCoreApplication::sendEvent(m_pMainFrame, &event);
}

} // namespace Doorward
