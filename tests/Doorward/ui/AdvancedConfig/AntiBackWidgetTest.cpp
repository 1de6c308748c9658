/*
 * Drives the anti-passback page against a scripted site of four controllers and compares what the
 * page shows, what the site's access state holds and which notices appear. A test seeds a
 * controller's state, picks that controller in the device tree so that the page reads it, edits
 * through the page's own cells and pickers, then saves or downloads and reads the state back from
 * the site. Dialogs are worked by a handler installed before the action that opens them, and
 * questions by scripted answers, so no test waits for a user. The site, the device manager holder
 * and both notice records are shared by the process, so the fixture prepares them before a test
 * and clears them after it.
 */
#include "ui/AdvancedConfig/AntiBackWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "Conduit/Conduit.h"
#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/LineWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::AntiPathInfo;
using Doorward::CAntiBackWidget;
using Doorward::CDownLoadWidget;
namespace T = TesselGUIToolkit::Testing;

// The manager is one object for the whole process, so notices of an earlier test would still be in
// it. SetUp clears them, and LastNotice reads the newest one.
Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// Builds a reader with a freely chosen name, which the tests on controllers C and D need. The
// number also goes into the guid and the deploy number: device "dev-C" and number 2 give
// "dev-C:reader:2".
Site::ReaderLayout Reader(const std::string& device, int number, const std::string& name)
{
    Site::ReaderLayout reader;
    reader.number = number;
    reader.guid = device + ":reader:" + std::to_string(number);
    reader.name = name;
    reader.deployNo = number;
    return reader;
}

