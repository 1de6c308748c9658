/*
 * Exercises the card screens of the person pages: the card tab with its add, edit, face and finger
 * bindings, batch issue, the card issuer and its settings, and the models behind them. Cases write
 * rows into the database, call LoadStores so that the in-memory stores see them, and only then
 * build a screen. Modal dialogs are played by a handler set before the action that opens them, so
 * the dialog's part is done when that action returns. The reader, the desk, the tooltip text and
 * the stores are shared, which is why the fixture, and some loops, reset them.
 */
#include "controller/Auxiliary/CardSenderController.h"
#include "logical/Auxiliary/CardSenderMgr.h"
#include "controller/InformationQuery/AlarmDisplayModel.h"
#include "controller/Personel/CardManagerModel.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/Card/BatchCard.h"
#include "ui/Personel/Card/CardDataModel.h"
#include "ui/Personel/Card/CardMode.h"
#include "controller/Personel/CardResultModel.h"
#include "ui/Personel/Card/CardTab.h"
#include "ui/Personel/Card/EditCard.h"
#include "ui/Personel/Finger/FingerGatherWidget.h"
#include "ui/Personel/Finger/FingerSelectWidget.h"

#include "GuiTestMode.h"
#include "PersonelTestSupport.h"

#include "Rowvault/Testing.h"
#include "Site/Desk.h"
#include "Swipedesk/Testing.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/TreeViewItem.h"

#include <QApplication>

#include <functional>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

const char kHolder[] = "P-1";
const char kOther[] = "P-2";

