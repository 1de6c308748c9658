/*
 * Drives the status period dialog against a scripted site and checks what ends up in the editor,
 * in the dialog's saved week and on the controller. The fixture loads the site and publishes a
 * device manager through the host pointer holder, where the dialogs find it. Edits go in as a
 * whole week loaded into the schedule frame or as presses and drags on a day row. Results come
 * back through the saved week, the frame's template data, the notices and the recorded message
 * boxes. Site, holder, notices and message boxes are shared state, so the fixture prepares and
 * resets them around a test.
 */
#include "ui/AdvancedConfig/StatusPeriodDlg.h"

#include "GuiTestMode.h"
#include "SceneMouse.h"
#include "TempHome.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CStatusPeriodDlg;
using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::ScheduleTimeItem;
namespace T = TesselGUIToolkit::Testing;

const char* const kDoor = "dev-A:door:2";
const char* const kLiftDoor = "lift:door:1";

QTime At(int h, int m = 0)
{
    return QTime(h, m);
}

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

QStringList NoticeTexts()
{
    QStringList out;
    for (const auto& n : Info()->Notices())
        out << n.text;
    return out;
}

// Presses the middle of a segment of that day row, selecting it.
void SelectAt(CStatusPeriodDlg& dlg, int day, const QTime& time)
{
    auto* scene = dlg.Form().m_pFrameSchedule->GetDayScene(day);
    DoorwardTest::ClickOnScene(*scene, ScheduleTimeItem::TimeToX(time, TesselGUIToolkit::ScheduleFrame::kDayWidth),
                               TesselGUIToolkit::ScheduleFrame::kDayHeight / 2.0);
}

