// The access-group page and the holiday editor walked as the operator walks them: clicks in
// the group dialog's trees, the page's buttons and rows, segments drawn with the mouse; then
// what the page shows, the tables hold and the simulated controller received.
#include "AccessGroupPageTestSupport.h"

#include "logical/Schedule/HolidayGroupMgr.h"
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/HolidayTableWidget.h"
#include "ui/Schedule/ScheduleFormParts.h"

#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"

#include <algorithm>

namespace {

using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::stuHolidayData;

const char kDayFull[] = "A day can hold at most 8 time segments.";

std::string Attribute(const Site::Attributes& attributes, const std::string& name)
{
    for (const auto& a : attributes) {
        if (a.first == name)
            return a.second;
    }
    return std::string();
}

// The holiday schedule the controller holds under the holiday's index, or null.
const Site::Attributes* HolidayOnDevice(const Site::AccessState& state, int index)
{
    for (const Site::Attributes& a : state.holidaySchedules) {
        if (Attribute(a, "hldySchdlIdx") == std::to_string(index))
            return &a;
    }
    return nullptr;
}

class OperatorRoadTest : public AccessGroupFrameTest {
protected:
    CHolidayGroupMgr* HolidayGroups() { return Keel::CSingleton<CHolidayGroupMgr>::Instance(); }

    HolidayGroupPair StoredGroup(const std::string& guid)
    {
        QVariant found;
        HolidayGroups()->FindByGuid(&found, guid);
        return found.value<HolidayGroupPair>();
    }

    // Draws a segment from one hour to another on a holiday's strip with the mouse.
    static void Draw(TesselGUIToolkit::ScheduleDayScene* day, int fromHour, int toHour)
    {
        DoorwardTest::DrawOnDay(day, QTime(fromHour, 0), QTime(toHour, 0));
    }

    // Downloads every group through the page: the operator clicks the group's row and
    // "Download All", and closes the result window once every device has reported.
    void DownloadThroughThePage(const std::string& group)
    {
        ClickGroupRows({group});
        WhenResultFinished(nullptr);
        ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnSend2Dev"));
        Deliver();
        EXPECT_EQ(m_nResultRuns, 1);
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(group), kGroupDownloadSucceeded);
    }
};

} // namespace

TEST_F(OperatorRoadTest, AGroupTickedInTheDialogIsSavedShownAndItsCardsReachTheController)
{
    MakeSite();
    ShowPage();
    // Ann (two cards) and Bob (one card), door 2 of dev-A.
    AnswerGroupDialog("Front desk", {"p-1", "p-2"}, {102});
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnAddGroup"));
    Deliver();
    EXPECT_EQ(m_nDialogRuns, 1);

    CRefPtr<CAcessGroup> made = Groups()->GetAcessGroupByName("Front desk");
    ASSERT_TRUE(made);
    const std::string id = made->GetAcessGroupID();
    EXPECT_TRUE(made->HasPersonel("p-1"));
    EXPECT_TRUE(made->HasPersonel("p-2"));
    EXPECT_TRUE(made->HasDoor(102));
    EXPECT_FALSE(made->HasDoor(201));
    // One row per card on the door's device, with door 2's bit.
    EXPECT_EQ(RowCount(id), 3);
    for (int card : {1, 11, 2})
        EXPECT_EQ(Mask(card, "dev-A", id), "2,0,0,0") << card;

    // The page lists it, not yet downloaded.
    QAbstractItemModel* shown = m_frame->GroupTable()->GetTableView()->model();
    const QModelIndex row = DoorwardTest::FindRow(shown, QStringLiteral("Front desk"), CAccessGroupListModel::kColName);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.sibling(row.row(), CAccessGroupListModel::kColStatus).data().toString(),
              CAccessGroupListModel::StatusText(kGroupNotDownloaded));
    EXPECT_TRUE(Site().ReadAccess("dev-A").cards.empty());

    DownloadThroughThePage(id);
    const QModelIndex after =
        DoorwardTest::FindRow(shown, QStringLiteral("Front desk"), CAccessGroupListModel::kColName);
    ASSERT_TRUE(after.isValid());
    EXPECT_EQ(after.sibling(after.row(), CAccessGroupListModel::kColStatus).data().toString(),
              CAccessGroupListModel::StatusText(kGroupDownloadSucceeded));
    const Site::AccessState state = Site().ReadAccess("dev-A");
    for (const char* card : {"1", "11", "2"})
        EXPECT_EQ(state.cards.count(card), 1u) << card;
    EXPECT_EQ(state.cards.size(), 3u);
    // The device with no chosen door got nothing.
    EXPECT_TRUE(Site().ReadAccess("dev-S").cards.empty());
}