// Combines the person stores with the GUI test mode and the simulated card desk.
class CardScreensTest : public DoorwardTest::CPersonelStoreTest {
protected:
    // The stores come up first. The reader and the desk are reset here as well as in TearDown, so
    // a case does not depend on the state another one left.
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Swipedesk::Testing::Reset();
        Site::CDesk::Instance().Reset();
    }
    void TearDown() override
    {
        // The controller goes before the reader it works with is reset, and the stores go last.
        // The call is made for all cases, including those that never created the controller.
        TesselGUIToolkit::CObjectSingleton<CCardSenderController>::DestroyInstance();
        Swipedesk::Testing::Reset();
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    // Stores cards for a holder and loads the stores; returns their ids.
    std::vector<std::string> StoreCards(const std::string& holder, const std::vector<std::string>& numbers)
    {
        // Only writes the rows, with ids such as "P-1-card-0"; the caller still has to run
        // LoadStores() before a tab looks the ids up.
        std::vector<std::string> ids;
        for (size_t i = 0; i < numbers.size(); ++i) {
            const std::string id = holder + "-card-" + std::to_string(i);
            InsertCardRow(id, holder, numbers[i]);
            ids.push_back(id);
        }
        return ids;
    }
    // Reads what the tab would hand over for saving, not what its view displays. FixedText turns
    // the card number field of the record into a string.
    static std::vector<std::string> Numbers(const CCardTab& tab)
    {
        std::vector<CardInfo> cards;
        tab.GetCardInfos(cards);
        std::vector<std::string> numbers;
        for (const CardInfo& c : cards)
            numbers.push_back(FixedText(c.CardNo));
        return numbers;
    }
    // Sets the current index and the selection together and for the whole row, so a command finds
    // the same card whichever of the two it goes by.
    static void SelectRow(CCardTab& tab, int row)
    {
        const QModelIndex index = tab.Model()->index(row, 0);
        tab.View()->selectionModel()->setCurrentIndex(index,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The name must be the widget's object name to the letter; findChild gives null for any other,
    // and the callers use the result directly.
    static QPushButton* Button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    // Types numbers into the manual field of the add-card dialog, one "Enter" each.
    static void EnterManually(CAddCard* dialog, const std::vector<std::string>& numbers)
    {
        dialog->findChild<QRadioButton*>("m_pRadioManual")->setChecked(true);
        for (const std::string& number : numbers) {
            dialog->findChild<QLineEdit*>("m_pEditCardNo")->setText(QString::fromStdString(number));
            // Each click submits one number, so a refused number does not stop the ones after it
            // from being tried.
            Button(dialog, "m_pBtnIinput")->click();
        }
    }
};

} // namespace

TEST_F(CardScreensTest, FiveCardLimitAcrossTabAndDialog)
{
    struct Row {
        const char* name;
        std::vector<std::string> present;
        std::vector<std::string> typed;
        std::vector<std::string> expected;
        const char* lastTip = "";
    };
    // Three cards present and three typed would make six, so N3 is refused and five remain. In the
    // last row the second N1 is refused because the dialog already holds it, with the same message
    // as for a number stored for another person.
    const Row rows[] = {
        {"three present take two more",
         {"A1", "A2", "A3"},
         {"N1", "N2", "N3"},
         {"A1", "A2", "A3", "N1", "N2"},
         "No more card can be added."},
        {"none present take three", {}, {"N1", "N2", "N3"}, {"N1", "N2", "N3"}},
        {"a number stored for anyone is refused",
         {"A1"},
         {"B9", "N1"},
         {"A1", "N1"},
         "The card has been issued to other person already."},
        {"a number typed twice is taken once",
         {},
         {"N1", "N1"},
         {"N1"},
         "The card has been issued to other person already."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the stores are emptied first; otherwise the cards of the
        // row before would count as already issued.
        StartOver();
        const std::vector<std::string> ids = StoreCards(kHolder, row.present);
        InsertCardRow("other-card", kOther, "B9");
        LoadStores();
        CCardTab tab(kHolder);
        tab.LoadCards(ids);
        QString tip;
        T::SetExecHandler([&](QDialog* d) {
            auto* dialog = qobject_cast<CAddCard*>(d);
            ASSERT_NE(nullptr, dialog);
            // The tab tells the dialog how many cards it has already. Without that number the
            // dialog could not keep the limit, as it sees only its own new cards.
            EXPECT_EQ(static_cast<int>(row.present.size()), dialog->GetCardCount());
            EnterManually(dialog, row.typed);
            // A message can appear in the dialog's label or as a tooltip, so the tooltip is asked
            // when the label is empty. Both are read before the confirm click.
            tip = dialog->GetTipLabel()->text();
            if (tip.isEmpty())
                tip = TesselGUIToolkit::CToolTip::CurrentText();
            T::ClickConfirm(d);
        });
        // Clears a tooltip left by the row before, which would otherwise be taken for a message in
        // the row that expects none.
        TesselGUIToolkit::CToolTip::HideText();
        Button(&tab, "m_pBtnAddCard")->click();
        EXPECT_EQ(row.expected, Numbers(tab));
        EXPECT_EQ(QString(row.lastTip), tip);
        EXPECT_EQ(static_cast<int>(row.expected.size()), tab.Model()->rowCount());
        // Only the first row reaches five cards and so ends with the add button disabled.
        EXPECT_EQ(row.expected.size() < 5, Button(&tab, "m_pBtnAddCard")->isEnabled());
    }
}

TEST_F(CardScreensTest, FullTabRefusesAddAndADeleteReopensIt)
{
    const std::vector<std::string> ids = StoreCards(kHolder, {"C1", "C2", "C3", "C4", "C5"});
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards(ids);
    QSignalSpy errors(&tab, SIGNAL(SignalError(QString)));
    EXPECT_FALSE(Button(&tab, "m_pBtnAddCard")->isEnabled());
    // Calls the slot directly, because click() does nothing on a disabled button. This shows that
    // the limit is also kept in the slot and not just by the button's state.
    tab.OnAddCard();
    ASSERT_EQ(1, errors.count());
    EXPECT_EQ(QString("No more card can be added."), errors.at(0).at(0).toString());
    // The refusal comes before any dialog is opened.
    EXPECT_EQ(0, T::ExecCount());

    SelectRow(tab, 1);
    // The scripted answer 0 declines the confirmation question and 1, further down, accepts it.
    // The selection stays on row 1, so C2 is the card that goes.
    T::ScriptAnswers({0});
    tab.OnDelCard();
    EXPECT_EQ(5u, Numbers(tab).size()) << "a refused question deletes nothing";
    T::ScriptAnswers({1});
    tab.OnDelCard();
    EXPECT_EQ((std::vector<std::string>{"C1", "C3", "C4", "C5"}), Numbers(tab));
    EXPECT_TRUE(Button(&tab, "m_pBtnAddCard")->isEnabled());
    EXPECT_TRUE(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("C2")) << "the store is not touched";
}

TEST_F(CardScreensTest, FaceBindNeedsFaceDataAndMovesBetweenCards)
{
    const std::vector<std::string> ids = StoreCards(kHolder, {"F1", "F2"});
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards(ids);
    QSignalSpy errors(&tab, SIGNAL(SignalError(QString)));
    // Fetches the flags anew at each call, one per card in tab order, so the result shows the
    // state after the latest action.
    auto bound = [&] {
        std::vector<CardInfo> cards;
        tab.GetCardInfos(cards);
        std::vector<bool> flags;
        for (const CardInfo& c : cards)
            flags.push_back(c.BindFace);
        return flags;
    };
    // An earlier bind with face data, then the face goes: the refusal must change nothing.
    FaceTableRecord face;
    face.CollectionMode = 1;
    const char picture[] = "jpeg";
    // sizeof counts the terminating zero too, so five bytes are stored; the test only needs an
    // image that is not empty.
    face.SetFaceImage(picture, sizeof picture);
    tab.SetFaceInfo(face);
    SelectRow(tab, 0);
    tab.OnFaceBind();
    EXPECT_EQ((std::vector<bool>{true, false}), bound());
    // An empty record takes the face data away, while the first card keeps its bind. The refusal
    // on the second card must therefore come before the old bind is cleared.
    tab.SetFaceInfo(FaceTableRecord());
    SelectRow(tab, 1);
    tab.OnFaceBind();
    ASSERT_EQ(1, errors.count());
    EXPECT_EQ(QString("There is no face data."), errors.at(0).at(0).toString());
    EXPECT_EQ((std::vector<bool>{true, false}), bound()) << "a refused bind unbinds nothing";

    tab.SetFaceInfo(face);
    // The second card is still selected. Only one card can hold the face, so binding it here
    // releases the first one.
    tab.OnFaceBind();
    EXPECT_EQ((std::vector<bool>{false, true}), bound());
    EXPECT_EQ(QString("Unbinding Face"), Button(&tab, "m_pBtnBindFace")->text());
    EXPECT_EQ(QString(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FaceUnbind.png"),
              tab.Model()->index(0, CCardDataModel::ColFace).data(CCardDataModel::kFaceIconRole).toString());
    // The same command works as a switch: on a card that is already bound it unbinds, and the next
    // call binds it again so that UnbindFace has something to clear.
    tab.OnFaceBind();
    EXPECT_EQ((std::vector<bool>{false, false}), bound());
    tab.OnFaceBind();
    tab.UnbindFace();
    EXPECT_EQ((std::vector<bool>{false, false}), bound()) << "every card is unbound";
}

TEST_F(CardScreensTest, FingerBindingOffersFreeFingersAndUnbindClearsEveryCard)
{
    const std::vector<std::string> ids = StoreCards(kHolder, {"G1", "G2"});
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards(ids);
    // The person has the fingers 0, 2 and 5, and these are the only ones the dialog may offer for
    // binding.
    std::map<int, FingerData> fingers;
    fingers[0].FingerContent = "00";
    fingers[2].FingerContent = "00";
    fingers[5].FingerContent = "00";
    tab.SetFingerprints(fingers);
    SelectRow(tab, 0);
    std::vector<int> offered;
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CFingerSelectWidget*>(d);
        ASSERT_NE(nullptr, dialog);
        for (int f = 0; f < 10; ++f) {
            if (dialog->FingerShow()->IsMarked(f))
                offered.push_back(f);
        }
        // Binds fingers 2 and 5 to the first card, which gives it the mask (1 << 2) | (1 << 5) =
        // 36.
        dialog->FingerShow()->CheckBoxOf(2)->setChecked(true);
        dialog->FingerShow()->CheckBoxOf(5)->setChecked(true);
        dialog->OnClickOk();
    });
    tab.OnBindFinger();
    EXPECT_EQ((std::vector<int>{0, 2, 5}), offered);
    // The second handler appends to the same list, so the fingers of the first dialog have to be
    // removed.
    offered.clear();
    SelectRow(tab, 1);
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CFingerSelectWidget*>(d);
        for (int f = 0; f < 10; ++f) {
            if (dialog->FingerShow()->IsMarked(f))
                offered.push_back(f);
        }
        // Cancelling leaves the bindings as they are, so the unbind steps below start from the
        // first card's two fingers.
        T::ClickCancel(d);
    });
    tab.OnBindFinger();
    EXPECT_EQ((std::vector<int>{0}), offered) << "fingers bound to another card are not offered";

    // Taking finger 2 from the mask 36 leaves 32, which is 1 << 5; taking finger 5 as well leaves
    // 0, and the icon goes back to the one for setting fingers.
    tab.UnbindFinger(2);
    std::vector<CardInfo> cards;
    tab.GetCardInfos(cards);
    EXPECT_EQ(1 << 5, cards[0].Fingers);
    tab.UnbindFinger(5);
    cards.clear();
    tab.GetCardInfos(cards);
    EXPECT_EQ(0, cards[0].Fingers);
    EXPECT_EQ(QString(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/FingerSetting.png"),
              tab.Model()->index(0, CCardDataModel::ColFinger).data(CCardDataModel::kFingerIconRole).toString());
}

