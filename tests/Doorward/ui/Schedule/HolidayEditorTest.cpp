#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/HolidayTableWidget.h"
#include "ui/Schedule/MarkTextEdit.h"

#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "TesselGUIToolkit/YearMonthDayEdit.h"

#include "Rowvault/Testing.h"

#include "GuiTestMode.h"
#include "ScheduleMgrTestSupport.h"

#include <QMetaObject>

#include <gtest/gtest.h>

using namespace Doorward;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuHolidayData;
namespace T = TesselGUIToolkit::Testing;

namespace {

constexpr int kEngineError = 1;
const char kFailed[] = "Saving failed, please check the database connection.";
const char kSaved[] = "Saving parameters succeeded.";

QString LastNotice()
{
    return T::Notices().empty() ? QString() : T::Notices().back().text;
}

QDate May(int day)
{
    return QDate(2025, 5, day);
}

class HolidayEditorTest : public DoorwardTest::CScheduleMgrTest {
protected:
    void SetUp() override
    {
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        seeded = Seed();
    }
    void TearDown() override
    {
        Rowvault::Testing::ClearFailures();
        T::Reset();
        CScheduleMgrTest::TearDown();
    }

    // Rows of (start, end) days of May as the table's holidays.
    static void SetDates(CHolidayFrame& editor, const std::vector<std::pair<int, int>>& spans)
    {
        QVector<stuHolidayData> list = editor.GetHolidayTable()->GetHolidayDatas();
        for (const auto& span : spans)
            list.append(Holiday(May(span.first), May(span.second)));
        editor.GetHolidayTable()->ResetTable();
        editor.GetHolidayTable()->SetHolidayDatas(list);
        editor.GetHolidayTable()->ShowCurrentPage();
    }

    DoorwardTest::Seeded seeded;
};

} // namespace

TEST_F(HolidayEditorTest, FrameChecksDatesWithTheirLines)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> spans;
        QString notice;
    };
    const Case cases[] = {
        {"sharing one day", {{1, 3}, {3, 5}}, QStringLiteral("Holiday cannot be duplicated.(the lines 1,2 )")},
        {"apart", {{1, 2}, {3, 4}}, kSaved},
        {"a single day", {{5, 5}}, kSaved},
        {"third reversed",
         {{1, 1}, {2, 2}, {6, 5}},
         QStringLiteral("Start time cannot be later than the end time.(the line 3 )")},
        {"second and seventh overlap",
         {{1, 1}, {10, 12}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {12, 13}},
         QStringLiteral("Holiday cannot be duplicated.(the lines 2,7 )")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HolidayGroupPair before = HolidayGroup(seeded.g2);
        CHolidayPublicFrame frame;
        frame.SetHolidayGroupData(HolidayGroupPair(before.first, {}));
        frame.SetEnableEdit(true);
        SetDates(frame, c.spans);
        frame.GetSaveButton()->click();
        EXPECT_EQ(LastNotice(), c.notice);
        const HolidayGroupPair after = HolidayGroup(seeded.g2);
        if (c.notice == kSaved) {
            ASSERT_EQ(after.second.size(), static_cast<int>(c.spans.size()));
            EXPECT_EQ(after.second[0].dateStart, May(c.spans[0].first));
        } else {
            EXPECT_EQ(after.second.size(), before.second.size()); // nothing stored
        }
    }
}

TEST_F(HolidayEditorTest, FrameNamesAndAFailedSaveThatKeepsEditsAndTheStoredGroup)
{
    struct NameCase {
        const char* name;
        QString typed;
        QString notice;
    };
    const NameCase names[] = {
        {"blanks only", QStringLiteral("   "), QStringLiteral("Name cannot be empty. Please enter again.")},
        {"another group's name", QStringLiteral("Public holidays"),
         QStringLiteral("The name is duplicated. Please enter again.")},
        {"own name unchanged", QStringLiteral("Works outing"), kSaved},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        CHolidayPublicFrame frame;
        frame.SetHolidayGroupData(HolidayGroup(seeded.g2));
        frame.GetNameEdit()->setText(c.typed);
        frame.OnSaveHoliday();
        EXPECT_EQ(LastNotice(), c.notice);
        EXPECT_EQ(HolidayGroup(seeded.g2).first.strName, QStringLiteral("Works outing"));
    }

    CHolidayPublicFrame frame;
    const HolidayGroupPair stored = HolidayGroup(seeded.g2);
    frame.SetHolidayGroupData(stored);
    frame.GetNameEdit()->setText(QStringLiteral("  Team   day "));
    SetDates(frame, {{20, 21}});
    Rowvault::Testing::FailNext("INSERT INTO ACCScheduleHoliday ", kEngineError);
    frame.OnSaveHoliday();
    EXPECT_EQ(LastNotice(), kFailed);
    EXPECT_EQ(frame.LastSaveResult(), ScheduleSaveResult::ModifyFailed);
    // The database, the manager and the editor's stored group keep the old group; the form
    // keeps the edits, which a retry stores.
    EXPECT_EQ(HolidayGroup(seeded.g2).first.strName, QStringLiteral("Works outing"));
    EXPECT_EQ(HolidayGroup(seeded.g2).second.size(), 1);
    EXPECT_EQ(frame.GetStoredHolidayGroupData().first.strName, QStringLiteral("Works outing"));
    EXPECT_EQ(frame.GetStoredHolidayGroupData().second.size(), 1);
    HolidayGroupPair edited;
    frame.GetCurHolidayGroupData(edited);
    EXPECT_EQ(edited.second.size(), 2);
    frame.ResetHolidayGroupData();
    frame.GetCurHolidayGroupData(edited);
    EXPECT_EQ(edited.first.strName, QStringLiteral("Works outing"));
    EXPECT_EQ(edited.second.size(), 1);

    frame.GetNameEdit()->setText(QStringLiteral("  Team   day "));
    SetDates(frame, {{20, 21}});
    frame.OnSaveHoliday();
    EXPECT_EQ(LastNotice(), kSaved);
    const HolidayGroupPair after = HolidayGroup(seeded.g2);
    EXPECT_EQ(after.first.strName, QStringLiteral("Team day"));
    ASSERT_EQ(after.second.size(), 2);
    for (const stuHolidayData& holiday : frame.GetStoredHolidayGroupData().second) {
        EXPECT_EQ(holiday.strGroupGuid.toStdString(), seeded.g2);
        EXPECT_FALSE(holiday.strGuid.isEmpty());
    }
    // A second save changes the same holidays rather than replacing them.
    frame.OnSaveHoliday();
    EXPECT_EQ(LastNotice(), kSaved);
    EXPECT_EQ(HolidayGroup(seeded.g2).second[1].strGuid, after.second[1].strGuid);
}

