#pragma once

#include "logical/Database/FaceDBManager.h"
#include "logical/NetWork/CaptureFaceFromDevice.h"
#include "logical/Personel/PersonelFaceImExportManager.h"

#include "Win32/DeviceNotify.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace Doorward {

// The face page of the person dialog: one face for the person, from the face camera on this
// computer or from a JPEG file, held as a face record until the dialog saves it.
class CFaceTabWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxPictureBytes = static_cast<int>(CPersonelFaceImExportManager::kMaxPictureBytes);
    enum Mode { ModeUpload = 1, ModeLocal = 2, ModeRemote = 3 };

    explicit CFaceTabWidget(QWidget* parent = nullptr);
    ~CFaceTabWidget() override;

    void SetFaceInfo(const FaceTableRecord& face);
    void GetFaceInfo(FaceTableRecord& face) const;
    bool IsFaceChanged() const { return m_bFaceChanged; }
    void ResetFace();
    int GetMode() const { return m_nMode; }
    bool IsCollectorReady() const { return m_bCollectorReady; }
    bool IsCameraPresent() const { return m_bCameraPresent; }
    // The tab holds a collected face picture.
    bool HasPicture() const;
    QPixmap GetFacePicture() const { return m_pixFace; }

    // Stores the picture file as the record's face, recompressed in memory when it is larger
    // than the limit; the file itself is removed only when deleteFile is set.
    void DoStoreFaceData(const std::string& path, bool deleteFile);
    // The JPEG bytes of the picture at falling quality until they fit within limit bytes;
    // empty when no quality fits or the bytes are no JPEG picture.
    static QByteArray CompressToLimit(const QByteArray& original, int limit = kMaxPictureBytes);

    static int FaceCaptureCallBack(const char* picturePath, int reserved, void* user);

signals:
    void SignalError(QString strErrors);
    void SignalShowImage();
    void SignalUpdateUI();
    void SignalFaceRemoved();

public slots:
    void OnCollection();
    void OnReCollection();
    void OnUploadPhoto();
    void OnRadioLocal();
    void OnRadioRemote();
    void OnRadioUpload();
    void OnShowError(QString strText);
    void OnShowImage();
    void OnUpateUIState();
    void OnInitCollector();
    void OnDelFace();
    void OnTimeOut();
    void OnDeviceCheckChanged();
    void OnDeviceChange(unsigned int event);
    void OnSelectDevice();

protected:
    // The file an upload takes; empty when the operator chose none.
    virtual QString ChooseUploadFile();

private:
    bool InitCollector();
    // On the thread pool: captures into m_struCapture; the GUI thread takes the result.
    bool CollectFaceFromDevice(int userID);
    void UpdateUIState();
    void ShowBackground();
    static void DeviceNotice(unsigned int message, unsigned int event, void* recipient);
    // Emits the signal (SignalShowImage or SignalUpdateUI) from the event loop, after the events
    // already queued: the refresh follows the call that asks for it, never runs inside it.
    void Queue(void (CFaceTabWidget::*signal)());

    int m_nMode = ModeLocal;
    std::string m_strRemoteDeviceID;
    bool m_bCollectorReady = false;
    bool m_bCameraPresent = false;
    bool m_bFaceChanged = false;
    FaceTableRecord m_struFaceInfo;
    Win32::HDEVNOTIFY m_hDevNotify = nullptr;
    QPixmap m_pixFace;
    FaceCaptureResult m_struCapture;
    QTimer m_tipTimer;

    QLabel* m_pLabelImage = nullptr;
    QLabel* m_pLabelType = nullptr;
    QRadioButton* m_pRadioUpload = nullptr;
    QRadioButton* m_pRadioLocal = nullptr;
    QRadioButton* m_pRadioRemote = nullptr;
    QWidget* widget_2 = nullptr;
    QPushButton* m_pBtnInitCollector = nullptr;
    QPushButton* m_pBtnSelectDev = nullptr;
    QLabel* m_pLabelDevSelect = nullptr;
    QCheckBox* m_pDeviceCheck = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboxDevice = nullptr;
    QPushButton* m_pBtnCollect = nullptr;
    QPushButton* m_pBtnReCollect = nullptr;
    QPushButton* m_pBtnDelFace = nullptr;
    QPushButton* m_pBtnUpload = nullptr;
    QLabel* m_pLabelTip = nullptr;
    QButtonGroup* m_pGroup = nullptr;
};

} // namespace Doorward
