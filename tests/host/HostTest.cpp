#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProcessExit.h"

#include "Keel/DataFolderLock.h"
#include "PythonReader.h"
#include "Rowvault/SQLite3Conn.h"
#include "ScopedUmask.h"
#include "TempHome.h"
#include "Viewhub/DBSchema.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The key of the module's databases in the host's runs, so that the test can read and write
// them.
const char kDBKey[] = "host-test-key";
const char kController1[] = "{5E1A0001-0000-4000-8000-000000000001}";
const char kController2[] = "{5E1A0002-0000-4000-8000-000000000002}";

using DoorwardTest::HostRun;

// The host's environment; without the test's database key the module makes its own key file.
QProcessEnvironment HostEnvironment(bool testKey)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (testKey)
        env.insert(QStringLiteral("DOORWARD_DB_KEY"), QString::fromLatin1(kDBKey));
    else
        env.remove(QStringLiteral("DOORWARD_DB_KEY"));
    return env;
}

HostRun RunHost(const QStringList& args, bool testKey = true)
{
    return DoorwardTest::RunHostProgram(args, HostEnvironment(testKey));
}

class HostTest : public DoorwardTest::CTempHomeTest {
protected:
    QStringList Args(const QString& plugin, const QString& mode = QStringLiteral("--smoke")) const
    {
        return {mode, QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), plugin};
    }
    QStringList CheckArgs() const
    {
        return Args(DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"), QStringLiteral("--check"));
    }
    std::string DBPath() const { return m_home.PathUtf8() + "Doorward"; }
    // A database as an older client left it: every current table, the rows of sql, and door
    // 2 (resource 102) of device in access group g-1.
    void WriteDatabase(const std::string& sql, const std::string& device) const
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(DBPath(), true, kDBKey);
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            conn.Execute(decl.createSql);
        conn.Execute(sql);
        conn.Execute("INSERT INTO AccessGroupObject VALUES ('g-1', 102, ?, 1)", {Rowvault::CSQLite3Value(device)});
    }

    // One person, Ann (p-1), with card 1001 in an access group on door 2 of controller 1 of
    // the default site.
    void WriteOneCardGroup() const
    {
        WriteDatabase("INSERT INTO Unit VALUES('name', 'Doorward'); INSERT INTO Unit VALUES('version', '2.6.1.0');"
                      "INSERT INTO Orgnization (OrgID, OrgParentID, OrgName, OrgLevel, ID) "
                      "VALUES ('org-1', '', 'Head office', 1, 0);"
                      "INSERT INTO Personel (PersonelID, PersonelOrgID, PersonelName, CredentialsNo, PersonelPhone, "
                      "PersonelEmail) VALUES ('p-1', 'org-1', 'Ann', '', '', '');"
                      "INSERT INTO CardTable (CardID, CardHolderID, CardNo, CardPassword, EffectiveDate, ExpireDate) "
                      "VALUES ('c-1', 'p-1', '1001', '', 0, 0);"
                      "INSERT INTO AccessGroup (AcessGroupID, GroupName, PlanTemplate, DownloadStatus) "
                      "VALUES ('g-1', 'Staff', 'no-template', 1);"
                      "INSERT INTO AccessGroupPersonel VALUES ('g-1', 'p-1');",
                      kController1);
    }

    // Every row of sql on the database file, columns joined by "|", appended to rows.
    static void AppendRows(const std::string& path, const std::string& sql,
                           const std::vector<Rowvault::CSQLite3Value>& params, std::vector<std::string>& rows)
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, kDBKey);
        Rowvault::CSQLite3Recordset rs;
        conn.Query(sql, params, rs);
        for (; !rs.IsEOF(); rs.Next()) {
            std::string row;
            for (int col = 0; col < rs.GetFieldCount(); ++col)
                row += (col ? "|" : "") + rs.GetString(col);
            rows.push_back(row);
        }
    }
    // Every row of sql on each of the module's event databases.
    std::vector<std::string> EventRows(const std::string& sql,
                                       const std::vector<Rowvault::CSQLite3Value>& params = {}) const
    {
        std::vector<std::string> rows;
        for (const QString& file : QDir(m_home.Path()).entryList({QStringLiteral("EventDB_*")}, QDir::Files))
            AppendRows(m_home.PathUtf8() + file.toStdString(), sql, params, rows);
        return rows;
    }
    // Every row of sql on the module's database.
    std::vector<std::string> Rows(const std::string& sql) const
    {
        std::vector<std::string> rows;
        AppendRows(DBPath(), sql, {}, rows);
        return rows;
    }
};

TEST_F(HostTest, RefusesWhatIsNotTheModule)
{
    const QString notAPlugin = m_home.Path() + QStringLiteral("notes.so");
    {
        QFile f(notAPlugin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text, not a library\n");
    }
    struct Row {
        const char* name;
        QString plugin;
        const char* message;
    };
    const Row rows[] = {
        {"missing file", m_home.Path() + QStringLiteral("nowhere/libDoorward.so"), "module not found"},
        {"not a plugin", notAPlugin, "is not a Qt plugin"},
        {"other interface id", DoorwardTest::BinDir() + QStringLiteral("/libFakeOtherIidPlugin.so"),
         "is not the Doorward module (its interface id is \"org.example.Other\")"},
        {"no host interface", DoorwardTest::BinDir() + QStringLiteral("/libFakeNoInterfacePlugin.so"),
         "does not serve the interface com.orvane.IClientAppPluginAPI/1.1.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HostRun r = RunHost(Args(row.plugin));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.message))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Loaded module")));
    }
}

TEST_F(HostTest, LoadsTheModuleAndReportsItsStart)
{
    const HostRun r = RunHost(Args(DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Data folder: ") + m_home.Path().chopped(1))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Site: Default site (8 devices)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Loaded module Doorward from"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("The module started."))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Start-up reported:"))) << r.out.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(HostTest, CheckStartsReportsAndStopsOnAFreshFolder)
{
    const HostRun r = RunHost(CheckArgs());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The default site's households come with a fresh folder, once the module made its database.
    EXPECT_TRUE(r.out.contains(QStringLiteral("The module started.\nA fresh data folder: the site's 3 households of "
                                              "\"Residents\" are in the module's database.\n"
                                              "Organisations: 1, persons: 3, cards: 0\nThe module stopped.\n")))
        << r.out.toStdString();
    EXPECT_EQ(std::vector<std::string>{Viewhub::DBSchema::kCurrentVersion},
              Rows("SELECT Value FROM Unit WHERE Key = 'version'"));
    // Each household is a person of the organisation bound to its own indoor station.
    EXPECT_EQ((std::vector<std::string>{"Flat 101|2|{5E1A0006-0000-4000-8000-000000000006}|Residents",
                                        "Flat 102|2|{5E1A0007-0000-4000-8000-000000000007}|Residents",
                                        "Flat 201|2|{5E1A0008-0000-4000-8000-000000000008}|Residents"}),
              Rows("SELECT PersonelName, BindDeviceType, BindDeviceID, OrgName FROM Personel "
                   "JOIN Orgnization ON Orgnization.OrgID = Personel.PersonelOrgID ORDER BY PersonelName"));
    // The module's own first start still made its defaults beside them.
    EXPECT_FALSE(Rows("SELECT week_time_name FROM ACCScheduleWeekPlan").empty());
    // Each has what the person dialog gives a new person: the next person number, born today,
    // hired from the start of today for ten years; the organisation is the first, root one.
    const QDate today = QDate::currentDate();
    const std::string born = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string hired = today.toString(QStringLiteral("yyyy-MM-dd 00:00:00|")).toStdString() +
                              today.addYears(10).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toStdString();
    EXPECT_EQ((std::vector<std::string>{"Flat 101|1|" + born + "|" + hired, "Flat 102|2|" + born + "|" + hired,
                                        "Flat 201|3|" + born + "|" + hired}),
              Rows("SELECT PersonelName, PersonelCode, PersonelBirthDate, HiredStartDate, HiredEndDate FROM Personel "
                   "ORDER BY PersonelName"));
    EXPECT_EQ((std::vector<std::string>{"Residents||1"}),
              Rows("SELECT OrgName, OrgParentID, OrgLevel FROM Orgnization"));

    // A folder that holds a database is not seeded again: an operator's deletions stay.
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(DBPath(), true, kDBKey);
        conn.Execute("DELETE FROM Personel WHERE PersonelName = 'Flat 102'");
    }
    const HostRun again = RunHost(CheckArgs());
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("A fresh data folder"))) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("Organisations: 1, persons: 2, cards: 0\n")))
        << again.out.toStdString();
    // Nor once the operator deleted every household and their organisation.
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(DBPath(), true, kDBKey);
        conn.Execute("DELETE FROM Personel; DELETE FROM Orgnization;");
    }
    const HostRun emptied = RunHost(CheckArgs());
    EXPECT_EQ(emptied.exitCode, 0) << emptied.err.toStdString();
    EXPECT_TRUE(emptied.out.contains(QStringLiteral("The module started.\nOrganisations: 0, persons: 0, cards: 0\n")))
        << emptied.out.toStdString();
}

