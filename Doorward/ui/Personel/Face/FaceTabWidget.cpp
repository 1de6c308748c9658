#include "ui/Personel/Face/FaceTabWidget.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "ui/Personel/Face/DeviceSelect.h"

#include "logical/HostPointerHolder.h"
#include "logical/PostToGui.h"
#include "Keel/Log.h"
#include "Portraitkit/Portraitkit.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Doorward {
namespace {
const char kBackground[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FaceGatherBG.png";
}

CFaceTabWidget::CFaceTabWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiFaceWidget"));
    resize(645, 424);
    auto* outer = new QHBoxLayout(this);
    // The 320-pixel picture and the collection buttons share the person dialog's fixed width:
    // narrow margins leave the buttons their texts.
    outer->setContentsMargins(3, 3, 3, 3);
    m_pLabelImage = new QLabel(this);
    m_pLabelImage->setObjectName(QStringLiteral("m_pLabelImage"));
    m_pLabelImage->setFixedSize(320, 240);
    m_pLabelImage->setStyleSheet(QStringLiteral("background-color: rgb(214, 214, 214);"));
    m_pLabelImage->setScaledContents(true);
    outer->addWidget(m_pLabelImage, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout();
    outer->addLayout(side, 1);
    m_pLabelType = new QLabel(tr("Collection Mode"), this);
    m_pLabelType->setObjectName(QStringLiteral("m_pLabelType"));
    side->addWidget(m_pLabelType);
    auto radio = [&](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::fromLatin1(name));
        side->addWidget(r);
        return r;
    };
    m_pRadioUpload = radio("m_pRadioUpload", tr("Local Upload"));
    m_pRadioLocal = radio("m_pRadioLocal", tr("Local Collection"));
    m_pRadioRemote = radio("m_pRadioRemote", tr("Remote Collection"));
    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    auto* collect = new QGridLayout(widget_2);
    collect->setContentsMargins(0, 0, 0, 0);
    auto button = [&](QWidget* owner, const char* name, const QString& text) {
        auto* b = new QPushButton(text, owner);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_pBtnInitCollector = button(widget_2, "m_pBtnInitCollector", tr("Init Collector"));
    m_pBtnSelectDev = button(widget_2, "m_pBtnSelectDev", tr("Select Device"));
    m_pLabelDevSelect = new QLabel(widget_2);
    m_pLabelDevSelect->setObjectName(QStringLiteral("m_pLabelDevSelect"));
    m_pBtnCollect = button(widget_2, "m_pBtnCollect", tr("Collection"));
    m_pBtnReCollect = button(widget_2, "m_pBtnReCollect", tr("Recollection"));
    m_pBtnDelFace = button(this, "m_pBtnDelFace", tr("Delete"));
    collect->addWidget(m_pBtnInitCollector, 0, 0);
    collect->addWidget(m_pBtnSelectDev, 0, 0);
    collect->addWidget(m_pLabelDevSelect, 0, 1);
    collect->addWidget(m_pBtnCollect, 1, 0);
    collect->addWidget(m_pBtnReCollect, 1, 1);
    side->addWidget(widget_2);
    m_pDeviceCheck = new QCheckBox(tr("Verify by Device"), this);
    m_pDeviceCheck->setObjectName(QStringLiteral("m_pDeviceCheck"));
    side->addWidget(m_pDeviceCheck);
    m_pComboxDevice = new TesselGUIToolkit::CComboBox(this);
    m_pComboxDevice->setObjectName(QStringLiteral("m_pComboxDevice"));
    side->addWidget(m_pComboxDevice);
    // The devices that keep a face library can verify an uploaded picture.
    if (orvane::IAbstractZebDeviceManager* manager =
            Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager()) {
        std::vector<orvane::IAbstractZebDevice*> devices;
        manager->GetAllDevices(devices);
        for (orvane::IAbstractZebDevice* device : devices) {
            if (device->GetCapabilities().bFaceDownload) {
                const QString ip = QString::fromStdString(device->GetDeviceInfoBlock().strIP);
                m_pComboxDevice->AddItem(ip, ip, QString::fromStdString(device->GetDeviceGUID()));
            }
            manager->ReleaseDevice(device);
        }
    }
    m_pBtnUpload = button(this, "m_pBtnUpload", tr("Upload Photo"));
    side->addWidget(m_pBtnUpload);
    side->addWidget(m_pBtnDelFace);
    m_pLabelTip = new QLabel(this);
    m_pLabelTip->setObjectName(QStringLiteral("m_pLabelTip"));
    m_pLabelTip->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_pLabelTip->setWordWrap(true);
    side->addWidget(m_pLabelTip);
    side->addStretch(1);

    connect(m_pRadioLocal, &QRadioButton::clicked, this, &CFaceTabWidget::OnRadioLocal);
    connect(m_pRadioRemote, &QRadioButton::clicked, this, &CFaceTabWidget::OnRadioRemote);
    connect(m_pRadioUpload, &QRadioButton::clicked, this, &CFaceTabWidget::OnRadioUpload);
    connect(m_pBtnCollect, &QPushButton::clicked, this, &CFaceTabWidget::OnCollection);
    connect(m_pBtnReCollect, &QPushButton::clicked, this, &CFaceTabWidget::OnReCollection);
    connect(m_pBtnUpload, &QPushButton::clicked, this, &CFaceTabWidget::OnUploadPhoto);
    connect(m_pBtnInitCollector, &QPushButton::clicked, this, &CFaceTabWidget::OnInitCollector);
    connect(m_pBtnDelFace, &QPushButton::clicked, this, &CFaceTabWidget::OnDelFace);
    connect(m_pBtnSelectDev, &QPushButton::clicked, this, &CFaceTabWidget::OnSelectDevice);
    // Both are emitted from the event loop (Queue): direct connections.
    connect(this, &CFaceTabWidget::SignalShowImage, this, &CFaceTabWidget::OnShowImage);
    connect(this, &CFaceTabWidget::SignalUpdateUI, this, &CFaceTabWidget::OnUpateUIState);
    connect(this, &CFaceTabWidget::SignalError, this, &CFaceTabWidget::OnShowError);
    connect(m_pDeviceCheck, &QCheckBox::stateChanged, this, &CFaceTabWidget::OnDeviceCheckChanged);
    m_tipTimer.setSingleShot(true);
    connect(&m_tipTimer, &QTimer::timeout, this, &CFaceTabWidget::OnTimeOut);

    m_pRadioLocal->setChecked(true);
    m_pBtnSelectDev->hide();
    m_pLabelDevSelect->hide();
    ShowBackground();
    m_pBtnCollect->setEnabled(false);
    m_pBtnReCollect->setEnabled(false);
    m_pBtnDelFace->setEnabled(false);
    m_pBtnUpload->setEnabled(false);
    m_pLabelTip->hide();
    OnRadioLocal();
    m_pGroup = new QButtonGroup(this);
    m_pGroup->addButton(m_pRadioLocal, 0);
    m_pGroup->addButton(m_pRadioRemote, 1);
    m_pGroup->addButton(m_pRadioUpload, 2);
    Win32::DEV_BROADCAST_DEVICEINTERFACE_W filter;
    m_hDevNotify = Win32::RegisterDeviceNotificationW(this, &CFaceTabWidget::DeviceNotice, &filter,
                                                      Win32::DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
    OnDeviceCheckChanged();
}

CFaceTabWidget::~CFaceTabWidget()
{
    m_struCapture.Release();
    if (m_hDevNotify)
        Win32::UnregisterDeviceNotification(m_hDevNotify);
    if (m_bCollectorReady) {
        if (Portraitkit::FCIsCollectingFaceData())
            Portraitkit::FCStopCollectionFaceData();
        if (Portraitkit::FCUninitPortraitkit() == 0)
            m_bCollectorReady = false;
    }
}

void CFaceTabWidget::DeviceNotice(unsigned int message, unsigned int event, void* recipient)
{
    if (message != Win32::WM_DEVICECHANGE || !recipient)
        return;
    // Raised on the thread that changed the device: handled on the GUI thread.
    auto* tab = static_cast<CFaceTabWidget*>(recipient);
    PostToGui(
        tab, [tab, event] { tab->OnDeviceChange(event); }, Qt::QueuedConnection);
}

void CFaceTabWidget::Queue(void (CFaceTabWidget::*signal)())
{
    PostToGui(
        this, [this, signal] { emit(this->*signal)(); }, Qt::QueuedConnection);
}

void CFaceTabWidget::OnDeviceChange(unsigned int event)
{
    if (event == Win32::DBT_DEVICEARRIVAL) {
        if (m_bCollectorReady && !HasPicture() && m_nMode == ModeLocal && !Portraitkit::FCIsCollectingFaceData())
            Portraitkit::FCStartCollectionFaceData();
        m_bCameraPresent = true;
        UpdateUIState();
    } else if (event == Win32::DBT_DEVICEREMOVECOMPLETE) {
        if (m_bCollectorReady) {
            if (Portraitkit::FCIsCollectingFaceData())
                Portraitkit::FCStopCollectionFaceData();
            m_bCameraPresent = false;
            UpdateUIState();
        }
    }
}

bool CFaceTabWidget::HasPicture() const
{
    return m_struFaceInfo.FaceImage && m_struFaceInfo.ImageSize > 0;
}

void CFaceTabWidget::ShowBackground()
{
    QPixmap background(QString::fromLatin1(kBackground));
    m_pLabelImage->setPixmap(background);
    if (background.isNull())
        m_pLabelImage->clear();
}

void CFaceTabWidget::SetFaceInfo(const FaceTableRecord& face)
{
    m_struFaceInfo = face;
    // A record collected on a device opens where it came from.
    if (face.CollectionMode == 2) {
        m_pRadioRemote->setChecked(true);
        OnRadioRemote();
    } else {
        m_pRadioLocal->setChecked(true);
        OnRadioLocal();
    }
    UpdateUIState();
}

void CFaceTabWidget::GetFaceInfo(FaceTableRecord& face) const
{
    face = m_struFaceInfo;
}

void CFaceTabWidget::OnRadioLocal()
{
    m_nMode = ModeLocal;
    m_pBtnInitCollector->show();
    widget_2->show();
    m_pLabelDevSelect->hide();
    m_pBtnSelectDev->hide();
    m_pComboxDevice->hide();
    m_pDeviceCheck->hide();
    UpdateUIState();
    if (HasPicture())
        Queue(&CFaceTabWidget::SignalShowImage);
}

void CFaceTabWidget::OnRadioRemote()
{
    m_nMode = ModeRemote;
    m_pLabelDevSelect->show();
    m_pBtnSelectDev->show();
    widget_2->show();
    m_pBtnInitCollector->hide();
    m_pComboxDevice->hide();
    m_pDeviceCheck->hide();
    UpdateUIState();
    if (HasPicture())
        Queue(&CFaceTabWidget::SignalShowImage);
}

void CFaceTabWidget::OnRadioUpload()
{
    m_nMode = ModeUpload;
    m_pComboxDevice->show();
    m_pDeviceCheck->show();
    m_pBtnInitCollector->hide();
    m_pLabelDevSelect->hide();
    m_pBtnSelectDev->hide();
    widget_2->hide();
    UpdateUIState();
}

void CFaceTabWidget::OnDeviceCheckChanged()
{
    m_pComboxDevice->setEnabled(m_pDeviceCheck->isChecked());
}

void CFaceTabWidget::UpdateUIState()
{
    const bool picture = HasPicture();
    bool collect = false, recollect = false, del = false, upload = false, background = false;
    if (m_nMode == ModeUpload) {
        upload = true;
    } else if (m_nMode == ModeLocal) {
        if (!m_bCollectorReady) {
            del = picture;
            background = !picture;
        } else if (!picture) {
            collect = m_bCameraPresent;
            if (!Portraitkit::FCIsCollectingFaceData())
                Portraitkit::FCStartCollectionFaceData();
            background = true;
        } else {
            recollect = m_bCameraPresent;
            del = true;
        }
    } else {
        if (Portraitkit::FCIsCollectingFaceData())
            Portraitkit::FCStopCollectionFaceData();
        const bool device = !m_strRemoteDeviceID.empty();
        collect = device && !picture;
        recollect = device && picture;
        del = picture;
        background = !picture;
    }
    m_pBtnCollect->setEnabled(collect);
    m_pBtnReCollect->setEnabled(recollect);
    m_pBtnDelFace->setEnabled(del);
    m_pBtnUpload->setEnabled(upload);
    if (background)
        ShowBackground();
}

void CFaceTabWidget::OnUpateUIState()
{
    if (m_bFaceChanged) {
        m_pBtnReCollect->setEnabled(true);
        m_pBtnDelFace->setEnabled(true);
    } else {
        m_pBtnCollect->setEnabled(true);
    }
    m_pRadioLocal->setEnabled(true);
    m_pRadioRemote->setEnabled(true);
    m_pBtnSelectDev->setEnabled(true);
}

bool CFaceTabWidget::InitCollector()
{
    if (m_nMode != ModeLocal)
        return false;
    if (m_bCollectorReady)
        return true;
    if (Portraitkit::FCIsCollectingFaceData())
        Portraitkit::FCStopCollectionFaceData();
    Portraitkit::struPortraitkitMachineInfo info;
    info.nMachineType = 1;
    if (Portraitkit::FCInitPortraitkit(info, &CFaceTabWidget::FaceCaptureCallBack, this,
                                       static_cast<uintptr_t>(m_pLabelImage->winId())) == 0) {
        m_bCollectorReady = true;
        m_bCameraPresent = true;
        return true;
    }
    emit SignalError(tr("Face scanner initialization failed."));
    m_bCollectorReady = false;
    return false;
}

void CFaceTabWidget::OnInitCollector()
{
    if (m_bCollectorReady)
        return;
    const bool ok = InitCollector();
    m_pBtnInitCollector->setEnabled(!ok);
    UpdateUIState();
}

void CFaceTabWidget::OnCollection()
{
    m_bFaceChanged = false;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRadioLocal, m_pRadioRemote, m_pBtnCollect, m_pBtnReCollect,
                                                      m_pBtnDelFace, m_pBtnSelectDev})
        w->setEnabled(false);
    if (m_nMode == ModeLocal) {
        if (!m_bCollectorReady) {
            Queue(&CFaceTabWidget::SignalUpdateUI);
            emit SignalError(tr("Please initiate the collector."));
        } else if (Portraitkit::FCCapturePicture() != 0) {
            Queue(&CFaceTabWidget::SignalUpdateUI);
            emit SignalError(tr("Capture picture failed."));
        }
        return;
    }
    if (m_strRemoteDeviceID.empty()) {
        Queue(&CFaceTabWidget::SignalUpdateUI);
        emit SignalError(tr("Please select the device to collect the data."));
        return;
    }
    ::DeviceInfo info;
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!manager || !manager->GetDeviceInfo(info, m_strRemoteDeviceID) || info.iLoginID < 0) {
        Queue(&CFaceTabWidget::SignalUpdateUI);
        emit SignalError(tr("The device is offline."));
        return;
    }
    const bool ok = RunWithChaseDialog(this, &CFaceTabWidget::CollectFaceFromDevice, info.iLoginID, this,
                                       QString::fromLatin1(kLoadingGif), tr("Processing..."));
    // The record is changed here, on the GUI thread, once the capture has ended.
    if (ok) {
        m_struFaceInfo.CollectionMode = 2;
        m_struFaceInfo.SetTemplate1(m_struCapture.Template1, static_cast<int32_t>(m_struCapture.Template1Size));
        m_struFaceInfo.SetTemplate2(m_struCapture.Template2, static_cast<int32_t>(m_struCapture.Template2Size));
        m_struFaceInfo.SetFaceImage(m_struCapture.FaceImage, static_cast<int32_t>(m_struCapture.ImageSize));
        m_struFaceInfo.Template1Quality = m_struCapture.Template1Quality;
        m_struFaceInfo.Template2Quality = m_struCapture.Template2Quality;
        m_bFaceChanged = true;
        emit SignalError(tr("Face collection succeeded."));
    } else {
        emit SignalError(tr("Face collection failed."));
    }
    m_struCapture.Release();
    Queue(&CFaceTabWidget::SignalShowImage);
    Queue(&CFaceTabWidget::SignalUpdateUI);
}

