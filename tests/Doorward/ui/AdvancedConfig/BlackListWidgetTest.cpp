/*
 * Tests the blacklist pages from their widgets down to the stored rows and the lists the devices
 * hold. Persons are stored through one singleton manager, a second sends them to scripted devices
 * and a third keeps the result per person and device. Replies and notices arrive asynchronously,
 * so tests wait for the site, flush the notify loop and run Qt's queued slots before they check an
 * outcome. Dialogs are worked by an exec handler set before the click that opens them, which tells
 * them apart by type when one click opens several. The managers outlive a test, so the fixture
 * resets them before and after.
 */
#include "ui/AdvancedConfig/BlackListWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "OperatorDriver.h"

#include "logical/HostPointerHolder.h"
#include "Gantry/GantryBlacklist.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/SearchLineEdit.h"
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolButton.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"
#include "ui/AdvancedConfig/RemoveBlackListDlg.h"
#include "ui/AdvancedConfig/UpLoadDeviceWidget.h"
#include "ui/AdvancedConfig/UpLoadProgressDlg.h"
#include "ui/AdvancedConfig/UpLoadSelectDeviceDlg.h"
#include "ui/AdvancedConfig/UpLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;
using Notice = CBlacklistDownloadMgrObserver::Param;

// Gives a one-colour picture as the hexadecimal text of a JPEG, the form in which a person's photo
// is stored. The buffer writes into bytes, so the text is made after the image has been saved.
std::string JpegHex(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toHex().toStdString();
}

// Returns the texts in the order they were raised since the toolkit was last reset. Comparing the
// whole list therefore also shows that no further notice appeared.
QStringList NoticeTexts()
{
    QStringList out;
    for (const T::Notice& n : T::Notices())
        out.append(n.text);
    return out;
}

