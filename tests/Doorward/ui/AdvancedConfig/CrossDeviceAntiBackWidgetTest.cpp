/*
 * Drives the anti-back page through its own widgets against a scripted site and a test database,
 * then checks what each layer holds. A test usually builds a page, enters a route through the
 * modal dialogs, raises Save and compares the page's parameters, the stored rows and the
 * configuration kept on the device. Dialogs are answered by a handler installed before the click
 * that opens them. Building a second page stands for a reload, since the new page reads the stored
 * route again. The manager, the device holder, the site and the notice lists are shared by the
 * whole process, so setup and teardown put them back in a fixed order.
 */
#include "ui/AdvancedConfig/CrossDeviceAntiBackWidget.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "PersonelTestSupport.h"
#include "UnreadableFile.h"

#include "Conduit/CrossAntiBack.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Testing.h"
#include "Rowvault/Testing.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/CrossDeviceAntiBackMgr.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/LineWidget.h"
#include "ui/Common/SelectedHostWidget.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

// Messages about saving and record clearing land in this list, while refusals by the dialogs land
// in the toolkit's list. A check has to read the right one, or it sees an empty text.
Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// An empty text means no notice since the last ClearNotices. Notices pile up, so a test that
// expects silence or a second success has to clear them first.
QString LastInfo()
{
    return Info()->Notices().empty() ? QString() : Info()->Notices().back().text;
}

QString LastToolkitNotice()
{
    return T::Notices().empty() ? QString() : T::Notices().back().text;
}