// An access controller of three doors and an elevator controller with one door.
class StatusPeriodDlgTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 3);
        Site::DeviceLayout lift = Site::MakeDevice("lift", "Lift", "ElevatorController");
        lift.floors = 2;
        Site::AddDoors(lift, 1);
        spec.devices = {a, lift};
        // The site is loaded before the device manager is built, and the manager is published
        // before a test opens a dialog, which looks it up through the holder.
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Info()->ClearNotices();
    }
    void TearDown() override
    {
        // Checked while the manager is still alive and after the test body's dialogs have gone out
        // of scope: a door or device that a dialog took and did not give back shows up here as a
        // count above zero.
        EXPECT_EQ(0, m_devices->GetLiveDoorCount());
        EXPECT_EQ(0, m_devices->GetLiveDeviceCount());
        EXPECT_EQ(0, m_devices->GetBadReleaseCount());
        // The holder gets a plain pointer, so it is cleared before the manager it points to is
        // destroyed.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        T::Reset();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // Door 2's periods as the controller keeps them.
    static std::array<std::string, 7> Kept()
    {
        const Site::AccessState state = Site().ReadAccess("dev-A");
        const auto it = state.advanced.doorPeriods.find(2);
        // A controller with no entry for the door yields seven empty strings, so a comparison with
        // "" reads the same for a missing door and an empty day.
        return it == state.advanced.doorPeriods.end() ? std::array<std::string, 7>{} : it->second;
    }
    // Stores a week on the controller through a first dialog.
    void SaveMonday(const std::vector<ScheduleData>& monday)
    {
        CStatusPeriodDlg dlg(kDoor, nullptr);
        auto week = dlg.GetSavedWeek();
        week[0] = monday;
        dlg.Form().m_pFrameSchedule->LoadScheduleTemplate(week);
        dlg.OnBtnSaveClicked();
        // The saved week follows the editor just when the controller accepts the document, so
        // equality here stands for a successful save.
        ASSERT_EQ(week, dlg.GetSavedWeek());
    }
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

// An elevator controller's door names the two kinds differently, and an id that matches no device
// falls back to the access controller wording without raising a notice.
TEST_F(StatusPeriodDlgTest, TypeButtonsNameTheKindsOfTheDoorsController)
{
    struct Row {
        const char* door;
        const char* open;
        const char* close;
    };
    const Row rows[] = {
        {kDoor, "Remain Open", "Remain Close"},
        {kLiftDoor, "Freedom", "Disable"},
        {"no-such-door", "Remain Open", "Remain Close"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.door);
        CStatusPeriodDlg dlg(row.door, nullptr);
        EXPECT_EQ(row.open, dlg.Form().m_pBtnNormalOpen->text().toStdString());
        EXPECT_EQ(row.close, dlg.Form().m_pBtnNormalClose->text().toStdString());
        EXPECT_EQ("Status Duration", dlg.GetTitle().toStdString());
        EXPECT_EQ(QSize(780, 540), dlg.size());
        // The long form texts fit their buttons whole.
        EXPECT_EQ("Copy to Whole Week", dlg.Form().m_pBtnCopyToWeekdays->toolTip().toStdString());
        EXPECT_TRUE(dlg.Form().m_pBtnSave->isEnabled());
        EXPECT_FALSE(dlg.Form().m_pBtnCopyToWeekdays->isEnabled());
        EXPECT_FALSE(dlg.Form().m_pBtnDeletePeriod->isEnabled());
    }
    EXPECT_TRUE(Info()->Notices().empty()) << NoticeTexts().join('|').toStdString();
}

TEST_F(StatusPeriodDlgTest, SavedWeekReadsBackAndAFailedSaveKeepsTheEditsAndTheDevice)
{
    const std::vector<ScheduleData> monday = {ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0),
                                              ScheduleData(At(18), At(20), ScheduleData::kItemTypeClose, 0)};
    SaveMonday(monday);
    // A day is stored as start,end,kind with times in seconds from midnight and periods joined by
    // semicolons: 8:00 is 8 * 3600 = 28800, 12:00 is 43200, 18:00 is 64800 and 20:00 is 72000,
    // while open is written as 2 and close as 3.
    EXPECT_EQ("28800,43200,2;64800,72000,3", Kept()[0]);
    ASSERT_EQ(QStringList{"Status Period download succeed."}, NoticeTexts());

    CStatusPeriodDlg dlg(kDoor, nullptr);
    EXPECT_EQ(monday, dlg.GetSavedWeek().value(0));
    EXPECT_EQ(dlg.GetSavedWeek(), dlg.Form().m_pFrameSchedule->GetCurTemplateData());

    // The controller refuses the next document: the edits stay, the saved week and the
    // controller's periods do not change, and leaving asks.
    Site::DeviceScript refuse;
    refuse.refuseCode = 23;
    Site().SetScript("dev-A", refuse);
    auto edited = dlg.GetSavedWeek();
    edited[3] = {ScheduleData(At(1), At(2), ScheduleData::kItemTypeClose, 0)};
    dlg.Form().m_pFrameSchedule->LoadScheduleTemplate(edited);
    dlg.OnBtnSaveClicked();
    // The list still begins with the notice of the first save, so the last entry is the one to
    // check.
    EXPECT_EQ("Status Period download failed.", NoticeTexts().last().toStdString());
    EXPECT_EQ(monday, dlg.GetSavedWeek().value(0));
    EXPECT_TRUE(dlg.GetSavedWeek().value(3).empty());
    EXPECT_EQ(edited, dlg.Form().m_pFrameSchedule->GetCurTemplateData());
    EXPECT_EQ("", Kept()[3]);
    EXPECT_EQ("28800,43200,2;64800,72000,3", Kept()[0]);

    QSignalSpy finished(&dlg, &QDialog::finished);
    // Answers are used up in order, one a question: 0 declines the exit and 1 agrees to it.
    T::ScriptAnswers({0, 1});
    dlg.OnBtnCloseClicked();
    EXPECT_EQ(0, finished.count()) << "declining keeps the dialog open";
    EXPECT_EQ(edited, dlg.Form().m_pFrameSchedule->GetCurTemplateData());
    dlg.OnBtnCloseClicked();
    EXPECT_EQ(1, finished.count());
    ASSERT_EQ(2u, T::Messages().size());
    EXPECT_EQ("Do you want to exit the configuration interface without saving new settings?",
              T::Messages()[0].lines.join("").toStdString());
    EXPECT_EQ("Information", T::Messages()[0].title.toStdString());
    EXPECT_EQ("", Kept()[3]);
}