// Gives each test three controllers and fresh managers but no persons. Tests add these themselves,
// because some need them stored before a page is made and others while it is open.
class BlackListPagesTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        ResetManagers();
        Site::SiteLayout spec;
        spec.devices = {Site::MakeDevice("dev-A", "Controller A", "AccessController"),
                        Site::MakeDevice("dev-B", "Controller B", "AccessController"),
                        Site::MakeDevice("dev-C", "Controller C", "AccessController")};
        Site().Reset();
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        // Replies and notices still on their way have to be handled before the managers are reset,
        // or they would arrive at managers that no longer know the test's persons.
        EXPECT_TRUE(Site().WaitIdle());
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        ResetManagers();
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        Site().Reset();
        // The count can be asked only while the manager exists, so it is checked after the site's
        // reset and before the manager is destroyed.
        EXPECT_EQ(m_devices->GetLiveDeviceCount(), 0);
        m_devices.reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    // Clears what the managers keep in memory and the lists the devices hold, but not the
    // database. A test that wants a clean start halfway has to delete the stored rows itself.
    static void ResetManagers()
    {
        Keel::Testing::ResetSingleton<CBlacklistDownloadMgr>();
        Keel::Testing::ResetSingleton<CBlackListResultMgr>();
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        Gantry::Testing::ResetBlacklists();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    static CBlackListMgr& Persons() { return *Keel::CSingleton<CBlackListMgr>::Instance(); }
    static CBlackListResultMgr& Results() { return *Keel::CSingleton<CBlackListResultMgr>::Instance(); }

    // Stores a person through the manager, so the table, the kept persons and an open tab learn of
    // it in the usual way. The photo is 300 by 400, larger than a tile. A failed ASSERT here ends
    // only this helper, and the calling test runs on with the failure recorded.
    void AddPerson(const std::string& id, const std::string& name, const std::string& card, int sex = 1)
    {
        BlackListPersonalInfo p;
        p.IDPersonalInfo = id;
        p.PersonalName = name;
        p.VirtualCardNo = card;
        p.Sex = sex;
        p.PhotoContent = JpegHex(300, 400, qRgb(40, 90, 160));
        bool ok = false;
        Persons().AddBlackListInfo(p, ok);
        ASSERT_TRUE(ok);
    }
    // Every reply handled, every notice delivered and every queued slot run.
    static void Settle()
    {
        // The order matters: handling a reply can raise a notice, and delivering a notice can
        // queue a slot. Emptying the stages in another order could leave work behind.
        ASSERT_TRUE(Site().WaitIdle());
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        QCoreApplication::processEvents();
    }
    // Reads the list the device itself holds and not the stored results, so a test can compare
    // what a device took with what was recorded about it.
    static std::vector<std::string> PersonsOf(const std::string& device)
    {
        std::vector<std::string> out;
        for (const auto& kv : Gantry::Testing::BlacklistOf(device))
            out.push_back(kv.first);
        return out;
    }
    // The keys are the numbers the tab gives its tiles, counted from 1 in the order the persons
    // are loaded.
    static std::vector<uint> Keys(const CBlackListWidget& tab)
    {
        std::vector<uint> out;
        for (const auto& pair : tab.Keys())
            out.push_back(pair.first);
        return out;
    }
    static QStringList TileNames(CPicBrowseWidget* browser)
    {
        QStringList out;
        for (const PICTUREITEM_INFO& pic : browser->GetPics())
            out.append(pic.strTextName);
        return out;
    }
    // A tile knows its key but not its name, so names are looked up among the pictures with the
    // same key. The helper only sets check marks: tiles already checked stay so, and a name that
    // no picture has is passed over.
    static void CheckTiles(CPicBrowseWidget* browser, const QStringList& names)
    {
        for (CPicBrowseItem* item : browser->GetItems()) {
            for (const PICTUREITEM_INFO& pic : browser->GetPics()) {
                if (pic.uLsh == item->GetLsh() && names.contains(pic.strTextName))
                    item->SetChckBoxState(true);
            }
        }
    }
    // The devices are the children of the tree's first top item and are matched by the guid under
    // role 715. Devices that are not named keep their state, and a guid missing from the tree
    // raises no failure here.
    static void CheckDevices(CUpLoadDeviceWidget* panel, const std::vector<std::string>& guids)
    {
        QStandardItem* root = panel->DeviceModel()->item(0);
        for (int r = 0; r < root->rowCount(); ++r) {
            const std::string guid = root->child(r)->data(715).toString().toStdString();
            if (std::find(guids.begin(), guids.end(), guid) != guids.end())
                root->child(r)->setCheckState(Qt::Checked);
        }
    }
    // The rows of a progress dialog as "name|result|remark".
    static QStringList Rows(CUpLoadProgressDlg* dialog)
    {
        QStringList out;
        TesselGUIToolkit::CTreeViewModel* model = dialog->ResultModel();
        for (int r = 0; r < model->rowCount(); ++r)
            out.append(model->index(r, 0).data().toString() + "|" + model->index(r, 1).data().toString() + "|" +
                       model->index(r, 2).data().toString());
        std::sort(out.begin(), out.end()); // devices answer in no set order
        return out;
    }
    // Waits (with a watchdog) until the transfer the dialog follows has ended, then its rows.
    static QStringList FinishedRows(CUpLoadProgressDlg* dialog)
    {
        // Each round lets the site finish its replies and then delivers the notices they raised,
        // because the dialog learns of the transfer's end only through notices. The queued slots
        // run before the rows are read.
        EXPECT_TRUE(DoorwardTest::WaitUntil([&] {
            Site().WaitIdle();
            Keel::CMessageLoopForNotify::Instance()->Flush();
            return dialog->IsFinished();
        }));
        QCoreApplication::processEvents();
        return Rows(dialog);
    }
    // Results as memory, the table and a fresh load of the table see them.
    void ExpectResult(const std::string& person, const std::string& device, int result)
    {
        // Checks one result in three places, so a change that reached memory but not the table, or
        // the reverse, is caught.
        EXPECT_EQ(result, Results().GetUpLoadResult(person, device)) << person << " on " << device;
        const int rows =
            CountRows("ACCBlackListUpLoadResult", "PersonalInfoGUID = ? AND DeviceGUID = ? AND UpLoadResult = ?",
                      {person, device, result});
        // kBlackListUpLoadInvalid stands for "no result kept", so no row is expected for it. This
        // query would miss a leftover row with another value, but the reload below would find it.
        EXPECT_EQ(result == kBlackListUpLoadInvalid ? 0 : 1, rows) << person << " on " << device;
        // A separate object and not the singleton, so its answer can come only from the table.
        CBlackListResultMgr fresh;
        fresh.LoadUpLoadResults();
        EXPECT_EQ(result, fresh.GetUpLoadResult(person, device)) << person << " on " << device << " after a reload";
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

// Selecting, deleting and uploading all need tiles, so these controls start disabled and the
// select box wakes up with the first person. Page 0 of the stack holds the pictures and page 1 the
// uploads.
TEST_F(BlackListPagesTest, AnEmptyTabHasNothingToSelectDeleteOrUpload)
{
    CBlackListWidget tab;
    EXPECT_TRUE(tab.PicBrowseWidget()->GetPics().isEmpty());
    EXPECT_FALSE(tab.SelectAllBox()->isEnabled());
    EXPECT_FALSE(tab.DeleteButton()->isEnabled());
    EXPECT_FALSE(tab.UploadButton()->isEnabled());
    EXPECT_EQ(0, tab.StackedWidget()->currentIndex());
    EXPECT_EQ(QStringLiteral("CBlackListWidget"), tab.windowTitle());

    // The action bar shows on the picture page only; a person added meanwhile still gets its tile.
    tab.UploadManageButton()->click();
    EXPECT_EQ(1, tab.StackedWidget()->currentIndex());
    EXPECT_TRUE(tab.ContainerWidget()->isHidden());
    AddPerson("p-A", "Anna", "9001");
    Settle();
    EXPECT_EQ(QStringList{"Anna"}, TileNames(tab.PicBrowseWidget()));
    EXPECT_TRUE(tab.SelectAllBox()->isEnabled());
    tab.PersonnelManageButton()->click();
    EXPECT_FALSE(tab.ContainerWidget()->isHidden());

    tab.SetOperationRight(false);
    EXPECT_FALSE(tab.isEnabled());
    tab.SetOperationRight(true);
    EXPECT_TRUE(tab.isEnabled());
}

// A new tile gets the largest key still in use plus one. With Cy deleted, 1 and 2 remain and Dee
// gets 3 again; with Bo deleted, 1 and 3 remain, so Dee gets 4 and the gap at 2 stays open.
TEST_F(BlackListPagesTest, KeysFollowTheLargestRemainingKey)
{
    struct Row {
        const char* name;
        QString deleted;
        std::vector<uint> keysAfterAdd;
    };
    const Row rows[] = {{"last deleted", "Cy", {1, 2, 3}}, {"middle deleted", "Bo", {1, 3, 4}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The second round must not meet the first one's persons. The reset clears them from
        // memory and the statement below removes them from the table, from which a new tab loads.
        ResetManagers();
        Raw().Execute("DELETE FROM ACCBlackListPersonalInfo", {});
        AddPerson("p-A", "Anna", "9001");
        AddPerson("p-B", "Bo", "9002");
        AddPerson("p-C", "Cy", "9003");
        CBlackListWidget tab;
        EXPECT_EQ((std::vector<uint>{1, 2, 3}), Keys(tab));
        // Tiles are decoded once at tile size, not at the stored picture's size.
        const QPixmap shown = tab.PicBrowseWidget()->GetPics()[0].pixPicture;
        // The stored picture of 300 by 400 is scaled to the tile's width of 116 with its
        // proportions kept: 400 * 116 / 300 is 154.7, rounded to 155.
        EXPECT_EQ(QSize(116, 155), shown.size());
        CheckTiles(tab.PicBrowseWidget(), {row.deleted});
        EXPECT_TRUE(tab.DeleteButton()->isEnabled());
        T::ScriptAnswers({1});
        tab.DeleteButton()->click();
        AddPerson("p-D", "Dee", "9004");
        // The tab learns of Dee through a notice, so her tile exists only after the notices and
        // queued slots have run.
        Settle();
        EXPECT_EQ(row.keysAfterAdd, Keys(tab));
        std::vector<uint> browserKeys;
        for (const PICTUREITEM_INFO& pic : tab.PicBrowseWidget()->GetPics())
            browserKeys.push_back(pic.uLsh);
        // The tab and the picture browser keep their own lists. Both must hold the same keys,
        // because a key is what links a tile to its person.
        EXPECT_EQ(row.keysAfterAdd, browserKeys);
    }
}

// A person stored just before the tab is made is loaded by the tab; its notice may still be on
// its way and reach the tab afterwards, where it must not add a second tile.
TEST_F(BlackListPagesTest, ALateNoticeOfAPersonTheTabLoadedAddsNoSecondTile)
{
    AddPerson("p-A", "Anna", "9001");
    AddPerson("p-B", "Bo", "9002");
    // Delivers the real notices while no tab exists, so the one made up below is the only notice
    // that repeats a loaded person.
    Settle();
    CBlackListWidget tab;
    ASSERT_EQ((std::vector<uint>{1, 2}), Keys(tab));
    IBlackListMgrObserver::Param late;
    late.iKind = 0;
    late.strIDPersonalInfo = "p-B";
    tab.OnNotify(late);
    AddPerson("p-C", "Cy", "9003");
    Settle();
    // Cy getting key 3 also shows that the repeated notice for Bo used up no number.
    EXPECT_EQ((std::vector<uint>{1, 2, 3}), Keys(tab));
    EXPECT_EQ((QStringList{"Anna", "Bo", "Cy"}), TileNames(tab.PicBrowseWidget()));
}

TEST_F(BlackListPagesTest, ARefusedDeletionStopsTheLoopAndMemoryTableAndReloadAgree)
{
    AddPerson("p-A", "Anna", "9001");
    AddPerson("p-B", "Bo", "9002");
    AddPerson("p-C", "Cy", "9003");
    bool ok = false;
    // Anna gets a result on a device, so that the deletion can be seen to remove it together with
    // her.
    Results().AddUpLoadResult({"p-A", "dev-A", kBlackListUpLoadSucceeded, 1}, ok);
    ASSERT_TRUE(ok);
    {
        // The tab lives in its own block because closing it is part of the test: the checks after
        // the block look at what its end leaves behind.
        CBlackListWidget tab;
        // Declining the question changes nothing.
        tab.SelectAllBox()->setChecked(true);
        T::ScriptAnswers({0});
        tab.DeleteButton()->click();
        EXPECT_EQ(3, tab.PicBrowseWidget()->GetPics().size());

        // Makes the table refuse the deletion of Bo's row alone. Persons are deleted in the order
        // of their tiles, so Anna succeeds, Bo fails and the loop ends before Cy.
        RefuseRowsWhere("ACCBlackListPersonalInfo", "DELETE", "OLD.IDPersonalInfo = 'p-B'");
        T::ScriptAnswers({1});
        tab.DeleteButton()->click();
        // Two questions were asked in all: the declined one and the accepted one.
        ASSERT_EQ(2u, T::Messages().size());
        EXPECT_EQ(QStringLiteral("Are you sure to delete selected personal?"), T::Messages().back().lines.join(""));
        EXPECT_EQ(QStringList{"Delete personal information error!"}, NoticeTexts());
        // Anna is gone, Bo's tile went first while Bo stays stored, Cy was not reached.
        EXPECT_EQ(QStringList{"Cy"}, TileNames(tab.PicBrowseWidget()));
        EXPECT_EQ((std::vector<uint>{3}), Keys(tab));
        EXPECT_FALSE(Persons().IsBlackListInfoExist("p-A"));
        EXPECT_TRUE(Persons().IsBlackListInfoExist("p-B"));
        // No checked tile is left after the failure, so deleting and uploading are off. The select
        // box is cleared but stays usable, because Cy's tile is still there.
        EXPECT_FALSE(tab.DeleteButton()->isEnabled());
        EXPECT_FALSE(tab.UploadButton()->isEnabled());
        EXPECT_FALSE(tab.SelectAllBox()->isChecked());
        EXPECT_TRUE(tab.SelectAllBox()->isEnabled());
        ExpectResult("p-A", "dev-A", kBlackListUpLoadInvalid);
    }
    // Closing the tab empties the kept persons; a new tab reads the table again.
    std::vector<BlackListPersonalInfo> kept;
    Persons().GetAllBlackListInfo(kept);
    EXPECT_TRUE(kept.empty());
    // Bo's refused row and Cy's untouched one are still stored, although the closed tab has
    // emptied the persons kept in memory.
    EXPECT_EQ(2, CountRows("ACCBlackListPersonalInfo"));
    CBlackListWidget again;
    EXPECT_EQ((QStringList{"Bo", "Cy"}), TileNames(again.PicBrowseWidget()));
    // A new tab counts from 1 again, so Cy, who had key 3 before, now has 2. Keys are good only
    // within one tab.
    EXPECT_EQ((std::vector<uint>{1, 2}), Keys(again));
}

TEST_F(BlackListPagesTest, ModificationsAreTrimmedAndAConflictingCardIsNotStored)
{
    AddPerson("p-A", "Anna", "9001");
    AddPerson("p-B", "Bo", "9002");
    CBlackListWidget tab;
    CPicBrowseWidget* browser = tab.PicBrowseWidget();
    // The signal carries the tile's key, the name, the card number and the sex. Key 2 is Bo, the
    // second person loaded, and the blanks around the name and the card must not be stored.
    emit browser->SignalModifyPicListInfo(2, QStringLiteral("  Bob "), QStringLiteral(" 9009 "), 2);
    BlackListPersonalInfo bo;
    bool found = false;
    Persons().GetBlackListInfo(bo, "p-B", found);
    ASSERT_TRUE(found);
    EXPECT_EQ("Bob", bo.PersonalName);
    EXPECT_EQ("9009", bo.VirtualCardNo);
    EXPECT_EQ(2, bo.Sex);
    EXPECT_EQ(1, CountRows("ACCBlackListPersonalInfo", "IDPersonalInfo = ? AND PersonalName = ? AND VirtualCardNo = ?",
                           {"p-B", "Bob", "9009"}));

    // Card 9001 belongs to Anna, so the whole modification is turned down with a tool tip and Bo
    // keeps 9009.
    emit browser->SignalModifyPicListInfo(2, QStringLiteral("Bob"), QStringLiteral("9001"), 2);
    Persons().GetBlackListInfo(bo, "p-B", found);
    EXPECT_EQ("9009", bo.VirtualCardNo);
    ASSERT_FALSE(T::ToolTips().empty());
    EXPECT_EQ(QStringLiteral("Virtual card has been conflicted"), T::ToolTips().back().text);

    // With the table refusing Anna's update, the person in memory must stay "Anna" too. The card
    // sent is her own, so it counts as no conflict and the change gets as far as the table.
    RefuseRowsWhere("ACCBlackListPersonalInfo", "UPDATE", "OLD.IDPersonalInfo = 'p-A'");
    emit browser->SignalModifyPicListInfo(1, QStringLiteral("Ann"), QStringLiteral("9001"), 1);
    EXPECT_EQ(QStringList{"Update personal information error!"}, NoticeTexts());
    BlackListPersonalInfo anna;
    Persons().GetBlackListInfo(anna, "p-A", found);
    EXPECT_EQ("Anna", anna.PersonalName);
    emit browser->SignalModifyPicListInfo(7, QStringLiteral("Nobody"), QString(), 1); // no such key
    // Still the one notice from the refused update: a key that no tile has is passed over in
    // silence.
    EXPECT_EQ(1u, T::Notices().size());
}

// Uploads twice, first everything and then only the differences, to three devices that act
// differently: dev-A takes everything, dev-B turns down Bo's card 9002 and dev-C refuses each
// request. Afterwards the progress rows, the devices' lists and the stored results have to tell
// the same story.
TEST_F(BlackListPagesTest, UploadsInBothModesThroughTheSiteWithAPartialDeviceAndARefusingOne)
{
    AddPerson("p-A", "Anna", "9001");
    AddPerson("p-B", "Bo", "9002");
    Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.refusedBlacklistCards = {"9002"}; });
    Site().EditScript("dev-C", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    CBlackListWidget tab;
    tab.SelectAllBox()->setChecked(true);
    EXPECT_TRUE(tab.UploadButton()->isEnabled());

    QStringList rows;
    bool finished = false;
    std::vector<std::string> devices = {"dev-A", "dev-B", "dev-C"};
    int mode = 0;
    // One click on upload opens the device choice and then the progress dialog, so a single
    // handler serves both. It captures devices and mode by reference, which lets the second upload
    // reuse it with other values.
    T::SetExecHandler([&](QDialog* d) {
        if (auto* select = qobject_cast<CUpLoadSelectDeviceDlg*>(d)) {
            CheckDevices(select->Panel(), devices);
            if (mode == 1)
                select->Panel()->UpLoadParticularButton()->setChecked(true);
            T::ClickConfirm(d);
            return;
        }
        auto* progress = qobject_cast<CUpLoadProgressDlg*>(d);
        ASSERT_NE(progress, nullptr);
        rows = FinishedRows(progress);
        finished = progress->ProgressBar()->value() == 100;
        T::ClickCancel(d); // finished: closes without a question
    });
    // The click returns after both dialogs have closed, so rows and finished are already filled in
    // the next lines.
    tab.UploadButton()->click();
    EXPECT_TRUE(finished);
    // The transfer had ended before the progress dialog was closed, so no question about
    // cancelling was asked.
    EXPECT_TRUE(T::Messages().empty());
    EXPECT_EQ((QStringList{"Controller A|Success|Please go to [issue management] for details",
                           "Controller B|Partial Succeeded|Please go to [issue management] for details",
                           "Controller C|Error|Not Download.Device is offline or not exist"}),
              rows);
    EXPECT_EQ(0, tab.LastUpload().iMode);
    EXPECT_EQ((std::vector<std::string>{"p-A", "p-B"}), tab.LastUpload().vecPersons);
    EXPECT_EQ((std::vector<std::string>{"p-A", "p-B"}), PersonsOf("dev-A"));
    EXPECT_EQ((std::vector<std::string>{"p-A"}), PersonsOf("dev-B"));
    EXPECT_TRUE(PersonsOf("dev-C").empty());
    Settle();
    ExpectResult("p-A", "dev-B", kBlackListUpLoadSucceeded);
    ExpectResult("p-B", "dev-B", kBlackListUpLoadFailed);
    ExpectResult("p-B", "dev-A", kBlackListUpLoadSucceeded);
    // A device that refuses the whole request leaves no result for its persons. That differs from
    // dev-B, which took the request and turned down one card, so Bo is recorded there as failed.
    ExpectResult("p-A", "dev-C", kBlackListUpLoadInvalid);

    // The upload page shows the chosen device's rows only.
    CUpLoadWidget* page = tab.UpLoadWidget();
    // dev-A is the current device at first, and both its results are shown. The four results in
    // total come from dev-A and dev-B, so an unfiltered table would have four rows.
    EXPECT_EQ(2, page->ResultFilterModel()->rowCount());
    page->DeviceTree()->SetCurrentIndex(page->DeviceModel()->index(1, 0));
    ASSERT_EQ(2, page->ResultFilterModel()->rowCount());
    QStringList shown;
    for (int r = 0; r < 2; ++r)
        shown.append(page->ResultFilterModel()->index(r, 0).data().toString() + ":" +
                     page->ResultFilterModel()->index(r, 2).data().toString());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((QStringList{"Anna:UpLoad Success", "Bo:UpLoad Failed"}), shown);

    // Particular: only what dev-B lacks goes, now that it takes Bo; dev-A lacks nothing.
    Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.refusedBlacklistCards.clear(); });
    Site().ClearCallLog();
    devices = {"dev-A", "dev-B"};
    mode = 1;
    tab.SelectAllBox()->setChecked(false);
    // The box is cleared first because setChecked(true) on a box that is already checked emits no
    // signal in Qt, and the tiles would then not be checked again.
    tab.SelectAllBox()->setChecked(true);
    tab.UploadButton()->click();
    EXPECT_EQ(1, tab.LastUpload().iMode);
    // dev-A already holds both persons, so nothing is sent to it and its row names the missing
    // difference as the reason. dev-B lacked only Bo.
    EXPECT_EQ((QStringList{"Controller A|Error|Not Download.No Difference",
                           "Controller B|Success|Please go to [issue management] for details"}),
              rows);
    Site::XmlNode sent;
    ASSERT_TRUE(Site().LastDocument("dev-B", 4223, sent));
    // The document sent to dev-B shows that the difference was worked out before sending: it names
    // Bo and leaves out Anna, whom the device already has.
    EXPECT_NE(std::string::npos, Site().LastDocumentText("dev-B", 4223).find("id=\"p-B\""));
    EXPECT_EQ(std::string::npos, Site().LastDocumentText("dev-B", 4223).find("id=\"p-A\""));
    EXPECT_EQ((std::vector<std::string>{"p-A", "p-B"}), PersonsOf("dev-B"));
    Settle();
    ExpectResult("p-B", "dev-B", kBlackListUpLoadSucceeded);

    // Cancelling the device choice starts nothing and forgets the last request.
    T::SetExecHandler([](QDialog* d) { T::ClickClose(d); });
    // The log is emptied just before the click, so its being empty afterwards shows that the
    // closed device choice sent no request.
    Site().ClearCallLog();
    tab.UploadButton()->click();
    EXPECT_TRUE(tab.LastUpload().vecPersons.empty());
    EXPECT_TRUE(Site().CallLog().empty());
}

