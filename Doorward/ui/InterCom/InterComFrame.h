#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include <QFrame>
#include <QString>

namespace TesselGUIToolkit {
class CTabWidget;
}

namespace Doorward {

class CDialLogWidget;
class CInfoSendWnd;
class CVideoIntercomMgr;

// The "InterCom" page: households and calls, the live call log and the notice composer, each a
// tab, all three usable only with the operator's intercom right.
class CInterComFrame : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    static constexpr int kIntercomRight = 5;

    explicit CInterComFrame(QWidget* parent = nullptr);
    ~CInterComFrame() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    TesselGUIToolkit::CTabWidget* GetTabWidget() const { return m_pTabWidgetVideoIntercom; }
    CVideoIntercomMgr* GetVideoIntercomMgr() const { return m_pVideoIntercomMgr; }
    CDialLogWidget* GetDialLogWidget() const { return m_pDialLogWidget; }
    CInfoSendWnd* GetInfoSendWnd() const { return m_pInfoSendWnd; }
    // The picture the tab shows now (normal or selected form).
    QString GetTabIconPath(int index) const;

public slots:
    void OnCurrentTabChanged(int iIndex);

private:
    void SetTabIcon(int index, bool selected);

    TesselGUIToolkit::CTabWidget* m_pTabWidgetVideoIntercom = nullptr;
    CVideoIntercomMgr* m_pVideoIntercomMgr = nullptr;
    CInfoSendWnd* m_pInfoSendWnd = nullptr;
    CDialLogWidget* m_pDialLogWidget = nullptr;
    QString m_strTabIcons[3];
};

} // namespace Doorward