TEST_F(StatusPeriodDlgTest, ClosingAsksOnlyAboutUnsavedEdits)
{
    SaveMonday({ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0)});
    struct Row {
        const char* name;
        std::function<void(CStatusPeriodDlg&)> act;
        bool escape = false;
        bool asks = false;
    };
    const Row rows[] = {
        {"right after opening", [](CStatusPeriodDlg&) {}},
        {"after a successful save",
         [](CStatusPeriodDlg& d) {
             // Written to the controller, so the rows after this one open with a Sunday period as
             // well; Monday's 8:00 to 12:00, which a later row presses at 10:00, stays.
             auto w = d.GetSavedWeek();
             w[6] = {ScheduleData(At(3), At(4), ScheduleData::kItemTypeOpen, 0)};
             d.Form().m_pFrameSchedule->LoadScheduleTemplate(w);
             d.OnBtnSaveClicked();
         }},
        {"after Clear without saving",
         [](CStatusPeriodDlg& d) {
             T::ScriptAnswers({1});
             d.OnBtnClearClicked();
         },
         false, true},
        {"Escape after a changed kind",
         [](CStatusPeriodDlg& d) {
             SelectAt(d, 0, At(10));
             d.OnBtnNormalCloseClicked();
         },
         true, true},
        {"Escape right after opening", [](CStatusPeriodDlg&) {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A row that asks nothing leaves its scripted answer unused, so the next one starts from a
        // reset; test mode is started again after it, as SetUp() did.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        CStatusPeriodDlg dlg(kDoor, nullptr);
        row.act(dlg);
        // Counted after the action, so Clear's own question drops out: in that row the count goes
        // from 1 to 2 and the difference is the 1 expected.
        const size_t before = T::Messages().size();
        QSignalSpy finished(&dlg, &QDialog::finished);
        T::ScriptAnswers({1});
        if (row.escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.OnBtnCloseClicked();
        EXPECT_EQ(row.asks ? 1u : 0u, T::Messages().size() - before);
        EXPECT_EQ(1, finished.count());
    }
}

TEST_F(StatusPeriodDlgTest, CopyKindsDeleteAndClearWorkOnTheSelectedPeriod)
{
    SaveMonday({ScheduleData(At(20), At(21), ScheduleData::kItemTypeOpen, 0)});
    CStatusPeriodDlg dlg(kDoor, nullptr);
    auto* editor = dlg.Form().m_pFrameSchedule;
    auto week = dlg.GetSavedWeek();
    week[2] = {ScheduleData(At(9), At(11), ScheduleData::kItemTypeOpen, 0)};
    week[5] = {ScheduleData(At(1), At(2), ScheduleData::kItemTypeClose, 0)};
    editor->LoadScheduleTemplate(week);

    // Clear asks first; declining keeps the week.
    T::ScriptAnswers({0});
    dlg.OnBtnClearClicked();
    EXPECT_EQ(week, editor->GetCurTemplateData());

    SelectAt(dlg, 2, At(10));
    EXPECT_TRUE(dlg.Form().m_pBtnCopyToWeekdays->isEnabled());
    EXPECT_TRUE(dlg.Form().m_pBtnDeletePeriod->isEnabled());
    // Besides turning the selected period from open to close, this sets the kind for periods drawn
    // later, which the drag below relies on.
    dlg.OnBtnNormalCloseClicked();
    const std::vector<ScheduleData> wednesday = {ScheduleData(At(9), At(11), ScheduleData::kItemTypeClose, 0)};
    EXPECT_EQ(wednesday, editor->GetCurTemplateData().value(2));

    // Copying replaces a day rather than adding to it: Monday's 20:00 to 21:00 and Saturday's 1:00
    // to 2:00 are gone afterwards.
    dlg.OnBtnCopyToWeekdaysClicked();
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(wednesday, editor->GetCurTemplateData().value(day)) << "day " << day;

    // A period drawn next takes the chosen kind.
    auto* monday = editor->GetDayScene(0);
    const qreal w = TesselGUIToolkit::ScheduleFrame::kDayWidth;
    // 14:00 to 16:00 keeps clear of the copied 9:00 to 11:00, so the drag adds a second period,
    // found at index 1.
    DoorwardTest::DragOnScene(*monday, ScheduleTimeItem::TimeToX(At(14), w), ScheduleTimeItem::TimeToX(At(16), w), 7);
    ASSERT_EQ(2u, editor->GetCurTemplateData().value(0).size());
    EXPECT_EQ(ScheduleData::kItemTypeClose, editor->GetCurTemplateData().value(0)[1].enumType);

    SelectAt(dlg, 4, At(10));
    dlg.OnBtnDeletePeriodClicked();
    EXPECT_TRUE(editor->GetCurTemplateData().value(4).empty());

    T::ScriptAnswers({1});
    dlg.OnBtnClearClicked();
    for (const auto& day : editor->GetCurTemplateData())
        EXPECT_TRUE(day.empty());
    EXPECT_FALSE(dlg.Form().m_pBtnCopyToWeekdays->isEnabled());
    EXPECT_FALSE(dlg.Form().m_pBtnDeletePeriod->isEnabled());
    EXPECT_EQ("Clear all Status Period?", T::Messages().back().lines.join("").toStdString());
    // Clearing leaves the controller's periods until Save.
    EXPECT_EQ("72000,75600,2", Kept()[0]);

    // Clear on an empty week asks nothing.
    const size_t asked = T::Messages().size();
    dlg.OnBtnClearClicked();
    EXPECT_EQ(asked, T::Messages().size());
}

// The dialog reads the periods while it is being built, so the controller must go offline before
// that. An empty week is then shown, and with Save disabled it can't replace what the door has.
TEST_F(StatusPeriodDlgTest, AFailedReadNeverSavesTheEmptyWeekOverTheDoor)
{
    SaveMonday({ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0)});
    Info()->ClearNotices();
    Site().SetOnline("dev-A", false);
    CStatusPeriodDlg dlg(kDoor, nullptr);
    EXPECT_EQ(QStringList{"Failed to get door state period."}, NoticeTexts());
    EXPECT_TRUE(Info()->Notices()[0].bAddedAsEvent);
    for (const auto& day : dlg.GetSavedWeek())
        EXPECT_TRUE(day.empty());
    // Without this, a week with no rows would pass the loop above unnoticed.
    EXPECT_EQ(7, dlg.GetSavedWeek().size());
    EXPECT_FALSE(dlg.Form().m_pBtnSave->isEnabled());
    Site().SetOnline("dev-A", true);
    EXPECT_EQ("28800,43200,2", Kept()[0]);
}

TEST_F(StatusPeriodDlgTest, WithoutDeviceManagerTheDialogOnlyShows)
{
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    CStatusPeriodDlg dlg(kDoor, nullptr);
    for (auto* b : dlg.findChildren<TesselGUIToolkit::CToolPushButton*>())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(dlg.Form().m_pFrameSchedule->GetDayScene(0)->IsFilter());
    EXPECT_TRUE(Info()->Notices().empty());
    // Called directly, because a disabled button would not pass a click on; the handler itself
    // must cope without a manager.
    dlg.OnBtnSaveClicked();
    EXPECT_TRUE(Info()->Notices().empty());
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
}

} // namespace

