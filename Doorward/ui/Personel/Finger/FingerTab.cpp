#include "ui/Personel/Finger/FingerTab.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/Auxiliary/FingerprintMgr.h"
#include "logical/Personel/CheckFingerManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Personel/Finger/FingerGatherWidget.h"
#include "ui/Personel/Finger/FingerprintMachineDlg.h"
#include "ui/Personel/Finger/GetFingerFromDeviceDlg.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>

namespace Doorward {

CFingerTab::CFingerTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiFinger"));
    resize(537, 382);
    auto* outer = new QVBoxLayout(this);
    // The tab lies in the person dialog's fixed height, below the fixed 215-pixel hand picture.
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);
    auto* modeRow = new QHBoxLayout();
    m_pLabelType = new QLabel(tr("Collection Mode"), this);
    m_pLabelType->setObjectName(QStringLiteral("m_pLabelType"));
    m_pRadioLocal = new QRadioButton(tr("Local Collection"), this);
    m_pRadioLocal->setObjectName(QStringLiteral("m_pRadioLocal"));
    m_pRadioRemote = new QRadioButton(tr("Remote Collection"), this);
    m_pRadioRemote->setObjectName(QStringLiteral("m_pRadioRemote"));
    modeRow->addWidget(m_pLabelType);
    modeRow->addWidget(m_pRadioLocal);
    modeRow->addWidget(m_pRadioRemote);
    modeRow->addStretch(1);
    outer->addLayout(modeRow);
    auto* actions = new QHBoxLayout();
    btn_setting = new QPushButton(tr("Finger Print Setting"), this);
    btn_setting->setObjectName(QStringLiteral("btn_setting"));
    btn_start_reg_ = new QPushButton(tr("Start Registering"), this);
    btn_start_reg_->setObjectName(QStringLiteral("btn_start_reg_"));
    btn_from_device = new QPushButton(tr("Select Device"), this);
    btn_from_device->setObjectName(QStringLiteral("btn_from_device"));
    actions->addWidget(btn_setting);
    actions->addWidget(btn_start_reg_);
    actions->addWidget(btn_from_device);
    actions->addStretch(1);
    outer->addLayout(actions);
    m_pFingerWidget = new CFingerGatherWidget(this);
    m_pFingerWidget->setObjectName(QStringLiteral("widget_finger_"));
    m_pFingerWidget->setFixedSize(409, 215);
    outer->addWidget(m_pFingerWidget, 0, Qt::AlignHCenter);
    auto* deletes = new QHBoxLayout();
    btn_del_finger_ = new QPushButton(tr("Delete"), this);
    btn_del_finger_->setObjectName(QStringLiteral("btn_del_finger_"));
    btn_sure_del_finger = new QPushButton(tr("Delete"), this);
    btn_sure_del_finger->setObjectName(QStringLiteral("btn_sure_del_finger"));
    btn_del_all_ = new QPushButton(tr("Clear All"), this);
    btn_del_all_->setObjectName(QStringLiteral("btn_del_all_"));
    deletes->addStretch(1);
    deletes->addWidget(btn_del_finger_);
    deletes->addWidget(btn_sure_del_finger);
    deletes->addWidget(btn_del_all_);
    outer->addLayout(deletes);
    fingerQualityWidget = new QWidget(this);
    fingerQualityWidget->setObjectName(QStringLiteral("fingerQualityWidget"));
    auto* quality = new QHBoxLayout(fingerQualityWidget);
    auto* qualityLabel = new QLabel(tr("Finger Quality"), fingerQualityWidget);
    qualityLabel->setObjectName(QStringLiteral("label_Quality"));
    slider_Quality = new QSlider(Qt::Horizontal, fingerQualityWidget);
    slider_Quality->setObjectName(QStringLiteral("slider_Quality"));
    slider_Quality->setMaximum(100);
    slider_Quality->setPageStep(1);
    slider_Quality->setEnabled(false);
    slider_Quality->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{background: rgb(87, 97, 106); height: 6px; border-radius: 3px;}"
        "QSlider::sub-page:horizontal{background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(212,71,71,255), "
        "stop:1 rgba(254,149,73,255)); border-top-left-radius: 3px; border-bottom-left-radius: 3px;}"
        "QSlider::handle:horizontal{width: 0px;}"
        "QSlider[value=\"100\"]::sub-page:horizontal{border-radius: 3px;}"));
    quality->addWidget(qualityLabel);
    quality->addWidget(slider_Quality, 1);
    outer->addWidget(fingerQualityWidget);
    label_tips_ = new QLabel(this);
    label_tips_->setObjectName(QStringLiteral("label_tips_"));
    outer->addWidget(label_tips_);
    label_tips_info = new QLabel(this);
    label_tips_info->setObjectName(QStringLiteral("label_tips_info"));
    label_tips_info->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    outer->addWidget(label_tips_info);
    outer->addStretch(1);

    m_pReceiver = new CFingerDataReceiver();
    qRegisterMetaType<std::string>("std::string");
    connect(btn_start_reg_, &QPushButton::clicked, this, &CFingerTab::OnStartGatherFingerprint);
    connect(btn_del_finger_, &QPushButton::clicked, this, &CFingerTab::OnDelFingerPrint);
    connect(btn_sure_del_finger, &QPushButton::clicked, this, &CFingerTab::OnMakeSureDel);
    connect(btn_del_all_, &QPushButton::clicked, this, &CFingerTab::OnDelAllFingerPrint);
    connect(btn_setting, &QPushButton::clicked, this, &CFingerTab::OnFingerPrintSetting);
    connect(btn_from_device, &QPushButton::clicked, this, &CFingerTab::OnCollectFingerFromDevice);
    connect(m_pRadioLocal, &QRadioButton::clicked, this, &CFingerTab::OnRadioLocal);
    connect(m_pRadioRemote, &QRadioButton::clicked, this, &CFingerTab::OnRadioRemote);
    connect(this, &CFingerTab::SignalCollectStatus, this, &CFingerTab::OnCollectStatus);
    connect(this, &CFingerTab::SignalShowInfo, this, &CFingerTab::OnShowInfo);
    connect(m_pFingerWidget, &CFingerGatherWidget::SignalSendInfomation, this, &CFingerTab::OnShowInfo);
    connect(m_pFingerWidget, &CFingerGatherWidget::SignalFingerSelected, this, &CFingerTab::OnSelFingerChanged);
    connect(m_pReceiver, &CFingerDataReceiver::SignalSendDataToParent, this,
            static_cast<void (CFingerTab::*)(std::string, int)>(&CFingerTab::OnReceiveData), Qt::QueuedConnection);
    connect(m_pReceiver, &CFingerDataReceiver::SignalSendInforToParent, this,
            static_cast<void (CFingerTab::*)(int, int)>(&CFingerTab::OnReceiveData), Qt::QueuedConnection);
    m_mapTips[0][0] = tr("Tips: Press start register button to collect fingerprint.");
    m_mapTips[0][1] = tr("Tip: Please collect fingerprint data on fingerprint scanner.");
    m_mapTips[1][0] = tr("Tips: Select device to collect fingerprint.");
    m_mapTips[1][1] = tr("Tip: Please collect fingerprint data on device.");
    btn_sure_del_finger->hide();
    ShowTips(0);
    fingerQualityWidget->hide();
    btn_from_device->hide();
    m_pRadioLocal->setChecked(true);
    m_pLabelType->setText(m_pLabelType->text() + QStringLiteral(":"));
    label_tips_info->hide();
    m_infoTimer.setSingleShot(true);
    connect(&m_infoTimer, &QTimer::timeout, this, &CFingerTab::OnTimeOut);
}

