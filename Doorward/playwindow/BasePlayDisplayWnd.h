#pragma once

#include "playwindow/AbstractDrawDelegate.h"
#include "playwindow/AbstractPlaybackController.h"
#include "playwindow/PlaybackMenuManager.h"

#include <QFrame>
#include <QPointer>
#include <QVector>

namespace TesselPlayWindow {

// The frame the playback library renders the video on. Holds its controller and menu by
// guarded reference and switches one draw delegate on at a time.
class CBasePlayDisplayWnd : public QFrame {
    Q_OBJECT

public:
    explicit CBasePlayDisplayWnd(QWidget* parent = nullptr);
    // Closes every draw delegate and stops the controller's drawing before the children go:
    // a delegate is a Qt child and would otherwise die while the render thread draws with it.
    ~CBasePlayDisplayWnd() override;

    virtual void SetPlayWndMenu(CBasePlayWndMenu* menu) { m_pMenu = menu; }
    virtual void SetController(CAbstractPlaybackController* controller) { m_pController = controller; }
    CAbstractPlaybackController* GetController() const { return m_pController; }
    CBasePlayWndMenu* GetPlayWndMenu() const { return m_pMenu; }

    void GetDisplaySize(int& width, int& height) const;
    void SetDisplaySize(int width, int height);

    bool AddDrawDelegate(CAbstractDrawDelegate* delegate);
    CAbstractDrawDelegate* FindDrawDelegate(int type) const;
    bool OpenDrawDelegate(int type);
    void CloseDrawDelegate(int type);
    bool IsDrawDelegateOpened(int type) const;

    // The playback library's draw callback: user is the delegate to draw with.
    static void DrawFun(long port, HDC dc, long user);

signals:
    void SignalPlaybackDisplayWndSizeChanged();
    void SignalPlaybackEagleStateChanged(bool bState);

public slots:
    void OnCloseAllDraw();
    void OnResetEagleState(bool bState);
    void OnPopupMenu();

private slots:
    void OnSetDisplayRegion(float fLefPer, float fTopPer, float fRightPer, float fBottomPer);
    void OnDigitalZoomChanged(bool bOpened);

protected slots:
    // The playback window resets the zoom when its camera switches files.
    void OnResetDigitalZoomState();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CloseDelegate(CAbstractDrawDelegate* delegate);

    QPointer<QObject> m_pReserved1;
    QPointer<QObject> m_pReserved2;
    QPointer<CBasePlayWndMenu> m_pMenu;
    QPointer<CAbstractPlaybackController> m_pController;
    QVector<QPointer<CAbstractDrawDelegate>> m_vecDrawDelegates;
    int m_iDisplayWidth = 0;
    int m_iDisplayHeight = 0;
};

} // namespace TesselPlayWindow
