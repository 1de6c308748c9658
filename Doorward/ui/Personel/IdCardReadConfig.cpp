#include "ui/Personel/IdCardReadConfig.h"

#include "logical/Auxiliary/IDCardReadMgr.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

namespace {

constexpr int kLevelMin = 1;
constexpr int kLevelMax = 5;
constexpr int kTimeMin = 1;
constexpr int kTimeMax = 255;

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumHeight(23);
    return label;
}

TesselGUIToolkit::CLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* edit = new TesselGUIToolkit::CLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumHeight(23);
    return edit;
}

} // namespace

CIdCardReadConfig::CIdCardReadConfig(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("CIdCardReadConfig"));
    form->setWindowTitle(tr("Form"));
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pIDCardReaderType = Label(form, "m_pIDCardReaderType", tr("Card ID Reader Type"));
    m_pIDCardReaderTypeBox = new TesselGUIToolkit::CComboBox(form);
    m_pIDCardReaderTypeBox->setObjectName(QStringLiteral("m_pIDCardReaderTypeBox"));
    m_pIDCardReaderTypeBox->setMinimumHeight(23);
    m_plabIDCard = Label(form, "m_plabIDCard", tr("FingerID Verification"));
    m_pckIDCard = new TesselGUIToolkit::CCheckBox(tr("CheckBox"), form);
    m_pckIDCard->setObjectName(QStringLiteral("m_pckIDCard"));
    m_plabContrastLevel = Label(form, "m_plabContrastLevel", tr("Finger Contrast Level"));
    m_pEditContrastLevel = Edit(form, "m_pEditContrastLevel");
    m_plabContrantTime = Label(form, "m_plabContrantTime", tr("Finger Contrast Time Out"));
    m_pEditContrantTime = Edit(form, "m_pEditContrantTime");
    grid->addWidget(m_pIDCardReaderType, 0, 0);
    grid->addWidget(m_pIDCardReaderTypeBox, 0, 1);
    grid->addWidget(m_plabIDCard, 1, 0);
    grid->addWidget(m_pckIDCard, 1, 1);
    grid->addWidget(m_plabContrastLevel, 2, 0);
    grid->addWidget(m_pEditContrastLevel, 2, 1);
    grid->addWidget(m_plabContrantTime, 3, 0);
    grid->addWidget(m_pEditContrantTime, 3, 1);
    grid->setRowStretch(4, 1);
    setFixedSize(330, 200);

    InitUi();
    LoadConfig();
    SetTitle(tr("ID CardRead Config"));
    connect(m_pckIDCard, &QCheckBox::stateChanged, this, &CIdCardReadConfig::OnCheckedChanged);
    m_pIDCardReaderTypeBox->setFocus();
}

void CIdCardReadConfig::InitUi()
{
    SetCloseBtnVisible(true);
    m_pIDCardReaderTypeBox->AddItem(QStringLiteral("QX-R7M2220_UV"), QString(),
                                    static_cast<int>(Swipedesk::IDReaderUV));
    m_pIDCardReaderTypeBox->AddItem(QStringLiteral("QX-R7M2002P"), QString(),
                                    static_cast<int>(Swipedesk::IDReaderFinger));
    m_pIDCardReaderTypeBox->setCurrentIndex(0);
    m_pEditContrastLevel->clear();
    m_pEditContrantTime->clear();
    ShowFingerRows(false);
    m_pEditContrastLevel->setValidator(new TesselGUIToolkit::CIntValidator(kLevelMin, kLevelMax, this));
    m_pEditContrantTime->setValidator(new TesselGUIToolkit::CIntValidator(kTimeMin, kTimeMax, this));
    m_pEditContrastLevel->setToolTip(tr("Ranges from %1 to %2.").arg(kLevelMin).arg(kLevelMax));
    m_pEditContrantTime->setToolTip(tr("Ranges from %1 to %2.").arg(kTimeMin).arg(kTimeMax));
    connect(m_pIDCardReaderTypeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CIdCardReadConfig::OnIDReadCurrentIndexChanged);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CIdCardReadConfig::ApplySave);
}

void CIdCardReadConfig::LoadConfig()
{
    const CIDCardReadMgr* settings = Keel::CSingleton<CIDCardReadMgr>::Instance();
    const int at = m_pIDCardReaderTypeBox->findData(static_cast<int>(settings->m_eReaderType));
    if (at >= 0)
        m_pIDCardReaderTypeBox->setCurrentIndex(at);
    m_pckIDCard->setChecked(settings->m_bFingerVerify);
    m_pEditContrastLevel->setText(QString::number(settings->m_iContrastLevel));
    m_pEditContrantTime->setText(QString::number(settings->m_iContrastTimeout));
    EnableFingerFields(m_pckIDCard->isChecked());
}

void CIdCardReadConfig::ShowFingerRows(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_plabIDCard, m_pckIDCard, m_plabContrastLevel,
                                                      m_pEditContrastLevel, m_plabContrantTime, m_pEditContrantTime})
        w->setVisible(show);
}

void CIdCardReadConfig::EnableFingerFields(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_plabContrastLevel, m_pEditContrastLevel, m_plabContrantTime,
                                                      m_pEditContrantTime})
        w->setEnabled(enable);
}

void CIdCardReadConfig::OnIDReadCurrentIndexChanged(int index)
{
    const int type = m_pIDCardReaderTypeBox->itemData(index).toInt();
    if (type == Swipedesk::IDReaderUV)
        ShowFingerRows(false);
    else if (type == Swipedesk::IDReaderFinger)
        ShowFingerRows(true);
}

void CIdCardReadConfig::OnCheckedChanged(int state)
{
    if (state == Qt::Unchecked)
        EnableFingerFields(false);
    else if (state == Qt::Checked)
        EnableFingerFields(true);
}

bool CIdCardReadConfig::CheckField(TesselGUIToolkit::CLineEdit* field, int bottom, int top)
{
    const QString text = field->text().trimmed();
    QString tip;
    if (text.isEmpty()) {
        tip = tr("Parameter cannot be empty.");
    } else {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < bottom || value > top)
            tip = tr("Ranges from %1 to %2.").arg(bottom).arg(top);
    }
    if (tip.isEmpty())
        return true;
    field->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), tip, field);
    return false;
}

void CIdCardReadConfig::ApplySave()
{
    const ConfigInfo info = GetConfigInfo();
    if (info.readerType != Swipedesk::IDReaderFinger || m_pckIDCard->checkState() != Qt::Checked) {
        accept();
        return;
    }
    if (!CheckField(m_pEditContrastLevel, kLevelMin, kLevelMax))
        return;
    if (!CheckField(m_pEditContrantTime, kTimeMin, kTimeMax))
        return;
    accept();
}

CIdCardReadConfig::ConfigInfo CIdCardReadConfig::GetConfigInfo() const
{
    ConfigInfo info;
    info.readerType = m_pIDCardReaderTypeBox->currentData().toInt();
    info.fingerVerify = m_pckIDCard->checkState() != Qt::Unchecked;
    info.contrastTimeout = m_pEditContrantTime->text().trimmed().toInt();
    info.contrastLevel = m_pEditContrastLevel->text().trimmed().toInt();
    return info;
}

} // namespace Doorward
