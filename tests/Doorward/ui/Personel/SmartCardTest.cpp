// The smart-card wizard, its device configuration, the edit dialog and the step pictures, driven
// through the simulated desk (fingerprint reader, ID-card reader, card issuer, USB writer).
#include "logical/Auxiliary/FingerprintMgr.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/SmartCardMgr.h"
#include "controller/Personel/CardResultModel.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/Card/CardDataModel.h"
#include "ui/Personel/Card/CardTab.h"
#include "ui/Personel/SmartCard/CollectDevConfig.h"
#include "ui/Personel/SmartCard/CollectPage.h"
#include "ui/Personel/SmartCard/EditSmartCardDlg.h"
#include "ui/Personel/SmartCard/SmartCardFrame.h"
#include "ui/Personel/SmartCard/StepWidget.h"
#include "ui/Personel/SmartCard/SwingCardWidget.h"

#include "GuiTestMode.h"
#include "GuiWait.h"
#include "PersonelTestSupport.h"

#include "Keel/Testing.h"
#include "Ridgescan/Testing.h"
#include "Site/Desk.h"
#include "Swipedesk/Testing.h"
#include "Tamlin/Testing.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TreeView.h"
#include "Viewhub/PublicClientController.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// kHolder is the person whose cards the dialogs edit; kOther owns the numbers that have to be
// refused.
const char kHolder[] = "P-1";
const char kOther[] = "P-2";

// The desk readers deliver on their own threads: the GUI thread's queue runs until it holds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 4000)
{
    // The condition is evaluated repeatedly until it holds, so it may also be an attempt, such as
    // presenting a card that the reader does not accept yet. False means the time ran out.
    return DoorwardTest::WaitUntil(condition, timeoutMs);
}

// A resident's ID card with a recognisable data area.
std::string IDCardRecord()
{
    // The whole structure is zeroed first, so padding and fields left unset have known bytes when
    // it is turned into a string below.
    TAMLIN_CERTIFICATE_INFO info;
    std::memset(&info, 0, sizeof info);
    info.dwSize = sizeof info;
    info.wTextSize = 256;
    info.wPhotoSize = 1024;
    info.byCertificateType = 8;
    // The pattern wraps at 256 and repeats after 256 bytes: index 0 gives 3, index 36 gives 255,
    // index 37 gives 6. A copy taken from a slightly wrong offset therefore differs.
    for (size_t i = 0; i < sizeof info.byData; ++i)
        info.byData[i] = static_cast<uint8_t>(i * 7 + 3);
    return std::string(reinterpret_cast<const char*>(&info), sizeof info);
}

// The block the card must get, built here byte by byte.
std::string ExpectedBlock(int mode, const std::vector<uint8_t>& finger, const std::string& idRecord)
{
    // Numbers in the block are stored low byte first: 2312 is 0x0908, so byte 0 is 0x08 and byte 1
    // is 0x09. Whatever the mode leaves out stays zero.
    std::string block(2312, '\0');
    block[0] = static_cast<char>(2312 & 0xFF);
    block[1] = static_cast<char>(2312 >> 8);
    if (mode == 1 || mode == 2) {
        // Bytes 4 and 5 hold the length of the ID part; 1024 is 0x0400, so just the high byte is
        // set. The part itself fills bytes 8 to 1031. The record must have at least 1292 bytes
        // (268 + 1024), or replace() would shorten the block.
        block[5] = 0x04; // 1024
        block.replace(8, 1024, idRecord.substr(268, 1024));
    }
    if (mode == 0 || mode == 2) {
        // Bytes 6 and 7 give the fingerprint length as 512 however short the print is. For "0A1B"
        // the data is two bytes at 1032 and 1033, and the rest stays zero.
        block[7] = 0x02; // 512
        for (size_t i = 0; i < finger.size(); ++i)
            block[1032 + i] = static_cast<char>(finger[i]);
    }
    return block;
}

// Looks the label up by object name among all descendants, so a page or a whole frame can be
// passed; null when there is none of that name.
QLabel* Tip(QWidget* w)
{
    return w->findChild<QLabel*>("m_pTipLabel");
}
QPushButton* Button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(name);
}

