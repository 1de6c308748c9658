#pragma once

#include "playwindow/BasePlayDisplayWnd.h"
#include "playwindow/PlaybackEditTag.h"
#include "playwindow/PlaybackMenuManager.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <ctime>

namespace TesselPlayWindow {

class CBaseCameraPlaybackController;
class CPlaybackThermometricData;

// An owner that plays several windows in step. Nothing here hands one in; the window only asks
// it the three things below.
class CSyncPlaybackPartner : public QObject {
    Q_OBJECT

public:
    explicit CSyncPlaybackPartner(QObject* parent = nullptr) : QObject(parent) {}
    virtual bool IsSyncPlaybacking() const = 0;
    virtual void StopSyncPlayback() = 0;
    virtual void LocateAllWindows(time_t tmTime, int iReserved) = 0;
};

// The display window of recorded video: carries out the playback menu's actions on its camera
// playback controller, turns gestures into panoramic rotation and zoom and shows the temperature
// at a clicked point of a thermal picture.
class CBasePlaybackDisplayWnd : public CBasePlayDisplayWnd {
    Q_OBJECT

public:
    CBasePlaybackDisplayWnd(CPlaybackMenuManager* menu, QWidget* parent);
    explicit CBasePlaybackDisplayWnd(QWidget* parent = nullptr);
    ~CBasePlaybackDisplayWnd() override;

    void SetController(CAbstractPlaybackController* controller) override;
    virtual void SetPlaybackMenuManager(CPlaybackMenuManager* menu);
    virtual void SetSyncPlaybackPartner(CSyncPlaybackPartner* partner);

    CPlaybackMenuManager* GetPlaybackMenuManager() const { return m_pMenuManager; }
    CPlaybackEditTag* GetEditTag() const { return m_pEditTag; }
    bool IsEagleEyeOn() const { return m_bEagleEye; }

    // The temperature tooltip's texts: a reading of the library's point query and one of a rule.
    static QString PointTemperatureText(int ruleKind, int unit, float current, float average, float maximum,
                                        float minimum, float difference);
    static QString RuleTemperatureText(int ruleKind, int unit, float current, float average, float maximum,
                                       float minimum, float difference);

public slots:
    void OnPlaybackDisplayWndSizeChanged();
    void OnPlaybackEagleStateChanged(bool bState);

private slots:
    void OnBasePlaybackDisplayMenu(TesselPlayWindow::PlaybackMenuParam struPlaybackMenuParam);
    void OnEditTagActionChanged();
    void OnAddCustomTag(QString strTagTime, QString strTagName);
    void OnSetPlaybackTime(time_t tmTime);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Init();
    CBaseCameraPlaybackController* CameraController() const;
    bool IsSupportEagleEye() const;
    void Rotate(float x, float y, float z, float value);
    void ShowTemperatureTip(const QPoint& pos);
    void InsertTag(int64_t tmTime, const QString& name);
    void EmailSnapshot(CBaseCameraPlaybackController* controller);

    QPointer<CPlaybackMenuManager> m_pMenuManager;
    QPointer<CPlaybackEditTag> m_pEditTag;
    QPointer<CSyncPlaybackPartner> m_pSyncPartner;
    bool m_bTemperature = false;
    CPlaybackThermometricData* m_pThermometricData = nullptr;
    bool m_bEagleEye = false;
    bool m_bEagleDrag = false;
    QPoint m_ptLast;
    QPoint m_ptCurrent;
};

} // namespace TesselPlayWindow