// Feeds single notices straight into the dialog. The state picks the result text, and the code
// picks the remark only for state 1: state 2 with code 3 still gives the general hint, as do codes
// 0 and 7, which have no text of their own. An unknown state such as 4 still adds a row, with both
// texts empty.
TEST_F(BlackListPagesTest, ProgressRowsFollowStateAndErrorCode)
{
    struct Row {
        int state;
        int code;
        const char* result;
        const char* remark;
    };
    const char* details = "Please go to [issue management] for details";
    const Row rows[] = {
        {0, 0, "Success", details},
        {1, 0, "Error", details},
        {1, 1, "Error", "Download Blacklist Failed"},
        {1, 2, "Error", "Not Download.Device is offline or not exist"},
        {1, 3, "Error", "Not Download.Build XML Failed"},
        {1, 4, "Error", "Not Download.Cache Images failed"},
        {1, 5, "Error", "Not Download.Parameter Error"},
        {1, 6, "Error", "Not Download.No Difference"},
        {1, 7, "Error", details},
        {2, 3, "Partial Succeeded", details},
        {4, 2, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.state) + "/" + std::to_string(row.code));
        // Two devices are listed and only one answers, so the dialog must neither count as
        // finished nor move its bar.
        CUpLoadProgressDlg dialog({"dev-A", "dev-B"});
        Notice n;
        n.iKind = 1;
        n.iResult = row.state;
        n.iCode = row.code;
        n.strDevice = "dev-A";
        dialog.OnNotify(n);
        EXPECT_EQ(QStringList{QStringLiteral("Controller A|") + row.result + "|" + row.remark}, Rows(&dialog));
        // The row shows the device's name, so its guid is kept beside it under a role of its own.
        EXPECT_EQ(QStringLiteral("dev-A"), dialog.ResultModel()->index(0, 0).data(Qt::UserRole + 1).toString());
        EXPECT_EQ(QString::fromUtf8(row.remark), dialog.ResultModel()->index(0, 2).data(Qt::ToolTipRole).toString());
        EXPECT_FALSE(dialog.IsFinished());
        EXPECT_EQ(0, dialog.ProgressBar()->value());
    }
}

