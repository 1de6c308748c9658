/*
 * Checks the page that edits a weekly plan of reader modes and sends it to simulated access
 * controllers. The ReaderAuthTables tests call the page's static conversions between keywords,
 * device codes, day texts and sections, with no page or device. The other tests load a site of
 * three controllers, build a page with MakePage, choose a reader with Select, put a week into the
 * schedule frame with SetMonday and save. Results are read from three places: the plan the
 * simulated device keeps, the rows in the database, and the notices and questions shown to the
 * user.
 */
#include "ui/AdvancedConfig/ReaderAuthWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/Database/ParamsConfigSession.h"
#include "ui/AdvancedConfig/ReaderAuthModeButton.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/Schedule/TimeScheduleFrame.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CReaderAuthWidget;
using Doorward::TimeScheduleData;
using Doorward::TimeScheduleWeek;
namespace T = TesselGUIToolkit::Testing;

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// Times are seconds after midnight. QTime wraps at 86400, so an end of midnight would come out as
// 00:00; the full-day case below ends at 86340, which is 23:59.
TimeScheduleData Sec(int from, int to, int mode)
{
    return TimeScheduleData(QTime(0, 0).addSecs(from), QTime(0, 0).addSecs(to),
                            static_cast<TimeScheduleData::ScheduleItemType>(mode));
}

// Searches column 0 depth first, a row before its children, and returns the first match or an
// invalid index. Do not search for an empty value: a row that lacks the role reads as an empty
// string too and would match.
QModelIndex FindByRole(const QAbstractItemModel* model, int role, const QString& value,
                       const QModelIndex& parent = QModelIndex())
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data(role).toString() == value)
            return index;
        const QModelIndex below = FindByRole(model, role, value, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

TEST(ReaderAuthTables, ModeTableConversions)
{
    struct Row {
        const char* keyword;
        int mode;
        int code;
    };
    // Keywords are matched with their case: "face" is mode 14, while "Face" falls back to 0 like
    // any unknown word. Modes 0 and 1 have no device code and give -1.
    const Row rows[] = {{"invalid", 0, -1},
                        {"sleep", 1, -1},
                        {"swipecard", 3, 0},
                        {"swipecardandpassword", 2, 1},
                        {"face", 14, 11},
                        {"swipecardOrFaceOrPw", 24, 10},
                        {"employeeNoAndface", 21, 22},
                        {"Face", 0, -1},
                        {"", 0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword);
        EXPECT_EQ(row.mode, CReaderAuthWidget::ModeFromKeyword(row.keyword));
        EXPECT_EQ(row.code, CReaderAuthWidget::ModeToDeviceCode(row.mode));
        // Only real codes can make the round trip. Several modes share -1, and -1 converts to 100,
        // not back to the mode it came from.
        if (row.code >= 0)
            EXPECT_EQ(row.mode, CReaderAuthWidget::DeviceCodeToMode(row.code));
    }
    for (int code : {-1, 23, 99})
        EXPECT_EQ(100, CReaderAuthWidget::DeviceCodeToMode(code)) << code;
    // Mode 100 catches codes the table does not know and has no code itself, so an unknown device
    // code cannot be written back through this table.
    EXPECT_EQ(-1, CReaderAuthWidget::ModeToDeviceCode(100));
}

TEST(ReaderAuthTables, DayTextsReadAndWrite)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<TimeScheduleData> sections;
    };
    std::string nine;
    std::vector<TimeScheduleData> nineSections;
    // Builds the text and the expected sections side by side; i = 2 gives "7200,7800,3;". Nine
    // sections show that the reader of the text sets no limit of eight.
    for (int i = 0; i < 9; ++i) {
        nine += std::to_string(i * 3600) + "," + std::to_string(i * 3600 + 600) + ",3;";
        nineSections.push_back(Sec(i * 3600, i * 3600 + 600, 3));
    }
    // A part counts only once its semicolon closes it, so "0,28800,3" gives no section at all. A
    // closed part with other than three pieces still yields a section, but a zero one from 00:00
    // to 00:00 with mode 0, so the number of sections matches the number of closed parts.
    const Row rows[] = {
        {"two sections", "0,28800,3;28800,64800,2;", {Sec(0, 28800, 3), Sec(28800, 64800, 2)}},
        {"empty", "", {}},
        {"a part of one piece", "0,28800,3;5;", {Sec(0, 28800, 3), Sec(0, 0, 0)}},
        {"no final separator", "0,28800,3", {}},
        {"four pieces", "1,2,3,4;", {Sec(0, 0, 0)}},
        {"nine sections", nine, nineSections},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.sections, CReaderAuthWidget::DayTextToSections(row.text));
    }
    EXPECT_EQ("0,28800,3;28800,64800,2;",
              CReaderAuthWidget::SectionsToDayText({Sec(0, 28800, 3), Sec(28800, 64800, 2)}));
    TimeScheduleWeek week;
    // Day keys start with Monday at 0 and end with Sunday at 6. Key 7 is filled below so that a
    // conversion that ran one day too far would be caught.
    week.insert(0, {Sec(28800, 43200, 14)});
    for (int d = 1; d < 7; ++d)
        week.insert(d, {});
    week.insert(7, {Sec(0, 60, 3)}); // the holiday row is no day of the plan
    const Doorward::ReaderVerifyPlan plan = CReaderAuthWidget::ScheduleToPlan(week);
    EXPECT_EQ("28800,43200,14;", plan.strMonday);
    EXPECT_EQ("", plan.strSunday);
    // A week says nothing about its reader, so the number stays 0 after the conversion.
    EXPECT_EQ(0, plan.nReaderNo);
    // A comma follows each mode, the last one included, and reading the text back must not turn
    // that final comma into an extra mode.
    EXPECT_EQ("3,2,5,", CReaderAuthWidget::ModesToContent({3, 2, 5}));
    EXPECT_EQ((std::vector<int>{3, 2, 5}), CReaderAuthWidget::ContentToModes("3,2,5,"));
    EXPECT_TRUE(CReaderAuthWidget::ContentToModes("").empty());
}