// Adds the four simulated devices and the smart-card settings to the personnel store fixture. All
// of these are shared by the whole process, so they are put back before and after each test.
class SmartCardTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the store is there for as long
        // as the settings object is in use.
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
        ResetDesk();
    }
    void TearDown() override
    {
        ResetDesk();
        T::Reset();
        // Some tests create this controller with a client language; destroying it here keeps that
        // language from reaching the next test.
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
        CPersonelStoreTest::TearDown();
    }
    static void ResetDesk()
    {
        // Table tests call this between rows too: it clears injected faults, recorded calls and
        // the last written block, so checks such as Calls().empty() speak for the current row.
        Swipedesk::Testing::Reset();
        Ridgescan::Testing::Reset();
        Tamlin::Testing::Reset();
        Site::CDesk::Instance().Reset();
    }
    // The configuration dialog answers with this mode (and the default devices).
    void ConfigureWith(int mode)
    {
        // The mode is captured by value because the handler runs later, when the configuration
        // button is pressed. It stays in force until another handler replaces it, and a failed
        // ASSERT leaves just the handler, with the dialog unconfirmed.
        T::SetExecHandler([mode](QDialog* d) {
            auto* dialog = qobject_cast<CDevConfigDlg*>(d);
            ASSERT_NE(nullptr, dialog);
            dialog->m_pCollectDevConfig->SetCardMode(mode);
            T::ClickConfirm(d);
        });
    }
    // Fingerprint, then ID card as the mode asks, each step confirmed with Next.
    static void CollectCredentials(CCollectPage* page, int mode, const std::string& finger, const std::string& idRecord)
    {
        if (mode == 0 || mode == 2) {
            // Presenting is retried because the reader refuses a finger until it has been started.
            ASSERT_TRUE(WaitFor([&] { return Site::CDesk::Instance().PresentFinger(finger, 80); }))
                << Tip(page)->text().toStdString();
            ASSERT_TRUE(WaitFor([&] { return Tip(page)->text() == "Input fingerprint success"; }))
                << Tip(page)->text().toStdString();
            // Next is pressed after the success tip has been seen, since the reading arrives from
            // the reader's thread.
            Button(page, "m_pNextBtn")->click();
        }
        if (mode == 1 || mode == 2) {
            ASSERT_TRUE(WaitFor([&] { return Site::CDesk::Instance().PresentIDCard(idRecord); }));
            ASSERT_TRUE(WaitFor([&] { return Tip(page)->text() == "Input ID success"; }))
                << Tip(page)->text().toStdString();
            Button(page, "m_pNextBtn")->click();
        }
        // Whatever the mode, the page must now be waiting for the card to be written.
        EXPECT_EQ(QString("Please input Mafire"), Tip(page)->text());
    }
    // A mode-0 run on the frame up to its card step; numbers handed over are collected.
    CCollectPage* StartCollecting(CSmartCardFrame& frame, std::vector<std::string>& added)
    {
        // The vector is captured by reference, so it must still exist whenever the frame can hand
        // over a card.
        QObject::connect(&frame, &CSmartCardFrame::SignalCardAdded, [&added](std::string n) { added.push_back(n); });
        ConfigureWith(0);
        Button(&frame, "m_pConfigBtn")->click();
        CollectCredentials(frame.CollectPage(), 0, "0A1B", std::string());
        return frame.CollectPage();
    }
    static bool PresentCard(uint32_t number)
    {
        // Retried until the issuer is reading and takes the card; false if it never does within
        // WaitFor's time.
        return WaitFor([&] { return Site::CDesk::Instance().PresentCard(number); });
    }
};

} // namespace

// Runs the wizard from configuration to written card in each of the three modes: 0 takes a
// fingerprint, 1 an ID card, 2 both.
TEST_F(SmartCardTest, EachModeCollectsItsStepsAndWritesItsBlock)
{
    // finger is the hex text the reader delivers, fingerBytes what must end up in the block, and
    // fingerReader whether the fingerprint device may be touched at all.
    struct Row {
        int mode;
        const char* finger;
        std::vector<uint8_t> fingerBytes;
        bool fingerReader;
    };
    const Row rows[] = {
        {0, "0A1B", {0x0A, 0x1B}, true},
        {1, "", {}, false},
        {2, "0a1bFf7", {0x0A, 0x1B, 0xFF}, true}, // either letter case; a last odd digit is left out
    };
    const std::string id = IDCardRecord();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        ResetDesk();
        CSmartCardFrame frame;
        std::vector<std::string> added;
        QObject::connect(&frame, &CSmartCardFrame::SignalCardAdded, [&](std::string n) { added.push_back(n); });
        // The handler has to be set before the click, because the click opens the configuration
        // dialog and waits for its answer.
        ConfigureWith(row.mode);
        Button(&frame, "m_pConfigBtn")->click();
        EXPECT_EQ(row.mode, Keel::CSingleton<CSmartCardMgr>::Instance()->GetCardMode());
        auto* stack = frame.findChild<QStackedWidget*>("m_pStackedWidget");
        // Once the configuration is saved the collect page takes over, and the mode can no longer
        // be changed under the running steps.
        EXPECT_EQ(frame.CollectPage(), stack->currentWidget());
        EXPECT_FALSE(Button(&frame, "m_pConfigBtn")->isEnabled());
        EXPECT_FALSE(frame.findChild<QComboBox*>("m_pCardModeBox")->isEnabled());

        CollectCredentials(frame.CollectPage(), row.mode, row.finger, id);
        ASSERT_TRUE(PresentCard(1234));
        ASSERT_TRUE(WaitFor([&] { return added.size() == 1; }));
        // Card numbers are padded with zeros to ten digits, so 1234 becomes "0000001234".
        EXPECT_EQ("0000001234", added.at(0));
        EXPECT_EQ("0000001234", frame.GetCardNo());
        EXPECT_EQ(ExpectedBlock(row.mode, row.fingerBytes, id), Tamlin::Testing::LastCardBlock());
        // Byte 6 of the status record is 3 after a successful write; AFailedWriteHandsOverNoCard
        // finds 2 there when the write is refused.
        EXPECT_EQ(3, Tamlin::Testing::LastStatus().at(6));
        EXPECT_FALSE(Tamlin::Testing::IsInitialised()) << "logged out after the write";
        // Any recorded call counts as use, so mode 1 must not even initialise the fingerprint
        // reader.
        EXPECT_EQ(row.fingerReader, !Ridgescan::Testing::Calls().empty());
        EXPECT_FALSE(Swipedesk::Testing::IsReading());
        EXPECT_TRUE(frame.Validate());
    }
}

