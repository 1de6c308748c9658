/*
 * Exercises the dialog in which an operator picks the persons, doors and schedule template of an
 * access group, the guide page that embeds it, and the advanced search dialog. A typical test
 * builds the simulated site, ticks entries in the left-hand trees, moves them over with the add
 * calls, and then reads back the dialog's lists, the stored group or the notices. Modal dialogs
 * are answered by a handler, which has to be installed before the call that opens them. Group
 * status that arrives by notice is read after Deliver. The client language is a static setting of
 * the dialog class, so the test that changes it sets it back.
 */
#include "AccessGroupPageTestSupport.h"

#include "AccessControllerAppUI.h"
#include "ui/AccessGroup/AccessGroupAdvancedSearch.h"
#include "ui/MainFrame/AccessGroupGuideDlg.h"
#include "ui/AccessGroup/GroupStatusModel.h"
#include "ui/AccessGroup/OrgOutDoorMgrModel.h"
#include "ui/Schedule/SchedulePublicFrame.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

// Takes the site, the group store and the dialog scripting from the page fixture and adds a way to
// let a modal download run to its end before it is closed.
class AccessGroupConfigTest : public AccessGroupFrameTest {
protected:
    // Answers the next download-result dialog once every device has reported.
    void CloseResultWhenFinished()
    {
        // The handler runs while the result dialog is modal, so it has to keep the events moving
        // itself or the device reports would not get through. Install it before the call that
        // starts the download.
        T::SetExecHandler([this](QDialog* d) {
            auto* result = qobject_cast<CAccessDownloadResult*>(d);
            // A dialog of another kind is left unanswered by this handler.
            if (!result)
                return;
            QElapsedTimer watchdog;
            watchdog.start();
            // Ends on the finished flag or after 20000 ms, whichever comes first, so a device that
            // stays silent makes the test fail instead of hang.
            while (!result->IsFinished() && watchdog.elapsed() < 20000) {
                Settle();
                QCoreApplication::processEvents();
            }
            // This is an EXPECT on purpose: an ASSERT would return from the lambda here, skip the
            // click below and leave the modal dialog open.
            EXPECT_TRUE(result->IsFinished()) << "the download did not finish";
            T::ClickCancel(d);
        });
    }
};

} // namespace

