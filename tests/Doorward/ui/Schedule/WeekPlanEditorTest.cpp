/*
 * Drives the week plan editor, the dialog for new plans and the plan tree as an operator would,
 * with typed text, clicks and mouse drags. The tests compare three states: the form, the stored
 * record that the editor holds, and the plan read back by its id. A save carries the form into the
 * other two; when the database refuses it, they keep the old plan and the form keeps the edits.
 * Failures are armed for a coming statement, shortly before the click that saves. Changes to the
 * seeded plans last through a test, so table rows rely on their order or put the data back.
 */
#include "controller/Schedule/GroupTreeModel.h"
#include "ui/Schedule/GroupTreeView.h"
#include "ui/Schedule/MarkTextEdit.h"
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include "Rowvault/Testing.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "ScheduleMgrTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>
#include <QStandardItem>

#include <gtest/gtest.h>

using namespace Doorward;
using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::stuWeekData;
namespace T = TesselGUIToolkit::Testing;

namespace {

constexpr int kEngineError = 1;
const char kFailed[] = "Saving failed, please check the database connection.";
const char kSaved[] = "Saving parameters succeeded.";

// A fatal assertion leaves this helper alone, so the calling test goes on after a failed click,
// with the failure recorded.
void ClickSegment(TesselGUIToolkit::ScheduleDayScene* day, const QTime& at)
{
    ASSERT_TRUE(DoorwardTest::ClickOnDay(day, at));
}

// Shows the editor, so that the operator can reach its controls.
void Show(QWidget& editor)
{
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
}

// Gives an empty text when there is no notice, so a comparison fails with a readable message
// instead of calling back() on an empty list.
QString LastNotice()
{
    return T::Notices().empty() ? QString() : T::Notices().back().text;
}

class WeekPlanEditorTest : public DoorwardTest::CScheduleMgrTest {
protected:
    void SetUp() override
    {
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        seeded = Seed();
    }
    void TearDown() override
    {
        // An armed failure that nothing has used is dropped before the base class tears down, so
        // it cannot hit a statement of that step or of the next test.
        Rowvault::Testing::ClearFailures();
        T::Reset();
        CScheduleMgrTest::TearDown();
    }
    // Ids of the seeded plans: p1 and p2 are the enabled and disabled default plans. p3 is Office
    // hours, with two segments on Monday and none on Tuesday or Thursday.
    DoorwardTest::Seeded seeded;
};

TEST_F(WeekPlanEditorTest, FrameSavesNamesAndRemarksSimplifiedAndChecksRenames)
{
    struct Case {
        const char* name;
        QString typed;
        QString notice;
        QString storedName; // empty: the stored plan keeps its name
    };
    // The rows share one stored plan. The third needs the name Office hours to be still in place,
    // and the last one renames the plan, so a row added after it would start from Day shift. Three
    // blanks simplify to an empty name, and a plan's own name is not a duplicate of itself.
    const Case cases[] = {
        {"blanks only", QStringLiteral("   "), QStringLiteral("Name cannot be empty. Please enter again."), {}},
        {"another plan's name",
         QStringLiteral("Night shift"),
         QStringLiteral("The name is duplicated. Please enter again."),
         {}},
        {"own name unchanged", QStringLiteral("Office hours"), kSaved, QStringLiteral("Office hours")},
        {"blanks simplified", QStringLiteral("  Day   shift "), kSaved, QStringLiteral("Day shift")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWeekPlanPublicFrame frame;
        frame.SetWeekPlanData(WeekPlan(seeded.p3));
        Show(frame);
        ASSERT_TRUE(DoorwardTest::TypeInto(frame.GetNameEdit(), c.typed));
        // The line break and the double blank each become a single blank in the stored remark.
        frame.GetRemarkEdit()->setPlainText(QStringLiteral("first\nsecond  line"));
        ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
        EXPECT_EQ(LastNotice(), c.notice);
        // Read back by id and not from the form, so a refused save shows the old name here.
        const stuWeekData stored = WeekPlan(seeded.p3);
        EXPECT_EQ(stored.strName, c.storedName.isEmpty() ? QStringLiteral("Office hours") : c.storedName);
        if (!c.storedName.isEmpty()) {
            EXPECT_EQ(stored.strRemark, QStringLiteral("first second line"));
            EXPECT_EQ(frame.GetStoredWeekPlanData().strName, c.storedName);
            // The seven day names have to survive a save that changes the plan's name and remark.
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(frame.GetStoredWeekPlanData().vecDays[k].strDayName, QStringLiteral("Day %1").arg(k));
        }
    }
}

TEST_F(WeekPlanEditorTest, FrameCopiesTheSelectedDayAndAFailedSaveKeepsTheStoredRecord)
{
    CWeekPlanPublicFrame frame;
    const stuWeekData office = WeekPlan(seeded.p3);
    frame.SetWeekPlanData(office);
    Show(frame);
    auto* week = frame.GetTimeSchedule();

    // Without a selection the copy is refused with a warning (the button is enabled here, as it
    // is after a selection was dropped).
    frame.findChild<QPushButton*>(QStringLiteral("m_pBtnCopyToWeek"))->setEnabled(true);
    ASSERT_TRUE(DoorwardTest::ClickButton(&frame, QStringLiteral("m_pBtnCopyToWeek")));
    // The copy is refused through a message, whereas saving reports through notices, so the two
    // lists are checked separately.
    ASSERT_EQ(T::Messages().size(), 1u);
    EXPECT_EQ(T::Messages().back().lines.join(QString()), QStringLiteral("Please select a template to copy."));

    // 09:00 lies in one of Monday's two segments. The click also selects the day, and the selected
    // day is the source of the copy.
    ClickSegment(week->GetDayScene(0), QTime(9, 0));
    ASSERT_EQ(week->GetSelectedDay(), 0);
    EXPECT_TRUE(frame.findChild<QPushButton*>(QStringLiteral("m_pBtnDelTime"))->isEnabled());
    ASSERT_TRUE(DoorwardTest::ClickButton(&frame, QStringLiteral("m_pBtnCopyToWeek")));
    stuWeekData current;
    frame.GetCurWeekPlanData(current);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(current.vecDays[k].vecSchedule, office.vecDays[0].vecSchedule) << "day " << k;

    // The database refuses the change: the stored record and the manager keep the old plan,
    // the form keeps the edits.
    Rowvault::Testing::FailNext("UPDATE ACCScheduleWeekPlan", kEngineError);
    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kFailed);
    EXPECT_EQ(frame.LastSaveResult(), CWeekPlanFrame::SaveResult::ModifyFailed);
    // Thursday is the probe: it is empty in the stored plan and holds Monday's segments in the
    // form after the copy, so the old and the new plan can be told apart.
    EXPECT_TRUE(frame.GetStoredWeekPlanData().vecDays[3].vecSchedule.empty());
    EXPECT_TRUE(WeekPlan(seeded.p3).vecDays[3].vecSchedule.empty());
    frame.GetCurWeekPlanData(current);
    EXPECT_EQ(current.vecDays[3].vecSchedule, office.vecDays[0].vecSchedule);

    // The failure was good for one statement, so the same click now succeeds without any new
    // input.
    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kSaved);
    EXPECT_EQ(WeekPlan(seeded.p3).vecDays[3].vecSchedule, office.vecDays[0].vecSchedule);