// Hosts "dev-A" (two doors, readers 1-4; host limit 8, two followers), "dev-B" (one door;
// limit 2, no follower limit stated), "dev-C" (one door; no host limit), the server "srv"
// (limit 3) and "dev-N", which states no host eligibility.
class CrossDeviceAntiBackWidgetTest : public DoorwardTest::CPersonelStoreTest {
protected:
    // The site is loaded first, then the device manager is created and published through the
    // holder, and pages come last. A test that loads another site repeats this order.
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        // The entries are, in order, the host limit, the follower limit and the host eligibility:
        // here 8 hosts, 2 followers, eligible.
        a.hostAbilities = {"8", "2", "1"};
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        b.hostAbilities = {"2", "", "1"};
        Site::DeviceLayout c = Site::MakeDevice("dev-C", "Controller C", "AccessController");
        Site::AddDoors(c, 1);
        // Neither limit is a usable number: the first entry is empty and the second is not
        // numeric. Choosing this host must therefore leave the page's limit where it was.
        c.hostAbilities = {"", "x", "1"};
        Site::DeviceLayout srv = Site::MakeDevice("srv", "Server", "AccessController");
        srv.hostAbilities = {"3", "4", "1"};
        Site::DeviceLayout n = Site::MakeDevice("dev-N", "Controller N", "AccessController");
        Site::AddDoors(n, 1);
        // Two entries only, so eligibility is missing. The generous limits 64 and 4 must not get
        // the device offered.
        n.hostAbilities = {"64", "4"};
        spec.devices = {a, b, c, srv, n};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        // The manager lives as long as the process. Resetting it keeps a route saved by one test
        // from showing up on the pages of the next.
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
        Info()->ClearNotices();
    }
    void TearDown() override
    {
        // The page goes first because it works with the manager and the device list that are taken
        // down below.
        m_host.reset();
        Rowvault::Testing::ClearFailures();
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
        // The holder has a plain pointer, so it is cleared before the device manager it points to
        // is destroyed.
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    static CCrossDeviceAntiBackMgr* Mgr() { return Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance(); }

    // A new page, as the tab widget makes it, shown and given the right.
    CCrossDeviceAntiBackWidget& NewPage(bool right = true)
    {
        // The old page is destroyed before the new one is made, so two pages never exist side by
        // side. References taken from Page() or Form() before this call are dangling afterwards.
        m_host.reset();
        m_host = std::make_unique<QWidget>();
        // The host widget owns the page as its Qt parent, so m_page is not deleted by itself.
        m_page = new CCrossDeviceAntiBackWidget(m_host.get());
        m_page->SetOperationRight(right);
        m_host->resize(1100, 700);
        m_page->resize(1100, 700);
        m_host->show();
        // Lets the show event and other queued events run, so that checks made right after this
        // call see the page in its shown state.
        QApplication::processEvents();
        return *m_page;
    }
    CCrossDeviceAntiBackWidget& Page() { return *m_page; }
    const CCrossDeviceAntiBackWidgetForm& Form() { return m_page->Form(); }
    TesselGUIToolkit::CTableWidget* Table() { return Form().m_pAntiBackTree; }

    // Checks the named devices in the host dialog and confirms.
    void ChooseHosts(const std::vector<std::string>& guids)
    {
        // The handler has to be in place before the button is clicked: the dialog runs inside
        // click(), and the handler plays the operator until it closes.
        T::SetExecHandler([this, guids](QDialog* dialog) {
            // The model has one top item, "All Devices", with the devices as its children.
            QStandardItem* all = Page().HostChoiceModel()->item(0);
            for (int r = 0; r < all->rowCount(); ++r) {
                QStandardItem* device = all->child(r);
                // Role 715 gives the device GUID, so hosts are matched by GUID and not by the name
                // shown.
                const std::string guid = device->data(715).toString().toStdString();
                const bool wanted = std::find(guids.begin(), guids.end(), guid) != guids.end();
                // Each device is set one way or the other, so the choice becomes exactly the given
                // list. Going from {dev-C} to {dev-A, dev-B} also unchecks dev-C.
                device->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
            }
            T::ClickConfirm(dialog);
            // A refused confirm, such as three hosts with a limit of two, leaves the dialog open.
            // Cancelling then ends it, and the page keeps its earlier hosts.
            if (dialog->isVisible())
                T::ClickCancel(dialog);
        });
        Form().m_pAntiBackHostPushButton->click();
    }
    // Checks the named readers in a row's reader dialog and confirms; true when it closed.
    bool PickFollowers(int row, const QStringList& names)
    {
        // Starts as false, so a press that opens no dialog counts as not accepted.
        bool accepted = false;
        T::SetExecHandler([this, names, &accepted](QDialog* dialog) {
            TesselGUIToolkit::CStandardItemModel* readers = Page().ReaderModel();
            for (int h = 0; h < readers->rowCount(); ++h) {
                for (int r = 0; r < readers->item(h)->rowCount(); ++r) {
                    QStandardItem* reader = readers->item(h)->child(r);
                    // Reader texts begin with the host name, as in "Controller A_Door 1 Exit",
                    // because several hosts have a "Door 1". Readers not named are unchecked, so
                    // an empty list clears the row's followers.
                    reader->setCheckState(names.contains(reader->text()) ? Qt::Checked : Qt::Unchecked);
                }
            }
            T::ClickConfirm(dialog);
            // Read before the cancel below, so the answer reflects what the confirm did.
            accepted = dialog->result() == QDialog::Accepted;
            if (dialog->isVisible())
                T::ClickCancel(dialog);
        });
        // Stands for a mouse press on the follower cell. The dialog opens and closes within this
        // emit, which is why accepted can be returned on the next line.
        emit Page().FollowerCell(row)->SignalMousePress(0);
        return accepted;
    }
    void ClickFirstReader(int row)
    {
        // Column 0 carries the first-reader icon. A click on an unmarked row moves the mark there,
        // and a click on the marked row removes it.
        emit Table()->SignalClicked(Table()->GetIndex(row, 0), TesselGUIToolkit::IconRole1);
    }
    // Column 3 is the row's check box, which is saved as the reader's own EnableAntiBack.
    void CheckRow(int row, bool on) { Table()->SetCheckState(row, 3, on); }
    bool RowChecked(int row) { return Table()->GetIndex(row, 3).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // The mark is read from the table cell, not from the GUID the page remembers. After the rows
    // are rebuilt the two can differ, and one test relies on that.
    bool RowFirst(int row) { return Table()->GetUserDefineData(row, 0, 257).toBool(); }
    QString RowName(int row) { return Table()->GetIndex(row, 1).data(Qt::DisplayRole).toString(); }
    QString Followers(int row) { return Page().FollowerCell(row)->GetLineText(); }
    // Sets the index by code, so it also works while the box is hidden. An unknown GUID is
    // recorded as a failure, but the test carries on.
    void SelectServer(const std::string& guid)
    {
        Viewhub::CIACSDeviceManagerModel* servers = Page().ServerDeviceModel();
        for (int r = 0; r < servers->rowCount(); ++r) {
            if (servers->index(r, 0).data(715).toString().toStdString() == guid) {
                Form().m_pServerComb->setCurrentIndex(r);
                return;
            }
        }
        ADD_FAILURE() << "no server " << guid;
    }
    // Raises the signal itself instead of pressing the button, so it gets through even when the
    // button is disabled. The page has to refuse such a save on its own.
    void Save() { Form().m_pToolWidget->SignalSaveBtnClicked(); }
    // The route most tests save: enabled, card-based with section 7, hosts A and B, the first
    // reader of A first, A's first reader followed by B's entry and A's second reader.
    void EnterRoute()
    {
        // The box is checked first because the host button is disabled until then, and a click on
        // a disabled button does nothing.
        Form().m_pEnableAntiBackCheckBox->setChecked(true);
        Form().m_pSectionIDLineEdit->setText(QStringLiteral("7"));
        ChooseHosts({"dev-A", "dev-B"});
        // Each door has an entry and an exit reader: two doors of A give rows 0 to 3, one door of
        // B gives rows 4 and 5. A fatal failure here leaves only this helper, not the calling
        // test.
        ASSERT_EQ(6, Table()->GetRowCount());
        ClickFirstReader(0);
        // B's reader is named before A's on purpose. The page lists followers in the order of the
        // reader tree, so the result shows A's first.
        ASSERT_TRUE(PickFollowers(0, {"Controller B_Door 1 Entry", "Controller A_Door 1 Exit"}));
        CheckRow(0, true);
        CheckRow(4, true);
    }
    MultiAntiBackParam Stored()
    {
        MultiAntiBackParam stored;
        // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Mgr()->LGCQueryAntiInfoByModAndRule(stored));
        return stored;
    }

    // Owned here while the holder keeps a plain pointer to it, so it has to outlive the pages and
    // be withdrawn from the holder before it is freed.
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    // Not owning; it is valid only as long as m_host holds the page's parent.
    CCrossDeviceAntiBackWidget* m_page = nullptr;
};

// Section 0, no server and no hosts would each stop an enabled route in one mode or the other.
// With the box unchecked the same values are saved.
TEST_F(CrossDeviceAntiBackWidgetTest, NothingStoredShowsADisabledCardRouteThatSavesWithoutChecks)
{
    NewPage();
    EXPECT_FALSE(Form().m_pEnableAntiBackCheckBox->isChecked());
    EXPECT_FALSE(Form().m_pAntiBackModeComb->isEnabled());
    EXPECT_FALSE(Form().m_pAntiBackHostPushButton->isEnabled());
    EXPECT_EQ(0, Form().m_pAntiBackModeComb->currentIndex());
    EXPECT_EQ(0, Form().m_pAntiBackRuleComb->currentIndex());
    EXPECT_EQ(QStringLiteral("0"), Form().m_pSectionIDLineEdit->text());
    EXPECT_EQ(-1, Form().m_pServerComb->currentIndex());
    EXPECT_TRUE(Form().m_pServerComb->isHidden());
    EXPECT_TRUE(Page().HostGuids().empty());
    EXPECT_EQ(0, Table()->GetRowCount());

    Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastInfo()) << "disabled: no server, no host, no check";
    // A disabled route is written as a row of its own and is not skipped.
    EXPECT_EQ(1, CountRows("ACCMultiAntiBack", "EnableAntiBack = 0"));
}