TEST_F(OperatorRoadTest, AHolidayDayTakesEightDrawnSegmentsAndTheControllerGetsThem)
{
    MakeSite();
    ShowPage();
    const std::string guid = HolidayGroups()->Add(QStringLiteral("Outing"));
    ASSERT_FALSE(guid.empty());

    CHolidayPublicFrame editor;
    editor.SetHolidayGroupData(StoredGroup(guid));
    editor.SetEnableEdit(true);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ASSERT_TRUE(DoorwardTest::Click(editor.GetAddHolidayButton()));
    TesselGUIToolkit::ScheduleDayScene* day = editor.GetHolidayTable()->GetDayScene(0);
    ASSERT_TRUE(day);

    // Nine segments, 1-2, 3-4 ... 17-18: the ninth is refused with the week editor's message.
    for (int k = 0; k < 8; ++k)
        Draw(day, 2 * k + 1, 2 * k + 2);
    EXPECT_FALSE(DoorwardTest::NoticeTexts().contains(QString::fromLatin1(kDayFull)));
    Draw(day, 17, 18);
    EXPECT_TRUE(DoorwardTest::NoticeTexts().contains(QString::fromLatin1(kDayFull)));
    EXPECT_EQ(day->GetTimeItems().size(), static_cast<size_t>(ScheduleForm::kMaxDaySegments));

    ASSERT_TRUE(DoorwardTest::Click(editor.GetSaveButton()));
    EXPECT_TRUE(DoorwardTest::WaitForNotice(QStringLiteral("Saving parameters succeeded.")));
    const HolidayGroupPair stored = StoredGroup(guid);
    ASSERT_EQ(stored.second.size(), 1);
    const std::vector<ScheduleData>& segments = stored.second[0].vecSchedule;
    ASSERT_EQ(segments.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        // A pixel of the strip is about five minutes of the day.
        EXPECT_LE(std::abs(segments[k].timeStart.secsTo(QTime(2 * k + 1, 0))), 600) << k;
        EXPECT_LE(std::abs(segments[k].timeEnd.secsTo(QTime(2 * k + 2, 0))), 600) << k;
    }

    // A group downloaded through the page carries the holiday with its eight segments.
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string group = NewGroup("Holiday staff", data);
    DownloadThroughThePage(group);
    const Site::AccessState state = Site().ReadAccess("dev-A");
    const Site::Attributes* holiday = HolidayOnDevice(state, stored.second[0].nIndex);
    ASSERT_TRUE(holiday) << "the holiday did not reach the controller";
    const std::string timeGroup = Attribute(*holiday, "timeGroup");
    EXPECT_EQ(std::count(timeGroup.begin(), timeGroup.end(), ';'), 8) << timeGroup;
}

TEST_F(OperatorRoadTest, AStoredHolidayDayWithMoreSegmentsIsShownAndKeptWhole)
{
    MakeSite();
    const std::string guid = HolidayGroups()->Add(QStringLiteral("Old outing"));
    ASSERT_FALSE(guid.empty());
    // A day stored before the limit held: ten segments.
    HolidayGroupPair old = StoredGroup(guid);
    stuHolidayData holiday;
    holiday.dateStart = QDate(2025, 5, 1);
    holiday.dateEnd = QDate(2025, 5, 2);
    holiday.strGroupGuid = old.first.strGuid;
    for (int k = 0; k < 10; ++k)
        holiday.vecSchedule.push_back(
            ScheduleData(QTime(2 * k, 0), QTime(2 * k + 1, 0), ScheduleData::kItemTypeOpen, 0));
    old.second = {holiday};
    ASSERT_TRUE(HolidayGroups()->Modify(QVariant::fromValue(old.first), QVariant::fromValue(old.second)));

    CHolidayPublicFrame editor;
    editor.SetHolidayGroupData(StoredGroup(guid));
    editor.SetEnableEdit(true);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    TesselGUIToolkit::ScheduleDayScene* day = editor.GetHolidayTable()->GetDayScene(0);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->GetTimeItems().size(), 10u);
    // Nothing more can be drawn on the full day, and what it holds stays.
    Draw(day, 21, 23);
    EXPECT_TRUE(DoorwardTest::NoticeTexts().contains(QString::fromLatin1(kDayFull)));
    EXPECT_EQ(day->GetTimeItems().size(), 10u);
    ASSERT_TRUE(DoorwardTest::Click(editor.GetSaveButton()));
    EXPECT_TRUE(DoorwardTest::WaitForNotice(QStringLiteral("Saving parameters succeeded.")));
    const HolidayGroupPair stored = StoredGroup(guid);
    ASSERT_EQ(stored.second.size(), 1);
    EXPECT_EQ(stored.second[0].vecSchedule.size(), 10u);
}