    // Delete Duration removes the selected segment of the form only.
    ClickSegment(week->GetDayScene(0), QTime(14, 0));
    ASSERT_TRUE(DoorwardTest::ClickButton(&frame, QStringLiteral("m_pBtnDelTime")));
    frame.GetCurWeekPlanData(current);
    EXPECT_EQ(current.vecDays[0].vecSchedule.size(), 1u);
    EXPECT_EQ(WeekPlan(seeded.p3).vecDays[0].vecSchedule.size(), 2u);
    // Resetting fills the form from the stored record again, which still has both Monday segments,
    // and so undoes the deletion.
    frame.ResetWeekPlanData();
    frame.GetCurWeekPlanData(current);
    EXPECT_EQ(current.vecDays[0].vecSchedule.size(), 2u);
}

TEST_F(WeekPlanEditorTest, DefaultPlansShowFixedTextsReadOnly)
{
    CWeekPlanPublicFrame frame;
    stuWeekData enabled = WeekPlan(seeded.p1);
    // Changed in this copy of the record alone. The editor must show its fixed text all the same,
    // so it cannot tell a default plan by its name.
    enabled.strName = QStringLiteral("renamed in the table");
    frame.SetWeekPlanData(enabled);
    EXPECT_EQ(frame.GetNameEdit()->text(), QStringLiteral("Enable Week Plan by Default"));
    EXPECT_FALSE(frame.GetNameEdit()->isEnabled());
    EXPECT_FALSE(frame.GetSaveButton()->isEnabled());
    EXPECT_FALSE(frame.GetTimeSchedule()->GetDayScene(0)->IsEnableEdit());
    frame.SetWeekPlanData(WeekPlan(seeded.p2));
    EXPECT_EQ(frame.GetNameEdit()->text(), QStringLiteral("Disable Week Plan by Default"));
    EXPECT_TRUE(frame.GetRemarkEdit()->toPlainText().startsWith(QStringLiteral("The disabled week plan")));
}