// Controllers A (two doors), B (one door) and C (one door, one mode per whole week).
class ReaderAuthWidgetTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        // The tests address readers 1 to 4 on this two-door controller and reader 2 on the
        // one-door controller B, which the page calls Door 1 Exit: two readers to a door.
        Site::AddDoors(a, 2);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        Site::DeviceLayout c = Site::MakeDevice("dev-C", "Controller C", "AccessController");
        Site::AddDoors(c, 1);
        // This one capability separates C from the others: the page must then spread a single mode
        // over the whole week instead of allowing sections.
        c.caps.readerModePerSection = 0;
        spec.devices = {a, b, c};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder gets a plain pointer while m_devices keeps ownership, so TearDown takes the
        // pointer back before it destroys the manager.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Info()->ClearNotices();
    }
    void TearDown() override
    {
        // The page goes first because it is also a child inside the host: deleting the host would
        // delete the page with it, and m_page would then delete it a second time.
        m_page.reset();
        m_host.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // The page inside a shown tab host, as the advanced configuration holds it.
    CReaderAuthWidget& MakePage(bool right = true)
    {
        // Same order as in TearDown: assigning a new host destroys the old one with its children,
        // so the old page must already be gone.
        m_page.reset();
        m_host = std::make_unique<QWidget>();
        auto* tab = new QWidget(m_host.get());
        m_page.reset(new CReaderAuthWidget(0, 0, tab));
        m_page->setObjectName(QStringLiteral("m_pReaderAuthWidget"));
        m_host->resize(1100, 700);
        m_page->resize(1100, 700);
        m_host->show();
        m_page->SetConfigRight(right);
        return *m_page;
    }
    // Choosing a reader makes the page load its plan, and leaving a reader with unsaved edits may
    // ask a question inside this call, so scripted answers must be set beforehand. A failed ASSERT
    // ends only this helper, not the test.
    void Select(const std::string& readerGuid)
    {
        const QModelIndex index =
            FindByRole(m_page->DeviceTreeModel(), Viewhub::CardReaderGuidRole, QString::fromStdString(readerGuid));
        ASSERT_TRUE(index.isValid()) << readerGuid;
        m_page->Form().m_pTreeView->SetCurrentIndexDirect(index);
    }
    // Replaces the whole week in the frame: the given sections on Monday and six empty days. The
    // other days are entered explicitly, as a save sends all of them.
    void SetMonday(const std::vector<TimeScheduleData>& monday)
    {
        TimeScheduleWeek week;
        week.insert(0, monday);
        for (int d = 1; d < 7; ++d)
            week.insert(d, {});
        m_page->Form().m_pScheduleFrame->SetWeekScheduleData(week);
    }
    std::string Kept(const std::string& device, int reader, int day = 0)
    {
        const Site::AccessState state = Site().ReadAccess(device);
        const auto it = state.advanced.readerPlans.find(reader);
        return it == state.advanced.readerPlans.end() ? std::string("<none>") : it->second[day];
    }
    std::vector<int> ShownButtons() const
    {
        std::vector<int> out;
        for (const auto& entry : m_page->GetModeButtons()) {
            // isHidden asks whether the button itself was hidden, so the answer does not depend on
            // its parents being on screen.
            if (!entry.second->isHidden())
                out.push_back(entry.first);
        }
        return out;
    }
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }

    // Members are destroyed in reverse order, so even without TearDown the page would go before
    // its host and the host before the devices.
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CReaderAuthWidget> m_page;
};