bool CFaceTabWidget::CollectFaceFromDevice(int userID)
{
    m_struCapture.Release();
    m_struCapture = FaceCaptureResult();
    CCaptureFaceFromDevice* capture = Keel::CSingleton<CCaptureFaceFromDevice>::Instance();
    capture->SetDevice(userID, &m_struCapture);
    const bool ok = capture->StartCaptureFace();
    return ok && (m_struCapture.Template1Size > 0 || m_struCapture.Template2Size > 0 || m_struCapture.ImageSize > 0);
}

void CFaceTabWidget::OnSelectDevice()
{
    CDeviceSelect dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        m_strRemoteDeviceID = dialog.GetDeviceID();
        m_pLabelDevSelect->setText(dialog.GetDeviceName());
    }
    UpdateUIState();
}

int CFaceTabWidget::FaceCaptureCallBack(const char* picturePath, int reserved, void* user)
{
    (void)reserved;
    if (!user || !picturePath)
        return -1;
    // The record belongs to the GUI thread: the picture is stored there.
    const std::string path(picturePath);
    auto* tab = static_cast<CFaceTabWidget*>(user);
    PostToGui(
        tab, [tab, path] { tab->DoStoreFaceData(path, true); }, Qt::QueuedConnection);
    return 0;
}

QByteArray CFaceTabWidget::CompressToLimit(const QByteArray& original, int limit)
{
    QImage image;
    if (!image.loadFromData(original, "JPG"))
        return QByteArray();
    int size = original.size();
    for (int quality = 100; quality > 0;) {
        KLOG_INFO("ACC", "Photo size [%d], needs compress.", size);
        quality -= 5;
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", quality))
            break;
        if (encoded.size() <= limit) {
            KLOG_INFO("ACC", "Compress done, size [%d].", encoded.size());
            return encoded;
        }
        KLOG_INFO("ACC", "Compressing...");
        size = encoded.size();
    }
    return QByteArray();
}