// Covers two kinds of surplus reading: an empty ID record, which must restart the reader without
// an error, and a second card, which must not be handed over.
TEST_F(SmartCardTest, ASecondCardOfTheStepIsIgnoredAndAnEmptyIDReadingRetriesSilently)
{
    CSmartCardFrame frame;
    std::vector<std::string> added;
    QObject::connect(&frame, &CSmartCardFrame::SignalCardAdded, [&](std::string n) { added.push_back(n); });
    ConfigureWith(1);
    Button(&frame, "m_pConfigBtn")->click();
    CCollectPage* page = frame.CollectPage();
    ASSERT_TRUE(WaitFor([&] { return Site::CDesk::Instance().PresentIDCard(std::string()); })) << "a time-out reading";
    // Counts how often the reader was started. The configuration accounts for the first start, so
    // 2 means exactly one restart after the empty record.
    auto starts = [] {
        int n = 0;
        for (const std::string& call : Swipedesk::Testing::Calls())
            n += call == "CRStartAutoGetIDMode";
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return starts() == 2; })) << "the reader is started again";
    EXPECT_EQ(QString("Please input identification card"), Tip(page)->text()) << "silently";
    ASSERT_TRUE(WaitFor([&] { return Site::CDesk::Instance().PresentIDCard(IDCardRecord()); }))
        << "the reader reads again";
    ASSERT_TRUE(WaitFor([&] { return Tip(page)->text() == "Input ID success"; }));
    Button(page, "m_pNextBtn")->click();
    ASSERT_TRUE(WaitFor([&] { return Site::CDesk::Instance().PresentCard(77); }));
    // Presented once and without checking the result: the issuer may have stopped after card 77,
    // and waiting for it to accept another could run into the time-out.
    Site::CDesk::Instance().PresentCard(78);
    ASSERT_TRUE(WaitFor([&] { return added.size() == 1; }));
    // First the device thread finishes, then the events it queued are delivered. Without both, a
    // late second card could arrive after the count below.
    Swipedesk::Testing::WaitIdle();
    QApplication::processEvents();
    EXPECT_EQ(1u, added.size());
    EXPECT_EQ("0000000077", frame.GetCardNo());
}

// The number check has to come before the write, so a card already issued to someone else is left
// untouched.
TEST_F(SmartCardTest, ATakenNumberWritesNothingAndRetryTakesAnotherCard)
{
    // The row goes straight into the table, so LoadStores() must follow before the frame can see
    // it. The number is stored in the padded form that the reading is turned into.
    InsertCardRow("other-card", kOther, "0000001234");
    LoadStores();
    CSmartCardFrame frame;
    std::vector<std::string> added;
    CCollectPage* page = StartCollecting(frame, added);
    ASSERT_TRUE(PresentCard(1234));
    ASSERT_TRUE(WaitFor([&] { return Tip(page)->text() == "The card has been issued to other person already."; }));
    EXPECT_TRUE(Tamlin::Testing::Calls().empty()) << "the issuer is not even logged in to";
    EXPECT_TRUE(Tamlin::Testing::LastCardBlock().empty());
    // The frame is not shown in this test, so isVisible() would be false for every child;
    // isHidden() tells whether the page itself hid the button.
    EXPECT_FALSE(Button(page, "m_pRetryBtn")->isHidden());
    EXPECT_EQ(StepFailed, page->findChild<CSwingCardWidget*>("m_pSwingWidget")->State());
    EXPECT_FALSE(frame.Validate()) << "no card was collected";

    // Retry repeats the card step alone. The fingerprint collected before is kept, which the block
    // compared at the end shows.
    Button(page, "m_pRetryBtn")->click();
    ASSERT_TRUE(PresentCard(4321));
    ASSERT_TRUE(WaitFor([&] { return added.size() == 1; }));
    EXPECT_EQ("0000004321", frame.GetCardNo());
    EXPECT_EQ(ExpectedBlock(0, {0x0A, 0x1B}, std::string()), Tamlin::Testing::LastCardBlock());
}

// Two time-outs must not be mixed up: that of a refused card step and that of the step retried
// after it.
TEST_F(SmartCardTest, ATimeOutStopsTheIssuerAndARetriedStepKeepsItsOwnTime)
{
    CSmartCardFrame frame;
    ConfigureWith(0);
    Button(&frame, "m_pConfigBtn")->click();
    CCollectPage* page = frame.CollectPage();
    auto* timer = page->findChild<QTimer*>("m_pCardTimer");
    ASSERT_NE(nullptr, timer);
    EXPECT_EQ(10000, timer->interval());
    // Shortened before the card step begins, so that the step's timer starts with 600 ms instead
    // of 10 seconds.
    timer->setInterval(600);
    InsertCardRow("other-card", kOther, "0000000001");
    LoadStores();
    CollectCredentials(page, 0, "0A1B", std::string());
    QElapsedTimer since;
    since.start();
    // The first card is refused at once; the retried step must get its whole time.
    ASSERT_TRUE(PresentCard(1));
    ASSERT_TRUE(WaitFor([&] { return !Button(page, "m_pRetryBtn")->isHidden(); }));
    // Waiting through WaitFor keeps events running. Retry comes at about 300 ms, so the first
    // step's time would end near 600 ms and the retried step's near 900 ms.
    ASSERT_TRUE(WaitFor([&] { return since.elapsed() >= 300; }));
    Button(page, "m_pRetryBtn")->click();
    QElapsedTimer retried;
    retried.start();
    // At 750 ms the first step's time is over, while the retried step should still have about 150
    // ms left.
    ASSERT_TRUE(WaitFor([&] { return since.elapsed() >= 750; })) << "past the first step's time";
    // On a slow machine the retried step may itself be near its 600 ms by now; the check would
    // then prove nothing and is left out.
    if (retried.elapsed() < 550) {
        EXPECT_TRUE(Swipedesk::Testing::IsReading()) << "an earlier step's time-out stopped the retried one";
        EXPECT_NE(QString("Send card timeout!"), Tip(page)->text());
    }
    ASSERT_TRUE(WaitFor([&] { return Tip(page)->text() == "Send card timeout!"; }));
    // The limit of 450 lies between a stray end near 300 ms and the full 600 ms, with room for
    // timer inaccuracy and for the step starting shortly before the clock.
    EXPECT_GE(retried.elapsed(), 450) << "the retried step got its own time (a stray one would end it near 300 ms)";
    EXPECT_FALSE(Swipedesk::Testing::IsReading()) << "the issuer is stopped";
    EXPECT_FALSE(Button(page, "m_pRetryBtn")->isHidden());
    // Retry starts the card step again.
    Button(page, "m_pRetryBtn")->click();
    // Checked without waiting, so the issuer has to be started within the click itself.
    EXPECT_TRUE(Swipedesk::Testing::IsReading());
    EXPECT_EQ(QString("Please input Mafire"), Tip(page)->text());
}