TEST_F(CardScreensTest, FingerSelectionMaskRoundTrips)
{
    CFingerSelectWidget dialog;
    // The mask has bits 0, 2 and 12 set. Bit 12 belongs to none of the ten fingers and is gone
    // from the result, while finger 2 is shown as checked although the list of offered fingers
    // names only 0 and 1.
    dialog.SetFingerSelection(0x5 | (1u << 12), {0, 1});
    CFingerGatherWidget* picture = dialog.FingerShow();
    std::vector<int> checked;
    picture->GetCheckedFingers(checked);
    EXPECT_EQ((std::vector<int>{0, 2}), checked);
    EXPECT_TRUE(picture->IsMarked(1));
    EXPECT_FALSE(picture->IsMarked(3));
    EXPECT_TRUE(picture->CheckBoxOf(3)->isHidden()) << "unmarked spots carry no box in check mode";
    // Checks the hidden box from code, which a user could not do, to show that OK looks at
    // visibility as well as at the check mark.
    picture->CheckBoxOf(3)->setChecked(true);
    dialog.OnClickOk();
    EXPECT_EQ(0x5u, dialog.GetFingerMask()) << "a hidden checked box is not counted";
}

TEST_F(CardScreensTest, EditAcceptsTheOwnNumberAndRefusesTakenOnes)
{
    const std::vector<std::string> ids = StoreCards(kHolder, {"E1", "E2"});
    InsertCardRow("x", kOther, "E9");
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards(ids);
    struct Row {
        const char* name;
        const char* number;
        bool accepted;
    };
    // The order counts: the first row keeps E1 and the next two are refused, so the card still has
    // E1 whenever a row expects that. Only the last row changes the number.
    const Row rows[] = {
        {"own number", "E1", true},
        {"another card of the tab", "E2", false},
        {"stored for another person", "E9", false},
        {"a free number", "E5", true}, // last: the card keeps it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SelectRow(tab, 0);
        bool stayedOpen = false;
        T::SetExecHandler([&](QDialog* d) {
            d->findChild<QLineEdit*>("m_pEditCardNo")->setText(row.number);
            T::ClickConfirm(d);
            // A refused confirm leaves the dialog visible and not accepted. The handler then has
            // to cancel it, or the dialog would still be open when the handler ends.
            stayedOpen = d->isVisible() && d->result() != QDialog::Accepted;
            if (stayedOpen) {
                EXPECT_EQ(QString("The card has been issued to other person already."),
                          TesselGUIToolkit::CToolTip::CurrentText());
                T::ClickCancel(d);
            }
        });
        tab.OnEditCard();
        EXPECT_EQ(!row.accepted, stayedOpen);
        const std::string expected = row.accepted ? row.number : "E1";
        EXPECT_EQ(expected, Numbers(tab)[0]);
        // The number is held twice in the model, as the text of its column and as a role on column
        // 0, and both must follow the edit.
        EXPECT_EQ(QString::fromStdString(expected), tab.Model()->index(0, CCardDataModel::ColCardNo).data().toString());
        EXPECT_EQ(QString::fromStdString(expected),
                  tab.Model()->index(0, 0).data(CCardDataModel::kCardNoRole).toString());
    }
}

