/*
 * Runs the event search tab and the windows around it: searches of the local event files and of a
 * simulated controller, paging, export, the device and type boxes, picture preview and the two
 * person panels. The fixture loads a simulated site and starts the device manager, client
 * controller, work thread and alarm manager that the tab depends on, and takes them down again
 * because most of them are singletons that outlive a test. A click on Query comes back with its
 * search finished, so rows, labels and notices can be read right after it. The site's call log
 * shows what a device was asked.
 */
#include "AccessDBTestSupport.h"
#include "EventTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "OperatorDriver.h"
#include "OneDoorController.h"
#include "PersonelTestSupport.h"
#include "PythonReader.h"

#include "logical/HostPointerHolder.h"
#include "controller/Auxiliary/SortFilterModel.h"
#include "controller/InformationQuery/AlarmDisplayModel.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "ui/InformationQuery/ACSInfomation/EventMutiPageWidget.h"
#include "ui/InformationQuery/ACSInfomation/EventSearchConditionWidget.h"
#include "ui/InformationQuery/ACSInfomation/EventSearchWidget.h"
#include "ui/InformationQuery/ACSInfomation/PicturePreviewDlg.h"
#include "ui/InformationQuery/ACSInfomation/CardholderInfoWidget.h"
#include "ui/InformationQuery/ACSInfomation/IDCardInfoWidget.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/ACSInfomation/SelectCardComboBox.h"
#include "ui/InformationQuery/ACSInfomation/SelectCardComboBoxViewContainer.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TreeView.h"
#include <QSortFilterProxyModel>
#include "logical/Database/PersonelSession.h"
#include "Quillon/Testing.h"
#include "ui/InformationQuery/InformationQueryFrame.h"
#include "ui/InformationQuery/InterComInfo/DialInfoQueryWnd.h"
#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"
#include "ui/InformationQuery/MultiTreeView.h"
#include "ui/InformationQuery/VideoPlayDlg.h"
#include "ui/MainFrame/FrameManager.h"
#include "playwindow/BaseCameraPlaybackController.h"
#include "playwindow/InstantPlaybackDisplayWnd.h"

#include "Keel/FileUtil.h"
#include "Keel/Guid.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "Site/SiteFile.h"
#include "Streamloom/FrameArt.h"
#include "TesselGUIToolkit/CombinationModel.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "Viewhub/SiteCameras.h"
#include "Viewhub/SiteDeviceManager.h"
#include "Win32/DiskSpace.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QDateTimeEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTextEdit>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;
using DoorwardTest::WaitUntil;

// The site has two controllers with one door each. The hall also has a reader linked to camera 7
// and one alarm input, so tests of tree nodes, pictures and playback use the hall, while the gate
// is there to be left out of results.
class EventSearchTabTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        ASSERT_TRUE(DoorwardTest::OpenCurrentEventDB());
        Site::SiteLayout layout;
        layout.devices = {DoorwardTest::OneDoorController("HALL", "Hall"),
                          DoorwardTest::OneDoorController("GATE", "Gate")};
        // A reader at the hall's door with a linked camera.
        Site::ReaderLayout reader;
        reader.number = 1;
        reader.guid = "HALL-reader1";
        reader.name = "Hall in";
        reader.doorNo = 1;
        reader.deployNo = 1;
        reader.camera = 7;
        layout.devices[0].readers.push_back(reader);
        layout.devices[0].alarmInputs = {{1, "HALL-in1", "Hall smoke", -1}};
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(layout);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder gets a plain pointer while m_devices keeps the ownership. TearDown therefore
        // sets the pointer back to null before it destroys the manager.
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        // Notes whether a controller was there before this test. Only one made here is destroyed
        // in TearDown, so an instance that belongs to someone else stays alive.
        m_ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        ASSERT_TRUE(Work()->Start());
        ASSERT_TRUE(Alarms()->Init());
        // Reports 1 TiB of free space, so that export tests don't depend on the disk of the
        // machine they run on. The export test overrides this again to play a full disk.
        Win32::Testing::SetFreeBytesOverride(int64_t(1) << 40);
    }
    void TearDown() override
    {
        // The tab goes first, while the managers, the controller and the work thread it uses are
        // still there.
        m_tab.reset();
        // The hook and the search bound are static and would carry over to the next test. The hook
        // is often a lambda that refers to local variables of a test body that has already ended,
        // so it must not stay set.
        CEventSearchWidget::SetSaveFileHookForTesting(nullptr);
        CEventSearchWidget::SetDeviceSearchBoundMsForTesting(0);
        Win32::Testing::SetFreeBytesOverride(-1);
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        Alarms()->UnInit();
        // The next test's feed numbers its alarms from 1 again: no link of this one may stay.
        Keel::CSingleton<CLogIDCacheManager>::Instance()->Stop();
        Work()->Stop();
        // With the work thread stopped, that thread can post nothing more, so this flush hands out
        // the last of its notices while the device manager still exists.
        Keel::CMessageLoopForNotify::Instance()->Flush();
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        if (m_ownController)
            TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Site::CSite::Instance().Reset();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static Keel::CMessageLoopWorkThread* Work() { return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance(); }
    static CAlarmManager* Alarms() { return Keel::CSingleton<CAlarmManager>::Instance(); }

    // The tab is made on first use, so a test can store events or script the site before there is
    // one, and a test that resets m_tab gets a fresh tab from the next call. It is shown because
    // mouse clicks and visibility checks need a widget on screen.
    CEventSearchWidget& Tab()
    {
        if (!m_tab) {
            m_tab = std::make_unique<CEventSearchWidget>();
            m_tab->resize(1200, 800);
            m_tab->show();
        }
        return *m_tab;
    }
    QPushButton* Query() { return Tab().GetConditionWidget()->GetSearchButton(); }
    QPushButton* PagerButton(const char* name)
    {
        return Tab().GetPager()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString PagerLabel(const char* name)
    {
        return Tab().GetPager()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Counts the notices with exactly this text that have been kept since the last T::Reset. A
    // test that goes through several rows without a reset has to compare with the count taken
    // before each step.
    int NoticeCount(const QString& text)
    {
        int n = 0;
        for (const auto& notice : T::Notices())
            n += notice.text == text;
        return n;
    }
    // Events of the hall controller at noon of the day (today by default), one a second, with a
    // holder name and card numbers counted from the first.
    static void StoreEvents(int count, const std::string& holder = "Holder", int firstCardNo = 1000,
                            const QDate& day = QDate::currentDate())
    {
        // Starting at noon keeps the events clear of both ends of the day, and the step of one
        // second gives each its own time, so "newest first" has one right answer. Of 250 events
        // the newest has card number 1000 + 249 = 1249.
        const int64_t noon = QDateTime(day, QTime(12, 0, 0)).toSecsSinceEpoch();
        for (int i = 0; i < count; ++i) {
            ACCAlarmInfoStruct e;
            e.Id = Keel::GuidUtil::CreateGuid();
            e.IdHost = "HALL";
            e.HostName = "Hall";
            e.iMajor = 3;
            e.iMinor = 1;
            e.tmTime = noon + i;
            e.CardNo = std::to_string(firstCardNo + i);
            e.CardHolder = holder;
            e.SerialNo = static_cast<int32_t>(i + 1);
            // ASSERT_TRUE leaves only this helper when an event can't be stored; the test itself
            // runs on with fewer events and then fails at its own counts.
            ASSERT_TRUE(EventDBSession::AddEvent(e));
        }
    }
    // Two passages each of the hall and the gate at noon today, in the local store: cards 601 and
    // 602 of the hall, 701 and 702 of the gate.
    static void StoreHallAndGatePassages()
    {
        const int64_t noon = QDateTime(QDate::currentDate(), QTime(12, 0, 0)).toSecsSinceEpoch();
        int second = 0;
        // The two hosts take turns in time, so a search limited to one of them has to pick its
        // events out from between the other's.
        for (const auto& stored : std::vector<std::pair<const char*, const char*>>{
                 {"Hall", "601"}, {"Gate", "701"}, {"Hall", "602"}, {"Gate", "702"}}) {
            ACCAlarmInfoStruct e;
            e.Id = Keel::GuidUtil::CreateGuid();
            e.IdHost = stored.first == std::string("Hall") ? "HALL" : "GATE";
            e.HostName = stored.first;
            e.iMajor = 3;
            e.iMinor = 1;
            e.tmTime = noon + ++second;
            e.CardNo = stored.second;
            ASSERT_TRUE(EventDBSession::AddEvent(e));
        }
    }
    TesselGUIToolkit::CMultilevelComboBox* Box(const char* name)
    {
        return DoorwardTest::FindByName<TesselGUIToolkit::CMultilevelComboBox>(&Tab(), QString::fromLatin1(name));
    }
    // The device source with the device picked in the device box's popup, as the operator does.
    bool ChooseRemoteDevice(const char* name)
    {
        // The source comes first because switching it empties the device box, so a device picked
        // before the switch would be lost. If the radio button can't be clicked, the && leaves the
        // popup alone and the caller gets false.
        return DoorwardTest::Click(DoorwardTest::FindByName(&Tab(), QStringLiteral("m_pDeviceRadio"))) &&
               DoorwardTest::PickInPopup(Box("m_pDeviceComboBox"), QString::fromLatin1(name));
    }
    // Reads the rows in the order the operator sees them, through the sort model. Only the page on
    // show is in there, so on the last page of 250 events this gives 50 texts.
    QStringList Column(int column)
    {
        QStringList out;
        QAbstractItemModel* shown = Tab().GetSortModel();
        for (int r = 0; r < shown->rowCount(); ++r)
            out << shown->index(r, column).data().toString();
        return out;
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    Site::CManualClock m_siteClock; // outlives the site's use of it: TearDown puts the steady one back
    CPublicClientController* m_controller = nullptr;
    bool m_ownController = false;
    std::unique_ptr<CEventSearchWidget> m_tab;
};

// The 250 events split into pages of 100, 100 and 50. The first column counts on across pages, so
// the third page starts at 2 * 100 + 1 = 201 and ends at 250 instead of starting from 1 again.
TEST_F(EventSearchTabTest, LocalSearchPagesThroughTheStoreAndNumbersRowsAcrossPages)
{
    StoreEvents(250);
    QTest::mouseClick(Query(), Qt::LeftButton);
    EXPECT_EQ(Tab().GetResultCount(), 250);
    EXPECT_EQ(Tab().GetModel()->rowCount(), 100);
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("250"));
    EXPECT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("1/3"));
    EXPECT_EQ(Column(0).first(), QStringLiteral("1"));
    // Newest first.
    EXPECT_EQ(Column(4).first(), QStringLiteral("1249"));
    QTest::mouseClick(PagerButton("m_pLastPageBtn"), Qt::LeftButton);
    ASSERT_EQ(Tab().GetModel()->rowCount(), 50);
    const QStringList numbers = Column(0);
    EXPECT_EQ(numbers.first(), QStringLiteral("201"));
    EXPECT_EQ(numbers.last(), QStringLiteral("250"));
    EXPECT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("3/3"));
    EXPECT_TRUE(Tab().findChild<QWidget*>(QStringLiteral("m_pExportBtn"))->isEnabled());
}

// Guards against results that are delivered once more with each further query, as would happen if
// every query added another connection. Two empty queries would then give 1 + 2 = 3 notices
// instead of 2.
TEST_F(EventSearchTabTest, QueryTwiceDeliversEachResultOnce)
{
    const QString none = QStringLiteral("There is no available results.");
    QTest::mouseClick(Query(), Qt::LeftButton);
    QTest::mouseClick(Query(), Qt::LeftButton);
    EXPECT_EQ(NoticeCount(none), 2);
    StoreEvents(3);
    QTest::mouseClick(Query(), Qt::LeftButton);
    EXPECT_EQ(Tab().GetModel()->rowCount(), 3);
    EXPECT_EQ(NoticeCount(none), 2);
}