// The order checked is server, then section, then hosts. The server counts in network mode only
// and the section in card mode only. Field errors appear as tool tips, a missing host as a notice.
TEST_F(CrossDeviceAntiBackWidgetTest, SaveChecksInOrderAndStopsAtTheFirstFailure)
{
    // Each row expects exactly one of the two texts. An empty notice means that none was raised; a
    // save that goes through is expected by its "Saving succeeded." text.
    struct Row {
        const char* name;
        int mode;
        bool server;
        QString section;
        bool hosts;
        QString toolTip; // empty: none expected
        QString notice;  // empty: the save goes ahead
    };
    const QString range = QStringLiteral("Input range from 1 to 100");
    // The section values sit on both sides of the range: 0 and 101 are refused, 1 and 100 pass.
    // The row with 100 has no host, so it gets past the section check and stops at the next one.
    // The one row that saves comes last, since its stored route would show on the pages of later
    // rows.
    const std::vector<Row> rows = {
        {"network mode without server",
         1,
         false,
         QStringLiteral("0"),
         false,
         QStringLiteral("The server is empty!"),
         {}},
        {"network mode, section not checked",
         1,
         true,
         QStringLiteral("0"),
         false,
         {},
         QStringLiteral("The host list is empty!")},
        {"card mode, section 0", 0, false, QStringLiteral("0"), false, range, {}},
        {"card mode, section 101", 0, false, QStringLiteral("101"), true, range, {}},
        {"card mode, section empty", 0, false, QString(), true, range, {}},
        {"card mode, no host", 0, false, QStringLiteral("100"), false, {}, QStringLiteral("The host list is empty!")},
        {"card mode, all given", 0, false, QStringLiteral("1"), true, {}, QStringLiteral("Saving succeeded.")},
    };
    for (const Row& row : rows) {
        NewPage();
        Info()->ClearNotices();
        // Clears the tool tips, so the last one read below belongs to this row. Test mode is
        // started again after the reset.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Form().m_pEnableAntiBackCheckBox->setChecked(true);
        // The mode is set before the server is chosen, because in card mode a selection in the
        // server box does not count as a chosen server.
        Form().m_pAntiBackModeComb->setCurrentIndex(row.mode);
        if (row.server)
            SelectServer("srv");
        if (row.hosts)
            ChooseHosts({"dev-A"});
        // The validator keeps typing in range; a text set by code is what Save reads.
        Form().m_pSectionIDLineEdit->setText(row.section);
        Save();
        const QString tip = T::ToolTips().empty() ? QString() : T::ToolTips().back().text;
        EXPECT_EQ(row.toolTip, tip) << row.name;
        EXPECT_EQ(row.notice, LastInfo()) << row.name;
    }
}

