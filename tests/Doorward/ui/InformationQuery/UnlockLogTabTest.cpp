#include "AccessDBTestSupport.h"
#include "LogTabTestSupport.h"
#include "GuiTestMode.h"

#include "ui/InformationQuery/InterComInfo/DialCSVController.h"
#include "ui/InformationQuery/InterComInfo/DialInfoQueryWnd.h"
#include "ui/InformationQuery/InterComInfo/UnlockCSVController.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Database/PersonelSession.h"
#include "ui/InformationQuery/InterComInfo/UnlockInfoQueryWnd.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"
#include "logical/HostPointerHolder.h"
#include "logical/NetWork/VideoIntercomSDK.h"

#include "GuiWait.h"
#include "OperatorDriver.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "Viewhub/SiteDeviceManager.h"

#include "PythonReader.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QDateTime>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using DoorwardTest::Neutralised;
using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

// A log tab over a manager that Keel's singleton keeps, started afresh for each test.
template <class Tab, class Manager> class CKeptLogTabTest : public DoorwardTest::CLogTabTest<Tab> {
protected:
    static Manager* Log() { return Keel::CSingleton<Manager>::Instance(); }
    void StartLog() override
    {
        Log()->UnInit();
        Log()->Init();
    }
    void StopLog() override { Log()->UnInit(); }
};

class UnlockLogTabTest : public CKeptLogTabTest<CUnlockInfoQueryWnd, CUnlockLogManager> {
protected:
    static void Add(int unlockType, int deviceType, int64_t t, const std::string& control, const std::string& url = "")
    {
        UnlockLogInfo u;
        u.UnlockType = unlockType;
        u.DeviceType = deviceType;
        u.OccurTime = t;
        u.ControlInfo = control;
        u.PictureUrl = url;
        std::snprintf(u.StorageServerGUIID, sizeof u.StorageServerGUIID, "%s", "store-1");
        ASSERT_TRUE(Log()->AddUnlockLog(u));
    }
};

TEST_F(UnlockLogTabTest, QueryListsNewestFirstWithTextsAndExportFollowsTheCount)
{
    Add(3, 1, Noon() + 10, "4711");
    Add(6, 6, Noon() + 30, "D-2");
    Add(12, 8, Noon() + 20, "D-3", "http://p/1.jpg");
    Add(1, 5, Noon() + 99999, "late");
    EXPECT_FALSE(Button("m_pbtnExport")->isEnabled());
    Span(Noon(), Noon() + 60);
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    ASSERT_EQ(Tab().Records().size(), 3u);
    EXPECT_EQ(Tab().Records()[0].ControlInfo, "D-2");
    EXPECT_EQ(Tab().Records()[2].ControlInfo, "4711");
    TesselGUIToolkit::CTreeViewModel* m = Tab().GetModel();
    ASSERT_EQ(m->rowCount(), 3);
    std::map<QString, QStringList> rows;
    for (int r = 0; r < 3; ++r)
        rows[m->index(r, 3).data().toString()] =
            QStringList{m->index(r, 1).data().toString(), m->index(r, 2).data().toString()};
    EXPECT_EQ(rows[QStringLiteral("4711")], (QStringList{QStringLiteral("Card"), QStringLiteral("Outdoor Device")}));
    // Type 6 devices and unlock types beyond 9 have no text.
    EXPECT_EQ(rows[QStringLiteral("D-2")], (QStringList{QStringLiteral("BlueTooth"), QString()}));
    EXPECT_EQ(rows[QStringLiteral("D-3")], (QStringList{QString(), QStringLiteral("Acs Device")}));
    EXPECT_TRUE(Button("m_pbtnExport")->isEnabled());

    // Start equal to end is refused; the table stays.
    Span(Noon(), Noon());
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    EXPECT_EQ(LastNotice(), QStringLiteral("The start time can't be later than or equal to end time."));
    EXPECT_EQ(m->rowCount(), 3);

    // An empty span empties the table and Export.
    Span(Noon() - 100, Noon() - 50);
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(Button("m_pbtnExport")->isEnabled());

    Tab().SetOperRight(false);
    EXPECT_FALSE(Button("m_pbtnQuery")->isEnabled());
    Tab().SetOperRight(true);
    EXPECT_TRUE(Button("m_pbtnExport")->isEnabled());
}