// Each failing row has exactly one thing wrong, so the message that appears tells which check
// stopped the OK. Name faults are shown as a tool tip at the edit field, missing members as a
// notice.
TEST_F(AccessGroupConfigTest, OkChecksStopAtTheFirstFault)
{
    MakeSite();
    struct Row {
        const char* name;
        std::string groupName;
        std::vector<std::string> persons;
        std::vector<int> doors;
        const char* tip = "";    // tool tip at the name field
        const char* notice = ""; // bottom-right notice
        bool passes = false;
    };
    // "Group 1" is the group that MakeSite leaves in the store, which makes the second row a
    // duplicate name. The last row gives two persons and two doors, the numbers that the labels
    // are compared with further down.
    const Row rows[] = {
        {"empty name", "", {"p-1"}, {102}, "Name can not be empty."},
        {"a name in use", "Group 1", {"p-1"}, {102}, "The name is exist."},
        {"no person", "New", {}, {102}, "", "Please select a personel at least."},
        {"no door", "New", {"p-1"}, {}, "", "Please select a door or device at least."},
        {"all given", "New", {"p-1", "p-2"}, {102, 201}, "", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share the recorded tool tips and notices. Without clearing them, a row that
        // produced no message of its own could pass on the one left by the row before.
        T::Reset();
        DoorwardTest::StartGuiTestMode(10000);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        CAccessGroupConfig dialog(nullptr);
        // The left tree is ticked first and then moved over, because the add call works on what is
        // ticked. With an empty list nothing is ticked and the call leaves the selection empty,
        // which is the case the "no person" and "no door" rows need.
        CheckPersons(&dialog, row.persons);
        dialog.OnAddPersonel();
        CheckDoors(&dialog, row.doors);
        dialog.OnAddDoor();
        dialog.GroupNameEdit()->setText(QString::fromStdString(row.groupName));
        EXPECT_EQ(dialog.CheckInput(), row.passes);
        // An empty string in the row means that no expectation is set for this channel, not that
        // the channel must be silent.
        if (*row.tip) {
            ASSERT_FALSE(T::ToolTips().empty());
            EXPECT_EQ(T::ToolTips().back().text, QString::fromLatin1(row.tip));
        }
        if (*row.notice) {
            ASSERT_FALSE(Notices().empty());
            EXPECT_EQ(Notices().back().text, QString::fromLatin1(row.notice));
        }
        if (row.passes) {
            // What the dialog hands out keeps the order in which the entries were given: p-1
            // before p-2, and door 102 before the entry for door 201, which is recognised by its
            // device dev-S.
            std::vector<std::string> ids;
            dialog.GetSelectedPersonelIDs(ids);
            EXPECT_EQ(ids, row.persons);
            std::vector<AccessGroupObjectInfo> objects;
            dialog.GetSelectedDoors(objects);
            ASSERT_EQ(objects.size(), 2u);
            EXPECT_EQ(objects[0].DoorID, 102);
            EXPECT_STREQ(objects[1].DeviceID, "dev-S");
            EXPECT_EQ(dialog.SelectedPersonelLabel()->text(), QStringLiteral("Selected Personel(2)"));
            EXPECT_EQ(dialog.SelectedDoorLabel()->text(), QStringLiteral("Selected Door/Device(2)"));
            // Nobody touched the template box, so the dialog must hand out the default enabled
            // template.
            EXPECT_EQ(dialog.GetScheduleGUID(),
                      Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetEnableTemplateGuid());
        }
    }
}

// The limit of four is counted over the stored groups, so an edit has to leave its own membership
// out of the count. Otherwise a door that was taken off the list by mistake could not be put back.
TEST_F(AccessGroupConfigTest, ADoorTakesFourGroupsAndTheEditedGroupDoesNotCountAgainstItself)
{
    MakeSite();
    // Door 102 in three groups besides the one edited below.
    for (int i = 0; i < 3; ++i) {
        CRefPtr<CAcessGroup> g = Groups()->AddAcessGroup("Holder " + std::to_string(i), "", "", "", false);
        ASSERT_TRUE(g && g->AddDoor(102, "dev-A", false));
    }
    CRefPtr<CAcessGroup> edited = Groups()->AddAcessGroup("Edited", "", "", "", false);
    ASSERT_TRUE(edited && edited->AddDoor(102, "dev-A", false));
    // Three holders plus the edited group give 4. The check also proves that the group made by
    // MakeSite does not hold door 102, which would have made it 5.
    ASSERT_EQ(Groups()->GetDoorAcessGroupCount(102), 4);

    // The edited group may take its own door back after removing it from the list.
    CAccessGroupConfig editDialog(edited, nullptr);
    ASSERT_EQ(editDialog.SelectedDoorModel()->rowCount(), 1);
    // Removing the door here changes the dialog's list. The stored group still has it, so a plain
    // count would be 4 and would refuse the door on its way back.
    editDialog.SelectedDoorView()->selectAll();
    editDialog.OnDelDoor();
    ASSERT_EQ(editDialog.SelectedDoorModel()->rowCount(), 0);
    CheckDoors(&editDialog, {102});
    editDialog.OnAddDoor();
    EXPECT_TRUE(editDialog.IsDoorSelected(102));

    // A fifth group may not.
    CAccessGroupConfig addDialog(nullptr);
    // Both doors are moved over in one call to show that the full door is refused on its own: 102
    // stays out with a notice while 201 is still taken.
    CheckDoors(&addDialog, {102, 201});
    addDialog.OnAddDoor();
    EXPECT_FALSE(addDialog.IsDoorSelected(102));
    EXPECT_TRUE(addDialog.IsDoorSelected(201));
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().text, QStringLiteral("Door add to group failed.A door can only add to 4 groups."));
}

// Opening the dialog on a stored group must fill in its name and members, and the check for a name
// in use must skip that group, or no edit could be confirmed without renaming it.
TEST_F(AccessGroupConfigTest, TheEditDialogShowsTheGroupAndKeepsItsOwnName)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A"), Device("dev-S")};
    const std::string id = NewGroup("Kept", data);
    CAccessGroupConfig dialog(Groups()->GetAcessGroupByID(id), nullptr);
    EXPECT_EQ(dialog.GroupNameEdit()->text(), QStringLiteral("Kept"));
    EXPECT_TRUE(dialog.IsPersonelSelected("p-1"));
    EXPECT_TRUE(dialog.IsDoorSelected(102));
    // dev-S is a door station, not an outdoor device: the host's type decides what is listed.
    EXPECT_EQ(dialog.SelectedPersonelLabel()->text(), QStringLiteral("Selected Personel(1)"));
    // "Kept" is already in the store at this point, under the very group being edited.
    EXPECT_TRUE(dialog.CheckInput());
    EXPECT_EQ(dialog.GetGroupName(), "Kept");
}

