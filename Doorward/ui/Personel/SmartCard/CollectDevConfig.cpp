#include "ui/Personel/SmartCard/CollectDevConfig.h"

#include "logical/Personel/SmartCardMgr.h"
#include "ui/Personel/Card/FieldTip.h"

#include "Keel/Singleton.h"
#include "Swipedesk/Swipedesk.h"
#include "TesselGUIToolkit/ComboBox.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Doorward {

QString CardModeText(int mode)
{
    switch (mode) {
    case CardAndFinger:
        return QObject::tr("Card And Finger");
    case CardAndIdentification:
        return QObject::tr("Card And Identification");
    case CardAndFingerAndIdentification:
        return QObject::tr("Card And Finger And Identification");
    default:
        return QString();
    }
}

QString CardSenderModelName(int type)
{
    return type == 2 ? QStringLiteral("QX-R7M200-T4W") : QString();
}

QString FingerReaderModelName(int type)
{
    switch (type) {
    case 4:
        return QStringLiteral("QX-R7M930-P");
    case 5:
        return QStringLiteral("QX-R7M420-P");
    default:
        return QString();
    }
}

QString IDCardReaderModelName(int type)
{
    switch (type) {
    case 6:
        return QStringLiteral("QX-R7M2220-UV");
    case 7:
        return QStringLiteral("QX-R7M2220-V");
    default:
        return QString();
    }
}