TEST_F(CardScreensTest, ValidityBeyond2106KeepsItsDate)
{
    const std::vector<std::string> ids = StoreCards(kHolder, {"V1"});
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards(ids);
    SelectRow(tab, 0);
    // The value is above 4294967295, the largest unsigned 32-bit number. If it were narrowed on
    // its way from the date field to ExpireDate, it would wrap to 107976704, a date in 1973.
    const int64_t farFuture = 4402944000LL; // 2109-07-09
    T::SetExecHandler([&](QDialog* d) {
        d->findChild<QDateTimeEdit*>("m_pDateEditEnd")->setDateTime(QDateTime::fromSecsSinceEpoch(farFuture));
        T::ClickConfirm(d);
    });
    tab.OnEditCard();
    std::vector<CardInfo> cards;
    tab.GetCardInfos(cards);
    EXPECT_EQ(farFuture, cards[0].ExpireDate);
}

TEST_F(CardScreensTest, CardIssuerModeThroughTheDesk)
{
    // The stored number has ten digits with leading zeros, the same form in which a presented card
    // appears, so card 42 from the desk matches it.
    InsertCardRow("x", kOther, "0000000042");
    LoadStores();
    QWidget owner;
    // The controller passes the reader's cards to the page, so it is created before the dialog and
    // the first read.
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(&owner);
    CAddCard dialog;
    CCardMode* mode = dialog.CardMode();
    ASSERT_EQ(CCardMode::ModeController, mode->GetIssueMode()) << "a page starts at the controller";
    mode->findChild<QRadioButton*>("m_pRadioUSB")->click();
    ASSERT_EQ(CCardMode::ModeCardIssuer, mode->GetIssueMode());
    QSignalSpy started(mode, SIGNAL(SignalStartIssueCard()));
    QSignalSpy ended(mode, SIGNAL(SignalEndIssueCard()));
    Button(mode, "m_pBtnRead")->click();
    ASSERT_TRUE(mode->IsReading());
    EXPECT_EQ(1, started.count());
    EXPECT_EQ(QString("Stop Read"), Button(mode, "m_pBtnRead")->text());
    // Three cards are presented but only 7 and 8 become rows; 42 is already issued to the other
    // holder and leaves its message in the tip label.
    for (uint32_t card : {7u, 42u, 8u})
        Site::CDesk::Instance().PresentCard(card);
    // Waits until the reader side has finished. The rows still need the event loop of this thread,
    // so events are then processed until two rows exist or ten seconds have passed.
    ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
    QElapsedTimer watchdog;
    watchdog.start();
    while (dialog.ResultModel()->rowCount() < 2 && watchdog.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more round delivers what is still queued, so a card that should not have been taken
    // would show up in the count that follows.
    QCoreApplication::processEvents();
    ASSERT_EQ(2, dialog.ResultModel()->rowCount());
    EXPECT_EQ(QString("0000000007"), dialog.ResultModel()->index(0, 1).data().toString());
    EXPECT_EQ(QString("0000000008"), dialog.ResultModel()->index(1, 1).data().toString());
    EXPECT_EQ(QString("The card has been issued to other person already."), dialog.GetTipLabel()->text());
    Button(mode, "m_pBtnRead")->click();
    EXPECT_FALSE(mode->IsReading());
    EXPECT_EQ(1, ended.count());
    EXPECT_FALSE(Swipedesk::Testing::IsReading());
    EXPECT_FALSE(Site::CDesk::Instance().PresentCard(9)) << "stop ends the reading";
}

TEST_F(CardScreensTest, ReaderFailureAndInputChecks)
{
    LoadStores();
    QWidget owner;
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(&owner);
    CAddCard dialog;
    CCardMode* mode = dialog.CardMode();
    mode->findChild<QRadioButton*>("m_pRadioUSB")->click();
    // The refused start must leave the mode not reading and show its reason. The result is set
    // back to 0 afterwards so that the failure does not reach the steps below.
    Swipedesk::Testing::SetInitResult(Swipedesk::kErrInitRefused);
    Button(mode, "m_pBtnRead")->click();
    EXPECT_FALSE(mode->IsReading());
    EXPECT_EQ(QString("Card dispatcher initialization failed."), dialog.GetTipLabel()->text());
    Swipedesk::Testing::SetInitResult(0);

    struct Row {
        const char* name;
        int cardType;
        const char* swipes;
        const char* password;
        int days; // end minus start
        const char* tip;
    };
    // Each of the first three rows breaks one rule and keeps to the others, so its message can be
    // traced to that rule. An empty tip marks the row that must be accepted.
    const Row rows[] = {
        {"dates equal", 1, "", "", 0, "The start date should be earlier than the end date."},
        {"guest without swipes", 7, "0", "", 1, "The max swipe times for card can not be 0."},
        {"short password", 1, "", "123", 1, "The password must be 4 t0 8 numbers."},
        {"good", 7, "3", "1234", 1, ""},
    };
    auto* type = mode->findChild<QComboBox*>("m_pComboxCardType");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TesselGUIToolkit::CToolTip::HideText();
        // Looks the entry up by its stored type value, so the test does not depend on the order of
        // the list.
        type->setCurrentIndex(type->findData(row.cardType, Qt::UserRole));
        mode->findChild<QLineEdit*>("m_pEditMaxCardTimes")->setText(row.swipes);
        mode->findChild<QLineEdit*>("m_pEditCardPwd")->setText(row.password);
        // The time is taken once and used for both fields, so a row with 0 days has exactly equal
        // dates.
        const QDateTime start = QDateTime::currentDateTime();
        mode->findChild<QDateTimeEdit*>("m_pDateEditStart")->setDateTime(start);
        mode->findChild<QDateTimeEdit*>("m_pDateEditEnd")->setDateTime(start.addDays(row.days));
        const int before = dialog.ResultModel()->rowCount();
        // Builds a number from the row count. Refused rows do not raise the count, so they all try
        // M0, and the good row can still use it since a refused number is not kept.
        EnterManually(&dialog, {std::string("M") + std::to_string(before)});
        EXPECT_EQ(QString(row.tip), TesselGUIToolkit::CToolTip::CurrentText());
        EXPECT_EQ(before + (row.tip[0] ? 0 : 1), dialog.ResultModel()->rowCount());
    }
    std::vector<CardInfo> cards;
    dialog.GetCardInfos(cards);
    ASSERT_EQ(1u, cards.size());
    EXPECT_EQ(7, cards[0].CardType);
    EXPECT_EQ(3, cards[0].MaxCardTimes);
    EXPECT_EQ(std::string("1234"), FixedText(cards[0].CardPassword));
}