// Controller A: readers 1 to 4 of two doors; B: one door; C: readers whose names hold "(" and
// "+"; D: many readers, so the table scrolls.
class AntiBackWidgetTest : public DoorwardTest::CAccessDBTest {
public:
    // The site is loaded before the device manager is made, and the manager is registered before a
    // test first calls Page(), so the page is built with both in place.
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        Site::DeviceLayout c = Site::MakeDevice("dev-C", "Controller C", "AccessController");
        // The names tell exact matching from looser matching. "In(1)" is also a substring of
        // "In(1)+", and "In.1" read as a regular expression matches the start of "In(1)", so
        // hiding a reader by either means would hide the wrong rows.
        c.readers = {Reader("dev-C", 1, "In(1)"), Reader("dev-C", 2, "In(1)+"), Reader("dev-C", 3, "In.1")};
        Site::DeviceLayout d = Site::MakeDevice("dev-D", "Controller D", "AccessController");
        for (int n = 1; n <= 40; ++n)
            d.readers.push_back(Reader("dev-D", n, "Reader " + std::to_string(n)));
        spec.devices = {a, b, c, d};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder gets a bare pointer while m_devices keeps the ownership, so the registration
        // has to end before the manager is destroyed. TearDown keeps to that order.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Info()->ClearNotices();
        // The timeout holds for the process, and one test raises it to 50. It is put back here and
        // in TearDown so that it does not carry over into another test.
        conduit::SetReadTimeoutMs(0);
    }
    // Takes things down in the reverse order: the page goes first, while the device manager is
    // still registered, then the registration, then the manager itself. Resetting m_host is enough
    // to delete the page, because the page is a child of the tab and the tab a child of the host.
    void TearDown() override
    {
        m_host.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        conduit::SetReadTimeoutMs(0);
        Site().Reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // The page inside a shown tab holder, as the advanced configuration holds it.
    CAntiBackWidget& Page()
    {
        // The page is built on first use, so a test can seed or script the site beforehand, and
        // later calls return the same page. m_page is a plain pointer because Qt's parent chain of
        // host, tab and page owns the object.
        if (!m_page) {
            m_host = std::make_unique<QWidget>();
            auto* tab = new QWidget(m_host.get());
            m_page = new CAntiBackWidget(tab);
            m_host->resize(1100, 700);
            // No layout is set here that would pass the host's size on, so the page is given its
            // size directly.
            m_page->resize(1100, 700);
            m_host->show();
        }
        return *m_page;
    }
    // Writes into the site's state without going through the page, so the page shows it only after
    // the next Pick. A path is a reader number with its followers as comma-separated numbers: {1,
    // "2,3"} means that readers 2 and 3 follow reader 1. The given list replaces the former one as
    // a whole.
    void Seed(const std::string& device, bool enabled, int first, std::vector<std::pair<int, std::string>> paths)
    {
        Site().EditAccess(device, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.antiPassbackEnabled = enabled;
            state.advanced.antiPassbackFirstReader = first;
            state.advanced.antiPassbackPaths = paths;
        });
    }
    // Selects a controller the way a click does. The signal is emitted by hand after the index is
    // set, so picking the controller that is already current makes the page react too. A guid the
    // model does not hold fails the test instead of quietly leaving the former controller
    // selected.
    void Pick(const std::string& device)
    {
        Viewhub::CIACSDeviceManagerModel* model = Page().DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            // The model gives the controller's guid under role 715, so a controller is found by
            // guid and not by its place in the tree.
            if (index.data(715).toString().toStdString() == device) {
                Page().Form().m_pAntiBackDeviceTree->SetCurrentIndexDirect(index);
                emit Page().Form().m_pAntiBackDeviceTree->SignalItemSelected(index);
                return;
            }
        }
        ADD_FAILURE() << "no controller " << device;
    }
    // A follower cell keeps the same choice in two forms: the text holds reader names and the data
    // holds their numbers. On controller A "Door 1 Exit,Door 2 Entry" goes with "2,3".
    QString Cell(int row) { return Page().FollowerCell(row)->GetLineText(); }
    QString CellData(int row) { return Page().FollowerCell(row)->GetLineData(); }
    // Column 3 carries the check mark, which follows the paths: a reader with followers is checked
    // and one without is not.
    bool Checked(int row)
    {
        return Page().Form().m_pAntiBackTree->GetIndex(row, 3).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    QString Shown() { return Page().Form().m_pFirstReaderComb->currentText(); }
    bool SaveEnabled() { return Page().Form().m_pToolWidget->IsSaveBtnEnabled(); }
    // Opens the follower picker of a row, checks the named readers and confirms.
    void PickFollowers(int row, const QStringList& names, bool expectAccepted = true)
    {
        // The handler has to be in place before the press at the end, because the press opens the
        // picker and the handler is what operates it.
        T::SetExecHandler([this, names, expectAccepted](QDialog* dialog) {
            TesselGUIToolkit::CStandardItemModel* readers = Page().ReaderModel();
            for (int r = 0; r < readers->rowCount(); ++r) {
                QStandardItem* item = readers->item(r);
                // Each reader is set one way or the other, so marks from an earlier choice do not
                // stay and an empty list unchecks them all. The loop runs over the source model,
                // so it reaches the row's own reader too, which the picker hides.
                item->setCheckState(names.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
            }
            T::ClickConfirm(dialog);
            // A picker that took the choice is closed or has the result Accepted; one that refused
            // it is still visible without that result. The refused one is then cancelled so that
            // the press can return.
            EXPECT_EQ(expectAccepted, !dialog->isVisible() || dialog->result() == QDialog::Accepted);
            if (dialog->isVisible())
                T::ClickCancel(dialog);
        });
        emit Page().FollowerCell(row)->SignalMousePress(0);
    }
    // There are two records of notices: saving reports to the information manager, while the
    // picker's limit and the downloads report to the toolkit. Both helpers give an empty string
    // when nothing was reported.
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
    QString LastToolkitNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    CAntiBackWidget* m_page = nullptr;
};

// Follows one setting through display, edit, save and a second read. Controller A's readers are 1
// "Door 1 Entry", 2 "Door 1 Exit", 3 "Door 2 Entry" and 4 "Door 2 Exit", so row r belongs to
// reader r + 1.
TEST_F(AntiBackWidgetTest, TheControllersSettingIsShownSavedAndReadBack)
{
    Seed("dev-A", true, 2, {{1, "2,3"}, {4, "1"}});
    Pick("dev-A");
    EXPECT_EQ(QStringLiteral("Controller A"), Page().Form().m_pControllerNameLineEdit->text());
    EXPECT_EQ(QStringLiteral("Door 1 Exit"), Shown());
    EXPECT_EQ(QStringLiteral("Door 1 Exit,Door 2 Entry"), Cell(0));
    EXPECT_EQ(QStringLiteral("2,3"), CellData(0));
    EXPECT_EQ(QString(), Cell(1));
    EXPECT_EQ(QStringLiteral("Door 1 Entry"), Cell(3));
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_TRUE(Checked(3));
    EXPECT_EQ(QStringLiteral("Door 1 Entry(Dial-up:1)"),
              Page().Form().m_pAntiBackTree->GetIndex(0, 1).data(Qt::ToolTipRole).toString());
    EXPECT_TRUE(SaveEnabled());
    // Filling the page must not count as an edit, or leaving an untouched controller would bring
    // up the question about saving.
    EXPECT_FALSE(Page().IsSettingChanged());

    // Reader 3 follows 1 and 2; "Disable" as first reader.
    PickFollowers(2, {"Door 1 Entry", "Door 1 Exit"});
    EXPECT_EQ(QStringLiteral("Door 1 Entry,Door 1 Exit"), Cell(2));
    EXPECT_EQ(QStringLiteral("1,2"), CellData(2));
    Page().Form().m_pFirstReaderComb->setCurrentIndex(0);
    EXPECT_TRUE(Page().IsSettingChanged());
    Page().OnSaveBtnClicked();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    const Site::AccessState state = Site().ReadAccess("dev-A");
    EXPECT_EQ(0, state.advanced.antiPassbackFirstReader);
    // Only readers with followers are written, in the order of their numbers. Reader 2 has none
    // and so has no entry, while the new path of reader 3 sits between the two old ones.
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "2,3"}, {3, "1,2"}, {4, "1"}}),
              state.advanced.antiPassbackPaths);
    // A successful save makes the saved setting the one that later edits are compared with.
    EXPECT_FALSE(Page().IsSettingChanged());

    // Read back as a new pick sees it.
    Pick("dev-A");
    EXPECT_EQ(QStringLiteral("1,2"), CellData(2));
    EXPECT_EQ(QStringLiteral("Disable"), Shown());
}