void CFaceTabWidget::DoStoreFaceData(const std::string& path, bool deleteFile)
{
    const QString file = TesselGUIToolkit::ConvertToUnicode(path);
    if (QFileInfo::exists(file)) {
        m_struFaceInfo.SetFaceImage(nullptr, 0);
        QFile in(file);
        if (in.open(QIODevice::ReadOnly) && in.size() > 0) {
            const QByteArray bytes = in.readAll();
            const QByteArray picture = bytes.size() <= kMaxPictureBytes ? bytes : CompressToLimit(bytes);
            if (!picture.isEmpty()) {
                m_struFaceInfo.CollectionMode = 1;
                m_struFaceInfo.SetFaceImage(picture.constData(), picture.size());
                m_bFaceChanged = true;
            }
        }
    }
    if (m_struFaceInfo.ImageSize < 1)
        emit SignalError(tr("Face collection failed."));
    if (deleteFile)
        QFile::remove(file);
    Queue(&CFaceTabWidget::SignalShowImage);
    Queue(&CFaceTabWidget::SignalUpdateUI);
}

void CFaceTabWidget::OnShowImage()
{
    if (!HasPicture())
        return;
    if (Portraitkit::FCIsCollectingFaceData())
        Portraitkit::FCStopCollectionFaceData();
    QPixmap pixmap;
    if (pixmap.loadFromData(m_struFaceInfo.FaceImage, static_cast<uint>(m_struFaceInfo.ImageSize))) {
        m_pLabelImage->setPixmap(pixmap);
        m_pixFace = pixmap;
    }
}

