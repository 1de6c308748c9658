#include "controller/Auxiliary/CardSenderController.h"
#include "logical/Auxiliary/CardSenderMgr.h"

#include "AccessDBTestSupport.h"

#include "Site/Desk.h"
#include "Swipedesk/Testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWidget>

#include <mutex>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

class CardSenderControllerTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Swipedesk::Testing::Reset();
        Site::CDesk::Instance().Reset();
        m_pController = TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(&m_owner);
    }
    void TearDown() override
    {
        TesselGUIToolkit::CObjectSingleton<CCardSenderController>::DestroyInstance();
        Swipedesk::Testing::Reset();
        CAccessDBTest::TearDown();
    }
    void SetCardNoType(int type)
    {
        Swipedesk::struCardReaderInfo info;
        ASSERT_TRUE(Keel::CSingleton<CCardSenderMgr>::Instance()->GetCardSenderInfo(info));
        info.nCardNoType = type;
        ASSERT_TRUE(Keel::CSingleton<CCardSenderMgr>::Instance()->SetCardSenderInfo(info));
    }
    // Presents the cards and waits until the GUI thread has announced them all.
    std::vector<std::string> Present(const std::vector<uint32_t>& cards)
    {
        std::vector<std::string> texts;
        auto c =
            connect(m_pController,
                    static_cast<void (CCardSenderController::*)(std::string)>(&CCardSenderController::SignalCardNo),
                    [&](std::string text) { texts.push_back(text); });
        for (uint32_t card : cards)
            Site::CDesk::Instance().PresentCard(card);
        EXPECT_TRUE(Swipedesk::Testing::WaitIdle());
        QElapsedTimer watchdog;
        watchdog.start();
        while (texts.size() < cards.size() && watchdog.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        QObject::disconnect(c);
        return texts;
    }
    static QMetaObject::Connection connect(CCardSenderController* c, void (CCardSenderController::*s)(std::string),
                                           std::function<void(std::string)> f)
    {
        return QObject::connect(c, s, f);
    }

    QObject m_owner;
    CCardSenderController* m_pController = nullptr;
};

} // namespace