// The first reader shown depends on the enabled flag before the stored number: reader 2 alone
// would give "Door 1 Exit".
TEST_F(AntiBackWidgetTest, ADisabledSettingShowsDisableWhateverItsFirstReader)
{
    Seed("dev-A", false, 2, {});
    Pick("dev-A");
    EXPECT_EQ(QStringLiteral("Disable"), Shown());
}

// Edits one thing per row of the table. Each round seeds and picks controller A again, and picking
// the current controller drops the previous round's edit without a question, so the rows do not
// affect each other.
TEST_F(AntiBackWidgetTest, ChangesAreComparedWithTheLastReadSetting)
{
    struct Row {
        const char* name;
        std::function<void(AntiBackWidgetTest&)> edit;
        bool changed;
    };
    const Row rows[] = {
        {"nothing", [](AntiBackWidgetTest&) {}, false},
        {"first reader", [](AntiBackWidgetTest& t) { t.Page().Form().m_pFirstReaderComb->setCurrentIndex(3); }, true},
        {"followers of a row", [](AntiBackWidgetTest& t) { t.Page().FollowerCell(0)->SetLineData("2"); }, true},
        {"a new path", [](AntiBackWidgetTest& t) { t.Page().FollowerCell(1)->SetLineData("4"); }, true},
        {"a path removed", [](AntiBackWidgetTest& t) { t.Page().FollowerCell(3)->ClearLine(); }, true},
        {"the same followers typed again", [](AntiBackWidgetTest& t) { t.Page().FollowerCell(0)->SetLineData("2,3"); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reader 2 has a stored path without followers, which looks the same on the page as no
        // path. The row "nothing" shows that this difference does not count as a change.
        Seed("dev-A", true, 2, {{1, "2,3"}, {2, ""}, {4, "1"}});
        Pick("dev-A");
        row.edit(*this);
        EXPECT_EQ(row.changed, Page().IsSettingChanged());
    }
}

// Needs controller D, because a row of controller A can offer no more than three other readers.
// Five checked readers exceed the limit of four, so the picker stays open and the cell keeps its
// empty value.
TEST_F(AntiBackWidgetTest, FiveFollowersAreRefusedAndThePickerStaysOpen)
{
    Pick("dev-D");
    PickFollowers(0, {"Reader 2", "Reader 3", "Reader 4", "Reader 5", "Reader 6"}, false);
    EXPECT_EQ(QStringLiteral("Up to 4 card readers are supported."), LastToolkitNotice());
    EXPECT_EQ(QString(), CellData(0));
    // None picked clears the cell.
    PickFollowers(1, {"Reader 1"});
    EXPECT_EQ(QStringLiteral("1"), CellData(1));
    PickFollowers(1, {});
    EXPECT_EQ(QString(), CellData(1));
    EXPECT_EQ(QString(), Cell(1));
}

TEST_F(AntiBackWidgetTest, SaveStaysOffUntilAReadSucceededAndAStalledReadEnds)
{
    EXPECT_FALSE(SaveEnabled()); // nothing loaded yet
    // The failure is scripted before the pick because the pick itself does the reading. Save stays
    // off afterwards, so the empty table on show cannot be written over the controller's real
    // setting.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.failReads = true; });
    Seed("dev-A", true, 2, {{1, "2,3"}});
    Pick("dev-A");
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(QString(), Cell(0));
    EXPECT_EQ(QStringLiteral("Disable"), Shown());
    EXPECT_TRUE(Info()->Notices().empty()); // silent

    // The timeout stays at 50 ms for both remaining reads: a stall of 600000 ms runs past it, one
    // of 10 ms ends in time.
    conduit::SetReadTimeoutMs(50);
    Site().EditScript("dev-A", [](Site::DeviceScript& s) {
        s.failReads = false;
        s.readStallMs = 600000; // far beyond the timeout: the read gives up after 50 ms
    });
    Pick("dev-A");
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(QString(), Cell(0));

    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.readStallMs = 10; }); // within the timeout
    Pick("dev-A");
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(QStringLiteral("2,3"), CellData(0));
}