// Follows one route through the page, the store and the device, then checks that a new page would
// write the same route again.
TEST_F(CrossDeviceAntiBackWidgetTest, ASavedRouteReachesTheDeviceAndReadsBackAfterReload)
{
    NewPage();
    EnterRoute();
    // EnterRoute names B's reader first, yet A's comes first here: the text follows the tree, not
    // the order of picking.
    EXPECT_EQ(QStringLiteral("Controller A_Door 1 Exit,Controller B_Door 1 Entry"), Followers(0));
    Save();
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastInfo());

    // Memory and database.
    const MultiAntiBackParam stored = Stored();
    // The page has taken over the identity of the stored route, so both must name the same record.
    EXPECT_EQ(Page().SavedParam().IDAntiBack, stored.IDAntiBack);
    EXPECT_EQ(1, stored.EnableAntiBack);
    EXPECT_EQ(0, stored.AntiBackMode);
    EXPECT_EQ(7, stored.AntiBackSectorID);
    EXPECT_EQ("dev-A;dev-B;", stored.FollowDeviceList);
    EXPECT_EQ("dev-A:reader:1", stored.FirstReaderGUID);
    // All six table rows are stored, including those without a check or followers. The index in
    // Readers is therefore the table row, and Readers[4] is B's entry reader.
    ASSERT_EQ(6u, stored.Readers.size());
    EXPECT_EQ("dev-A:reader:1", stored.Readers[0].ReaderGUID);
    EXPECT_EQ("dev-A:reader:2;dev-B:reader:1;", stored.Readers[0].NextReaderList) << "tree order";
    EXPECT_EQ(1, stored.Readers[0].EnableAntiBack);
    EXPECT_EQ("dev-B", stored.Readers[4].DeviceGUID);
    EXPECT_EQ(1, stored.Readers[4].EnableAntiBack);
    EXPECT_EQ(0, stored.Readers[5].EnableAntiBack);

    // The device: kept on the route's first device.
    conduit::AntiSubMarineBackCfg kept;
    // In card mode the configuration is kept on the first device of the list, here dev-A. In
    // network mode it is kept on the server instead.
    ASSERT_TRUE(Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance()->Get("dev-A", kept));
    EXPECT_TRUE(kept.enabled);
    EXPECT_EQ(7, kept.sectorId);
    EXPECT_EQ(1, kept.firstReaderNo);
    ASSERT_EQ(2u, kept.devices.size());
    // Guards the readers[0] accesses below, which would be out of range on an empty list.
    ASSERT_FALSE(kept.devices[0].readers.empty());
    ASSERT_EQ(2u, kept.devices[0].readers[0].nextReaders.size());
    // GUIDs have become reader numbers local to their device: "dev-A:reader:2" is 2 and
    // "dev-B:reader:1" is 1. The texts lose their host prefix in the same way.
    EXPECT_EQ(2, kept.devices[0].readers[0].nextReaders[0].readerNo);
    EXPECT_EQ("Door 1 Exit", kept.devices[0].readers[0].nextReaders[0].readerText);
    EXPECT_EQ(1, kept.devices[0].readers[0].nextReaders[1].readerNo);
    EXPECT_EQ("Door 1 Entry", kept.devices[0].readers[0].nextReaders[1].readerText);

    // A reload shows what was saved and would save it again unchanged.
    const MultiAntiBackParam shown = Page().BuildParam();
    NewPage();
    EXPECT_TRUE(Form().m_pEnableAntiBackCheckBox->isChecked());
    EXPECT_EQ(QStringLiteral("7"), Form().m_pSectionIDLineEdit->text());
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-B"}), Page().HostGuids());
    ASSERT_EQ(6, Table()->GetRowCount());
    EXPECT_TRUE(RowFirst(0));
    EXPECT_FALSE(RowFirst(1));
    EXPECT_EQ("dev-A:reader:1", Page().FirstReaderGuid());
    EXPECT_EQ(QStringLiteral("Controller A_Door 1 Exit,Controller B_Door 1 Entry"), Followers(0));
    EXPECT_TRUE(RowChecked(0));
    EXPECT_TRUE(RowChecked(4));
    EXPECT_FALSE(RowChecked(1));
    // BuildParam gives what a save would write from the widgets now, so comparing it with the
    // value taken before the reload shows that loading and saving mirror each other.
    const MultiAntiBackParam again = Page().BuildParam();
    EXPECT_EQ(shown.FollowDeviceList, again.FollowDeviceList);
    EXPECT_EQ(shown.FirstReaderGUID, again.FirstReaderGUID);
    ASSERT_EQ(shown.Readers.size(), again.Readers.size());
    // The sizes were asserted equal above, so one index is valid for both lists.
    for (size_t i = 0; i < shown.Readers.size(); ++i) {
        EXPECT_EQ(shown.Readers[i].ReaderGUID, again.Readers[i].ReaderGUID) << i;
        EXPECT_EQ(shown.Readers[i].NextReaderList, again.Readers[i].NextReaderList) << i;
        EXPECT_EQ(shown.Readers[i].EnableAntiBack, again.Readers[i].EnableAntiBack) << i;
    }
}

// A save touches the device, the database and the list of devices still to clear. Whichever of
// them fails, the saved parameters, the stored rows and both devices must still show the first
// route.
TEST_F(CrossDeviceAntiBackWidgetTest, AFailedSaveChangesNeitherPageNorStoreNorDevice)
{
    NewPage();
    EnterRoute();
    Save();
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastInfo());
    const std::string savedId = Stored().IDAntiBack;

    // The fault is a function, so it can be switched on after the page has been edited and just
    // before Save.
    struct Row {
        const char* name;
        std::function<void()> fault;
    };
    const std::vector<Row> rows = {
        {"the device refuses", [] { Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.refuseCode = 9; }); }},
        {"the device is offline", [] { Site().SetOnline("dev-B", false); }},
        {"the commit fails", [] { Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 1); }},
        {"the devices still to clear of an old route cannot be read",
         [] {
             // Any file already there is removed first, so the unreadable one can take its place.
             QFile::remove(QString::fromStdString(CPendingDeviceWork::FilePath()));
             ASSERT_TRUE(DoorwardTest::MakeUnreadableFile(CPendingDeviceWork::FilePath()));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The new route is kept on dev-B: the device that keeps it changes.
        ChooseHosts({"dev-B"});
        // One door of dev-B gives two rows, which confirms that the page now holds the new route
        // before the save is tried.
        ASSERT_EQ(2, Table()->GetRowCount()) << row.name;
        Form().m_pSectionIDLineEdit->setText(QStringLiteral("9"));
        row.fault();
        Save();
        EXPECT_EQ(QStringLiteral("Saving failed!"), LastInfo()) << row.name;
        // All faults are lifted before the checks, whichever one was set, because the checks read
        // the store and the device again and the next row must fail for its own reason.
        Rowvault::Testing::ClearFailures();
        Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.refuseCode = 0; });
        Site().SetOnline("dev-B", true);
        QFile::remove(QString::fromStdString(CPendingDeviceWork::FilePath()));

        // SavedParam is the last route that was saved, not the one being edited. The widgets still
        // show dev-B and section 9 at this point.
        EXPECT_EQ(savedId, Page().SavedParam().IDAntiBack) << row.name << ": memory";
        EXPECT_EQ("dev-A;dev-B;", Page().SavedParam().FollowDeviceList) << row.name;
        const MultiAntiBackParam stored = Stored();
        EXPECT_EQ(savedId, stored.IDAntiBack) << row.name << ": database";
        // Section 7 and six reader rows belong to the first route; the failed one would have left
        // 9 and two.
        EXPECT_EQ(7, stored.AntiBackSectorID) << row.name;
        EXPECT_EQ(6, CountRows("ACCMultiAntiBackReader")) << row.name;
        conduit::AntiSubMarineBackCfg kept;
        auto* device = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
        // Both ends are checked: the old device must still hold the route, and the new one must
        // not keep any part of the failed save.
        ASSERT_TRUE(device->Get("dev-A", kept)) << row.name << ": the device keeps the stored route";
        EXPECT_EQ(7, kept.sectorId) << row.name;
        EXPECT_FALSE(device->Get("dev-B", kept)) << row.name << ": nothing left on the new target";
    }
    // A reload agrees with the store.
    NewPage();
    // The new page drops the unsaved edits, so the hosts, the section and the first-reader mark
    // come from the store.
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-B"}), Page().HostGuids());
    EXPECT_EQ(QStringLiteral("7"), Form().m_pSectionIDLineEdit->text());
    EXPECT_TRUE(RowFirst(0));
}