TEST_F(CardSenderControllerTest, NumbersArePaddedToTheCardNoTypeAndNeverCut)
{
    struct Row {
        const char* name;
        int type;
        uint32_t card;
        const char* text;
    };
    const Row rows[] = {
        {"zero, Wiegand 34", 0, 0, "0000000000"},
        {"zero, Wiegand", 1, 0, "00000000"},
        {"largest, Wiegand", 1, 4294967295u, "4294967295"},
        {"short, Wiegand 34", 0, 1234, "0000001234"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetCardNoType(row.type);
        m_pController->InitCardSender();
        ASSERT_TRUE(m_pController->m_bInit);
        EXPECT_EQ(std::vector<std::string>{row.text}, Present({row.card}));
    }
}

TEST_F(CardSenderControllerTest, SameCardTwiceGivesTwoAnnouncementsAndStopEndsReading)
{
    m_pController->InitCardSender();
    ASSERT_TRUE(m_pController->m_bInit);
    EXPECT_EQ((std::vector<std::string>{"0000000007", "0000000007"}), Present({7, 7}));
    m_pController->UnInitCardSender();
    EXPECT_FALSE(m_pController->m_bInit);
    EXPECT_FALSE(Swipedesk::Testing::IsReading());
    EXPECT_FALSE(Site::CDesk::Instance().PresentCard(8)) << "no reader listens after the stop";
}

TEST_F(CardSenderControllerTest, RestartStopsFirstAndAFailedInitLeavesItStopped)
{
    m_pController->InitCardSender();
    ASSERT_TRUE(m_pController->m_bInit);
    Swipedesk::Testing::SetInitResult(Swipedesk::kErrInitRefused);
    m_pController->InitCardSender();
    EXPECT_FALSE(m_pController->m_bInit);
    const std::vector<std::string> calls = Swipedesk::Testing::Calls();
    const std::vector<std::string> tail(calls.end() - 3, calls.end());
    EXPECT_EQ((std::vector<std::string>{"CRStopAutoMode", "CRUnInitCardReader", "CRInitCardReader"}), tail);
    EXPECT_FALSE(Swipedesk::Testing::IsReading());
}

TEST_F(CardSenderControllerTest, OnlyTheVisibleFocusedEditGetsTheNumber)
{
    EXPECT_FALSE(m_pController->AddCardNoEdit(nullptr));
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    EXPECT_TRUE(m_pController->AddCardNoEdit(first));
    EXPECT_TRUE(m_pController->AddCardNoEdit(second));
    window.show();
    QApplication::setActiveWindow(&window);
    second->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(second->hasFocus());
    m_pController->InitCardSender();
    ASSERT_EQ(1u, Present({55}).size());
    EXPECT_EQ(QString(), first->text());
    EXPECT_EQ(QString("0000000055"), second->text());
    EXPECT_TRUE(m_pController->RemoveCardNoEdit(second));
    second->clear();
    ASSERT_EQ(1u, Present({56}).size());
    EXPECT_EQ(QString(), second->text());
}

TEST_F(CardSenderControllerTest, CallbackWithoutControllerRefusesAndEmitsNothing)
{
    QSignalSpy raw(m_pController, SIGNAL(SignalCardNo(uint)));
    EXPECT_EQ(-1, CCardSenderController::CardNoCallBack(5, nullptr));
    EXPECT_EQ(0, raw.count());
    EXPECT_EQ(0, CCardSenderController::CardNoCallBack(5, m_pController));
    EXPECT_EQ(1, raw.count());
}

namespace {

struct IdReadings {
    std::mutex mutex;
    std::vector<TAMLIN_CERTIFICATE_INFO> cards;
    std::vector<std::pair<int, int>> contrasts;
    std::vector<int> errors;
};

int OnIdCard(TAMLIN_CERTIFICATE_INFO* info, void* user)
{
    auto* readings = static_cast<IdReadings*>(user);
    std::lock_guard<std::mutex> lock(readings->mutex);
    readings->cards.push_back(*info);
    readings->errors.push_back(Swipedesk::CRGetLastError());
    return 0;
}

int OnContrast(tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT* result, void* user)
{
    auto* readings = static_cast<IdReadings*>(user);
    std::lock_guard<std::mutex> lock(readings->mutex);
    readings->contrasts.emplace_back(result->byResult, result->byFingerQuality);
    return 0;
}

} // namespace

TEST(SwipedeskIdCards, ReadingsTimeOutsAndTheFingerComparison)
{
    Swipedesk::Testing::Reset();
    Site::CDesk::Instance().Reset();
    IdReadings readings;
    ASSERT_EQ(0, Swipedesk::CRInitCardReader(Swipedesk::struCardReaderInfo()));
    ASSERT_EQ(0, Swipedesk::CRStartAutoGetIDMode(&OnIdCard, &readings));
    TAMLIN_CERTIFICATE_INFO card{};
    card.wTextSize = 256;
    card.wPhotoSize = 1024;
    card.byCertificateType = 9;
    card.byData[0] = 0x57;
    ASSERT_TRUE(Site::CDesk::Instance().PresentIDCard(std::string(reinterpret_cast<const char*>(&card), sizeof card)));
    ASSERT_TRUE(Site::CDesk::Instance().PresentIDCard(std::string())) << "a reading that timed out";
    Swipedesk::Testing::SetReadError(7);
    ASSERT_TRUE(Site::CDesk::Instance().PresentIDCard(std::string()));
    ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
    {
        std::lock_guard<std::mutex> lock(readings.mutex);
        ASSERT_EQ(3u, readings.cards.size());
        EXPECT_EQ(2356u, readings.cards[0].dwSize);
        EXPECT_EQ(1024, readings.cards[0].wPhotoSize);
        EXPECT_EQ(9, readings.cards[0].byCertificateType);
        EXPECT_EQ(0x57, readings.cards[0].byData[0]);
        EXPECT_EQ(0, readings.cards[1].wTextSize + readings.cards[1].wPhotoSize + readings.cards[1].wFingerSize);
        EXPECT_EQ((std::vector<int>{0, 0, 7}), readings.errors) << "the error is read inside the callback";
    }
    ASSERT_EQ(0, Swipedesk::CRStopAutoMode());
    EXPECT_FALSE(Site::CDesk::Instance().PresentIDCard(std::string())) << "stop ends the ID-card mode";
    Site::CDesk::Instance().SetFingerContrast(3, 40);
    ASSERT_EQ(0, Swipedesk::CRGetIDFingerResult(&OnContrast, &readings));
    ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
    {
        std::lock_guard<std::mutex> lock(readings.mutex);
        EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 40}}), readings.contrasts);
    }
    Swipedesk::CRUnInitCardReader();
    Swipedesk::Testing::Reset();
}