// Goes through the ways a transfer can end and what closing does before and after that. The
// notices are made up here: kind 0 carries a progress value and kind 1 the result of a device.
TEST_F(BlackListPagesTest, ProgressEndsAtOneRowPerDeviceOrAtAHundredAndCancelAsksFirst)
{
    {
        CUpLoadProgressDlg dialog({"dev-A", "dev-B"});
        EXPECT_EQ(QSize(600, 540), dialog.size());
        EXPECT_EQ(QStringLiteral("UpLoad Result"), dialog.GetTitle());
        EXPECT_EQ(QStringLiteral("Close"), dialog.GetCancelBtn()->text());
        EXPECT_TRUE(dialog.GetConfirmBtn()->isHidden());
        EXPECT_EQ(QStringLiteral("Device Name"), dialog.ResultModel()->headerData(0, Qt::Horizontal).toString());
        EXPECT_EQ(200, dialog.ResultModel()->headerData(0, Qt::Horizontal, 388).toInt());
        Notice progress;
        progress.iKind = 0;
        progress.iProgress = 40;
        dialog.OnNotify(progress);
        EXPECT_EQ(40, dialog.ProgressBar()->value());
        Notice result;
        result.iKind = 1;
        result.strDevice = "dev-unknown"; // the host knows no such device: no name
        dialog.OnNotify(result);
        // One row for two listed devices is not the end. The row counts even though its device is
        // unknown and its name stays blank.
        EXPECT_FALSE(dialog.IsFinished());
        EXPECT_EQ(QStringList{"|Success|Please go to [issue management] for details"}, Rows(&dialog));

        // Closing while running and answering no leaves it open and sends nothing.
        Site().ClearCallLog();
        int closed = -1;
        // The answers are used up in order: "no" for the cancel button, then "yes" for the close
        // button. The first question must leave the dialog open, or the second click would have
        // nothing to act on.
        T::ScriptAnswers({0, 1});
        T::SetExecHandler([&](QDialog* d) {
            T::ClickCancel(d);
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(Site().CallLog().empty());
            T::ClickClose(d); // answered yes: a stop to every listed device, answered or not
        });
        closed = dialog.exec();
        EXPECT_EQ(QDialog::Rejected, closed);
        ASSERT_EQ(2u, T::Messages().size());
        EXPECT_EQ(QStringLiteral("Cancel download will result to unexpected risk for device.Cancel download now?"),
                  T::Messages()[0].lines.join(""));
        // Stopping the devices is not finished when the dialog closes, so the site has to come to
        // rest before the documents are looked up.
        EXPECT_TRUE(Site().WaitIdle());
        EXPECT_FALSE(Site().LastDocumentText("dev-A", 4224).empty());
        EXPECT_FALSE(Site().LastDocumentText("dev-B", 4224).empty());
    }
    {
        // A progress of 100 ends the transfer with fewer rows than devices.
        CUpLoadProgressDlg dialog({"dev-A", "dev-B"});
        Notice progress;
        progress.iKind = 0;
        progress.iProgress = 100;
        dialog.OnNotify(progress);
        EXPECT_TRUE(dialog.IsFinished());
        EXPECT_EQ(0, dialog.ResultCount());
        T::SetExecHandler([](QDialog* d) { T::ClickClose(d); });
        EXPECT_EQ(QDialog::Rejected, dialog.exec());
        // The messages pile up over the blocks of this test, so the two from the first block are
        // still the only ones: a finished dialog closes without asking.
        EXPECT_EQ(2u, T::Messages().size()); // no new question
    }
    {
        // Two answers end it, repeated or not; the bar jumps to 100 with the second row.
        CUpLoadProgressDlg dialog({"dev-A", "dev-B"});
        Notice result;
        result.iKind = 1;
        result.strDevice = "dev-A";
        dialog.OnNotify(result);
        result.iResult = 1;
        result.iCode = 2;
        dialog.OnNotify(result);
        EXPECT_TRUE(dialog.IsFinished());
        EXPECT_EQ(100, dialog.ProgressBar()->value());
        Notice other;
        other.iKind = 5;
        other.iProgress = 10;
        dialog.OnNotify(other);
        // A kind the dialog does not know is passed over: the bar is not set back to 10 and no
        // third row appears.
        EXPECT_EQ(100, dialog.ProgressBar()->value());
        EXPECT_EQ(2, dialog.ResultCount());
    }
}