TEST_F(CrossDeviceAntiBackWidgetTest, TheStoredModeBringsBackItsRuleAndTheNetworkModeKeepsTheHiddenSection)
{
    MultiAntiBackParam stored;
    stored.EnableAntiBack = 1;
    stored.AntiBackMode = 1;
    stored.AntiBackRule = 1;
    stored.AntiBackSectorID = 6;
    stored.AntiBackServerGUID = "srv";
    stored.FollowDeviceList = "dev-A;";
    // Stored through the manager and not through a page, so the first page built here has to load
    // a network route from scratch.
    ASSERT_TRUE(Mgr()->LGCCrossDeviceAntiBackSet(stored));

    NewPage();
    EXPECT_EQ(1, Form().m_pAntiBackModeComb->currentIndex());
    EXPECT_EQ(1, Form().m_pAntiBackRuleComb->currentIndex());
    EXPECT_EQ("srv", Page().ServerGuid());
    // The server's own 3 applies, although the chosen dev-A states 8.
    EXPECT_EQ(3, Page().MaxHostNum()) << "the server's host limit";
    EXPECT_TRUE(Form().m_pAntiBackRecordDel->isEnabled());
    EXPECT_TRUE(Form().m_pSectionIDLineEdit->isHidden());
    EXPECT_TRUE(Table()->isColumnHidden(0)) << "entry/exit: names only";

    // The other mode keeps the rule shown; the stored one brings its rule back.
    Form().m_pAntiBackModeComb->setCurrentIndex(0);
    // The rule was loaded with mode 1, and switching to the mode that is not stored leaves it as
    // shown.
    EXPECT_EQ(1, Form().m_pAntiBackRuleComb->currentIndex());
    EXPECT_EQ("", Page().ServerGuid());
    // Moves the rule away from the stored value. Without this step the check for rule 1 below
    // would pass even if nothing were brought back.
    Form().m_pAntiBackRuleComb->setCurrentIndex(0);
    Form().m_pAntiBackModeComb->setCurrentIndex(1);
    EXPECT_EQ(1, Form().m_pAntiBackRuleComb->currentIndex());
    // In card mode ServerGuid was empty, but the hidden box kept its row, so returning to network
    // mode makes srv the chosen server again.
    EXPECT_EQ("srv", Page().ServerGuid()) << "the server shown is chosen again";

    // The hidden section is not checked but saved as shown.
    Form().m_pSectionIDLineEdit->setText(QStringLiteral("0"));
    // Section 0 would stop a save in card mode. Here it goes through and replaces the stored 6.
    Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastInfo());
    const MultiAntiBackParam saved = Stored();
    EXPECT_EQ(0, saved.AntiBackSectorID);
    EXPECT_EQ("srv", saved.AntiBackServerGUID);
    conduit::AntiSubMarineBackCfg kept;
    // In network mode the route is found on the server, not on its first host dev-A.
    ASSERT_TRUE(Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance()->Get("srv", kept));
    EXPECT_EQ("srv", kept.serverDevice);
    EXPECT_EQ(1, kept.rule);
}

// The limit runs 64, 64, 2, 2, 3: host limits can only lower it, while choosing a server sets it
// outright.
TEST_F(CrossDeviceAntiBackWidgetTest, HostLimitsFollowAbilitiesAndARefusalKeepsTheLoweredLimit)
{
    NewPage();
    Form().m_pEnableAntiBackCheckBox->setChecked(true);
    // The value before any host or server has had a say.
    EXPECT_EQ(64, Page().MaxHostNum());
    // No host limit stated by C: nothing lowered.
    ChooseHosts({"dev-C"});
    EXPECT_EQ(64, Page().MaxHostNum());
    EXPECT_EQ((std::vector<std::string>{"dev-C"}), Page().HostGuids());
    // B admits two hosts: three are refused, the earlier hosts stay.
    ChooseHosts({"dev-A", "dev-B", "dev-C"});
    // The limit is lowered by the same choice it then judges: 8 from A and 2 from B give 2, and
    // three hosts exceed that.
    EXPECT_EQ(QStringLiteral("Host number no more than 2"), LastToolkitNotice());
    EXPECT_EQ((std::vector<std::string>{"dev-C"}), Page().HostGuids());
    EXPECT_EQ(2, Page().MaxHostNum());
    // Without B the limit stays lowered.
    ChooseHosts({"dev-A", "dev-C"});
    // A and C alone would allow 8, but the limit stays at 2 and two hosts just fit.
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-C"}), Page().HostGuids());
    EXPECT_EQ(2, Page().MaxHostNum());
    // A server sets the limit to its own; in the network mode hosts do not lower it.
    Form().m_pAntiBackModeComb->setCurrentIndex(1);
    SelectServer("srv");
    // The limit rises from 2 to 3, so the server's value replaces the old one and is not combined
    // with it.
    EXPECT_EQ(3, Page().MaxHostNum());
    EXPECT_EQ("srv", Page().ServerGuid());
    EXPECT_TRUE(Form().m_pAntiBackRecordDel->isEnabled());
    ChooseHosts({"dev-A", "dev-B", "dev-C"});
    // B's limit of 2 would refuse these three hosts in card mode. Under the server's limit of 3
    // they are accepted.
    EXPECT_EQ(3u, Page().HostGuids().size());
    EXPECT_EQ(3, Page().MaxHostNum());
    // Back to the card mode: no server, also when the hidden list moves.
    Form().m_pAntiBackModeComb->setCurrentIndex(0);
    EXPECT_EQ("", Page().ServerGuid());
    EXPECT_TRUE(Form().m_pServerComb->isHidden());
    // Moves the row of the hidden box. The mode decides whether a server goes into the saved
    // parameters, not the box's index.
    SelectServer("srv");
    EXPECT_EQ("", Page().BuildParam().AntiBackServerGUID);
}