TEST_F(ReaderAuthWidgetTest, TheDefaultModeRowIsStoredOnceAndTrimmedToWhatTheControllerTakes)
{
    MakePage();
    // The second page finds the row the first one stored and must not add another; the count below
    // is what shows it.
    MakePage();
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsType = 6 AND DeviceGUID = ''"));
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsContent = '3,2,5,8,14,13,19,'"));
    Select("dev-A:reader:1");
    // The supported modes are sorted for the comparison, so their order is left open. Mode 4 is
    // among them but not in the default row, and therefore gets no button further down.
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 8, 13, 14, 19}), [&] {
        auto s = m_page->GetSupportedModes();
        std::sort(s.begin(), s.end());
        return s;
    }()) << "sleep and invalid are no modes to offer";
    // The modes keep the order of the stored row, while ShownButtons lists the buttons by mode
    // number.
    EXPECT_EQ((std::vector<int>{3, 2, 5, 8, 14, 13, 19}), m_page->GetModes());
    EXPECT_EQ((std::vector<int>{2, 3, 5, 8, 13, 14, 19}), ShownButtons());
    EXPECT_EQ(64, m_page->Form().m_pWidgetModes->height());
}

TEST_F(ReaderAuthWidgetTest, ButtonAreaHeightFollowsTheOfferedModes)
{
    struct Row {
        const char* content;
        int height;
        std::vector<int> shown;
    };
    // No mode leaves a strip of 10, one or two modes take 35, and five to eight take 64. In the
    // last case the controller does not support mode 6, so only 3 is shown and the height is that
    // for one button.
    const Row rows[] = {
        {"", 10, {}},
        {"3,2,5,8,14,", 64, {2, 3, 5, 8, 14}},
        {"3,2,4,5,8,14,13,19,", 64, {2, 3, 4, 5, 8, 13, 14, 19}},
        {"14,3,", 35, {3, 14}},
        {"6,3,", 35, {3}},
    };
    MakePage();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.content);
        Doorward::ParamsConfigInfo info;
        info.ParamsType = 6;
        info.ParamsContent = row.content;
        ASSERT_TRUE(Doorward::ParamsConfigSession::ModifyParamsContent(info));
        // The row was changed behind the page's back, and from the second case on reader 1 is
        // already the current one. Going to reader 2 and back makes the page read the row again.
        Select("dev-A:reader:2");
        Select("dev-A:reader:1");
        EXPECT_EQ(row.shown, ShownButtons());
        EXPECT_EQ(row.height, m_page->Form().m_pWidgetModes->height());
    }
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsContent = '6,3,'")) << "trimming is never written back";
}