// A database that an older host seeded (no mark) or that the operator filled holds an
// organisation already: the households are not added beside it.
TEST_F(HostTest, AFolderWhoseDatabaseHoldsAnOrganisationIsNotSeeded)
{
    WriteOneCardGroup();
    const HostRun r = RunHost(CheckArgs());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("A fresh data folder"))) << r.out.toStdString();
    EXPECT_EQ((std::vector<std::string>{"Ann"}), Rows("SELECT PersonelName FROM Personel"));
    EXPECT_TRUE(Rows("SELECT Value FROM Unit WHERE Key = 'SiteHouseholds'").empty());
}

// The first start killed at any moment (the key file, the database, the households being
// written) leaves a folder that the next start takes up: it starts, and holds the households
// exactly once. Nothing of a killed key-file write stays behind.
TEST_F(HostTest, AFirstStartKilledAtAnyMomentLeavesAFolderThatStartsWithTheHouseholdsOnce)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    // The kills spread over the time a whole first start takes on this machine now.
    QElapsedTimer whole;
    whole.start();
    ASSERT_EQ(RunHost(Args(module, QStringLiteral("--check")), false).exitCode, 0);
    const qint64 span = std::max<qint64>(whole.elapsed(), 100);
    constexpr int kKills = 100;
    int killedBeforeTheEnd = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int delayMs = static_cast<int>(span * kill / kKills);
        SCOPED_TRACE(delayMs);
        const QString dir = m_home.Path() + QStringLiteral("kill%1/").arg(kill);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QStringList args{QStringLiteral("--check"), QStringLiteral("--data"), dir, QStringLiteral("--module"),
                               module};
        QProcess first;
        first.setProgram(DoorwardTest::BinDir() + QStringLiteral("/doorward-host"));
        first.setArguments(args);
        first.setProcessEnvironment(HostEnvironment(false));
        first.start();
        ASSERT_TRUE(first.waitForStarted(60000));
        // Kills at set moments of the run, wherever it then is; a run that ended first is a
        // whole first start.
        if (!first.waitForFinished(delayMs)) {
            first.kill();
            ++killedBeforeTheEnd;
        }
        // A run that ended meanwhile is already finished.
        ASSERT_TRUE(first.state() == QProcess::NotRunning || first.waitForFinished(60000));
        const HostRun next = RunHost(args, false);
        ASSERT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
        EXPECT_TRUE(next.out.contains(QStringLiteral("Organisations: 1, persons: 3, cards: 0\n")))
            << next.out.toStdString();
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("doorward.keys.*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_GT(killedBeforeTheEnd, 0);
}

// The advanced configuration page reached through the page bar, as the operator reaches it:
// the host hands out the rights once it placed the main frame, so every tab's fields take
// input and its buttons press; with the configuration right refused the same fields refuse.
TEST_F(HostTest, TheAdvancedConfigTabsReachedThroughThePageBarFollowTheOperatorsRight)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    struct Row {
        const char* name;
        const char* steps;
        const char* refusal; // what the walk meets without the right
    };
    const Row rows[] = {
        {"a door of the device parameters",
         "page:AdvancedConfigFrame,row:m_pDeviceTreeWidget=Door 1,type:m_pLineEdit_DoorName= front,click:m_pSaveBtn",
         "no enabled field for \"type:m_pLineEdit_DoorName= front\""},
        {"a card reader's authentication",
         "page:AdvancedConfigFrame,tab:Card Reader Authentication,row:m_pTreeView=Door 1 Entry,m_pConfig",
         "no enabled button or tab \"m_pConfig\""},
        {"a controller's multiple authentication",
         "page:AdvancedConfigFrame,tab:Multiple Authentication,row:m_pDeviceTreeWidget=Access Controller 1,"
         "m_pAddBtn_Card",
         "no enabled button or tab \"m_pAddBtn_Card\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Refused first: the granted walk saves, and the site keeps a renamed door's name.
        for (const bool granted : {false, true}) {
            SCOPED_TRACE(granted ? "granted" : "refused");
            QStringList args{QStringLiteral("--data"),
                             m_home.Path(),
                             QStringLiteral("--module"),
                             module,
                             QStringLiteral("--no-sync-event"),
                             QStringLiteral("--text-report"),
                             m_home.Path() + QStringLiteral("texts.tsv"),
                             QStringLiteral("--dialog"),
                             QString::fromLatin1(row.steps)};
            if (!granted)
                args << QStringLiteral("--refuse-right") << QStringLiteral("7");
            const HostRun r = RunHost(args);
            if (granted) {
                EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
            } else {
                EXPECT_EQ(r.exitCode, 2) << r.out.toStdString() << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(QString::fromLatin1(row.refusal))) << r.err.toStdString();
            }
        }
    }
}

// The Help road: a click on the add-person guide's picture shows the 1502 x 601 picture and the
// guide's window grows to hold it within its screen: on the offscreen platform, whose only
// screen is 800 x 600, the window takes that screen, its steps scroll and its buttons stay shown.
// A second click brings the window back to its size and place; the road prints no warning, also
// when the guide closes and its pages are destroyed.
TEST_F(HostTest, TheGuideWindowFollowsItsPagesLargePicture)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    const QString report = m_home.Path() + QStringLiteral("texts.tsv");
    const auto guideAt = [&](const char* steps, QString& err) {
        const HostRun r =
            RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module,
                     QStringLiteral("--no-sync-event"), QStringLiteral("--size"), QStringLiteral("1600x1000"),
                     QStringLiteral("--page"), QStringLiteral("ScheduleFrame"), QStringLiteral("--text-report"), report,
                     QStringLiteral("--screenshot"), m_home.Path() + QStringLiteral("guide.png"),
                     QStringLiteral("--dialog"), QString::fromLatin1(steps)});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        err = r.err;
        const QRegularExpressionMatch m =
            QRegularExpression(
                QStringLiteral("the dialog \"Access Control Guide\" at ([-0-9]+),([-0-9]+) ([0-9]+)x([0-9]+)"))
                .match(r.out);
        EXPECT_TRUE(m.hasMatch()) << r.out.toStdString();
        return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    };
    // The guide's rows of the text report: kind, where and their room (need, room, need high,
    // room high).
    const auto guideRows = [&](const char* kind) {
        QFile file(report);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << report.toStdString();
        std::vector<QList<QByteArray>> rows;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() > 5 && fields[0] == kind && fields[1].startsWith("CGuideWindow/"))
                rows.push_back(fields);
        }
        return rows;
    };
    // The step buttons the guide shows.
    const auto shownButtons = [&] {
        QStringList buttons;
        for (const QList<QByteArray>& fields : guideRows("button"))
            if (fields[1].startsWith("CGuideWindow/Guide"))
                buttons << QString::fromUtf8(fields[1].mid(int(sizeof "CGuideWindow/") - 1));
        return buttons;
    };
    // The picture the step shows at its size: its pixels and the room its label gives them.
    const auto shownPicture = [&] {
        QStringList pictures;
        for (const QList<QByteArray>& fields : guideRows("picture"))
            if (fields[1].endsWith("/label_5"))
                pictures << QStringLiteral("%1x%2 in %3x%4")
                                .arg(fields[2].toInt())
                                .arg(fields[4].toInt())
                                .arg(fields[3].toInt())
                                .arg(fields[5].toInt());
        return pictures;
    };
    QString err;
    const QRect small = guideAt("page:Help Interface", err);
    EXPECT_FALSE(err.contains(QStringLiteral("QComboBox::setModel"))) << err.toStdString();
    const QRect large = guideAt("page:Help Interface,click:label_5", err);
    EXPECT_FALSE(err.contains(QStringLiteral("QComboBox::setModel"))) << err.toStdString();
    // The picture with its margins is wider and higher than the screen: the window lies within
    // the screen, the picture scrolls inside it, and the buttons below the steps stay shown.
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(large))
        << large.x() << "," << large.y() << " " << large.width() << "x" << large.height();
    EXPECT_EQ((QStringList{QStringLiteral("GuidePreviousBtn"), QStringLiteral("GuideNextBtn"),
                           QStringLiteral("GuideCancelBtn")}),
              shownButtons());
    EXPECT_EQ(QStringList{QStringLiteral("1502x601 in 1502x601")}, shownPicture())
        << "the large picture stands whole in the scrolled steps";
    EXPECT_EQ(small, guideAt("page:Help Interface,click:label_5,click:label_5", err));
}