// "dev-A" is the beginning of "dev-A2", so a filter that matched only a part of the guid would
// show Bo under dev-A as well.
TEST_F(BlackListPagesTest, TheUploadPageFiltersByTheWholeDeviceGuid)
{
    Site().PutDevice(Site::MakeDevice("dev-A2", "Controller A2", "AccessController"));
    AddPerson("p-A", "Anna", "9001");
    AddPerson("p-B", "Bo", "9002");
    bool ok = false;
    Results().AddUpLoadResult({"p-A", "dev-A", kBlackListUpLoadSucceeded, 1}, ok);
    Results().AddUpLoadResult({"p-B", "dev-A2", kBlackListUpLoadFailed, 1}, ok);
    Results().AddUpLoadResult({"p-B", "dev-B", kBlackListUpLoadSucceeded, 1}, ok);
    // The results hold only ids while the page shows names, so the persons are loaded before the
    // page is made.
    Persons().LoadBlackListInfo();
    CUpLoadWidget page;
    // The device model is filled asynchronously, so the test waits for all four devices before it
    // looks for one of them.
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return page.DeviceModel()->rowCount() == 4; }));
    struct Row {
        std::string device;
        QStringList names;
    };
    const Row rows[] = {{"dev-A", {"Anna"}}, {"dev-A2", {"Bo"}}, {"dev-B", {"Bo"}}, {"dev-C", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        for (int r = 0; r < page.DeviceModel()->rowCount(); ++r) {
            if (page.DeviceModel()->index(r, 0).data(715).toString().toStdString() == row.device)
                page.DeviceTree()->SetCurrentIndex(page.DeviceModel()->index(r, 0));
        }
        QStringList names;
        for (int r = 0; r < page.ResultFilterModel()->rowCount(); ++r)
            names.append(page.ResultFilterModel()->index(r, 0).data().toString());
        EXPECT_EQ(row.names, names);
    }
}