TEST_F(ReaderAuthWidgetTest, SaveSendsTheWeekAndAFailedReadOrRefusalKeepsTheDevicePlan)
{
    MakePage();
    Select("dev-A:reader:3");
    EXPECT_EQ(3, m_page->GetCurrentNode().nNodeNo);
    EXPECT_TRUE(m_page->Form().m_pToolWidget->IsSaveBtnEnabled());
    SetMonday({Sec(28800, 43200, 14)});
    EXPECT_TRUE(m_page->IsPlanModified());
    m_page->OnSaveBtnClicked();
    EXPECT_EQ("Saving succeeded.", LastNotice().toStdString());
    EXPECT_EQ("28800,43200,14;", Kept("dev-A", 3));
    // Sunday was left empty and is kept as an empty day, not as an absent plan: the whole week is
    // sent, not just the edited day.
    EXPECT_EQ("", Kept("dev-A", 3, 6));
    EXPECT_FALSE(m_page->IsPlanModified());

    // The plan reads back on the next visit; leaving it unchanged asks nothing.
    Select("dev-A:reader:1");
    Select("dev-A:reader:3");
    EXPECT_EQ((std::vector<TimeScheduleData>{Sec(28800, 43200, 14)}),
              m_page->Form().m_pScheduleFrame->GetWeekScheduleData().value(0));
    EXPECT_TRUE(T::Messages().empty());

    // A refused document: the device keeps its plan and the page still sees the edits.
    Site::DeviceScript refuse;
    refuse.refuseCode = 23;
    Site().SetScript("dev-A", refuse);
    SetMonday({Sec(0, 3600, 3)});
    m_page->OnSaveBtnClicked();
    EXPECT_EQ("Saving failed!", LastNotice().toStdString());
    EXPECT_EQ("28800,43200,14;", Kept("dev-A", 3));
    EXPECT_TRUE(m_page->IsPlanModified());
    // The refusal ends here, but the refused edit of Monday stays in the page; it is what raises
    // the question when the reader is left next.
    Site().SetScript("dev-A", Site::DeviceScript());

    // Leaving with edits asks; "no" drops them.
    T::ScriptAnswers({0});
    Select("dev-A:reader:4");
    ASSERT_EQ(1u, T::Messages().size());
    EXPECT_EQ("Save new settings?", T::Messages()[0].lines.join("").toStdString());
    EXPECT_EQ("28800,43200,14;", Kept("dev-A", 3));

    // A reader whose plan cannot be read cannot be saved over.
    Site().SetOnline("dev-A", false);
    Select("dev-A:reader:3");
    EXPECT_FALSE(m_page->Form().m_pToolWidget->IsSaveBtnEnabled());
    SetMonday({Sec(0, 60, 3)});
    Site().SetOnline("dev-A", true);
    const size_t notices = Info()->Notices().size();
    m_page->OnSaveBtnClicked();
    EXPECT_EQ(notices, Info()->Notices().size());
    EXPECT_EQ("28800,43200,14;", Kept("dev-A", 3));
}

TEST_F(ReaderAuthWidgetTest, WithoutTheRightTheWeekShowsButNothingIsSent)
{
    MakePage(true);
    Select("dev-A:reader:2");
    SetMonday({Sec(0, 3600, 5)});
    m_page->OnSaveBtnClicked();
    ASSERT_EQ("0,3600,5;", Kept("dev-A", 2));

    // A second page without the right opens on the plan the first page stored, so there is
    // something to show and something that could be overwritten.
    MakePage(false);
    Select("dev-A:reader:2");
    EXPECT_EQ((std::vector<TimeScheduleData>{Sec(0, 3600, 5)}),
              m_page->Form().m_pScheduleFrame->GetWeekScheduleData().value(0));
    EXPECT_FALSE(m_page->Form().m_pToolWidget->IsSaveBtnEnabled());
    EXPECT_FALSE(m_page->Form().m_pConfig->isEnabled());
    for (const auto& entry : m_page->GetModeButtons())
        EXPECT_FALSE(entry.second->isEnabled()) << entry.first;
    // Edits the week and calls the handlers directly, past the disabled buttons: the right must be
    // checked in the handlers as well, and leaving the reader afterwards must not offer to save.
    SetMonday({Sec(0, 60, 3)});
    m_page->OnSaveBtnClicked();
    m_page->OnConfig();
    Select("dev-A:reader:1");
    EXPECT_EQ("0,3600,5;", Kept("dev-A", 2));
    EXPECT_TRUE(T::Messages().empty()) << "no question without the right";
    EXPECT_EQ(0, T::ExecCount());
}

TEST_F(ReaderAuthWidgetTest, OneModeForTheWholeWeekOnControllersWithoutSectionModes)
{
    MakePage();
    Select("dev-C:reader:1");
    Doorward::CReaderAuthModeButton* face = m_page->GetModeButtons().at(14);
    ASSERT_FALSE(face->isHidden());
    // One click on a mode button fills all seven days from 00:00 to 23:59.
    face->click();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ((std::vector<TimeScheduleData>{Sec(0, 86340, 14)}),
                  m_page->Form().m_pScheduleFrame->GetWeekScheduleData().value(d));
    EXPECT_FALSE(m_page->Form().m_pBtnEmpty->isEnabled());
    m_page->OnSaveBtnClicked();
    // Day 4, a Friday, is read so that the check covers more than the default Monday.
    EXPECT_EQ("0,86340,14;", Kept("dev-C", 1, 4));
}