TEST_F(CrossDeviceAntiBackWidgetTest, OnlyDevicesStatingHostEligibilityAreOffered)
{
    NewPage();
    QStandardItem* all = Page().HostChoiceModel()->item(0);
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(QStringLiteral("All Devices"), all->text());
    QStringList offered;
    for (int r = 0; r < all->rowCount(); ++r)
        offered << all->child(r)->data(715).toString();
    // The server is offered as a host too: eligibility counts, and having no doors does not
    // matter.
    EXPECT_EQ((QStringList{"dev-A", "dev-B", "dev-C", "srv"}), offered) << "dev-N states no third entry";
    EXPECT_TRUE(Page().isEnabled());

    // With no eligible device the tab is disabled when shown.
    m_host.reset();
    Site::SiteLayout spec;
    Site::DeviceLayout n = Site::MakeDevice("dev-N", "Controller N", "AccessController");
    // A third entry of "0" rules the device out just as a missing one does.
    n.hostAbilities = {"64", "4", "0"};
    spec.devices = {n};
    Site().Load(spec);
    // This frees the old manager while the holder still points to it. The page was destroyed
    // above, and the new pointer has to be published before another page is built.
    m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
    CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    NewPage();
    EXPECT_EQ(0, Page().HostChoiceModel()->item(0)->rowCount());
    EXPECT_FALSE(Page().isEnabled());
}

// The follower limit comes from the device of the row's own reader: row 0 belongs to A and takes
// two, row 4 belongs to B and has no stated limit.
TEST_F(CrossDeviceAntiBackWidgetTest, FollowerLimitsAndTheRowsOwnReader)
{
    NewPage();
    Form().m_pEnableAntiBackCheckBox->setChecked(true);
    ChooseHosts({"dev-A", "dev-B"});
    ASSERT_EQ(6, Table()->GetRowCount());
    // A's readers take two followers: a third keeps the dialog open.
    EXPECT_FALSE(
        PickFollowers(0, {"Controller A_Door 1 Exit", "Controller A_Door 2 Entry", "Controller B_Door 1 Entry"}));
    EXPECT_EQ(QStringLiteral("Up to 2 card readers are supported."), LastToolkitNotice());
    // The refused choice was cancelled, so the row keeps what it had before, which is nothing.
    EXPECT_EQ(QString(), Followers(0));
    // B states no follower limit: four are taken.
    EXPECT_TRUE(PickFollowers(4, {"Controller A_Door 1 Entry", "Controller A_Door 1 Exit", "Controller A_Door 2 Entry",
                                  "Controller A_Door 2 Exit"}));
    // The names are joined by commas, so three commas mean four followers.
    EXPECT_EQ(4, Followers(4).count(QLatin1Char(',')) + 1);
    // The reader dialog offers every reader but the row's own.
    TesselGUIToolkit::CSortFilterModel* proxy = Page().ReaderProxy();
    // The proxy is still filtered for row 4, the last row whose dialog was opened. Six readers
    // less that row's own leave five.
    int offered = 0;
    for (int h = 0; h < proxy->rowCount(); ++h) {
        const QModelIndex host = proxy->index(h, 0);
        for (int r = 0; r < proxy->rowCount(host); ++r) {
            ++offered;
            EXPECT_NE(RowName(4), proxy->index(r, 0, host).data().toString());
        }
    }
    EXPECT_EQ(5, offered);
    // Confirming with nothing checked clears the row.
    EXPECT_TRUE(PickFollowers(4, {}));
    EXPECT_EQ(QString(), Followers(4));
}