namespace {

int CurrentValue(const TesselGUIToolkit::CComboBox* box)
{
    return box->currentData().toInt();
}

void SelectValue(TesselGUIToolkit::CComboBox* box, int value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

CCollectDevConfig::CCollectDevConfig(QWidget* parent) : QFrame(parent)
{
    setWindowTitle(QStringLiteral("CollectDevConfig"));
    resize(340, 165);
    m_pFormLayout = new QFormLayout(this);
    m_pFormLayout->setContentsMargins(20, 25, 20, 0);
    m_pFormLayout->setHorizontalSpacing(10);
    m_pFormLayout->setVerticalSpacing(6);
    m_pFormLayout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(FormLabel(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto box = [this](const char* name) {
        auto* b = new TesselGUIToolkit::CComboBox(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(25);
        return b;
    };
    m_pCardModeLabel = label("m_pCardModeLabel", tr("Card Mode"));
    m_pCardSenderType = label("m_pCardSenderType", tr("Card Sender Type"));
    m_pFingerReaderType = label("m_pFingerReaderType", tr("Finger Reader Type"));
    m_pCardIDReaderType = label("m_pCardIDReaderType", tr("Card ID Reader Type"));
    m_pCardModeBox = box("m_pCardModeBox");
    m_pCardSenderTypeBox = box("m_pCardSenderTypeBox");
    m_pFingerReaderTypeBox = box("m_pFingerReaderTypeBox");
    m_pCardIDReaderTypeBox = box("m_pCardIDReaderTypeBox");
    m_pFormLayout->addRow(m_pCardModeLabel, m_pCardModeBox);
    m_pFormLayout->addRow(m_pCardSenderType, m_pCardSenderTypeBox);
    m_pFormLayout->addRow(m_pFingerReaderType, m_pFingerReaderTypeBox);
    m_pFormLayout->addRow(m_pCardIDReaderType, m_pCardIDReaderTypeBox);

    for (int mode : {CardAndFinger, CardAndIdentification, CardAndFingerAndIdentification})
        m_pCardModeBox->addItem(CardModeText(mode), mode);
    connect(m_pCardModeBox, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &CCollectDevConfig::OnCardTypeCurrentIndexChanged);
    PlaceRow(m_pCardIDReaderType, m_pCardIDReaderTypeBox, -1, false);
    m_pCardSenderTypeBox->addItem(CardSenderModelName(2), 2);
    for (int type : {4, 5})
        m_pFingerReaderTypeBox->addItem(FingerReaderModelName(type), type);
    m_pCardIDReaderTypeBox->addItem(IDCardReaderModelName(Swipedesk::IDReaderUV),
                                    static_cast<int>(Swipedesk::IDReaderUV));
    m_pCardSenderTypeBox->setCurrentIndex(0);
    m_pCardIDReaderTypeBox->setCurrentIndex(0);

    const CSmartCardMgr& stored = *Keel::CSingleton<CSmartCardMgr>::Instance();
    SetCardMode(stored.GetCardMode());
    SetCardSenderType(stored.GetCardSenderType());
    SetFingerReaderType(stored.GetFingerReaderType());
    SetIDCardReaderType(stored.GetIdentificationReaderType());
}

int CCollectDevConfig::GetCardMode() const
{
    return CurrentValue(m_pCardModeBox);
}
int CCollectDevConfig::GetCardSenderType() const
{
    return CurrentValue(m_pCardSenderTypeBox);
}
int CCollectDevConfig::GetFingerReaderType() const
{
    return CurrentValue(m_pFingerReaderTypeBox);
}
int CCollectDevConfig::GetIDCardReaderType() const
{
    return CurrentValue(m_pCardIDReaderTypeBox);
}
void CCollectDevConfig::SetCardMode(int mode)
{
    SelectValue(m_pCardModeBox, mode);
}
void CCollectDevConfig::SetCardSenderType(int type)
{
    SelectValue(m_pCardSenderTypeBox, type);
}
void CCollectDevConfig::SetFingerReaderType(int type)
{
    SelectValue(m_pFingerReaderTypeBox, type);
}
void CCollectDevConfig::SetIDCardReaderType(int type)
{
    SelectValue(m_pCardIDReaderTypeBox, type);
}

// A row taken out of the form is hidden; a shown one is put back at its place.
void CCollectDevConfig::PlaceRow(QLabel* label, QWidget* field, int row, bool shown)
{
    int at = -1;
    QFormLayout::ItemRole role;
    m_pFormLayout->getWidgetPosition(field, &at, &role);
    if (at >= 0) {
        const QFormLayout::TakeRowResult taken = m_pFormLayout->takeRow(at);
        delete taken.labelItem; // the items only: the widgets stay with the form
        delete taken.fieldItem;
    }
    label->setVisible(shown);
    field->setVisible(shown);
    if (shown)
        m_pFormLayout->insertRow(std::min(row, m_pFormLayout->rowCount()), label, field);
}

void CCollectDevConfig::OnCardTypeCurrentIndexChanged(int)
{
    switch (GetCardMode()) {
    case CardAndFinger:
        PlaceRow(m_pCardIDReaderType, m_pCardIDReaderTypeBox, -1, false);
        PlaceRow(m_pFingerReaderType, m_pFingerReaderTypeBox, 2, true);
        break;
    case CardAndIdentification:
        PlaceRow(m_pFingerReaderType, m_pFingerReaderTypeBox, -1, false);
        PlaceRow(m_pCardIDReaderType, m_pCardIDReaderTypeBox, 3, true);
        break;
    case CardAndFingerAndIdentification:
        PlaceRow(m_pFingerReaderType, m_pFingerReaderTypeBox, 2, true);
        PlaceRow(m_pCardIDReaderType, m_pCardIDReaderTypeBox, 3, true);
        break;
    default:
        break;
    }
}

CDevConfigDlg::CDevConfigDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetTitle(tr("Collecting Device Config"));
    setFixedSize(400, 300);
    SetCloseBtnVisible(true);
    QWidget* content = GetSetUpUiWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pCollectDevConfig = new CCollectDevConfig(content);
    m_pCollectDevConfig->setObjectName(QStringLiteral("m_pCollectDevConfig"));
    layout->addWidget(m_pCollectDevConfig);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CDevConfigDlg::OnConfirmBtnClicked,
              Qt::AutoConnection);
}

void CDevConfigDlg::OnConfirmBtnClicked()
{
    accept();
}

} // namespace Doorward