CFingerTab::~CFingerTab()
{
    if (m_bGathering)
        Ridgescan::FPUnInitFingerprint();
    // No callback runs once the reader is stopped, so the receiver can go.
    delete m_pReceiver;
}

void CFingerTab::ShowTips(int step)
{
    label_tips_->setText(m_mapTips.value(m_nMode).value(step));
}

void CFingerTab::EnableEditing(bool enabled)
{
    btn_del_finger_->setEnabled(enabled);
    btn_sure_del_finger->setEnabled(enabled);
    btn_del_all_->setEnabled(enabled);
    btn_setting->setEnabled(enabled);
}

bool CFingerTab::InitReaderLibrary()
{
    Ridgescan::struRidgescanInfo info;
    info.nDeviceType = 1;
    info.nSerialPort = 1;
    info.nBaudRate = 19200;
    info.nReserved = 0;
    info.nTimeout = 20000;
    if (!Keel::CSingleton<CFingerprintMgr>::Instance()->GetFingerprintInfo(info))
        return false;
    m_bDuplicateCheck = info.nDeviceType == 4 || info.nDeviceType == 5 || info.nDeviceType == 6;
    Ridgescan::FPUnInitFingerprint();
    Ridgescan::FPInitFingerprint(info, &CFingerTab::RecvFingerprint, m_pReceiver);
    const unsigned int error = Ridgescan::FPGetLastError();
    if (error != 0 && error != 1)
        return false;
    ShowTips(1);
    return true;
}