void CFaceTabWidget::OnReCollection()
{
    m_bFaceChanged = false;
    m_struFaceInfo.SetFaceImage(nullptr, 0);
    m_struFaceInfo.SetTemplate1(nullptr, 0);
    m_struFaceInfo.SetTemplate2(nullptr, 0);
    m_struFaceInfo.Template1Quality = 0;
    m_struFaceInfo.Template2Quality = 0;
    if (m_nMode == ModeLocal && m_bCollectorReady && !Portraitkit::FCIsCollectingFaceData()) {
        if (Portraitkit::FCStartCollectionFaceData() != 0)
            ShowBackground();
    } else {
        ShowBackground();
    }
    UpdateUIState();
}

void CFaceTabWidget::OnDelFace()
{
    if (m_struFaceInfo.FaceImage) {
        m_struFaceInfo.SetFaceImage(nullptr, 0);
        emit SignalFaceRemoved();
        m_bFaceChanged = true;
    }
    if (m_struFaceInfo.Template1) {
        m_struFaceInfo.SetTemplate1(nullptr, 0);
        emit SignalFaceRemoved();
        m_bFaceChanged = true;
    }
    if (m_struFaceInfo.Template2) {
        m_struFaceInfo.SetTemplate2(nullptr, 0);
        emit SignalFaceRemoved();
        m_bFaceChanged = true;
    }
    UpdateUIState();
    m_pixFace = QPixmap();
}

