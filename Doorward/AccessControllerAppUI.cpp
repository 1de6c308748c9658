#include "AccessControllerAppUI.h"

#include "logical/Personel/PersonelManager.h"
#include "ui/MainFrame/AccessControllerMainFrame.h"
#include "ui/MainFrame/AccessGroupGuideDlg.h"
#include "ui/MainFrame/AddPersonGuideDlg.h"
#include "ui/MainFrame/ModuleFont.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/File.h"

namespace Doorward {

namespace {
constexpr int kAccessGroupGuide = 2; // the host's guide kinds: 1 add-person, 2 access-group
}

const char* CAccessControllerAppUI::StyleSheetPath()
{
    return ":/Orvane/Qss/Qss/Doorward/Doorward.qss";
}

// The font is in place before the first page is built, so the pages lay out in it.
CAccessControllerAppUI::CAccessControllerAppUI()
    : m_pMainFrame((ApplyModuleFont(), new CAccessControllerMainFrame(nullptr)))
{
    m_pMainFrame->setStyleSheet(TesselGUIToolkit::CFile::ReadAll(QString::fromLatin1(StyleSheetPath())));
}

CAccessControllerAppUI::~CAccessControllerAppUI()
{
    delete m_pMainFrame;
    delete m_pAccessGroupGuide;
    delete m_pAddPersonGuide;
}

orvane::IAbstractWidget* CAccessControllerAppUI::GetMainWidget()
{
    return m_pMainFrame;
}

// The add-person guide is built with the person pages.
QWidget* CAccessControllerAppUI::GetAddPersonGuide()
{
    if (!m_pAddPersonGuide)
        m_pAddPersonGuide = new CAddPersonGuideDlg(nullptr);
    return m_pAddPersonGuide;
}

QWidget* CAccessControllerAppUI::GetAccessGroupGuide()
{
    if (!m_pAccessGroupGuide)
        m_pAccessGroupGuide = new CAccessGroupGuideDlg(nullptr);
    return m_pAccessGroupGuide;
}

bool CAccessControllerAppUI::QueryGuide(int kind)
{
    if (kind == kAccessGroupGuide)
        return m_pAccessGroupGuide && m_pAccessGroupGuide->QueryGuidePage();
    if (kind == kAddPersonGuide) {
        if (!m_pAddPersonGuide || !m_pAddPersonGuide->SaveGuidePersonel())
            return false;
        // The new person is one the access-group guide offers.
        if (m_pAccessGroupGuide)
            m_pAccessGroupGuide->RefreshConfigPage();
        return true;
    }
    return false;
}

void CAccessControllerAppUI::GuideAction(int kind)
{
    if (kind == kAccessGroupGuide && m_pAccessGroupGuide)
        m_pAccessGroupGuide->RefreshConfigPage();
    if (kind == kAddPersonGuide) {
        if (m_pAddPersonGuide)
            m_pAddPersonGuide->StartGuidePage();
    }
}

void CAccessControllerAppUI::DestroyGuides()
{
    if (m_pAccessGroupGuide) {
        m_pAccessGroupGuide->ResetGuidePage();
        delete m_pAccessGroupGuide;
        m_pAccessGroupGuide = nullptr;
    }
    if (m_pAddPersonGuide) {
        m_pAddPersonGuide->ResetGuidePage();
        delete m_pAddPersonGuide;
        m_pAddPersonGuide = nullptr;
    }
}

int CAccessControllerAppUI::SuspendCurrentPage()
{
    return m_pMainFrame ? m_pMainFrame->SuspendCurrentPage() : -1;
}

int CAccessControllerAppUI::ResumeCurrentPage()
{
    return m_pMainFrame ? m_pMainFrame->ResumeCurrentPage() : -1;
}

int CAccessControllerAppUI::SetCurrentTab(const int& index)
{
    return m_pMainFrame ? m_pMainFrame->SetCurrentTab(index) : -1;
}

int CAccessControllerAppUI::Command(const std::string& key, std::string& out)
{
    if (key == "GetScene")
        out = std::to_string(Keel::CSingleton<CPersonelManager>::Instance()->GetScene());
    return 0;
}

} // namespace Doorward
