#include "ui/Personel/Card/CardSenderDlg.h"

#include "logical/Auxiliary/CardSenderMgr.h"
#include "ui/Common/CheckTableWidgetEx.h"
#include "ui/Personel/Card/DeskDialogUtil.h"
#include "ui/Personel/Card/FieldTip.h"
#include "ui/Personel/Card/SectorCountConfig.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/InformationMgr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace Doorward {
namespace {
constexpr int kSectorRole = Qt::UserRole + 10;

bool ComboData(TesselGUIToolkit::CComboBox* combo, uint32_t& value)
{
    bool ok = false;
    const uint number = combo->currentData(Qt::UserRole).toUInt(&ok);
    if (!ok || combo->currentIndex() < 0)
        return false;
    value = number;
    return true;
}

} // namespace

CCardSenderDlg::CCardSenderDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CCardSenderDlg"));
    auto* grid = new QGridLayout(content);
    auto label = [&](const char* name, const QString& text, int row) {
        auto* l = new QLabel(text, content);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, 0);
        m_listLabels << l;
        return l;
    };
    auto combo = [&](const char* name, int row) {
        auto* c = new TesselGUIToolkit::CComboBox(content);
        c->setObjectName(QString::fromLatin1(name));
        grid->addWidget(c, row, 1, 1, 2);
        return c;
    };
    label("label_type", tr("Type"), 0);
    m_pCmbType = combo("m_pCmbType", 0);
    m_pLabelCardType = label("m_pLabelCardType", tr("Card Type"), 1);
    m_pCmbCardType = combo("m_pCmbCardType", 1);
    label("label_connect", tr("Connect type"), 2);
    m_pLabelConnectType = new QLabel(content);
    m_pLabelConnectType->setObjectName(QStringLiteral("m_pLabelConnectType"));
    grid->addWidget(m_pLabelConnectType, 2, 1, 1, 2);
    m_pLabelSerialport = label("m_pLabelSerialport", tr("Serial Port No."), 3);
    m_pCmbSerialportNum = combo("m_pCmbSerialportNum", 3);
    m_pLabelBaudRate = label("m_pLabelBaudRate", tr("Baud Rate"), 4);
    m_pCmbBaudRate = combo("m_pCmbBaudRate", 4);
    label("label_overtime", tr("Overtime"), 5);
    m_pLineEditTimeoutTime = new QLineEdit(content);
    m_pLineEditTimeoutTime->setObjectName(QStringLiteral("m_pLineEditTimeoutTime"));
    grid->addWidget(m_pLineEditTimeoutTime, 5, 1);
    grid->addWidget(new QLabel(tr("ms"), content), 5, 2);
    label("label_buzzing", tr("Buzzing"), 6);
    auto* buzz = new QHBoxLayout();
    m_pRadiaBtnYes = new QRadioButton(tr("Yes"), content);
    m_pRadiaBtnYes->setObjectName(QStringLiteral("m_pRadiaBtnYes"));
    m_pRadioBtnNo = new QRadioButton(tr("No"), content);
    m_pRadioBtnNo->setObjectName(QStringLiteral("m_pRadioBtnNo"));
    buzz->addWidget(m_pRadiaBtnYes);
    buzz->addWidget(m_pRadioBtnNo);
    buzz->addStretch(1);
    grid->addLayout(buzz, 6, 1, 1, 2);
    label("label_cardno", tr("Card No. Type"), 7);
    m_pCmbCardNumType = combo("m_pCmbCardNumType", 7);
    m_pLabelEncryptM1Card = label("m_pLabelEncryptM1Card", tr("Encrypt M1 Card"), 8);
    m_pCheckBoxEnableEncryptM1Card = new QCheckBox(tr("Enable"), content);
    m_pCheckBoxEnableEncryptM1Card->setObjectName(QStringLiteral("m_pCheckBoxEnableEncryptM1Card"));
    grid->addWidget(m_pCheckBoxEnableEncryptM1Card, 8, 1, 1, 2);
    m_pLabelSector = label("m_pLabelSector", tr("Sector(s)"), 9);
    m_pLabelSelected = new QLabel(content);
    m_pLabelSelected->setObjectName(QStringLiteral("m_pLabelSelected"));
    grid->addWidget(m_pLabelSelected, 9, 1);
    m_pBtnModifySectorCount = new QPushButton(tr("Modify"), content);
    m_pBtnModifySectorCount->setObjectName(QStringLiteral("m_pBtnModifySectorCount"));
    grid->addWidget(m_pBtnModifySectorCount, 9, 2);
    m_pTableWidgetSectors = new CCheckTableWidgetEx(content);
    m_pTableWidgetSectors->setObjectName(QStringLiteral("m_pTableWidgetSectors"));
    grid->addWidget(m_pTableWidgetSectors, 10, 1, 1, 2);

    SetTitle(tr("Card Issuer"));
    SetCloseBtnVisible(true);
    setFixedSize(375, 468);
    SetConfirmBtnText(tr("Restore Default Value"));
    GetCancelBtn()->setText(tr("Save"));
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CCardSenderDlg::OnRestoreDefault);
    ReConnect(GetCancelBtn(), &QAbstractButton::clicked, this, &CCardSenderDlg::OnSave);

    InitUI();
    connect(m_pCmbType, qOverload<int>(&QComboBox::currentIndexChanged), this, &CCardSenderDlg::OnConnectTypeChanged);
    connect(m_pCheckBoxEnableEncryptM1Card, &QAbstractButton::clicked, this,
            &CCardSenderDlg::OnEnableEncryptM1CardChanged);
    connect(m_pBtnModifySectorCount, &QAbstractButton::clicked, this, &CCardSenderDlg::OnModifySectorCount);
    connect(m_pSectorCountConfig, &CSectorCountConfig::SignalOK, this, &CCardSenderDlg::OnSectorCountConfig);
    connect(m_pTableWidgetSectors->model(), &QAbstractItemModel::dataChanged, this,
            &CCardSenderDlg::OnTabWidgetDataChanged);
    Swipedesk::struCardReaderInfo info;
    if (Keel::CSingleton<CCardSenderMgr>::Instance()->GetCardSenderInfo(info))
        LoadCardSenderInfo(info);
}

