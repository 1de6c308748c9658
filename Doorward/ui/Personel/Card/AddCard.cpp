#include "ui/Personel/Card/AddCard.h"

#include "ui/Personel/Card/CardMode.h"
#include "ui/Personel/SmartCard/SmartCardFrame.h"
#include "controller/Personel/CardResultModel.h"
#include "ui/Personel/Card/CardTab.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "logical/Personel/FixedText.h"

namespace Doorward {

CAddCard::CAddCard(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("uiAddCard"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* inner = new QVBoxLayout();
    inner->setSpacing(2);
    outer->addLayout(inner);
    m_pWidgetTab = new QWidget(content);
    m_pWidgetTab->setObjectName(QStringLiteral("m_pWidgetTab"));
    auto* tabs = new QHBoxLayout(m_pWidgetTab);
    tabs->setSpacing(5);
    tabs->setContentsMargins(5, 0, 0, 0);
    const QString buttonStyle = QStringLiteral("QPushButton{\n\tbackground-color:transparent;\n\tborder: none;\n}\n"
                                               "QPushButton:checked{\n\tborder-bottom: 3px solid gray;\n}\n");
    auto makeTab = [&](const char* name, const QString& text) {
        auto* b = new TesselGUIToolkit::CPushButton(m_pWidgetTab);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setFlat(true);
        b->setCheckable(true);
        b->setMinimumHeight(22);
        b->setStyleSheet(buttonStyle);
        tabs->addWidget(b);
        return b;
    };
    m_pCommonCardBtn = makeTab("m_pCommonCardBtn", tr("Common Card"));
    m_pCommonCardBtn->setChecked(true);
    m_pMafireCardBtn = makeTab("m_pMafireCardBtn", tr("Smart Card"));
    tabs->addStretch(1);
    inner->addWidget(m_pWidgetTab);
    m_pStackedWidget = new QStackedWidget(content);
    m_pStackedWidget->setObjectName(QStringLiteral("m_pStackedWidget"));
    m_pStackedWidget->setMinimumHeight(150);
    m_pStackedWidget->setMaximumHeight(500);
    m_pWidgetCardMode = new CCardMode(m_pStackedWidget);
    m_pWidgetCardMode->setObjectName(QStringLiteral("m_pWidgetCardMode"));
    m_pStackedWidget->addWidget(m_pWidgetCardMode);
    m_pWidgetSmartCard = new CSmartCardFrame(m_pStackedWidget);
    m_pWidgetSmartCard->setObjectName(QStringLiteral("m_pWidgetSmartCard"));
    m_pStackedWidget->addWidget(m_pWidgetSmartCard);
    inner->addWidget(m_pStackedWidget, 1);
    m_pCardTable = new TesselGUIToolkit::CTreeView(content);
    m_pCardTable->setObjectName(QStringLiteral("m_pCardTable"));
    m_pCardTable->setMinimumHeight(135);
    inner->addWidget(m_pCardTable, 1);

    SetTitle(tr("Add Card"));
    m_pResultModel = new CCardResultModel(this);
    m_pCardTable->setModel(m_pResultModel);
    m_vecCardInfo.clear();
    // The page buttons are offered only in the host's other languages.
    const CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!host || host->GetClientLanguage() == 0) {
        m_pWidgetTab->hide();
    } else {
        m_pButtonGroup = new QButtonGroup(this);
        m_pButtonGroup->setExclusive(true);
        m_pButtonGroup->addButton(m_pCommonCardBtn);
        m_pButtonGroup->addButton(m_pMafireCardBtn);
        connect(m_pButtonGroup, static_cast<void (QButtonGroup::*)(QAbstractButton*)>(&QButtonGroup::buttonClicked),
                this, &CAddCard::onBtnClicked);
    }
    m_pStackedWidget->setCurrentIndex(0);
    FollowPageHeight();
    setFixedSize(475, 600);
    SetTipLabelVisible(true);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddCard::OnClickedOk, Qt::AutoConnection);
    connect(m_pWidgetCardMode, &CCardMode::SignalCardNo, this, &CAddCard::OnReceiveCardNo);
    connect(m_pWidgetCardMode, &CCardMode::SignalErrorString, this, &CAddCard::OnShowError);
    connect(m_pWidgetSmartCard, &CSmartCardFrame::SignalCardAdded, this, &CAddCard::OnReceiveCardNo);
    connect(m_pWidgetSmartCard, &CSmartCardFrame::SignalErrorString, this, &CAddCard::OnShowError);
    m_pWidgetCardMode->m_pAddCard = this;
    m_pWidgetSmartCard->m_pAddCard = this;
    m_pWidgetCardMode->setFocus();
}

CAddCard::~CAddCard()
{
    m_pCardTable->setModel(nullptr);
}

void CAddCard::FollowPageHeight()
{
    m_pStackedWidget->setFixedHeight(m_pStackedWidget->currentIndex() == 0 ? 220 : 340);
}

void CAddCard::SetCardInfos(const std::vector<CardInfo>& cards)
{
    m_vecCardInfo = cards;
}

void CAddCard::GetCardInfos(std::vector<CardInfo>& out) const
{
    out = m_vecCardInfo;
}

bool CAddCard::IsCardNoExist(const std::string& cardNo) const
{
    for (const CardInfo& card : m_vecCardInfo) {
        if (cardNo == card.CardNo)
            return true;
    }
    if (auto* tab = qobject_cast<CCardTab*>(parentWidget()))
        return tab->IsCardNoShown(cardNo);
    return false;
}

void CAddCard::HideSmartCardButton()
{
    m_pMafireCardBtn->hide();
}

void CAddCard::onBtnClicked(QAbstractButton* pButton)
{
    if (pButton == m_pCommonCardBtn)
        m_pStackedWidget->setCurrentIndex(0);
    else if (pButton == m_pMafireCardBtn && m_pStackedWidget->count() > 1)
        m_pStackedWidget->setCurrentIndex(1);
    FollowPageHeight();
}

void CAddCard::OnReceiveCardNo(std::string strCardNo)
{
    if (strCardNo.empty())
        return;
    CardInfo card;
    if (sender() == m_pWidgetCardMode) {
        m_pWidgetCardMode->FillCardInfo(card);
        card.SmartCardFlag = false;
    } else if (sender() == m_pWidgetSmartCard) {
        int type = 0;
        QString password, identifier;
        QDateTime start, end;
        m_pWidgetSmartCard->GetSmartCardInfo(type, password, start, end, identifier);
        card.CardType = type;
        card.MaxCardTimes = 0;
        // 64-bit seconds: dates outside 1970-2106 keep their value.
        card.EffectiveDate = start.toSecsSinceEpoch();
        card.ExpireDate = end.toSecsSinceEpoch();
        SetFixedText(card.CardPassword, TesselGUIToolkit::ConvertFromUnicode(password));
        card.CardIdentifier = TesselGUIToolkit::ConvertFromUnicode(identifier);
        card.SmartCardFlag = true;
    } else {
        return;
    }
    SetFixedText(card.CardNo, strCardNo);
    m_vecCardInfo.push_back(card);
    m_pResultModel->AppendCard(card, card.SmartCardFlag);
}

void CAddCard::OnShowError(QString strText)
{
    if (strText.isEmpty())
        return;
    GetTipLabel()->setText(strText);
    QTimer::singleShot(5000, this, &CAddCard::OnTimeOut);
}

void CAddCard::OnTimeOut()
{
    if (!GetTipLabel()->text().isEmpty())
        GetTipLabel()->clear();
}

void CAddCard::OnClickedOk()
{
    accept();
}

} // namespace Doorward