// Opens the template dialog once below the limit and tries again at the limit. The exec count
// tells the two apart: it goes to 1 and then has to stay there.
TEST_F(AccessGroupConfigTest, TheTemplateLimitAndItsMessageAgree)
{
    MakeSite();
    // Cancelling keeps the first call from adding a template, so the loop below alone decides how
    // full the store is.
    T::SetExecHandler([](QDialog* d) {
        if (qobject_cast<CSchedulePublicDialog*>(d))
            T::ClickCancel(d);
    });
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    CAccessGroupConfig dialog(nullptr);
    dialog.OnSetPlanTemplate();
    EXPECT_EQ(T::ExecCount(), 1);
    // The loop ends only because each Add raises the count. The ASSERT leaves the test on an empty
    // GUID, which would otherwise keep the loop running for good.
    while (schedules->GetCount() < CAccessGroupConfig::kMaxTemplateCount)
        ASSERT_FALSE(schedules->Add(QStringLiteral("T%1").arg(schedules->GetCount())).empty());
    dialog.OnSetPlanTemplate();
    EXPECT_EQ(T::ExecCount(), 1);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().text, QStringLiteral("The maximum template is 255."));
}

// Runs the template dialog from inside the group dialog in three ways and checks that manager,
// table and template box tell the same story each time, whether the template was saved or not.
TEST_F(AccessGroupConfigTest, ATemplateAddedFromTheDialogIsStoredAndChosen)
{
    MakeSite();
    struct Case {
        const char* name;
        // Null means that the database accepts everything.
        const char* failing; // a statement the database refuses on the first save
        bool added;
    };
    const Case cases[] = {
        {"stored", nullptr, true},
        {"cancelled", nullptr, false},
        {"refused, then cancelled", "INSERT INTO ACCSchedule ", false},
    };
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Night shift %1").arg(c.name);
        // Read anew for each case, because the template stored by the first case remains and
        // raises the starting count of the later ones.
        const int before = schedules->GetCount();
        CAccessGroupConfig dialog(nullptr);
        // A template other than the first is current before; an unsaved add keeps it.
        dialog.PlanCombo()->setCurrentIndex(1);
        // The handler stands in for the operator while OnSetPlanTemplate waits in exec. It
        // captures the locals of this pass by reference, so it must not outlive the pass.
        T::SetExecHandler([&](QDialog* d) {
            auto* add = qobject_cast<CSchedulePublicDialog*>(d);
            ASSERT_TRUE(add);
            add->GetNameEdit()->setText(name);
            if (!c.added && !c.failing) {
                T::ClickCancel(d);
                return;
            }
            // The failure is armed right before the click, so that no earlier statement can use it
            // up.
            if (c.failing)
                Rowvault::Testing::FailNext(c.failing, 1);
            add->GetConfirmBtn()->click();
            if (c.failing) {
                // Refused: the dialog stays open with nothing stored.
                EXPECT_TRUE(add->isVisible());
                EXPECT_EQ(schedules->GetCount(), before);
                T::ClickCancel(d);
            }
        });
        dialog.OnSetPlanTemplate();
        EXPECT_EQ(T::ExecCount(), 1);
        // Starts the next case with a fresh exec count. The check for exactly one dialog in each
        // case depends on that.
        T::Reset();
        DoorwardTest::StartGuiTestMode(10000);

        Rowvault::CSQLite3Recordset rs;
        // The table is asked directly by name, so a template that exists only in the manager's
        // memory would be noticed.
        ASSERT_TRUE(
            Raw().Query("SELECT schedule_guid FROM ACCSchedule WHERE schedule_name = ?", {name.toStdString()}, rs));
        EXPECT_EQ(schedules->GetCount(), before + (c.added ? 1 : 0));
        EXPECT_EQ(rs.IsEOF(), !c.added);
        // The box lists every template of the manager, so it grows by one after a save and stays
        // as it was after a cancel or a refused insert.
        EXPECT_EQ(dialog.PlanCombo()->count(), schedules->GetCount());
        if (!c.added) {
            // Index 1 was chosen before the call. Falling back to the first entry after an unsaved
            // add would quietly change the schedule of the group being edited.
            EXPECT_EQ(dialog.PlanCombo()->currentIndex(), 1);
            continue;
        }
        const std::string guid = rs.GetString(0);
        EXPECT_EQ(dialog.PlanCombo()->currentText(), name);
        std::string current;
        dialog.GetCurrentTemplateGUID(current);
        // The GUID comes from the stored row and not from the manager, so the box is proven to
        // carry the key under which the template was saved.
        EXPECT_EQ(current, guid);

        // The group made with the dialog names the new template.
        CheckPersons(&dialog, {"p-1"});
        dialog.OnAddPersonel();
        CheckDoors(&dialog, {102});
        dialog.OnAddDoor();
        dialog.GroupNameEdit()->setText(QStringLiteral("Night"));
        ASSERT_TRUE(dialog.CheckInput());
        EXPECT_EQ(dialog.GetScheduleGUID(), guid);
    }
}