// Clears three devices with none, one, two or all of them refusing. A device that was cleared
// loses its results, while a refusing one still holds its persons and so keeps them.
TEST_F(BlackListPagesTest, ClearingReportsEachOutcomeAndDropsTheClearedDevicesResults)
{
    AddPerson("p-A", "Anna", "9001");
    Persons().LoadBlackListInfo();
    struct Row {
        const char* name;
        std::vector<std::string> refusing;
        const char* notice;
    };
    const Row rows[] = {
        {"all taken", {}, "Clear succeeded!"},
        {"one refusing", {"dev-C"}, "Clear partial succeeded!\nFailed devices include : Controller C"},
        {"two refusing",
         {"dev-B", "dev-C"},
         "Clear partial succeeded!\nFailed devices include : Controller B;Controller C"},
        {"all refusing", {"dev-A", "dev-B", "dev-C"}, "Clear failed!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the notices and the record of waiting displays, so the exact counts below hold
        // for each round. The test mode is started again after the reset.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        for (const char* device : {"dev-A", "dev-B", "dev-C"}) {
            const bool refuses = std::find(row.refusing.begin(), row.refusing.end(), device) != row.refusing.end();
            Site().EditScript(device, [&](Site::DeviceScript& s) { s.refuseCode = refuses ? 23 : 0; });
            bool ok = false;
            // The previous round cleared some results and kept others. Removing and adding them
            // again gives each device exactly one to start from.
            Results().RemoveResultsByDeviceGUID(device, ok);
            Results().AddUpLoadResult({"p-A", device, kBlackListUpLoadSucceeded, 1}, ok);
            ASSERT_TRUE(ok);
        }
        CUpLoadWidget page;
        T::SetExecHandler([](QDialog* d) {
            auto* select = qobject_cast<CUpLoadSelectDeviceDlg*>(d);
            ASSERT_NE(select, nullptr);
            EXPECT_TRUE(select->Panel()->findChild<QWidget*>("m_pContainerWgt")->isHidden());
            CheckDevices(select->Panel(), {"dev-A", "dev-B", "dev-C"});
            T::ClickConfirm(d);
        });
        page.ClearButton()->click();
        EXPECT_EQ(QStringList{row.notice}, NoticeTexts());
        ASSERT_EQ(1u, T::ChaseRuns().size());
        EXPECT_EQ(QStringLiteral("Loading..."), T::ChaseRuns()[0].text);
        // Counts the devices that were asked, not those that were cleared: it is three even when
        // all of them refuse.
        EXPECT_EQ(3u, page.ClearedDevices().size());
        // The results are checked only once the devices' replies have been handled and their
        // notices delivered.
        Settle();
        for (const char* device : {"dev-A", "dev-B", "dev-C"}) {
            const bool refuses = std::find(row.refusing.begin(), row.refusing.end(), device) != row.refusing.end();
            ExpectResult("p-A", device, refuses ? kBlackListUpLoadSucceeded : kBlackListUpLoadInvalid);
        }
    }
}