TEST_F(AntiBackWidgetTest, ARefusedSaveKeepsTheChangeOffered)
{
    Seed("dev-A", true, 1, {});
    Pick("dev-A");
    PickFollowers(0, {"Door 2 Exit"});
    // The refusal starts after the pick and the edit, so the save is the step that meets it.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    Page().OnSaveBtnClicked();
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    // A failed save must leave the last read setting as the one compared with. Were the edit taken
    // over as saved, the page would report no change although the controller still has no paths.
    EXPECT_TRUE(Page().IsSettingChanged());
    EXPECT_TRUE(Site().ReadAccess("dev-A").advanced.antiPassbackPaths.empty());
}

TEST_F(AntiBackWidgetTest, ThePickerHidesExactlyTheRowsOwnReader)
{
    Pick("dev-C");
    for (int row = 0; row < 3; ++row) {
        const QString own = Page().Form().m_pAntiBackTree->GetIndex(row, 1).data().toString();
        SCOPED_TRACE(own.toStdString());
        QStringList offered;
        // Reads the proxy and not the source model, because the proxy holds what the user is
        // offered. Cancelling leaves the cells as they were for the next row.
        T::SetExecHandler([this, &offered](QDialog* dialog) {
            TesselGUIToolkit::CSortFilterModel* proxy = Page().PickerProxy();
            for (int r = 0; r < proxy->rowCount(); ++r)
                offered << proxy->index(r, 0).data().toString();
            T::ClickCancel(dialog);
        });
        emit Page().FollowerCell(row)->SignalMousePress(0);
        // Two of three readers must remain. The count alone would also pass if a wrong reader were
        // hidden, so the row's own name is checked as well.
        EXPECT_EQ(2, offered.size());
        EXPECT_FALSE(offered.contains(own));
    }
}