// Drives the guide through the application's UI object: fetching the page, showing it, and
// answering whether its step is done. That last question is what creates the group and runs the
// download.
TEST_F(AccessGroupConfigTest, TheGuideMakesOneGroupDownloadsItAndAnswersDone)
{
    MakeSite();
    CAccessControllerAppUI ui;
    auto* guide = qobject_cast<CAccessGroupGuideDlg*>(ui.GetAccessGroupGuide());
    ASSERT_TRUE(guide);
    // A second request has to return the same page, since the operator's choices live in it.
    EXPECT_EQ(ui.GetAccessGroupGuide(), guide);
    ui.GuideAction(2);
    CheckPersons(guide->Config(), {"p-1"});
    guide->Config()->OnAddPersonel();
    CheckDoors(guide->Config(), {102});
    guide->Config()->OnAddDoor();
    guide->Config()->GroupNameEdit()->setText(QStringLiteral("Guided"));
    // Must come before QueryGuide, which does not return until the result dialog has been closed.
    CloseResultWhenFinished();
    EXPECT_TRUE(ui.QueryGuide(2));
    CRefPtr<CAcessGroup> made = Groups()->GetAcessGroupByName("Guided");
    ASSERT_TRUE(made);
    // p-1 has the two cards 1 and 11, and door 102 sits on one device, dev-A: 2 x 1 = 2 rows.
    EXPECT_EQ(RowCount(made->GetAcessGroupID()), 2);
    Deliver();
    EXPECT_EQ(made->GetDownloadStatus(), kGroupDownloadSucceeded);

    // Asked again, the guide updates its group instead of making a second one of that name.
    const int groups = Groups()->GetAcessGroupCount();
    EXPECT_TRUE(ui.QueryGuide(2));
    EXPECT_EQ(Groups()->GetAcessGroupCount(), groups);
    EXPECT_EQ(Groups()->GetAcessGroupByName("Guided"), made);

    ui.DestroyGuides();
    // Only a non-null page is asked for. Comparing it with the old pointer would prove nothing,
    // because a new widget may be given the same address.
    QWidget* fresh = ui.GetAccessGroupGuide();
    EXPECT_TRUE(fresh);
}

// The order of the devices matters here. If the guide looked at the last report alone, the success
// of dev-S would hide the refusal of dev-A and the step would count as done.
TEST_F(AccessGroupConfigTest, TheGuideIsNotDoneWhenOneOfTwoDevicesFails)
{
    MakeSite();
    Site::DeviceScript refuse;
    refuse.refuseCode = 9;
    Site().SetScript("dev-A", refuse);
    CAccessGroupGuideDlg guide(nullptr);
    guide.RefreshConfigPage();
    CheckPersons(guide.Config(), {"p-1"});
    guide.Config()->OnAddPersonel();
    // dev-A, which refuses, reports first; dev-S succeeds last.
    CheckDoors(guide.Config(), {102, 201});
    guide.Config()->OnAddDoor();
    guide.Config()->GroupNameEdit()->setText(QStringLiteral("Half"));
    CloseResultWhenFinished();
    EXPECT_FALSE(guide.QueryGuidePage());
    // The group is kept although the step is not done, so the download can be tried again without
    // entering everything a second time.
    ASSERT_TRUE(Groups()->GetAcessGroupByName("Half"));
    // Puts dev-A back to a default script once the refusal has served its purpose.
    Site().SetScript("dev-A", Site::DeviceScript());
}