TEST_F(WeekPlanEditorTest, DialogStaysOpenUntilTheWholePlanIsStored)
{
    struct Case {
        const char* name;
        const char* failing; // the statement the database refuses once, or null
        bool accepted;
        int addedPlans;
    };
    // Storing a new plan takes two statements: an INSERT adds the plan, and an UPDATE writes its
    // segments. With the INSERT refused the count stays as it was. With the UPDATE refused the
    // plan is already there, so the count has grown by one although the dialog stays open.
    const Case cases[] = {
        {"stored", nullptr, true, 1},
        {"adding refused", "INSERT INTO ACCScheduleWeekPlan", false, 0},
        {"segments refused after the add", "UPDATE ACCScheduleWeekPlan", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = WeekPlans()->GetCount();
        CWeekPlanDialog dialog;
        Show(dialog);
        // The row's own name goes into the plan's name, because plans from earlier rows stay
        // stored and a repeated name would be refused.
        ASSERT_TRUE(DoorwardTest::TypeInto(dialog.GetNameEdit(), QStringLiteral("Weekend %1").arg(c.name)));
        // Saturday 10:00 to 16:00, drawn with the mouse.
        ASSERT_TRUE(DoorwardTest::DrawOnDay(dialog.GetTimeSchedule()->GetDayScene(5), QTime(10, 0), QTime(16, 0)));
        if (c.failing)
            Rowvault::Testing::FailNext(c.failing, kEngineError);
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(LastNotice(), c.accepted ? QString(kSaved) : QString(kFailed));
        EXPECT_EQ(WeekPlans()->GetCount(), before + c.addedPlans);
        // The typed segment is still in the form, and a second try stores it in the same row.
        EXPECT_EQ(dialog.GetTimeSchedule()->GetCurTemplateData()[5].size(), 1u);
        if (!c.accepted) {
            // The failure is used up, so this try goes through. The count ends at before + 1 for
            // both failing rows: after a refused UPDATE the dialog reuses the plan it has added
            // instead of adding another.
            ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(WeekPlans()->GetCount(), before + 1);
        }
        // The dialog's stored record supplies the id under which the new plan is looked up.
        const stuWeekData stored = WeekPlan(dialog.GetStoredWeekPlanData().strGuid.toStdString());
        EXPECT_EQ(stored.vecDays[5].vecSchedule.size(), 1u);
    }
}

// The dialog shows every day bar whole: the operator sees and reaches the last hour of each day
// and draws a segment that ends late in the evening.
TEST_F(WeekPlanEditorTest, DialogShowsAndReachesTheWholeDay)
{
    CWeekPlanDialog dialog;
    Show(dialog);
    EXPECT_GE(dialog.width(), 740);
    EXPECT_GE(dialog.height(), 680);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        TesselGUIToolkit::ScheduleDayScene* day = dialog.GetTimeSchedule()->GetDayScene(d);
        ASSERT_TRUE(day);
        ASSERT_EQ(day->views().size(), 1);
        QGraphicsView* view = day->views().first();
        const QRectF rect = day->sceneRect();
        // The start, a late hour and the last minute are tried, so a bar that is cut off at the
        // right fails at 23:59 at the latest.
        for (const QTime& at : {QTime(0, 0), QTime(22, 40), QTime(23, 59)}) {
            const QPoint shown = view->mapFromScene(QPointF(
                rect.left() + TesselGUIToolkit::ScheduleTimeItem::TimeToX(at, rect.width()), rect.center().y()));
            // visibleRegion() leaves out what the parent widgets clip, so a point can lie within
            // the viewport's size and still fail here.
            EXPECT_TRUE(view->viewport()->visibleRegion().contains(shown)) << at.toString().toStdString();
        }
    }
    ASSERT_TRUE(DoorwardTest::TypeInto(dialog.GetNameEdit(), QStringLiteral("Late shift")));
    ASSERT_TRUE(DoorwardTest::DrawOnDay(dialog.GetTimeSchedule()->GetDayScene(6), QTime(22, 40), QTime(23, 50)));
    ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const stuWeekData stored = WeekPlan(dialog.GetStoredWeekPlanData().strGuid.toStdString());
    ASSERT_EQ(stored.vecDays[6].vecSchedule.size(), 1u);
    // Drawn times follow the pixels, so the start is checked by its hour and the end with five
    // minutes to spare.
    EXPECT_EQ(stored.vecDays[6].vecSchedule[0].timeStart.hour(), 22);
    EXPECT_GE(stored.vecDays[6].vecSchedule[0].timeEnd, QTime(23, 45));
}

