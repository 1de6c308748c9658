/*
 * Lets the user edit a copy of one card and checks the input before closing with success. The
 * constructor builds the form and InitCardInfo fills it from the copy; after that, a changed type
 * only shows or hides the swipe limit. OnClickedOk checks the fields in turn, writes them into
 * m_stCardInfo and accepts. The caller should take the card back only after an accepted dialog.
 * Fields without a widget here keep the values they came with.
 */
#include "ui/Personel/Card/EditCard.h"

#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "ui/Personel/Card/CardTab.h"
#include "ui/Personel/Card/FieldTip.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"

#include <QDateTime>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>

namespace Doorward {

CEditCard::CEditCard(const CardInfo& card, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_stCardInfo(card)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("uiEditCard"));
    auto* grid = new QGridLayout(content);
    // Returns the label so that one can be kept: label_6 has to be hidden together with its edit
    // field.
    auto label = [&](const char* name, const QString& text, int row) {
        auto* l = new QLabel(FormLabel(text), content);
        l->setObjectName(QString::fromLatin1(name));
        l->setMaximumWidth(110);
        grid->addWidget(l, row, 0);
        return l;
    };
    label("label", tr("Card Type"), 0);
    m_pComboBox = new TesselGUIToolkit::CComboBox(content);
    m_pComboBox->setObjectName(QStringLiteral("m_pComboBox"));
    m_pComboBox->setMinimumWidth(150);
    grid->addWidget(m_pComboBox, 0, 1);
    label_6 = label("label_6", tr("Max. Swipe Times"), 2);
    m_pEditMaxCardTimes = new TesselGUIToolkit::CLineEdit(content);
    m_pEditMaxCardTimes->setObjectName(QStringLiteral("m_pEditMaxCardTimes"));
    grid->addWidget(m_pEditMaxCardTimes, 2, 1, 1, 2);
    label("label_8", tr("Card Identifier"), 3);
    m_pEditCardIdentifier = new TesselGUIToolkit::CValidateLineEdit(content);
    m_pEditCardIdentifier->setObjectName(QStringLiteral("m_pEditCardIdentifier"));
    grid->addWidget(m_pEditCardIdentifier, 3, 1, 1, 2);
    label("label_2", tr("Card No."), 4);
    m_pEditCardNo = new TesselGUIToolkit::CLineEdit(content);
    m_pEditCardNo->setObjectName(QStringLiteral("m_pEditCardNo"));
    grid->addWidget(m_pEditCardNo, 4, 1, 1, 2);
    label("label_3", tr("Card Password"), 5);
    m_pEditCardPwd = new TesselGUIToolkit::CPasswordLineEdit(content);
    m_pEditCardPwd->setObjectName(QStringLiteral("m_pEditCardPwd"));
    m_pEditCardPwd->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_pEditCardPwd, 5, 1, 1, 2);
    label("label_4", tr("Valid Period"), 6);
    auto* period = new QHBoxLayout();
    period->addWidget(new QLabel(tr("From"), content));
    m_pDateEditStart = new TesselGUIToolkit::CDateTimeEdit(content);
    m_pDateEditStart->setObjectName(QStringLiteral("m_pDateEditStart"));
    m_pDateEditStart->setMinimumWidth(142);
    period->addWidget(m_pDateEditStart);
    period->addWidget(new QLabel(tr("To"), content));
    m_pDateEditEnd = new TesselGUIToolkit::CDateTimeEdit(content);
    m_pDateEditEnd->setObjectName(QStringLiteral("m_pDateEditEnd"));
    m_pDateEditEnd->setMinimumWidth(142);
    period->addWidget(m_pDateEditEnd);
    period->addStretch(1);
    grid->addLayout(period, 6, 1, 1, 2);

    SetTitle(tr("Modify Card"));
    setFixedSize(480, 250);
    SetCloseBtnVisible(true);
    InitCardInfo(m_stCardInfo);
    // Allows 0 to 255 while typing; OnClickedOk then refuses 0, which leaves 1 to 255.
    m_pEditMaxCardTimes->setValidator(new QIntValidator(0, 255, this));
    m_pEditCardIdentifier->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_pEditCardNo->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9a-zA-Z]{1,20}$")), this));
    // Accepts one to eight digits, since a minimum of four would have to be typed through anyway;
    // OnClickedOk enforces the four.
    m_pEditCardPwd->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{1,8}$")), this));
    // Confirm leads to OnClickedOk, which calls accept() itself, so a failed check keeps the
    // dialog open.
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CEditCard::OnClickedOk);
    // Connected after InitCardInfo, so filling the combo does not trigger the handler;
    // InitCardInfo sets the first visibility itself.
    connect(m_pComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CEditCard::OnCardTypeChaned);
}

