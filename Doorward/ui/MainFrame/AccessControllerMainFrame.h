#pragma once

#include "Viewhub/IAbstractWidget.h"

#include <QFrame>
#include <QPointer>

#include <string>

class QGridLayout;
class QStackedWidget;

namespace TesselGUIToolkit {
class CTabScene;
class CTabView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CDataSyncWidget;

// The widget through which the host shows the module: a narrow vertical tab bar on the left,
// one page at a time on the right, and the data-sync prompt wired to the access-group page.
class CAccessControllerMainFrame : public QFrame, public orvane::IAbstractWidget {
    Q_OBJECT

public:
    explicit CAccessControllerMainFrame(QWidget* parent = nullptr);
    ~CAccessControllerMainFrame() override;

    // orvane::IAbstractWidget
    QString GetModuleName() override;
    QString GetTitle() override;
    QString GetDescription() override;
    QPixmap GetControlPanelIcon() override;
    QString GetNavigateTitle() override;
    QPixmap GetNavigateIcon() override;
    QString GetMenuTitle() override;
    QPixmap GetMenuIcon() override;
    QWidget* GetWidget() override;
    void ReservedSlot10() override;
    bool ReservedSlot11() override;
    void ReservedSlot12() override;
    void RefreshPageRights() override;
    bool ReservedSlot14() override;
    void ReservedSlot15() override;
    QString ReservedSlot16() override;
    void ReservedSlot17() override;

    int SuspendCurrentPage();
    int ResumeCurrentPage();
    int SetCurrentTab(const int& index);

    // For the facade and tests.
    TesselGUIToolkit::CTabScene* GetTabScene() const;
    QStackedWidget* GetStackedWidget() const;
    QFrame* GetLeftFrame() const;
    CDataSyncWidget* GetDataSyncWidget() const;
    bool IsSyncUIPending() const;

protected:
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void OnTabChanged(int iIndex);
    void OnDataSyncNotify();
    void OnHideSyncUI();
    void OnShowSyncUI(const std::string& strGroupGuid);

private:
    void InitTabs();
    QString GetTabFrameName(int index) const;
    int FindTabIndex(const QString& name) const;

    TesselGUIToolkit::CTabScene* m_pTabScene = nullptr;
    QFrame* m_pLeftFrame = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;
    QGridLayout* m_pMainLayout = nullptr;
    int m_iSavedTabIndex = 0;
    CDataSyncWidget* m_pDataSyncWidget = nullptr;
    // The access-group page, found by its frame name; owned by the registry.
    QPointer<QWidget> m_pAccessGroupFrame;
    bool m_bSyncUIPending = false;
    int m_iCurrentTabIndex = 0;
};

} // namespace Doorward