CCardSenderDlg::~CCardSenderDlg()
{
    delete m_pSectorCountConfig;
}

void CCardSenderDlg::InitUI()
{
    CCardSenderMgr* mgr = Keel::CSingleton<CCardSenderMgr>::Instance();
    for (int i = 0; i < CCardSenderMgr::kModelCount; ++i)
        m_pCmbType->AddItem(mgr->GetReaderModelName(i), QString(), i);
    m_pCmbType->setFocus();
    FillSerialCombos(m_pCmbSerialportNum, m_pCmbBaudRate);
    m_pCmbCardNumType->AddItem(mgr->GetCardNoTypeName(0), QString(), 0);
    m_pCmbCardNumType->AddItem(mgr->GetCardNoTypeName(1), QString(), 1);
    m_pLineEditTimeoutTime->setValidator(new TesselGUIToolkit::CIntValidator(0, 10000, this));
    m_pLineEditTimeoutTime->setText(QStringLiteral("500"));
    m_pLineEditTimeoutTime->setToolTip(tr("Card Dispatcher timeout time ranges from %1 to %2").arg(0).arg(10000));
    m_pRadiaBtnYes->setChecked(true);
    for (QLabel* l : m_listLabels)
        l->setText(FormLabel(l->text()));
    m_pCmbCardType->AddItem(tr("EM Card"), QString(), 3);
    m_pCmbCardType->AddItem(tr("IC Card"), QString(), 0);
    m_pCmbCardType->AddItem(tr("All"), QString(), 255);
    m_pTableWidgetSectors->Clear();
    m_pTableWidgetSectors->SetColumnCount(1);
    m_pTableWidgetSectors->SetHeaderLabels({tr("All")});
    m_pSectorCountConfig = new CSectorCountConfig(this);
    m_pSectorCountConfig->hide();
    m_pBtnModifySectorCount->setEnabled(false);
    m_pTableWidgetSectors->setEnabled(false);
    m_pLabelSelected->setEnabled(false);
    OnConnectTypeChanged(0);
    ShowSelected();
}

void CCardSenderDlg::ShowSelected()
{
    m_pLabelSelected->setText(tr("Selected %1 / %2").arg(m_iSelectedCount).arg(m_iSectorCount));
}