void CFingerTab::OnStartGatherFingerprint()
{
    if (m_bGathering) {
        OnStopGatherFingerprint();
        return;
    }
    if (!InitReaderLibrary()) {
        emit SignalShowInfo(tr("Fingerprint initialization failed."), true);
        return;
    }
    m_bGathering = true;
    m_pRadioLocal->setEnabled(false);
    m_pRadioRemote->setEnabled(false);
    OnSelFingerChanged(m_pFingerWidget->GetSelectedFinger());
    btn_start_reg_->setText(tr("Stop Register"));
    EnableEditing(false);
}

void CFingerTab::OnStopGatherFingerprint()
{
    if (Ridgescan::FPIsCollectingFingerprint()) {
        emit SignalShowInfo(tr("Collecting fingerprint data. Please try later."), true);
        return;
    }
    ShowTips(0);
    if (m_bGathering)
        Ridgescan::FPUnInitFingerprint();
    m_bGathering = false;
    m_pRadioLocal->setEnabled(true);
    m_pRadioRemote->setEnabled(true);
    btn_start_reg_->setText(tr("Start Register"));
    EnableEditing(true);
}

void CFingerTab::StopCollecting()
{
    if (Ridgescan::FPIsCollectingFingerprint())
        Ridgescan::FPStopCollectFingerprint();
    OnStartGatherFingerprint();
}

void CFingerTab::OnSelFingerChanged(int iFingerIndex)
{
    if (iFingerIndex < 0 || iFingerIndex > 9) {
        fingerQualityWidget->hide();
        return;
    }
    if (m_bRemoteCollecting) {
        m_struRemoteData.FingerNumber = iFingerIndex;
        RunWithChaseDialog(this, &CFingerTab::WaitForImportFinished, this,
                           QStringLiteral(":/Orvane/Dialog/Images/Public/Control/Dialog/Loading.gif"),
                           tr("Processing..."));
        if (m_struRemoteData.TemplateLength > 0)
            StoreCollectedFinger(m_struRemoteData.TemplateText, m_struRemoteData.Quality);
        else
            emit SignalCollectStatus(false);
        return;
    }
    if (!m_bGathering) {
        auto it = m_mapFingers.find(iFingerIndex);
        OnShowFingerQuality(it != m_mapFingers.end() ? it->second.FingerQuality : 0);
        return;
    }
    if (Ridgescan::FPIsCollectingFingerprint())
        return;
    if (Ridgescan::FPStartCollectFingerprint() != 0) {
        emit SignalShowInfo(tr("Collecting finger print function run error."), true);
        KLOG_DEBUG("ACC", "[CStaffInfoDlg::FPStartCollectFingerprint]return false.");
    }
}