TEST_F(CardScreensTest, CardModelsFollowTheStore)
{
    InsertCardRow("c1", kHolder, "K1");
    InsertCardRow("c9", kOther, "K9");
    LoadStores();
    CCardManagerModel model(kHolder);
    // Reads a column from top to bottom at each call, so row order and row count are checked
    // together.
    auto column = [&](int c) {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.index(r, c).data().toString();
        return texts;
    };
    EXPECT_EQ(QStringList{"K1"}, column(1));
    CCardManager* store = Keel::CSingleton<CCardManager>::Instance();
    int32_t code = 0;
    CardInfo mine = DoorwardTest::MakeCardInfo(kHolder, "K2");
    ASSERT_TRUE(store->AddCard(mine, code));
    CardInfo theirs = DoorwardTest::MakeCardInfo(kOther, "K3");
    ASSERT_TRUE(store->AddCard(theirs, code));
    // A store change reaches the model in two steps: the notification loop passes it on, and the
    // GUI thread then handles the posted events. The loop is therefore flushed first, followed by
    // several rounds of event processing.
    auto settle = [] {
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(DoorwardTest::kLoopWaitMs));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    EXPECT_EQ((QStringList{"K1", "K2"}), column(1)) << "another holder's card is not shown";
    EXPECT_EQ((QStringList{"1", "2"}), column(0));
    // The model already took K2 from the store's notification, so adding it by hand is refused.
    EXPECT_FALSE(model.AddCardModel(store->GetCardByCardNo("K2"))) << "a card is shown once";

    CRefPtr<CCard> k1 = store->GetCardByCardNo("K1");
    ASSERT_TRUE(k1->SetCardType(7));
    settle();
    EXPECT_EQ(QString("Guest Card"), model.index(0, 2).data().toString());
    EXPECT_EQ(QString("K1"), model.index(0, 1).data().toString()) << "only the changed cell follows";
    ASSERT_TRUE(store->DeleteCard(k1->GetCardID()));
    // Gives up the test's own reference, so the deleted card is not kept alive from here while the
    // model handles the removal.
    k1 = CRefPtr<CCard>();
    settle();
    EXPECT_EQ(QStringList{"K2"}, column(1));
    // Column 0 is a running number that follows the position: K2 had number 2 and moves up to 1
    // once K1 is gone.
    EXPECT_EQ(QStringList{"1"}, column(0));
}

