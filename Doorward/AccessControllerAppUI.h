#pragma once

#include "Viewhub/IAbstractAppUI.h"

namespace Doorward {

// The module's user interface as the host sees it. It owns the main frame and the two
// first-use guides; until the shell's pages exist it has no main frame, and every request
// that needs one gets the answer for "no main frame".
class CAccessControllerAppUI : public orvane::IAbstractAppAccessControlUI, public orvane::IEmbedWidget {
public:
    CAccessControllerAppUI() = default;
    ~CAccessControllerAppUI() override = default;

    // orvane::IAbstractAppUI
    orvane::IAbstractWidget* GetMainWidget() override { return nullptr; }
    int ReservedSlot2(void*) override { return 0; }
    QString GetName() override { return QString(); }
    QPixmap GetIcon() override { return QPixmap(); }
    void ReservedSlot5() override {}
    void ReservedSlot6() override {}

    // orvane::IAbstractAppAccessControlUI
    QDialog* GetAddPersonGuide() override { return nullptr; }
    QDialog* GetAccessGroupGuide() override { return nullptr; }
    bool QueryGuide(int) override { return false; }
    bool ReservedSlot10(void*) override { return false; }
    void GuideAction(int) override {}
    void DestroyGuides() override {}

    // orvane::IEmbedWidget
    int SuspendCurrentPage() override { return -1; }
    int ResumeCurrentPage() override { return -1; }
    int SetCurrentTab(const int&) override { return -1; }
    int Command(const std::string&, std::string&) override { return 0; }
};

} // namespace Doorward