// A door opened at the site's door station comes back as an unlock of an outdoor device: the
// Open Door Log's "Outdoor Device" filter finds it.
TEST_F(UnlockLogTabTest, AnUnlockAtTheDoorStationIsFoundByTheOutdoorDeviceFilter)
{
    Site::SiteLayout spec;
    spec.devices = {Site::MakeDevice("DOOR-1", "Door Station", "DoorStation"),
                    Site::MakeDevice("CTRL-1", "Controller", "AccessController")};
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(spec);
    Viewhub::CSiteDeviceManager devices;
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    controller->SetZebDeviceManager(&devices);
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(&devices);
    TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::CreateInstance(nullptr);
    // Whatever ends the case, the log lets go of the host before the host's objects go.
    const std::shared_ptr<void> cleanup(nullptr, [this, controller](void*) {
        StopLog();
        TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::DestroyInstance();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        controller->SetZebDeviceManager(nullptr);
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Site::CSite::Instance().Reset();
        Quillon::Testing::ResetIntercom();
    });
    StartLog(); // joins the listener
    {
        Viewhub::CSiteAlarmFeed feed(controller);
        feed.FollowIntercomUnlocks(true);
        ASSERT_TRUE(Keel::CSingleton<CVideoIntercomSDK>::Instance()->SendUnlockCommand(
            Site::CSite::Instance().LoginIdOf("DOOR-1"), 1, 1));
        std::vector<UnlockLogInfo> all;
        ASSERT_TRUE(DoorwardTest::WaitUntil([&] {
            all.clear();
            Log()->GetAllUnlockLogs(all);
            return all.size() == 1u;
        }));
        feed.FollowIntercomUnlocks(false);
    }
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    Span(now - 3600, now + 3600);
    Tab().show();
    auto* deviceType = Tab().findChild<QComboBox*>(QStringLiteral("m_pcbDeviceType"));
    ASSERT_TRUE(deviceType);
    ASSERT_TRUE(DoorwardTest::PickInPopup(deviceType, QStringLiteral("Outdoor Device")));
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    ASSERT_EQ(Tab().Records().size(), 1u);
    EXPECT_STREQ(Tab().Records()[0].DeviceGUIID, "DOOR-1");
    EXPECT_EQ(Tab().GetModel()->index(0, 2).data().toString(), QStringLiteral("Outdoor Device"));
}

TEST_F(UnlockLogTabTest, SnapshotClickAsksTheHostOrSaysThereIsNone)
{
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    Add(3, 1, Noon() + 1, "no picture");
    Add(3, 1, Noon() + 2, "with picture", "http://p/9.jpg");
    Span(Noon(), Noon() + 60);
    std::vector<std::pair<std::string, std::string>> spy;
    QObject::connect(controller, &CPublicClientController::SignalShowAlarmPicture,
                     [&](std::string server, std::string url) { spy.emplace_back(server, url); });
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    TesselGUIToolkit::CTreeViewModel* m = Tab().GetModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        const bool has = m->index(r, 3).data().toString() == QStringLiteral("with picture");
        const size_t before = T::Notices().size();
        Tab().OnClickAction(m->index(r, 4), static_cast<TesselGUIToolkit::CItemDataRole>(0));
        Tab().OnClickAction(m->index(r, 3), static_cast<TesselGUIToolkit::CItemDataRole>(436)); // not column 4
        if (has) {
            ASSERT_EQ(spy.size(), 1u);
            EXPECT_EQ(spy[0].first, "store-1");
            EXPECT_EQ(spy[0].second, "http://p/9.jpg");
        } else {
            ASSERT_EQ(T::Notices().size(), before + 1);
            EXPECT_EQ(T::Notices().back().text, QStringLiteral("Picture does not exist."));
        }
    }
    EXPECT_EQ(spy.size(), 1u);
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

