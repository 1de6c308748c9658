#include "ui/Personel/Finger/FingerprintMachineDlg.h"

#include "logical/Auxiliary/FingerprintMgr.h"
#include "ui/Personel/Card/DeskDialogUtil.h"
#include "ui/Personel/Card/FieldTip.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Doorward {

CFingerprintMachineDlg::CFingerprintMachineDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CFingerprintMachineDlg"));
    auto* grid = new QGridLayout(content);
    auto label = [&](const char* name, const QString& text, int row) {
        auto* l = new QLabel(text, content);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, 0);
        return l;
    };
    auto combo = [&](const char* name, int row) {
        auto* c = new TesselGUIToolkit::CComboBox(content);
        c->setObjectName(QString::fromLatin1(name));
        grid->addWidget(c, row, 1, 1, 2);
        return c;
    };
    m_pLabelType = label("m_pLabelType", tr("Device Type"), 0);
    m_pCmbType = combo("m_pCmbType", 0);
    m_pLabelSerialportNum = label("m_pLabelSerialportNum", tr("Serial Port No."), 1);
    m_pCmbSerialportNum = combo("m_pCmbSerialportNum", 1);
    m_pLabelBaudRate = label("m_pLabelBaudRate", tr("Baud Rate"), 2);
    m_pCmbBaudRate = combo("m_pCmbBaudRate", 2);
    m_pLabelOverTime = label("m_pLabelOverTime", tr("Overtime"), 3);
    m_pLineEditTimeoutTime = new QLineEdit(content);
    m_pLineEditTimeoutTime->setObjectName(QStringLiteral("m_pLineEditTimeoutTime"));
    grid->addWidget(m_pLineEditTimeoutTime, 3, 1);
    m_pLabelMS = new QLabel(tr("ms"), content);
    m_pLabelMS->setObjectName(QStringLiteral("m_pLabelMS"));
    grid->addWidget(m_pLabelMS, 3, 2);
    grid->setRowStretch(4, 1);

    SetTitle(tr("Fingerprint Machine"));
    SetCloseBtnVisible(true);
    setFixedSize(320, 240);
    GetCancelBtn()->setText(tr("Save"));
    SetConfirmBtnText(tr("Restore Default Value"));
    ReConnect(GetCancelBtn(), &QAbstractButton::clicked, this, &CFingerprintMachineDlg::OnSave);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CFingerprintMachineDlg::OnRestoreDefault);
    InitUI();
    connect(m_pCmbType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CFingerprintMachineDlg::OnDeviceTypeChanged);
    OnDeviceTypeChanged(m_pCmbType->currentIndex());
    Ridgescan::struRidgescanInfo info;
    if (Keel::CSingleton<CFingerprintMgr>::Instance()->GetFingerprintInfo(info))
        LoadFingerprintInfo(info);
}

void CFingerprintMachineDlg::InitUI()
{
    CFingerprintMgr* mgr = Keel::CSingleton<CFingerprintMgr>::Instance();
    // The host's language 0 has no machines of models 2 and 5.
    const CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    const bool languageZero = host && host->GetClientLanguage() == 0;
    for (int model = 1; model <= 6; ++model) {
        if (languageZero && (model == 2 || model == 5))
            continue;
        m_pCmbType->AddItem(mgr->GetDeviceTypeName(model), QString(), model);
    }
    m_pCmbType->setFocus();
    FillSerialCombos(m_pCmbSerialportNum, m_pCmbBaudRate);
    m_pLineEditTimeoutTime->setValidator(new TesselGUIToolkit::CIntValidator(0, 20000, this));
    m_pLineEditTimeoutTime->setText(QStringLiteral("20000"));
    m_pLineEditTimeoutTime->setToolTip(
        tr("Fingerprint Machine Card Dispatcher Overtime time ranges from %1 to %2").arg(0).arg(20000));
    for (QLabel* l : {m_pLabelType, m_pLabelSerialportNum, m_pLabelBaudRate, m_pLabelOverTime})
        l->setText(FormLabel(l->text()));
}

void CFingerprintMachineDlg::LoadFingerprintInfo(const Ridgescan::struRidgescanInfo& info)
{
    SelectComboData(m_pCmbType, info.nDeviceType);
    SelectComboData(m_pCmbSerialportNum, info.nSerialPort);
    SelectComboData(m_pCmbBaudRate, info.nBaudRate);
    m_pLineEditTimeoutTime->setText(QString::number(info.nTimeout));
}

void CFingerprintMachineDlg::OnDeviceTypeChanged(int iIndexDevType)
{
    bool ok = false;
    const int model = m_pCmbType->itemData(iIndexDevType, Qt::UserRole).toInt(&ok);
    if (!ok || model < 1 || model > 7)
        return;
    const bool serial = model == 1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pLabelSerialportNum, m_pCmbSerialportNum, m_pLabelBaudRate, m_pCmbBaudRate,
                                         m_pLabelOverTime, m_pLineEditTimeoutTime, m_pLabelMS})
        w->setVisible(serial);
}

void CFingerprintMachineDlg::OnSave()
{
    if (m_pLineEditTimeoutTime->text().isEmpty()) {
        ShowFieldTip(m_pLineEditTimeoutTime, tr("The Overtime can not be empty."));
        return;
    }
    Ridgescan::struRidgescanInfo info{0, 0, 0, 0, 0};
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    info.nDeviceType = m_pCmbType->currentData(Qt::UserRole).toUInt(&ok1);
    info.nSerialPort = m_pCmbSerialportNum->currentData(Qt::UserRole).toUInt(&ok2);
    info.nBaudRate = m_pCmbBaudRate->currentData(Qt::UserRole).toUInt(&ok3);
    info.nTimeout = m_pLineEditTimeoutTime->text().toUInt(&ok4, 10);
    // A time-out above the field's range is refused here too, though the validator lets such
    // digits stand: the dialog stays open without a message.
    if (!ok1 || !ok2 || !ok3 || !ok4 || info.nTimeout > 20000)
        return;
    m_bSaveResult = Keel::CSingleton<CFingerprintMgr>::Instance()->SetFingerprintInfo(info);
    if (!m_bSaveResult)
        KLOG_ERROR("quillby", "CFingerprintMachineDlg::OnSave set finger print info failed.");
    accept();
}

void CFingerprintMachineDlg::OnRestoreDefault()
{
    RestoreDeskDefaults(
        this,
        [this] {
            CFingerprintMgr* mgr = Keel::CSingleton<CFingerprintMgr>::Instance();
            Ridgescan::struRidgescanInfo info;
            if (!mgr->ParseFingerprintParams(mgr->GetDefaultFingerprintParams(), info) ||
                !mgr->SetFingerprintInfo(info))
                return false;
            LoadFingerprintInfo(info);
            return true;
        },
        tr("Fingerprint machine configuration is restored."),
        tr("Failed to restore fingerprint machine configuration."),
        "CFingerprintMachineDlg::OnRestoreDefault set fingerprint machine info failed.");
}

} // namespace Doorward