TEST_F(ReaderAuthWidgetTest, CopyTargetsGetThePlanAndARefusalIsNamed)
{
    MakePage();
    Select("dev-A:reader:1");
    Site::DeviceScript refuse;
    refuse.refuseCode = 23;
    // Only B refuses, so one save has both outcomes: reader 4 of A takes the plan and reader 2 of
    // B does not.
    Site().SetScript("dev-B", refuse);
    // Runs while the picker is open. It uses EXPECT with a null check instead of ASSERT, so the
    // dialog is confirmed even when a check fails.
    T::SetExecHandler([this](QDialog* d) {
        auto* model = m_page->GetCopyTargetModel();
        auto* picker = qobject_cast<Doorward::CDownLoadWidget*>(d);
        EXPECT_TRUE(picker);
        if (picker) {
            // What the picker's tree offers is looked at separately from the model that holds the
            // check marks; the edited reader must not appear in the former.
            const QAbstractItemModel* offered = picker->GetTreeWidget()->GetModel();
            EXPECT_FALSE(FindByRole(offered, Viewhub::CardReaderGuidRole, "dev-A:reader:1").isValid())
                << "the reader being edited is not offered";
            EXPECT_TRUE(FindByRole(offered, Viewhub::CardReaderGuidRole, "dev-A:reader:2").isValid());
        }
        for (const char* guid : {"dev-A:reader:4", "dev-B:reader:2"}) {
            const QModelIndex index = FindByRole(model, Viewhub::CardReaderGuidRole, guid);
            EXPECT_TRUE(index.isValid()) << guid;
            model->setData(index, Qt::Checked, Qt::CheckStateRole);
        }
        T::ClickConfirm(d);
    });
    m_page->OnCopyToOtherTempBtnClicked();
    ASSERT_EQ((QList<std::string>{"dev-A:reader:4", "dev-B:reader:2"}), m_page->GetCopyTargets());
    EXPECT_TRUE(m_page->IsPlanModified()) << "targets count as an unsaved change";
    // The week is edited after the targets were picked, so the copies must carry the plan as it
    // stands at the save, not as it was when the picker closed.
    SetMonday({Sec(3600, 7200, 2)});
    m_page->OnSaveBtnClicked();
    // The notice joins two results: success for the edited reader, then the refused target with
    // its door and controller. The target list is emptied even though one copy failed.
    EXPECT_EQ("Saving succeeded.Door 1 Exit(Controller B)Saving failed!", LastNotice().toStdString());
    EXPECT_EQ("3600,7200,2;", Kept("dev-A", 1));
    EXPECT_EQ("3600,7200,2;", Kept("dev-A", 4));
    EXPECT_EQ("<none>", Kept("dev-B", 2));
    EXPECT_TRUE(m_page->GetCopyTargets().isEmpty());
}

TEST_F(ReaderAuthWidgetTest, APickerChoiceIsKeptEvenWhenTheDefaultRowCouldNotBeAdded)
{
    // Refusing the insert leaves the table without a default row, so the page has to work from its
    // built-in modes.
    RefuseRowsWhere("ParamsConfig", "INSERT", "NEW.ParamsType = 6");
    MakePage();
    EXPECT_EQ(0, CountRows("ParamsConfig", "ParamsType = 6"));
    Select("dev-A:reader:1");
    Raw().Execute("DROP TRIGGER refuse_INSERT_ParamsConfig");
    // Inserts are allowed again but updates are refused, so the choice can only be stored if the
    // page notices that no row exists and inserts one.
    RefuseRowsWhere("ParamsConfig", "UPDATE", "1");
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    m_page->OnConfig();
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsType = 6 AND ParamsContent = '3,2,5,8,14,13,19,'"));
}

TEST_F(ReaderAuthWidgetTest, ThePageDrawsOnTheOffscreenScreen)
{
    MakePage();
    Select("dev-A:reader:3");
    SetMonday({Sec(28800, 43200, 14), Sec(50000, 60000, 3)});
    const QImage shot = m_page->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Samples every seventh pixel both ways, 158 by 100 points at 1100 by 700, and wants more than
    // 100 to differ from the corner. That tells a drawn page from a blank one without depending on
    // fonts or exact colours.
    int distinct = 0;
    const QRgb first = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            distinct += shot.pixel(x, y) != first;
    EXPECT_GT(distinct, 100);
    // The picture is written only when this variable names a directory, and whether the write
    // works does not affect the result.
    const QByteArray dir = qgetenv("DOORWARD_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/ReaderAuthWidget.png"));
}

} // namespace
