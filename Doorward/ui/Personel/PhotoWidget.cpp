#include "ui/Personel/PhotoWidget.h"

#include "logical/PostToGui.h"

#include "TesselGUIToolkit/PushButton.h"
#include "Win32/StillCamera.h"

#include <QCamera>
#include <QCameraImageCapture>
#include <QCameraInfo>
#include <QCameraViewfinder>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace Doorward {

namespace {

constexpr int kPreviewWidth = 384;
constexpr int kPreviewHeight = 216;

} // namespace

CPhotoWidget::CPhotoWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("UIPhoto"));
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    // The video and the preview keep their sizes side by side within the dialog's fixed width.
    grid->setContentsMargins(6, 9, 6, 9);
    grid->setHorizontalSpacing(6);
    auto* label = new QLabel(tr("Preview Video"), form);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumHeight(23);
    auto* label2 = new QLabel(tr("Preview Picture"), form);
    label2->setObjectName(QStringLiteral("label_2"));
    label2->setFixedHeight(23);
    auto* video = new QWidget(form);
    video->setObjectName(QStringLiteral("widget"));
    video->setFixedSize(384, 226);
    video->setStyleSheet(QStringLiteral("background-color: rgb(190, 190, 190);"));
    auto* photoGrid = new QGridLayout;
    photoGrid->setObjectName(QStringLiteral("gridLayout"));
    auto* photoColumn = new QVBoxLayout;
    photoColumn->setObjectName(QStringLiteral("verticalLayout"));
    photoColumn->setContentsMargins(0, 0, 0, 0);
    m_pLabelPhoto = new QLabel(form);
    m_pLabelPhoto->setObjectName(QStringLiteral("m_pLabelPhoto"));
    m_pLabelPhoto->setFixedSize(192, 200);
    m_pLabelPhoto->setStyleSheet(QStringLiteral("background-color: rgb(217, 217, 217);"));
    photoColumn->addWidget(m_pLabelPhoto);
    photoGrid->addLayout(photoColumn, 0, 0);
    m_pBtnCapture = new TesselGUIToolkit::CPushButton(form);
    m_pBtnCapture->setObjectName(QStringLiteral("m_pBtnCapture"));
    m_pBtnCapture->setText(tr("Capture"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(video, 1, 0, 2, 1);
    grid->addLayout(photoGrid, 1, 1);
    grid->addWidget(m_pBtnCapture, 2, 1);
    setFixedSize(596, 355);
    SetTitle(tr("Take Photo"));
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CPhotoWidget::OnClickAdd);

    m_pViewfinder = new QCameraViewfinder(video);
    auto* videoLayout = new QGridLayout(video);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    videoLayout->addWidget(m_pViewfinder);

    m_nCameraCount = ListCameras();
    if (m_nCameraCount > 0)
        StartCamera();
    connect(m_pBtnCapture, &QPushButton::clicked, this, &CPhotoWidget::OnCaptureImage);
    m_pBtnCapture->setFocus();

    Win32::DEV_BROADCAST_DEVICEINTERFACE_W filter;
    m_hDevNotify = Win32::RegisterDeviceNotificationW(this, &CPhotoWidget::DeviceNotice, &filter,
                                                      Win32::DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

CPhotoWidget::~CPhotoWidget()
{
    // No notice may reach the dialog once it goes.
    if (m_hDevNotify)
        Win32::UnregisterDeviceNotification(m_hDevNotify);
    if (m_bCameraOpen && m_pCamera)
        m_pCamera->stop();
}

int CPhotoWidget::ListCameras()
{
    return QCameraInfo::availableCameras().size() + Win32::StillCameraCount();
}

void CPhotoWidget::StartCamera()
{
    if (m_bCameraOpen)
        return;
    const QList<QCameraInfo> cameras = QCameraInfo::availableCameras();
    if (!cameras.isEmpty()) {
        m_pCamera = new QCamera(cameras.front(), this);
        m_pCamera->setViewfinder(m_pViewfinder);
        m_pImageCapture = new QCameraImageCapture(m_pCamera, this);
        m_pCamera->setCaptureMode(QCamera::CaptureStillImage);
        // Pictures stay in memory: no file is written.
        m_pImageCapture->setCaptureDestination(QCameraImageCapture::CaptureToBuffer);
        m_pCamera->start();
        connect(m_pImageCapture, &QCameraImageCapture::imageCaptured, this, &CPhotoWidget::OnDisplayImage);
        connect(m_pImageCapture, &QCameraImageCapture::imageSaved, this, &CPhotoWidget::OnSaveImage);
        m_bStillCamera = false;
        m_bCameraOpen = true;
        return;
    }
    if (Win32::StillCameraCount() > 0) {
        m_bStillCamera = true;
        m_bCameraOpen = true;
    }
}

void CPhotoWidget::StopCamera()
{
    if (!m_bCameraOpen)
        return;
    if (m_pCamera) {
        m_pCamera->stop();
        delete m_pImageCapture;
        m_pImageCapture = nullptr;
        delete m_pCamera;
        m_pCamera = nullptr;
    }
    m_bStillCamera = false;
    m_bCameraOpen = false;
}

void CPhotoWidget::OnCaptureImage()
{
    if (m_pImageCapture) {
        m_pImageCapture->capture();
        return;
    }
    if (!m_bStillCamera)
        return;
    std::string encoded;
    if (!Win32::CaptureStillPicture(encoded))
        return;
    const QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(encoded.data()), static_cast<int>(encoded.size()));
    if (!image.isNull())
        OnDisplayImage(++m_nCaptureId, image);
}

void CPhotoWidget::OnDisplayImage(int id, QImage pImage)
{
    (void)id;
    const QImage preview = pImage.scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_pLabelPhoto->setPixmap(QPixmap::fromImage(preview));
    m_pLabelPhoto->setScaledContents(true);
}

void CPhotoWidget::OnSaveImage(int id, QString strFile)
{
    (void)id;
    // A camera that wrote a file anyway: no captured picture stays on disk.
    if (!strFile.isEmpty())
        QFile::remove(strFile);
}

void CPhotoWidget::OnClickAdd()
{
    const QPixmap shown = m_pLabelPhoto->pixmap(Qt::ReturnByValue);
    if (!shown.isNull())
        m_imgResult = shown.toImage();
    accept();
}

void CPhotoWidget::DeviceNotice(unsigned int message, unsigned int event, void* recipient)
{
    if (message != Win32::WM_DEVICECHANGE || !recipient)
        return;
    // Raised on the thread that changed the device: handled on the GUI thread.
    auto* dialog = static_cast<CPhotoWidget*>(recipient);
    PostToGui(
        dialog, [dialog, event] { dialog->OnDeviceChange(event); }, Qt::QueuedConnection);
}

void CPhotoWidget::OnDeviceChange(unsigned int event)
{
    (void)event; // arrivals and removals alike: the count tells what changed
    const int count = ListCameras();
    if (count > m_nCameraCount) {
        m_nCameraCount = count;
        if (!m_bCameraOpen)
            StartCamera();
    } else if (count < m_nCameraCount) {
        m_nCameraCount = count;
        // Which camera went is not known: the open one is closed until the count rises.
        StopCamera();
    }
}

} // namespace Doorward