TEST_F(CardScreensTest, BatchIssueGivesEachPersonTheQuantity)
{
    struct Row {
        const char* name;
        int quantity;
        std::vector<std::string> numbers;
        int lowerTo = 0;                                         // after the numbers: the quantity is lowered to this
        std::vector<std::pair<std::string, std::string>> issued; // holder, number
        QStringList left;
    };
    // With quantity 2, Ann gets B1 and B2 and is done, while Bob has just B3 and stays in the
    // list. In the last row X9 belongs to Dan and the second B1 was just issued, so only Ann is
    // served.
    const Row rows[] = {
        {"quantity 1", 1, {"B1", "B2"}, 0, {{"P-A", "B1"}, {"P-B", "B2"}}, {"Cid"}},
        {"quantity 2", 2, {"B1", "B2", "B3"}, 0, {{"P-A", "B1"}, {"P-A", "B2"}, {"P-B", "B3"}}, {"Bob", "Cid"}},
        {"lowered to what the current person holds", 2, {"B1"}, 1, {{"P-A", "B1"}}, {"Bob", "Cid"}},
        {"a taken number is refused", 1, {"X9", "B1", "B1"}, 0, {{"P-A", "B1"}}, {"Bob", "Cid"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        // The rows go in out of name order, so finding Ann first proves the sorting. Dan is given
        // a card below and must not be listed.
        InsertPersonelRow("P-C", "Cid", "3");
        InsertPersonelRow("P-A", "Ann", "1");
        InsertPersonelRow("P-B", "Bob", "2");
        InsertPersonelRow("P-D", "Dan", "4");
        InsertCardRow("d1", "P-D", "X9");
        LoadStores();
        CBatchCard dialog;
        EXPECT_EQ("P-A", dialog.CurrentPersonelID()) << "sorted by name";
        EXPECT_EQ(3, dialog.PersonelModel()->rowCount()) << "persons with cards are not listed";
        CCardMode* mode = dialog.CardMode();
        auto* spin = mode->findChild<QSpinBox*>("m_pSpinBoxCardNumber");
        // The dialog is never shown, so isVisible() would be false here; isVisibleTo() asks
        // whether the box would appear together with the dialog.
        ASSERT_TRUE(spin->isVisibleTo(&dialog));
        spin->setValue(row.quantity);
        mode->findChild<QRadioButton*>("m_pRadioManual")->setChecked(true);
        for (const std::string& number : row.numbers) {
            mode->findChild<QLineEdit*>("m_pEditCardNo")->setText(QString::fromStdString(number));
            Button(mode, "m_pBtnIinput")->click();
        }
        // Ann holds one of two cards at this point. Lowering the quantity to 1 completes her
        // without another number, and she leaves the list.
        if (row.lowerTo)
            spin->setValue(row.lowerTo);
        std::vector<CardInfo> cards;
        dialog.GetCardInfos(cards);
        std::vector<std::pair<std::string, std::string>> issued;
        for (const CardInfo& c : cards)
            issued.emplace_back(FixedText(c.CardHolderID), FixedText(c.CardNo));
        EXPECT_EQ(row.issued, issued);
        QStringList left;
        for (int r = 0; r < dialog.PersonelModel()->rowCount(); ++r)
            left << dialog.PersonelModel()->index(r, 0).data().toString();
        // Sorted so that only the remaining names are compared, not their order in the model.
        left.sort();
        EXPECT_EQ(row.left, left);
    }
}

TEST_F(CardScreensTest, EventRowsTakeTheCurrentHolderAndTrimAtTheLimit)
{
    // The store knows the holder as "Renamed", while the event record below carries "Old Name";
    // the display has to prefer the store.
    InsertPersonelRow(kHolder, "Renamed", "1");
    InsertCardRow("c1", kHolder, "777");
    LoadStores();
    CAlarmDisplayModel model;
    struct Row {
        const char* name;
        AlarmDisplayRecord record;
        int column;
        QString text;
    };
    AlarmDisplayRecord duress;
    duress.strCardNo = "36360087737440849082";
    AlarmDisplayRecord holder;
    holder.strCardNo = "777";
    holder.strCardHolder = "Old Name";
    AlarmDisplayRecord idCard;
    idCard.iEventType = 1;
    idCard.strStartDate = "20150101";
    idCard.strEndDate = "20350101";
    const Row rows[] = {
        {"duress code", duress, 4, "Duress Code"},
        {"the holder's current name", holder, 2, "Renamed"},
        {"validity of an identity card", idCard, -1, "2015.01.01-2035.01.01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model.AddRow(row.record, 1);
        // Rows added with 1 as second argument are found at the end. A column of -1 stands for the
        // validity, which is read through its own role on column 1.
        const QModelIndex last = model.index(model.rowCount() - 1, row.column < 0 ? 1 : row.column);
        EXPECT_EQ(row.text,
                  row.column < 0 ? last.data(CAlarmDisplayModel::ValidityRole).toString() : last.data().toString());
    }
    EXPECT_EQ(QString(), model.index(0, 5).data().toString()) << "no card has the duress number";
    EXPECT_FALSE(model.index(0, 9).data(CAlarmDisplayModel::CameraRole).isValid()) << "no camera, no playback";
    model.Clear();
    // Adds one row more than the limit allows. The trim leaves 2001 rows, while the number in the
    // top row is 2101, so the numbering is not wound back when rows are removed.
    for (int i = 0; i < CAlarmDisplayModel::kRowLimit + 1; ++i)
        model.AddRow(AlarmDisplayRecord(), 0);
    EXPECT_EQ(2001, model.rowCount());
    EXPECT_EQ(QString::number(2101), model.index(0, 0).data().toString());
}

// The card issuer settings saved from the card page: a refused row or a write the disk refuses
// leave the stored settings, a reload and the reopened dialog showing what was there before,
// and the page says the save failed.
TEST_F(CardScreensTest, AFailedIssuerSettingsSaveKeepsTheStoredSettingsEverywhere)
{
    struct Row {
        const char* name;
        bool vanished; // the row is gone before the save
        std::function<void()> fault;
    };
    // The third fault blocks INSERT instead of UPDATE, because a save that finds no row to change
    // has to write a new one.
    const Row rows[] = {
        {"the changed row is refused", false,
         [this] {
             ASSERT_TRUE(Raw().Execute("CREATE TRIGGER refuse BEFORE UPDATE ON ParamsConfig "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         }},
        {"the disk refuses the write", false,
         [] { Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "UPDATE", 13); }},
        {"the row vanished and its new row is refused", true,
         [this] {
             ASSERT_TRUE(Raw().Execute("CREATE TRIGGER refuse BEFORE INSERT ON ParamsConfig "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A failed assertion ends the test early, but a normal pass starts with neither trigger
        // nor row, so the read below can write the default row again.
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER IF EXISTS refuse"));
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        CCardSenderMgr& settings = *Keel::CSingleton<CCardSenderMgr>::Instance();
        Swipedesk::struCardReaderInfo stored;
        ASSERT_TRUE(settings.GetCardSenderInfo(stored)); // stores the default row
        ASSERT_EQ(500u, stored.nTimeout);
        if (row.vanished) {
            ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        }
        // Taken after the row may have been deleted and before the fault is set. For the vanished
        // row, the later comparison thus shows that the failed save has not added one.
        const std::string before = ColumnText("ParamsConfig", "ParamsContent", "ParamsType", "1");
        row.fault();
        CAddCard dialog;
        CCardMode* mode = dialog.CardMode();
        QSignalSpy notices(mode, SIGNAL(SignalErrorString(QString)));
        T::SetExecHandler([](QDialog* d) {
            d->findChild<QLineEdit*>("m_pLineEditTimeoutTime")->setText("300");
            T::ClickCancel(d); // the settings dialog saves with its second button
        });
        Button(mode, "m_pBtnSetting")->click();
        // The fault has to last until the save has run, and it is lifted before the checks so that
        // reading and reopening work normally.
        Rowvault::Testing::ClearFailures();
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER IF EXISTS refuse"));
        ASSERT_EQ(1, notices.count());
        EXPECT_EQ(QString("Failed to save card dispatcher configuration."), notices.at(0).at(0).toString());
        EXPECT_EQ(before, ColumnText("ParamsConfig", "ParamsContent", "ParamsType", "1")) << "table";
        Swipedesk::struCardReaderInfo reloaded;
        ASSERT_TRUE(settings.GetCardSenderInfo(reloaded));
        // The refused value 300 must not remain in the manager's memory either, so the settings
        // are read through the manager as well as from the table.
        EXPECT_EQ(500u, reloaded.nTimeout) << "reload";
        QString shown;
        T::SetExecHandler([&](QDialog* d) {
            shown = d->findChild<QLineEdit*>("m_pLineEditTimeoutTime")->text();
            T::ClickClose(d);
        });
        Button(mode, "m_pBtnSetting")->click();
        EXPECT_EQ(QString("500"), shown) << "the reopened dialog";
    }
}

#include "ui/Personel/Card/CardReaderFrame.h"

// The organisation page's card reader frame: its start button starts the desk's card issuer
// and hides the frame, a second press stops it; a reader that does not start keeps the frame
// open with the reason; cancelling hides it.
TEST_F(CardScreensTest, TheCardReaderFrameStartsAndStopsTheIssuerAndHides)
{
    LoadStores();
    QWidget owner;
    auto* sender = TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(&owner);
    CCardReaderFrame frame;
    QSignalSpy hidden(&frame, SIGNAL(SignalHideUI()));
    frame.show();
    // The failed start is tried first: it must neither hide the frame nor mark the controller as
    // started, so the same button can be used again below.
    Swipedesk::Testing::SetInitResult(Swipedesk::kErrInitRefused);
    frame.OnInitCardreader();
    EXPECT_FALSE(sender->m_bInit);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(0, hidden.count());
    EXPECT_EQ(QString("Card dispatcher initialization failed."), frame.GetTipLabel()->text());
    Swipedesk::Testing::SetInitResult(0);

    frame.OnInitCardreader();
    EXPECT_TRUE(sender->m_bInit);
    EXPECT_TRUE(Swipedesk::Testing::IsReading());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(1, hidden.count());
    // The button names its next action, so it changes when the reader starts and changes back when
    // it stops.
    EXPECT_EQ(QString("UnInitialize"), frame.GetConfirmBtn()->text());

    // Starting hid the frame, so it is shown again before each further step. The spy counts across
    // all of them: start, stop and cancel give 1, 2 and 3.
    frame.show();
    frame.OnInitCardreader();
    EXPECT_FALSE(sender->m_bInit);
    EXPECT_FALSE(Swipedesk::Testing::IsReading());
    EXPECT_EQ(QString("Initialize"), frame.GetConfirmBtn()->text());
    EXPECT_EQ(2, hidden.count());

    frame.show();
    frame.OnCancel();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(3, hidden.count());
}