// A reader that cannot be started must show its own message and offer Retry, without letting the
// operator go on.
TEST_F(SmartCardTest, DeviceFaultsAreShownWithRetry)
{
    struct Row {
        const char* name;
        std::function<void()> fault;
        int mode;
        const char* tip;
    };
    const Row rows[] = {
        {"fingerprint reader refuses", [] { Ridgescan::Testing::SetInitError(Ridgescan::kErrInitRefused); }, 0,
         "Fingerprint init error!"},
        {"ID reader refuses", [] { Swipedesk::Testing::SetInitResult(Swipedesk::kErrInitRefused); }, 1,
         "IDReader init error!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetDesk();
        // The fault follows the reset, which would clear it, and precedes the click, which starts
        // the reader.
        row.fault();
        CSmartCardFrame frame;
        ConfigureWith(row.mode);
        Button(&frame, "m_pConfigBtn")->click();
        EXPECT_EQ(QString(row.tip), Tip(frame.CollectPage())->text());
        EXPECT_FALSE(Button(frame.CollectPage(), "m_pRetryBtn")->isHidden());
        // With Next hidden, a step that collected nothing cannot be skipped.
        EXPECT_TRUE(Button(frame.CollectPage(), "m_pNextBtn")->isHidden());
    }
}

// Three ways for the write to fail after the card was read; in all of them the number must stay
// out of the frame and out of the signal.
TEST_F(SmartCardTest, AFailedWriteHandsOverNoCard)
{
    struct Row {
        const char* name;
        std::function<void()> fault;
        uint8_t status; // 0: no status record
    };
    const Row rows[] = {
        {"the write is refused", [] { Tamlin::Testing::SetFault(Tamlin::Testing::Fault::WriteRefused); }, 2},
        {"no issuer plugged in", [] { Site::CDesk::Instance().SetUsbIssuers({}); }, 0},
        {"the login is refused", [] { Tamlin::Testing::SetFault(Tamlin::Testing::Fault::LoginRefused); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetDesk();
        CSmartCardFrame frame;
        std::vector<std::string> added;
        CCollectPage* page = StartCollecting(frame, added);
        // Set after the fingerprint step, so the run reaches the card step normally and the fault
        // meets the write alone.
        row.fault();
        ASSERT_TRUE(PresentCard(99));
        ASSERT_TRUE(WaitFor([&] { return Tip(page)->text() == "Download config error"; }));
        // Delivers anything still queued, so that a card handed over late would be counted.
        QApplication::processEvents();
        EXPECT_EQ(0u, added.size());
        EXPECT_TRUE(frame.GetCardNo().empty());
        EXPECT_FALSE(Button(page, "m_pRetryBtn")->isHidden());
        EXPECT_EQ(StepCard, page->findChild<CSwingCardWidget*>("m_pSwingWidget")->Kind());
        EXPECT_EQ(StepFailed, page->findChild<CSwingCardWidget*>("m_pSwingWidget")->State());
        const std::string status = Tamlin::Testing::LastStatus();
        // Both sides become a one-character or an empty string. A refused write leaves a record
        // with 2 at byte 6; in the other two rows nothing reached the card, so no such byte may
        // exist. The size check turns a short record into the empty string.
        EXPECT_EQ(row.status ? std::string(1, static_cast<char>(row.status)) : std::string(),
                  status.size() > 6 ? status.substr(6, 1) : std::string());
        EXPECT_TRUE(Tamlin::Testing::OpenHandles().empty()) << "logged out";
        EXPECT_FALSE(frame.Validate()) << "a card that was not written is no card";
        // Validate() replaces the download error with its own message.
        EXPECT_EQ(QString("Mafire card is empty"), Tip(page)->text());
    }
}

// Follows a smart card from the add-card dialog into the person's card list, then checks that the
// dialog no longer offers one.
TEST_F(SmartCardTest, TheAddCardDialogTakesTheSmartCardAndKeepsItsLimits)
{
    // The smart-card button is offered in language 1; with 0 the tab row is hidden, as a later
    // test checks. The language has to be set before the dialog is built.
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr)->SetClientLanguage(1);
    InsertCardRow("c1", kHolder, "K1");
    InsertCardRow("c2", kHolder, "K2");
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards({"c1", "c2"});
    // One handler serves both dialogs and is entered a second time while it runs: pressing the
    // configuration button inside the add-card dialog opens the configuration dialog. That branch
    // must return before the cast to CAddCard.
    T::SetExecHandler([&](QDialog* d) {
        if (auto* config = qobject_cast<CDevConfigDlg*>(d)) {
            config->m_pCollectDevConfig->SetCardMode(0);
            T::ClickConfirm(d);
            return;
        }
        auto* dialog = qobject_cast<CAddCard*>(d);
        ASSERT_NE(nullptr, dialog);
        auto* smart = dialog->findChild<QPushButton*>("m_pMafireCardBtn");
        ASSERT_FALSE(smart->isHidden());
        smart->click();
        EXPECT_EQ(1, dialog->findChild<QStackedWidget*>("m_pStackedWidget")->currentIndex());
        CSmartCardFrame* frame = dialog->SmartCardFrame();
        Button(frame, "m_pConfigBtn")->click();
        // Set before the card is written, so that the identifier travels with it; it is found
        // again in the tab's third card below.
        frame->CollectPage()->SetCardIdentifier("ID-7");
        CollectCredentials(frame->CollectPage(), 0, "0A1B", std::string());
        ASSERT_TRUE(PresentCard(555));
        // The two cards the person already has count as well, so the written one is the third.
        ASSERT_TRUE(WaitFor([&] { return dialog->GetCardCount() == 3; }));
        // The dialog's own list names the written card a smart card.
        QAbstractItemModel* list = dialog->ResultModel();
        // Stays -1 when the number is not listed. Column 1 holds the number and column 3 the kind
        // of card.
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->index(r, 1).data().toString() == QStringLiteral("0000000555"))
                row = r;
        }
        ASSERT_GE(row, 0);
        EXPECT_EQ(QString("Mafire Card"), list->index(row, 3).data().toString());
        T::ClickConfirm(d);
    });
    // The click returns after the handler has answered the dialog, so the tab's cards can be read
    // at once.
    Button(&tab, "m_pBtnAddCard")->click();
    std::vector<CardInfo> cards;
    tab.GetCardInfos(cards);
    ASSERT_EQ(3u, cards.size());
    EXPECT_EQ("0000000555", FixedText(cards[2].CardNo));
    EXPECT_TRUE(cards[2].SmartCardFlag);
    EXPECT_EQ("ID-7", cards[2].CardIdentifier);
    EXPECT_EQ(QString("Mafire Card"), tab.Model()->index(2, 7).data().toString());

    // A person with a smart card is offered no second one.
    T::SetExecHandler([&](QDialog* d) {
        // The tab now holds the card added above, although this test has saved nothing to the
        // table.
        auto* dialog = qobject_cast<CAddCard*>(d);
        ASSERT_NE(nullptr, dialog);
        EXPECT_TRUE(dialog->findChild<QPushButton*>("m_pMafireCardBtn")->isHidden());
        T::ClickCancel(d);
    });
    Button(&tab, "m_pBtnAddCard")->click();
}