TEST_F(UnlockLogTabTest, ExportNamesLengthsAndFiles)
{
    Add(3, 1, Noon() + 1, "4711");
    Span(Noon(), Noon() + 60);
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    const QString folder = Folder();
    CheckExports(ExportNameRows(folder, QStringLiteral("log"), "Export unlock information succeed."),
                 CUnlockInfoQueryWnd::SetSaveFileHookForTesting,
                 [](const QString& path) { return QFile::exists(path); });
    EXPECT_FALSE(QFile::exists(LongBase(folder) + QStringLiteral("b.csv")));
}

TEST_F(UnlockLogTabTest, TheControllerWritesTheCellRuleAndReportsFailures)
{
    const QString folder = Folder();
    const int64_t t = Noon();
    const QByteArray when = QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    const QByteArray header = "Time,Unlock Type,Device Type,Card No. / Device No.\r\n";
    auto record = [&](int u, int d, const std::string& c) {
        UnlockLogInfo r;
        r.UnlockType = u;
        r.DeviceType = d;
        r.OccurTime = t;
        r.ControlInfo = c;
        return r;
    };
    {
        SCOPED_TRACE("plain fields stand as they are");
        UnlockInfoUtil::CUnlockCSVController c(nullptr);
        ASSERT_TRUE(c.Export(folder + QStringLiteral("plain.csv"), {record(3, 1, "4711"), record(8, 5, "D 9")}));
        EXPECT_EQ(Read(folder + QStringLiteral("plain.csv")),
                  header + when + ",Card,Outdoor Device,4711\r\n" + when + ",Face Unlock,Villa Outdoor Device,D 9\r\n");
    }
    {
        SCOPED_TRACE("commas, quotes, line feeds and formula starts read back field for field");
        const std::vector<std::string> tricky = {"12,34", "say \"hi\"", "two\nlines", "=1+2", "-5", "@x"};
        std::vector<UnlockLogInfo> records;
        for (const std::string& s : tricky)
            records.push_back(record(3, 1, s));
        UnlockInfoUtil::CUnlockCSVController c(nullptr);
        ASSERT_TRUE(c.Export(folder + QStringLiteral("tricky.csv"), records));
        const std::string text = Read(folder + QStringLiteral("tricky.csv")).toStdString();
        // Read by a standard CSV reader: the cells are as given, formula starts shown with the
        // apostrophe that keeps a spreadsheet from running them.
        const std::vector<std::vector<std::string>> parsed =
            DoorwardTest::ReadCsvWithPython(folder + QStringLiteral("tricky.csv"));
        ASSERT_EQ(parsed.size(), tricky.size() + 1);
        for (size_t i = 0; i < tricky.size(); ++i) {
            SCOPED_TRACE(tricky[i]);
            ASSERT_EQ(parsed[i + 1].size(), 4u) << i;
            std::string got = parsed[i + 1][3];
            // A line break inside a quoted field is kept as the file holds it.
            if (tricky[i] == "two\nlines") {
                EXPECT_TRUE(got == "two\nlines" || got == "two\r\nlines") << got;
            } else {
                EXPECT_EQ(got, Neutralised(tricky[i]));
            }
        }
        EXPECT_NE(text.find("'=1+2"), std::string::npos);
    }
    CheckHeaderAloneAndFailures<UnlockInfoUtil::CUnlockCSVController>(folder, header, record(3, 1, "4711"));
}

class CallLogTabTest : public CKeptLogTabTest<CDialInfoQueryWnd, CDialLogManager> {
protected:
    static void AddCall(int dial, int device, int64_t t, int duration, int bell, const std::string& person = "")
    {
        DialLogInfo c;
        c.DialType = dial;
        c.DeviceType = device;
        c.OccurTime = t;
        c.DurationTime = duration;
        c.BellTime = bell;
        std::snprintf(c.PersonID, sizeof c.PersonID, "%s", person.c_str());
        ASSERT_TRUE(Log()->AddDialLog(c));
    }
};