// The households are persons as the module writes them: the module's own export of a fresh
// folder is taken back whole by its import ("Importing succeed!", no line refused), and a household is modified without
// inventing a person number.
// An organisation bound to two door stations on the organisation page stays bound to both when
// the guide's add-person step shows, once and again: the step binds only what the operator picks.
TEST_F(HostTest, ShowingTheAddPersonStepLeavesBothDoorStationsOfAnOrganisationBound)
{
    QFile defaults(QStringLiteral(DOORWARD_SITE_FILE));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    QJsonObject site = QJsonDocument::fromJson(defaults.readAll()).object();
    QJsonArray devices = site.value(QStringLiteral("devices")).toArray();
    devices.append(QJsonObject{{"guid", "{5E1A0009-0000-4000-8000-000000000009}"},
                               {"name", "Door Station Two"},
                               {"kind", "DoorStation"},
                               {"address", "10.0.0.22"},
                               {"port", 8000},
                               {"doors", QJsonArray{}}});
    site.insert(QStringLiteral("devices"), devices);
    const QString file = m_home.Path() + QStringLiteral("two-stations.json");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(site).toJson());
    }
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    const auto run = [&](const char* page, const char* steps) {
        const HostRun r = RunHost(
            {QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module, QStringLiteral("--site"),
             file, QStringLiteral("--client-language"), QStringLiteral("1"), QStringLiteral("--no-sync-event"),
             QStringLiteral("--page"), QString::fromLatin1(page), QStringLiteral("--text-report"),
             m_home.Path() + QStringLiteral("texts.tsv"), QStringLiteral("--dialog"), QString::fromLatin1(steps)});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    };
    const std::vector<std::string> both = {"Residents|{5E1A0003-0000-4000-8000-000000000003}",
                                           "Residents|{5E1A0009-0000-4000-8000-000000000009}"};
    const std::string bound = "SELECT OrgName, OutDoorDevGuid FROM OrgnizationBindDevTable JOIN Orgnization ON "
                              "Orgnization.OrgID = OrgnizationBindDevTable.OrgnizationGuid ORDER BY OutDoorDevGuid";
    run("OrgnizationFrame",
        "row:m_pOrgniztionTree=Residents,wait:uiSceneSelect,click:m_pLabelHouse,ConfirmBtn,CloseBtn,"
        "m_pBtnBindDev,tick:m_pDeviceTable=Door Station,tick:m_pDeviceTable=Door Station Two,"
        "ConfirmBtn");
    ASSERT_EQ(both, Rows(bound)) << "bound on the organisation page";
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        run("ScheduleFrame", "page:Help Interface");
        EXPECT_EQ(both, Rows(bound));
    }
}

TEST_F(HostTest, TheSeededHouseholdsGoOutAndBackThroughThePersonExportAndAreModifiedAsTheyAre)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    const QString report = m_home.Path() + QStringLiteral("import.tsv");
    const HostRun r =
        RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module,
                 QStringLiteral("--no-sync-event"), QStringLiteral("--page"), QStringLiteral("OrgnizationFrame"),
                 QStringLiteral("--text-report"), report, QStringLiteral("--dialog"),
                 QStringLiteral("row:m_pOrgniztionTree,wait:uiSceneSelect,ConfirmBtn,m_pBtnExport,m_pButton_1,"
                                "type:m_pLineEdit={data}/,ConfirmBtn,m_pBtnImport,m_pButton_1,"
                                "type:m_pLineEdit={data}/Person Information.csv,ConfirmBtn,wait:COperationResultDlg")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The file as an outside reader sees it: the three households, each with its person number,
    // organisation, birth date and hire dates.
    const std::vector<std::vector<std::string>> csv =
        DoorwardTest::ReadCsvWithPython(m_home.Path() + QStringLiteral("Person Information.csv"));
    const QDate today = QDate::currentDate();
    const std::string dates = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "|" +
                              today.toString(QStringLiteral("yyyy-MM-dd 00:00:00|")).toStdString() +
                              today.addYears(10).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toStdString();
    std::vector<std::string> persons;
    for (const std::vector<std::string>& row : csv) {
        if (row.size() > 16 && row[2].rfind("Flat ", 0) == 0)
            persons.push_back(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[6] + "|" + row[15] + "|" + row[16]);
    }
    EXPECT_EQ((std::vector<std::string>{"1|Residents|Flat 101|" + dates, "2|Residents|Flat 102|" + dates,
                                        "3|Residents|Flat 201|" + dates}),
              persons);
    // Every line taken back, none refused.
    QFile texts(report);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    const QByteArray shown = texts.readAll();
    EXPECT_TRUE(shown.contains("\tImporting succeed!\t")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Line ")) << shown.toStdString();
    EXPECT_EQ((std::vector<std::string>{"Flat 101|1", "Flat 102|2", "Flat 201|3"}),
              Rows("SELECT PersonelName, PersonelCode FROM Personel ORDER BY PersonelName"));

    // After a restart, Flat 101 is renamed in the person dialog, its number left as it is.
    const HostRun modify = RunHost(
        {QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module, QStringLiteral("--no-sync-event"),
         QStringLiteral("--page"), QStringLiteral("OrgnizationFrame"), QStringLiteral("--dialog"),
         QStringLiteral("row:m_pOrgniztionTree=Residents,row:m_pPersonelTable=Flat 101,m_pBtnEditPersonel,"
                        "type:m_pEditName= East,ConfirmBtn"),
         QStringLiteral("--text-report"), report});
    ASSERT_EQ(modify.exitCode, 0) << modify.out.toStdString() << modify.err.toStdString();
    EXPECT_EQ((std::vector<std::string>{"Flat 101 East|1", "Flat 102|2", "Flat 201|3"}),
              Rows("SELECT PersonelName, PersonelCode FROM Personel ORDER BY PersonelName"));
}