TEST_F(AntiBackWidgetTest, APressedCellOfAScrolledTableEditsItsOwnRow)
{
    // The first number of a path is a reader number and not a row: reader 35 stands in row 34.
    Seed("dev-D", true, 1, {{35, "1"}});
    Pick("dev-D");
    EXPECT_EQ(QStringLiteral("Reader 1"), Cell(34)); // found by reader number
    // Scrolled to the end, a cell's position in the visible area no longer equals its row number,
    // so a row worked out from that position alone would be wrong.
    Page().Form().m_pAntiBackTree->verticalScrollBar()->setValue(
        Page().Form().m_pAntiBackTree->verticalScrollBar()->maximum());
    PickFollowers(37, {"Reader 2"});
    EXPECT_EQ(QStringLiteral("2"), CellData(37));
    EXPECT_EQ(37, Page().Form().m_pAntiBackTree->currentIndex().row());
    // Rows 36 and 38 would show an edit that missed by one, and row 0 one that went to the top of
    // the table.
    for (int row : {0, 36, 38})
        EXPECT_EQ(QString(), CellData(row)) << row;
}

// The question comes up only when the left controller has unsaved edits and the new pick is a
// different controller. Answer 0 declines and answer 1 saves first.
TEST_F(AntiBackWidgetTest, MovingToAnotherControllerOffersToSave)
{
    Seed("dev-A", true, 1, {});
    Pick("dev-A");
    PickFollowers(0, {"Door 2 Exit"});
    T::ScriptAnswers({0}); // declined: B loads, A keeps its setting
    Pick("dev-B");
    ASSERT_EQ(1u, T::Messages().size());
    EXPECT_EQ(QStringLiteral("Save new settings?"), T::Messages().back().lines.join(QString()));
    EXPECT_EQ(QStringLiteral("Controller B"), Page().Form().m_pControllerNameLineEdit->text());
    EXPECT_TRUE(Site().ReadAccess("dev-A").advanced.antiPassbackPaths.empty());

    Pick("dev-A");
    PickFollowers(0, {"Door 2 Exit"});
    Pick("dev-A"); // the same controller again drops the change without asking
    // The count is still one, which covers two moves: from B back to A, where B had no edits, and
    // from A to A, where the edit is dropped.
    EXPECT_EQ(1u, T::Messages().size());
    EXPECT_EQ(QString(), CellData(0));

    PickFollowers(0, {"Door 2 Exit"});
    T::ScriptAnswers({1});
    Pick("dev-B");
    // "Door 2 Exit" is reader 4, so the accepted question stores {1, "4"} on A, the controller
    // being left.
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "4"}}),
              Site().ReadAccess("dev-A").advanced.antiPassbackPaths);
}

TEST_F(AntiBackWidgetTest, WithoutTheRightNothingIsEditableOrRead)
{
    Seed("dev-A", true, 2, {{1, "2,3"}});
    // Sets the current index without the selection signal, so the page has not read the controller
    // when the right is taken away.
    Page().Form().m_pAntiBackDeviceTree->SetCurrentIndexDirect(Page().DeviceModel()->index(0, 0));
    Page().SetOperationRight(false);
    EXPECT_FALSE(SaveEnabled());
    EXPECT_FALSE(Page().Form().m_pAntiBackTree->isEnabled());
    EXPECT_FALSE(Page().Form().m_pFirstReaderComb->isEnabled());
    EXPECT_EQ(QStringLiteral("Controller A"), Page().Form().m_pControllerNameLineEdit->text());
    // The four rows come from the controller's readers and are built without the right. The
    // followers need a read, so cell 0 is empty although "2,3" is stored.
    ASSERT_EQ(4, Page().Form().m_pAntiBackTree->GetRowCount());
    EXPECT_EQ(QString(), Cell(0));
    Page().SetOperationRight(true);
    Pick("dev-A");
    EXPECT_TRUE(SaveEnabled());
}

