#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

#include <QModelIndex>

#include <cstdint>
#include <ctime>

namespace orvane {
class ICamera;
}

namespace TesselGUIToolkit {
class CToolButton;
}

namespace TesselPlayWindow {
class CInstantPlaybackDisplayWnd;
}

// What a live-view host asks of a playback plug-in.
class CLiveViewPlaybackPlugin {
public:
    virtual ~CLiveViewPlaybackPlugin() = default;
    virtual int64_t GetFirstValue() = 0;
    virtual int64_t GetSecondValue() = 0;
    virtual int64_t GetThirdValue() = 0;
};

namespace Doorward {

// Inert: the event video dialog keeps one but hands it to nobody.
class CVideoPlayPlugin : public CLiveViewPlaybackPlugin {
public:
    ~CVideoPlayPlugin() override = default;
    int64_t GetFirstValue() override { return m_i64First; }
    int64_t GetSecondValue() override { return m_i64Second; }
    int64_t GetThirdValue() override { return m_i64Third; }

private:
    int64_t m_i64First = 0;
    int64_t m_i64Second = 0;
    int64_t m_i64Third = 0;
};

// The small dialog that plays the recorded video of one access event's linked camera.
class CVideoPlayDlg : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    explicit CVideoPlayDlg(QWidget* parent = nullptr);
    ~CVideoPlayDlg() override;

    bool StartPlayback(orvane::ICamera* camera, time_t begin, time_t end, time_t playFrom);
    void StopPlayback();
    bool IsSequencePlaybacking() const;

    TesselPlayWindow::CInstantPlaybackDisplayWnd* GetDisplayWnd() const { return m_pDisplayWnd; }
    orvane::ICamera* GetCurrentCamera() const { return m_pCurrentCamera; }
    TesselGUIToolkit::CToolButton* GetMaxButton() const { return m_pMaxBtn; }

signals:
    void SignalWindowClosed();

public slots:
    void OnCifBtnClicked();
    void On4CifBtnClicked();
    void OnShowMax();
    void OnShowNormal();
    void OnUpdateTitleStyle();
    void OnGroupRowsAboutToBeRemoved(QModelIndex miParent, int iFirst, int iLast);
    void OnPlayBackFailed();
    void OnMaxNormalSwitch();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetTitleDoubleClickEnable(bool enable);

    CVideoPlayPlugin* m_pPlugin = nullptr;
    TesselPlayWindow::CInstantPlaybackDisplayWnd* m_pDisplayWnd = nullptr;
    orvane::ICamera* m_pCurrentCamera = nullptr;
    TesselGUIToolkit::CToolButton* m_pMaxBtn = nullptr;
};

} // namespace Doorward