// The person page's dialogs name their controls as their forms do, so a step can reach a field
// by its name: in the batch-add dialog the host types start 5 and end 3, and OK leaves the dialog
// open with the tip that the range is wrong.
TEST_F(HostTest, ThePersonDialogsControlsGoByTheirFormsNames)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    const QString report = m_home.Path() + QStringLiteral("texts.tsv");
    struct Row {
        const char* name;
        const char* steps; // after the organisation tree's first row and the scene question
        const char* dialog;
        std::vector<std::pair<const char*, const char*>> shown; // control name, its text
    };
    const Row rows[] = {
        {"batch add",
         "row:m_pOrgniztionTree=Residents,row:m_pPersonelTable,m_pBtnBatchPersonel,type:m_pSpinBoxStart=5,"
         "type:m_pSpinBoxEnd=3,click:ConfirmBtn",
         "uiBatchPersonel",
         {{"label", "Personel ID"},
          {"label_3", "From "},
          {"m_pSpinBoxStart", "5"},
          {"label_4", "To"},
          {"m_pSpinBoxEnd", "3"},
          {"label_2", "Select the fields to copy"},
          {"m_pLabelTip", "The personel ID is not correct."}}},
        {"adjust organisation",
         "row:m_pOrgniztionTree=Residents,row:m_pPersonelTable,m_pBtnChangeOrg",
         "uiAdjustDepartment",
         {{"label_3", "Orgnization:"}}},
        {"import",
         "m_pBtnImport,m_pButton_1",
         "CImportStaffWidget",
         {{"label", "Please select the import file."},
          {"label_2", "Import File:"},
          {"label_import_model_", "DownLoad Staff Importing Model"}}},
        {"export",
         "m_pBtnExport,m_pButton_1",
         "CExportStaffWidget",
         {{"label", "Save Path:"}, {"label_2", "Please select the fielders to export."}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh data folder each, so that each asks the scene question.
        const QString data = m_home.Path() + QString::fromLatin1(row.dialog) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(data));
        const HostRun r = RunHost(
            {QStringLiteral("--data"), data, QStringLiteral("--module"), module, QStringLiteral("--no-sync-event"),
             QStringLiteral("--page"), QStringLiteral("OrgnizationFrame"), QStringLiteral("--text-report"), report,
             QStringLiteral("--dialog"),
             QStringLiteral("row:m_pOrgniztionTree,wait:uiSceneSelect,ConfirmBtn,") + QString::fromLatin1(row.steps)});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        if (r.exitCode != 0)
            continue;
        // The dialog's texts as the report lists them: the control's name (the last part of its
        // place) and its text.
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << report.toStdString();
        const QByteArray prefix = QByteArray(row.dialog) + '/';
        std::vector<std::pair<std::string, std::string>> shown;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() > 6 && fields[1].startsWith(prefix))
                shown.emplace_back(fields[1].mid(fields[1].lastIndexOf('/') + 1).toStdString(),
                                   fields[6].toStdString());
        }
        // Each named control once, with its text, in the order of the row.
        std::vector<std::pair<std::string, std::string>> expected, found;
        for (const auto& [name, text] : row.shown) {
            expected.emplace_back(name, text);
            for (const auto& named : shown)
                if (named.first == name)
                    found.push_back(named);
        }
        EXPECT_EQ(expected, found);
    }
}

// A key file's temporary file left by a killed start goes at the next start; files that only
// look alike stay.
TEST_F(HostTest, AKilledKeyFileWritersTemporaryFileIsRemovedAtStart)
{
    for (const char* name : {"doorward.keys.Ab3xYz", "doorward.keys.bak", "doorward.keys.Ab3xYz7"}) {
        QFile f(m_home.Path() + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("db=0\n");
    }
    const HostRun r = RunHost(CheckArgs(), false);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ((QStringList{QStringLiteral("doorward.keys"), QStringLiteral("doorward.keys.Ab3xYz7"),
                           QStringLiteral("doorward.keys.bak")}),
              QDir(m_home.Path()).entryList({QStringLiteral("doorward.keys*")}, QDir::Files, QDir::Name));
}

TEST_F(HostTest, CheckUpgradesAnOlderDatabaseAndMigratesItsData)
{
    const std::string device = "{5E1A0001-0000-4000-8000-000000000001}";
    {
        // A database of 2.6.1.0 as an older client left it: the current tables, its own
        // version, the operator's scene, two organisations not numbered yet, one person with
        // one card in an access group on door 2 of a controller of the site (resource 102).
        WriteDatabase("INSERT INTO Unit VALUES('name', 'Doorward'); INSERT INTO Unit VALUES('version', '2.6.1.0');"
                      "INSERT INTO Unit VALUES('Scene', 'Resident');"
                      "INSERT INTO Orgnization (OrgID, OrgParentID, OrgName, OrgLevel, ID) "
                      "VALUES ('org-1', '', 'Head office', 1, 0), ('org-2', 'org-1', 'Branch', 2, 0);"
                      "INSERT INTO Personel (PersonelID, PersonelOrgID, PersonelName, CredentialsNo, PersonelPhone, "
                      "PersonelEmail) VALUES ('p-1', 'org-2', 'Ann', '', '', '');"
                      "INSERT INTO CardTable (CardID, CardHolderID, CardNo, CardPassword, EffectiveDate, ExpireDate) "
                      "VALUES ('c-1', 'p-1', '1001', '', 0, 0);"
                      "INSERT INTO AccessGroup (AcessGroupID, GroupName, PlanTemplate, DownloadStatus) "
                      "VALUES ('g-1', 'Staff', 'no-template', 1);"
                      "INSERT INTO AccessGroupPersonel VALUES ('g-1', 'p-1');",
                      device);
    }

    const HostRun r = RunHost(CheckArgs());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("The module started.\nOrganisations: 2, persons: 1, cards: 1\n")))
        << r.out.toStdString();

    EXPECT_EQ(std::vector<std::string>{Viewhub::DBSchema::kCurrentVersion},
              Rows("SELECT Value FROM Unit WHERE Key = 'version'"));
    EXPECT_EQ(std::vector<std::string>{"Resident"}, Rows("SELECT Value FROM Unit WHERE Key = 'Scene'"));
    EXPECT_EQ(std::vector<std::string>{}, Rows("SELECT Value FROM Unit WHERE Key = 'PendingMigrations'"));
    // "2.6.1.1": the card's state on the door's controller, door 2 as bit 1; "2.7.0.3": the
    // organisations numbered, the person following; "2.6.2.0" is not for this version.
    EXPECT_EQ(std::vector<std::string>{"c-1|g-1|" + device + "|1001|2,0,0,0|-1|2|0"},
              Rows("SELECT CardGuid, GroupGuid, DeviceGuid, CardNo, DoorRight, PlanIndex, DownStatus, RemoveFlag "
                   "FROM CardStatusTable"));
    EXPECT_EQ((std::vector<std::string>{"org-1|1", "org-2|2"}),
              Rows("SELECT OrgID, ID FROM Orgnization ORDER BY OrgID"));
    EXPECT_EQ(std::vector<std::string>{"2"}, Rows("SELECT ORGID FROM Personel"));
    EXPECT_EQ(std::vector<std::string>{"1"}, Rows("SELECT DownloadStatus FROM AccessGroup"));
}

TEST_F(HostTest, CheckReportsWhyTheModuleDidNotStart)
{
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(DBPath(), true, kDBKey);
        conn.Execute("CREATE TABLE Unit(Key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, Value LONGVARCHAR);"
                     "INSERT INTO Unit VALUES('name', 'Doorward'); INSERT INTO Unit VALUES('version', '9.0.0.0');");
    }
    const HostRun r = RunHost(CheckArgs());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.contains(QStringLiteral("The module did not start: InitDatabase error, msg: The version of the "
                                              "database Doorward (9.0.0.0) is newer than the current version")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("The module stopped.")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("Organisations:")));
}

TEST_F(HostTest, ARefusedImportShowsTheModulesReason)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string file = outside.path().toStdString() + "/Doorward";
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(file, false, std::string());
        conn.Execute("CREATE TABLE Unit(Key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, Value LONGVARCHAR);"
                     "INSERT INTO Unit VALUES('name', 'Doorward'); INSERT INTO Unit VALUES('version', '99999.0.0.0');");
    }
    QStringList args = CheckArgs();
    args << QStringLiteral("--import-db") << QString::fromStdString(file);
    const HostRun r = RunHost(args);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the module refused to import")) &&
                r.err.contains(QStringLiteral("(\"99999.0.0.0\") is not a version this module knows")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(m_home.Path() + QStringLiteral("maintain/Doorward")));
}