// Edits controller A and downloads the shown setting to A, B and C, while D stays unchecked.
// Interlocked controllers are left out and named in a second notice, and the first notice sums up
// the rest: with B and C interlocked and A refusing, nobody takes the setting and the download has
// failed.
TEST_F(AntiBackWidgetTest, ADownloadSendsTheShownSettingAndNamesInterlockedControllers)
{
    struct Row {
        const char* name;
        std::vector<std::string> interlocked;
        std::vector<std::string> refusing;
        QString notice;
    };
    const Row rows[] = {
        {"all", {}, {}, "Anti-passing back downloading succeeded!"},
        {"one refuses", {}, {"dev-C"}, "Anti-passing back downloading partially succeeded."},
        {"two interlocked, one refuses", {"dev-B", "dev-C"}, {"dev-A"}, "Anti-passing back downloading failed!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const char* dev : {"dev-A", "dev-B", "dev-C"}) {
            const std::string device = dev;
            // Controllers that took the setting in the previous round still hold it, so each round
            // starts by emptying all three.
            Seed(device, false, 0, {});
            const bool interlocked = std::count(row.interlocked.begin(), row.interlocked.end(), device) > 0;
            const bool refusing = std::count(row.refusing.begin(), row.refusing.end(), device) > 0;
            Site().EditAccess(device, [&](Site::AccessState& s, const Site::DeviceLayout&) {
                s.advanced.interlockGroups = interlocked ? std::vector<std::string>{"1,2"} : std::vector<std::string>{};
            });
            Site().EditScript(device, [&](Site::DeviceScript& s) { s.refuseCode = refusing ? 23 : 0; });
        }
        // Controller A must load normally even in the round where it refuses. Its refusal is
        // lifted for the pick and the edit and put back just before the download.
        Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 0; });
        Pick("dev-A");
        PickFollowers(0, {"Door 1 Exit"});
        if (std::count(row.refusing.begin(), row.refusing.end(), std::string("dev-A")))
            Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 23; });
        // The toolkit's notices pile up over the rounds, so the index of the first new one is
        // noted before the download starts.
        const size_t before = T::Notices().size();
        T::SetExecHandler([](QDialog* dialog) {
            auto* picker = qobject_cast<CDownLoadWidget*>(dialog);
            ASSERT_NE(picker, nullptr);
            // The tree has a single top item that is used here, and the controllers are its
            // children.
            QStandardItem* root = static_cast<QStandardItemModel*>(picker->GetTreeWidget()->GetModel())->item(0);
            for (int r = 0; r < root->rowCount(); ++r) {
                const std::string guid = root->child(r)->data(715).toString().toStdString();
                root->child(r)->setCheckState(guid == "dev-D" ? Qt::Unchecked : Qt::Checked);
            }
            T::ClickConfirm(dialog);
        });
        Page().OnDownLoadBtnClicked();
        ASSERT_GT(T::Notices().size(), before);
        EXPECT_EQ(row.notice, T::Notices()[before].text);
        for (const char* dev : {"dev-A", "dev-B", "dev-C"}) {
            const std::string device = dev;
            // A controller holds the new path only if it is neither interlocked nor refusing. In
            // the round where C alone refuses, A and B end with {1, "2"} and C stays empty.
            const bool sent = !std::count(row.interlocked.begin(), row.interlocked.end(), device) &&
                              !std::count(row.refusing.begin(), row.refusing.end(), device);
            using Paths = std::vector<std::pair<int, std::string>>;
            const Paths expected = sent ? Paths{{1, "2"}} : Paths{};
            EXPECT_EQ(expected, Site().ReadAccess(device).advanced.antiPassbackPaths) << device;
        }
        if (row.interlocked.empty()) {
            EXPECT_EQ(before + 1, T::Notices().size());
        } else {
            ASSERT_EQ(before + 2, T::Notices().size());
            EXPECT_EQ(
                QStringLiteral("Device:Controller B,Controller CMulti-door Interlocking configuration already take "
                               "effect,if you want to download Anti-passback configuration,Please clear Multi-door "
                               "Interlocking configuration at first."),
                T::Notices().back().text);
        }
    }
}

TEST_F(AntiBackWidgetTest, ThePageDrawsOnTheOffscreenScreen)
{
    Seed("dev-A", true, 2, {{1, "2,3"}, {4, "1"}});
    Pick("dev-A");
    const QImage shot = Page().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Both points lie within the 1100 by 700 given to the page. A page that painted nothing would
    // have the same colour at both.
    EXPECT_NE(shot.pixel(10, 10), shot.pixel(600, 120)); // not one flat colour
}

} // namespace