// A quote ends a string literal in SQL and a percent sign is a wildcard of LIKE, so both must
// reach the store as plain characters. The text typed is only the first part of the stored name,
// which shows that a part is enough; it must find the two O'Hara events and not the Oxara one.
TEST_F(EventSearchTabTest, HolderNamesWithQuotesAndWildcardsAreFoundLiterally)
{
    StoreEvents(2, "O'Hara 100% <b>");
    StoreEvents(1, "Oxara 1000 b");
    Tab().findChild<QComboBox*>(QStringLiteral("m_pCardholderEdit"))->setEditText(QStringLiteral("O'Hara 100% <"));
    QTest::mouseClick(Query(), Qt::LeftButton);
    EXPECT_EQ(Tab().GetResultCount(), 2);
}

TEST_F(EventSearchTabTest, TheCardPickersHandTheirTextsToTheSearch)
{
    PersonelInfo person = DoorwardTest::MakePersonelInfo("Zo\xC3\xAB Ann", "P9");
    CRefPtr<CPersonel> holder = Keel::CSingleton<CPersonelManager>::Instance()->AddPersonel(person);
    ASSERT_TRUE(holder);
    int32_t error = 0;
    CardInfo card = DoorwardTest::MakeCardInfo(holder->GetPersonelID(), "4711");
    ASSERT_TRUE(Keel::CSingleton<CCardManager>::Instance()->AddCard(card, error));
    // Two events belong to another holder and have cards 1000 and 1001; the third has both the
    // picked name and the picked number. Each way of searching must therefore find exactly one.
    StoreEvents(2);
    StoreEvents(1, "Zo\xC3\xAB Ann", 4711);
    auto* cards = Tab().findChild<CSelectCardComboBox*>(QStringLiteral("m_pCardNumberEdit"));
    auto* names = Tab().findChild<CSelectCardComboBox*>(QStringLiteral("m_pCardholderEdit"));
    ASSERT_TRUE(cards && names);
    EXPECT_EQ(cards->GetSelectMode(), 0);
    EXPECT_EQ(names->GetSelectMode(), 1);
    EXPECT_EQ(cards->toolTip(), QStringLiteral("Only numbers are accepted."));
    // Both boxes are given the same row, the one with card 4711, by the signal the view sends on a
    // click. Whether the number or the name ends up in the box is decided by the box's own mode.
    auto pick = [](CSelectCardComboBox* box) {
        QSortFilterProxyModel* proxy = box->GetViewContainer()->GetProxyModel();
        box->showPopup();
        for (int r = 0; r < proxy->rowCount(); ++r)
            if (proxy->index(r, 1).data().toString() == QStringLiteral("4711"))
                emit box->GetViewContainer()->GetTreeView()->clicked(proxy->index(r, 0));
    };
    struct Row {
        const char* name;
        bool byCard;
        bool byName;
        int found;
    };
    const Row rows[] = {
        {"card number picked", true, false, 1},
        {"holder picked", false, true, 1},
        {"both", true, true, 1},
    };
    const QString zoe = QString::fromUtf8("Zo\xC3\xAB Ann");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A picked text stays in its box, so both are emptied before each row; otherwise the
        // second row would still search by the card of the first.
        cards->lineEdit()->clear();
        names->lineEdit()->clear();
        if (r.byCard)
            pick(cards);
        if (r.byName)
            pick(names);
        EXPECT_EQ(cards->currentText(), r.byCard ? QStringLiteral("4711") : QString());
        EXPECT_EQ(names->currentText(), r.byName ? zoe : QString());
        ACCAlarmSearchParamStruct p;
        Tab().GetConditionWidget()->GetSearchParam(p);
        EXPECT_EQ(p.CardNo, r.byCard ? "4711" : "");
        // On the local source the name is handed over in the encoding that ConvertFromUnicode
        // produces. On the device source, checked at the end of this test, the same pick has to
        // arrive as UTF-8. The two dots over the e make the difference show where the local
        // encoding is another one.
        EXPECT_EQ(p.CardHolder, r.byName ? TesselGUIToolkit::ConvertFromUnicode(zoe) : std::string());
        QTest::mouseClick(Query(), Qt::LeftButton);
        EXPECT_EQ(Tab().GetResultCount(), r.found);
    }
    // The device source takes the holder as UTF-8; a source switch clears both boxes.
    QTest::mouseClick(Tab().findChild<QRadioButton*>(QStringLiteral("m_pDeviceRadio")), Qt::LeftButton);
    EXPECT_TRUE(cards->currentText().isEmpty());
    EXPECT_TRUE(names->currentText().isEmpty());
    // Enabled by the test itself, so that the pick works whatever state the switch of source left
    // the box in.
    names->setEnabled(true);
    pick(names);
    ACCAlarmSearchParamStruct p;
    Tab().GetConditionWidget()->GetSearchParam(p);
    EXPECT_EQ(p.CardHolder, "Zo\xC3\xAB Ann");
}

// The device source has less to show, so columns 5 and 9, the person panels and most page controls
// go away. Column 8 with the capture stays, while column 9 with the recording goes. The switch
// back has to restore each of these, and Query with them, since the local source needs no device.
TEST_F(EventSearchTabTest, DeviceSourceHidesColumnsPanelsAndPageControls)
{
    Tab();
    QTest::mouseClick(Tab().findChild<QRadioButton*>(QStringLiteral("m_pDeviceRadio")), Qt::LeftButton);
    CMultiTreeView* view = Tab().GetPager()->GetTreeView();
    EXPECT_TRUE(view->isColumnHidden(5));
    EXPECT_TRUE(view->isColumnHidden(9));
    EXPECT_FALSE(view->isColumnHidden(8));
    EXPECT_FALSE(Tab().findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->isVisible());
    EXPECT_FALSE(PagerButton("m_pHomePageBtn")->isVisible());
    EXPECT_TRUE(PagerButton("m_pNextBtn")->isVisible());
    // No device chosen yet: nothing to query.
    EXPECT_FALSE(Query()->isEnabled());
    QTest::mouseClick(Tab().findChild<QRadioButton*>(QStringLiteral("m_pClientRadio")), Qt::LeftButton);
    EXPECT_FALSE(view->isColumnHidden(5));
    EXPECT_FALSE(view->isColumnHidden(9));
    EXPECT_TRUE(Tab().findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->isVisible());
    EXPECT_TRUE(PagerButton("m_pHomePageBtn")->isVisible());
    EXPECT_TRUE(Query()->isEnabled());
}

// Query depends on the operator's right and, on the device source, on a chosen device. Each switch
// of source and each pressed row works the button's state out again, and none of these may turn it
// on while the right is missing.
TEST_F(EventSearchTabTest, WithoutTheRightQueryStaysOffThroughSourceSwitchesAndDeviceRows)
{
    Tab().SetOperRight(false);
    EXPECT_FALSE(Query()->isEnabled());
    auto* device = Tab().findChild<QRadioButton*>(QStringLiteral("m_pDeviceRadio"));
    auto* local = Tab().findChild<QRadioButton*>(QStringLiteral("m_pClientRadio"));
    QTest::mouseClick(device, Qt::LeftButton);
    auto* box = Tab().findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pDeviceComboBox"));
    const QModelIndex first = box->model()->index(0, 0);
    ASSERT_TRUE(first.isValid());
    // Sends the signal of a pressed row, which on the device source would otherwise enable the
    // button. Here the right is still refused, so it must stay off.
    emit box->SignalPressed(first);
    EXPECT_FALSE(Query()->isEnabled());
    QTest::mouseClick(local, Qt::LeftButton);
    EXPECT_FALSE(Query()->isEnabled());
    Tab().SetOperRight(true);
    EXPECT_TRUE(Query()->isEnabled());
}

TEST_F(EventSearchTabTest, ADeviceThatNeverAnswersEndsAtTheBoundAndTheNextQueryStarts)
{
    CEventSearchWidget::SetDeviceSearchBoundMsForTesting(300);
    // The hall takes the request but keeps its answer back, so nothing but the bound of 300 ms can
    // end the search.
    Site::CSite::Instance().EditScript("HALL", [](Site::DeviceScript& s) { s.holdReplies = true; });
    ASSERT_TRUE(ChooseRemoteDevice("Hall"));
    ASSERT_TRUE(Query()->isEnabled());
    const QString failed = QStringLiteral("The device could not be searched.");
    QTest::mouseClick(Query(), Qt::LeftButton); // returns only when the bound ends the wait
    EXPECT_EQ(NoticeCount(failed), 1);
    // A second search is tried because one that ran out of time could leave the tab marked as
    // still searching. A second notice shows that this one started afresh and ended at the bound
    // too.
    QTest::mouseClick(Query(), Qt::LeftButton);
    EXPECT_EQ(NoticeCount(failed), 2); // the second search started and was bounded too
    EXPECT_EQ(NoticeCount(QStringLiteral("There is no available results.")), 0);
    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
    // The held answers are let go before the test ends, since TearDown expects the site to become
    // idle. They arrive after their searches are over.
    Site::CSite::Instance().EditScript("HALL", [](Site::DeviceScript& s) { s.holdReplies = false; });
    Site::CSite::Instance().ReleaseHeldReplies("HALL");
}

// The operator can tell an unreachable controller from one that holds no events.
TEST_F(EventSearchTabTest, AnOfflineControllerIsSaidToBeUnsearchableAndAnEmptyOneToHoldNothing)
{
    using namespace DoorwardTest;
    const QString failed = QStringLiteral("The device could not be searched.");
    const QString none = QStringLiteral("There is no available results.");
    struct Row {
        const char* name;
        bool online;
        int failedNotices;
        int noneNotices;
    };
    const Row rows[] = {
        {"controller off line", false, 1, 0},
        {"controller on line without events", true, 0, 1},
    };
    ASSERT_TRUE(ChooseRemoteDevice("Hall"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Site::CSite::Instance().SetOnline("HALL", row.online));
        // Notices pile up over the rows, so each row compares with the count from before its
        // click. The table, the total and the export button look the same in both cases; the
        // notice is the one thing that tells them apart.
        const int failedBefore = NoticeCount(failed);
        const int noneBefore = NoticeCount(none);
        ASSERT_TRUE(Click(Query()));
        EXPECT_EQ(NoticeCount(failed) - failedBefore, row.failedNotices);
        EXPECT_EQ(NoticeCount(none) - noneBefore, row.noneNotices);
        EXPECT_EQ(Tab().GetModel()->rowCount(), 0);
        EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("0"));
        EXPECT_FALSE(FindByName(&Tab(), QStringLiteral("m_pExportBtn"))->isEnabled());
    }
    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
}