void CCardSenderDlg::RebuildSectors(const std::vector<unsigned int>& checked)
{
    disconnect(m_pTableWidgetSectors->model(), &QAbstractItemModel::dataChanged, this,
               &CCardSenderDlg::OnTabWidgetDataChanged);
    m_pTableWidgetSectors->Clear();
    m_vecSelectedSectors.clear();
    for (int sector = 0; sector < m_iSectorCount; ++sector) {
        m_pTableWidgetSectors->AddBottomLevelItem();
        const int row = m_pTableWidgetSectors->GetRowCount() - 1;
        m_pTableWidgetSectors->SetText(row, 0, tr("Sector %1").arg(sector));
        m_pTableWidgetSectors->SetUserDefineData(row, 0, sector, kSectorRole);
        const bool on = std::find(checked.begin(), checked.end(), static_cast<unsigned int>(sector)) != checked.end();
        m_pTableWidgetSectors->SetCheckState(row, 0, on);
        if (on)
            m_vecSelectedSectors.push_back(sector);
    }
    connect(m_pTableWidgetSectors->model(), &QAbstractItemModel::dataChanged, this,
            &CCardSenderDlg::OnTabWidgetDataChanged);
}

void CCardSenderDlg::LoadCardSenderInfo(const Swipedesk::struCardReaderInfo& info)
{
    const int before = m_pCmbType->currentIndex();
    SelectComboData(m_pCmbType, info.nReaderType);
    if (m_pCmbType->findData(info.nReaderType, Qt::UserRole) < 0 || m_pCmbType->currentIndex() == before)
        OnConnectTypeChanged(m_pCmbType->currentIndex());
    SelectComboData(m_pCmbCardType, info.nCardType);
    SelectComboData(m_pCmbSerialportNum, info.nSerialPort);
    SelectComboData(m_pCmbBaudRate, info.nBaudRate);
    m_pLineEditTimeoutTime->setText(QString::number(info.nTimeout));
    if (info.nBuzzer == 0)
        m_pRadioBtnNo->setChecked(true);
    else if (info.nBuzzer == 1)
        m_pRadiaBtnYes->setChecked(true);
    if (info.nEncryptM1Card == 0 || info.nEncryptM1Card == 1) {
        m_pCheckBoxEnableEncryptM1Card->setChecked(info.nEncryptM1Card == 1);
        OnEnableEncryptM1CardChanged();
    }
    m_iSectorCount = static_cast<int>(info.nSectorCount);
    m_iSelectedCount = static_cast<int>(info.vecSectors.size());
    ShowSelected();
    RebuildSectors(info.vecSectors);
    SelectComboData(m_pCmbCardNumType, info.nCardNoType);
}

void CCardSenderDlg::SetM1Visible(bool visible)
{
    const bool shown = visible && m_bShowM1Card;
    m_pLabelEncryptM1Card->setVisible(shown);
    m_pCheckBoxEnableEncryptM1Card->setVisible(shown);
    m_pLabelSector->setVisible(shown);
    m_pLabelSelected->setVisible(shown);
    m_pBtnModifySectorCount->setVisible(shown);
    m_pTableWidgetSectors->setVisible(shown);
}

void CCardSenderDlg::OnConnectTypeChanged(int index)
{
    bool ok = false;
    const int model = m_pCmbType->itemData(index, Qt::UserRole).toInt(&ok);
    if (!ok)
        return;
    SetM1Visible(model == 0 || model == 2 || model == 3);
    m_pLabelCardType->setVisible(model == 2 || model == 3);
    m_pCmbCardType->setVisible(model == 2 || model == 3);
    const int connect = Keel::CSingleton<CCardSenderMgr>::Instance()->GetConnectType(model);
    m_pLabelConnectType->setText(Keel::CSingleton<CCardSenderMgr>::Instance()->GetConnectTypeName(connect));
    if (connect == 0 || connect == 1) {
        const bool serial = connect == 1;
        m_pLabelSerialport->setVisible(serial);
        m_pCmbSerialportNum->setVisible(serial);
        m_pLabelBaudRate->setVisible(serial);
        m_pCmbBaudRate->setVisible(serial);
    }
}

void CCardSenderDlg::OnEnableEncryptM1CardChanged()
{
    const bool on = m_pCheckBoxEnableEncryptM1Card->isChecked();
    m_pLabelSelected->setEnabled(on);
    m_pBtnModifySectorCount->setEnabled(on);
    m_pTableWidgetSectors->setEnabled(on);
}

void CCardSenderDlg::OnModifySectorCount()
{
    m_pSectorCountConfig->SetSectorCount(m_iSectorCount);
    m_pSectorCountConfig->move(m_pBtnModifySectorCount->mapToGlobal(QPoint(0, m_pBtnModifySectorCount->height())));
    m_pSectorCountConfig->show();
}

void CCardSenderDlg::OnSectorCountConfig()
{
    m_iSectorCount = m_pSectorCountConfig->GetSectorCount();
    m_vecSelectedSectors.clear();
    m_iSelectedCount = 0;
    ShowSelected();
    RebuildSectors({});
}