// The dialog reports a bad name with a tooltip, where the editor frame uses a notice, and it stays
// open with nothing added. A single blank counts as empty.
TEST_F(WeekPlanEditorTest, DialogRefusesEmptyAndUsedNamesWithATip)
{
    struct Case {
        const char* name;
        QString typed;
        QString tip;
    };
    const Case cases[] = {
        {"empty", QStringLiteral(" "), QStringLiteral("Name cannot be empty. Please enter again.")},
        {"used", QStringLiteral("Office hours"), QStringLiteral("The name is duplicated. Please enter again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = WeekPlans()->GetCount();
        CWeekPlanDialog dialog;
        Show(dialog);
        ASSERT_TRUE(DoorwardTest::TypeInto(dialog.GetNameEdit(), c.typed));
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // back() needs an entry, so a missing tooltip has to end the test here.
        ASSERT_FALSE(T::ToolTips().empty());
        EXPECT_EQ(T::ToolTips().back().text, c.tip);
        EXPECT_EQ(WeekPlans()->GetCount(), before);
    }
}

TEST_F(WeekPlanEditorTest, TreeAsksBeforeLeavingEditsAndItsRowFollowsOnlyAStoredSave)
{
    struct Case {
        const char* name;
        bool edited;
        bool right;
        int answer;
        bool dbRefuses;
        int questions;
        bool moved;      // the selection change went on to the page
        QString rowName; // the left row's text afterwards
        QString storedName;
    };
    const QString office = QStringLiteral("Office hours");
    const QString renamed = QStringLiteral("Late office");
    // Answer 1 saves the edits and 0 drops them; with nothing edited no question comes. The two
    // refusals differ: without the right to save, the selection change does not go on to the page,
    // while a refusal by the database lets it go on and leaves the old name in the row.
    const Case cases[] = {
        {"nothing edited", false, true, 1, false, 0, true, office, office},
        {"edits dropped", true, true, 0, false, 1, true, office, office},
        {"edits saved", true, true, 1, false, 1, true, renamed, renamed},
        {"saving without the right", true, false, 1, false, 1, false, office, office},
        {"saving refused by the database", true, true, 1, true, 1, true, office, office},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from the row before would add to the number of questions counted below, so each
        // row starts with empty lists.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        ResetManagers();
        // Declared before the tree, which is given its address, so the editor is destroyed after
        // the tree.
        CWeekPlanPublicFrame editor;
        CGroupTreeView tree;
        tree.SetScheduleMgr(WeekPlans());
        tree.SetEditWidget(&editor);
        tree.SetEnableEdit(c.right);
        const QVector<stuWeekData> list = WeekPlans()->GetWeekPlanData();
        for (int i = 0; i < list.size(); ++i)
            tree.SetRowData(i, QVariant::fromValue(list[i]));
        QSignalSpy moves(&tree, &CGroupTreeView::SignalSelectionChanged);
        // Row 2 holds Office hours, the plan behind p3, and row 3 is the plan that the operator
        // clicks next.
        tree.SelectRow(2, true);
        editor.SetWeekPlanData(tree.GetModel()->item(2)->data(WeekPlanDataRole).value<stuWeekData>());
        Show(editor);
        Show(tree);
        if (c.edited) {
            ASSERT_TRUE(DoorwardTest::TypeInto(editor.GetNameEdit(), renamed));
        }
        // The answer is queued before the click, because the question comes up while the click is
        // being handled.
        T::ScriptAnswers({c.answer});
        if (c.dbRefuses)
            Rowvault::Testing::FailNext("UPDATE ACCScheduleWeekPlan", kEngineError);
        // The spy has been listening since before SelectRow(), so the test compares with the count
        // taken here and not with zero.
        const int movesBefore = moves.count();
        // The operator clicks the next plan's row in the tree.
        auto* rows = DoorwardTest::FindByName<QAbstractItemView>(&tree, QStringLiteral("m_pGroupTreeView"));
        ASSERT_TRUE(rows);
        ASSERT_TRUE(DoorwardTest::ClickRow(rows, tree.GetModel()->index(3, 0)));
        EXPECT_EQ(static_cast<int>(T::Messages().size()), c.questions);
        EXPECT_EQ(moves.count() > movesBefore, c.moved);
        // The row that was left must match the stored plan in its text and in the record it
        // carries. Taking the name from the form would show Late office even after a refused save.
        QStandardItem* left = tree.GetModel()->item(2);
        EXPECT_EQ(left->text(), c.rowName);
        EXPECT_EQ(left->data(WeekPlanDataRole).value<stuWeekData>().strName, c.rowName);
        EXPECT_EQ(WeekPlan(seeded.p3).strName, c.storedName);
        if (!c.right) {
            EXPECT_EQ(LastNotice(), QStringLiteral("Saving settings failed due to insufficient permission."));
        }
        if (c.dbRefuses) {
            EXPECT_EQ(LastNotice(), kFailed);
        }
        // Drops a failure that no statement has used, or the rename below could run into it.
        Rowvault::Testing::ClearFailures();
        // Put the name back for the next row of the table.
        if (WeekPlan(seeded.p3).strName != office) {
            stuWeekData back = WeekPlan(seeded.p3);
            back.strName = office;
            ASSERT_TRUE(ModifyWeekPlan(back));
        }
    }
}

} // namespace

namespace {

TEST_F(WeekPlanEditorTest, ASegmentDrawnAndRetimedWithTheMouseIsStoredAndTheNinthOfADayIsRefused)
{
    CWeekPlanPublicFrame frame;
    frame.SetWeekPlanData(WeekPlan(seeded.p3));
    Show(frame);
    TesselGUIToolkit::ScheduleFrame* week = frame.GetTimeSchedule();
    // Tuesday is empty: the operator draws 09:00 to 11:00 on it, picks it and types new times.
    TesselGUIToolkit::ScheduleDayScene* tuesday = week->GetDayScene(1);
    ASSERT_TRUE(DoorwardTest::DrawOnDay(tuesday, QTime(9, 0), QTime(11, 0)));
    ASSERT_EQ(tuesday->GetTimeItems().size(), 1u);
    // 10:00 falls inside the segment just drawn, so the times typed next apply to that one.
    ClickSegment(tuesday, QTime(10, 0));
    TesselGUIToolkit::CScheduleTimeFrame* times = week->GetTimeEdit();
    ASSERT_TRUE(DoorwardTest::RetimeSegment(times, QTime(7, 30), QTime(12, 0)));

    // Seven more on Tuesday fill it; the ninth is refused with the day's limit.
    for (int k = 0; k < 7; ++k)
        ASSERT_TRUE(DoorwardTest::DrawOnDay(tuesday, QTime(13 + k, 0), QTime(13 + k, 45)));
    // The retimed segment and seven drawn ones, the last from 19:00 to 19:45, make eight. That is
    // still allowed, so the notice must not be there yet.
    EXPECT_FALSE(DoorwardTest::NoticeTexts().contains(QStringLiteral("A day can hold at most 8 time segments.")));
    // DrawOnDay() returns true here as well, so its result does not tell whether a segment was
    // added. The refusal shows in the notice and in the count.
    ASSERT_TRUE(DoorwardTest::DrawOnDay(tuesday, QTime(21, 0), QTime(22, 0)));
    EXPECT_TRUE(DoorwardTest::NoticeTexts().contains(QStringLiteral("A day can hold at most 8 time segments.")));
    ASSERT_EQ(tuesday->GetTimeItems().size(), 8u);

    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kSaved);
    const std::vector<ScheduleData> stored = WeekPlan(seeded.p3).vecDays[1].vecSchedule;
    ASSERT_EQ(stored.size(), 8u);
    // Typed times are stored exactly and can be compared for equality, unlike drawn ones. The
    // retimed segment is the earliest of the day and comes first.
    EXPECT_EQ(stored[0].timeStart, QTime(7, 30));
    EXPECT_EQ(stored[0].timeEnd, QTime(12, 0));
    // Monday keeps what it held.
    EXPECT_EQ(WeekPlan(seeded.p3).vecDays[0].vecSchedule.size(), 2u);
}

} // namespace