// Flips every 7th byte of an event file in place, as a failing disk leaves it; a connection
// that has the file open sees the change at its next read.
void DamageEventFile(const std::string& name)
{
    // The event files lie beside the executable, and the name passed in is relative to that
    // folder.
    QFile file(QString::fromStdString(Keel::FileUtil::GetCurExeDirUtf8() + name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());
    // Starting at byte 0 hits the head of the file as well as its contents. Inverting all bits
    // changes a byte whatever it held, while writing a fixed value could leave some bytes as they
    // were.
    for (int i = 0; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(~bytes[i]);
    // Reading left the position at the end of the file, so without going back the damaged copy
    // would be appended after the intact one.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::string TodaysEventFile()
{
    // Noon of today is also the time of the first event that StoreEvents writes by default, so
    // this names the very file those events went to.
    return CEventDBConn::DBNameOf(
        static_cast<time_t>(QDateTime(QDate::currentDate(), QTime(12, 0, 0)).toSecsSinceEpoch()));
}

// A store that could not be read must not pass for a span without events.
TEST_F(EventSearchTabTest, ALocalSearchWhoseOnlyEventFileIsDamagedSaysTheEventsCouldNotBeRead)
{
    using namespace DoorwardTest;
    const QString unread = QStringLiteral("The events could not be read.");
    const QString none = QStringLiteral("There is no available results.");
    StoreEvents(20);
    ASSERT_TRUE(Click(Query()));
    // The first query proves that the file could be read and fills the table. The 20 rows must be
    // gone after the second one, so old results can't pass for the answer of a failed search.
    ASSERT_EQ(Tab().GetModel()->rowCount(), 20);

    DamageEventFile(TodaysEventFile());
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(NoticeCount(unread), 1);
    EXPECT_EQ(NoticeCount(none), 0) << "a store that did not run read as one without events";
    EXPECT_EQ(Tab().GetModel()->rowCount(), 0);
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("0"));
    EXPECT_FALSE(FindByName(&Tab(), QStringLiteral("m_pExportBtn"))->isEnabled());
}

// With one of two weekly files damaged, the other's events are shown and exported, each time
// with the failure said.
TEST_F(EventSearchTabTest, WithOneOfTwoWeeklyFilesDamagedTheOthersEventsComeWithTheFailureSaid)
{
    using namespace DoorwardTest;
    const QString unread = QStringLiteral("The events could not be read.");
    StoreEvents(5);
    const QDate weekAgo = QDate::currentDate().addDays(-7);
    StoreEvents(3, "Holder", 800, weekAgo);
    const int64_t weekAgoNoon = QDateTime(weekAgo, QTime(12, 0, 0)).toSecsSinceEpoch();
    // The whole test rests on the two days falling into different files, so this is checked before
    // anything is damaged. With one shared file no event would be left to show.
    ASSERT_NE(CEventDBConn::DBNameOf(static_cast<time_t>(weekAgoNoon)), TodaysEventFile());
    auto* start = FindByName<QDateTimeEdit>(&Tab(), QStringLiteral("m_pStartTimeEdit"));
    ASSERT_TRUE(TypeInto(start, weekAgo.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")));
    // The field may refuse or alter what was typed. Without this check a span that stayed at today
    // would show up only later, as a count of 5 instead of 8.
    ASSERT_EQ(start->dateTime(), QDateTime(weekAgo, QTime(0, 0, 0)));
    ASSERT_TRUE(Click(Query()));
    ASSERT_EQ(Tab().GetModel()->rowCount(), 8);
    EXPECT_EQ(NoticeCount(unread), 0);

    DamageEventFile(TodaysEventFile());
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(NoticeCount(unread), 1);
    EXPECT_EQ(Column(4), (QStringList{QStringLiteral("802"), QStringLiteral("801"), QStringLiteral("800")}));
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("3"));
    QWidget* exportBtn = FindByName(&Tab(), QStringLiteral("m_pExportBtn"));
    ASSERT_TRUE(exportBtn->isEnabled());

    const QString path = QString::fromStdString(m_home.PathUtf8()) + QStringLiteral("/partly.csv");
    CEventSearchWidget::SetSaveFileHookForTesting([&](QFileDialog&) { return path; });
    ASSERT_TRUE(Click(exportBtn));
    // One notice came from the query and the second has to come from the export. The export reads
    // the store again and must say for itself that a file was left out, even though it also
    // reports success.
    EXPECT_EQ(NoticeCount(unread), 2) << "the export left a file out unsaid";
    EXPECT_EQ(NoticeCount(QStringLiteral("Export successful.")), 1);
    const auto rows = ReadCsvWithPython(path);
    // One header line and the three events of the readable file. They keep the order of the table,
    // newest first, and the card number is written with a leading apostrophe, so 802 reads as
    // '802.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][4], "'802");
    EXPECT_EQ(rows[3][4], "'800");
}

// The search span from a week ago, typed as the operator does; true when the field took it.
bool SpanFromAWeekAgo(QWidget* tab)
{
    const QDate weekAgo = QDate::currentDate().addDays(-7);
    auto* start = DoorwardTest::FindByName<QDateTimeEdit>(tab, QStringLiteral("m_pStartTimeEdit"));
    return DoorwardTest::TypeInto(start,
                                  weekAgo.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")) &&
           start->dateTime() == QDateTime(weekAgo, QTime(0, 0, 0));
}

// With one of two weekly files turned unreadable, a page past what the readable file still
// matches has no event to read: the failure is said all the same, not a page without events.
TEST_F(EventSearchTabTest, APagePastTheReadableFilesMatchesSaysTheEventsCouldNotBeRead)
{
    using namespace DoorwardTest;
    const QString unread = QStringLiteral("The events could not be read.");
    // The 100 events of today are the newest and fill page 1; the 5 of a week ago make up page 2.
    // Once today's file is damaged only those 5 still match, and a second page that begins after
    // the first 100 matches lies beyond them.
    StoreEvents(100);
    StoreEvents(5, "Holder", 800, QDate::currentDate().addDays(-7));
    ASSERT_TRUE(SpanFromAWeekAgo(&Tab()));
    ASSERT_TRUE(Click(Query()));
    ASSERT_EQ(Tab().GetResultCount(), 105);
    ASSERT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("1/2"));

    DamageEventFile(TodaysEventFile());
    ASSERT_TRUE(Click(PagerButton("m_pNextBtn")));
    EXPECT_EQ(NoticeCount(unread), 1) << "the second page read as one without events";
    EXPECT_EQ(Tab().GetModel()->rowCount(), 0);
}

// With one of two weekly files turned unreadable, an export whose readable file matches nothing
// has no event to save: it says the events could not be read and writes no file.
TEST_F(EventSearchTabTest, AnExportWhoseReadableFileMatchesNothingSaysTheEventsCouldNotBeRead)
{
    using namespace DoorwardTest;
    const QString unread = QStringLiteral("The events could not be read.");
    // The two files hold different holders, and the search asks for the one in today's file. After
    // the damage the other file can be read but has only Visitor events, so the export ends up
    // with no row at all and must not report success or leave an empty file.
    StoreEvents(5, "Holder");
    StoreEvents(3, "Visitor", 800, QDate::currentDate().addDays(-7));
    ASSERT_TRUE(SpanFromAWeekAgo(&Tab()));
    ASSERT_TRUE(TypeInto(FindByName(&Tab(), QStringLiteral("m_pCardholderEdit")), QStringLiteral("Holder")));
    ASSERT_TRUE(Click(Query()));
    ASSERT_EQ(Tab().GetResultCount(), 5);
    QWidget* exportBtn = FindByName(&Tab(), QStringLiteral("m_pExportBtn"));
    ASSERT_TRUE(exportBtn->isEnabled());

    DamageEventFile(TodaysEventFile());
    const QString path = QString::fromStdString(m_home.PathUtf8()) + QStringLiteral("/nothing.csv");
    CEventSearchWidget::SetSaveFileHookForTesting([&](QFileDialog&) { return path; });
    ASSERT_TRUE(Click(exportBtn));
    EXPECT_EQ(NoticeCount(unread), 1) << "the export read as one without events";
    EXPECT_EQ(NoticeCount(QStringLiteral("Export successful.")), 0);
    EXPECT_FALSE(QFile::exists(path));
}

// The device source fetches events in batches of up to 2000 by serial number and pages through
// them in hundreds. The test follows the range last asked for, the cards on show and the pager's
// total, first with exactly one full batch on the device and then with 100 events more.
TEST_F(EventSearchTabTest, DeviceBatchesPageOnAndBackBySerialNumbers)
{
    // Passages of today, one a second; the card number is the serial number.
    auto generate = [](int count) {
        for (int i = 0; i < count; ++i) {
            Site::SiteEvent e;
            e.eventId = 0x30302;
            // The next serial number is one more than the events logged so far, so a second call
            // of generate goes on at 2001. The check after Generate makes sure that the site
            // counts the same way, since card numbers stand for serial numbers throughout this
            // test.
            const uint32_t serial =
                static_cast<uint32_t>(Site::CSiteEvents::Instance().Logged("HALL", 0, 0xFFFFFFFFu).size()) + 1;
            e.cardNo = std::to_string(serial);
            e.time = QDateTime(QDate::currentDate(), QTime(8, 0, 0))
                         .addSecs(serial)
                         .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .toStdString();
            ASSERT_EQ(Site::CSiteEvents::Instance().Generate("HALL", e).serialNo, serial);
        }
    };
    // Gives the serial range in the last search document sent to the hall as "start-end". The
    // document stays the last one until another search is sent, so an unchanged range shows that a
    // page turn asked the device for nothing new.
    auto fetched = [] {
        Site::XmlNode doc;
        EXPECT_TRUE(Site::CSite::Instance().LastDocument("HALL", 6000, doc));
        const Site::XmlNode* cond = doc.Child("data") ? doc.Child("data")->Child("searchEventCond") : nullptr;
        return cond ? cond->Attr("startSerialNo") + "-" + cond->Attr("endSerialNo") : std::string("none");
    };
    auto cards = [&] {
        QStringList shown = Column(4);
        // Compared as numbers, since as text 1000 would come before 2. The result is lowest,
        // highest and count, so "1-100/100" means that a page of 100 rows runs from card 1 to card
        // 100.
        std::sort(shown.begin(), shown.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return shown.isEmpty()
                   ? QString()
                   : shown.first() + QLatin1Char('-') + shown.last() + QLatin1Char('/') + QString::number(shown.size());
    };
    generate(2000);
    ASSERT_TRUE(ChooseRemoteDevice("Hall"));
    QTest::mouseClick(Query(), Qt::LeftButton);
    // A whole batch with more to come: one page more than is held.
    EXPECT_EQ(Tab().GetResultCount(), 2000);
    // The pager's total is the 2000 events held plus one more page of 100. That extra page makes
    // 21 pages, which keeps Next enabled on page 20, where the next batch has to be fetched.
    EXPECT_EQ(Tab().GetEarlierCount(), 2000);
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("2100"));
    EXPECT_EQ(cards(), QStringLiteral("1-100/100"));
    for (int page = 2; page <= 20; ++page)
        QTest::mouseClick(PagerButton("m_pNextBtn"), Qt::LeftButton);
    EXPECT_EQ(Tab().GetPager()->GetCurrentPage(), 20);
    EXPECT_EQ(cards(), QStringLiteral("1901-2000/100"));
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("2100"));
    EXPECT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("20/21"));
    EXPECT_TRUE(PagerButton("m_pNextBtn")->isEnabled());
    EXPECT_EQ(fetched(), "0-0") << "paging inside the batch fetches nothing";

    // On from the batch's last page: the next 2000 serial numbers, of which the device has none
    // yet. The held batch is all there is: the device sends it again, its last page shows, and
    // the total is what is held.
    const QString none = QStringLiteral("There is no available results.");
    // This click asks for serials past 2000, gets nothing and brings the held batch back. The
    // total drops from 2100 to the true 2000, the count from 21 to 20 pages, and Next goes off.
    // The operator sees no notice of an empty result, because there were results.
    QTest::mouseClick(PagerButton("m_pNextBtn"), Qt::LeftButton);
    EXPECT_EQ(NoticeCount(none), 0);
    EXPECT_EQ(fetched(), "0-0") << "the held batch, fetched as the query did";
    EXPECT_EQ(cards(), QStringLiteral("1901-2000/100"));
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("2000"));
    EXPECT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("20/20"));
    EXPECT_FALSE(PagerButton("m_pNextBtn")->isEnabled());
    EXPECT_EQ(Tab().GetEarlierCount(), 2000);
    // Back inside the batch fetches nothing.
    QTest::mouseClick(PagerButton("m_pPreviousBtn"), Qt::LeftButton);
    EXPECT_EQ(fetched(), "0-0");
    EXPECT_EQ(cards(), QStringLiteral("1801-1900/100"));
    EXPECT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("19/20"));

    // With events beyond the batch, on and back fetch the neighbouring ranges.
    generate(100);
    QTest::mouseClick(Query(), Qt::LeftButton);
    EXPECT_EQ(fetched(), "0-0");
    // The device now really holds 2100 events, but the query has fetched only the first 2000. The
    // total is again 2000 + 100 for the page still to come, and the two figures happen to agree.
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("2100"));
    for (int page = 2; page <= 20; ++page)
        QTest::mouseClick(PagerButton("m_pNextBtn"), Qt::LeftButton);
    EXPECT_EQ(cards(), QStringLiteral("1901-2000/100"));
    QTest::mouseClick(PagerButton("m_pNextBtn"), Qt::LeftButton);
    EXPECT_EQ(fetched(), "2001-4000");
    EXPECT_EQ(cards(), QStringLiteral("2001-2100/100"));
    QTest::mouseClick(PagerButton("m_pPreviousBtn"), Qt::LeftButton);
    EXPECT_EQ(fetched(), "1-2000");
    // Going back over the edge of a batch lands on the last page of the earlier one, page 20, and
    // not on its first.
    EXPECT_EQ(Tab().GetPager()->GetCurrentPage(), 20);
    EXPECT_EQ(cards(), QStringLiteral("1901-2000/100"));
    // Going back counts off the batch of 100 and the one before it, which comes again.
    EXPECT_EQ(Tab().GetEarlierCount(), 2000);
    EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("2100"));
    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
}