// Fills the fields from the card. The combo stores the type number 1 to 8 as item data, and the
// rest of the class reads that data, not the position or the text.
void CEditCard::InitCardInfo(const CardInfo& card)
{
    const struct {
        int type;
        const char* text;
    } types[] = {{1, "Normal Card"}, {2, "Disabled Card"}, {3, "Black List Card"}, {4, "Patrol Card"},
                 {5, "Threat Card"}, {6, "Super Card"},    {7, "Guest Card"},      {8, "Relieve Card"}};
    for (const auto& t : types)
        m_pComboBox->AddItem(tr(t.text), tr(t.text), t.type);
    const int index = m_pComboBox->findData(card.CardType, Qt::UserRole);
    // A type outside the table is not found, and the combo then stays on the entry it already has.
    if (index >= 0)
        m_pComboBox->setCurrentIndex(index);
    // Type 7, the guest card, is the one type with a swipe limit, so the field is filled and shown
    // only for it.
    const bool guest = card.CardType == 7;
    label_6->setVisible(guest);
    m_pEditMaxCardTimes->setVisible(guest);
    if (guest)
        m_pEditMaxCardTimes->setText(QString::number(card.MaxCardTimes));
    m_pEditCardIdentifier->setText(TesselGUIToolkit::ConvertToUnicode(card.CardIdentifier));
    m_pEditCardNo->setText(TesselGUIToolkit::ConvertToUnicode(FixedText(card.CardNo)));
    m_pEditCardPwd->setText(TesselGUIToolkit::ConvertToUnicode(FixedText(card.CardPassword)));
    // 64-bit seconds both ways: a validity outside 1970-2106 keeps its date.
    m_pDateEditStart->setDateTime(QDateTime::fromSecsSinceEpoch(card.EffectiveDate));
    m_pDateEditEnd->setDateTime(QDateTime::fromSecsSinceEpoch(card.ExpireDate));
    m_pComboBox->setFocus();
}

void CEditCard::OnCardTypeChaned(int nIndex)
{
    // Tests the item's data, not its index: the guest card has data 7 but sits at index 6.
    const bool guest = m_pComboBox->itemData(nIndex, Qt::UserRole).toInt() == 7;
    label_6->setVisible(guest);
    m_pEditMaxCardTimes->setVisible(guest);
}

// Stops at the first field that fails, shows a tip there and leaves the dialog open. Apart from
// the type and limit, nothing is written to m_stCardInfo until all checks are through.
void CEditCard::OnClickedOk()
{
    const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(m_pEditCardNo->text());
    if (cardNo.empty()) {
        ShowFieldTip(m_pEditCardNo, tr("The Card No. can not be empty."));
        return;
    }
    // An unchanged number skips the search, because the card would otherwise find itself in the
    // tab or the manager and be refused.
    if (cardNo != FixedText(m_stCardInfo.CardNo)) {
        // The tab knows cards not yet saved, the manager the stored ones, so both are asked. With
        // a parent that is not a CCardTab, the cast gives null and only the manager is searched.
        auto* tab = qobject_cast<CCardTab*>(parentWidget());
        if ((tab && tab->IsCardNoShown(cardNo)) ||
            Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo)) {
            ShowFieldTip(m_pEditCardNo, tr("The card has been issued to other person already."), false);
            return;
        }
    }
    // Equal start and end times pass; only a start after the end is refused.
    if (m_pDateEditStart->dateTime() > m_pDateEditEnd->dateTime()) {
        ShowFieldTip(m_pDateEditStart, tr("End date can not early than start date."));
        return;
    }
    const QString password = m_pEditCardPwd->text();
    // An empty password is allowed and means none is set. One to three digits are refused, and the
    // validator holds the upper limit of eight.
    if (!password.isEmpty() && password.size() < 4) {
        ShowFieldTip(m_pEditCardPwd, tr("The password must be 4 t0 8 numbers."));
        return;
    }
    // Written before the limit is checked, so a refused limit leaves the new type in the dialog's
    // copy; the next click on Confirm reads the combo again.
    m_stCardInfo.CardType = m_pComboBox->currentData(Qt::UserRole).toInt();
    if (m_stCardInfo.CardType == 7) {
        // An empty field converts to 0 and is refused like a typed 0.
        const int limit = m_pEditMaxCardTimes->text().toInt();
        if (limit < 1) {
            ShowFieldTip(m_pEditMaxCardTimes, tr("The max swipe times for card can not be 0."));
            return;
        }
        // Other types leave MaxCardTimes at the value the card came with.
        m_stCardInfo.MaxCardTimes = limit;
    }
    SetFixedText(m_stCardInfo.CardNo, cardNo);
    SetFixedText(m_stCardInfo.CardPassword, TesselGUIToolkit::ConvertFromUnicode(password));
    m_stCardInfo.EffectiveDate = m_pDateEditStart->dateTime().toSecsSinceEpoch();
    m_stCardInfo.ExpireDate = m_pDateEditEnd->dateTime().toSecsSinceEpoch();
    m_stCardInfo.CardIdentifier = TesselGUIToolkit::ConvertFromUnicode(m_pEditCardIdentifier->text());
    // Comes last, so that whoever sees the dialog accepted finds all fields in the copy.
    accept();
}

} // namespace Doorward
