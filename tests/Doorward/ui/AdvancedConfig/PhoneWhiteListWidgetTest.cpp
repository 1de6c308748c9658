/*
 * Drives the phone white list page by emitting the signals of its tool bar and setting its models,
 * then compares three places: the list kept at the site, the tree of the page, and the notices
 * shown to the user. The site is loaded first, then a device manager is built and put into the
 * host pointer holder, and only then is a page made. A list is placed on a device before the page
 * exists, and the page meets it when its controller is chosen. Changes made at the site afterwards
 * reach the page as notifications, which a test has to deliver before looking.
 */
#include "ui/AdvancedConfig/PhoneWhiteListWidget.h"

#include "GuiTestMode.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/HostNotifyThread.h"
#include "Viewhub/SiteDeviceManager.h"
#include "ui/AdvancedConfig/ACCAlarmInModel.h"
#include "ui/AdvancedConfig/ACCDoorModel.h"
#include "ui/MainFrame/LonePageFrame.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CPhoneWhiteListWidget;
namespace T = TesselGUIToolkit::Testing;

using Entry = std::array<std::string, 7>;

// Controllers A (three doors, two alarm inputs), B (one door) and N (no white list function).
class PhoneWhiteListWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the site is filled before the manager is built, and the manager is
        // registered before a test makes its page. A page made while the holder is empty has no
        // tree model at all, as the test without a device manager shows.
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 3);
        for (int n = 1; n <= 2; ++n)
            a.alarmInputs.push_back({n, "dev-A:in:" + std::to_string(n), "In " + std::to_string(n), -1});
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        Site::DeviceLayout n = Site::MakeDevice("dev-N", "Controller N", "AccessController");
        // The keyword is here with one letter more, so a match by prefix or substring would
        // wrongly list this controller.
        n.caps.functions = {"authorized", "phonewhitelistx"};
        spec.devices = {a, b, n};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder gets a bare pointer while m_devices keeps the ownership, so TearDown clears
        // the holder before the manager is destroyed.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    // The page goes before its host, because the host would otherwise delete it as a child and
    // m_page would delete it again. The two counts are read after the page is gone but before the
    // manager is: a device the page had not given back would still show up in them.
    void TearDown() override
    {
        m_page.reset();
        m_host.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        EXPECT_EQ(0, m_devices->GetLiveDeviceCount());
        EXPECT_EQ(0, m_devices->GetBadReleaseCount());
        m_devices.reset();
        Site().Reset();
        T::Reset();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // The page inside a shown tab host two levels up, as the tab widget holds it.
    CPhoneWhiteListWidget& MakePage(bool right = true)
    {
        // Tests call MakePage more than once, and assigning a new host destroys the old one with
        // its children. The old page must be gone by then, or m_page would be left pointing at a
        // deleted widget.
        m_page.reset();
        m_host = std::make_unique<QWidget>();
        auto* tab = new QWidget(m_host.get());
        m_page.reset(new CPhoneWhiteListWidget(tab));
        m_host->resize(1000, 700);
        m_page->resize(1000, 700);
        m_host->show();
        m_page->SetEnable(right);
        return *m_page;
    }
    // Replaces the whole list directly at the site, past the page. The tests call it before
    // MakePage, so the page finds the entries as if they had been on the device already.
    void Keep(const std::string& device, const std::vector<Entry>& entries)
    {
        Site().EditAccess(
            device, [&](Site::AccessState& s, const Site::DeviceLayout&) { s.advanced.phoneWhiteList = entries; });
    }
    // Reads from the site and not from the page, so it proves whether a save or a deletion really
    // arrived at the device.
    std::vector<Entry> Kept(const std::string& device) const
    {
        return Site().ReadAccess(device).advanced.phoneWhiteList;
    }
    // Finds a controller by its GUID among the top rows. An invalid index means it is not listed,
    // which tests use as a check of its own. Tests look the index up again for each use, since a
    // plain QModelIndex is not kept valid when rows are added or removed.
    QModelIndex Controller(const std::string& guid) const
    {
        auto* model = m_page->TreeModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data(CPhoneWhiteListWidget::kDeviceGuidRole).toString().toStdString() == guid)
                return model->index(r, 0);
        }
        return QModelIndex();
    }
    void Choose(const QModelIndex& index) { m_page->Form().m_pPhoneTreeList->SetCurrentIndexDirect(index); }
    void ChooseController(const std::string& guid)
    {
        const QModelIndex index = Controller(guid);
        // A failed ASSERT leaves only this helper, and the calling test goes on with the selection
        // it had.
        ASSERT_TRUE(index.isValid()) << guid;
        Choose(index);
    }
    // Gives the numbers in tree order. The controller must be listed: an invalid parent index
    // stands for the root of the model, whose children are the controllers themselves.
    QStringList Numbers(const std::string& guid) const
    {
        QStringList out;
        const QModelIndex c = Controller(guid);
        for (int r = 0; r < m_page->TreeModel()->rowCount(c); ++r)
            out << m_page->TreeModel()->index(r, 0, c).data().toString();
        return out;
    }
    // Sets the mark through the model, with no mouse click. Rows count from 0, so door 3 is row 2.
    // Only the row is guarded, and a column must be one that can be checked.
    void Check(QAbstractItemModel* model, int row, int column)
    {
        ASSERT_LT(row, model->rowCount());
        model->setData(model->index(row, column), static_cast<int>(Qt::Checked), Qt::CheckStateRole);
    }
    // A cell without a check state yields an invalid QVariant, which toInt turns into 0, the value
    // of Qt::Unchecked, so it is left out of the result.
    std::vector<int> CheckedRows(QAbstractItemModel* model, int column) const
    {
        std::vector<int> rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, column).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                rows.push_back(r);
        }
        return rows;
    }
    Doorward::CControlToolWidget* Tool() const { return m_page->Form().m_pPhoneWhiteListControlTool; }
    // Starts a new number and fills in its text. Nothing is written until Save, so tests can set
    // door and zone marks in between.
    void Add(const QString& number)
    {
        emit Tool()->SignalAddBtnClicked();
        m_page->Form().m_pPhoneNumLineEdit->setText(number);
    }
    // Emitting the signal reaches the handler even while the button is disabled. The refusal tests
    // rely on this: they check that the page itself declines, and not merely that its button is
    // grey.
    void Save() { emit Tool()->SignalSaveBtnClicked(); }
    // Notices pile up until T::Reset, so the last one may stem from an earlier step unless the
    // test clears them first.
    QString LastNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    // The notification thread is flushed first, so that what it hands to the GUI thread is already
    // queued when the events are processed. The second pass gives events posted during the first
    // one a turn too.
    void Deliver()
    {
        ASSERT_TRUE(Viewhub::test::FlushNotifications(5000));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so even without TearDown the page would go before
    // its host and the host before the manager.
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CPhoneWhiteListWidget> m_page;
};