// However many events the controller holds, Next reaches every one of them, batch after batch,
// and at the end the pager's total and page count are the controller's.
TEST_F(EventSearchTabTest, NextReachesEveryEventOfTheDeviceAndTheTotalIsTheDevices)
{
    using namespace DoorwardTest;
    struct Row {
        const char* name;
        int events;
        std::vector<std::string> fetches; // what the device was asked after the query, and answered
    };
    const Row rows[] = {
        {"150: one answer, complete", 150, {}},
        {"2,000: a full answer, then nothing, then the held one again",
         2000,
         {"source 1 serials 2001-4000 events 0", "source 1 serials 0-4294967295 events 2000"}},
        {"2,001: one event after a full answer", 2001, {"source 1 serials 2001-4000 events 1"}},
        {"2,500: a full answer and a part", 2500, {"source 1 serials 2001-4000 events 500"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new tab and an emptied event log make each row independent: serial numbers start from
        // 1 again, which the check on Generate below insists on.
        m_tab.reset();
        Site::CSiteEvents::Instance().Reset();
        for (int i = 0; i < r.events; ++i) {
            Site::SiteEvent e;
            e.eventId = 0x30302;
            e.cardNo = std::to_string(i + 1); // the serial number
            e.time = QDateTime(QDate::currentDate(), QTime(8, 0, 0))
                         .addSecs(i + 1)
                         .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         .toStdString();
            ASSERT_EQ(Site::CSiteEvents::Instance().Generate("HALL", e).serialNo, static_cast<uint32_t>(i + 1));
        }
        // Rounded up, so 150 events make 2 pages, 2,000 make 20 and 2,001 make 21.
        const int pages = (r.events + 99) / 100;
        Site::CSite::Instance().ClearCallLog();
        auto fetches = [] {
            std::vector<std::string> notes;
            // Keeps only the search requests sent to the hall and takes the site's note on each,
            // which tells the range asked for and the number of events answered. Their order is
            // the order of the calls.
            for (const Site::CallEntry& c : Site::CSite::Instance().CallLog())
                if (c.device == "HALL" && c.function == "Gantry_SetDevConfig" && c.command == 6000)
                    notes.push_back(c.note);
            return notes;
        };
        // A page may come up twice: with 2,000 events the last one is shown again once the device
        // has no more. The test therefore counts different cards and doesn't ask that each be seen
        // just once.
        std::map<int, int> seen; // card number -> times shown
        auto collect = [&] {
            for (const QString& card : Column(4))
                ++seen[card.toInt()];
        };
        ASSERT_TRUE(ChooseRemoteDevice("Hall"));
        ASSERT_TRUE(Click(Query()));
        collect();
        // The first answer has at most 2000 events, hence the smaller of the two figures. The
        // range that the query sends as 0 to 0 appears in the site's note as 0 to 4294967295, the
        // full span of a 32-bit number.
        ASSERT_EQ(fetches(), std::vector<std::string>{"source 1 serials 0-4294967295 events " +
                                                      std::to_string(std::min(r.events, 2000))});
        Site::CSite::Instance().ClearCallLog();
        // The loop normally ends when Next goes off. The limit of five clicks beyond the expected
        // pages ends it too if the button stays enabled, so that the check after the loop fails
        // instead of the test hanging.
        for (int step = 0; step < pages + 5 && PagerButton("m_pNextBtn")->isEnabled(); ++step) {
            ASSERT_TRUE(Click(PagerButton("m_pNextBtn")));
            if (Tab().GetPager()->GetCurrentPage() > pages)
                ADD_FAILURE() << "page " << Tab().GetPager()->GetCurrentPage() << " of " << pages;
            collect();
        }
        EXPECT_FALSE(PagerButton("m_pNextBtn")->isEnabled()) << "Next ends";
        EXPECT_EQ(PagerLabel("m_pSumLabel"), QString::number(r.events));
        EXPECT_EQ(PagerLabel("m_pShowPageLabel"), QStringLiteral("%1/%1").arg(pages));
        EXPECT_EQ(static_cast<int>(seen.size()), r.events) << "every event shown";
        if (!seen.empty()) {
            // With as many different cards as events, a lowest of 1 and a highest equal to the
            // number of events leave no room for a gap or for a card from elsewhere.
            EXPECT_EQ(seen.begin()->first, 1);
            EXPECT_EQ(seen.rbegin()->first, r.events);
        }
        EXPECT_EQ(fetches(), r.fetches);
        EXPECT_EQ(NoticeCount(QStringLiteral("There is no available results.")), 0);
        EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
    }
}

// A remote search goes to the device the box names; with none named (the remote box is empty
// again after a round through the local source) Query says so and nothing is sent.
TEST_F(EventSearchTabTest, ARemoteSearchWithoutADeviceIsRefusedAndNotSent)
{
    using namespace DoorwardTest;
    for (int i = 0; i < 30; ++i) {
        Site::SiteEvent e;
        e.eventId = 0x30302;
        e.cardNo = std::to_string(500 + i);
        e.time = QDateTime(QDate::currentDate(), QTime(8, 0, 0))
                     .addSecs(i)
                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                     .toStdString();
        Site::CSiteEvents::Instance().Generate("HALL", e);
    }
    // Counts the search requests to any device, so a search sent to the wrong controller would be
    // noticed as well.
    auto searches = [] {
        int n = 0;
        for (const Site::CallEntry& c : Site::CSite::Instance().CallLog())
            n += c.command == 6000;
        return n;
    };
    const QString pick = QStringLiteral("Please select a device.");
    const QString none = QStringLiteral("There is no available results.");
    ASSERT_TRUE(ChooseRemoteDevice("Hall"));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(Tab().GetModel()->rowCount(), 30);
    EXPECT_EQ(searches(), 1);
    ASSERT_TRUE(Click(FindByName(&Tab(), QStringLiteral("m_pClientRadio"))));
    ASSERT_TRUE(Click(FindByName(&Tab(), QStringLiteral("m_pDeviceRadio"))));
    auto* devices = Box("m_pDeviceComboBox");
    EXPECT_TRUE(devices->currentText().isEmpty());
    // The button is enabled although the box is empty, so the refusal has to come from the click
    // itself, before anything is sent.
    ASSERT_TRUE(Query()->isEnabled());
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(NoticeCount(pick), 1);
    EXPECT_EQ(NoticeCount(none), 0);
    EXPECT_EQ(searches(), 1) << "nothing sent";
    EXPECT_EQ(T::Notices().back().text.toStdString(), pick.toStdString());
    // Picked again, the device answers as before.
    ASSERT_TRUE(PickInPopup(devices, QStringLiteral("Hall")));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(Tab().GetModel()->rowCount(), 30);
    EXPECT_EQ(searches(), 2);
    EXPECT_EQ(NoticeCount(pick), 1);
    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
}

// On the local source a tick limits the search to the ticked devices; removing the last tick
// leaves no device named, and the search takes every device again.
TEST_F(EventSearchTabTest, RemovingTheLastTickSearchesEveryDeviceAgain)
{
    using namespace DoorwardTest;
    StoreHallAndGatePassages();
    const auto cards = [this] {
        QStringList shown = Column(4);
        shown.sort();
        return shown.join(QLatin1Char(',')).toStdString();
    };
    auto* box = Box("m_pDeviceComboBox");
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(cards(), "601,602,701,702") << "before the first tick: every device";
    QAbstractItemView* popup = OpenPopup(box);
    ASSERT_TRUE(popup);
    // The same index serves for both clicks and for reading the check state afterwards, so the
    // tick is set and removed on one and the same row.
    const QModelIndex hall = FindRow(box->model(), QStringLiteral("Hall"));
    ASSERT_TRUE(hall.isValid());
    ASSERT_TRUE(ClickRow(popup, hall, RowSpot::CheckBox));
    EXPECT_EQ(box->currentText().toStdString(), "Hall;");
    ASSERT_TRUE(ClickRow(popup, hall, RowSpot::CheckBox));
    EXPECT_EQ(hall.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(box->currentText().isEmpty()) << "no device ticked, none named";
    EXPECT_FALSE(box->GetCurrentIndex().isValid()) << "no current row";
    PressKey(popup, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([popup] { return !popup->isVisible(); }, QStringLiteral("the popup closes")));
    EXPECT_TRUE(box->currentText().isEmpty());
    ACCAlarmSearchParamStruct p;
    Tab().GetConditionWidget()->GetSearchParam(p);
    // A type of -1 with an empty name is how the search is told of no limit at all. A leftover
    // name here would keep the search on the hall although its tick is gone.
    EXPECT_EQ(p.iLocationType, -1);
    EXPECT_EQ(p.LocationName, "");
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(cards(), "601,602,701,702") << "every device again";
    // A tick after that limits the search again.
    popup = OpenPopup(box);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(ClickRow(popup, FindRow(box->model(), QStringLiteral("Gate")), RowSpot::CheckBox));
    PressKey(popup, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([popup] { return !popup->isVisible(); }, QStringLiteral("the popup closes")));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(cards(), "701,702");
    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
}

// The event type and the device are picked in the boxes' popups, by mouse and by keys, and the
// search finds what was picked: in the local store, and on the controller that holds the events.
TEST_F(EventSearchTabTest, TheEventTypeAndTheDevicePickedInThePopupsAreSearched)
{
    using namespace DoorwardTest;
    const auto sortedCards = [this] {
        QStringList cards = Column(4);
        cards.sort();
        return cards.join(QLatin1Char(',')).toStdString();
    };
    // Local store: two device events and three card reader events of the hall.
    const int64_t noon = QDateTime(QDate::currentDate(), QTime(12, 0, 0)).toSecsSinceEpoch();
    int second = 0;
    // The local store has device events under major 0, while the controller is asked for the same
    // picked type with major 5, as sentCondition shows below. The type box must hand over the code
    // that belongs to the current source.
    for (const auto& stored :
         std::vector<std::pair<int, const char*>>{{0, "501"}, {0, "502"}, {3, "801"}, {3, "802"}, {3, "803"}}) {
        ACCAlarmInfoStruct e;
        e.Id = Keel::GuidUtil::CreateGuid();
        e.IdHost = "HALL";
        e.HostName = "Hall";
        e.iMajor = stored.first;
        e.iMinor = 1;
        e.tmTime = noon + ++second;
        e.CardNo = stored.second;
        ASSERT_TRUE(EventDBSession::AddEvent(e));
    }
    auto* types = Box("m_pEventTypeComboBox");
    ASSERT_TRUE(PickInPopup(types, QStringLiteral("All/Device Event")));
    EXPECT_EQ(types->currentText().toStdString(), "Device Event");
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(sortedCards(), "501,502") << "the local store by the picked type";

    // The hall holds three passages (device events, one of them with another minor code) and
    // two operation events; the gate holds a passage too.
    auto generate = [](const char* guid, int major, int minor, const char* card) {
        Site::SiteEvent e;
        e.eventId = 0x30302;
        e.major = major;
        e.minor = minor;
        e.cardNo = card;
        // All these events have the same time, so their order on the page says nothing. The cards
        // are compared sorted.
        e.time = QDateTime(QDate::currentDate(), QTime(8, 0, 0))
                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                     .toStdString();
        Site::CSiteEvents::Instance().Generate(guid, e);
    };
    generate("HALL", 5, 1, "101");
    generate("HALL", 5, 2, "102");
    generate("HALL", 5, 1, "103");
    generate("HALL", 3, 0x50, "301");
    generate("HALL", 3, 0x50, "302");
    generate("GATE", 5, 1, "701");
    // Reads back the major and minor code that the hall was really asked for. That shows the
    // filter was sent with the request, which the rows alone can't prove. A minor of 0 stands for
    // every minor code, so "5/0" asks for all device events.
    const auto sentCondition = [] {
        Site::XmlNode doc;
        if (!Site::CSite::Instance().LastDocument("HALL", 6000, doc))
            return std::string("nothing sent");
        const Site::XmlNode* cond = doc.Child("data") ? doc.Child("data")->Child("searchEventCond") : nullptr;
        return cond ? cond->Attr("majorEventType") + "/" + cond->Attr("minorEventType") : std::string("no condition");
    };
    // The gate, first in the device list, picked with the keys; then the hall with the mouse.
    auto* devices = Box("m_pDeviceComboBox");
    ASSERT_TRUE(Click(FindByName(&Tab(), QStringLiteral("m_pDeviceRadio"))));
    EXPECT_FALSE(Query()->isEnabled()) << "no device yet";
    ASSERT_TRUE(PickInPopupByKeys(devices, {Qt::Key_Down}));
    EXPECT_EQ(devices->currentText().toStdString(), "Gate");
    ASSERT_TRUE(Query()->isEnabled()) << "a device picked by keys enables the query";
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(sortedCards(), "701") << "the gate's events, every type";
    ASSERT_TRUE(PickInPopup(devices, QStringLiteral("Hall")));
    EXPECT_EQ(devices->currentText().toStdString(), "Hall");
    ASSERT_TRUE(PickInPopup(types, QStringLiteral("All/Device Event")));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(sentCondition(), "5/0");
    EXPECT_EQ(sortedCards(), "101,102,103") << "the hall's device events";
    EXPECT_EQ(NoticeCount(QStringLiteral("There is no available results.")), 0);

    // One row down from "Device Event" is its first minor type, "Legal Card Authenticated".
    ASSERT_TRUE(PickInPopupByKeys(types, {Qt::Key_Down}));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(sentCondition(), "5/1");
    // Card 102 has minor code 2 and drops out; it was there when the whole major type was
    // searched.
    EXPECT_EQ(sortedCards(), "101,103");

    ASSERT_TRUE(PickInPopup(types, QStringLiteral("All/Operation Event")));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(sentCondition(), "3/0");
    EXPECT_EQ(sortedCards(), "301,302");

    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
}

// A search that cannot be started (the work thread is gone) leaves the tab as a failed search
// leaves it and says why, on each road that starts one; once the thread is back a query shows
// results again.
TEST_F(EventSearchTabTest, ASearchThatCannotStartShowsTheFailedStateAndSaysSo)
{
    using namespace DoorwardTest;
    StoreEvents(250);
    const QString refused = QStringLiteral("The search could not be started.");
    const QString none = QStringLiteral("There is no available results.");
    QWidget* exportBtn = FindByName(&Tab(), QStringLiteral("m_pExportBtn"));
    struct Row {
        const char* name;
        std::function<bool()> arrange; // with the work thread running
        std::function<bool()> act;     // with it stopped
    };
    // Each row has two halves: arrange puts the tab in the wanted state while searches still work,
    // and act starts the search that can't run. The second row needs a good first page, because
    // the fault is to come in the middle of paging and must clear rows already on show.
    const Row rows[] = {
        {"query on the local source", [] { return true; }, [this] { return Click(Query()); }},
        {"next page on the local source",
         [this, exportBtn] { return Click(Query()) && Tab().GetModel()->rowCount() == 100 && exportBtn->isEnabled(); },
         [this] { return Click(PagerButton("m_pNextBtn")); }},
        {"query on the device source", [this] { return ChooseRemoteDevice("Hall"); },
         [this] { return Click(Query()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.arrange());
        const int refusedBefore = NoticeCount(refused);
        const int noneBefore = NoticeCount(none);
        // Stopped only after arrange, whose own query needs the thread.
        Work()->Stop();
        ASSERT_TRUE(r.act());
        EXPECT_EQ(NoticeCount(refused), refusedBefore + 1);
        EXPECT_EQ(NoticeCount(none), noneBefore);
        EXPECT_EQ(Tab().GetModel()->rowCount(), 0);
        EXPECT_EQ(Tab().GetResultCount(), 0);
        EXPECT_EQ(PagerLabel("m_pSumLabel"), QStringLiteral("0"));
        EXPECT_FALSE(exportBtn->isEnabled());
        // The thread is started again inside the loop, since the next row's arrange may search.
        ASSERT_TRUE(Work()->Start());
    }
    // The last row left the tab on the device source, so the local one has to be chosen before the
    // 250 stored events can be found.
    ASSERT_TRUE(Click(FindByName(&Tab(), QStringLiteral("m_pClientRadio"))));
    ASSERT_TRUE(Click(Query()));
    EXPECT_EQ(Tab().GetResultCount(), 250);
    EXPECT_EQ(Tab().GetModel()->rowCount(), 100);
    EXPECT_TRUE(exportBtn->isEnabled());
    EXPECT_TRUE(T::Failures().isEmpty()) << T::Failures().join(QStringLiteral("; ")).toStdString();
}

TEST_F(EventSearchTabTest, ExportChecksThePathLengthTheDiskAndOffersTheCsvSuffix)
{
    StoreEvents(3);
    QTest::mouseClick(Query(), Qt::LeftButton);
    ASSERT_EQ(Tab().GetResultCount(), 3);
    const QString folder = QString::fromStdString(m_home.PathUtf8());
    struct Row {
        const char* name;
        int length;        // of the chosen path
        int64_t freeBytes; // of the disk
        const char* warning;
        const char* notice;
        bool written;
    };
    // A path of 218 characters is the longest accepted, and the pair 218 and 219 marks that
    // border. The row in between has a short path and 9 MiB of free space, so that only the disk
    // can be what stops the export.
    const Row rows[] = {
        {"219 characters", 219, int64_t(1) << 40, "The file path length is 219, which should not more than 218.",
         nullptr, false},
        {"full disk", 60, 9 << 20, nullptr, "Low HDD space.", false},
        {"218 characters", 218, int64_t(1) << 40, nullptr, "Export successful.", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops the messages and notices of the row before, so the counts below belong to this
        // export. The GUI test mode is started again after the reset.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Win32::Testing::SetFreeBytesOverride(r.freeBytes);
        QString path = folder + QLatin1Char('/');
        // The name is filled up with the letter e to reach the wanted length, less 4 characters
        // for ".csv". Should the folder's own path be too long for the row of 60, the check on the
        // size stops the test here.
        path += QString(r.length - path.size() - 4, QLatin1Char('e')) + QStringLiteral(".csv");
        ASSERT_EQ(path.size(), r.length);
        QString suffix;
        // The hook stands in for the operator's choice in the file dialog and notes the suffix the
        // dialog would add. It refers to variables of this round of the loop and is replaced in
        // the next one.
        CEventSearchWidget::SetSaveFileHookForTesting([&](QFileDialog& d) {
            suffix = d.defaultSuffix();
            return path;
        });
        QTest::mouseClick(Tab().findChild<QWidget*>(QStringLiteral("m_pExportBtn")), Qt::LeftButton);
        EXPECT_EQ(suffix, QStringLiteral("csv"));
        if (r.warning) {
            ASSERT_EQ(T::Messages().size(), 1u);
            EXPECT_EQ(T::Messages()[0].lines.join(QString()), QString::fromLatin1(r.warning));
        } else {
            EXPECT_TRUE(T::Messages().empty());
        }
        if (r.notice) {
            EXPECT_GE(NoticeCount(QString::fromLatin1(r.notice)), 1);
        }
        EXPECT_EQ(QFileInfo::exists(path), r.written);
    }
}

TEST_F(EventSearchTabTest, TimeSpanChecks)
{
    auto* start = Tab().findChild<QDateTimeEdit*>(QStringLiteral("m_pStartTimeEdit"));
    auto* end = Tab().findChild<QDateTimeEdit*>(QStringLiteral("m_pEndTimeEdit"));
    const QDateTime from(QDate(2026, 2, 10), QTime(8, 0, 0));
    struct Row {
        const char* name;
        QDateTime to;
        const char* refused; // null: passes
    };
    // The limit goes by calendar months, not by a number of days. From 10 February 08:00 the span
    // may run to 10 May 08:00, which is 89 days, and one second more is refused. Equal times are
    // refused like reversed ones.
    const Row rows[] = {
        {"equal", from, "The start time must be earlier than the end time."},
        {"earlier", from.addSecs(-1), "The start time must be earlier than the end time."},
        {"three months", from.addMonths(3), nullptr},
        {"a second more", from.addMonths(3).addSecs(1), "Can only inquire records within 3 month."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        start->setDateTime(from);
        end->setDateTime(r.to);
        EXPECT_EQ(Tab().GetConditionWidget()->CheckInput(), r.refused == nullptr);
        if (r.refused) {
            ASSERT_EQ(T::Notices().size(), 1u);
            EXPECT_EQ(T::Notices()[0].text, QString::fromLatin1(r.refused));
        }
    }
}

TEST_F(EventSearchTabTest, EventTypeLevelsPerSource)
{
    auto* types = Tab().findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pEventTypeComboBox"));
    auto* device = Tab().findChild<QRadioButton*>(QStringLiteral("m_pDeviceRadio"));
    auto* local = Tab().findChild<QRadioButton*>(QStringLiteral("m_pClientRadio"));
    struct Row {
        const char* name;
        bool deviceSource;
        int level; // 0 root, 1 first major, 2 its first minor
        int major; // -2: the row's own code
        int minor;
    };
    // "Everything" has a different code on each source: -1 on the local one and 0 on the device.
    // So a whole major type has minor -1 locally and minor 0 at the device. Where the table says
    // -2 the code is read from the tree row itself, since this test doesn't fix what the first
    // entries are.
    const Row rows[] = {
        {"local all", false, 0, -1, -1},  {"device all", true, 0, 0, 0},     {"local major", false, 1, -2, -1},
        {"device major", true, 1, -2, 0}, {"local minor", false, 2, -2, -2}, {"device minor", true, 2, -2, -2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTest::mouseClick(r.deviceSource ? device : local, Qt::LeftButton);
        QModelIndex index = types->model()->index(0, 0);
        int majorCode = -1, minorCode = -1;
        // Goes down from the root one level at a time, taking the first child on each: level 0
        // stays at the root, level 2 ends at the first minor type of the first major one.
        if (r.level >= 1) {
            index = types->model()->index(0, 0, index);
            majorCode = index.data(CEventSearchConditionWidget::kCodeRole).toInt();
        }
        if (r.level == 2) {
            index = types->model()->index(0, 0, index);
            minorCode = index.data(CEventSearchConditionWidget::kCodeRole).toInt();
        }
        ASSERT_TRUE(index.isValid());
        types->SetCurrentIndex(index);
        ACCAlarmSearchParamStruct p;
        Tab().GetConditionWidget()->GetSearchParam(p);
        EXPECT_EQ(p.iSearchKind, r.deviceSource ? 1 : 0);
        EXPECT_EQ(p.iMajor, r.major == -2 ? majorCode : r.major);
        EXPECT_EQ(p.iMinor, r.minor == -2 ? minorCode : r.minor);
    }
}

TEST_F(EventSearchTabTest, AllCheckedDevicesShowAllDeviceAndListEveryName)
{
    auto* box = Tab().findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pDeviceComboBox"));
    box->SetCurrentIndex(box->model()->index(0, 0));
    const QString before = box->currentText();
    emit box->SignalPressed(box->model()->index(0, 0)); // nothing checked: text unchanged
    EXPECT_EQ(box->currentText(), before);
    QList<QAbstractItemModel*> models;
    // The box shows one combined tree put together from two models, one for each device here. The
    // ticks are set in those models directly, without the popup.
    qobject_cast<TesselGUIToolkit::CCombination_Model*>(box->model())->GetAllModels(models);
    ASSERT_EQ(models.size(), 2);
    for (QAbstractItemModel* m : models)
        m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Setting the ticks doesn't bring the box's text up to date by itself in this test; the signal
    // of a pressed row makes it look at them. The text is shortened to "All Device", but the
    // search still gets every name, each followed by a semicolon.
    emit box->SignalPressed(box->model()->index(0, 0));
    EXPECT_EQ(box->currentText(), QStringLiteral("All Device"));
    ACCAlarmSearchParamStruct p;
    Tab().GetConditionWidget()->GetSearchParam(p);
    EXPECT_EQ(p.LocationName, "Hall;Gate;");
}

// On the local source the operator ticks devices in the device box's popup: each click on a
// row's check box ticks that device, the popup stays open for the next one, and the box names the
// ticked devices (every one: "All Device"); the search takes them.
TEST_F(EventSearchTabTest, DevicesTickedInThePopupAreNamedAndSearched)
{
    using namespace DoorwardTest;
    StoreHallAndGatePassages();
    auto* box = Tab().findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pDeviceComboBox"));
    ASSERT_TRUE(box);
    QAbstractItemView* popup = OpenPopup(box);
    ASSERT_TRUE(popup);
    const QModelIndex hall = FindRow(box->model(), QStringLiteral("Hall"));
    const QModelIndex gate = FindRow(box->model(), QStringLiteral("Gate"));
    ASSERT_TRUE(hall.isValid() && gate.isValid());
    // The box's text follows the ticks step by step: "Hall;" after the first, "All Device" once
    // both are set, and "Gate;" when the hall's tick is taken away. The popup has to stay open
    // through this, as the next click goes to the same view.
    ASSERT_TRUE(ClickRow(popup, hall, RowSpot::CheckBox));
    EXPECT_EQ(hall.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(popup->isVisible()) << "the popup stays open for the next device";
    EXPECT_EQ(box->currentText().toStdString(), "Hall;");
    ASSERT_TRUE(ClickRow(popup, gate, RowSpot::CheckBox));
    EXPECT_EQ(gate.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(box->currentText().toStdString(), "All Device");
    ASSERT_TRUE(ClickRow(popup, hall, RowSpot::CheckBox));
    EXPECT_EQ(hall.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(box->currentText().toStdString(), "Gate;");
    PressKey(popup, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([popup] { return !popup->isVisible(); }, QStringLiteral("the popup closes")));
    EXPECT_EQ(box->currentText().toStdString(), "Gate;");
    ACCAlarmSearchParamStruct p;
    Tab().GetConditionWidget()->GetSearchParam(p);
    EXPECT_EQ(p.LocationName, "Gate;");
    ASSERT_TRUE(Click(Query()));
    QStringList cards = Column(4);
    cards.sort();
    EXPECT_EQ(cards.join(QLatin1Char(',')).toStdString(), "701,702") << "the gate's events only";
}

TEST_F(EventSearchTabTest, ANodeOfTheLocalTreeRestrictsTheSearchToItsEvents)
{
    // One event at each node of the hall, and one at the gate.
    const int64_t noon = QDateTime(QDate::currentDate(), QTime(12, 0, 0)).toSecsSinceEpoch();
    // The pointer to a member says which name column of the event gets the text, so one helper can
    // store events of an alarm input, a door or a reader. The three names are "host:node", the
    // same form the search sends.
    auto store = [&](const std::string& host, const std::string& hostName, std::string ACCAlarmInfoStruct::*field,
                     const std::string& name, int second) {
        ACCAlarmInfoStruct e;
        e.Id = Keel::GuidUtil::CreateGuid();
        e.IdHost = host;
        e.HostName = hostName;
        e.iMajor = 1;
        e.iMinor = 1;
        e.tmTime = noon + second;
        if (field)
            e.*field = name;
        ASSERT_TRUE(EventDBSession::AddEvent(e));
    };
    store("HALL", "Hall", &ACCAlarmInfoStruct::AlarmInName, "Hall:Hall smoke", 1);
    store("HALL", "Hall", &ACCAlarmInfoStruct::DoorName, "Hall:Hall door 1", 2);
    store("HALL", "Hall", &ACCAlarmInfoStruct::CardReaderName, "Hall:Hall in", 3);
    store("GATE", "Gate", &ACCAlarmInfoStruct::DoorName, "Gate:Gate door 1", 4);
    auto* box = Tab().findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pDeviceComboBox"));
    QAbstractItemModel* tree = box->model();
    QModelIndex hall;
    for (int r = 0; r < tree->rowCount(); ++r)
        if (tree->index(r, 0).data(715).toString() == QStringLiteral("HALL"))
            hall = tree->index(r, 0);
    ASSERT_TRUE(hall.isValid());
    // Looks only below the hall and gives an invalid index when no child has this text. The check
    // at the start of the loop turns that into a failure naming the row.
    auto child = [&](const char* text) {
        for (int r = 0; r < tree->rowCount(hall); ++r)
            if (tree->index(r, 0, hall).data().toString() == QString::fromLatin1(text))
                return tree->index(r, 0, hall);
        return QModelIndex();
    };
    struct Row {
        const char* name;
        QModelIndex node;
        int kind;
        const char* text;
        int found;
    };
    // The kinds sent are 0 for a device, 1 for a door, 2 for a reader and 3 for an alarm input.
    // The device itself finds all three events of the hall but not the gate's; each node below it
    // finds just its own.
    const Row rows[] = {
        {"the device", hall, 0, "Hall", 3},
        {"an alarm input", child("Hall smoke"), 3, "Hall:Hall smoke", 1},
        {"a door", child("Hall door 1"), 1, "Hall:Hall door 1", 1},
        {"a card reader", child("Hall in"), 2, "Hall:Hall in", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.node.isValid());
        box->SetCurrentIndex(r.node);
        ACCAlarmSearchParamStruct p;
        Tab().GetConditionWidget()->GetSearchParam(p);
        EXPECT_EQ(p.iLocationType, r.kind);
        EXPECT_EQ(p.LocationName, r.text);
        EXPECT_EQ(p.IdHost, "HALL");
        QTest::mouseClick(Query(), Qt::LeftButton);
        EXPECT_EQ(Tab().GetResultCount(), r.found);
    }
    EXPECT_EQ(child("Hall smoke").data(Viewhub::AlarmInNoRole).toInt(), 1);
    EXPECT_EQ(child("Hall smoke").data(Viewhub::AlarmInGuidRole).toString(), QStringLiteral("HALL-in1"));
}

TEST_F(EventSearchTabTest, ThePageIsSixthAndItsIntakeStoresLiveAlarmsWithTheirPictures)
{
    const std::vector<CFrameManager::FrameFactory> factories = CFrameManager::DefaultFactories();
    bool found = false;
    // Each factory is tried until its frame carries the wanted name; the other frames are
    // destroyed again as the loop goes on. The flag makes the test fail if no factory makes this
    // page, since the checks inside would then not run at all.
    for (const auto& make : factories) {
        std::unique_ptr<CBaseFrame> frame(make());
        if (!frame || frame->GetFrameName() != QStringLiteral("InformationFrame"))
            continue;
        found = true;
        auto* page = static_cast<CInformationQueryFrame*>(frame.get());
        EXPECT_EQ(page->GetFrameTitle(), QStringLiteral("Information Query"));
        ASSERT_EQ(page->GetTabWidget()->count(), 4);
        EXPECT_EQ(page->GetTabWidget()->tabText(0), QStringLiteral("Access Event"));
        EXPECT_EQ(page->GetTabWidget()->tabText(3), QStringLiteral("Information Notice"));
        ASSERT_NE(page->GetNoticeWnd(), nullptr);
        EXPECT_EQ(page->GetNoticeWnd()->parentWidget(), page->GetTabWidget()->widget(3));
        // The notice tab follows the page's right as the other log tabs do.
        for (bool granted : {false, true}) {
            SCOPED_TRACE(granted ? "granted" : "refused");
            // The tab's right is first forced to one value and then to the other, and
            // RefreshRights must overrule both. Comparing with the dial tab avoids having to know
            // which right holds in this run.
            page->GetNoticeWnd()->SetOperRight(granted);
            page->RefreshRights();
            auto* query = page->GetNoticeWnd()->findChild<QPushButton*>(QStringLiteral("m_pbtnQuery"));
            auto* dialQuery = page->GetDialWnd()->findChild<QPushButton*>(QStringLiteral("m_pbtnQuery"));
            ASSERT_TRUE(query && dialQuery);
            EXPECT_EQ(query->isEnabled(), dialQuery->isEnabled());
        }
        Keel::CSingleton<CLogIDCacheManager>::Instance()->Start();
        Viewhub::CSiteAlarmFeed feed(m_controller);
        const std::string now = Keel::TimeUtil::TimeT2StrDatetime(std::time(nullptr) - 5);
        Site::SiteEvent e;
        e.eventId = 0x30302;
        e.cardNo = "4711";
        e.time = now;
        e.major = 5;
        e.minor = 1;
        e.picture = "capture";
        Site::CSiteEvents::Instance().Generate("HALL", e);
        ASSERT_TRUE(WaitUntil([&] { return feed.AlarmCount() == 1u; }));
        const int64_t t = Keel::TimeUtil::StrDatetime2TimeT(now);
        std::vector<ACCAlarmInfoStruct> events;
        ASSERT_TRUE(WaitUntil([&] {
            // Emptied before each try, so that the size is that of this try alone. The wait goes
            // on until the event also has its picture address: finding the event without one isn't
            // enough.
            events.clear();
            return Work()->WaitIdle(100) && EventDBSession::QueryEventByIdHostAndTmTime(events, "HALL", t, t) &&
                   events.size() == 1u && !events[0].PicData.empty();
        }));
        // The log was reset in SetUp, so the one event made here has serial number 1, and the
        // stored address is built from the device and that number. Camera 7 comes from the hall's
        // reader in the fixture's layout.
        EXPECT_EQ(events[0].PicData, Viewhub::CSiteAlarmFeed::PictureUrl("HALL", 1));
        EXPECT_EQ(events[0].CardNo, "4711");
        EXPECT_EQ(events[0].TrigCamera, 7);
    }
    EXPECT_TRUE(found);
}

// Encodes a picture of a single colour in memory. Callers compare only its size after loading,
// which JPEG keeps exactly, while colours may come back slightly changed.
std::string Jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// A folder that doesn't exist counts as having no files, which the preview test relies on after it
// has removed the folder.
int FilesIn(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

// A passage at the hall with a 640 x 480 capture; the address of the capture.
QString CapturedPassage()
{
    Site::SiteEvent e;
    e.eventId = 0x30302;
    e.time = "2026-05-04 10:00:00";
    e.picture = Jpeg(640, 480);
    const uint32_t serial = Site::CSiteEvents::Instance().Generate("HALL", e).serialNo;
    return QString::fromStdString(Viewhub::CSiteAlarmFeed::PictureUrl("HALL", serial));
}

TEST_F(EventSearchTabTest, PicturePreviewShowsTheDevicesPictureAndLeavesNoFile)
{
    Quillon::Testing::Reset();
    const QString url = CapturedPassage();
    const std::string stored = Site::CSiteEvents::Instance().StorePicture("HALL", "not a picture");
    const QString folder = CPicturePreviewDlg::TempFolder();
    struct Row {
        const char* name;
        std::string device;
        QString url;
        bool beyondBuffer;
        const char* text; // null: the picture shows
        int filesLeft;
    };
    // All the ways in which no picture arrives end in one text and leave no file behind. Bytes
    // that do arrive but can't be decoded give a different text, and in that one case a file
    // remains.
    const Row rows[] = {
        {"a capture", "HALL", url, false, nullptr, 0},
        {"no device", "", url, false, "The picture preview is not exists.", 0},
        {"no address", "HALL", QString(), false, "The picture preview is not exists.", 0},
        {"unknown device", "NOPE", url, false, "The picture preview is not exists.", 0},
        {"unknown picture", "HALL", QStringLiteral("site://HALL/capture/999.jpg"), false,
         "The picture preview is not exists.", 0},
        {"more bytes than the buffer", "HALL", url, true, "The picture preview is not exists.", 0},
        {"not a picture", "HALL", QString::fromStdString(stored), false, "Load the picture preview failed.", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removed before each row, so that the count below belongs to this dialog and not to an
        // earlier row or run.
        QDir(folder).removeRecursively();
        // Set in every row, also to false, so that the one row with an oversized picture doesn't
        // affect those after it.
        Quillon::Testing::EditScript(
            "HALL", [&](Quillon::Testing::DeviceScript& s) { s.pictureSizeBeyondBuffer = r.beyondBuffer; });
        CPicturePreviewDlg dlg(r.device, r.url, nullptr);
        EXPECT_EQ(dlg.size(), QSize(400, 300));
        EXPECT_EQ(dlg.GetTitle(), QStringLiteral("Picture preview"));
        if (r.text) {
            EXPECT_EQ(dlg.GetPreviewLabel()->text(), QString::fromLatin1(r.text));
        } else {
            ASSERT_FALSE(dlg.GetPreviewLabel()->pixmap(Qt::ReturnByValue).isNull());
            // The picture is held at its full 640 x 480 although the dialog measures 400 x 300.
            EXPECT_EQ(dlg.GetPreviewLabel()->pixmap(Qt::ReturnByValue).size(), QSize(640, 480));
        }
        EXPECT_EQ(FilesIn(folder), r.filesLeft);
    }
    Quillon::Testing::Reset();
    EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
}

// A device keeps its captures on its data folder: a passage's capture still opens after the
// site restarts.
TEST_F(EventSearchTabTest, APassagesCaptureOpensAfterTheSiteRestarts)
{
    Quillon::Testing::Reset();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Site::SiteLayout layout;
    layout.devices = Site::CSite::Instance().Devices();
    // The same devices are loaded again, this time with a folder to keep their data in. The
    // passage must be made after this, or its capture would not be in that folder.
    Site::CSite::Instance().Load(layout, data.path().toStdString());
    const QString url = CapturedPassage();
    // The site has to finish its work before the reset. Reset followed by a load from the same
    // folder then plays the restart, so the capture can only come from what was written there.
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(layout, data.path().toStdString());
    {
        CPicturePreviewDlg dlg("HALL", url, nullptr);
        ASSERT_FALSE(dlg.GetPreviewLabel()->pixmap(Qt::ReturnByValue).isNull())
            << dlg.GetPreviewLabel()->text().toStdString();
        EXPECT_EQ(dlg.GetPreviewLabel()->pixmap(Qt::ReturnByValue).size(), QSize(640, 480));
    }
    // Loaded once more without a data folder, so that the site has let go of it before the
    // temporary folder is deleted at the end of this test.
    Site::CSite::Instance().Load(layout);
    Quillon::Testing::Reset();
    EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
}

TEST_F(EventSearchTabTest, CardHolderPanel)
{
    CCardholderInfoWidget panel;
    auto field = [&](const char* name) { return panel.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    const char* const fields[] = {"m_pStuffNumberEdit", "m_pNameEdit",       "m_pGenderEdit", "m_pCertiTypeEdit",
                                  "m_pCertiNumberEdit", "m_pDepartmentEdit", "m_pPhoneEdit"};
    auto* photo = panel.findChild<QLabel*>(QStringLiteral("m_pHeadLabel"));
    ASSERT_TRUE(photo);
    // Brings both pictures to one pixel format, so that equal pictures don't count as different
    // merely because they are stored differently.
    const auto image = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    const QPixmap fallback(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/default_photo.png"));
    ASSERT_FALSE(fallback.isNull());
    // Before any event row the panel shows nothing at all: the default photo is a clear's.
    for (const char* name : fields)
        EXPECT_EQ(field(name), QString()) << name;
    EXPECT_EQ(panel.findChild<QTextEdit*>(QStringLiteral("m_pAddressEdit"))->toPlainText(), QString());
    EXPECT_TRUE(photo->pixmap(Qt::ReturnByValue).isNull()) << "the photo label starts empty";
    EXPECT_EQ(photo->text(), QString());
    struct Row {
        const char* name;
        int gender;
        int credentials;
        std::string photo; // hex
        const char* genderText;
        const char* typeText;
        bool stretched; // the photo shows at 178 x 198
    };
    std::string hex;
    // Writes each byte as two hex digits, the high half first, which is the form in which a
    // person's photo is kept.
    for (unsigned char c : Jpeg(50, 60)) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    // Gender 1 shows as male and each other value in the table as female. Types without a text,
    // here 7 and 10, leave the field empty. The photo with one digit too many must still load,
    // while the short byte string that is no picture falls back to the default photo.
    const Row rows[] = {
        {"male with a photo", 1, 1, hex, "Male", "ID Card", true},
        {"odd length photo", 0, 6, hex + "A", "Female", "Passport", true},
        {"undecodable photo", 2, 7, "00FF00FF", "Female", "", false},
        {"no photo", 5, 9, "", "Female", "Residence Permit of Taiwan", false},
        {"unknown type", 1, 10, "", "Male", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PersonelInfo info;
        info.PersonelName = "Ann";
        std::snprintf(info.PersonelCode, sizeof info.PersonelCode, "%s", "P7");
        info.PersonelGender = r.gender;
        info.Credentials = r.credentials;
        CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->AddPersonel(info);
        ASSERT_TRUE(person);
        if (!r.photo.empty()) {
            ASSERT_TRUE(person->SetPhoto(r.photo));
        }
        panel.SetCardholderInfo(person);
        EXPECT_EQ(field("m_pNameEdit"), QStringLiteral("Ann"));
        EXPECT_EQ(field("m_pStuffNumberEdit"), QStringLiteral("P7"));
        EXPECT_EQ(field("m_pGenderEdit"), QString::fromLatin1(r.genderText));
        EXPECT_EQ(field("m_pCertiTypeEdit"), QString::fromLatin1(r.typeText));
        EXPECT_EQ(field("m_pDepartmentEdit"), QString()); // no organisation path
        const QPixmap shown = photo->pixmap(Qt::ReturnByValue);
        if (r.stretched) {
            // The photo of 50 x 60 is stretched to fill the label's 178 x 198 without keeping its
            // proportions: the width grows by 3.56 and the height by 3.3.
            EXPECT_EQ(shown.size(), QSize(178, 198));
        } else {
            EXPECT_EQ(shown.size(), fallback.size());
        }
        // Handing in an empty pointer is how the panel is cleared. It is done after every row, so
        // each row also checks that nothing of the person stays behind and that the default photo
        // comes back.
        panel.SetCardholderInfo(CRefPtr<CPersonel>());
        for (const char* name : fields)
            EXPECT_EQ(field(name), QString()) << name;
        EXPECT_EQ(panel.findChild<QTextEdit*>(QStringLiteral("m_pAddressEdit"))->toPlainText(), QString());
        EXPECT_EQ(image(photo->pixmap(Qt::ReturnByValue)), image(fallback)) << "a clear shows the default photo";
    }
}

// The information query page shown, with the site's live events fed to the host.
struct CLivePage {
    explicit CLivePage(CPublicClientController* controller) : feed(controller)
    {
        // Started here for tests that need live alarms; the fixture's TearDown stops it again.
        Keel::CSingleton<CLogIDCacheManager>::Instance()->Start();
        page.resize(1400, 900);
        page.show();
    }
    // The order of these two members matters: they are destroyed in reverse, so the feed ends
    // while the page is still there.
    CInformationQueryFrame page{nullptr};
    Viewhub::CSiteAlarmFeed feed;
};

// A valid card at a device's reader with a 320 x 240 capture, heard by the live feed: its time,
// once the event is stored with its capture; 0 when it never is.
int64_t StoreLivePassage(Viewhub::CSiteAlarmFeed& feed, const std::string& device, Site::SiteEvent e)
{
    // The event is a copy of the caller's, who sets the time and, where needed, the reader and the
    // door. The fields filled in here are the same for each live passage, and anything the caller
    // put into them is overwritten.
    e.eventId = 0x30302;
    e.cardNo = "4711";
    e.major = 5;
    e.minor = 1;
    e.picture = Jpeg(320, 240);
    // Read before the event is made; read afterwards it could already include the new alarm, and
    // the wait below would run out.
    const unsigned before = feed.AlarmCount();
    Site::CSiteEvents::Instance().Generate(device, e);
    if (!WaitUntil([&] { return feed.AlarmCount() == before + 1; }))
        return 0;
    const int64_t t = Keel::TimeUtil::StrDatetime2TimeT(e.time);
    // The alarm is stored on the work thread and its picture may come later, so each try lets the
    // thread go idle and then looks for the event with a picture address. The search covers a
    // single second of one device, and finding exactly one event there rules out a second copy.
    const bool stored = WaitUntil([&] {
        std::vector<ACCAlarmInfoStruct> events;
        return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance()->WaitIdle(100) &&
               EventDBSession::QueryEventByIdHostAndTmTime(events, device, t, t) && events.size() == 1u &&
               !events[0].PicData.empty();
    });
    return stored ? t : 0;
}

TEST_F(EventSearchTabTest, ALiveReaderEventIsFoundWithItsPictureAndItsCamera)
{
    CLivePage live(m_controller);
    Site::SiteEvent e;
    e.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    const int64_t t = StoreLivePassage(live.feed, "HALL", e);
    ASSERT_GT(t, 0);
    CEventSearchWidget* tab = live.page.GetEventSearchWidget();
    QTest::mouseClick(tab->GetConditionWidget()->GetSearchButton(), Qt::LeftButton);
    ASSERT_EQ(tab->GetResultCount(), 1);
    const QModelIndex capture = tab->GetSortModel()->index(0, 8);
    const QModelIndex playback = tab->GetSortModel()->index(0, 9);
    EXPECT_EQ(capture.data(CAlarmDisplayModel::PictureSourceRole).toString(), QStringLiteral("HALL"));
    EXPECT_EQ(playback.data(CAlarmDisplayModel::CameraRole).toInt(), 7);
    EXPECT_EQ(playback.data(CAlarmDisplayModel::TimeRole).toUInt(), static_cast<uint>(t));
    QSize shown;
    // The preview is run as a modal dialog, so the click further down returns only after the
    // dialog has been closed. The handler reads the picture's size while the dialog is there and
    // closes whatever dialog comes up.
    T::SetExecHandler([&](QDialog* d) {
        if (auto* preview = qobject_cast<CPicturePreviewDlg*>(d))
            shown = preview->GetPreviewLabel()->pixmap(Qt::ReturnByValue).size();
        T::ClickClose(d);
    });
    tab->OnTableItemClicked(capture, static_cast<TesselGUIToolkit::CItemDataRole>(436));
    EXPECT_EQ(shown, QSize(320, 240));
    EXPECT_EQ(FilesIn(CPicturePreviewDlg::TempFolder()), 0);
    // No camera 7 at the host: the playback click opens nothing.
    tab->OnTableItemClicked(playback, static_cast<TesselGUIToolkit::CItemDataRole>(437));
    EXPECT_FALSE(tab->GetVideoDlg()->isVisible());
    T::SetExecHandler(nullptr);
}

TEST_F(EventSearchTabTest, APassageAMinuteAfterTheStartOpensItsCaptureAndItsVideo)
{
    // The default site, started on a clock the test moves: its cameras record on from the start.
    QFile file(QStringLiteral(DOORWARD_SITE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Site::SiteLayout site;
    QString error;
    ASSERT_TRUE(Site::ParseSiteText(file.readAll(), "default", site, error)) << error.toStdString();
    // The clock is set before the site is loaded, so the site starts at a moment the test knows.
    // The recordings of its cameras begin there.
    m_siteClock.Set(1000000);
    Site::CSite::Instance().SetClock(&m_siteClock);
    Site::CSite::Instance().Load(site);
    Viewhub::CSiteCameras cameras(site.cameras);
    std::string device;
    Site::ReaderLayout entry;
    for (const Site::DeviceLayout& d : site.devices)
        for (const Site::ReaderLayout& r : d.readers)
            if (r.name == "Door 1 Entry") {
                device = d.guid;
                entry = r;
            }
    ASSERT_FALSE(device.empty());
    ASSERT_GE(entry.camera, 0) << "the reader is watched by a camera";
    // A minute is put between the start and the passage because playback begins thirty seconds
    // before the event. That leaves the wanted moment thirty seconds after the start, where a
    // recording exists. The site has to be told that the clock was moved.
    m_siteClock.Set(m_siteClock.NowMs() + 60000);
    Site::CSite::Instance().ClockMoved();

    CLivePage live(m_controller);
    Site::SiteEvent e;
    // The time is taken from the site's own clock and not from the computer's, so that the event
    // falls into the span the cameras have recorded.
    e.time = QDateTime::fromMSecsSinceEpoch(Site::CSite::Instance().WallNowMs())
                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                 .toStdString();
    e.readerNo = entry.number;
    e.doorNo = entry.doorNo;
    const int64_t t = StoreLivePassage(live.feed, device, e);
    ASSERT_GT(t, 0);
    CEventSearchWidget* tab = live.page.GetEventSearchWidget();
    QTest::mouseClick(tab->GetConditionWidget()->GetSearchButton(), Qt::LeftButton);
    ASSERT_EQ(tab->GetResultCount(), 1);
    TesselGUIToolkit::CAbstractItemView* view = tab->GetPager()->GetTreeView();
    const QModelIndex capture = view->model()->index(0, 8);
    const QModelIndex playback = view->model()->index(0, 9);
    EXPECT_EQ(playback.data(CAlarmDisplayModel::CameraRole).toInt(), entry.camera);

    // The operator clicks the capture's picture in its cell: the device's capture shows.
    const QRect picture = view->IconRect(capture, 436);
    ASSERT_FALSE(picture.isEmpty()) << "the capture cell has its picture's place";
    QSize shown;
    T::SetExecHandler([&](QDialog* d) {
        if (auto* preview = qobject_cast<CPicturePreviewDlg*>(d))
            shown = preview->GetPreviewLabel()->pixmap(Qt::ReturnByValue).size();
        T::ClickClose(d);
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, picture.center());
    EXPECT_EQ(shown, QSize(320, 240));
    T::SetExecHandler(nullptr);

    // Then the video's picture: the recording plays from thirty seconds before the passage,
    // which lies after the site started.
    const QRect video = view->IconRect(playback, 437);
    ASSERT_FALSE(video.isEmpty()) << "the video cell has its picture's place";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, video.center());
    CVideoPlayDlg* dlg = tab->GetVideoDlg();
    ASSERT_TRUE(dlg->isVisible());
    auto* controller =
        qobject_cast<TesselPlayWindow::CBaseCameraPlaybackController*>(dlg->GetDisplayWnd()->GetController());
    ASSERT_NE(controller, nullptr);
    int64_t second = -1;
    EXPECT_TRUE(WaitUntil([&] {
        // Events are handled in each try, so that the player can move on while the test waits. The
        // three conditions are a camera, a running playback and a last frame whose stamp can be
        // decoded; the second is kept from the first frame that meets them.
        QApplication::processEvents();
        Rewinder::CPlaybackCamera* camera = controller->GetPlaybackCamera();
        Streamloom::CFrameArt::Stamp stamp;
        if (!camera || !controller->IsSequencePlaybacking() ||
            !Streamloom::CFrameArt::Decode(camera->LastFrame(), stamp))
            return false;
        second = stamp.i64Second;
        return true;
    })) << "the passage's video plays";
    // The picture itself tells which second it was recorded, so this proves where playback began
    // and not merely that something plays.
    EXPECT_EQ(second, t - 30);
    EXPECT_EQ(dlg->GetCurrentCamera()->GetCameraStruct().uCameraID, static_cast<uint32_t>(entry.camera));
    dlg->close();
    // Playback must have ended before the site gets its usual clock back below.
    EXPECT_TRUE(WaitUntil([&] {
        QApplication::processEvents();
        return !dlg->IsSequencePlaybacking();
    }));
    Site::CSite::Instance().SetClock(nullptr);
}

TEST_F(EventSearchTabTest, IdentityCardPanel)
{
    CIDCardInfoWidget panel;
    panel.show();
    auto field = [&](const char* name) { return panel.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    auto overlay = [&](const char* name) { return panel.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    auto* male = panel.findChild<QRadioButton*>(QStringLiteral("p_radioBtnMale"));
    auto* female = panel.findChild<QRadioButton*>(QStringLiteral("p_radioBtnFemale"));
    struct Row {
        const char* name;
        int nation;
        int sex;
        const char* birth;
        const char* nationText;
        const char* sexText;
        const char* born;
    };
    // The codes 1, 23 and 56 have a name, while 0, 57 and a negative code must give an empty text
    // instead of reading outside the list. Sex 1 is male and any other value used here is female.
    // The short birth text 1980 comes out as 19.80 with its dot, while the year on the card
    // picture still shows 1980.
    const Row rows[] = {
        {"code 1", 1, 1, "19800102", "Han", "Male", "1980.01.02"},
        {"code 23", 23, 2, "19800102", "Gaoshan", "Female", "1980.01.02"},
        {"code 56", 56, 0, "00000000", "Jino", "Female", "0000.00.00"},
        {"code 0", 0, 1, "19800102", "", "Male", "1980.01.02"},
        {"code 57", 57, 1, "19800102", "", "Male", "1980.01.02"},
        {"negative", -3, 1, "1980", "", "Male", "19.80"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        panel.ClearIDCardInfo();
        IDCardDisplayInfo info;
        info.strName = QStringLiteral("Wei");
        info.strBirth = QString::fromLatin1(r.birth);
        info.strIdNum = QStringLiteral("11010519491231002X");
        info.iNation = r.nation;
        info.iSex = r.sex;
        panel.SetIDCardInfo(info);
        EXPECT_EQ(field("m_pNationEdit"), QString::fromLatin1(r.nationText));
        EXPECT_EQ(overlay("m_pNation"), QString::fromLatin1(r.nationText));
        EXPECT_EQ(overlay("m_pSex"), QString::fromLatin1(r.sexText));
        EXPECT_EQ(male->isChecked(), r.sex == 1);
        EXPECT_EQ(female->isChecked(), r.sex != 1);
        EXPECT_EQ(field("m_pBornEdit"), QString::fromLatin1(r.born));
        EXPECT_EQ(overlay("m_pYear"), QString::fromLatin1(r.birth).left(4));
        EXPECT_EQ(field("m_pIDEdit"), QStringLiteral("11010519491231002X"));
        // No address or device: no photo.
        EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("m_pPhoto"))->pixmap(Qt::ReturnByValue).isNull());
    }
    // The sex buttons only display.
    ASSERT_TRUE(male->isChecked());
    // Both buttons are clicked, and the state must be that of the last person set, who was male.
    // The click on female is the one that would change it if the buttons took input.
    QTest::mouseClick(female, Qt::LeftButton);
    QTest::mouseClick(male, Qt::LeftButton);
    EXPECT_TRUE(male->isChecked());
    EXPECT_FALSE(female->isChecked());
    // The back shows only the issuer and the validity; a clear returns to the front.
    panel.OnChangePixmap();
    // The labels laid over the card picture belong to one side each, so turning the card hides the
    // name and brings up the validity. Visibility can be checked here because the panel was shown
    // at the start.
    EXPECT_FALSE(panel.IsFrontShown());
    EXPECT_FALSE(panel.findChild<QLabel*>(QStringLiteral("m_pName"))->isVisible());
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("m_pValid"))->isVisible());
    panel.ClearIDCardInfo();
    EXPECT_TRUE(panel.IsFrontShown());
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("m_pName"))->isVisible());
    EXPECT_EQ(field("m_pNameEdit"), QString());
}

// No row is clicked in this test. The query alone has to bring up the second page of the stacked
// panels, the one for identity cards, and fill it from the single event found.
TEST_F(EventSearchTabTest, AnIdentityCardRowShowsItsCardAndPhoto)
{
    Quillon::Testing::Reset();
    const std::string photo = Site::CSiteEvents::Instance().StorePicture("HALL", Jpeg(102, 126));
    ACCAlarmInfoStruct e;
    e.Id = Keel::GuidUtil::CreateGuid();
    e.IdHost = "HALL";
    e.iMajor = 3;
    e.iMinor = 1;
    e.tmTime = QDateTime(QDate::currentDate(), QTime(9, 0, 0)).toSecsSinceEpoch();
    e.iEventType = 1;
    e.Name = "Wei";
    e.IdNum = "11010519491231002X";
    e.Birth = "19491231";
    e.StartDate = "20150101";
    e.EndDate = "20350101";
    e.Nation = 23;
    e.Sex = 2;
    // The photo is given by its address, and PicChannel names the device it is fetched from. The
    // panel test above sets neither of them and gets no photo; with both, the label shows the
    // stored picture at its own 102 x 126.
    e.PicData2 = photo;
    e.PicChannel = "HALL";
    ASSERT_TRUE(EventDBSession::AddEvent(e));
    QTest::mouseClick(Query(), Qt::LeftButton);
    ASSERT_EQ(Tab().GetResultCount(), 1);
    EXPECT_EQ(Tab().findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(), 1);
    CIDCardInfoWidget* panel = Tab().GetIDCardWidget();
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("m_pIDEdit"))->text(), QStringLiteral("11010519491231002X"));
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("m_pNationEdit"))->text(), QStringLiteral("Gaoshan"));
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("m_pValidEdit"))->text(),
              QStringLiteral("2015.01.01-2035.01.01"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("m_pPhoto"))->pixmap(Qt::ReturnByValue).size(), QSize(102, 126));
}

TEST_F(EventSearchTabTest, APageOfSearchedEventsIsDrawn)
{
    StoreEvents(300);
    CInformationQueryFrame page(nullptr);
    page.resize(1400, 900);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.GetEventSearchWidget()->GetConditionWidget()->GetSearchButton(), Qt::LeftButton);
    ASSERT_EQ(page.GetEventSearchWidget()->GetResultCount(), 300);
    const QImage shot = page.grab().toImage();
    shot.save(QString::fromStdString(m_home.PathUtf8()) + QStringLiteral("/page.png"));
    // The rows' texts make the table's area far from blank.
    const QRect table = page.GetEventSearchWidget()->GetPager()->GetTreeView()->viewport()->geometry();
    // The viewport's geometry is relative to the view, while the picture was taken of the whole
    // page. Its corner is therefore translated into the page's coordinates, and only the size is
    // used from the geometry.
    const QPoint at = page.GetEventSearchWidget()->GetPager()->GetTreeView()->viewport()->mapTo(&page, QPoint(0, 0));
    std::set<QRgb> colours;
    int dark = 0;
    // Looks at every second pixel in both directions, a quarter of the table. A blank table would
    // have few colours and hardly any dark pixels. More than 8 colours and more than 500 dark
    // samples point to drawn text without tying the test to a font or theme.
    for (int y = at.y(); y < at.y() + table.height(); y += 2)
        for (int x = at.x(); x < at.x() + table.width(); x += 2) {
            const QRgb c = shot.pixel(x, y);
            colours.insert(c);
            dark += qGray(c) < 100;
        }
    EXPECT_GT(colours.size(), 8u);
    EXPECT_GT(dark, 500);
}

} // namespace
