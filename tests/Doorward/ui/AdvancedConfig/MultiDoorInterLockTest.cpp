/*
 * Tests the interlocking page against two simulated controllers, comparing the page's working list
 * with the list the controller really keeps. Keep and Kept reach the controller directly and pass
 * by the page, while Click, AddDoors and SelectTableRows act as the user. Selecting a controller
 * reads its list, adding changes only the working list until Save, and deleting writes to the
 * controller at once. Door groups travel as texts such as "1,3,", and the table turns them into
 * door names. Confirmation answers and dialog handlers must be set up before the click that needs
 * them.
 */
#include "ui/AdvancedConfig/MultiDoorInterLock.h"

#include "GuiTestMode.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"
#include "controller/Auxiliary/SortFilterModel.h"
#include "ui/AdvancedConfig/ACCAddMultiDoorInterLockModel.h"
#include "ui/AdvancedConfig/ACCMultiDoorInterLockModel.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QPushButton>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CMultiDoorInterLock;
namespace T = TesselGUIToolkit::Testing;

// Controller A has four doors Door1..Door4, B one door.
class MultiDoorInterLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        // Has to be read before CreateInstance, so that TearDown destroys the controller only if
        // this fixture created it.
        m_ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        // An already existing controller may hold older entries, so NewLogs starts from this mark.
        m_logsBefore = m_controller->DoorwardOperateLogs().size();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 4);
        // Gives the doors predictable names, which the expected table rows spell out.
        for (Site::DoorLayout& door : a.doors)
            door.name = "Door" + std::to_string(door.number);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        spec.devices = {a, b};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder gets a raw pointer and the fixture stays the owner. TearDown clears it before
        // the manager is freed.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        // The page goes before its host, because the Qt parent would otherwise delete a child that
        // m_page still owns.
        m_page.reset();
        m_host.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        if (m_ownController)
            TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Site().Reset();
        T::Reset();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    CMultiDoorInterLock& MakePage(bool right = true)
    {
        // Drops an old page before its host is replaced, so a test may call this more than once.
        m_page.reset();
        m_host = std::make_unique<QWidget>();
        m_page.reset(new CMultiDoorInterLock(m_host.get()));
        m_host->resize(1100, 700);
        m_page->resize(1100, 700);
        m_host->show();
        m_page->SetEnable(right);
        return *m_page;
    }
    // Sets the controller's own list behind the page's back. The enabled flag follows the list: an
    // empty one means interlocking is off. The page sees the change only when the controller is
    // selected again.
    void Keep(const std::string& device, const std::vector<std::string>& groups)
    {
        Site().EditAccess(device, [&](Site::AccessState& s, const Site::DeviceLayout&) {
            s.advanced.interlockGroups = groups;
            s.advanced.interlockEnabled = !groups.empty();
        });
    }
    std::vector<std::string> Kept(const std::string& device) const
    {
        return Site().ReadAccess(device).advanced.interlockGroups;
    }
    // Makes the matching row current and emits the selection signal itself, which is also how a
    // test has the page read the same controller again.
    void Click(const std::string& guid)
    {
        Viewhub::CIACSDeviceManagerModel* model = m_page->DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            if (index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString() == guid) {
                m_page->Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(index);
                emit m_page->Form().m_pDeviceTreeWidget->SignalItemSelected(index);
                return;
            }
        }
        ADD_FAILURE() << "no controller " << guid;
    }
    // Rows of the table as "serial|type|combination".
    QStringList Rows() const
    {
        QStringList rows;
        // Goes through the proxy, so the result has the filter applied and the rows in the order
        // shown.
        const QAbstractItemModel* proxy = m_page->SortFilterModel();
        for (int r = 0; r < proxy->rowCount(); ++r)
            rows << QStringLiteral("%1|%2|%3")
                        .arg(proxy->index(r, 0).data().toString(), proxy->index(r, 1).data().toString(),
                             proxy->index(r, 2).data().toString());
        return rows;
    }
    // Opens Add and checks the given door rows in the dialog, then presses OK (and closes the
    // dialog when OK did not).
    void AddDoors(const std::vector<int>& rows)
    {
        // The handler runs inside the click on Add further down, while the dialog executes. It
        // holds its own copy of the row numbers, which start at 0: {0, 2} checks doors 1 and 3.
        T::SetExecHandler([rows](QDialog* dialog) {
            auto* picker = qobject_cast<Doorward::CDownLoadWidget*>(dialog);
            ASSERT_NE(nullptr, picker);
            auto* model = picker->findChild<Doorward::CTreeViewWidget*>()->GetModel();
            ASSERT_NE(nullptr, model);
            for (int row : rows)
                model->setData(model->index(row, 0), static_cast<int>(Qt::Checked), Qt::CheckStateRole);
            picker->GetConfirmBtn()->click();
            if (picker->isVisible() && picker->result() != QDialog::Accepted)
                picker->reject();
        });
        m_page->Form().m_pAbbBtn->click();
        // Removed again, so that a dialog opened later is not filled in by this handler.
        T::SetExecHandler(nullptr);
    }
    // Row numbers are those of the proxy, so they count visible rows. The old selection is cleared
    // first, as Select alone would add to it.
    void SelectTableRows(const std::vector<int>& rows)
    {
        Doorward::CMultiTreeView* view = m_page->Form().m_pMultiDoorInterLockWidget->GetTreeView();
        view->selectionModel()->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(m_page->SortFilterModel()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString LastNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    // Returns the texts logged since SetUp and checks on the way that each entry carries the code
    // 3039.
    std::vector<std::string> NewLogs() const
    {
        std::vector<std::string> out;
        const auto& logs = m_controller->DoorwardOperateLogs();
        for (size_t i = m_logsBefore; i < logs.size(); ++i) {
            EXPECT_EQ(3039, logs[i].first);
            out.push_back(logs[i].second);
        }
        return out;
    }

    bool m_ownController = false;
    CPublicClientController* m_controller = nullptr;
    size_t m_logsBefore = 0;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CMultiDoorInterLock> m_page;
};

// Follows one configuration from the dialog to the controller: the row appears at once, the
// controller stays empty until Save, and each of the two steps writes its own log entry.
TEST_F(MultiDoorInterLockTest, AddingDoorsOneAndThreeShowsTheRowAndSaveWritesIt)
{
    MakePage();
    Click("dev-A");
    ASSERT_TRUE(m_page->IsListRead());
    AddDoors({0, 2});
    ASSERT_EQ(1u, m_page->WorkingList().size());
    // Door numbers are joined with a comma after each one. The table's type is the number of
    // doors, here "2Door", and its combination shows no final semicolon.
    EXPECT_EQ("1,3,", m_page->WorkingList()[0].DoorIds);
    EXPECT_EQ(QStringList{QStringLiteral("1|2Door MultiLock|Door1;Door3")}, Rows());
    EXPECT_EQ(
        QStringLiteral("Multi-door interlocking adding succeeded,Please save if you want to apply the configuration!"),
        LastNotice());
    EXPECT_TRUE(Kept("dev-A").empty()); // not written before Save
    EXPECT_TRUE(m_page->Form().m_pSaveBtn->isEnabled());
    m_page->Form().m_pSaveBtn->click();
    EXPECT_EQ(QStringLiteral("Downloading multi-door interlocking succeeded."), LastNotice());
    EXPECT_EQ(std::vector<std::string>{"1,3,"}, Kept("dev-A"));
    EXPECT_TRUE(Site().ReadAccess("dev-A").advanced.interlockEnabled);
    EXPECT_EQ(
        (std::vector<std::string>{"Add Interlocking Configuration", "Download interlocking configuration information"}),
        NewLogs());

    // The same doors again are refused; one door keeps the dialog open and adds nothing.
    AddDoors({0, 2});
    EXPECT_EQ(QStringLiteral("The Configuration Exists, Please chose again!"), LastNotice());
    // Only door 2 is checked, which is one too few.
    AddDoors({1});
    EXPECT_EQ(1u, m_page->WorkingList().size());
    // Searches all notices instead of the last one, so the check does not depend on what is
    // reported after it.
    bool askedForTwo = false;
    for (const T::Notice& notice : T::Notices())
        askedForTwo = askedForTwo || notice.text == QStringLiteral("Please select at least two access control points.");
    EXPECT_TRUE(askedForTwo);
    // Doors 1, 3 and 4 share two doors with the stored "1,3," but are not the same set, so they
    // count as a new configuration.
    AddDoors({0, 2, 3});
    ASSERT_EQ(2u, m_page->WorkingList().size());
    EXPECT_EQ("1,3,4,", m_page->WorkingList()[1].DoorIds);
}

TEST_F(MultiDoorInterLockTest, AFifthConfigurationIsRefusedBeforeTheDialog)
{
    // Fills the controller to the limit of four before the page reads it, so no Add is needed to
    // get there.
    Keep("dev-A", {"1,2,", "1,3,", "2,3,", "3,4,"});
    MakePage();
    Click("dev-A");
    ASSERT_EQ(4u, m_page->WorkingList().size());
    // The refusal has to come before the dialog, so opening it is the failure.
    T::SetExecHandler([](QDialog*) { ADD_FAILURE() << "the dialog opened"; });
    m_page->Form().m_pAbbBtn->click();
    T::SetExecHandler(nullptr);
    EXPECT_EQ(QStringLiteral("Only 4 interlocking configuration are supported!"), LastNotice());
}

TEST_F(MultiDoorInterLockTest, DeviceTextsAreDescribedByPositionAndOutOfRangeNumbersShowBare)
{
    MakePage();
    Click("dev-A");
    struct Row {
        const char* text;
        const char* combination;
        const char* type;
    };
    // One final comma is dropped and the remaining pieces are counted, even empty or unreadable
    // ones: "4,," leaves "4" and an empty piece, so it is "2Door" with "Door4;;". With four doors,
    // 0, 9 and x have no name and stay as they are. An empty text has no pieces and gives "0Door".
    const Row rows[] = {{"1,3,", "Door1;Door3;", "2Door MultiLock"},
                        {"1,3", "Door1;Door3;", "2Door MultiLock"},
                        {"0,", "0;", "1Door MultiLock"},
                        {"x,", "x;", "1Door MultiLock"},
                        {"2,9,", "Door2;9;", "2Door MultiLock"},
                        {"4,,", "Door4;;", "2Door MultiLock"},
                        {"", "", "0Door MultiLock"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The description ends every piece with a semicolon, unlike the combination in the table,
        // which has none at the end.
        EXPECT_EQ((QStringList{QString::fromLatin1(row.combination), QString::fromLatin1(row.type)}),
                  m_page->GetInterLockDescription(QString::fromLatin1(row.text)));
    }
    // Read from the device, with and without the final comma, the rows are the same.
    Keep("dev-A", {"1,2,", "1,2", "7,"});
    Click("dev-A");
    // A list from the device is shown as it is: the repeated pair keeps both rows, although Add
    // would refuse it, and door 7 appears as a bare number.
    EXPECT_EQ((QStringList{QStringLiteral("1|2Door MultiLock|Door1;Door2"),
                           QStringLiteral("2|2Door MultiLock|Door1;Door2"), QStringLiteral("3|1Door MultiLock|7")}),
              Rows());
}

TEST_F(MultiDoorInterLockTest, DeleteWritesTheRestAndARefusalKeepsAll)
{
    Keep("dev-A", {"1,2,", "1,3,", "2,3,"});
    MakePage();
    Click("dev-A");
    // A refused write keeps all three.
    Site::DeviceScript refuse;
    // The controller now refuses the write, which has to happen before the page drops anything
    // from its own list.
    refuse.refuseCode = 4004;
    Site().SetScript("dev-A", refuse);
    // Rows 1 and 2 are "1,3," and "2,3,", so a successful delete leaves "1,2,".
    SelectTableRows({1, 2});
    // Queued before the click, because the confirmation is asked while the click is handled.
    T::ScriptAnswers({1});
    m_page->Form().m_pDeleteBtn->click();
    EXPECT_EQ(QStringLiteral("Deleting multi-door interlocking failed!"), LastNotice());
    // After the refusal the working list, the table and the controller still agree on three
    // entries.
    EXPECT_EQ(3u, m_page->WorkingList().size());
    EXPECT_EQ(3, m_page->SortFilterModel()->rowCount());
    EXPECT_EQ(3u, Kept("dev-A").size());

    // Lifts the refusal, so the same delete can be repeated and go through.
    Site().SetScript("dev-A", Site::DeviceScript());
    SelectTableRows({1, 2});
    T::ScriptAnswers({1});
    m_page->Form().m_pDeleteBtn->click();
    EXPECT_EQ(QStringLiteral("Delete multi-door interlocking succeeded."), LastNotice());
    EXPECT_EQ(std::vector<std::string>{"1,2,"}, Kept("dev-A"));
    EXPECT_EQ(QStringList{QStringLiteral("1|2Door MultiLock|Door1;Door2")}, Rows());
    // The view moves to the first remaining row, since the rows it had selected are gone.
    EXPECT_EQ(0, m_page->Form().m_pMultiDoorInterLockWidget->GetTreeView()->currentIndex().row());

    // Deleting the last one, then saving the empty list, turns the function off.
    SelectTableRows({0});
    T::ScriptAnswers({1});
    m_page->Form().m_pDeleteBtn->click();
    // The delete has written the empty list by itself, and with it the function is off without a
    // press on Save.
    EXPECT_TRUE(Kept("dev-A").empty());
    EXPECT_FALSE(Site().ReadAccess("dev-A").advanced.interlockEnabled);
}

TEST_F(MultiDoorInterLockTest, EmptySaveDisablesTheFunction)
{
    Keep("dev-A", {"1,2,"});
    MakePage();
    Click("dev-A");
    // Adds "3,4," to the working list only. The delete below therefore covers one entry the
    // controller holds and one it has never seen.
    AddDoors({2, 3});
    SelectTableRows({0, 1});
    T::ScriptAnswers({1});
    m_page->Form().m_pDeleteBtn->click(); // writes the list without both
    // Saving an empty list is valid: it succeeds and leaves interlocking switched off.
    m_page->Form().m_pSaveBtn->click();
    EXPECT_EQ(QStringLiteral("Downloading multi-door interlocking succeeded."), LastNotice());
    EXPECT_TRUE(Kept("dev-A").empty());
    EXPECT_FALSE(Site().ReadAccess("dev-A").advanced.interlockEnabled);
}

TEST_F(MultiDoorInterLockTest, AFailedReadClearsTheWorkingListAndKeepsEditingOff)
{
    Keep("dev-A", {"1,2,", "3,4,"});
    // A list that dev-A does not have, so a stray write to dev-B would be noticed at the end.
    Keep("dev-B", {"1,1,"});
    MakePage();
    Click("dev-A");
    ASSERT_EQ(2u, m_page->WorkingList().size());
    Site().SetOnline("dev-B", false);
    Click("dev-B");
    EXPECT_FALSE(m_page->IsListRead());
    // The entries of dev-A must go when dev-B can't be read. If they stayed, a Save would write
    // one controller's list to the other.
    EXPECT_TRUE(m_page->WorkingList().empty());
    EXPECT_EQ(0, m_page->SortFilterModel()->rowCount());
    EXPECT_FALSE(m_page->Form().m_pAbbBtn->isEnabled());
    EXPECT_FALSE(m_page->Form().m_pSaveBtn->isEnabled());
    // Online again, so a write would now get through. The unchanged list shows that the page held
    // back.
    Site().SetOnline("dev-B", true);
    T::SetExecHandler([](QDialog*) { ADD_FAILURE() << "the dialog opened"; });
    m_page->Form().m_pAbbBtn->click();
    T::SetExecHandler(nullptr);
    m_page->Form().m_pSaveBtn->click();
    EXPECT_EQ(std::vector<std::string>{"1,1,"}, Kept("dev-B"));
}

TEST_F(MultiDoorInterLockTest, FilterSkipsTheSerialColumnAndRightsGateEveryRoad)
{
    Keep("dev-A", {"1,2,", "3,4,"});
    MakePage();
    Click("dev-A");
    // The lower-case text still finds Door3 and Door4, so case does not matter. The row was second
    // before the filter and now shows serial 1.
    emit m_page->Form().m_pFilterLineEdit->SignalFilterChanged(QStringLiteral("door3"));
    EXPECT_EQ(QStringList{QStringLiteral("1|2Door MultiLock|Door3;Door4")}, Rows());
    emit m_page->Form().m_pFilterLineEdit->SignalFilterChanged(QStringLiteral("2"));
    EXPECT_EQ(2, m_page->SortFilterModel()->rowCount()); // "2Door" matches both, not a serial
    // This pattern matches only a cell that is exactly "1", which just the serial column could
    // offer. No rows means that column is not searched.
    emit m_page->Form().m_pFilterLineEdit->SignalFilterChanged(QStringLiteral("^1$"));
    EXPECT_EQ(0, m_page->SortFilterModel()->rowCount());
    // With no row visible there is nothing to delete, so the button is off even though the user
    // has the right.
    EXPECT_FALSE(m_page->Form().m_pDeleteBtn->isEnabled());
    // An empty filter brings both rows back before the right is taken away.
    emit m_page->Form().m_pFilterLineEdit->SignalFilterChanged(QString());

    m_page->SetEnable(false);
    EXPECT_FALSE(m_page->Form().m_pAbbBtn->isEnabled());
    EXPECT_FALSE(m_page->Form().m_pDeleteBtn->isEnabled());
    EXPECT_FALSE(m_page->Form().m_pSaveBtn->isEnabled());
    // Even a button driven past its disabled state writes nothing and asks nothing.
    Keep("dev-A", {"1,2,"});
    // Calls the slots by name, past the disabled buttons. The page still holds two entries and the
    // controller now has one, so a write by either slot would change what Kept returns.
    QMetaObject::invokeMethod(m_page.get(), "OnDeleteBtnClicked");
    QMetaObject::invokeMethod(m_page.get(), "OnDownLoadBtnClicked");
    EXPECT_EQ(std::vector<std::string>{"1,2,"}, Kept("dev-A"));
    EXPECT_TRUE(T::Messages().empty());
}

} // namespace
