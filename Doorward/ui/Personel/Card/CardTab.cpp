/*
 * Keeps a person's cards twice, as records in m_vecCardInfo and as rows in m_pCardModel, and ties
 * the two together by card number instead of by position. Each button handler finds its record
 * through SelectedCard, lets a dialog or a toggle change it, then updates the matching row. Code
 * that adds or removes a card has to do so in both places. The finger map and face record handed
 * in from outside decide what may be bound, and a changed binding is passed on to the shared
 * person object. GetCardInfos hands the edited records back to the caller.
 */
#include "ui/Personel/Card/CardTab.h"
#include "ui/Common/HeaderFit.h"
#include "ui/Common/WordElide.h"

#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Common/GenerateQRCode.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/Card/CardDataModel.h"
#include "ui/Personel/Card/EditCard.h"
#include "ui/Personel/SmartCard/EditSmartCardDlg.h"
#include "ui/Personel/SmartCard/SmartCardFrame.h"
#include "ui/Personel/Finger/FingerSelectWidget.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QDateTime>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>

namespace Doorward {
namespace {
// The report button switches between these two icons, so the constructor and SetReportLossButton
// have to use the same paths.
const char kReportLossIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/ReportLoss.png";
const char kReleaseIcon[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/SolutionsHanging.png";
} // namespace

// Builds the widgets first, then the model, then the selection handling. The order matters at the
// end: setModel gives the view a new selection model, so selectionChanged can be connected only
// after it. All child widgets and the model have this tab as an ancestor and are deleted with it.
CCardTab::CCardTab(const std::string& personelID, QWidget* parent) : QWidget(parent), m_strPersonelID(personelID)
{
    setObjectName(QStringLiteral("uiCard"));
    resize(711, 322);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // The tab lies in the person dialog's fixed height: narrow margins leave the card list its room.
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* buttonGrid = new QGridLayout(buttons);
    buttonGrid->setObjectName(QStringLiteral("gridLayout_2"));
    buttonGrid->setContentsMargins(9, 0, -1, 0);
    // Puts each button in row 0 at the given column and returns it, so the caller can keep the
    // pointer for its connections and for enabling it later.
    auto make = [&](const char* name, const QString& text, const char* icon, int column) {
        auto* b = new QPushButton(QIcon(QString::fromLatin1(icon)), text, buttons);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(23);
        buttonGrid->addWidget(b, 0, column);
        return b;
    };
    m_pBtnAddCard = make("m_pBtnAddCard", tr("Add"), ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png", 0);
    m_pBtnEditCard =
        make("m_pBtnEditCard", tr("Modify"), ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Edit.png", 1);
    m_pBtnDelCard =
        make("m_pBtnDelCard", tr("Delete"), ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png", 2);
    m_pBtnBindFinger = make("m_pBtnBindFinger", tr("Binding Finger"),
                            ":/Orvane/Doorward/Images/Doorward/Doorward/Personel/FingerBind.png", 3);
    m_pBtnQRCode = make("m_pBtnQRCode", tr("QR Code"), ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Code.png", 6);
    m_pBtnBindFace =
        make("m_pBtnBindFace", tr("Binding Face"), ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FaceUnbind.png", 7);
    m_pBtnReportLoss = make("m_pBtnReportLoss", tr("Report Loss"), kReportLossIcon, 8);
    // Seven buttons do not fit the person dialog's fixed width with their whole texts: with
    // narrow margins each keeps its icon and first word, the whole text as tool tip.
    buttonGrid->setContentsMargins(2, 0, 2, 0);
    buttonGrid->setHorizontalSpacing(2);
    for (QPushButton* b : {m_pBtnAddCard, m_pBtnEditCard, m_pBtnDelCard, m_pBtnBindFinger, m_pBtnQRCode, m_pBtnBindFace,
                           m_pBtnReportLoss})
        b->setStyleSheet(QStringLiteral("padding: 1px 2px;"));
    ElideAtWordsWhenNarrow({m_pBtnAddCard, m_pBtnEditCard, m_pBtnDelCard, m_pBtnBindFinger, m_pBtnQRCode,
                            m_pBtnBindFace, m_pBtnReportLoss});
    grid->addWidget(buttons, 1, 0, 1, 2);
    grid->addItem(new QSpacerItem(37, 26, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    m_pCardView = new TesselGUIToolkit::CTreeView(this);
    m_pCardView->setObjectName(QStringLiteral("m_pCardView"));
    grid->addWidget(m_pCardView, 3, 0, 1, 4);
    setTabOrder(m_pBtnAddCard, m_pBtnEditCard);
    setTabOrder(m_pBtnEditCard, m_pBtnDelCard);
    setTabOrder(m_pBtnDelCard, m_pBtnBindFinger);
    setTabOrder(m_pBtnBindFinger, m_pBtnQRCode);
    setTabOrder(m_pBtnQRCode, m_pBtnBindFace);
    setTabOrder(m_pBtnBindFace, m_pBtnReportLoss);
    setTabOrder(m_pBtnReportLoss, m_pCardView);

    connect(m_pBtnAddCard, &QAbstractButton::clicked, this, &CCardTab::OnAddCard);
    connect(m_pBtnEditCard, &QAbstractButton::clicked, this, &CCardTab::OnEditCard);
    connect(m_pBtnDelCard, &QAbstractButton::clicked, this, &CCardTab::OnDelCard);
    connect(m_pBtnQRCode, &QAbstractButton::clicked, this, &CCardTab::OnQRCode);
    connect(m_pBtnBindFinger, &QAbstractButton::clicked, this, &CCardTab::OnBindFinger);
    connect(m_pBtnBindFace, &QAbstractButton::clicked, this, &CCardTab::OnFaceBind);
    connect(m_pBtnReportLoss, &QAbstractButton::clicked, this, &CCardTab::OnReportLoss);
    connect(m_pCardView,
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(&TesselGUIToolkit::CTreeView::SignalClicked),
            this, &CCardTab::OnItemClicked);
    // The model has to exist before the first handler runs, because SelectedCard and
    // OnSelectionChanged both read it.
    m_pCardModel = new CCardDataModel(this);
    m_pCardView->setModel(m_pCardModel);
    WidenColumnsToContents(m_pCardView);
    m_pCardView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pCardView->setItemDelegate(new TesselGUIToolkit::CTableDelegate(m_pCardView));
    connect(m_pCardView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CCardTab::OnSelectionChanged);
    // Nothing is selected yet, so no signal would come; the direct call puts the buttons into
    // their state for zero selected rows.
    OnSelectionChanged(QItemSelection(), QItemSelection());
}

// The model and the view are both children, deleted by the base class after this body. Detaching
// the model here keeps the view from working on it during that teardown.
CCardTab::~CCardTab()
{
    m_pCardView->setModel(nullptr);
}

// Looks up the record by the card number shown in the view's current row, since row and vector
// index need not agree. It follows the current index, not the selection. The pointer leads into
// m_vecCardInfo and is good only until a card is added or erased. row is written only when a
// record is found, so callers may use it once the result is not null.
CardInfo* CCardTab::SelectedCard(int* row)
{
    const QModelIndex current = m_pCardView->currentIndex();
    if (!current.isValid())
        return nullptr;
    const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(m_pCardModel->RowCardNo(current.row()));
    for (CardInfo& card : m_vecCardInfo) {
        if (cardNo == card.CardNo) {
            if (row)
                *row = current.row();
            return &card;
        }
    }
    return nullptr;
}

// Searches the numbers in the rows, not the records. CEditCard also calls this, through its
// parent, to refuse a number that another row already has.
bool CCardTab::IsCardNoShown(const std::string& cardNo) const
{
    for (int row = 0; row < m_pCardModel->rowCount(); ++row) {
        if (TesselGUIToolkit::ConvertFromUnicode(m_pCardModel->RowCardNo(row)) == cardNo)
            return true;
    }
    return false;
}

bool CCardTab::HasSmartCard() const
{
    for (const CardInfo& card : m_vecCardInfo) {
        if (card.SmartCardFlag)
            return true;
    }
    return false;
}

// Adds the dialog's cards up to kMaxCards. The limit is tested before the dialog opens and again
// for each card, because the dialog may return more than there is room for: with 4 cards held and
// 3 new ones returned, the first is added and the loop stops.
void CCardTab::OnAddCard()
{
    if (m_vecCardInfo.size() >= static_cast<size_t>(kMaxCards)) {
        emit SignalError(tr("No more card can be added."));
        return;
    }
    CAddCard dialog(this);
    dialog.SetCardInfos(m_vecCardInfo);
    // Once a smart card is among the person's cards, the dialog is opened without its smart card
    // button.
    if (HasSmartCard())
        dialog.HideSmartCardButton();
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<CardInfo> cards;
    dialog.GetCardInfos(cards);
    for (const CardInfo& card : cards) {
        // Numbers already listed are skipped without a message. They do not use up room, so a
        // later new card can still be taken.
        if (IsCardNoShown(card.CardNo))
            continue;
        if (m_vecCardInfo.size() >= static_cast<size_t>(kMaxCards))
            break;
        CardInfo copy = card;
        // The dialog's card is given this person as its holder before it is stored, so the record
        // and the row both start from the completed copy.
        SetFixedText(copy.CardHolderID, m_strPersonelID);
        m_vecCardInfo.push_back(copy);
        m_pCardModel->AppendCard(copy);
    }
    m_pBtnAddCard->setEnabled(m_vecCardInfo.size() < static_cast<size_t>(kMaxCards));
}

// Smart cards go to their own dialog; other cards are edited in CEditCard, which works on a copy.
// Cancelling therefore leaves both the record and the row unchanged.
void CCardTab::OnEditCard()
{
    int row = -1;
    CardInfo* card = SelectedCard(&row);
    if (!card)
        return;
    if (card->SmartCardFlag) {
        EditSmartCard(*card, row);
        return;
    }
    // The tab has to be the parent here: CEditCard casts its parent back to CCardTab to check a
    // changed number against the listed cards.
    CEditCard dialog(*card, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CardInfo changed;
    dialog.GetCardInfo(changed);
    *card = changed;
    // The row still shows the old number at this point, so it is reached by the index saved before
    // the dialog, not by a search for the new number.
    m_pCardModel->FillRow(m_pCardModel->ItemAt(row), *card, false);
}

// A smart card is modified by collecting and writing a card again.
void CCardTab::EditSmartCard(CardInfo& card, int row)
{
    CEditSmartCardDlg dialog(this);
    dialog.m_pSmartCardFrame->SetSmartCardInfo(
        card.CardType, TesselGUIToolkit::ConvertToUnicode(FixedText(card.CardPassword)),
        QDateTime::fromSecsSinceEpoch(card.EffectiveDate), QDateTime::fromSecsSinceEpoch(card.ExpireDate),
        TesselGUIToolkit::ConvertToUnicode(card.CardIdentifier));
    dialog.SetCardNo(FixedText(card.CardNo));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // From here on the dialog was accepted; a cancelled one has returned before any field of the
    // card was touched.
    int type = 0;
    QString password, identifier;
    QDateTime start, end;
    dialog.m_pSmartCardFrame->GetSmartCardInfo(type, password, start, end, identifier);
    card.CardType = type;
    // The limit of 32 counts bytes of the converted std::string, not characters on screen. The
    // card number below is cut the same way.
    SetFixedText(card.CardPassword, TesselGUIToolkit::ConvertFromUnicode(password).substr(0, 32));
    card.EffectiveDate = start.toSecsSinceEpoch();
    card.ExpireDate = end.toSecsSinceEpoch();
    card.CardIdentifier = TesselGUIToolkit::ConvertFromUnicode(identifier);
    SetFixedText(card.CardNo, dialog.m_pSmartCardFrame->GetCardNo().substr(0, 32));
    m_pCardModel->FillRow(m_pCardModel->ItemAt(row), card, false);
}

// Deletes the selected rows after a confirmation, where a result of 0 means no. Records and rows
// are removed together, matched by number.
void CCardTab::OnDelCard()
{
    const QModelIndexList rows = m_pCardView->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Are you sure to delete the selected cards?"), this, QPixmap()) == 0)
        return;
    // The numbers are copied out first, because each removed row shifts the ones below it and the
    // collected indexes would then point at other cards.
    QStringList numbers;
    for (const QModelIndex& index : rows)
        numbers << m_pCardModel->RowCardNo(index.row());
    for (const QString& number : numbers) {
        const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(number);
        for (auto it = m_vecCardInfo.begin(); it != m_vecCardInfo.end(); ++it) {
            if (cardNo == it->CardNo) {
                // erase invalidates the iterator, so the loop has to be left at once.
                m_vecCardInfo.erase(it);
                break;
            }
        }
        // Goes from the last row up, so a removal moves only rows already visited: taking out row
        // 2 leaves rows 1 and 0 where they were.
        for (int row = m_pCardModel->rowCount() - 1; row >= 0; --row) {
            if (m_pCardModel->RowCardNo(row) == number)
                m_pCardModel->removeRows(row, 1);
        }
    }
    // Below five cards Add becomes available again.
    m_pBtnAddCard->setEnabled(m_vecCardInfo.size() < static_cast<size_t>(kMaxCards));
}

// Appends the stored fingers that no card uses yet; the result is in the vector, and the return
// value is false throughout. Bit n of a card's Fingers stands for finger n: with prints for 0, 1
// and 2 and a card holding 5 (bits 0 and 2), only 1 is appended. The selected card's own fingers
// count as taken too, which is why OnBindFinger passes its mask separately.
bool CCardTab::GetAvailabelFingers(std::vector<int>& vecAvailabelFinger)
{
    for (const auto& entry : m_mapFingerprints) {
        const int finger = entry.first;
        bool taken = false;
        // Only keys 0 to 9 are tested against the masks, which also keeps the shift in range; a
        // key outside them is listed as free.
        if (finger >= 0 && finger <= 9) {
            for (const CardInfo& card : m_vecCardInfo)
                taken |= (card.Fingers & (1 << finger)) != 0;
        }
        if (!taken)
            vecAvailabelFinger.push_back(finger);
    }
    return false;
}

// Derives the person's flag from all cards, so it stays set while any card still has a finger. Has
// to run after the record was changed. An ID the manager does not find leaves everything as it is.
void CCardTab::UpdatePersonBindFinger()
{
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(m_strPersonelID);
    if (!person)
        return;
    bool bound = false;
    for (const CardInfo& card : m_vecCardInfo)
        bound |= card.Fingers >= 1;
    person->SetBindFinger(bound);
}

// Works like UpdatePersonBindFinger, with the face flag of each card in place of the mask.
void CCardTab::UpdatePersonBindFace()
{
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(m_strPersonelID);
    if (!person)
        return;
    bool bound = false;
    for (const CardInfo& card : m_vecCardInfo)
        bound |= card.BindFace;
    person->SetBindFace(bound);
}

// Replaces the current card's finger mask with the one chosen in the dialog. The mask is stored
// before the icon and the person's flag are updated, since both are taken from it.
void CCardTab::OnBindFinger()
{
    int row = -1;
    CardInfo* card = SelectedCard(&row);
    if (!card)
        return;
    CFingerSelectWidget dialog(this);
    std::vector<int> available;
    GetAvailabelFingers(available);
    dialog.SetFingerSelection(static_cast<unsigned int>(card->Fingers), available);
    if (dialog.exec() != QDialog::Accepted)
        return;
    card->Fingers = static_cast<int>(dialog.GetFingerMask());
    m_pCardModel->SetFingerIcon(m_pCardModel->ItemAt(row), card->Fingers);
    UpdatePersonBindFinger();
}

// An icon click acts like the matching button: IconRole1 for fingers, IconRole2 for the face,
// other roles do nothing. The index is not used because both handlers work on the view's current
// row.
void CCardTab::OnItemClicked(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole enumTypeRole)
{
    Q_UNUSED(miIndex);
    if (enumTypeRole == TesselGUIToolkit::IconRole1)
        OnBindFinger();
    else if (enumTypeRole == TesselGUIToolkit::IconRole2)
        OnFaceBind();
}

// What counts as face data depends on the collection mode. Mode 1 needs an image, while mode 2 is
// content with either template or an image, so template sizes 0 and 0 with an image size above 0
// still pass. Other modes give false.
bool CCardTab::HasFaceData() const
{
    if (m_struFaceInfo.CollectionMode == 1)
        return m_struFaceInfo.ImageSize > 0;
    if (m_struFaceInfo.CollectionMode == 2)
        return m_struFaceInfo.Template1Size > 0 || m_struFaceInfo.Template2Size > 0 || m_struFaceInfo.ImageSize > 0;
    return false;
}

// Toggles the face on the current card and keeps it on at most one card: binding it to card B
// takes it from card A. Face data is needed only for binding; unbinding works without it.
void CCardTab::OnFaceBind()
{
    int row = -1;
    CardInfo* selected = SelectedCard(&row);
    if (selected) {
        // Checked before anything changes: a refused bind leaves every card as it was.
        if (!selected->BindFace && !HasFaceData()) {
            emit SignalError(tr("There is no face data."));
            return;
        }
        for (CardInfo& card : m_vecCardInfo) {
            // Comparing addresses works because selected points into this same vector.
            if (&card != selected)
                card.BindFace = false;
        }
        selected->BindFace = !selected->BindFace;
        m_pBtnBindFace->setText(selected->BindFace ? tr("Unbinding Face") : tr("Binding Face"));
        // All rows are redrawn, not just the current one, because another card may have lost the
        // face above.
        for (int r = 0; r < m_pCardModel->rowCount(); ++r) {
            const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(m_pCardModel->RowCardNo(r));
            bool bound = false;
            for (const CardInfo& card : m_vecCardInfo)
                bound |= cardNo == card.CardNo && card.BindFace;
            m_pCardModel->SetFaceIcon(m_pCardModel->ItemAt(r), bound);
        }
    }
    UpdatePersonBindFace();
}

// The button names what a click will do, not the present state: a lost card offers the release, a
// normal one the report.
void CCardTab::SetReportLossButton(bool lost)
{
    m_pBtnReportLoss->setText(lost ? tr("Release the report") : tr("Report Loss"));
    m_pBtnReportLoss->setIcon(QIcon(QString::fromLatin1(lost ? kReleaseIcon : kReportLossIcon)));
}

// Flips the current card between lost and normal. Only a result of 1 from the question goes ahead;
// anything else leaves the card unchanged.
void CCardTab::OnReportLoss()
{
    int row = -1;
    CardInfo* card = SelectedCard(&row);
    if (!card)
        return;
    // Read before the question, so the wording and the later flip start from the same state.
    const bool lost = card->CardStatus;
    const QString question = lost ? tr("Determine solution hang card?") : tr("Determine the loss report card?");
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), question, this, QPixmap()) != 1)
        return;
    card->CardStatus = !lost;
    m_pCardModel->ItemAt(row)->SetText(CCardDataModel::ColStatus, card->CardStatus ? tr("Lost") : tr("Normal"));
    SetReportLossButton(card->CardStatus);
}

// Only shows the number as a code; neither the record nor the row changes.
void CCardTab::OnQRCode()
{
    CardInfo* card = SelectedCard();
    if (!card)
        return;
    CGenerateQRCode dialog(this);
    dialog.SetCardNo(TesselGUIToolkit::ConvertToUnicode(card->CardNo));
    dialog.exec();
}

// Sets the buttons from the number of selected rows: one enables all the per-card actions, several
// leave only Delete of them, none disables them all. Add is not touched here, as it depends on the
// number of cards.
void CCardTab::OnSelectionChanged(QItemSelection selected, QItemSelection deselected)
{
    Q_UNUSED(selected);
    Q_UNUSED(deselected);
    // Counted afresh because the signal's arguments carry only what changed, not the whole
    // selection. This also lets the constructor and ClearCards call the method with empty
    // selections.
    const int count = m_pCardView->selectionModel() ? m_pCardView->selectionModel()->selectedRows(0).size() : 0;
    QPushButton* const single[] = {m_pBtnEditCard, m_pBtnBindFinger, m_pBtnBindFace, m_pBtnQRCode, m_pBtnReportLoss};
    for (QPushButton* b : single)
        b->setEnabled(count == 1);
    m_pBtnDelCard->setEnabled(count >= 1);
    if (count != 1)
        return;
    const QModelIndex index = m_pCardView->selectionModel()->selectedRows(0).first();
    const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(m_pCardModel->RowCardNo(index.row()));
    for (const CardInfo& card : m_vecCardInfo) {
        if (cardNo == card.CardNo) {
            // The face and loss buttons are toggles, so their texts have to follow the card that
            // was just selected.
            m_pBtnBindFace->setText(card.BindFace ? tr("Unbinding Face") : tr("Binding Face"));
            SetReportLossButton(card.CardStatus);
            break;
        }
    }
}

// Appends the stored cards to those already held; it does not empty the tab first, so loading
// another set calls for ClearCards before it.
void CCardTab::LoadCards(const std::vector<std::string>& cardIDs)
{
    // More than 4 IDs means the five of kMaxCards are reached, so Add is turned off. Fewer leave
    // the button as it was.
    if (cardIDs.size() > 4)
        m_pBtnAddCard->setEnabled(false);
    for (const std::string& id : cardIDs) {
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(id);
        // An ID without a card in the manager is passed over, so there may be fewer rows than IDs.
        if (!card)
            continue;
        CardInfo info;
        card->GetCardInfo(info);
        m_pCardModel->AppendCard(info);
        m_vecCardInfo.push_back(info);
    }
}

// Appends to out and keeps what the caller already has in it.
void CCardTab::GetCardInfos(std::vector<CardInfo>& out) const
{
    out.insert(out.end(), m_vecCardInfo.begin(), m_vecCardInfo.end());
}

// Drops the rows and records together with the finger and face data they were bound from, so a
// later load needs SetFingerprints and SetFaceInfo again.
void CCardTab::ClearCards()
{
    m_pCardModel->Clear();
    m_vecCardInfo.clear();
    m_mapFingerprints.clear();
    m_struFaceInfo = FaceTableRecord();
    // Qt does not emit selectionChanged when a model reset clears the selection, so the buttons
    // are brought up to date by hand.
    OnSelectionChanged(QItemSelection(), QItemSelection());
}

// Only stores the record for the check in HasFaceData; bindings already on the cards stay.
void CCardTab::SetFaceInfo(const FaceTableRecord& face)
{
    m_struFaceInfo = face;
}

// Replaces the whole map. Its keys are the finger numbers that GetAvailabelFingers offers.
void CCardTab::SetFingerprints(const std::map<int, FingerData>& fingers)
{
    m_mapFingerprints = fingers;
}

// Takes one finger off the cards that have it and keeps their other bits: finger 2 removed from
// mask 6 (bits 1 and 2) leaves 2.
void CCardTab::UnbindFinger(int fingerNo)
{
    // Shifting by a negative count or by the width of int or more is undefined, so such numbers
    // are turned away before the shift.
    if (fingerNo < 0 || fingerNo > 31)
        return;
    for (CardInfo& card : m_vecCardInfo) {
        if (card.Fingers > 0 && (card.Fingers & (1 << fingerNo)))
            card.Fingers &= ~(1 << fingerNo);
    }
    // A second pass redraws the icons by card number, since vector positions are not row numbers.
    for (int r = 0; r < m_pCardModel->rowCount(); ++r) {
        const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(m_pCardModel->RowCardNo(r));
        for (const CardInfo& card : m_vecCardInfo) {
            if (cardNo == card.CardNo)
                m_pCardModel->SetFingerIcon(m_pCardModel->ItemAt(r), card.Fingers);
        }
    }
}

// No card keeps the face, so each row gets the unbound icon and no matching by number is needed.
void CCardTab::UnbindFace()
{
    for (CardInfo& card : m_vecCardInfo)
        card.BindFace = false;
    for (int r = 0; r < m_pCardModel->rowCount(); ++r)
        m_pCardModel->SetFaceIcon(m_pCardModel->ItemAt(r), false);
}

} // namespace Doorward