// Removing a device from the host also drops its results from memory and table, while those of the
// other devices stay. The waits on the row count are needed because the page follows the host's
// changes asynchronously.
TEST_F(BlackListPagesTest, ADeviceRemovedFromTheHostLosesItsResults)
{
    AddPerson("p-A", "Anna", "9001");
    Persons().LoadBlackListInfo();
    bool ok = false;
    Results().AddUpLoadResult({"p-A", "dev-A", kBlackListUpLoadSucceeded, 1}, ok);
    Results().AddUpLoadResult({"p-A", "dev-B", kBlackListUpLoadSucceeded, 1}, ok);
    CUpLoadWidget page;
    EXPECT_EQ(1, page.ResultFilterModel()->rowCount()); // dev-A, the first row, is current

    // A device added to the host changes no result.
    Site().PutDevice(Site::MakeDevice("dev-D", "Controller D", "AccessController"));
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return page.DeviceModel()->rowCount() == 4; }));
    ASSERT_TRUE(Site().RemoveDevice("dev-B"));
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return page.DeviceModel()->rowCount() == 3; }));
    // The row count shows only that the tree was rebuilt. Slots still queued from the removal run
    // here, before the results are checked.
    QCoreApplication::processEvents();
    ExpectResult("p-A", "dev-B", kBlackListUpLoadInvalid);
    ExpectResult("p-A", "dev-A", kBlackListUpLoadSucceeded);
    // After the rebuild the first device is current again and shows its rows.
    EXPECT_TRUE(page.DeviceTree()->GetCurrentIndex().isValid());
    EXPECT_EQ(1, page.ResultFilterModel()->rowCount());
}

TEST_F(BlackListPagesTest, WithNoDeviceTheTableStaysEmptyUntilOneIsAdded)
{
    for (const char* device : {"dev-A", "dev-B", "dev-C"})
        ASSERT_TRUE(Site().RemoveDevice(device));
    AddPerson("p-A", "Anna", "9001");
    Persons().LoadBlackListInfo();
    bool ok = false;
    // The result belongs to a device the host does not know yet. It must neither appear while no
    // device is current nor be lost before the device is added.
    Results().AddUpLoadResult({"p-A", "dev-N", kBlackListUpLoadSucceeded, 1}, ok);
    CUpLoadWidget page;
    EXPECT_EQ(0, page.DeviceModel()->rowCount());
    EXPECT_EQ(0, page.ResultFilterModel()->rowCount());
    Site().PutDevice(Site::MakeDevice("dev-N", "Controller N", "AccessController"));
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return page.DeviceModel()->rowCount() == 1; }));
    EXPECT_TRUE(page.DeviceTree()->GetCurrentIndex().isValid());
    // The first device added becomes current by itself, so its waiting result is shown without a
    // pick.
    EXPECT_EQ(1, page.ResultFilterModel()->rowCount());
}