int CFingerTab::RecvFingerprint(Ridgescan::MESSAGE_TYPE type, void* data, int length, void* user)
{
    if (!user)
        return -1;
    const unsigned int error = Ridgescan::FPGetLastError();
    if (error != 0) {
        KLOG_DEBUG("ACC", "[CStaffInfoDlg::RecvFingerprint]Error Code %d .", static_cast<int>(error));
        return 0;
    }
    auto* receiver = static_cast<CFingerDataReceiver*>(user);
    std::string templ;
    int32_t word = 0;
    if (!ReadFingerMessage(type, data, length, templ, word))
        return 0;
    if (type == Ridgescan::MESSAGE_FINGER_DATA)
        emit receiver->SignalSendDataToParent(templ, word);
    else
        emit receiver->SignalSendInforToParent(static_cast<int>(type), word);
    return 0;
}

bool CFingerTab::ReadFingerMessage(Ridgescan::MESSAGE_TYPE type, const void* data, int length, std::string& templ,
                                   int32_t& word)
{
    if (!data || length < static_cast<int>(sizeof(int32_t)))
        return false;
    std::memcpy(&word, data, sizeof word);
    if (type == Ridgescan::MESSAGE_FINGER_DATA) {
        // The template is read no further than the message, terminated or not.
        const char* text = static_cast<const char*>(data) + sizeof word;
        const size_t room = static_cast<size_t>(length) - sizeof word;
        templ.assign(text, ::strnlen(text, room));
        return true;
    }
    return type == Ridgescan::MESSAGE_COLLECT_RESULT || type == Ridgescan::MESSAGE_PROMPT;
}

QString CFingerTab::GetCollectStatusText(int sub)
{
    return sub == 0 ? tr("Collect fingerprint failed.") : QString();
}

QString CFingerTab::GetPressPromptText(int sub)
{
    switch (sub) {
    case 0:
        return tr("Press finger.");
    case 1:
        return tr("Lift and rest finger, and press finger again.");
    case 2:
        return tr("Lift and rest finger.");
    default:
        return QString();
    }
}

void CFingerTab::OnReceiveData(std::string strData, int iFingerQuality)
{
    StoreCollectedFinger(strData, iFingerQuality);
}

void CFingerTab::OnReceiveData(int iMarjorType, int iSubType)
{
    QString text;
    if (iMarjorType == 1)
        text = GetCollectStatusText(iSubType);
    else if (iMarjorType == 2)
        text = GetPressPromptText(iSubType);
    emit SignalShowInfo(text, false);
}

bool CFingerTab::StoreCollectedFinger(const std::string& text, int quality)
{
    const int finger = m_pFingerWidget->GetSelectedFinger();
    if (finger == -1 || text.empty()) {
        emit SignalShowInfo(text.empty() ? tr("Collect fingerprint failed.")
                                         : tr("No valid finger is selectd, finger print collecting failed."),
                            true);
        return false;
    }
    if (m_bDuplicateCheck) {
        CCheckFingerManager* checker = Keel::CSingleton<CCheckFingerManager>::Instance();
        unsigned char probe[CCheckFingerManager::kTemplateSize];
        HexStringToBytes(probe, text);
        bool ownOtherFinger = false;
        const bool passed = checker->CheckFingerDumplicate(probe);
        const int code = checker->GetErrorCode();
        if (!passed && code == 1) {
            std::vector<std::pair<std::string, int>> matches;
            checker->GetDuplicates(matches);
            for (const auto& match : matches) {
                if (match.first == m_strPersonelID) {
                    if (match.second != finger)
                        ownOtherFinger = true;
                    continue;
                }
                CRefPtr<CPersonel> person =
                    Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(match.first);
                const QString name = person ? QString::fromStdString(person->GetPersonelName()) : QString();
                emit SignalShowInfo(
                    tr("Finger Check Error, Personel Name : %1, Finger Index : %2").arg(name).arg(match.second), true);
                return false;
            }
        } else if (!passed) {
            emit SignalShowInfo(CCheckFingerManager::GetCheckErrorText(code), true);
            return false;
        }
        if (passed || ownOtherFinger) {
            for (const auto& entry : m_mapFingers) {
                if (entry.second.FingerContent.size() != 1024)
                    continue;
                unsigned char held[CCheckFingerManager::kTemplateSize];
                HexStringToBytes(held, entry.second.FingerContent);
                if (checker->CheckFingerDumplicate(probe, held, 1))
                    continue;
                const int heldCode = checker->GetErrorCode();
                if (heldCode == 1) {
                    emit SignalShowInfo(tr("Similar fingerprint existed. Add the fingerprint again or change another "
                                           "finger!"),
                                        true);
                    return false;
                }
                if (heldCode != 0) {
                    emit SignalShowInfo(CCheckFingerManager::GetCheckErrorText(heldCode), true);
                    return false;
                }
            }
        }
    }
    FingerData data;
    data.FingerQuality = quality;
    data.FingerContent = text;
    m_mapFingers[finger] = data;
    m_pFingerWidget->MarkSelectedFinger();
    OnShowFingerQuality(quality);
    emit SignalCollectStatus(true);
    return true;
}