void CCardSenderDlg::OnTabWidgetDataChanged(const QModelIndex& first, const QModelIndex& last)
{
    Q_UNUSED(last);
    if (!first.isValid())
        return;
    const bool checked = first.sibling(first.row(), 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const int sector = m_pTableWidgetSectors->GetUserDefineData(first.row(), 0, kSectorRole).toInt();
    auto it = std::find(m_vecSelectedSectors.begin(), m_vecSelectedSectors.end(), sector);
    if (!checked && it != m_vecSelectedSectors.end()) {
        m_vecSelectedSectors.erase(it);
        --m_iSelectedCount;
    } else if (checked && it == m_vecSelectedSectors.end()) {
        m_vecSelectedSectors.push_back(sector);
        ++m_iSelectedCount;
    }
    m_pLabelSelected->setText(tr("Selected %1 / %2").arg(m_vecSelectedSectors.size()).arg(m_iSectorCount));
}

void CCardSenderDlg::Notice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInfoAtRightBottomANDAddEvent(text, this);
}

bool CCardSenderDlg::SaveParam()
{
    const QString timeout = m_pLineEditTimeoutTime->text();
    if (timeout.isEmpty()) {
        ShowFieldTip(m_pLineEditTimeoutTime, tr("The Overtime can not be empty."));
        return false;
    }
    Swipedesk::struCardReaderInfo info;
    info = Swipedesk::struCardReaderInfo{0, 0, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, {}, 0, 0};
    if (!ComboData(m_pCmbType, info.nReaderType)) {
        Notice(tr("Card reader type error."));
        return false;
    }
    if (!ComboData(m_pCmbCardType, info.nCardType)) {
        Notice(tr("Card attribute type error."));
        return false;
    }
    info.nConnectType = static_cast<uint32_t>(
        Keel::CSingleton<CCardSenderMgr>::Instance()->GetConnectTypeByName(m_pLabelConnectType->text()));
    if (!ComboData(m_pCmbSerialportNum, info.nSerialPort)) {
        Notice(tr("Serial port value error."));
        return false;
    }
    if (!ComboData(m_pCmbBaudRate, info.nBaudRate)) {
        Notice(tr("Band rate value error."));
        return false;
    }
    bool ok = false;
    info.nTimeout = timeout.toUInt(&ok, 10);
    // The field's range is also enforced here: a larger value the validator let stand is refused.
    if (!ok || info.nTimeout > 10000) {
        Notice(tr("Timeout value error."));
        return false;
    }
    info.nBuzzer = m_pRadiaBtnYes->isChecked() ? 1 : 0;
    info.nEncryptM1Card = m_pCheckBoxEnableEncryptM1Card->isChecked() ? 1 : 0;
    info.nSectorCount = static_cast<uint32_t>(m_iSectorCount);
    for (int row = 0; row < m_pTableWidgetSectors->GetRowCount(); ++row) {
        if (m_pTableWidgetSectors->GetIndex(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            info.vecSectors.push_back(m_pTableWidgetSectors->GetUserDefineData(row, 0, kSectorRole).toUInt());
    }
    if (info.nEncryptM1Card == 1 && info.vecSectors.empty()) {
        Notice(tr("At least one sector must be checked."));
        return false;
    }
    if (!ComboData(m_pCmbCardNumType, info.nCardNoType)) {
        Notice(tr("Card No. type value error."));
        return false;
    }
    m_bSaveResult = Keel::CSingleton<CCardSenderMgr>::Instance()->SetCardSenderInfo(info);
    if (!m_bSaveResult)
        KLOG_ERROR("quillby", "CCardSenderDlg::OnSave set card sender info failed.");
    return true;
}

void CCardSenderDlg::OnSave()
{
    if (SaveParam())
        accept();
}

void CCardSenderDlg::OnRestoreDefault()
{
    RestoreDeskDefaults(
        this,
        [this] {
            CCardSenderMgr* mgr = Keel::CSingleton<CCardSenderMgr>::Instance();
            Swipedesk::struCardReaderInfo info;
            if (!mgr->ParseCardSenderParams(mgr->GetDefaultCardSenderParams(), info) || !mgr->SetCardSenderInfo(info))
                return false;
            LoadCardSenderInfo(info);
            return true;
        },
        tr("Card dispatcher configuration is restored."), tr("Failed to restore card dispatcher configuration."),
        "CCardSenderDlg::OnRestoreDefault set card sender info failed.");
}

} // namespace Doorward
