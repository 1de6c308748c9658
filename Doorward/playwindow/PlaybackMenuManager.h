#pragma once

#include "TesselGUIToolkit/Menu.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

class QAction;

namespace TesselGUIToolkit {
class CAction;
}

namespace TesselPlayWindow {

class CConvertPlaybackMenuWidget;
class CPlaybackAbility;

// Codes of the playback context menu's actions.
enum PlaybackMenuType {
    kMenuReversePlay = 1,
    kMenuSequencePlay = 2,
    kMenuPause = 3,
    kMenuStop = 4,
    kMenuFast = 5,
    kMenuSlow = 6,
    kMenuReverseFrame = 7,
    kMenuForwardFrame = 8,
    kMenuDigitalZoom = 9,
    kMenuTagControl = 10,
    kMenuQuickAddTag = 11,
    kMenuCustomAddTag = 12,
    kMenuEditTag = 13,
    kMenuConvertPlay = 14,
    kMenuTemperature = 15,
    kMenuPrecisePosition = 16,
    kMenuSnapshot = 17,
    kMenuOtherSnapshot = 18,
    kMenuPrintSnapshot = 19,
    kMenuEmailSnapshot = 20,
    kMenuCustomSnapshot = 21,
    kMenuRecording = 22,
    kMenuDownload = 23,
    kMenuSound = 24,
    kMenuSwitchChannel = 25,
    kMenuFishEye = 26,
    kMenuPanoramicView = 27,
    kMenuPreview = 28,
};

// What the operator chose in the menu.
struct PlaybackMenuParam {
    int iMenuType = 0;
    QDateTime dtPrecisePosition;
    int iResolution = 0;
    int iBitRate = 0;
    int iFrameRate = 0;
};

// The base of every play-window menu.
class CBasePlayWndMenu : public TesselGUIToolkit::CMenu {
    Q_OBJECT

public:
    explicit CBasePlayWndMenu(QWidget* parent = nullptr) : TesselGUIToolkit::CMenu(parent) {}
    virtual void SetDigitalZoomState(bool on) = 0;
    // A separator only after a last action that is not one.
    void AddSeparatorIfNeeded();
    void PopupMenu(const QPoint& globalPos);
};

// The right-click menu of a playback display window: its owner picks the actions by code.
class CPlaybackMenuManager : public CBasePlayWndMenu {
    Q_OBJECT

public:
    explicit CPlaybackMenuManager(QWidget* parent = nullptr);

    void InitMenu(QList<PlaybackMenuType> types);

    QAction* FindAction(int code) const;
    void SetActionEnabled(int code, bool enabled);
    void SetActionVisible(int code, bool visible);
    bool IsActionEnabled(int code) const;
    bool IsActionVisible(int code) const;
    void SetAllActionsVisible(bool visible);

    void SetDigitalZoomState(bool on) override;
    void SetTemperatureState(bool on);
    void SetRecordState(bool on);
    void SetSoundState(bool on);
    void SetPanoramicViewState(bool on);
    void SetConvertAbility(const CPlaybackAbility& ability);
    void SetExtraAction(QAction* action);

    CConvertPlaybackMenuWidget* GetConvertPlaybackMenu() const { return m_pConvertPlaybackMenu; }

signals:
    void SignalPlaybackMenuTriggered(TesselPlayWindow::PlaybackMenuParam struPlaybackMenuParam);

public slots:
    void OnPopupMenu();

private slots:
    void OnActionTriggered(QAction* pAct);
    void OnPrecisePosition(QDateTime dtPrecisePosition);
    void OnStartConvertPlayback(int iResolution, int iBitRate, int iFrameRate);

private:
    TesselGUIToolkit::CAction* NewAction(int code, const QString& text, const QString& icon, QObject* parent);
    static QAction* FindIn(const QMenu* menu, int code);

    QAction* m_pExtraAction = nullptr;
    CConvertPlaybackMenuWidget* m_pConvertPlaybackMenu = nullptr;
};

} // namespace TesselPlayWindow

Q_DECLARE_METATYPE(TesselPlayWindow::PlaybackMenuParam)