void CFingerTab::OnCollectStatus(bool bSucceed)
{
    emit SignalShowInfo(bSucceed ? tr("Collect fingerprint succeeded.Only click the confirm button of staff "
                                      "information dialog can really collect the finger print.")
                                 : tr("Collect fingerprint failed."),
                        true);
}

void CFingerTab::OnShowFingerQuality(int iQuality)
{
    if (iQuality < 1 || iQuality > 100) {
        fingerQualityWidget->hide();
        return;
    }
    slider_Quality->setValue(iQuality);
    fingerQualityWidget->show();
    if (slider_Quality->value() == slider_Quality->maximum()) {
        slider_Quality->style()->unpolish(slider_Quality);
        slider_Quality->style()->polish(slider_Quality);
    }
}

void CFingerTab::OnShowInfo(QString text, bool bClearText)
{
    label_tips_info->setText(text);
    m_infoTimer.stop();
    if (bClearText)
        m_infoTimer.start(5000);
}

void CFingerTab::OnTimeOut()
{
    if (!label_tips_info->text().isEmpty())
        label_tips_info->clear();
}

void CFingerTab::OnRadioLocal()
{
    btn_setting->show();
    btn_start_reg_->show();
    btn_from_device->hide();
    m_nMode = 0;
    ShowTips(0);
}

void CFingerTab::OnRadioRemote()
{
    btn_setting->hide();
    btn_start_reg_->hide();
    btn_from_device->show();
    m_nMode = 1;
    ShowTips(0);
}

void CFingerTab::OnFingerPrintSetting()
{
    CFingerprintMachineDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    emit SignalShowInfo(dialog.m_bSaveResult ? tr("Fingerprint machine configuration is saved.")
                                             : tr("Failed to save fingerprint machine configuration."),
                        true);
}

bool CFingerTab::WaitForImportFinished()
{
    m_struRemoteData.TemplateText.clear();
    m_struRemoteData.TemplateLength = 0;
    m_struRemoteData.Quality = 0;
    CGetFingerFromDevice* capture = Keel::CSingleton<CGetFingerFromDevice>::Instance();
    capture->SetFingerData(&m_struRemoteData);
    const bool ok = capture->StartGetFinger();
    capture->SetFingerData(nullptr);
    return ok;
}