// The mark is exclusive and can be switched off again. Changing the hosts builds new rows without
// marks, checks or followers.
TEST_F(CrossDeviceAntiBackWidgetTest, FirstReaderIsAtMostOneRowAndHostChangesStartRowsAfresh)
{
    NewPage();
    Form().m_pEnableAntiBackCheckBox->setChecked(true);
    ChooseHosts({"dev-A"});
    ClickFirstReader(1);
    EXPECT_TRUE(RowFirst(1));
    // Readers are numbered from 1 and rows from 0, so row 1 of dev-A is its reader 2.
    EXPECT_EQ("dev-A:reader:2", Page().FirstReaderGuid());
    ClickFirstReader(3);
    EXPECT_FALSE(RowFirst(1));
    EXPECT_TRUE(RowFirst(3));
    ClickFirstReader(3);
    EXPECT_FALSE(RowFirst(3));
    EXPECT_EQ("", Page().FirstReaderGuid()) << "a second click leaves the route without a first reader";

    ClickFirstReader(0);
    ASSERT_TRUE(PickFollowers(0, {"Controller A_Door 1 Exit"}));
    CheckRow(0, true);
    ChooseHosts({"dev-A", "dev-B"});
    ASSERT_EQ(6, Table()->GetRowCount());
    EXPECT_FALSE(RowFirst(0));
    EXPECT_FALSE(RowChecked(0));
    EXPECT_EQ(QString(), Followers(0));
    // The chosen GUID is held apart from the rows: row 0 no longer shows the mark, but the route
    // still has its first reader.
    EXPECT_EQ("dev-A:reader:1", Page().FirstReaderGuid()) << "a rebuild keeps the chosen GUID";

    // The entry/exit rule shows names only, and keeps what the rows hold.
    Form().m_pAntiBackRuleComb->setCurrentIndex(1);
    EXPECT_TRUE(Table()->isColumnHidden(0));
    EXPECT_FALSE(Table()->isColumnHidden(1));
    EXPECT_TRUE(Table()->isColumnHidden(2));
    EXPECT_TRUE(Form().m_pTipsLabel1->isHidden());
}

// The break follows the comma and comes only when another name follows: four names stay on one
// line, five break once and nine break twice, after the fourth and the eighth.
TEST_F(CrossDeviceAntiBackWidgetTest, ToolTipBreaksAfterEveryFourthName)
{
    struct Row {
        QStringList names;
        QString tip;
    };
    const std::vector<Row> rows = {
        {{}, QString()},
        {{"a"}, QStringLiteral("a")},
        {{"a", "b", "c", "d"}, QStringLiteral("a,b,c,d")},
        {{"a", "b", "c", "d", "e"}, QStringLiteral("a,b,c,d,\ne")},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, QStringLiteral("a,b,c,d,\ne,f,g,h,\ni")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.tip, CCrossDeviceAntiBackWidget::ToolTipOfNames(row.names)) << row.names.join('|').toStdString();
}

// Cards are picked in a tree of organization, person and card. Their numbers are then cleared on
// the chosen server.
TEST_F(CrossDeviceAntiBackWidgetTest, RecordsOfChosenCardsAreClearedOnTheServer)
{
    OrgnizationRecord root;
    DBSessionUtil::CopyFixedText(root.OrgID, "O-1");
    DBSessionUtil::CopyFixedText(root.OrgName, "Site");
    root.ID = 1;
    ASSERT_TRUE(OrgnizationSession::AddOrgnization(root));
    InsertPersonelRow("P-ann", "Ann", "1", "O-1");
    InsertCardRow("C-101", "P-ann", "101");
    InsertCardRow("C-102", "P-ann", "102");
    // The rows above went straight into the database, so the stores have to be loaded, and the
    // organization manager initialized, before the page builds its card tree.
    LoadStores();
    Keel::CSingleton<COrgnizationManager>::Instance()->Init();

    NewPage();
    Form().m_pEnableAntiBackCheckBox->setChecked(true);
    Form().m_pAntiBackModeComb->setCurrentIndex(1);
    EXPECT_FALSE(Form().m_pAntiBackRecordDel->isEnabled()) << "no server chosen";
    SelectServer("srv");
    ASSERT_TRUE(Form().m_pAntiBackRecordDel->isEnabled());

    const auto clear = [this](const QStringList& cards) {
        T::SetExecHandler([this, cards](QDialog* dialog) {
            // The first organization's first child is Ann, and her children are the cards, shown
            // by number.
            QStandardItem* ann = Page().CardModel()->item(0)->child(0);
            ASSERT_NE(nullptr, ann);
            for (int r = 0; r < ann->rowCount(); ++r)
                ann->child(r)->setCheckState(cards.contains(ann->child(r)->text()) ? Qt::Checked : Qt::Unchecked);
            T::ClickConfirm(dialog);
            // With nothing checked the confirm is refused and the dialog stays open, so it has to
            // be cancelled.
            if (dialog->isVisible())
                T::ClickCancel(dialog);
        });
        Form().m_pAntiBackRecordDel->click();
    };
    clear({"102"});
    EXPECT_EQ(QStringLiteral("Delete anti back record succeeded."), LastInfo());
    // The server receives the card number 102, not the card's ID "C-102".
    EXPECT_EQ((std::vector<std::string>{"102"}), Site().ReadAccess("srv").advanced.clearedPassageRecords);
    // Clearing the passage records leaves the cards themselves alone, so both are still in the
    // tree.
    EXPECT_EQ(2, Page().CardModel()->item(0)->child(0)->rowCount());

    // Without this the success notice from the first clearing would still be the last one, and the
    // check for silence would fail.
    Info()->ClearNotices();
    clear({});
    EXPECT_EQ(QString(), LastInfo()) << "nothing checked: the dialog refuses, nothing is sent";

    Site().SetOnline("srv", false);
    clear({"101"});
    EXPECT_EQ(QStringLiteral("Delete anti back record failed!"), LastInfo());
    Site().SetOnline("srv", true);
    // The teardown of this class does not reset the organization manager, so the test drops what
    // it loaded there itself.
    Keel::Testing::ResetSingleton<COrgnizationManager>();
}