TEST_F(HostTest, RejectsABrokenSiteFile)
{
    struct Row {
        const char* name;
        const char* site;
        const char* message;
    };
    const Row rows[] = {
        {"device without guid", "{ \"devices\": [ { \"name\": \"no guid\" } ] }", "device 1 has no \"guid\""},
        {"groups not a list", "{ \"devices\": [], \"groups\": 3 }", "\"groups\" is not a list"},
        {"door not on the site",
         "{ \"devices\": [ { \"guid\": \"d-1\", \"doors\": [ { \"index\": 1, \"name\": \"Gate\" } ] } ],"
         "  \"groups\": [ { \"id\": 1, \"name\": \"G\", \"doors\": [ { \"id\": 5, \"device\": \"d-1\", "
         "\"door\": 2 } ] } ] }",
         "site group 1: door 2 of device d-1 is not on the site"},
        {"two groups of one id",
         "{ \"devices\": [], \"groups\": [ { \"id\": 1, \"name\": \"A\" }, { \"id\": 1, \"name\": \"B\" } ] }",
         "site group 2 has no id of its own"},
    };
    const QString site = m_home.Path() + QStringLiteral("site.json");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile f(site);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(row.site);
        }
        QStringList args = Args(DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"));
        args << QStringLiteral("--site") << site;
        const HostRun r = RunHost(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.message))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Loaded module")));
    }
}

TEST_F(HostTest, RefusalsSayWhyAndExitWithTheRefusalCode)
{
    struct Row {
        const char* name;
        std::function<void(const std::string& dir)> prepare;
        std::string reason;
    };
    Keel::CDataFolderLock holder;
    const Row rows[] = {
        {"damaged key file",
         [](const std::string& dir) {
             QFile f(QString::fromStdString(dir + "doorward.keys"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
         },
         "is damaged: it is empty"},
        {"a folder in the database's place",
         [](const std::string& dir) { ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "Doorward"))); },
         "Doorward is a folder, not a database file"},
        {"the folder held by another process",
         [&holder](const std::string& dir) {
             std::string reason;
             ASSERT_TRUE(holder.Acquire(dir, reason)) << reason;
         },
         "the data folder is in use by process " + std::to_string(::getpid())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string dir = m_home.PathUtf8() + "refusal" + std::to_string(&row - rows) + "/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
        row.prepare(dir);
        const HostRun r =
            RunHost({QStringLiteral("--check"), QStringLiteral("--data"), QString::fromStdString(dir),
                     QStringLiteral("--module"), DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so")});
        EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("The module did not start: InitDatabase error, msg: ")))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromStdString(row.reason))) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("file is encrypted or is not a database"))) << r.out.toStdString();
    }
    // A data folder that is a file is refused before the module loads.
    const QString file = m_home.Path() + QStringLiteral("a-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const HostRun r = RunHost({QStringLiteral("--check"), QStringLiteral("--data"), file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is a file, not a folder"))) << r.err.toStdString();
}

// An access-control file that cannot be the database (empty, or without the Unit table that
// names it) is left as it is, and the refusal names it, says what is wrong and what to do.
TEST_F(HostTest, ADamagedDatabaseFileIsNamedAndLeftAsItIs)
{
    struct Row {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* fault;
    };
    const Row rows[] = {
        {"an empty file",
         [](const std::string& path) {
             QFile f(QString::fromStdString(path));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "is empty: it holds no table and no data"},
        {"a database without its Unit table",
         [](const std::string& path) {
             Rowvault::CSQLite3Conn conn;
             conn.Open(path, true, kDBKey);
             conn.Execute("CREATE TABLE Personel (PersonelID TEXT); INSERT INTO Personel VALUES ('p-1');");
         },
         "has no Unit table"},
        {"a plain database without its Unit table",
         [](const std::string& path) {
             Rowvault::CSQLite3Conn conn;
             conn.Open(path, false, "");
             conn.Execute("CREATE TABLE Personel (PersonelID TEXT);");
         },
         "has no Unit table"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string dir = m_home.PathUtf8() + "damaged" + std::to_string(&row - rows) + "/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
        const std::string path = dir + "Doorward";
        row.make(path);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        for (int run = 0; run < 2; ++run) {
            const HostRun r =
                RunHost({QStringLiteral("--check"), QStringLiteral("--data"), QString::fromStdString(dir),
                         QStringLiteral("--module"), DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so")});
            EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
            const QString reason = QString::fromStdString("The database file " + path + " ") + row.fault;
            EXPECT_TRUE(r.out.contains(reason)) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QStringLiteral("Restore the database from its backup, or move the file away to "
                                                      "start with a new, empty database.")))
                << r.out.toStdString();
            EXPECT_FALSE(r.out.contains(QStringLiteral("no such table"))) << r.out.toStdString();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before) << "the file is left as it was, start after start";
            file.close();
        }
        // Moved away, the next start begins with a new database.
        ASSERT_TRUE(QFile::rename(QString::fromStdString(path), QString::fromStdString(path + ".damaged")));
        const HostRun fresh =
            RunHost({QStringLiteral("--check"), QStringLiteral("--data"), QString::fromStdString(dir),
                     QStringLiteral("--module"), DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so")});
        EXPECT_EQ(fresh.exitCode, 0) << fresh.out.toStdString() << fresh.err.toStdString();
    }
}

// Whatever the umask, every file that the module and the host make in the data folder is the
// owner's alone (0600) and every folder 0700, also in a data folder that others may list.
TEST_F(HostTest, EveryFileMadeInTheDataFolderIsTheOwnersAlone)
{
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const std::string dir = m_home.PathUtf8() + "modes" + std::to_string(mask) + "/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
        ASSERT_EQ(0, ::chmod(dir.c_str(), 0755));
        HostRun r;
        {
            const DoorwardTest::CScopedUmask umask(mask);
            r = RunHost({QStringLiteral("--check"), QStringLiteral("--data"), QString::fromStdString(dir),
                         QStringLiteral("--module"), DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"),
                         QStringLiteral("--generate-events"), QStringLiteral("6"), QStringLiteral("--download-all")});
        }
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        std::vector<std::string> seen;
        QDirIterator it(QString::fromStdString(dir),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const std::string path = it.next().toStdString();
            const QFileInfo info = it.fileInfo();
            seen.push_back(path.substr(dir.size()));
            EXPECT_EQ(DoorwardTest::ModeOf(path), info.isDir() && !info.isSymLink() ? 0700 : 0600) << path;
        }
        const auto has = [&](const std::string& prefix) {
            return std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        EXPECT_TRUE(has("Doorward")) << "the access-control database";
        EXPECT_TRUE(has("EventDB_")) << "the week's events";
        EXPECT_TRUE(has("doorward.keys"));
        EXPECT_EQ(DoorwardTest::ModeOf(dir), 0755) << "the operator's own folder keeps its mode";
    }
}

TEST_F(HostTest, ADataFolderNameThatIsNotUtf8IsKeptByteForByte)
{
    // Bytes that no text decoding keeps: QProcess would decode them, so the shell starts the host.
    const std::string dir = m_home.PathUtf8() + "caf\xe9-\xff";
    const std::string out = m_home.PathUtf8() + "out.txt";
    const std::string command = "DOORWARD_DB_KEY=" + std::string(kDBKey) + " '" + DoorwardTest::BinDir().toStdString() +
                                "/doorward-host' --check --data '" + dir + "' --module '" +
                                DoorwardTest::BinDir().toStdString() + "/libDoorward.so' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    struct stat st;
    EXPECT_EQ(0, ::stat((dir + "/Doorward").c_str(), &st)) << "the module's database is not in the folder named";
    EXPECT_EQ(0, ::stat((dir + "/doorward.keys").c_str(), &st));
    // No folder of a decoded name (a replacement character in place of the bytes) appeared.
    EXPECT_NE(0, ::access((m_home.PathUtf8() + "caf\xef\xbf\xbd-\xef\xbf\xbd").c_str(), F_OK));
}

TEST_F(HostTest, DownloadsEveryGroupToTheSimulatedSite)
{
    const std::string device = kController1;
    WriteOneCardGroup();
    QStringList args = CheckArgs();
    args << QStringLiteral("--download-all");
    const HostRun r = RunHost(args);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromStdString("Download progress: device " + device + ", 100%")))
        << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QString::fromStdString("Download result: group g-1, device " + device + ", state 0, code 0")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Download of group g-1 finished: succeeded\nThe download finished.")))
        << r.out.toStdString();
    EXPECT_EQ(std::vector<std::string>{"c-1|0|0"},
              Rows("SELECT CardGuid, DownStatus, RemoveFlag FROM CardStatusTable"));
    EXPECT_EQ(std::vector<std::string>{"g-1|2"}, Rows("SELECT AcessGroupID, DownloadStatus FROM AccessGroup"))
        << "the group is stored \"Download Succeeded\"";
}

// A group that reaches one controller of two ends partly succeeded, and is stored so ("Partial
// Succeeded"), as the Devices menu's road stores it; one that reaches none is stored failed.
TEST_F(HostTest, DownloadAllStoresTheGroupsStatuses)
{
    QFile defaults(QStringLiteral(DOORWARD_SITE_FILE));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QJsonObject site = QJsonDocument::fromJson(defaults.readAll()).object();
    struct Row {
        const char* name;
        std::vector<std::string> offline;
        const char* finished;
        const char* stored;
    };
    const Row rows[] = {
        {"one controller of two offline", {kController2}, "partly failed", "g-1|6"},
        {"both offline", {kController1, kController2}, "failed", "g-1|3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(m_home.Path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_home.Path()));
        QJsonObject changed = site;
        QJsonArray devices = changed.value(QStringLiteral("devices")).toArray();
        for (int i = 0; i < devices.size(); ++i) {
            QJsonObject d = devices[i].toObject();
            for (const std::string& guid : row.offline) {
                if (d.value(QStringLiteral("guid")).toString().toStdString() == guid)
                    d.insert(QStringLiteral("online"), false);
            }
            devices[i] = d;
        }
        changed.insert(QStringLiteral("devices"), devices);
        const QString file = m_home.Path() + QStringLiteral("site.json");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(changed).toJson());
        }
        WriteOneCardGroup();
        {
            Rowvault::CSQLite3Conn conn;
            conn.Open(DBPath(), true, kDBKey);
            conn.Execute("INSERT INTO AccessGroupObject VALUES ('g-1', 201, ?, 1)",
                         {Rowvault::CSQLite3Value(std::string(kController2))});
        }
        QStringList args = CheckArgs();
        args << QStringLiteral("--site") << file << QStringLiteral("--download-all");
        const HostRun r = RunHost(args);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Download of group g-1 finished: %1").arg(row.finished)))
            << r.out.toStdString();
        EXPECT_EQ(std::vector<std::string>{row.stored}, Rows("SELECT AcessGroupID, DownloadStatus FROM AccessGroup"));
    }
}

} // namespace