TEST_F(PhoneWhiteListWidgetTest, OnlyControllersWithTheKeywordAreListedAndHeadersAreSet)
{
    MakePage();
    EXPECT_TRUE(Controller("dev-A").isValid());
    EXPECT_TRUE(Controller("dev-B").isValid());
    EXPECT_FALSE(Controller("dev-N").isValid()); // "phonewhitelistx" is no exact match
    // Controller N is observed although it is not listed, so this count is not the number of rows
    // in the tree.
    EXPECT_EQ(3, m_page->ObservedDeviceCount());
    EXPECT_FALSE(Tool()->IsAddBtnEnabled());
    EXPECT_EQ(QStringLiteral("Remain Closed"), m_page->DoorModel()->headerData(4, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("Disarm"), m_page->AlarmInModel()->headerData(2, Qt::Horizontal).toString());
    EXPECT_TRUE(CPhoneWhiteListWidget::SupportsPhoneWhiteList({"x", "phonewhitelist"}));
    // One text lacks the last letter and the other differs only in case, so the match is exact and
    // case-sensitive.
    EXPECT_FALSE(CPhoneWhiteListWidget::SupportsPhoneWhiteList({"phonewhitelis", "PhoneWhiteList"}));
    struct Row {
        const char* text;
        bool valid;
    };
    // The last two rows mark the limit: 32 digits are accepted and 33 are not. A leading plus sign
    // is refused like any other character that is no digit.
    const Row rows[] = {{"1", true},
                        {"", false},
                        {"12a", false},
                        {"+86", false},
                        {"12345678901234567890123456789012", true},
                        {"123456789012345678901234567890123", false}};
    for (const Row& row : rows)
        EXPECT_EQ(row.valid, CPhoneWhiteListWidget::IsPhoneNumberValid(QString::fromLatin1(row.text))) << row.text;
}

TEST_F(PhoneWhiteListWidgetTest, AddedNumberIsWrittenWithRightsInRowOrderAndReadBack)
{
    Keep("dev-A", {{"555", "2,,5,", "", "", "", "", ""}});
    MakePage();
    ChooseController("dev-A");
    ASSERT_EQ(QStringList{QStringLiteral("555")}, Numbers("dev-A"));
    Add(QStringLiteral("0123"));
    // Open Door on doors 3 then 1, Remain Closed on door 2, disarm zone 2.
    Check(m_page->DoorModel(), 2, 1);
    // Door 1 is checked after door 3 on purpose, so that the order of the clicks differs from the
    // order of the rows.
    Check(m_page->DoorModel(), 0, 1);
    Check(m_page->DoorModel(), 1, 4);
    Check(m_page->AlarmInModel(), 1, 2);
    Save();
    EXPECT_EQ(QStringLiteral("Downloading White List  succeeded!"), LastNotice());
    const std::vector<Entry> kept = Kept("dev-A");
    ASSERT_EQ(2u, kept.size());
    // The older entry must come back character for character, with its empty part and trailing
    // comma, although the page can show only door 2 of it. Saving one number may not tidy up the
    // others.
    EXPECT_EQ((Entry{"555", "2,,5,", "", "", "", "", ""}), kept[0]);
    // Field 0 is the number, kept as text so that its leading zero survives. Door column 1 lands
    // in field 1 as "1,3", in row order, door column 4 in field 4, and alarm column 2 in field 6.
    // The values are door and zone numbers counted from 1, not rows.
    EXPECT_EQ((Entry{"0123", "1,3", "", "", "2", "", "2"}), kept[1]);
    EXPECT_EQ((QStringList{QStringLiteral("555"), QStringLiteral("0123")}), Numbers("dev-A"));
    // The new number is shown at once in modify mode.
    EXPECT_EQ(QStringLiteral("0123"), m_page->Form().m_pPhoneNumLineEdit->text());
    // Once saved, a number can no longer be edited; only its rights can be.
    EXPECT_FALSE(m_page->Form().m_pPhoneNumLineEdit->isEnabled());

    // The first number: "2,,5," marks row 1 only (door 5 names no row).
    const QModelIndex first = m_page->TreeModel()->index(0, 0, Controller("dev-A"));
    Choose(first);
    EXPECT_EQ(std::vector<int>{1}, CheckedRows(m_page->DoorModel(), 1));
}

TEST_F(PhoneWhiteListWidgetTest, SaveRefusalsKeepTheDeviceList)
{
    Keep("dev-A", {{"555", "", "", "", "", "", ""}});
    MakePage();
    ChooseController("dev-A");
    struct Row {
        const char* name;
        QString number;
        QString notice;
    };
    const Row rows[] = {{"duplicate", QStringLiteral("555"), QStringLiteral("The phone number has been added.")},
                        {"not digits", QStringLiteral("12-3"), QStringLiteral("Invalid phone number.")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Add(QString());
        // The validator keeps non-digits out of the edit; a text set past it is still checked.
        m_page->Form().m_pPhoneNumLineEdit->setText(row.number);
        // Clears the notices of the round before, so the text compared below can only come from
        // this Save. The test mode is started again after the reset, as SetUp does.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Save();
        EXPECT_EQ(row.notice, LastNotice());
        EXPECT_EQ(1u, Kept("dev-A").size());
        // Goes back to the controller before the next round adds a number. No answer is scripted,
        // so dropping the refused number this way must not raise a question.
        ChooseController("dev-A");
    }
    Add(QString());
    // An empty number is reported by a tool tip at this point, while the two cases above use a
    // notice.
    Save();
    ASSERT_FALSE(T::ToolTips().empty());
    EXPECT_EQ(QStringLiteral("Phone number cannot be empty."), T::ToolTips().back().text);
    EXPECT_EQ(1u, Kept("dev-A").size());
}

TEST_F(PhoneWhiteListWidgetTest, NinthNumberIsRefused)
{
    std::vector<Entry> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back({std::to_string(100 + i), "", "", "", "", "", ""});
    // The numbers 100 to 107 fill the list to its limit of eight.
    Keep("dev-A", eight);
    MakePage();
    ChooseController("dev-A");
    // The limit already applies when adding starts, not at saving. No new entry is opened, which
    // shows in the empty door list and the disabled edit.
    emit Tool()->SignalAddBtnClicked();
    EXPECT_EQ(QStringLiteral("Up to eight white lists can be configured!"), LastNotice());
    EXPECT_EQ(0, m_page->DoorModel()->rowCount());
    EXPECT_FALSE(m_page->Form().m_pPhoneNumLineEdit->isEnabled());
}

TEST_F(PhoneWhiteListWidgetTest, FailedReadKeepsAddAndSaveOffAndTheDeviceListWhole)
{
    Keep("dev-A", {{"555", "1", "", "", "", "", ""}});
    MakePage();
    // The controller goes offline only after the page has listed it, so it can still be chosen and
    // it is the reading of its list that fails.
    Site().SetOnline("dev-A", false);
    Deliver();
    ChooseController("dev-A");
    EXPECT_EQ(QStringLiteral("Failed to get white list configurations!"), LastNotice());
    EXPECT_FALSE(m_page->IsListRead());
    EXPECT_FALSE(Tool()->IsAddBtnEnabled());
    EXPECT_FALSE(Tool()->IsSaveBtnEnabled());
    // The device answers again, but the page has not read its list since. A save now would rest on
    // a list the page does not know, so it must still be refused and the entry "555" must survive.
    Site().SetOnline("dev-A", true);
    emit Tool()->SignalAddBtnClicked();
    m_page->Form().m_pPhoneNumLineEdit->setText(QStringLiteral("777"));
    Save();
    EXPECT_EQ((std::vector<Entry>{{"555", "1", "", "", "", "", ""}}), Kept("dev-A"));
}

TEST_F(PhoneWhiteListWidgetTest, DeletingMovesTheCurrentItemAndARefusalKeepsTheNumber)
{
    struct Row {
        const char* name;
        int deleted;
        int count;
        QString currentAfter; // "" the controller
    };
    // The numbers are "1" to "3" by row. Deleting the first makes the next one current, so "2"
    // follows "1". Otherwise the one before becomes current: "1" after deleting "2", and "2" after
    // deleting "3". With no number left, the controller itself is current.
    const Row rows[] = {{"first", 0, 3, QStringLiteral("2")},
                        {"middle", 1, 3, QStringLiteral("1")},
                        {"last", 2, 3, QStringLiteral("2")},
                        {"only", 0, 1, QString()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Entry> entries;
        for (int i = 0; i < row.count; ++i)
            entries.push_back({std::to_string(i + 1), "", "", "", "", "", ""});
        Keep("dev-A", entries);
        MakePage();
        ChooseController("dev-A");
        Choose(m_page->TreeModel()->index(row.deleted, 0, Controller("dev-A")));
        // Deleting asks first, so the answer has to be ready before the signal is emitted. With
        // this answer the deletion goes ahead.
        T::ScriptAnswers({1});
        emit Tool()->SignalDeleteBtnClicked();
        EXPECT_EQ(QStringLiteral("Deleting white list succeeded."), LastNotice());
        EXPECT_EQ(static_cast<size_t>(row.count - 1), Kept("dev-A").size());
        EXPECT_EQ(row.count - 1, Numbers("dev-A").size());
        const QModelIndex current = m_page->Form().m_pPhoneTreeList->GetCurrentIndex();
        if (row.currentAfter.isEmpty())
            EXPECT_EQ(Controller("dev-A"), current);
        else
            EXPECT_EQ(row.currentAfter, current.data().toString());
        ASSERT_NE(nullptr, m_page->CurrentItem()); // held by index, never dangling
        EXPECT_EQ(current, m_page->CurrentItem()->index());
        // With the controller current there is no number to show, and the edit must be empty,
        // which is why currentAfter is the empty text in the last row.
        EXPECT_EQ(row.currentAfter, m_page->Form().m_pPhoneNumLineEdit->text());
    }
    // A refused write keeps the number in the list and the tree.
    Keep("dev-A", {{"1", "", "", "", "", "", ""}});
    MakePage();
    ChooseController("dev-A");
    Choose(m_page->TreeModel()->index(0, 0, Controller("dev-A")));
    Site::DeviceScript refuse;
    refuse.refuseCode = 4014;
    Site().SetScript("dev-A", refuse);
    // The question is answered just as in the rounds above, so the failure below comes from the
    // device and not from a cancelled deletion.
    T::ScriptAnswers({1});
    emit Tool()->SignalDeleteBtnClicked();
    EXPECT_EQ(QStringLiteral("Deleting white list failed!"), LastNotice());
    EXPECT_EQ(QStringList{QStringLiteral("1")}, Numbers("dev-A"));
    EXPECT_EQ(1u, m_page->WhiteList().size());
}

TEST_F(PhoneWhiteListWidgetTest, WithoutTheRightNothingIsWrittenNorAsked)
{
    Keep("dev-A", {{"555", "", "", "", "", "", ""}});
    MakePage(false);
    ChooseController("dev-A");
    EXPECT_FALSE(Tool()->IsAddBtnEnabled());
    EXPECT_FALSE(Tool()->IsSaveBtnEnabled());
    EXPECT_FALSE(m_page->Form().m_pDoorSettingTreeView->isEnabled());
    // Adding, saving and deleting are each triggered past their disabled buttons; the site's list
    // and the empty message log then show that the page stopped them itself.
    emit Tool()->SignalAddBtnClicked();
    m_page->Form().m_pPhoneNumLineEdit->setText(QStringLiteral("777"));
    Save();
    Choose(m_page->TreeModel()->index(0, 0, Controller("dev-A")));
    // An unscripted question would fail the test.
    emit Tool()->SignalDeleteBtnClicked();
    EXPECT_EQ(1u, Kept("dev-A").size());
    EXPECT_TRUE(T::Messages().empty());
}

TEST_F(PhoneWhiteListWidgetTest, LeavingAChangedNumberAsksAndSaves)
{
    Keep("dev-A", {{"1", "", "", "", "", "", ""}, {"2", "", "", "", "", "", ""}});
    MakePage();
    ChooseController("dev-A");
    Choose(m_page->TreeModel()->index(0, 0, Controller("dev-A")));
    // Door column 3 is marked for the first number and left unsaved, which is what makes the next
    // selection ask.
    Check(m_page->DoorModel(), 0, 3);
    T::ScriptAnswers({1});
    Choose(m_page->TreeModel()->index(1, 0, Controller("dev-A")));
    ASSERT_FALSE(T::Messages().empty());
    EXPECT_EQ(QStringLiteral("Save new settings?"), T::Messages().back().lines.value(0));
    // The mark was stored as door number 1 in field 3 of the number being left, and the selection
    // then still moved on to "2".
    EXPECT_EQ("1", Kept("dev-A")[0][3]);
    EXPECT_EQ(QStringLiteral("2"), m_page->Form().m_pPhoneNumLineEdit->text());
}

TEST_F(PhoneWhiteListWidgetTest, HostNoticesRenameAddAndRemoveControllers)
{
    Keep("dev-A", {{"1", "", "", "", "", "", ""}});
    MakePage();
    ChooseController("dev-A");
    Choose(m_page->TreeModel()->index(0, 0, Controller("dev-A")));
    ASSERT_NE(nullptr, m_page->CurrentItem());

    m_devices->PostDeviceNotice("dev-B", 7, "Renamed B");
    Deliver();
    EXPECT_EQ(QStringLiteral("Renamed B"), Controller("dev-B").data().toString());

    // A notice of kind 1 for a listed controller adds no second item; a new one is added.
    m_devices->PostDeviceNotice("dev-B", 0);
    Deliver();
    // Only A and B have rows, so the repeated notice did not double B.
    EXPECT_EQ(2, m_page->TreeModel()->rowCount());
    Site::DeviceLayout c = Site::MakeDevice("dev-C", "Controller C", "AccessController");
    Site::AddDoors(c, 1);
    Site().PutDevice(c);
    Deliver();
    m_devices->PostDeviceNotice("dev-C", 0);
    Deliver();
    EXPECT_TRUE(Controller("dev-C").isValid());
    // A, B, N and the new C are observed; N still has no row.
    EXPECT_EQ(4, m_page->ObservedDeviceCount());

    // The shown controller leaves: its item and numbers go, the held item with them.
    Site().RemoveDevice("dev-A");
    Deliver();
    EXPECT_FALSE(Controller("dev-A").isValid());
    // The held item was a number below the removed controller, so it must be dropped together with
    // it and not point into deleted rows.
    EXPECT_EQ(nullptr, m_page->CurrentItem());
    EXPECT_EQ(3, m_page->ObservedDeviceCount());
    Site().RemoveDevice("dev-B");
    Site().RemoveDevice("dev-C");
    Deliver();
    // N is still at the site, but it never had a row, so the tree ends up empty and the tool
    // buttons go off with it.
    EXPECT_EQ(0, m_page->TreeModel()->rowCount());
    EXPECT_FALSE(Tool()->IsAddBtnEnabled());
    EXPECT_FALSE(Tool()->IsDeleteBtnEnabled());
    EXPECT_FALSE(Tool()->IsSaveBtnEnabled());
    EXPECT_EQ(0, m_page->DoorModel()->rowCount());
}

TEST_F(PhoneWhiteListWidgetTest, NoDeviceManagerLeavesThePageEmpty)
{
    // Only the holder is emptied. The manager itself lives on, so the counts in TearDown can still
    // be read.
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    MakePage();
    EXPECT_EQ(nullptr, m_page->TreeModel());
    // Without a tree model there is nothing to add to or save, and both signals must pass without
    // a crash or a notice.
    emit Tool()->SignalAddBtnClicked();
    Save();
    EXPECT_TRUE(T::Notices().empty());
}

TEST_F(PhoneWhiteListWidgetTest, TheLonePageShowsAFilledPage)
{
    ASSERT_EQ(nullptr, Doorward::CLonePageFrame::FindPage(QStringLiteral("No Such Page")));
    qputenv("DOORWARD_LONE_PAGE", "White List");
    // The environment is read during this call, so the variable is removed directly afterwards and
    // cannot influence later tests. The frame is local to the test and is destroyed before
    // TearDown counts the devices.
    std::unique_ptr<Doorward::CLonePageFrame> frame(Doorward::CLonePageFrame::FromEnvironment());
    qunsetenv("DOORWARD_LONE_PAGE");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(QStringLiteral("White List"), frame->GetFrameName());
    auto* page = qobject_cast<CPhoneWhiteListWidget*>(frame->GetPage());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("m_pPhoneWhiteListWidget"), page->objectName());
    EXPECT_TRUE(page->TreeModel()->rowCount() > 0);
    frame->resize(1000, 700);
    frame->show();
    const QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Not one flat colour: the tree's names are drawn.
    bool drawn = false;
    // Compares the left strip of 250 pixels, where the tree lies, with the corner pixel and stops
    // at the first difference.
    for (int y = 0; y < shot.height() && !drawn; ++y) {
        for (int x = 0; x < 250 && !drawn; ++x)
            drawn = shot.pixel(x, y) != shot.pixel(0, 0);
    }
    EXPECT_TRUE(drawn);
}

} // namespace