// The limit of five cards is checked before any device is configured, so the operator does not
// collect credentials for a card that cannot be added.
TEST_F(SmartCardTest, FiveCardsInTheDialogOpenNoConfiguration)
{
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr)->SetClientLanguage(1);
    CAddCard dialog;
    std::vector<CardInfo> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(DoorwardTest::MakeCardInfo(kHolder, "F" + std::to_string(i)));
    dialog.SetCardInfos(five);
    // The handler reports a dialog that opens; the count at the end confirms that none did.
    T::SetExecHandler([](QDialog*) { ADD_FAILURE() << "no dialog may open"; });
    Button(dialog.SmartCardFrame(), "m_pConfigBtn")->click();
    // The message appears on the add-card dialog's own label, because the collect page has not
    // been reached.
    EXPECT_EQ(QString("No more card can be added."), dialog.GetTipLabel()->text());
    EXPECT_EQ(0, T::ExecCount());
}

TEST_F(SmartCardTest, TheAddCardDialogOffersOnlyCommonCardsInTheHostLanguage)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // The controller is rebuilt for each language before the dialog is constructed, so no
        // setting remains from the round before.
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr)->SetClientLanguage(
            language);
        CAddCard dialog;
        EXPECT_EQ(language == 0, dialog.findChild<QWidget*>("m_pWidgetTab")->isHidden());
        auto* stack = dialog.findChild<QStackedWidget*>("m_pStackedWidget");
        EXPECT_EQ(0, stack->currentIndex());
        // The page for common cards is 220 high; switching to the smart-card page raises the limit
        // to 340.
        EXPECT_EQ(220, stack->height());
        if (language == 1) {
            dialog.findChild<QPushButton*>("m_pMafireCardBtn")->click();
            EXPECT_EQ(1, stack->currentIndex());
            EXPECT_EQ(340, stack->maximumHeight());
        }
    }
}