// Walks the removal dialog in one run, from the device page to the person page and back, and then
// checks that exactly the chosen persons leave exactly the chosen device. Anna on dev-B and
// everyone on dev-A serve as the control.
TEST_F(BlackListPagesTest, TheRemovalDialogWalksBothPagesAndRemovesTheCheckedPersonsFromTheCheckedDevices)
{
    // The names differ in case on purpose, so the search for "bo" has to find "BO".
    AddPerson("p-A", "anna", "9001");
    AddPerson("p-B", "BO", "9002");
    AddPerson("p-C", "cy", "9003");
    Persons().LoadBlackListInfo();
    // Everyone is on dev-A and dev-B first.
    ASSERT_TRUE(Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->StartDownload(
        {"dev-A", "dev-B"}, {"p-A", "p-B", "p-C"}, false, false));
    // The call above only starts the download; the devices hold their lists once the replies have
    // been handled.
    Settle();
    ASSERT_EQ(3u, PersonsOf("dev-B").size());

    CRemoveBlackListDlg dialog;
    EXPECT_EQ(QStringLiteral("Remove Personel"), dialog.GetTitle());
    EXPECT_EQ(QSize(820, 600), dialog.size());
    // The dialog numbers its tiles from 1 and keeps the way back from a tile's key to the person's
    // id, which it needs to turn checked tiles into the persons to remove.
    EXPECT_EQ((QMap<uint, QString>{{1, "p-A"}, {2, "p-B"}, {3, "p-C"}}), dialog.LshToGuid());
    EXPECT_EQ(3u, dialog.MaxLsh());
    EXPECT_TRUE(dialog.DeviceWidget()->findChild<QWidget*>("m_pContainerWgt")->isHidden());
    for (CPicBrowseItem* item : dialog.PicBrowseWidget()->GetItems()) {
        // The tiles are the same kind as on the tab, but here name and card cannot be edited.
        EXPECT_FALSE(item->NameEdit()->isEnabled());
        EXPECT_FALSE(item->VirtualCardEdit()->isEnabled());
    }
    EXPECT_EQ(QStringLiteral("Enter name"), dialog.PicBrowseWidget()->GetPics()[0].strLabelName);

    QStringList rows;
    T::SetExecHandler([&](QDialog* d) {
        // Confirming the last page starts the removal, whose progress dialog comes to this same
        // handler. It is told apart by its type and closed once it has finished.
        if (auto* progress = qobject_cast<CUpLoadProgressDlg*>(d)) {
            rows = FinishedRows(progress);
            T::ClickClose(d);
            return;
        }
        ASSERT_EQ(d, &dialog);
        // Page 0: a device is needed.
        T::ClickConfirm(d);
        EXPECT_EQ(0, dialog.StackedWidget()->currentIndex());
        EXPECT_EQ(QStringLiteral("Please select one device at least!"), dialog.GetTipLabel()->text());
        CheckDevices(dialog.DeviceWidget(), {"dev-B"});
        T::ClickConfirm(d);
        EXPECT_EQ(1, dialog.StackedWidget()->currentIndex());
        EXPECT_TRUE(dialog.GetTipLabel()->text().isEmpty());
        EXPECT_EQ(QStringLiteral("Ok"), dialog.GetConfirmBtn()->text());
        EXPECT_FALSE(dialog.GetLeftBtn()->isHidden());
        // Page 1: a person is needed.
        T::ClickConfirm(d);
        EXPECT_EQ(QStringLiteral("Please select one personel at least!"), dialog.GetTipLabel()->text());
        // A search typed in lower case finds "BO" and hides "anna" and "cy"; Select All checks
        // the hidden tiles too.
        ASSERT_TRUE(DoorwardTest::TypeInto(dialog.SearchEdit(), QStringLiteral("bo")));
        DoorwardTest::PressKey(dialog.SearchEdit(), Qt::Key_Return);
        int shown = 0;
        for (CPicBrowseItem* item : dialog.PicBrowseWidget()->GetItems())
            shown += item->isHidden() ? 0 : 1;
        EXPECT_EQ(1, shown);
        dialog.SelectAllBox()->setChecked(true);
        EXPECT_EQ(3, dialog.PicBrowseWidget()->CheckedULsh().size());
        // Unchecks the first tile, key 1, which leaves 2 and 3. The select box has to follow, or
        // it would claim that everyone is checked.
        dialog.PicBrowseWidget()->GetItems()[0]->SetChckBoxState(false);
        EXPECT_FALSE(dialog.SelectAllBox()->isChecked());
        // Back and forth keeps both pages' checks.
        dialog.GetLeftBtn()->click();
        EXPECT_EQ(0, dialog.StackedWidget()->currentIndex());
        EXPECT_EQ(QStringLiteral("Next Step"), dialog.GetConfirmBtn()->text());
        T::ClickConfirm(d);
        // Confirming page 0 a second time must neither lose the device choice nor reset the
        // persons.
        EXPECT_EQ((std::vector<std::string>{"dev-B"}), dialog.DeviceWidget()->GetCheckedDevices());
        EXPECT_EQ((QList<uint>{2, 3}), dialog.PicBrowseWidget()->CheckedULsh());
        T::ClickConfirm(d); // starts the removal and closes
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ((std::vector<std::string>{"p-B", "p-C"}), dialog.PersonGuids());
    EXPECT_EQ(QStringList{"Controller B|Success|Please go to [issue management] for details"}, rows);
    // A removal goes out as the same request as an upload, number 4223, with a status of "2" in
    // its text.
    EXPECT_NE(std::string::npos, Site().LastDocumentText("dev-B", 4223).find("status=\"2\""));
    EXPECT_EQ((std::vector<std::string>{"p-A"}), PersonsOf("dev-B"));
    EXPECT_EQ(3u, PersonsOf("dev-A").size());
    // Taking persons off a device does not delete them from the table: all three rows remain.
    EXPECT_EQ(3, CountRows("ACCBlackListPersonalInfo")); // the persons stay stored
    Settle();
    ExpectResult("p-A", "dev-B", kBlackListUpLoadSucceeded);
    ExpectResult("p-B", "dev-B", kBlackListUpLoadInvalid);
    ExpectResult("p-C", "dev-B", kBlackListUpLoadInvalid);
    ExpectResult("p-C", "dev-A", kBlackListUpLoadSucceeded);
}

TEST_F(BlackListPagesTest, ARemovalARefusingDeviceDeclinesKeepsItsListAndResults)
{
    AddPerson("p-A", "Anna", "9001");
    Persons().LoadBlackListInfo();
    ASSERT_TRUE(Keel::CSingleton<CBlacklistDownloadMgr>::Instance()->StartDownload({"dev-C"}, {"p-A"}, false, false));
    Settle();
    // The refusal starts after the first download, so dev-C really holds Anna when the removal is
    // turned down.
    Site().EditScript("dev-C", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    CRemoveBlackListDlg dialog;
    QStringList rows;
    T::SetExecHandler([&](QDialog* d) {
        if (auto* progress = qobject_cast<CUpLoadProgressDlg*>(d)) {
            rows = FinishedRows(progress);
            T::ClickClose(d);
            return;
        }
        CheckDevices(dialog.DeviceWidget(), {"dev-C"});
        // The first confirm leads from the devices to the persons, the second one starts the
        // removal.
        T::ClickConfirm(d);
        dialog.SelectAllBox()->setChecked(true);
        T::ClickConfirm(d);
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_EQ(QStringList{"Controller C|Error|Not Download.Device is offline or not exist"}, rows);
    // A removal the device refused must change neither its list nor the stored result, or the page
    // would report Anna as gone from a device that still has her.
    EXPECT_EQ((std::vector<std::string>{"p-A"}), PersonsOf("dev-C"));
    Settle();
    ExpectResult("p-A", "dev-C", kBlackListUpLoadSucceeded);
}

// A photo that cannot be read costs the person the picture but not the tile: all five persons are
// listed, each with a null pixmap. The cut JPEG keeps 60 hexadecimal digits, which is 30 bytes.
TEST_F(BlackListPagesTest, AnUndecodablePictureShowsAnEmptyTile)
{
    struct Row {
        const char* name;
        std::string hex;
    };
    const Row rows[] = {
        {"not hexadecimal", "zzzz"},
        {"hexadecimal but no picture", "00112233445566778899"},
        {"empty", ""},
        {"a JPEG cut short", JpegHex(40, 40, qRgb(1, 2, 3)).substr(0, 60)},
        {"a picture too large to decode", JpegHex(4100, 8, qRgb(1, 2, 3))},
    };
    int n = 0;
    for (const Row& row : rows) {
        // The persons are built by hand because AddPerson gives each one a readable photo.
        BlackListPersonalInfo p;
        p.IDPersonalInfo = "p-" + std::to_string(++n);
        p.PersonalName = row.name;
        p.PhotoContent = row.hex;
        bool ok = false;
        Persons().AddBlackListInfo(p, ok);
        ASSERT_TRUE(ok);
    }
    CBlackListWidget tab;
    ASSERT_EQ(5, tab.PicBrowseWidget()->GetPics().size());
    for (const PICTUREITEM_INFO& pic : tab.PicBrowseWidget()->GetPics())
        EXPECT_TRUE(pic.pixPicture.isNull()) << pic.strTextName.toStdString();
    // Characters outside the hexadecimal digits are skipped, as the stored text is read.
    const std::string spaced =
        QString::fromStdString(JpegHex(30, 30, qRgb(9, 9, 9))).replace("ff", "f f").toStdString();
    // A JPEG begins with the byte ff, so the replacement puts at least one blank into the text.
    // The size also shows that a picture smaller than a tile keeps its 30 by 30 and is not
    // enlarged.
    EXPECT_EQ(QSize(30, 30), CPicBrowseItem::TilePictureFromHex(spaced).size());
}

} // namespace