// Follows the data by hand from the dialog's getters through SaveGuideGroupData to the stored
// group, without a download. This shows that both kinds of entry, a single door and a whole
// device, arrive with nothing lost and nothing added.
TEST_F(AccessGroupConfigTest, TheGuideStoresExactlyTheChosenPersonsDoorAndWholeDevice)
{
    MakeSite();
    CAccessGroupConfig dialog(nullptr);
    CheckPersons(&dialog, {"p-1", "p-2"});
    dialog.OnAddPersonel();
    CheckDoors(&dialog, {102});
    dialog.OnAddDoor();
    dialog.GroupNameEdit()->setText(QStringLiteral("Chosen"));
    ASSERT_TRUE(dialog.CheckInput());

    GroupDataFGUIDE data;
    dialog.GetSelectedPersonelIDs(data.m_vecPersonelIDs);
    dialog.GetSelectedDoors(data.m_vecDoors);
    ASSERT_EQ(data.m_vecDoors.size(), 1u);
    EXPECT_EQ(data.m_vecDoors[0].ResourceType, 1);
    EXPECT_EQ(data.m_vecDoors[0].ResourceID, 102);
    // A door record must name its device as well, since the comparison with the stored door
    // further down includes the device ID.
    EXPECT_NE(std::string(data.m_vecDoors[0].DeviceGUID), "");
    // A whole device beside the door.
    GroupDoorRecord device;
    // In these records type 1 is a door, identified by its ResourceID, and type 2 is a whole
    // device, identified by its GUID alone.
    device.ResourceType = 2;
    DBSessionUtil::CopyFixedText(device.DeviceGUID, "dev-S");
    data.m_vecDoors.push_back(device);

    CRefPtr<CAcessGroup> made = Groups()->AddAcessGroup("Chosen", dialog.GetScheduleGUID(), "", "", true);
    ASSERT_TRUE(made);
    EXPECT_EQ(CAccessGroupGuideDlg::SaveGuideGroupData(made, data), 0);

    std::vector<std::string> persons;
    made->GetPersonelIDs(persons);
    // Sorted so that the comparison does not depend on the order in which the group returns its
    // members.
    std::sort(persons.begin(), persons.end());
    EXPECT_EQ(persons, (std::vector<std::string>{"p-1", "p-2"}));
    std::vector<AccessGroupDoorRecord> stored;
    made->GetDoors(stored);
    using Key = std::tuple<int, int, std::string>;
    // Both sides are brought to the same form: type, door number, device. A whole device gets -1
    // as its door number, because that field has no meaning for it and may differ between the two
    // record types. Door 102 on dev-A becomes (1, 102, "dev-A") and the device (2, -1, "dev-S").
    std::set<Key> want, got;
    for (const GroupDoorRecord& r : data.m_vecDoors)
        want.insert(Key(r.ResourceType, r.ResourceType == 1 ? r.ResourceID : -1, r.DeviceGUID));
    for (const AccessGroupDoorRecord& d : stored)
        got.insert(Key(d.ObjectType, d.ObjectType == 1 ? d.DoorID : -1, d.DeviceID));
    // The size is checked besides the sets because a set would swallow a record stored twice.
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(got, want);
}

// One person in one group on two devices gives two result lines, not four: the cards do not
// multiply the lines but are joined in one column, as the "1,11" at the end shows.
TEST_F(AccessGroupConfigTest, AdvancedSearchListsEachMatchingPersonByGroupAndDevice)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A"), Door(201, "dev-S")};
    NewGroup("Lobby", data);
    struct Row {
        const char* name;
        const char* code = "";
        const char* person = "";
        const char* card = "";
        const char* group = "";
        int rows = 0;
    };
    // Filters are matched by part of the text, as "Lob" finds "Lobby", and with regard to case.
    // Person 2 exists but belongs to no group, so a search for that number finds nothing.
    const Row rows[] = {
        {"everything", "", "", "", "", 2},
        {"by card number", "", "", "11", "", 2},
        {"case is told apart", "", "person", "", "", 0},
        {"a full stop is literal", "", "Person.1", "", "", 0},
        {"by group name", "", "", "", "Lob", 2},
        {"a person in no group", "2", "", "", "", 0},
    };
    CAccessGroupAdvancedSearch dialog(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One dialog serves all rows, so the filters and results of the row before are cleared
        // first.
        dialog.OnReset();
        dialog.PersonelNoEdit()->setText(QString::fromLatin1(row.code));
        dialog.PersonelNameEdit()->setText(QString::fromLatin1(row.person));
        dialog.CardNoEdit()->setText(QString::fromLatin1(row.card));
        dialog.AccessGroupNameEdit()->setText(QString::fromLatin1(row.group));
        dialog.OnSearch();
        EXPECT_EQ(dialog.ResultModel()->rowCount(), row.rows);
    }
    dialog.OnReset();
    dialog.OnSearch();
    ASSERT_EQ(dialog.ResultModel()->rowCount(), 2);
    QStandardItemModel* m = dialog.ResultModel();
    EXPECT_EQ(m->item(0, CAccessGroupAdvancedSearch::kColCards)->text(), QStringLiteral("1,11"));
    EXPECT_EQ(m->item(0, CAccessGroupAdvancedSearch::kColDoor)->text(), QStringLiteral("Door"));
    EXPECT_EQ(m->item(0, CAccessGroupAdvancedSearch::kColGroup)->text(), QStringLiteral("Lobby"));
}

