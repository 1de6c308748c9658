#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include "Win32/DeviceNotify.h"

#include <QImage>
#include <QString>

class QCamera;
class QCameraImageCapture;
class QCameraViewfinder;
class QLabel;
class QPushButton;

namespace Doorward {

// "Take Photo": the live picture of the computer's first camera, still pictures taken into
// memory, the last one previewed and handed to the opener on OK. Cameras plugged in or out
// while it is open are followed.
class CPhotoWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CPhotoWidget(QWidget* parent = nullptr);
    ~CPhotoWidget() override;

    // The previewed picture taken at OK; null when OK came without a preview.
    QImage GetImage() const { return m_imgResult; }
    bool IsCameraOpen() const { return m_bCameraOpen; }
    int CameraCount() const { return m_nCameraCount; }
    // The cameras there are now: Qt's own first, then the platform's still cameras.
    static int ListCameras();

private slots:
    void OnClickAdd();
    void OnDisplayImage(int id, QImage pImage);
    void OnSaveImage(int id, QString strFile);
    void OnCaptureImage();
    void OnDeviceChange(unsigned int event);

private:
    static void DeviceNotice(unsigned int message, unsigned int event, void* recipient);
    void StartCamera();
    void StopCamera();

    QLabel* m_pLabelPhoto = nullptr;
    QPushButton* m_pBtnCapture = nullptr;
    QCamera* m_pCamera = nullptr;
    QCameraViewfinder* m_pViewfinder = nullptr;
    QCameraImageCapture* m_pImageCapture = nullptr;
    QImage m_imgResult;
    int m_nCameraCount = 0;
    bool m_bCameraOpen = false;
    // The open camera is a platform still camera, not one of Qt's.
    bool m_bStillCamera = false;
    int m_nCaptureId = 0;
    Win32::HDEVNOTIFY m_hDevNotify = nullptr;
};

} // namespace Doorward