// Editing writes the card anew under the number it already has, so that number must not count as
// taken, while another holder's must.
TEST_F(SmartCardTest, EditingASmartCardRewritesItAndKeepsItsOwnNumber)
{
    InsertCardRow("s1", kHolder, "0000001234");
    // This is the number the second row presents and must have refused.
    InsertCardRow("o1", kOther, "0000005678");
    // The stored card is a smart card.
    ASSERT_TRUE(Raw().Execute("UPDATE CardTable SET SmartCardFlag = 1 WHERE CardID = 's1'"));
    LoadStores();
    CCardTab tab(kHolder);
    tab.LoadCards({"s1"});
    // OnEditCard() takes no argument, so the card to edit has to be the selected row.
    tab.View()->selectionModel()->setCurrentIndex(tab.Model()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    struct Row {
        const char* name;
        uint32_t card; // 0: confirm without collecting
        bool accepted;
        const char* tip;
    };
    // The refused rows come first and the accepted one last. As all share one tab, this also shows
    // that a refusal leaves the card fit to be edited again.
    const Row rows[] = {
        {"nothing collected", 0, false, "Mafire card is empty"},
        {"another holder's number", 5678, false, "The card has been issued to other person already."},
        {"its own number", 1234, true, "Input Mafire success"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetDesk();
        // Set by the handler: true when pressing OK did not complete the dialog.
        bool confirmedOpen = false;
        T::SetExecHandler([&](QDialog* d) {
            if (auto* config = qobject_cast<CDevConfigDlg*>(d)) {
                config->m_pCollectDevConfig->SetCardMode(0);
                T::ClickConfirm(d);
                return;
            }
            auto* dialog = qobject_cast<CEditSmartCardDlg*>(d);
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(QString("Modify Mafire Card"), dialog->windowTitle());
            CSmartCardFrame* frame = dialog->m_pSmartCardFrame;
            if (row.card) {
                Button(frame, "m_pConfigBtn")->click();
                CollectCredentials(frame->CollectPage(), 0, "0A1B", std::string());
                ASSERT_TRUE(PresentCard(row.card));
                ASSERT_TRUE(WaitFor([&] { return Tip(frame->CollectPage())->text() == row.tip; }))
                    << Tip(frame->CollectPage())->text().toStdString();
                // The write is finished when the issuer has been logged out. In the refused row it
                // was not logged in to, so this holds at once.
                ASSERT_TRUE(WaitFor([&] { return !Tamlin::Testing::IsInitialised(); }));
            }
            T::ClickConfirm(d);
            // Both visibility and result are asked: a dialog still on screen, or one that did not
            // end as accepted, counts as open.
            confirmedOpen = dialog->isVisible() || dialog->result() != QDialog::Accepted;
            if (!row.card) {
                EXPECT_EQ(QString(row.tip), Tip(frame->CollectPage())->text());
            }
            // A refused dialog still needs an answer, or the edit would not end.
            if (confirmedOpen)
                T::ClickCancel(d);
        });
        tab.OnEditCard();
        EXPECT_EQ(!row.accepted, confirmedOpen);
        std::vector<CardInfo> cards;
        tab.GetCardInfos(cards);
        ASSERT_EQ(1u, cards.size());
        // In every row the tab must still hold one card with its old number: an edit neither adds
        // a card nor renumbers it.
        EXPECT_EQ("0000001234", FixedText(cards[0].CardNo));
        EXPECT_EQ(row.card == 1234 ? ExpectedBlock(0, {0x0A, 0x1B}, std::string()) : std::string(),
                  Tamlin::Testing::LastCardBlock());
    }
}

TEST_F(SmartCardTest, TheConfigurationDialogOffersItsModelsAndMovesItsRows)
{
    // Stored before the dialog is built, because the form takes its starting values from these
    // settings. The last value, 7, is deliberately one the form does not list.
    Keel::CSingleton<CSmartCardMgr>::Instance()->SetCollectDevConfig(
        CardAndFinger, static_cast<CardSenderType>(2), static_cast<FingerReaderType>(5),
        static_cast<Swipedesk::IdentificationReaderType>(7));
    CDevConfigDlg dialog;
    EXPECT_EQ(QString("Collecting Device Config"), dialog.windowTitle());
    EXPECT_EQ(QSize(400, 300), dialog.size());
    CCollectDevConfig* form = dialog.m_pCollectDevConfig;
    EXPECT_EQ(6, form->GetIDCardReaderType()) << "7 is known but not offered";
    EXPECT_EQ(5, form->GetFingerReaderType());
    EXPECT_EQ(2, form->GetCardSenderType());
    form->SetFingerReaderType(9);
    EXPECT_EQ(5, form->GetFingerReaderType()) << "an unknown value changes nothing";
    auto* finger = form->findChild<QWidget*>("m_pFingerReaderTypeBox");
    auto* id = form->findChild<QWidget*>("m_pCardIDReaderTypeBox");
    auto* layout = form->findChild<QFormLayout*>();
    // getWidgetPosition() gives row -1 for a widget that is not in the layout, which tells a
    // removed row from a merely hidden one. The role is required by the call but not used.
    auto rowOf = [&](QWidget* w) {
        int row = -1;
        QFormLayout::ItemRole role;
        layout->getWidgetPosition(w, &row, &role);
        return row;
    };
    struct Step {
        int mode;
        bool fingerShown, idShown;
        int fingerRow, idRow;
    };
    // The ID reader sits in row 2 when alone and moves to row 3 below the fingerprint reader in
    // mode 2. Mode 0 comes again at the end to show that the rows also move back.
    for (const Step& s : {Step{0, true, false, 2, -1}, Step{1, false, true, -1, 2}, Step{2, true, true, 2, 3},
                          Step{0, true, false, 2, -1}}) {
        SCOPED_TRACE(s.mode);
        form->SetCardMode(s.mode);
        EXPECT_EQ(s.fingerShown, !finger->isHidden());
        EXPECT_EQ(s.idShown, !id->isHidden());
        EXPECT_EQ(s.fingerRow, rowOf(finger));
        EXPECT_EQ(s.idRow, rowOf(id));
    }
    struct Name {
        QString (*name)(int);
        int value;
        const char* text;
    };
    // Unknown values such as 3 and 8 give an empty name. ID reader 7 has a name although the form
    // does not offer it.
    for (const Name& n : {Name{CardSenderModelName, 2, "QX-R7M200-T4W"}, Name{CardSenderModelName, 3, ""},
                          Name{FingerReaderModelName, 4, "QX-R7M930-P"}, Name{FingerReaderModelName, 5, "QX-R7M420-P"},
                          Name{IDCardReaderModelName, 6, "QX-R7M2220-UV"},
                          Name{IDCardReaderModelName, 7, "QX-R7M2220-V"}, Name{IDCardReaderModelName, 8, ""}}) {
        SCOPED_TRACE("model " + std::to_string(n.value));
        EXPECT_EQ(QString(n.text), n.name(n.value));
    }
}

// Cancelling must discard the mode picked in the dialog: settings, table, page and devices all
// stay as they were.
TEST_F(SmartCardTest, ACancelledConfigurationChangesNothing)
{
    CSmartCardFrame frame;
    T::SetExecHandler([](QDialog* d) {
        qobject_cast<CDevConfigDlg*>(d)->m_pCollectDevConfig->SetCardMode(2);
        T::ClickCancel(d);
    });
    Button(&frame, "m_pConfigBtn")->click();
    // CardAndFinger is what a freshly reset settings object reports, so the cancelled mode 2 would
    // show.
    EXPECT_EQ(CardAndFinger, Keel::CSingleton<CSmartCardMgr>::Instance()->GetCardMode());
    // "<no row>" is what ColumnText() gives when nothing matches; the row with ParamsType 7 holds
    // the device choice.
    EXPECT_EQ("<no row>", ColumnText("ParamsConfig", "ParamsContent", "ParamsType", "7"));
    EXPECT_TRUE(Button(&frame, "m_pConfigBtn")->isEnabled());
    EXPECT_EQ(frame.findChild<QWidget*>("m_pTipPage"),
              frame.findChild<QStackedWidget*>("m_pStackedWidget")->currentWidget());
    EXPECT_TRUE(Swipedesk::Testing::Calls().empty());
}

// Saving the device choice: a refused row and a failed write leave memory, table and a reload
// in agreement with what was there before.
TEST_F(SmartCardTest, ARefusedConfigurationSaveKeepsTheEarlierChoiceEverywhere)
{
    // The trigger makes SQLite abort the statement that would write the row, so the failure comes
    // from the database and not from the input.
    struct Row {
        const char* name;
        bool stored; // an earlier choice is in the table
        const char* trigger;
    };
    const Row rows[] = {
        {"first save, the row refused", false,
         "CREATE TRIGGER refuse BEFORE INSERT ON ParamsConfig BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"a change, the row refused", true,
         "CREATE TRIGGER refuse BEFORE UPDATE ON ParamsConfig BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"a change over a vanished row, its insert refused", true,
         "CREATE TRIGGER refuse BEFORE INSERT ON ParamsConfig BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The trigger of an earlier row has to go first, or it could refuse the preparations
        // below.
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER IF EXISTS refuse"));
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
        // This pointer is good until the singleton is reset again near the end of the loop; from
        // there on the instance is fetched anew.
        CSmartCardMgr* settings = Keel::CSingleton<CSmartCardMgr>::Instance();
        std::string before;
        if (row.stored) {
            ASSERT_TRUE(settings->SetCollectDevConfig(CardAndIdentification, static_cast<CardSenderType>(2),
                                                      static_cast<FingerReaderType>(4),
                                                      static_cast<Swipedesk::IdentificationReaderType>(6)));
            // The stored text joins mode, card issuer, fingerprint reader and ID reader with bars,
            // in the order of the arguments above.
            before = "1|2|4|6";
        }
        // The row is deleted behind the settings object, which still remembers the earlier choice.
        // The save then finds nothing to update and has to insert, which the trigger refuses.
        if (std::string(row.name).find("vanished") != std::string::npos) {
            ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
            before.clear();
        }
        ASSERT_TRUE(Raw().Execute(row.trigger));
        // Taken from memory and not from the table, because the two differ in the vanished-row
        // case.
        const CardMode modeBefore = settings->GetCardMode();
        CSmartCardFrame frame;
        // Mode 2 is neither the default 0 nor the stored 1, so a change that slipped through would
        // show in either case.
        ConfigureWith(2);
        Button(&frame, "m_pConfigBtn")->click();
        EXPECT_EQ(QString("Save Config failed!"), frame.findChild<QLabel*>("m_pConfigTipLabel")->text());
        EXPECT_TRUE(Button(&frame, "m_pConfigBtn")->isEnabled());
        EXPECT_TRUE(Swipedesk::Testing::Calls().empty() && Ridgescan::Testing::Calls().empty()) << "no device started";
        EXPECT_EQ(modeBefore, settings->GetCardMode()) << "memory";
        EXPECT_EQ(before.empty() ? "<no row>" : before, ColumnText("ParamsConfig", "ParamsContent", "ParamsType", "7"))
            << "table";
        // A new settings object has to rely on the table, which shows what a restart would find.
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
        Keel::CSingleton<CSmartCardMgr>::Instance()->Init();
        // The earlier mode comes back when its row is still there. For the first save and the
        // vanished row there is none, so the default returns.
        EXPECT_EQ(row.stored && before.size() ? CardAndIdentification : CardAndFinger,
                  Keel::CSingleton<CSmartCardMgr>::Instance()->GetCardMode())
            << "reload";
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER IF EXISTS refuse"));
    }
}

// The finger step stores the chosen reader model in the fingerprint machine settings first; when
// that write is refused, no reader starts and the settings stay as they were.
TEST_F(SmartCardTest, ARefusedFingerModelWriteStartsNoReader)
{
    Ridgescan::struRidgescanInfo info;
    ASSERT_TRUE(Keel::CSingleton<CFingerprintMgr>::Instance()->GetFingerprintInfo(info));
    const std::string before = ColumnText("ParamsConfig", "ParamsContent", "ParamsType", "2");
    ASSERT_FALSE(before.empty());
    CSmartCardFrame frame;
    ConfigureWith(0);
    // The condition limits the refusal to type 2, the fingerprint settings. Saving the device
    // choice under type 7 still works, so the page gets as far as its fingerprint step.
    ASSERT_TRUE(Raw().Execute("CREATE TRIGGER refuse BEFORE UPDATE ON ParamsConfig WHEN NEW.ParamsType = 2 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Button(&frame, "m_pConfigBtn")->click();
    EXPECT_EQ(QString("Fingerprint init error!"), Tip(frame.CollectPage())->text());
    EXPECT_FALSE(Ridgescan::Testing::IsInitialised());
    EXPECT_EQ(before, ColumnText("ParamsConfig", "ParamsContent", "ParamsType", "2"));
    Ridgescan::struRidgescanInfo reloaded;
    ASSERT_TRUE(Keel::CSingleton<CFingerprintMgr>::Instance()->GetFingerprintInfo(reloaded));
    // The settings object must not keep the new model in memory either when the table refused it.
    EXPECT_EQ(info.nDeviceType, reloaded.nDeviceType);
    // With the trigger gone, Retry repeats the write and then starts the reader, without the
    // configuration being confirmed again.
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse"));
    Button(frame.CollectPage(), "m_pRetryBtn")->click();
    EXPECT_TRUE(Ridgescan::Testing::IsInitialised());
    EXPECT_EQ(4u, Ridgescan::Testing::LastInfo().nDeviceType) << "the collection settings' model";
    Ridgescan::struRidgescanInfo stored;
    ASSERT_TRUE(Keel::CSingleton<CFingerprintMgr>::Instance()->GetFingerprintInfo(stored));
    // The successful retry must also leave the chosen model in the fingerprint settings, not just
    // pass it to the reader.
    EXPECT_EQ(4u, stored.nDeviceType);
}

// Step numbers depend on how many credentials the mode asks for, so the card is step 2 after one
// credential and step 3 after two.
TEST_F(SmartCardTest, TheStepListShowsNumbersAndDoneByMode)
{
    CStepWidget steps;
    auto icon = [&](const char* name) { return steps.findChild<QLabel*>(name)->pixmap()->toImage(); };
    // Scaled to 36 x 36 without smoothing, as the label's picture is expected to be, because the
    // images are compared pixel for pixel.
    auto picture = [](const char* name) {
        return QPixmap(MafireImage(name)).scaled(36, 36, Qt::KeepAspectRatio, Qt::FastTransformation).toImage();
    };
    // Two null images compare equal, so missing resources would let the checks below pass without
    // this one.
    ASSERT_FALSE(picture("Step_1.png").isNull()) << "the pictures are in the resources";
    struct Row {
        int mode;
        bool fingerShown, idShown;
        const char* card;
    };
    for (const Row& row :
         {Row{0, true, false, "Step_2.png"}, Row{1, false, true, "Step_2.png"}, Row{2, true, true, "Step_3.png"}}) {
        SCOPED_TRACE(row.mode);
        steps.SetMode(row.mode);
        EXPECT_EQ(row.fingerShown, !steps.findChild<QLabel*>("m_pFingerLabel")->parentWidget()->isHidden());
        EXPECT_EQ(row.idShown, !steps.findChild<QLabel*>("m_pIDLabel")->parentWidget()->isHidden());
        EXPECT_EQ(picture(row.card), icon("m_pCardLabel"));
        // Success replaces the number with a tick picture, a later failure leaves that in place,
        // and waiting brings back the number for the current mode.
        steps.SetStepState(StepCard, StepSucceeded);
        EXPECT_EQ(picture("Success.png"), icon("m_pCardLabel"));
        steps.SetStepState(StepCard, StepFailed);
        EXPECT_EQ(picture("Success.png"), icon("m_pCardLabel")) << "a failure changes no step icon";
        steps.SetStepState(StepCard, StepWaiting);
        EXPECT_EQ(picture(row.card), icon("m_pCardLabel"));
        // The ID step is number 2 when the fingerprint comes before it and number 1 otherwise.
        // Mode 0 is checked as well, although its ID label is hidden.
        steps.SetStepState(StepIDCard, StepWaiting);
        EXPECT_EQ(picture(row.mode == 2 ? "Step_2.png" : "Step_1.png"), icon("m_pIDLabel"));
    }
}

// Goes through the three kinds of step with their three states, then one kind and one state beyond
// the range, which must draw nothing.
TEST_F(SmartCardTest, ThePromptDrawsThePictureOfItsStateOrNothing)
{
    QWidget parent;
    parent.resize(400, 300);
    CSwingCardWidget prompt(&parent);
    // The fixed size puts the centre at (100, 80), the point the expected position is worked out
    // from below.
    prompt.setFixedSize(200, 160);
    prompt.move(150, 100); // not at the parent's corner: the picture must still be in view
    EXPECT_EQ(StepFinger, prompt.Kind());
    EXPECT_EQ(StepWaiting, prompt.State());
    // As the picture names show, state 0 is success, 1 failure and 2 waiting; kinds 0, 1 and 2 are
    // fingerprint, ID card and smart card.
    struct Row {
        int kind, state;
        const char* picture; // nullptr: nothing drawn
    };
    const Row rows[] = {
        {0, 2, "Fingerprint.png"},
        {0, 0, "Fingerprint_success.png"},
        {0, 1, "Fingerprint_error.png"},
        {1, 2, "IDCard.png"},
        {1, 0, "IDCard_success.png"},
        {1, 1, "IDCard_error.png"},
        {2, 2, "MafireCard.png"},
        {2, 0, "MafireCard_success.png"},
        {2, 1, "MafireCard_error.png"},
        {3, 2, nullptr},
        {0, 3, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + "," + std::to_string(row.state));
        prompt.SetState(row.kind, row.state);
        QImage shot(prompt.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // Without the window-background flag the image stays transparent wherever the widget
        // paints nothing, so the alpha value alone tells whether something was drawn.
        prompt.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        if (!row.picture) {
            bool blank = true;
            // Both loops end at the first pixel that is not fully transparent.
            for (int y = 0; y < shot.height() && blank; ++y)
                for (int x = 0; x < shot.width() && blank; ++x)
                    blank = qAlpha(shot.pixel(x, y)) == 0;
            EXPECT_TRUE(blank);
            continue;
        }
        // Converted to the format of the rendered image, so that the pixel values compare
        // directly. A picture 60 wide, for instance, should start at x = 100 - 30 + 2 = 72.
        const QImage picture = QImage(MafireImage(row.picture)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        // Centred, then moved 2 pixels right and down.
        const QPoint at(100 - picture.width() / 2 + 2, 80 - picture.height() / 2 + 2);
        // Painting goes through premultiplied colours, which may round the soft edges by one.
        const QImage drawn = shot.copy(QRect(at, picture.size()));
        // Keeps the largest difference in any colour or alpha channel over the whole picture. A
        // picture drawn one pixel off, or cut at the widget's edge, would show at its outlines as
        // far more than 1.
        int worst = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = picture.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 1) << row.picture;
    }
}