// Calls a static function on plain strings, so neither a site nor a dialog is needed. Several keys
// are reduced to the path they share; a star stands for everything below its place and so gives
// way to a more exact key.
TEST(AccessGroupCommonOrgPathTest, KeysShareTheirCommonPath)
{
    struct Row {
        const char* name;
        std::vector<const char*> keys;
        const char* path;
    };
    const Row rows[] = {
        {"no key", {}, ""},
        {"one key stays as it is", {"A/B/*"}, "A/B/*"},
        {"a star covers what lies below it", {"A/B/*", "A/B/C"}, "A/B/C"},
        {"diverging keys share their start", {"A/B/C", "A/D"}, "A"},
        {"a star is never kept with several keys", {"A/B", "A/C/*"}, "A"},
        {"a star in a shorter key covers the rest", {"A/*", "A/B"}, "A/B"},
    };
    for (const Row& row : rows) {
        QMap<QString, int> keys;
        // The map holds a count for each key and sorts the keys itself, so the order in which a
        // row lists them makes no difference.
        for (const char* k : row.keys)
            keys[QString::fromLatin1(k)] += 1;
        EXPECT_EQ(CAccessGroupConfig::GetCommonOrgPath(keys), QString::fromLatin1(row.path)) << row.name;
    }
}

// In the resident scene the outdoor devices on offer depend on the chosen persons: a device
// appears when a person of its organisation is picked and goes when the last such person is
// removed. A device that was already selected then blocks the OK.
TEST_F(AccessGroupConfigTest, ResidentTheOutdoorDevicesFollowTheOrganisationsOfTheChosenPersons)
{
    // Organisation O-2 under the root holds person p-2 and has the door station bound to it.
    OrgnizationRecord child;
    DBSessionUtil::CopyFixedText(child.OrgID, "O-2");
    DBSessionUtil::CopyFixedText(child.OrgParentID, "O-1");
    DBSessionUtil::CopyFixedText(child.OrgName, "Wing");
    child.OrgLevel = 1;
    child.ID = 2;
    ASSERT_TRUE(OrgnizationSession::AddOrgnization(child));
    // O-3 beside it holds p-1 and no device.
    DBSessionUtil::CopyFixedText(child.OrgID, "O-3");
    DBSessionUtil::CopyFixedText(child.OrgName, "Hall");
    child.ID = 3;
    ASSERT_TRUE(OrgnizationSession::AddOrgnization(child));
    ASSERT_TRUE(OrgnizationBindDevTableSession::AddOrgnizationBindDev("O-2", "dev-S"));
    MakeSite();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    // The number passed along is the ID given to the organisation record above, 2 for O-2 and 3
    // for O-3.
    ASSERT_TRUE(persons->GetPersonelByID("p-2")->SetOrgnization("O-2", 2));
    ASSERT_TRUE(persons->GetPersonelByID("p-1")->SetOrgnization("O-3", 3));
    Deliver();
    ASSERT_TRUE(persons->SetScene(CPersonelManager::kSceneResident));
    // Scene and language are both set before the dialog is built, and the check below confirms
    // that it came up in resident form.
    CAccessGroupConfig::SetClientLanguage(1);

    CAccessGroupConfig dialog(nullptr);
    ASSERT_TRUE(dialog.IsResident());
    std::vector<std::string> offered;
    dialog.DoorModel()->GetOutdoorDeviceIDs(offered);
    EXPECT_TRUE(offered.empty());

    CheckPersons(&dialog, {"p-2"});
    dialog.OnAddPersonel();
    // The key is the path from the root down to the person's organisation, and its value is 1
    // because one chosen person belongs there.
    EXPECT_EQ(dialog.OrgKeys().value(QStringLiteral("O-1/O-2")), 1);
    dialog.DoorModel()->GetOutdoorDeviceIDs(offered);
    EXPECT_EQ(offered, std::vector<std::string>{"dev-S"});

    // The device chosen, then its person taken away: the device leaves the tree and OK says so.
    COrgOutDoorMgrModel* tree = dialog.DoorModel()->OrgOutdoorModel();
    ASSERT_TRUE(tree);
    // Under the root: O-2 first, its device leading its rows.
    QStandardItem* wing = tree->RootItem()->child(0);
    ASSERT_TRUE(wing && wing->child(0));
    wing->child(0)->setCheckState(Qt::Checked);
    dialog.OnAddDoor();
    EXPECT_TRUE(dialog.IsDeviceSelected("dev-S"));
    // p-1 is added before p-2 is taken away, so a person remains selected and CheckInput gets past
    // its check for persons to the one for devices. O-3 has no device, so p-1 does not keep dev-S
    // on offer.
    CheckPersons(&dialog, {"p-1"});
    dialog.OnAddPersonel();
    // Row 0 is p-2, who was moved over first.
    dialog.SelectedPersonelView()->selectionModel()->select(dialog.SelectedPersonelModel()->index(0, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog.OnDelPersonel();
    // Emptied by hand, so that a device left from the earlier call cannot be mistaken for one
    // still on offer.
    offered.clear();
    dialog.DoorModel()->GetOutdoorDeviceIDs(offered);
    EXPECT_TRUE(offered.empty());
    dialog.GroupNameEdit()->setText(QStringLiteral("Resident"));
    EXPECT_FALSE(dialog.CheckInput());
    ASSERT_FALSE(Notices().empty());
    // Only the start and the end of the notice are compared, which leaves the way the device is
    // named in between open.
    EXPECT_TRUE(Notices().back().text.startsWith(QStringLiteral("Device ")));
    EXPECT_TRUE(Notices().back().text.endsWith(QStringLiteral(" is not exist on left tree.")));

    // The setting is static and would otherwise carry over into the tests that run after this one.
    CAccessGroupConfig::SetClientLanguage(0);
}

// Every item below the index, depth first.
static std::vector<QModelIndex> Below(const QModelIndex& index)
{
    std::vector<QModelIndex> out;
    // The index has to be valid, since an invalid one has no model to ask. Only column 0 is
    // followed down.
    const QAbstractItemModel* model = index.model();
    for (int r = 0; r < model->rowCount(index); ++r) {
        const QModelIndex child = model->index(r, 0, index);
        out.push_back(child);
        for (const QModelIndex& deeper : Below(child))
            out.push_back(deeper);
    }
    return out;
}

// Runs both trees against three places in a row, which makes six dialogs. Ticking a parent has to
// reach everything below it while the branch is still closed, and the arrow must open the branch
// without ticking anything.
TEST_F(AccessGroupConfigTest, AClickOnTheBoxOrTheTextChecksATreeItemWithWhatItHoldsAndTheArrowOnlyOpensIt)
{
    MakeSite();
    struct Tree {
        const char* view;
        const char* addButton;
    };
    struct Row {
        const char* name;
        RowSpot spot;
        bool toggles;
    };
    const Tree trees[] = {{"m_pPersonelTable1", "m_pBtnAddPersonel"}, {"m_pDoorTable1", "m_pBtnAddDoor"}};
    const Row rows[] = {
        {"check box", RowSpot::CheckBox, true}, {"text", RowSpot::Text, true}, {"arrow", RowSpot::Arrow, false}};
    for (const Tree& tree : trees) {
        for (const Row& row : rows) {
            const std::string where = std::string(tree.view) + ", " + row.name;
            // A new dialog for every combination, so that ticks and open branches of one pass
            // cannot affect the next.
            CAccessGroupConfig dialog(nullptr);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << where;
            auto* view = dialog.findChild<TesselGUIToolkit::CTreeView*>(QString::fromLatin1(tree.view));
            ASSERT_TRUE(view) << where;
            auto* add = dialog.findChild<QAbstractButton*>(QString::fromLatin1(tree.addButton));
            // The organisation (persons) or the door group (doors), collapsed.
            const QModelIndex parent = view->model()->index(0, 0);
            ASSERT_TRUE(parent.isValid()) << where;
            // Without children the loops below would check nothing and still pass.
            ASSERT_FALSE(Below(parent).empty()) << where;
            ASSERT_FALSE(view->isExpanded(parent)) << where;

            ClickRow(view, parent, row.spot);
            // Kept as an int because that is what the model's check state is read as.
            const int expected = row.toggles ? Qt::Checked : Qt::Unchecked;
            EXPECT_EQ(parent.data(Qt::CheckStateRole).toInt(), expected) << where;
            for (const QModelIndex& item : Below(parent))
                EXPECT_EQ(item.data(Qt::CheckStateRole).toInt(), expected)
                    << where << ": " << item.data().toString().toStdString();
            // Checked alone, without being opened, it is enough to move what it holds over.
            EXPECT_EQ(add->isEnabled(), row.toggles) << where;
            // The two effects exclude each other: a click that ticks leaves the branch closed, and
            // a click that opens it leaves the ticks alone.
            EXPECT_EQ(view->isExpanded(parent), !row.toggles) << where;
            if (!row.toggles)
                continue;

            // The same spot again takes everything back.
            ClickRow(view, parent, row.spot);
            EXPECT_EQ(parent.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << where;
            for (const QModelIndex& item : Below(parent))
                EXPECT_EQ(item.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << where;
            EXPECT_FALSE(add->isEnabled()) << where;

            // Checked once more and moved over with ">": every person or door it holds is selected.
            ClickRow(view, parent, row.spot);
            ClickButton(&dialog, tree.addButton);
            QStandardItemModel* selected = std::string(tree.view) == "m_pPersonelTable1"
                                               ? dialog.SelectedPersonelModel()
                                               : dialog.SelectedDoorModel();
            // The count fits because the items below this parent are themselves the persons or
            // doors, with no further folders between. It also needs the left tree to keep its
            // items after they are moved over.
            EXPECT_EQ(selected->rowCount(), int(Below(parent).size())) << where;
        }
    }
}

// The counterpart to the refusal by one of two devices: here the card itself reaches the device
// and only the fingerprint is lost, so the guide's step counts as done.
TEST_F(AccessGroupConfigTest, TheGuideCountsAPartlySucceededDeviceAsDone)
{
    // p-1 has a fingerprint, which dev-A refuses while it takes the card: a partial success.
    MakeSite(0x1);
    // The error is entered under card number "1", so the other card of p-1 is not affected.
    Site().EditScript("dev-A", [](Site::DeviceScript& d) { d.fingerErrors["1"] = {4, ""}; });
    CAccessGroupGuideDlg guide(nullptr);
    guide.RefreshConfigPage();
    guide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&guide));
    CAccessGroupConfig* config = guide.Config();
    // The dialog's form sits in the guide's page: the operator ticks Ann and door 2 of dev-A
    // there and moves them over.
    ChooseInGroupForm(&guide, "Partly", {"p-1"}, {102});
    ASSERT_EQ(config->SelectedPersonelModel()->rowCount(), 1);
    ASSERT_EQ(config->SelectedDoorModel()->rowCount(), 1);

    // These checks run while the result dialog is still open, because its models belong to it and
    // cannot be read after QueryGuidePage has returned.
    WhenResultFinished([&](CAccessDownloadResult* result) {
        CRefPtr<CAcessGroup> made = Groups()->GetAcessGroupByName("Partly");
        ASSERT_TRUE(made);
        QStandardItem* group = result->GroupModel(made->GetAcessGroupID())->GroupItem();
        ASSERT_EQ(group->rowCount(), 1);
        EXPECT_EQ(group->child(0, 2)->text(), QStringLiteral("Partial Succeeded"));
        EXPECT_EQ(group->child(0, 3)->text(), QStringLiteral("Download Finger Failed"));
        // 2 is the same value that the page turns into a partly succeeded group when a download
        // ends with it.
        EXPECT_EQ(result->GetLastResult(), 2);
        EXPECT_EQ(result->findChild<QLabel*>(QStringLiteral("m_pLabelResult"))->text(),
                  QStringLiteral("Downloaded (100%)"));
    });
    EXPECT_TRUE(guide.QueryGuidePage());
    EXPECT_EQ(m_nResultRuns, 1);
    // Finished, the close asked nothing.
    EXPECT_TRUE(T::Messages().empty());
    Deliver();
    CRefPtr<CAcessGroup> made = Groups()->GetAcessGroupByName("Partly");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetDownloadStatus(), kGroupPartlySucceeded);
    // The card must be on the device even though its fingerprint was refused.
    EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 1u);
}