QString CFaceTabWidget::ChooseUploadFile()
{
    return QFileDialog::getOpenFileName(TesselGUIToolkit::GetParentWindow(this), tr("Upload Picture"), QString(),
                                        tr("Images (*.jpg)"));
}

void CFaceTabWidget::OnUploadPhoto()
{
    if (!TesselGUIToolkit::GetParentWindow(this))
        return;
    const QString path = ChooseUploadFile();
    if (path.isEmpty())
        return;
    auto* notices = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    // The picture import's own checks, in its order; its texts except for a missing file.
    const int error = CPersonelFaceImExportManager::CheckSinglePicture(TesselGUIToolkit::ConvertFromUnicode(path));
    if (error == 6) {
        notices->ShowInformationAtScreenRightBottom(tr("The file is not exist."), this);
        return;
    }
    if (error != 0) {
        notices->ShowInformationAtScreenRightBottom(
            QString::fromUtf8(CPersonelFaceImExportManager::GetFileErrorText(error).c_str()), this);
        return;
    }
    std::string device;
    if (m_pDeviceCheck->isChecked()) {
        device = m_pComboxDevice->currentData(Qt::UserRole).toString().toStdString();
        if (device.empty()) {
            notices->ShowInformationAtScreenRightBottom(tr("Please select the device to collect the data."), this);
            return;
        }
    }
    CPersonelFaceImExportManager* import = Keel::CSingleton<CPersonelFaceImExportManager>::Instance();
    RunWithChaseDialog(import, &CPersonelFaceImExportManager::StartImportFacePic, path.toUtf8().toStdString(), device,
                       this, QString::fromLatin1(kLoadingGif), tr("Loading..."));
    if (!import->IsUploadPictureValid()) {
        notices->ShowInformationAtScreenRightBottom(tr("Upload failed."), this);
        return;
    }
    DoStoreFaceData(TesselGUIToolkit::ConvertFromUnicode(path), false);
    notices->ShowInformationAtScreenRightBottom(HasPicture() ? tr("Upload success.") : tr("Upload failed."), this);
}

void CFaceTabWidget::OnShowError(QString strText)
{
    if (strText.isEmpty())
        return;
    m_pLabelTip->setText(strText);
    m_pLabelTip->show();
    m_tipTimer.start(5000);
}

void CFaceTabWidget::OnTimeOut()
{
    if (!m_pLabelTip->text().isEmpty())
        m_pLabelTip->clear();
}

void CFaceTabWidget::ResetFace()
{
    if (m_bCollectorReady) {
        if (Portraitkit::FCIsCollectingFaceData())
            Portraitkit::FCStopCollectionFaceData();
        if (Portraitkit::FCUninitPortraitkit() == 0)
            m_bCollectorReady = false;
    }
    m_bCameraPresent = false;
    m_bFaceChanged = false;
    m_nMode = ModeLocal;
    m_strRemoteDeviceID.clear();
    m_struFaceInfo = FaceTableRecord();
    m_pRadioLocal->setChecked(true);
    OnRadioLocal();
    ShowBackground();
    m_pBtnCollect->setEnabled(false);
    m_pBtnReCollect->setEnabled(false);
    m_pBtnDelFace->setEnabled(false);
    if (!m_bCollectorReady)
        OnInitCollector();
}

} // namespace Doorward