TEST_F(CallLogTabTest, QueryShowsTextsOfEveryKindAndExportsThem)
{
    PersonelInfo info;
    info.PersonelName = "Lee, Ann";
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->AddPersonel(info);
    ASSERT_TRUE(person);
    AddCall(3, 1, Noon() + 1, -1, 12, person->GetPersonelID());
    AddCall(1, 6, Noon() + 2, 0, 3);
    AddCall(9, 8, Noon() + 3, 40, 2);
    AddCall(2, 2, Noon() + 4, 5, 1, "nobody");
    Span(Noon(), Noon() + 60);
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    ASSERT_EQ(Tab().Records().size(), 4u); // "All Device" takes types 2, 6 and 8 too
    TesselGUIToolkit::CTreeViewModel* m = Tab().GetModel();
    std::map<QString, QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << m->index(r, c).data().toString();
        rows[cells[1]] = cells;
    }
    auto at = [](int64_t t) {
        return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    };
    EXPECT_EQ(rows[at(Noon() + 1)][0], QStringLiteral("Missed"));
    EXPECT_EQ(rows[at(Noon() + 1)][2], QStringLiteral("Ring 12 second(s)"));
    EXPECT_EQ(rows[at(Noon() + 1)][5], QString::fromStdString(person->GetFullPathName()));
    EXPECT_EQ(rows[at(Noon() + 2)][2], QStringLiteral("Duration 0 second(s)"));
    EXPECT_EQ(rows[at(Noon() + 2)][3], QString()); // device type 6
    EXPECT_EQ(rows[at(Noon() + 3)][0], QString()); // dial type 9
    EXPECT_EQ(rows[at(Noon() + 4)][5], QString()); // a person not kept
    EXPECT_EQ(rows[at(Noon() + 4)][4], QString()); // no host device manager
    EXPECT_TRUE(Button("m_pbtnExport")->isEnabled());

    const QString folder = Folder();
    CDialInfoQueryWnd::SetSaveFileHookForTesting([&] { return folder + QStringLiteral("calls.CSV"); });
    QTest::mouseClick(Button("m_pbtnExport"), Qt::LeftButton);
    EXPECT_EQ(LastNotice(), QStringLiteral("Export dial information succeed."));
    const QByteArray text = Read(folder + QStringLiteral("calls.CSV.csv"));
    EXPECT_TRUE(text.startsWith("Dial Type,Time,Duration,Device Type,Device Name,Orgnization Name\r\n"));
    // The name with a comma is one quoted field; the newest call comes first.
    const QByteArray path = QByteArray("\"") + person->GetFullPathName().c_str() + "\"";
    EXPECT_NE(text.indexOf(path), -1) << text.constData();
    EXPECT_LT(text.indexOf(at(Noon() + 4).toUtf8()), text.indexOf(at(Noon() + 1).toUtf8()));

    // Start equal to end is refused; after a clear the export writes the header alone.
    Span(Noon(), Noon());
    QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton);
    EXPECT_EQ(LastNotice(), QStringLiteral("The start time can't be later than or equal to end time."));
    EXPECT_EQ(m->rowCount(), 4);
    Tab().OnSlotClear();
    CDialInfoQueryWnd::SetSaveFileHookForTesting([&] { return folder + QStringLiteral("empty"); });
    QTest::mouseClick(Button("m_pbtnExport"), Qt::LeftButton);
    EXPECT_EQ(Read(folder + QStringLiteral("empty.csv")),
              QByteArray("Dial Type,Time,Duration,Device Type,Device Name,Orgnization Name\r\n"));
    const QString longPath = folder + QString(219 - folder.size() - 4, QLatin1Char('c')) + QStringLiteral(".csv");
    CDialInfoQueryWnd::SetSaveFileHookForTesting([&] { return longPath; });
    QTest::mouseClick(Button("m_pbtnExport"), Qt::LeftButton);
    EXPECT_EQ(LastNotice(), QStringLiteral("The file path should be less than 219 characters.Exporting failed."));
    EXPECT_FALSE(QFile::exists(longPath));
    DialInfoUtil::CDialCSVController full(nullptr);
    EXPECT_FALSE(full.Export(QStringLiteral("/dev/full"), Tab().Records()));
    EXPECT_EQ(full.GetError(), QStringLiteral("Export template file failed."));
}

} // namespace