namespace {

TEST_F(StatusPeriodDlgTest, TheDialogDrawsItsButtonsWholeOnTheOffscreenScreen)
{
    SaveMonday({ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0),
                ScheduleData(At(18), At(20), ScheduleData::kItemTypeClose, 0)});
    CStatusPeriodDlg dlg(kDoor, nullptr);
    dlg.show();
    // A text too long for its button is cut at the right, the whole text in the tool tip (the
    // kind buttons get their texts after eliding).
    for (auto* b : {dlg.Form().m_pBtnCopyToWeekdays, dlg.Form().m_pBtnDeletePeriod, dlg.Form().m_pBtnClear,
                    dlg.Form().m_pBtnSave}) {
        QString shown = b->text();
        // Without the ellipsis, the shown text has to be a beginning of the tool tip. An empty
        // text would be a beginning of any string, hence the separate check for it.
        if (shown.endsWith(QChar(0x2026)))
            shown.chop(1);
        EXPECT_FALSE(shown.isEmpty()) << b->objectName().toStdString();
        EXPECT_TRUE(b->toolTip().startsWith(shown)) << b->objectName().toStdString();
    }
    EXPECT_EQ("Copy to Whole Week", dlg.Form().m_pBtnCopyToWeekdays->toolTip().toStdString());
    EXPECT_EQ("Save", dlg.Form().m_pBtnSave->text().toStdString());
    const QImage shot = dlg.grab().toImage();
    // Counts sampled pixels that differ from the top left corner, not different colours. At 780 by
    // 540 pixels a step of 7 gives 112 * 78 = 8736 samples, and a window painted in one colour
    // would give 0.
    int distinct = 0;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            distinct += shot.pixel(x, y) != shot.pixel(0, 0);
    EXPECT_GT(distinct, 100);
    // With the variable unset or empty, qgetenv() gives an empty array and no picture is written.
    const QByteArray dir = qgetenv("DOORWARD_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/StatusPeriodDlg.png"));
}

} // namespace