// The host's device list reloads under the server box whenever a device is added or removed:
// the box keeps the server chosen (none when none was, none while it is gone), and Save stores
// that one, never the first row the box would take by itself.
TEST_F(CrossDeviceAntiBackWidgetTest, ADeviceListChangeKeepsTheChosenServer)
{
    using namespace DoorwardTest;
    Site::DeviceLayout two = Site::MakeDevice("srv2", "Server Two", "AccessController");
    two.hostAbilities = {"3", "4", "1"};
    Site().PutDevice(two);
    // The host's list hears of a site change on the site's own thread; the page's lists reload
    // once that notice reached the window.
    const auto listed = [this](const char* guid, bool shown) {
        // Waits in both directions, until the device is found or until it is gone. A timeout ends
        // only this lambda, and the failure is recorded.
        ASSERT_TRUE(
            WaitFor([&] { return (Page().ServerDeviceModel()->FindDeviceByDeviceGUID(guid) != nullptr) == shown; },
                    QStringLiteral("the server list %1 %2").arg(shown ? "with" : "without", guid)));
    };
    Site::DeviceLayout d = Site::MakeDevice("dev-D", "Controller D", "AccessController");
    Site::AddDoors(d, 1);
    // The third entry makes dev-D eligible, so it enters the server list and really changes the
    // rows under the box.
    d.hostAbilities = {"3", "4", "1"};
    const auto changeDevices = [&] {
        Site().PutDevice(d);
        // The addition has to arrive before the removal is made. Otherwise the wait for dev-D to
        // be absent could succeed at once, before the list had changed at all.
        listed("dev-D", true);
        ASSERT_TRUE(Site().RemoveDevice("dev-D"));
        listed("dev-D", false);
    };
    // No server chosen: a change of the list picks none, and Save still asks for one.
    NewPage();
    EnterRoute();
    // Picked through the popup as an operator would, not by setting the index in code.
    ASSERT_TRUE(PickInPopup(Form().m_pAntiBackModeComb, Form().m_pAntiBackModeComb->itemText(1)));
    changeDevices();
    EXPECT_EQ(-1, Form().m_pServerComb->currentIndex());
    EXPECT_TRUE(Form().m_pServerComb->currentText().isEmpty());
    // Clears earlier tool tips, so the one read after Save was raised by that save.
    T::Reset();
    DoorwardTest::StartGuiTestMode();
    Save();
    ASSERT_FALSE(T::ToolTips().empty());
    EXPECT_EQ(QStringLiteral("The server is empty!"), T::ToolTips().back().text);
    EXPECT_EQ(0, CountRows("ACCMultiAntiBack", "EnableAntiBack = 1")) << "nothing stored";

    // The operator's choice is stored.
    NewPage();
    // The refused save stored nothing, so the new page opens without a route and it has to be
    // entered again.
    EnterRoute();
    ASSERT_TRUE(PickInPopup(Form().m_pAntiBackModeComb, Form().m_pAntiBackModeComb->itemText(1)));
    ASSERT_TRUE(PickInPopup(Form().m_pServerComb, QStringLiteral("Server Two")));
    Save();
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastInfo());
    ASSERT_EQ("srv2", Stored().AntiBackServerGUID);

    // The tab opens on the stored server and keeps it through a device added and one removed.
    NewPage();
    ASSERT_EQ(QStringLiteral("Server Two"), Form().m_pServerComb->currentText());
    Site().PutDevice(d);
    listed("dev-D", true);
    EXPECT_EQ(QStringLiteral("Server Two"), Form().m_pServerComb->currentText()) << "a device added";
    ASSERT_TRUE(Site().RemoveDevice("dev-D"));
    listed("dev-D", false);
    EXPECT_EQ(QStringLiteral("Server Two"), Form().m_pServerComb->currentText()) << "a device removed";
    EXPECT_EQ("srv2", Page().ServerGuid());
    // The earlier save left the same text behind, so without clearing the next check would prove
    // nothing.
    Info()->ClearNotices();
    Save();
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastInfo());
    EXPECT_EQ("srv2", Stored().AntiBackServerGUID);

    // The chosen server gone from the site: the box shows none, and comes back with it.
    ASSERT_TRUE(Site().RemoveDevice("srv2"));
    listed("srv2", false);
    EXPECT_EQ(-1, Form().m_pServerComb->currentIndex());
    EXPECT_TRUE(Form().m_pServerComb->currentText().isEmpty());
    EXPECT_EQ(std::string(), Page().BuildParam().AntiBackServerGUID) << "a server not shown is not stored";
    // The page still remembers the GUID of the chosen server while the box shows none, so the same
    // device coming back is selected again without the operator.
    Site().PutDevice(two);
    listed("srv2", true);
    EXPECT_EQ(QStringLiteral("Server Two"), Form().m_pServerComb->currentText());
}

// Editing needs two things at once: the operator's right and the checked enable box. Save needs
// the right even when its signal arrives without the button.
TEST_F(CrossDeviceAntiBackWidgetTest, WithoutTheRightNothingCanBeEditedOrSaved)
{
    NewPage(false);
    EXPECT_FALSE(Form().m_pEnableAntiBackCheckBox->isEnabled());
    EXPECT_FALSE(Form().m_pToolWidget->IsSaveBtnEnabled());
    Save();
    // No notice at all, neither success nor failure: the save is dropped before any check reports.
    EXPECT_EQ(QString(), LastInfo());
    EXPECT_EQ(0, CountRows("ACCMultiAntiBack"));
    // The right can also arrive after the page is shown, and the fields have to follow without a
    // reload.
    Page().SetOperationRight(true);
    EXPECT_TRUE(Form().m_pEnableAntiBackCheckBox->isEnabled());
    EXPECT_FALSE(Form().m_pAntiBackHostPushButton->isEnabled()) << "the unchecked box still greys the fields";
    Form().m_pEnableAntiBackCheckBox->setChecked(true);
    EXPECT_TRUE(Form().m_pAntiBackHostPushButton->isEnabled());
}

} // namespace
