#pragma once

#include "Viewhub/IAbstractAppUI.h"

namespace Doorward {

class CAccessControllerMainFrame;
class CAccessGroupGuideDlg;
class CAddPersonGuideDlg;

// The module's user interface as the host sees it: it owns the main frame (styled with the
// module's style sheet from the host's resources) and the two first-use guides. The guides come
// with the access-group and person pages; until then there is none, and guide requests are
// answered as for a guide that does not exist.
class CAccessControllerAppUI : public orvane::IAbstractAppAccessControlUI, public orvane::IEmbedWidget {
public:
    CAccessControllerAppUI();
    ~CAccessControllerAppUI() override;

    // orvane::IAbstractAppUI
    orvane::IAbstractWidget* GetMainWidget() override;
    int ReservedSlot2(void*) override { return 0; }
    QString GetName() override { return QString(); }
    QPixmap GetIcon() override { return QPixmap(); }
    void ReservedSlot5() override {}
    void ReservedSlot6() override {}

    // orvane::IAbstractAppAccessControlUI
    // The guide query and action kind of the add-person step.
    static constexpr int kAddPersonGuide = 1;

    QWidget* GetAddPersonGuide() override;
    QWidget* GetAccessGroupGuide() override;
    bool QueryGuide(int kind) override;
    bool ReservedSlot10(void*) override { return false; }
    void GuideAction(int kind) override;
    void DestroyGuides() override;

    // orvane::IEmbedWidget
    int SuspendCurrentPage() override;
    int ResumeCurrentPage() override;
    int SetCurrentTab(const int& index) override;
    int Command(const std::string& key, std::string& out) override;

    CAccessControllerMainFrame* GetMainFrame() const { return m_pMainFrame; }

    static const char* StyleSheetPath();

private:
    CAccessControllerMainFrame* m_pMainFrame = nullptr;
    CAccessGroupGuideDlg* m_pAccessGroupGuide = nullptr;
    CAddPersonGuideDlg* m_pAddPersonGuide = nullptr;
};

} // namespace Doorward