TEST_F(HolidayEditorTest, DialogStaysOpenUntilTheWholeGroupIsStored)
{
    struct Case {
        const char* name;
        const char* failing;
        bool accepted;
        int addedGroups;
    };
    const Case cases[] = {
        {"stored", nullptr, true, 1},
        {"adding refused", "INSERT INTO ACCScheduleHolidayGroup", false, 0},
        {"holidays refused after the add", "INSERT INTO ACCScheduleHoliday ", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = HolidayGroups()->GetCount();
        CHolidayGrpDialog dialog;
        dialog.GetNameEdit()->setText(QStringLiteral("Outing %1").arg(c.name));
        SetDates(dialog, {{8, 9}});
        if (c.failing)
            Rowvault::Testing::FailNext(c.failing, kEngineError);
        dialog.GetConfirmBtn()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(LastNotice(), c.accepted ? QString(kSaved) : QString(kFailed));
        EXPECT_EQ(HolidayGroups()->GetCount(), before + c.addedGroups);
        EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 1);
        if (!c.accepted) {
            dialog.GetConfirmBtn()->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(HolidayGroups()->GetCount(), before + 1);
        }
        const HolidayGroupPair stored = HolidayGroup(dialog.GetStoredHolidayGroupData().first.strGuid.toStdString());
        ASSERT_EQ(stored.second.size(), 1);
        EXPECT_EQ(stored.second[0].dateStart, May(8));
    }
}

TEST_F(HolidayEditorTest, DialogPagesAndTheSixteenHolidayLimit)
{
    CHolidayGrpDialog dialog;
    EXPECT_EQ(dialog.GetHolidayTable()->GetRowCount(), 8);
    EXPECT_FALSE(dialog.GetPreviousButton()->isEnabled());
    EXPECT_FALSE(dialog.GetNextButton()->isEnabled());
    EXPECT_TRUE(dialog.GetAddHolidayButton()->isEnabled());
    for (int i = 0; i < 9; ++i)
        dialog.GetAddHolidayButton()->click();
    EXPECT_FALSE(dialog.GetHolidayTable()->IsFirstPage());
    EXPECT_TRUE(dialog.GetPreviousButton()->isEnabled());
    EXPECT_FALSE(dialog.GetNextButton()->isEnabled());
    dialog.GetPreviousButton()->click();
    EXPECT_TRUE(dialog.GetNextButton()->isEnabled());
    for (int i = 9; i < 16; ++i)
        dialog.GetAddHolidayButton()->click();
    EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 16);
    EXPECT_FALSE(dialog.GetAddHolidayButton()->isEnabled());
    EXPECT_TRUE(T::Notices().empty());
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "OnAddHoliday"));
    EXPECT_EQ(LastNotice(), QStringLiteral("The maximum holiday per holiday group is 16. "));
    EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 16);
}

TEST_F(HolidayEditorTest, DisabledFrameLetsNothingBeEdited)
{
    CHolidayPublicFrame frame;
    frame.SetHolidayGroupData(HolidayGroup(seeded.g1));
    frame.SetEnableEdit(false);
    QWidget* const controls[] = {frame.GetNameEdit(), frame.GetRemarkEdit(), frame.GetSaveButton(),
                                 frame.GetAddHolidayButton(), frame.GetHolidayTable()};
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    T::ScriptAnswers({1});
    emit frame.GetHolidayTable()->SignalClicked(frame.GetHolidayTable()->GetIndex(0, 4), TesselGUIToolkit::IconRole3);
    EXPECT_EQ(frame.GetHolidayTable()->GetHolidayDatas().size(), 2);
    frame.SetEnableEdit(true);
    EXPECT_TRUE(frame.GetNameEdit()->isEnabled());
    EXPECT_TRUE(frame.GetHolidayTable()->isEnabled());
    EXPECT_FALSE(frame.GetNextButton()->isEnabled()); // two holidays: one page
}