void CFingerTab::OnCollectFingerFromDevice()
{
    if (m_bRemoteCollecting) {
        m_bRemoteCollecting = false;
        btn_from_device->setText(tr("Remote Collection"));
        for (QWidget* w : std::initializer_list<QWidget*>{btn_start_reg_, btn_del_finger_, btn_del_all_, m_pRadioLocal,
                                                          m_pRadioRemote})
            w->setEnabled(true);
        ShowTips(0);
        return;
    }
    CGetFingerFromDeviceDlg dialog(&m_struRemoteData, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_bDuplicateCheck = true;
        m_bRemoteCollecting = true;
        btn_from_device->setText(tr("Stop Registering"));
        for (QWidget* w : std::initializer_list<QWidget*>{btn_start_reg_, btn_del_finger_, btn_del_all_, m_pRadioLocal,
                                                          m_pRadioRemote})
            w->setEnabled(false);
        ShowTips(1);
    } else {
        label_tips_info->clear();
        QTimer::singleShot(5000, this, &CFingerTab::OnTimeOut);
    }
}

void CFingerTab::OnDelFingerPrint()
{
    if (m_mapFingers.empty()) {
        emit SignalShowInfo(tr("No fingerprint to delete."), true);
        return;
    }
    label_tips_->setText(tr("Tips: Please choose fingers and press delete button to delete."));
    btn_del_finger_->hide();
    btn_sure_del_finger->show();
    btn_sure_del_finger->setFocus();
    m_pFingerWidget->SetCheckMode(true);
}

void CFingerTab::OnMakeSureDel()
{
    std::vector<int> checked;
    m_pFingerWidget->GetCheckedFingers(checked);
    if (!checked.empty()) {
        if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Confirm to delete?"), this) != 1)
            return;
        for (int finger : checked) {
            if (m_mapFingers.erase(finger) > 0)
                emit SignalDeleteFinger(finger);
        }
        m_pFingerWidget->DeleteCheckedFingers();
    }
    btn_sure_del_finger->hide();
    btn_del_finger_->show();
    btn_del_finger_->setFocus();
    m_pFingerWidget->SetCheckMode(false);
    fingerQualityWidget->hide();
    ShowTips(0);
}

void CFingerTab::OnDelAllFingerPrint()
{
    if (m_mapFingers.empty()) {
        emit SignalShowInfo(tr("No fingerprint to clear."), true);
        QTimer::singleShot(5000, this, &CFingerTab::OnTimeOut);
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Delete all fingerpint information?"),
                                                        this) != 1)
        return;
    for (const auto& entry : m_mapFingers)
        emit SignalDeleteFinger(entry.first);
    m_mapFingers.clear();
    m_pFingerWidget->ClearAllFingers();
}

void CFingerTab::SetFingerprints(const std::map<int, FingerData>& fingers)
{
    std::vector<int> marked;
    for (const auto& entry : fingers) {
        m_mapFingers.insert(entry);
        marked.push_back(entry.first);
    }
    m_pFingerWidget->SetMarkedFingers(marked);
}

void CFingerTab::GetFingerprints(std::map<int, FingerData>& fingers) const
{
    for (const auto& entry : m_mapFingers)
        fingers.insert(entry);
}

void CFingerTab::ResetFingerprints()
{
    if (m_bGathering)
        OnStopGatherFingerprint();
    if (m_bGathering) {
        // A collection under way is ended: a reset must not leave the reader running.
        Ridgescan::FPStopCollectFingerprint();
        Ridgescan::FPUnInitFingerprint();
        EnableEditing(true);
        btn_start_reg_->setText(tr("Start Register"));
        m_pRadioLocal->setEnabled(true);
        m_pRadioRemote->setEnabled(true);
    }
    m_bGathering = false;
    m_bRemoteCollecting = false;
    m_struRemoteData = RemoteFingerData();
    m_mapFingers.clear();
    btn_sure_del_finger->hide();
    ShowTips(0);
    fingerQualityWidget->hide();
    btn_from_device->hide();
    m_pRadioLocal->setChecked(true);
    m_pFingerWidget->SetMarkedFingers({});
    OnRadioLocal();
}

void CFingerTab::SetSelectShown(bool shown)
{
    m_pFingerWidget->SetSelectShown(shown);
}

void CFingerTab::GrabFingerPicture()
{
    m_pixFinger = m_pFingerWidget->grab();
}

} // namespace Doorward
