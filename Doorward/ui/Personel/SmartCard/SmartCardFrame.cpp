#include "ui/Personel/SmartCard/SmartCardFrame.h"

#include "logical/Personel/CardManager.h"
#include "logical/Personel/SmartCardMgr.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/Card/CardTab.h"
#include "ui/Personel/Card/FieldTip.h"
#include "ui/Personel/SmartCard/CollectDevConfig.h"
#include "ui/Personel/SmartCard/CollectPage.h"
#include "ui/Personel/SmartCard/StepWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Doorward {

namespace {
constexpr int kMaxCards = 5;
}

CSmartCardFrame::CSmartCardFrame(QWidget* parent) : QWidget(parent)
{
    qRegisterMetaType<CardMode>("CardMode");
    setWindowTitle(QStringLiteral("SmartCardFrame"));
    resize(844, 481);
    auto* outer = new QVBoxLayout(this);
    // No margin above and below: in the add-card dialog the collection page takes every line.
    outer->setContentsMargins(2, 0, 2, 0);
    outer->setSpacing(2);
    auto* row = new QHBoxLayout();
    outer->addLayout(row);
    m_pCardMode = new QLabel(tr("Card Mode"), this);
    m_pCardMode->setObjectName(QStringLiteral("m_pCardMode"));
    m_pCardMode->setFixedWidth(102);
    row->addWidget(m_pCardMode);
    m_pCardModeBox = new TesselGUIToolkit::CComboBox(this);
    m_pCardModeBox->setObjectName(QStringLiteral("m_pCardModeBox"));
    row->addWidget(m_pCardModeBox, 1);
    m_pConfigBtn = new QPushButton(tr("Config Device"), this);
    m_pConfigBtn->setObjectName(QStringLiteral("m_pConfigBtn"));
    row->addWidget(m_pConfigBtn);
    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName(QStringLiteral("m_pStackedWidget"));
    outer->addWidget(m_pStackedWidget, 1);

    m_pTipPage = new QWidget(m_pStackedWidget);
    m_pTipPage->setObjectName(QStringLiteral("m_pTipPage"));
    auto* tip = new QVBoxLayout(m_pTipPage);
    tip->addStretch(1);
    auto* picture = new QLabel(m_pTipPage);
    picture->setObjectName(QStringLiteral("m_pConfigTipPicture"));
    picture->setPixmap(QPixmap(MafireImage("config_tip.png")));
    picture->setAlignment(Qt::AlignCenter);
    tip->addWidget(picture);
    tip->addStretch(1);
    m_pConfigTipLabel = new QLabel(tr("Tip:Finish the device config, then start the process."), m_pTipPage);
    m_pConfigTipLabel->setObjectName(QStringLiteral("m_pConfigTipLabel"));
    m_pConfigTipLabel->setAlignment(Qt::AlignCenter);
    tip->addWidget(m_pConfigTipLabel);
    m_pCollectPage = new CCollectPage(m_pStackedWidget);
    m_pCollectPage->setObjectName(QStringLiteral("m_pCollectPage"));
    m_pCollectPage->m_fnRefuseCardNo = [this](const std::string& cardNo) { return RefusalOf(cardNo); };

    InitUI();
    connect(m_pConfigBtn, &QPushButton::clicked, this, &CSmartCardFrame::OnConfigBtnClicked);
    connect(m_pCollectPage, &CCollectPage::SignalAddCard, this, &CSmartCardFrame::OnCardAdded);
}

void CSmartCardFrame::InitUI()
{
    m_pCardMode->setText(FormLabel(m_pCardMode->text()));
    for (int mode : {CardAndFinger, CardAndIdentification, CardAndFingerAndIdentification})
        m_pCardModeBox->addItem(CardModeText(mode), mode);
    const int index =
        m_pCardModeBox->findData(static_cast<int>(Keel::CSingleton<CSmartCardMgr>::Instance()->GetCardMode()));
    if (index >= 0)
        m_pCardModeBox->setCurrentIndex(index);
    m_pStackedWidget->addWidget(m_pTipPage);
    m_pStackedWidget->addWidget(m_pCollectPage);
    m_pStackedWidget->setCurrentWidget(m_pTipPage);
}

void CSmartCardFrame::SetSmartCardInfo(int cardType, const QString& password, const QDateTime& start,
                                       const QDateTime& end, const QString& identifier)
{
    m_pCollectPage->SetCardType(static_cast<orvane::CardType>(cardType));
    m_pCollectPage->SetCardPassWord(password);
    m_pCollectPage->SetValidPeriod(start, end);
    m_pCollectPage->SetCardIdentifier(identifier);
}

void CSmartCardFrame::GetSmartCardInfo(int& cardType, QString& password, QDateTime& start, QDateTime& end,
                                       QString& identifier) const
{
    cardType = m_pCollectPage->GetCardType();
    password = m_pCollectPage->GetCardPassword();
    m_pCollectPage->GetValidPeriod(start, end);
    identifier = m_pCollectPage->GetCardIdentifier();
}

bool CSmartCardFrame::Validate()
{
    return m_pCollectPage->Validate();
}

void CSmartCardFrame::SetCardNo(const std::string& cardNo)
{
    m_strCardNo = cardNo;
    m_strOwnCardNo = cardNo;
}

void CSmartCardFrame::OnConfigBtnClicked()
{
    if (m_pAddCard && m_pAddCard->GetCardCount() >= kMaxCards) {
        emit SignalErrorString(tr("No more card can be added."));
        return;
    }
    CDevConfigDlg dialog(this);
    dialog.m_pCollectDevConfig->SetCardMode(m_pCardModeBox->currentData().toInt());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CCollectDevConfig& config = *dialog.m_pCollectDevConfig;
    const int mode = config.GetCardMode();
    if (!Keel::CSingleton<CSmartCardMgr>::Instance()->SetCollectDevConfig(
            static_cast<CardMode>(mode), static_cast<CardSenderType>(config.GetCardSenderType()),
            static_cast<FingerReaderType>(config.GetFingerReaderType()),
            static_cast<Swipedesk::IdentificationReaderType>(config.GetIDCardReaderType()))) {
        m_pConfigTipLabel->setText(tr("Save Config failed!"));
        return;
    }
    const int index = m_pCardModeBox->findData(mode);
    if (index >= 0)
        m_pCardModeBox->setCurrentIndex(index);
    m_pCardModeBox->setEnabled(false);
    m_pConfigBtn->setEnabled(false);
    m_pStackedWidget->setCurrentWidget(m_pCollectPage);
    m_pCollectPage->setCurrrentCardMode(static_cast<CardMode>(mode));
}

QString CSmartCardFrame::RefusalOf(const std::string& cardNo) const
{
    if (!m_strOwnCardNo.empty() && cardNo == m_strOwnCardNo)
        return QString();
    bool taken = static_cast<bool>(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo));
    if (m_pAddCard)
        taken = taken || m_pAddCard->IsCardNoExist(cardNo);
    else if (auto* tab = qobject_cast<CCardTab*>(window()->parentWidget()))
        taken = taken || tab->IsCardNoShown(cardNo);
    return taken ? tr("The card has been issued to other person already.") : QString();
}

void CSmartCardFrame::OnCardAdded(std::string strCardNo)
{
    // Checked again: the pending list may have changed while the card was written.
    const QString refusal = RefusalOf(strCardNo);
    if (!refusal.isEmpty()) {
        emit SignalErrorString(refusal);
        return;
    }
    m_strCardNo = strCardNo;
    emit SignalCardAdded(strCardNo);
}

} // namespace Doorward