TEST_F(HostTest, ScreenshotShowsTheModulesMainFrameAndUnknownPagesAreListed)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    const QString shot = m_home.Path() + QStringLiteral("shot.png");
    const HostRun r = RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module,
                               QStringLiteral("--screenshot"), shot});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QImage image(shot);
    ASSERT_FALSE(image.isNull()) << r.out.toStdString();
    EXPECT_EQ(image.size(), QSize(1600, 1000));
    // The main frame's left tab bar (45 pixels wide) is darker than its page area.
    EXPECT_LT(qGray(image.pixel(20, 500)), qGray(image.pixel(800, 500)));
    // Every picture the pages ask for at their start is there.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Could not create pixmap"))) << r.err.toStdString();
    // Each of the seven tabs (45 x 45 from the top of the bar) shows a light icon of its own.
    int top = 0;
    while (top < image.height() && qGray(image.pixel(20, top)) > 100)
        ++top;
    std::vector<QImage> tabs;
    for (int i = 0; i < 7; ++i) {
        const QImage tab = image.copy(0, top + 45 * i, 44, 45);
        int light = 0;
        for (int y = 0; y < tab.height(); ++y)
            for (int x = 0; x < tab.width(); ++x)
                light += qGray(tab.pixel(x, y)) > 170 ? 1 : 0;
        EXPECT_GT(light, 20) << "tab " << i << " shows no icon";
        for (size_t j = 0; j < tabs.size(); ++j)
            EXPECT_NE(tab, tabs[j]) << "tabs " << j << " and " << i << " look the same";
        tabs.push_back(tab);
    }

    const HostRun unknown = RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module,
                                     QStringLiteral("--page"), QStringLiteral("NoSuchPage"),
                                     QStringLiteral("--screenshot"), m_home.Path() + QStringLiteral("none.png")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Help Interface"))) << unknown.err.toStdString();
    EXPECT_FALSE(QFile::exists(m_home.Path() + QStringLiteral("none.png")));

    const HostRun named =
        RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module, QStringLiteral("--page"),
                 QStringLiteral("Help Interface"), QStringLiteral("--screenshot"), shot, QStringLiteral("--size"),
                 QStringLiteral("1024x768")});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(QImage(shot).size(), QSize(1024, 768));
}

// The README's picture command, run as a new user runs it on a fresh data folder, writes what the
// README's picture shows: the same size and all but a few of its pixels alike (a changed text
// moves a few of them; another view, or a window drawn over it, most).
TEST_F(HostTest, TheReadmesPictureCommandWritesTheReadmesPicture)
{
    QFile readme(QStringLiteral(DOORWARD_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString start = QStringLiteral("QT_QPA_PLATFORM=offscreen scripts/run.sh ");
    QString command;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(start) && line.contains(QStringLiteral("--screenshot")))
            command = line.trimmed().mid(start.size());
    }
    ASSERT_FALSE(command.isEmpty()) << "no picture command in the README";
    const QRegularExpressionMatch picture =
        QRegularExpression(QStringLiteral("!\\[[^]]*\\]\\((docs/[^)]+\\.png)\\)")).match(text);
    ASSERT_TRUE(picture.hasMatch()) << "no picture in the README";
    const QImage shown(QStringLiteral(DOORWARD_SOURCE_DIR "/") + picture.captured(1));
    ASSERT_FALSE(shown.isNull());

    QStringList args = QProcess::splitCommand(command);
    const int file = args.indexOf(QStringLiteral("--screenshot")) + 1;
    ASSERT_GT(file, 0);
    ASSERT_LT(file, args.size());
    const QString written = m_home.Path() + args[file];
    args[file] = written;
    const HostRun r =
        RunHost(QStringList{QStringLiteral("--data"), m_home.Path() + QStringLiteral("fresh"),
                            QStringLiteral("--module"), DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so")} +
                args);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QImage image = QImage(written).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), shown.size());
    const QImage expected = shown.convertToFormat(QImage::Format_RGB32);
    qint64 differ = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            differ += image.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_LT(differ * 100, qint64(image.width()) * image.height()) << differ << " pixels differ";
}

// The help page's tab opens the host's first-use guide: its first step stores the person the
// operator entered, its last creates the access group and downloads it, and the guide closes
// once the download succeeded.
TEST_F(HostTest, TheHelpPagesGuideStoresThePersonAndDownloadsTheGroup)
{
    const QString report = m_home.Path() + QStringLiteral("texts.tsv");
    const HostRun r = RunHost(
        {QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"),
         DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"), QStringLiteral("--page"),
         QStringLiteral("ScheduleFrame"), QStringLiteral("--text-report"), report, QStringLiteral("--dialog"),
         QStringLiteral("page:Help Interface,type:m_pEditName=Guest,click:GuideNextBtn,type:m_pEditGroupName=Guests,"
                        "row:m_pPersonelTable1=Guest,click:m_pBtnAddPersonel,row:m_pDoorTable1=Door 1,"
                        "click:m_pBtnAddDoor,GuideFinishBtn,CloseBtn")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QFile texts(report);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    const QByteArray shown = texts.readAll();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains("CGuideWindow")) << "the guide stays open after its last step";
    EXPECT_EQ((std::vector<std::string>{"Guest|Residents"}),
              Rows("SELECT PersonelName, OrgName FROM Personel JOIN Orgnization ON Orgnization.OrgID = "
                   "Personel.PersonelOrgID WHERE PersonelName = 'Guest'"));
    EXPECT_EQ((std::vector<std::string>{"Guests"}), Rows("SELECT GroupName FROM AccessGroup"));
}

// The site's devices go on numbering where the last run on the data folder stopped, so two
// runs store no two events of one device under one serial number and lose none to the other.
TEST_F(HostTest, GeneratedPassagesGoOnNumberingAcrossHostStarts)
{
    for (int run = 1; run <= 2; ++run) {
        QStringList args = CheckArgs();
        args << QStringLiteral("--generate-events") << QStringLiteral("6");
        const HostRun r = RunHost(args);
        ASSERT_EQ(r.exitCode, 0) << "run " << run << r.out.toStdString() << r.err.toStdString();
    }
    std::vector<std::string> rows;
    for (const QString& file : QDir(m_home.Path()).entryList({QStringLiteral("EventDB_*")}, QDir::Files)) {
        Rowvault::CSQLite3Conn conn;
        conn.Open(m_home.PathUtf8() + file.toStdString(), true, kDBKey);
        Rowvault::CSQLite3Recordset rs;
        conn.Query("SELECT IdHost, SerialNo FROM ACCAlarm", rs);
        for (; !rs.IsEOF(); rs.Next())
            rows.push_back(rs.GetString(0) + "|" + rs.GetString(1));
    }
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
        const size_t ia = a.find('|'), ib = b.find('|');
        return std::make_pair(a.substr(0, ia), std::stoi(a.substr(ia + 1))) <
               std::make_pair(b.substr(0, ib), std::stoi(b.substr(ib + 1)));
    });
    std::vector<std::string> expected;
    for (const char* device : {"{5E1A0001-0000-4000-8000-000000000001}", "{5E1A0002-0000-4000-8000-000000000002}"}) {
        for (int serial = 1; serial <= 6; ++serial)
            expected.push_back(std::string(device) + "|" + std::to_string(serial));
    }
    EXPECT_EQ(rows, expected);
}

TEST_F(HostTest, GeneratedPassagesReachTheModuleAsLiveAlarmsAndAreStored)
{
    QStringList args = CheckArgs();
    args << QStringLiteral("--generate-events") << QStringLiteral("6");
    const HostRun r = RunHost(args);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Generated 6 access events.\n"))) << r.out.toStdString();
    const QStringList files = QDir(m_home.Path()).entryList({QStringLiteral("EventDB_*")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    Rowvault::CSQLite3Conn conn;
    conn.Open(m_home.PathUtf8() + files.front().toStdString(), true, kDBKey);
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT IdHost, SerialNo FROM ACCAlarm ORDER BY IdHost, SerialNo", rs);
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.Next())
        rows.push_back(rs.GetString(0) + "|" + rs.GetString(1));
    // Two access controllers with readers, three passages each, numbered by each device.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "{5E1A0001-0000-4000-8000-000000000001}|1", "{5E1A0001-0000-4000-8000-000000000001}|2",
                        "{5E1A0001-0000-4000-8000-000000000001}|3", "{5E1A0002-0000-4000-8000-000000000002}|1",
                        "{5E1A0002-0000-4000-8000-000000000002}|2", "{5E1A0002-0000-4000-8000-000000000002}|3"}));

    args = CheckArgs();
    args << QStringLiteral("--generate-events") << QStringLiteral("100001");
    const HostRun tooMany = RunHost(args);
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_TRUE(tooMany.err.contains(QStringLiteral("bad event count 100001"))) << tooMany.err.toStdString();
}

// A generated passage is a valid card at a reader: "Legal Card Authenticated" (0x30902, category
// 3, index 2), the reader's own direction (a door's first reader enters, its second exits), and
// a card the controller holds from the download, with its holder; a controller that holds no
// card uses made-up ones. Each card passes every reader in turn before the next card comes.
TEST_F(HostTest, GeneratedPassagesAreValidCardsOfTheControllersAtTheirReadersDirections)
{
    WriteOneCardGroup();
    QStringList args = CheckArgs();
    args << QStringLiteral("--download-all") << QStringLiteral("--generate-events") << QStringLiteral("8");
    const HostRun r = RunHost(args);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList files = QDir(m_home.Path()).entryList({QStringLiteral("EventDB_*")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    Rowvault::CSQLite3Conn conn;
    conn.Open(m_home.PathUtf8() + files.front().toStdString(), true, kDBKey);
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT IdHost, SerialNo, iEventCode, iMajor, iMinor, CardReaderName, iDirection, CardNo, CardHolder, "
               "IdCardHolder FROM ACCAlarm ORDER BY IdHost, SerialNo",
               rs);
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.Next()) {
        std::string row = rs.GetString(0) == kController1 ? "1" : rs.GetString(0) == kController2 ? "2" : "?";
        for (int col = 1; col < rs.GetFieldCount(); ++col)
            row += "|" + rs.GetString(col);
        rows.push_back(row);
    }
    const std::string passage = "|" + std::to_string(0x30902) + "|3|2|";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1|1" + passage + "Access Controller 1:Door 1 Entry|1|1001|Ann|p-1",
                        "1|2" + passage + "Access Controller 1:Door 1 Exit|2|1001|Ann|p-1",
                        "1|3" + passage + "Access Controller 1:Door 2 Entry|1|1001|Ann|p-1",
                        "1|4" + passage + "Access Controller 1:Door 2 Exit|2|1001|Ann|p-1",
                        "2|1" + passage + "Access Controller 2:Gate Entry|1|1000||",
                        "2|2" + passage + "Access Controller 2:Gate Exit|2|1000||",
                        "2|3" + passage + "Access Controller 2:Gate Entry|1|1001|Ann|p-1",
                        "2|4" + passage + "Access Controller 2:Gate Exit|2|1001|Ann|p-1",
                    }));
}

// The Devices menu's passages go on where the last ones left off, across clicks and across a
// restart: every reader of a controller in turn, both ways, and after each round of readers
// the next card the controller holds.
TEST_F(HostTest, PassagesFromTheDevicesMenuGoRoundReadersDirectionsAndCardsAcrossClicksAndRestarts)
{
    // Controllers that hold no card pass the made-up cards 1000, 1001, ...
    const QString menu = QStringLiteral("menu:Generate a passage at every access controller");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const HostRun r =
            RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"),
                     DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"), QStringLiteral("--no-sync-event"),
                     // Not the person page: its first-start scene choice would stand over the menu.
                     QStringLiteral("--page"), QStringLiteral("InformationFrame"), QStringLiteral("--text-report"),
                     m_home.Path() + QStringLiteral("texts.tsv"), QStringLiteral("--dialog"),
                     QStringList{menu, menu, menu}.join(QLatin1Char(','))});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }
    // The controllers by their number on the site.
    std::vector<std::string> rows = EventRows(
        "SELECT CASE IdHost WHEN ? THEN '1' WHEN ? THEN '2' ELSE '?' END, SerialNo, CardReaderName, iDirection, "
        "CardNo FROM ACCAlarm ORDER BY IdHost, SerialNo",
        {Rowvault::CSQLite3Value(std::string(kController1)), Rowvault::CSQLite3Value(std::string(kController2))});
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1|1|Access Controller 1:Door 1 Entry|1|1000",
                        "1|2|Access Controller 1:Door 1 Exit|2|1000",
                        "1|3|Access Controller 1:Door 2 Entry|1|1000",
                        "1|4|Access Controller 1:Door 2 Exit|2|1000",
                        "1|5|Access Controller 1:Door 1 Entry|1|1001",
                        "1|6|Access Controller 1:Door 1 Exit|2|1001",
                        "2|1|Access Controller 2:Gate Entry|1|1000",
                        "2|2|Access Controller 2:Gate Exit|2|1000",
                        "2|3|Access Controller 2:Gate Entry|1|1001",
                        "2|4|Access Controller 2:Gate Exit|2|1001",
                        "2|5|Access Controller 2:Gate Entry|1|1002",
                        "2|6|Access Controller 2:Gate Exit|2|1002",
                    }));
}

// A controller keeps the cards of a download across a host restart, as a real one keeps them
// across a power cut: the next run's passages carry the downloaded card with its holder, not a
// made-up one, with no download in between.
TEST_F(HostTest, ControllersKeepTheirDownloadedCardsAcrossAHostRestart)
{
    WriteOneCardGroup();
    QStringList download = CheckArgs();
    download << QStringLiteral("--download-all");
    const HostRun first = RunHost(download);
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    ASSERT_TRUE(first.out.contains(QStringLiteral("Download of group g-1 finished: succeeded")))
        << first.out.toStdString();

    QStringList passages = CheckArgs();
    passages << QStringLiteral("--generate-events") << QStringLiteral("2");
    const HostRun next = RunHost(passages);
    ASSERT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
    const std::vector<std::string> rows =
        EventRows("SELECT CardReaderName, CardNo, CardHolder FROM ACCAlarm WHERE IdHost = ?",
                  {Rowvault::CSQLite3Value(std::string(kController1))});
    EXPECT_EQ(rows, std::vector<std::string>{"Access Controller 1:Door 1 Entry|1001|Ann"});
}

// A card issued at the desk's card issuer is kept padded to 10 digits ("0020000002"); a reader
// of the controller it is downloaded to reads its value, so the desk's swipe by its number, with
// or without the zeros, passes with its holder, on the page and in the module's store. A card the
// controller does not hold is still an invalid card.
TEST_F(HostTest, ACardIssuedAtTheDeskPassesAtTheControllersReaderByItsNumberWithOrWithoutZeros)
{
    const QString report = m_home.Path() + QStringLiteral("texts.tsv");
    const HostRun r = RunHost(
        {QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"),
         DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"), QStringLiteral("--no-sync-event"),
         QStringLiteral("--page"), QStringLiteral("ScheduleFrame"), QStringLiteral("--text-report"), report,
         QStringLiteral("--dialog"),
         QStringLiteral("page:Help Interface,type:m_pEditName=Guest,m_pBtn_AddCard,click:m_pRadioUSB,click:m_pBtnRead,"
                        "desk:card=20000002,ConfirmBtn,click:GuideNextBtn,type:m_pEditGroupName=Guests,"
                        "row:m_pPersonelTable1=Guest,click:m_pBtnAddPersonel,row:m_pDoorTable1=Door 1,"
                        "click:m_pBtnAddDoor,GuideFinishBtn,CloseBtn,"
                        "desk:swipe=20000002@Access Controller 1/Door 1 Entry,"
                        "desk:swipe=0020000002@Access Controller 1/Door 1 Exit,"
                        "desk:swipe=4711@Access Controller 1/Door 1 Entry")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(std::vector<std::string>{"0020000002"}, Rows("SELECT CardNo FROM CardTable"));
    const std::string legal = std::to_string(0x30902);
    EXPECT_EQ(EventRows("SELECT SerialNo, iEventCode, CardReaderName, CardNo, CardHolder FROM ACCAlarm WHERE IdHost "
                        "= ? ORDER BY SerialNo",
                        {Rowvault::CSQLite3Value(std::string(kController1))}),
              (std::vector<std::string>{"1|" + legal + "|Access Controller 1:Door 1 Entry|0020000002|Guest",
                                        "2|" + legal + "|Access Controller 1:Door 1 Exit|0020000002|Guest",
                                        "3|" + std::to_string(0x30402) + "|Access Controller 1:Door 1 Entry|4711|"}));
    // The Access Event tab's rows, searched once the events are stored: the event's text and its
    // holder.
    const HostRun search =
        RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"),
                 DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"), QStringLiteral("--no-sync-event"),
                 QStringLiteral("--page"), QStringLiteral("InformationFrame"), QStringLiteral("--tab"),
                 QStringLiteral("Access Event"), QStringLiteral("--text-report"), report, QStringLiteral("--dialog"),
                 QStringLiteral("click:m_pSearchBtn,row:m_pTreeView=Invalid Card")});
    ASSERT_EQ(search.exitCode, 0) << search.out.toStdString() << search.err.toStdString();
    QFile texts(report);
    ASSERT_TRUE(texts.open(QIODevice::ReadOnly));
    QStringList events, holders;
    for (const QByteArray& line : texts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 7 || fields[0] != "item" || !fields[1].startsWith("QMainWindow/m_pTabAccessEvent/"))
            continue;
        if (fields[1].endsWith("/m_pTreeView:1"))
            events << QString::fromUtf8(fields[6]);
        else if (fields[1].endsWith("/m_pTreeView:2"))
            holders << QString::fromUtf8(fields[6]);
    }
    events.sort();
    EXPECT_EQ(events.join(QLatin1Char('|')).toStdString(),
              "Invalid Card|Legal Card Authenticated|Legal Card Authenticated");
    EXPECT_EQ(holders.join(QLatin1Char('|')).toStdString(), "Guest|Guest");
}

TEST_F(HostTest, AStationsCallIsCapturedWithTheCallWindowOverTheMainWindow)
{
    const QString module = DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
    // A folder whose operator chose the scene already, so that no scene question shows.
    const HostRun first = RunHost(CheckArgs());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(DBPath(), true, kDBKey);
        conn.Execute("UPDATE Unit SET Value = 'Resident' WHERE Key = 'Scene'");
    }
    const QString plain = m_home.Path() + QStringLiteral("plain.png");
    const HostRun before = RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module,
                                    QStringLiteral("--no-sync-event"), QStringLiteral("--screenshot"), plain});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();

    // Flat 101's indoor station calls: the picture waits for the call window.
    const QString shot = m_home.Path() + QStringLiteral("call.png");
    const HostRun r =
        RunHost({QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), module,
                 QStringLiteral("--no-sync-event"), QStringLiteral("--station-call"),
                 QStringLiteral("{5E1A0006-0000-4000-8000-000000000006}"), QStringLiteral("--screenshot"), shot});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QRegularExpression line(QStringLiteral("Screenshot: .*call\\.png \\(the window at (\\d+),(\\d+) 1600x1000; "
                                                 "the dialog \"([^\"]*)\" at (\\d+),(\\d+) (\\d+)x(\\d+)\\)"));
    const QRegularExpressionMatch m = line.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    EXPECT_EQ(QStringLiteral("Device call"), m.captured(3));
    const QPoint window(m.captured(1).toInt(), m.captured(2).toInt());
    const QRect dialog(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());

    const QImage withCall(shot);
    const QImage without(plain);
    ASSERT_FALSE(withCall.isNull());
    ASSERT_FALSE(without.isNull());
    // The whole main window is in the picture, and so is the call window.
    EXPECT_TRUE(QRect(QPoint(0, 0), withCall.size()).contains(QRect(window, QSize(1600, 1000))));
    ASSERT_TRUE(QRect(QPoint(0, 0), withCall.size()).contains(dialog)) << r.out.toStdString();
    ASSERT_GT(dialog.width() * dialog.height(), 0);
    // Where the call window stands the picture is not the plain window's.
    int differing = 0;
    int sampled = 0;
    for (int y = dialog.top(); y <= dialog.bottom(); y += 4) {
        for (int x = dialog.left(); x <= dialog.right(); x += 4) {
            ++sampled;
            const QPoint p(x, y);
            if (!without.rect().contains(p - window) || withCall.pixel(p) != without.pixel(p - window))
                ++differing;
        }
    }
    EXPECT_GT(differing, sampled / 2) << differing << " of " << sampled;
}
