/*
 * Runs the controller parameter page against a simulated site held in process-wide singletons. A
 * test typically loads controllers into the site, moves the device tree to a node so that the page
 * reads that node, edits the form's widgets, and calls a handler or clicks a button. Results are
 * read from three places: the record the site now holds, the notices, tips and message boxes that
 * were collected, and the page's own view of whether its form differs from its kept copy. Faults,
 * refusals and delays are scripted into the site, and dialogs are answered by scripted answers or
 * a handler, so nothing waits for a person. Because the singletons outlive a test, the fixture
 * sets them up and clears them around each one.
 */
#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "GuiTestMode.h"
#include "TempHome.h"
#include "OperatorDriver.h"

#include "Conduit/DeviceParameters.h"
#include "controller/AdvancedConfig/DeviceParamController.h"
#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "Site/SiteFile.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "Viewhub/HostNotifyThread.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "ui/Common/AlarmSwitchButton.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/CopyToDlg.h"
#include "ui/Common/TreeViewWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QIntValidator>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Doorward::CModifyControllerDeviceDialog;
namespace T = TesselGUIToolkit::Testing;

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// The page reports through two channels. This list comes from the information manager and is
// emptied by Info()->ClearNotices(); the toolkit's notices are a separate list, read by
// ToolkitNotices(). The card reader form announces a successful save here, while the other forms
// do it through the toolkit.
QStringList HostNotices()
{
    QStringList out;
    for (const auto& n : Info()->Notices())
        out << n.text;
    return out;
}
QStringList ToolkitNotices()
{
    QStringList out;
    for (const auto& n : T::Notices())
        out << n.text;
    return out;
}
// Gives an empty string when no tip has been shown, so a comparison fails normally instead of
// calling back() on an empty container.
QString LastTip()
{
    return T::ToolTips().empty() ? QString() : T::ToolTips().back().text;
}

// The GUID is built as device, kind and number, for example "dev-A:zone:2". Tests compare this
// text with the GUID of the shown node, so a change of the format has to be made in their tables
// too.
Site::InputLayout Node(const std::string& device, const char* kind, int number, const std::string& name)
{
    Site::InputLayout in;
    in.number = number;
    in.name = name;
    in.guid = device + ":" + kind + ":" + std::to_string(number);
    return in;
}

// Controller A has every node kind: doors 1 to 3 (readers 1 to 6), zones 1 to 4, alarm
// outputs 1 to 3 and a channel controller. Controller B has two doors.
Site::DeviceLayout ControllerA()
{
    Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
    Site::AddDoors(a, 3);
    for (int n = 1; n <= 4; ++n)
        a.alarmInputs.push_back(Node("dev-A", "zone", n, "Zone " + std::to_string(n)));
    for (int n = 1; n <= 3; ++n)
        a.alarmOutputs.push_back(Node("dev-A", "output", n, "Output " + std::to_string(n)));
    a.channelController = true;
    return a;
}

// Holds the device manager and the page for one test. The page is built on first use rather than
// in SetUp(), which lets a test change the site first or open the page without the configuration
// right.
class ModifyControllerDeviceDialogTest : public DoorwardTest::CTempHomeTest {
protected:
    // The manager must be registered with the pointer holder before a page is created, because the
    // page reaches devices through that holder. Notices are cleared last, so a test starts with an
    // empty host list whatever the loading reported.
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        Load({ControllerA(), BDevice()});
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Info()->ClearNotices();
    }
    // The page is destroyed first: the three counters are expected to be 0 once it has given back
    // the doors and devices it took from the manager, and a count above 0 reveals a missing or
    // doubled release. The holder is emptied before the manager is deleted, so it does not keep a
    // pointer to a dead object.
    void TearDown() override
    {
        m_page.reset();
        EXPECT_EQ(0, m_devices->GetLiveDoorCount());
        EXPECT_EQ(0, m_devices->GetLiveDeviceCount());
        EXPECT_EQ(0, m_devices->GetBadReleaseCount());
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        T::Reset();
    }
    static Site::DeviceLayout BDevice()
    {
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 2);
        return b;
    }
    // Loads a layout without a data directory, so what a test saves lives in memory. The restart
    // test does its own loading because it needs a directory as well.
    static void Load(const std::vector<Site::DeviceLayout>& devices)
    {
        Site::SiteLayout spec;
        spec.devices = devices;
        Site().Load(spec);
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // Returns a copy of the raw record, or an empty vector when the key has no record; tests use
    // the empty case to show that nothing was written. Keys look like "door:2", "reader:3" or
    // "channel". In a door record, position 0 is the number, 3 the locked time, 8 the duress code
    // and 11 the name.
    static std::vector<std::string> Stored(const std::string& device, const std::string& key)
    {
        const auto state = Site().ReadAccess(device);
        const auto it = state.advanced.parameters.find(key);
        return it == state.advanced.parameters.end() ? std::vector<std::string>{} : it->second;
    }

    // The argument matters only to the call that creates the page. Later calls return the existing
    // page whatever they pass, so a test without the right must call Page(false) before F(),
    // Find() or Select(), each of which would create a page with the right.
    CModifyControllerDeviceDialog& Page(bool right = true)
    {
        if (!m_page) {
            m_page = std::make_unique<CModifyControllerDeviceDialog>(nullptr);
            m_page->SetConfigRight(right);
            m_page->show();
        }
        return *m_page;
    }
    const Doorward::CModifyControllerDeviceDialogForm& F() { return Page().Form(); }

    // The tree node of that kind and number (the controller itself for 90) on a controller, in
    // the page's model or the one the tree view shows.
    QModelIndex Find(const std::string& device, int type, int number = 0, QAbstractItemModel* model = nullptr)
    {
        // The page's own model and the model behind the view are kept apart, because an index is
        // valid only for the model that made it. Select() uses the first, ClickNode() passes the
        // second.
        if (model == nullptr)
            model = Page().GetDeviceTreeModel();
        // A depth-first search that tests a node before its children and returns the first match.
        // The lambda is a std::function so that it can call itself.
        std::function<QModelIndex(const QModelIndex&)> walk = [&](const QModelIndex& parent) -> QModelIndex {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                // The leading 0 is skipped by the loop below. The other roles are tried in turn
                // since each node kind keeps its number under a role of its own.
                const int roles[] = {0,
                                     Viewhub::DoorNoRole,
                                     Viewhub::CardReaderNoRole,
                                     Viewhub::ZoneNoRole,
                                     Viewhub::AlarmOutNoRole,
                                     Viewhub::ChannelControllerNoRole};
                // Number 0 accepts any number, which suits controllers; for another kind it would
                // give the first node of that type on the device.
                bool numberMatches = number == 0;
                for (int role : roles) {
                    if (role != 0 && i.data(role).isValid() && i.data(role).toInt() == number)
                        numberMatches = true;
                }
                // Type and owner must match as well as the number, since door 1, reader 1 and zone
                // 1 of both controllers share the same number.
                if (i.data(Viewhub::NodeTypeRole).toInt() == type &&
                    i.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString() == device && numberMatches)
                    return i;
                const QModelIndex below = walk(i);
                if (below.isValid())
                    return below;
            }
            return {};
        };
        return walk(QModelIndex());
    }
    // Moves the tree's current index in code, which makes the page leave the old node and load the
    // new one. A failed ASSERT here ends this helper but not the calling test, so the test goes on
    // with the node shown before.
    void Select(const std::string& device, int type, int number = 0)
    {
        const QModelIndex index = Find(device, type, number);
        ASSERT_TRUE(index.isValid()) << device << " " << type << " " << number;
        Page().Form().m_pDeviceTreeWidget->SetCurrentIndex(index);
    }
    // Calls the save handler directly, whether or not the Save button is enabled. Tests of a
    // closed form rely on this to show that the handler itself refuses.
    void Save() { Page().OnMoifyBtnClicked(); }

    // The operator's road: a left click on the node's row in the tree.
    void ClickNode(const std::string& device, int type, int number = 0)
    {
        // The index has to come from tree->model(), because it is clicked in that view and then
        // compared with the view's currentIndex().
        QTreeView* tree = F().m_pDeviceTreeWidget->GetTreeView();
        const QModelIndex index = Find(device, type, number, tree->model());
        ASSERT_TRUE(index.isValid()) << device << " " << type << " " << number;
        DoorwardTest::ClickRow(tree, index);
        ASSERT_EQ(index, tree->currentIndex()) << device << " " << type << " " << number;
    }
    static void Click(QWidget* bar, const char* name) { EXPECT_TRUE(DoorwardTest::ClickButton(bar, name)) << name; }
    // Sends real key strokes, so the field's validator can reject a character. setText(), used in
    // many other tests, skips the validator and can therefore put a value into the field that only
    // the check at saving will catch.
    static void Retype(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Counts validators anywhere below the page, including those owned by its line edits, so one
    // left behind by a reload shows up in the total.
    int Validators() { return Page().findChildren<QValidator*>().size(); }

    // Declared before the page so that, even without TearDown(), the page would be destroyed
    // first; members go in reverse order of declaration.
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<CModifyControllerDeviceDialog> m_page;
};

// The page has the configuration right here, yet its form and buttons stay off: the right alone is
// not enough, a node must have been loaded as well.
TEST_F(ModifyControllerDeviceDialogTest, StartsWithNoNodeEveryButtonOffAndTheDoorPage)
{
    CModifyControllerDeviceDialog& page = Page();
    EXPECT_EQ(page.Form().m_pPage_Door, page.Form().m_pStackedWidget->currentWidget());
    EXPECT_FALSE(page.Form().m_pStackedWidget->isEnabled());
    for (auto* bar : {F().m_pDoorToolWidget, F().m_pDeviceToolWidget, F().m_pCardReaderToolWidget,
                      F().m_pAlarmInputToolWidget, F().m_pAlarmOutputToolWidget, F().m_pChannelControllerToolWidget}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_FALSE(bar->IsSaveBtnEnabled());
        EXPECT_FALSE(bar->IsCopyToBtnEnabled());
    }
    EXPECT_FALSE(F().m_pAlarmInputToolWidget->IsSwitchBtnEnabled());
    EXPECT_EQ(62u, F().rowLabels.size());
    for (QLabel* label : F().rowLabels)
        EXPECT_TRUE(label->text().endsWith(':')) << label->objectName().toStdString();
    EXPECT_EQ("Alarm Input Information", F().m_pAlarmInputToolWidget->GetTitle().toStdString());
    // Zone type 9 keeps its first spelling until a device's list rebuilds it.
    EXPECT_EQ("24 Hour Vibration Zone",
              F().m_pcomboBox_DefenceType->itemText(F().m_pcomboBox_DefenceType->findData(9)).toStdString());
    EXPECT_EQ(QLineEdit::Password, F().m_pLineEdit_DuressCode->echoMode());
    EXPECT_EQ(QLineEdit::Password, F().m_pLineEdit_SuperPwd->echoMode());
    EXPECT_EQ(QLineEdit::Password, F().m_pLineEdit_DismissCode->echoMode());
}

// Uses one page for all rows, and the order of the rows is part of the test. The channel
// controller row expects number 3 and the GUID of output 3, which are left over from the alarm
// output row just before it.
TEST_F(ModifyControllerDeviceDialogTest, NodeKindsShowTheirPageAndNameTheShownNode)
{
    struct Row {
        const char* name;
        int type;
        int number;
        // Index in the stacked widget: 0 door, 1 controller, 2 reader, 3 zone, 4 alarm output, 5
        // channel controller.
        int page;
        int nodeNo;
        std::string nodeGuid;
    };
    const Row rows[] = {
        {"controller", 90, 0, 1, 1, ""},
        {"door", 82, 2, 0, 2, "dev-A:door:2"},
        {"reader", 84, 3, 2, 3, "dev-A:reader:3"},
        {"zone", 71, 2, 3, 2, "dev-A:zone:2"},
        {"alarm output", 86, 3, 4, 3, "dev-A:output:3"},
        {"channel controller", 85, 1, 5, 3, "dev-A:output:3"}, // number and GUID stay from before
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Select("dev-A", row.type, row.number);
        EXPECT_EQ(row.page, F().m_pStackedWidget->currentIndex());
        EXPECT_EQ(row.type, Page().GetCurNode().nNodeType);
        EXPECT_EQ(row.nodeNo, Page().GetCurNode().nNodeNo);
        EXPECT_EQ("dev-A", Page().GetCurNode().strDeviceGUID);
        // The controller row leaves its GUID empty, which means that it is not compared.
        if (!row.nodeGuid.empty()) {
            EXPECT_EQ(row.nodeGuid, Page().GetCurNode().strNodeGUID);
        }
        EXPECT_TRUE(F().m_pStackedWidget->isEnabled());
        EXPECT_FALSE(Page().IsParamsModified());
        // A form of each kind is drawn with its rows, not empty.
        const QImage shot = Page().grab().toImage();
        EXPECT_FALSE(shot.isNull());
        // One picture per page index for looking at by eye. The result of save() is ignored, so a
        // directory that can't be written does not fail the test.
        shot.save(QStringLiteral("/tmp/device-parameters-%1.png").arg(row.page));
    }
    EXPECT_TRUE(HostNotices().isEmpty()) << HostNotices().join('|').toStdString();
}

// Takes each node kind through three saves: one that settles the record, one that must leave it as
// it is, and one with a single field changed. The check function looks at that field's position in
// the stored record.
TEST_F(ModifyControllerDeviceDialogTest, EveryKindRoundTripsThroughTheSite)
{
    struct Row {
        const char* name;
        int type;
        int number;
        // The key under which the site keeps the record, as passed to Stored().
        std::string key;
        std::function<void(const Doorward::CModifyControllerDeviceDialogForm&)> change;
        std::function<void(const std::vector<std::string>&)> check;
    };
    const Row rows[] = {
        {"controller", 90, 0, "device",
         [](auto& f) { f.m_pCheckBox_wifi->setChecked(!f.m_pCheckBox_wifi->isChecked()); },
         [](const std::vector<std::string>& t) { EXPECT_EQ("1", t.at(9)); }},
        {"door", 82, 2, "door:2", [](auto& f) { f.m_pLineEdit_DoorLockedTime->setText("42"); },
         [](const std::vector<std::string>& t) { EXPECT_EQ("42", t.at(3)); }},
        {"reader", 84, 3, "reader:3", [](auto& f) { f.m_pLineEdit_SwipingCard->setText("7"); },
         [](const std::vector<std::string>& t) { EXPECT_EQ("7", t.at(5)); }},
        {"zone", 71, 2, "zone:2", [](auto& f) { f.m_plineEdit_AlarmInName->setText("Hall"); },
         [](const std::vector<std::string>& t) { EXPECT_EQ("Hall", t.at(1)); }},
        {"alarm output", 86, 1, "output:1", [](auto& f) { f.m_plineEdit_AlarmOutDelay->setText("30"); },
         [](const std::vector<std::string>& t) { EXPECT_EQ("30", t.at(2)); }},
        {"channel controller", 85, 1, "channel", [](auto& f) { f.m_pLineEdit_ChannelLength->setText("2000"); },
         [](const std::vector<std::string>& t) { EXPECT_EQ("2000", t.at(8)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Select("dev-A", row.type, row.number);
        // Saved unchanged once, the record the site holds is stable: a second unchanged save
        // leaves it as it was.
        Save();
        const std::vector<std::string> first = Stored("dev-A", row.key);
        ASSERT_FALSE(first.empty());
        // Going to another controller and back forces a fresh read; without it the second save
        // would send a form that was never reloaded.
        Select("dev-B", 90);
        Select("dev-A", row.type, row.number);
        Save();
        EXPECT_EQ(first, Stored("dev-A", row.key));
        row.change(F());
        EXPECT_TRUE(Page().IsParamsModified());
        Save();
        row.check(Stored("dev-A", row.key));
        EXPECT_FALSE(Page().IsParamsModified());
        // The next load reads the change back.
        Select("dev-B", 90);
        Select("dev-A", row.type, row.number);
        EXPECT_FALSE(Page().IsParamsModified());
        row.check(Stored("dev-A", row.key));
    }
    // The reader's form reports through the host, the others through the toolkit.
    EXPECT_EQ((QStringList{"Saving succeeded.", "Saving succeeded.", "Saving succeeded."}), HostNotices());
    // Six kinds saved three times make 18 notices. The reader's 3 went to the host list, so 5 x 3
    // = 15 remain for the toolkit.
    EXPECT_EQ(15, ToolkitNotices().count("Saving succeeded.")) << ToolkitNotices().join('|').toStdString();
}

// A door and a card reader renamed through their forms: the host announces the rename to its
// device model, so the tree shows the new names at once (keeping the selected node), and the
// site keeps them with its state, so after a restart the tree and the forms agree.
TEST_F(ModifyControllerDeviceDialogTest, ARenamedDoorOrReaderShowsInTheTreeAndSurvivesARestart)
{
    const std::string data = m_home.PathUtf8() + "site";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    // Resets the site and loads the same layout with its first names, so a new name seen
    // afterwards can come only from the data directory. The page goes first, and the next use of
    // Page() builds one from the reloaded site.
    auto restart = [&] {
        m_page.reset();
        Site::SiteLayout spec;
        spec.devices = {ControllerA(), BDevice()};
        Site().Reset();
        Site().Load(spec, data);
    };
    restart();
    // Reads the text from the model behind the view, which is what the operator sees, rather than
    // from the page's own model.
    auto treeText = [&](int type, int number) {
        return Find("dev-A", type, number, F().m_pDeviceTreeWidget->GetTreeView()->model()).data().toString();
    };
    // The rename reaches the tree through notifications. They are flushed first and the events
    // posted by then are delivered after that; in the other order the tree could still show the
    // old name.
    auto settle = [&] {
        ASSERT_TRUE(Viewhub::test::FlushNotifications());
        QCoreApplication::sendPostedEvents();
    };
    struct Row {
        const char* name;
        int type;
        int number;
        // A lambda without captures converts to a function pointer only when the return type is
        // exactly the same, which is why the lambdas for this member spell out QLineEdit*.
        QLineEdit* (*field)(const Doorward::CModifyControllerDeviceDialogForm&);
        Doorward::CControlToolWidget* (*bar)(const Doorward::CModifyControllerDeviceDialogForm&);
        QString renamed;
    };
    const Row rows[] = {
        {"door", 82, 1, [](auto& f) -> QLineEdit* { return f.m_pLineEdit_DoorName; },
         [](auto& f) { return f.m_pDoorToolWidget; }, "Front Door"},
        {"reader", 84, 2, [](auto& f) -> QLineEdit* { return f.m_pLineEdit_CardReaderName; },
         [](auto& f) { return f.m_pCardReaderToolWidget; }, "Front Exit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClickNode("dev-A", row.type, row.number);
        Retype(row.field(F()), row.renamed);
        Click(row.bar(F()), "m_pSaveBtn");
        settle();
        EXPECT_EQ(row.renamed, treeText(row.type, row.number));
        EXPECT_EQ(row.type, F().m_pDeviceTreeWidget->GetTreeView()->currentIndex().data(Viewhub::NodeTypeRole).toInt())
            << "the selected node stays";
    }
    // The neighbouring door keeps its name, so the rename reached one node and not the whole
    // device.
    EXPECT_EQ("Door 2", treeText(82, 2).toStdString());

    // After the restart the tree is checked before the node is clicked, which shows that the name
    // came with the loaded site and not from opening the form. The form is compared after the
    // click.
    restart();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.renamed, treeText(row.type, row.number));
        ClickNode("dev-A", row.type, row.number);
        settle();
        EXPECT_EQ(row.renamed, row.field(F())->text());
        EXPECT_EQ(row.renamed, treeText(row.type, row.number));
    }
}

// Leaving an edited form asks whether to save only if the device is online and known to the host.
// In the other cases the edit is dropped without a question, and the page moves on to the new node
// in all five rows.
TEST_F(ModifyControllerDeviceDialogTest, LeavingAChangedFormAsksOnlyWhenItCanSave)
{
    struct Row {
        const char* name;
        bool change = true;
        // Runs after the edit and before the node is left, so the device was readable when the
        // form was filled and becomes unreachable later.
        std::function<void()> before;
        int answer = 1;
        bool asked = true;
        bool saved = true;
    };
    const Row rows[] = {
        {"modified, confirmed", true, nullptr, 1, true, true},
        {"modified, declined", true, nullptr, 0, true, false},
        {"unmodified", false, nullptr, 1, false, false},
        {"link state below 0", true, [] { Site().SetOnline("dev-A", false); }, 1, false, false},
        {"device unknown to the host", true, [] { Site().RemoveDevice("dev-A"); }, 1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The site and the page are rebuilt for each row, because an earlier row may have stored
        // 77, taken the device offline or removed it. T::Reset() also drops an answer that a row
        // without a question left unused.
        Load({ControllerA(), BDevice()});
        m_page.reset();
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Select("dev-A", 82, 1);
        if (row.change)
            F().m_pLineEdit_DoorLockedTime->setText("77");
        if (row.before)
            row.before();
        T::ScriptAnswers({row.answer});
        Select("dev-B", 82, 1);
        EXPECT_EQ(row.asked ? 1u : 0u, T::Messages().size());
        if (row.asked) {
            EXPECT_EQ("Save new settings?", T::Messages()[0].lines.join("").toStdString());
        }
        const auto stored = Stored("dev-A", "door:1");
        // The emptiness test comes first because at(3) would throw on a door that has no record.
        EXPECT_EQ(row.saved, !stored.empty() && stored.at(3) == "77");
        EXPECT_EQ("dev-B", Page().GetCurNode().strDeviceGUID);
    }
}

// A save that fails its checks holds the page on the old node even though the tree has already
// moved. The tree's current index and the shown node then differ, and a later save must go to the
// shown node.
TEST_F(ModifyControllerDeviceDialogTest, ARefusedCheckKeepsTheOldFormAndTheRightFollowsIt)
{
    Select("dev-A", 82, 1);
    F().m_pLineEdit_DoorName->setText("   ");
    // Confirms the question about saving; the save it starts is then refused because the name
    // holds nothing but blanks.
    T::ScriptAnswers({1});
    Select("dev-A", 71, 1);
    // The tree moved on; the form and the shown node stayed.
    EXPECT_EQ(71, F().m_pDeviceTreeWidget->GetCurrentIndex().data(Viewhub::NodeTypeRole).toInt());
    EXPECT_EQ(82, Page().GetCurNode().nNodeType);
    EXPECT_EQ(F().m_pPage_Door, F().m_pStackedWidget->currentWidget());
    EXPECT_EQ("Nick name cannot be empty.", LastTip().toStdString());
    // The rights entry keeps the modification test on the form on screen: the edit is still
    // seen, so Copy refuses.
    Page().SetConfigRight(true);
    EXPECT_EQ(82, Page().GetNodeType());
    EXPECT_TRUE(Page().IsParamsModified());
    Page().OnCopyToBtnClicked();
    ASSERT_FALSE(T::Messages().empty());
    EXPECT_EQ("Must save the current configuration.", T::Messages().back().lines.join("").toStdString());
    // Save still writes the old node.
    F().m_pLineEdit_DoorName->setText("Front");
    Save();
    // The tree still points at zone 1, but the name lands in the record of door 1.
    EXPECT_EQ("Front", Stored("dev-A", "door:1").at(11));
}

// Tries the ways to write without the right: the save handler, the question asked on leaving a
// form, and the arm command. Afterwards there must be neither a door record nor a control state at
// the site.
TEST_F(ModifyControllerDeviceDialogTest, WithoutTheRightNoRoadWrites)
{
    CModifyControllerDeviceDialog& page = Page(false);
    Select("dev-A", 82, 1);
    EXPECT_FALSE(F().m_pStackedWidget->isEnabled());
    EXPECT_FALSE(F().m_pDoorToolWidget->IsSaveBtnEnabled());
    // setText() works on a disabled widget, so the form does hold an edit that could be written.
    F().m_pLineEdit_DoorLockedTime->setText("99");
    Save();
    // Any question would be answered with yes, so a write prevented merely by a declined question
    // can't pass unnoticed.
    T::SetDefaultAnswer(1);
    Select("dev-A", 71, 1); // the prompt would save
    Page().OnZoneArmBtnClicked();
    EXPECT_TRUE(Stored("dev-A", "door:1").empty());
    EXPECT_TRUE(Site().ReadAccess("dev-A").controls.empty());
    // Granted later, without a read from the device.
    Site().ClearCallLog();
    page.SetConfigRight(true);
    EXPECT_TRUE(F().m_pStackedWidget->isEnabled());
    EXPECT_TRUE(F().m_pAlarmInputToolWidget->IsSwitchBtnEnabled());
    // The log was emptied just before the right was granted, so an empty log proves that opening
    // the form used the values already loaded.
    EXPECT_TRUE(Site().CallLog().empty());
}

// The switch commands the opposite of the state it shows. On success the site and the switch take
// the new state; on refusal the switch stays as it was, so it does not show a state the device
// never took.
TEST_F(ModifyControllerDeviceDialogTest, SwitchSendsTheOtherStateAndKeepsItOnRefusal)
{
    struct Row {
        const char* name;
        int type;
        int number;
        // First half of the key in the site's control map: 2 for a zone, 3 for an alarm output.
        // The second half is the node's number, so {2, 1} is zone 1.
        int kind;
        int loaded; // the state the site holds before the load
        int sent;
        const char* text; // the switch text after success
        const char* notice;
    };
    const Row rows[] = {
        {"armed zone", 71, 1, 2, 1, 0, "Disarm", "Zone operate succeed."},
        {"disarmed zone", 71, 2, 2, 0, 1, "Arm", "Zone operate succeed."},
        {"output on", 86, 3, 3, 1, 0, "OFF", "Trigger operate succeed."},
        {"output off", 86, 2, 3, 0, 1, "On", "Trigger operate succeed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Info()->ClearNotices();
        // The state is set while another node is about to be selected, so that the following load
        // reads it. An armed zone starts at 1, and the click must then send 0.
        Site().EditAccess("dev-A", [&](Site::AccessState& s, const Site::DeviceLayout&) {
            s.controls[{row.kind, row.number}] = row.loaded;
        });
        Select("dev-B", 90);
        Select("dev-A", row.type, row.number);
        auto* bar = row.type == 71 ? F().m_pAlarmInputToolWidget : F().m_pAlarmOutputToolWidget;
        EXPECT_EQ(row.loaded, bar->GetSwitchState());
        row.type == 71 ? Page().OnZoneArmBtnClicked() : Page().OnTriggerOpenBtnClicked();
        EXPECT_EQ(row.sent, (Site().ReadAccess("dev-A").controls[{row.kind, row.number}]));
        EXPECT_EQ(row.sent, bar->GetSwitchState());
        EXPECT_EQ(QStringList{row.notice}, HostNotices());
        // The next load shows the site's state.
        Select("dev-B", 90);
        Select("dev-A", row.type, row.number);
        EXPECT_EQ(row.sent, bar->GetSwitchState());
        // A refused command keeps the switch and shows the host's text.
        Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 9; });
        Info()->ClearNotices();
        row.type == 71 ? Page().OnZoneArmBtnClicked() : Page().OnTriggerOpenBtnClicked();
        EXPECT_EQ(row.sent, bar->GetSwitchState());
        ASSERT_EQ(1, HostNotices().size());
        // The notice is the operation's own text followed directly by the host's reason, with no
        // separator between them.
        EXPECT_EQ(QString(row.type == 71 ? "Zone operate failed." : "Trigger operate failed.") +
                      "The device refused the operation.",
                  HostNotices()[0]);
        // Takes the refusal back, otherwise the next row's first command would be refused too.
        Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 0; });
    }
}

// The heading depends on how many targets took the record: all, some or none. Failed targets are
// listed as controller name, underscore, node name and reason, as in "Controller B_Door 1 The
// device has no such node."
TEST_F(ModifyControllerDeviceDialogTest, CopyHeadingsFollowTheTargetsThatTookTheRecord)
{
    struct Row {
        const char* name;
        std::vector<std::string> targets;
        std::function<void()> before;
        QString text;
        int type = 82; // the kind of node copied: a door, or 84 a card reader
    };
    const auto failB = [] {
        // Faults are keyed by the name of the configuration object and apply to this device alone,
        // so targets on dev-A still succeed. Code 4 produces the text "The device has no such
        // node."
        Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.objectFaults["CDoorInfoParamsConfig"] = 4; });
    };
    const auto failReadersOfB = [] {
        Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.objectFaults["CCardReaderInfoParamsConfig"] = 4; });
    };
    const Row rows[] = {
        {"all taken", {"dev-A:door:2", "dev-B:door:1"}, nullptr, "Copy succeed."},
        {"one failed",
         {"dev-A:door:2", "dev-B:door:1"},
         failB,
         "Partially succeeded. The failed item is:\nController B_Door 1 The device has no such node."},
        {"all failed",
         {"dev-B:door:1", "dev-B:door:2"},
         failB,
         "Copy failed. The failed item is:\nController B_Door 1 The device has no such node.\n"
         "Controller B_Door 2 The device has no such node."},
        {"a reader failed",
         {"dev-A:reader:2", "dev-B:reader:1"},
         failReadersOfB,
         "Partially succeeded. The failed item is:\nController B_Door 1 Entry The device has no such node.",
         84},
        {"an unknown target", {"dev-A:door:2", "no-such-door"}, nullptr, "Partially succeeded. The failed item is:\n"},
        {"no device manager",
         {"dev-A:door:2"},
         [] { Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr); },
         "Copy failed. The failed item is:\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.objectFaults.clear(); });
        // Restores the manager for the row, since a row may remove it. Faults on dev-B are cleared
        // for the same reason.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Select("dev-B", 90);
        Select("dev-A", row.type, 1);
        if (row.type == 82)
            F().m_pLineEdit_DoorLockedTime->setText("12");
        // Copying is refused while the form has unsaved changes, so the source is saved first. The
        // notice of that save is then cleared, which leaves the copy's own result in the list.
        Save();
        if (row.before)
            row.before();
        Info()->ClearNotices();
        // Replaces the modal run of the dialog: the handler writes the targets into the dialog's
        // own list and closes it with 1, the accepted result. The handler stays installed until
        // another one replaces it.
        T::SetExecHandler([&](QDialog* d) {
            auto* dlg = dynamic_cast<Doorward::CCopyToDlg*>(d);
            ASSERT_NE(nullptr, dlg);
            dlg->GetSelectedDevices() = QList<std::string>(row.targets.begin(), row.targets.end());
            dlg->done(1);
        });
        // A target the host can't find, or a missing manager, leaves no name to print, so the
        // heading is followed by an empty list.
        Page().OnCopyToBtnClicked();
        EXPECT_EQ(QStringList{row.text}, HostNotices());
    }
    // The last row removed the manager while the page is still alive; it is put back before the
    // page is destroyed in TearDown().
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
}

// A copied door record keeps the target's own number at position 0 and takes the other checked
// values from the source. The time periods are sent separately after the parameters, so a target
// that refuses the parameters must get no periods either.
TEST_F(ModifyControllerDeviceDialogTest, DoorCopyGivesEachTargetItsNumberThenTheSourcePeriods)
{
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        // Gives the source door a period of its own, so that the copies below can be told apart
        // from a target's empty default.
        s.advanced.doorPeriods[1] = {"28800,43200,2", "", "", "", "", "", ""};
    });
    Select("dev-A", 82, 1);
    F().m_pLineEdit_DoorLockedTime->setText("33");
    F().m_pLineEdit_DuressCode->setText("1234");
    Save();
    T::SetExecHandler([&](QDialog* d) {
        auto* dlg = dynamic_cast<Doorward::CCopyToDlg*>(d);
        dlg->GetSelectedDevices() = {"dev-A:door:3", "dev-B:door:2"};
        dlg->done(1);
    });
    Page().OnCopyToBtnClicked();
    EXPECT_EQ(QStringList{"Copy succeed."}, HostNotices());
    for (const auto& target : {std::make_pair(std::string("dev-A"), 3), std::make_pair(std::string("dev-B"), 2)}) {
        SCOPED_TRACE(target.first + " door " + std::to_string(target.second));
        const auto stored = Stored(target.first, "door:" + std::to_string(target.second));
        ASSERT_FALSE(stored.empty());
        // A copy that sent the source's record as it stands would store "1" here instead of 3 or
        // 2.
        EXPECT_EQ(std::to_string(target.second), stored.at(0));
        EXPECT_EQ("33", stored.at(3));
        EXPECT_EQ("1234", stored.at(8));
        EXPECT_EQ("28800,43200,2", Site().ReadAccess(target.first).advanced.doorPeriods[target.second][0]);
    }
    // Parameters refused: no periods go.
    Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.objectFaults["CDoorInfoParamsConfig"] = 4; });
    Info()->ClearNotices();
    T::SetExecHandler([&](QDialog* d) {
        dynamic_cast<Doorward::CCopyToDlg*>(d)->GetSelectedDevices() = {"dev-B:door:1"};
        d->done(1);
    });
    Page().OnCopyToBtnClicked();
    EXPECT_TRUE(Site().ReadAccess("dev-B").advanced.doorPeriods[1][0].empty());
    // Cancel and an empty choice copy nothing and say nothing.
    Info()->ClearNotices();
    // Result 0 is a cancelled dialog. The next handler accepts with 1 but selects no target, and
    // that must be just as silent.
    T::SetExecHandler([](QDialog* d) { d->done(0); });
    Page().OnCopyToBtnClicked();
    T::SetExecHandler([](QDialog* d) { d->done(1); });
    Page().OnCopyToBtnClicked();
    EXPECT_TRUE(HostNotices().isEmpty());
}

// Makes one configuration object fail per row and expects a single notice made of the page's text
// and the host's reason. After a failed read the form must also be closed.
TEST_F(ModifyControllerDeviceDialogTest, FailedReadsAndWritesNameTheHostText)
{
    struct Row {
        const char* object;
        int type;
        int number;
        // Decides when the fault starts. For a write row the node is loaded first, so the read
        // succeeds and the save fails; for a read row the fault is in place before the node is
        // selected.
        bool write;
        QString notice;
    };
    const Row rows[] = {
        {"CDeviceParamConfigAbilityConfig", 90, 0, false, "Getting Parameters failed!The device has no such node."},
        {"CDoorAbilityConfg", 82, 1, false, "Getting Parameters failed!The device has no such node."},
        {"CCardReaderInfoParamsConfig", 84, 1, false, "Getting Parameters failed!The device has no such node."},
        {"CZoneAlarmInputParamsConfig", 71, 1, false, "Getting Parameters failed!The device has no such node."},
        {"CAlarmHostMainStatusConfig", 86, 1, false, "Getting Parameters failed!The device has no such node."},
        {"CChannelControllerParamsAbility", 85, 1, false, "Getting Parameters failed!The device has no such node."},
        {"CDoorInfoParamsConfig", 82, 1, true, "Saving failed!The device has no such node."},
        {"CTriggerAlarmOutParamsConfig", 86, 1, true, "Saving failed!The device has no such node."},
        {"CChannelControllerParamsConfig", 85, 1, true, "Saving failed!The device has no such node."},
    };
    // A failed read leaves a form that differs from its kept record; leaving it drops it.
    T::SetDefaultAnswer(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.objectFaults.clear(); });
        // Leaves the node of the previous row before the notices are cleared, so that whatever
        // this step reports is not counted for the new row.
        Select("dev-B", 90);
        if (row.write)
            Select("dev-A", row.type, row.number);
        Site().EditScript("dev-A", [&](Site::DeviceScript& s) { s.objectFaults[row.object] = 4; });
        Info()->ClearNotices();
        if (row.write) {
            Save();
        } else {
            Select("dev-A", row.type, row.number);
            EXPECT_FALSE(F().m_pStackedWidget->isEnabled());
        }
        EXPECT_EQ(QStringList{row.notice}, HostNotices());
    }
}

// The answer takes 60000 ms but a call gives up after 20 ms, so the command and the save both end
// with the time-out text rather than a general refusal. The zone is loaded before the delay is
// set, since the load would otherwise time out as well.
TEST_F(ModifyControllerDeviceDialogTest, ASlowDeviceTimesOutWithItsOwnError)
{
    Select("dev-A", 71, 1);
    Site().SetCallTimeoutMs(20);
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.objectLatencyMs = 60000; });
    Info()->ClearNotices();
    Page().OnZoneArmBtnClicked();
    Save();
    // The limit belongs to the shared site object, so it is raised again as soon as the two slow
    // calls are done.
    Site().SetCallTimeoutMs(5000);
    EXPECT_EQ((QStringList{"Zone operate failed.The device did not answer in time.",
                           "Saving failed!The device did not answer in time."}),
              HostNotices());
    // The command got no answer, so the switch keeps the 0 it was loaded with.
    EXPECT_EQ(0, F().m_pAlarmInputToolWidget->GetSwitchState());
}

// An empty ability text hides its row, and a save sends a fixed default for these hidden fields
// instead of the value the device had.
TEST_F(ModifyControllerDeviceDialogTest, HiddenDoorRowsSendTheRecordDefaults)
{
    Site::DeviceLayout a = ControllerA();
    // No time-out, no codes, no ladder time; the magnetic row is there.
    a.abilities["door"] = {"0,1", "", "", "1:255", "1:255", "", "", "", "", "", ""};
    Site().PutDevice(a);
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.advanced.parameters["door:1"] = {"1", "2", "1", "9", "9", "77", "1", "5", "11", "22", "33", "Front"};
    });
    Select("dev-A", 82, 1);
    EXPECT_FALSE(F().m_pLineEdit_Timeout->isVisible());
    EXPECT_FALSE(F().label_4->isVisible());
    EXPECT_FALSE(F().m_pLineEdit_DuressCode->isVisible());
    EXPECT_FALSE(F().m_pComboBox_BtnType->isVisible());
    // A device value no item holds selects nothing and goes out as 0.
    EXPECT_EQ(-1, F().m_pComboBox_Magnetic->currentIndex());
    Save();
    // Compared with the record set above, position 1 goes from 2 to 0, the time-out at 5 from 77
    // to 30, position 7 from 5 to 0, and the codes at 8 to 10 become empty. Positions 3, 4 and 11
    // belong to fields the page passes on and come back unchanged.
    EXPECT_EQ((std::vector<std::string>{"1", "0", "1", "9", "9", "30", "1", "0", "", "", "", "Front"}),
              Stored("dev-A", "door:1"));
}

// Enter and Leave are sent to the icon label directly, so the test does not depend on where the
// pointer is. Just the tip that belongs to the icon may appear; the one beside it stays hidden.
TEST_F(ModifyControllerDeviceDialogTest, TipsFollowThePointerAndRefreshReadsAgain)
{
    Select("dev-A", 85, 1);
    EXPECT_FALSE(F().m_pLabel_HintToneTimeTip->isVisible());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(F().m_pLabel_HintToneTimeIcon, &enter);
    EXPECT_TRUE(F().m_pLabel_HintToneTimeTip->isVisible());
    EXPECT_FALSE(F().m_pLabel_IRTimeoutTip->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(F().m_pLabel_HintToneTimeIcon, &leave);
    EXPECT_FALSE(F().m_pLabel_HintToneTimeTip->isVisible());
    // A refresh reads the node again and asks nothing about the edit it drops.
    F().m_pLineEdit_ChannelLength->setText("999");
    Page().OnUploadBtnClicked();
    EXPECT_TRUE(T::Messages().empty());
    // The value from the device replaces the typed 999, and no question was asked about the lost
    // edit.
    EXPECT_EQ("1200", F().m_pLineEdit_ChannelLength->text().toStdString());
    ASSERT_EQ(1u, T::ChaseRuns().size());
    EXPECT_EQ("Processing...", T::ChaseRuns()[0].text.toStdString());
}

// Some reader widgets are left out of the comparison behind IsParamsModified(), so editing just
// these raises no question on leaving. The edits are not undone between rows, so by the last row
// all five differ together and the form still counts as unchanged.
TEST_F(ModifyControllerDeviceDialogTest, ReaderWidgetsOutsideTheChangeTestAndHiddenRowsCountAsUnchanged)
{
    Select("dev-A", 84, 1);
    ASSERT_FALSE(Page().IsParamsModified());
    struct Row {
        const char* name;
        std::function<void(const Doorward::CModifyControllerDeviceDialogForm&)> edit;
    };
    const Row rows[] = {
        {"switch mode", [](auto& f) { f.m_pComboBox_SwitchMode->setCurrentIndex(1); }},
        {"application mode",
         [](auto& f) { f.m_pComboBox_EnvirMode->setCurrentIndex(f.m_pComboBox_EnvirMode->count() - 1); }},
        {"live detection level",
         [](auto& f) { f.m_pComboBox_LiveDetLevelSet->setCurrentIndex(f.m_pComboBox_LiveDetLevelSet->count() - 1); }},
        {"anti-attack limit", [](auto& f) { f.m_pEdit_liveDetAntiAttackCntLimit->setText("9"); }},
        {"anti-attack lock", [](auto& f) { f.m_pComboBox_enableLiveDetAntiAttack->setCurrentIndex(-1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.edit(F());
        EXPECT_FALSE(Page().IsParamsModified());
    }
    // A hidden (v) field takes no part, whatever it holds.
    F().m_pLineEdit_CardReadRoarTime->hide();
    F().m_pLineEdit_CardReadRoarTime->setText("4321");
    EXPECT_FALSE(Page().IsParamsModified());
    // The text did not change, only its visibility: the same 4321 now counts as an edit.
    F().m_pLineEdit_CardReadRoarTime->show();
    EXPECT_TRUE(Page().IsParamsModified());
}

// Checks how ability texts become length limits for the three codes, and then which complaint wins
// when several fields are wrong. The second part uses the limits of 6 to 10 left by the last row
// of the first part.
TEST_F(ModifyControllerDeviceDialogTest, DoorCodeBoundsAndCheckOrder)
{
    struct Row {
        const char* ability;
        int min;
        int max;
    };
    // For "1:8" the lower limit is raised to 4, whereas "1:3" keeps 1 because its top lies below
    // 4. The row "7" has no colon and keeps the 6 to 10 of the row before it, so these rows can't
    // be reordered.
    const Row rows[] = {{"1:8", 4, 8}, {"1:3", 1, 3}, {"6:10", 6, 10}, {"7", 6, 10} /* one part keeps the last */};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ability);
        Site::DeviceLayout a = ControllerA();
        a.abilities["door"] = {"0,1",       "0,1",       "0,1",       "1:255", "1:255", "0:255",
                               row.ability, row.ability, row.ability, "1:255", ""};
        Site().PutDevice(a);
        Select("dev-B", 90);
        Select("dev-A", 82, 1);
        // Pairs of lowest and highest length, one pair per code; index 4 is the lowest length of
        // the third code.
        int bounds[6];
        Page().GetCodeLengthBounds(bounds);
        EXPECT_EQ(row.min, bounds[0]);
        EXPECT_EQ(row.max, bounds[1]);
        EXPECT_EQ(row.min, bounds[4]);
    }
    // Digits only, at most 8.
    F().m_pLineEdit_DuressCode->setText("");
    QString typed = "12a";
    int pos = 0;
    EXPECT_NE(QValidator::Acceptable, F().m_pLineEdit_DuressCode->validator()->validate(typed, pos));
    // The order: codes by length first, then equal codes, then the ladder time.
    struct Check {
        const char* duress;
        const char* super;
        const char* dismiss;
        const char* ladder;
        const char* tip;
    };
    // Each row isolates one step. Five digits miss the 6 to 10 limit; in the second row the ladder
    // time is empty too, yet the equal codes are reported, which shows that the ladder time is
    // checked later. The last row shows that empty codes are allowed and an empty ladder time is
    // not.
    const Check checks[] = {
        {"12345", "", "", "1", "Ranges from 6 to 10."},
        {"123456", "123456", "", "", "DuressCode and Super Password is same."},
        {"123456", "", "123456", "1", "DuressCode and DismissCode is same."},
        {"", "654321", "654321", "1", "Super Password and DismissCode is same."},
        {"", "", "", "", "Parameter cannot be empty."},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.tip);
        F().m_pLineEdit_DuressCode->setText(c.duress);
        F().m_pLineEdit_SuperPwd->setText(c.super);
        F().m_pLineEdit_DismissCode->setText(c.dismiss);
        F().m_pLineEdit_LadderDelayTime->setText(c.ladder);
        const auto before = Stored("dev-A", "door:1");
        Save();
        EXPECT_EQ(c.tip, LastTip().toStdString());
        // A refused save must leave the stored record as it was, including the case where none
        // exists yet.
        EXPECT_EQ(before, Stored("dev-A", "door:1"));
    }
}

// The lift is given the host type of an access controller with the elevator capability switched
// on. Going back to a door of dev-A then shows that the label is set again on every load and does
// not keep the elevator's wording.
TEST_F(ModifyControllerDeviceDialogTest, LockTimeLabelNamesTheElevatorRelay)
{
    Site::DeviceLayout lift = Site::MakeDevice("lift", "Lift", "ElevatorController");
    lift.hostType = Site::kTypeAccessController;
    lift.caps.elevatorController = true;
    Site::AddDoors(lift, 1);
    Site().PutDevice(lift);
    // Rebuilds the tree from the site, so that the added device has a node that Select() can find.
    Page().GetDeviceTreeModel()->Reload();
    Select("lift", 82, 1);
    EXPECT_EQ("Floor Relay Open Time:", F().m_pLabel_DoorLockedTime->text().toStdString());
    Select("dev-A", 82, 1);
    EXPECT_EQ("Door Locked Time:", F().m_pLabel_DoorLockedTime->text().toStdString());
}

// Each row sets one text of the reader's ability record and compares the items built from it, by
// value and by the first caption. Unknown words and numbers are dropped, and the items follow the
// builder's own order rather than the order in the text.
TEST_F(ModifyControllerDeviceDialogTest, ReaderBuildersFollowTheAbilityTexts)
{
    struct Row {
        const char* name;
        int field; // position in the ability record
        std::string ability;
        const QComboBox* (*combo)(const Doorward::CModifyControllerDeviceDialogForm&);
        // The expected item values in order. In "0:3" the 0 is replaced by 255, giving 255, 1, 2,
        // 3; "0:10" for the image quality stops at 8; "2,0,7" loses the 7 and comes out as 0, 2.
        std::vector<int> values;
        QString firstText;
    };
    using F_ = Doorward::CModifyControllerDeviceDialogForm;
    const Row rows[] = {
        {"fingerprint time-out 0:3",
         4,
         "0:3",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_FPTimeOut; },
         {255, 1, 2, 3},
         "Limitless"},
        {"match mode 0:2",
         6,
         "0:2",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_FPMatchMode; },
         {255, 1, 2},
         "Auto"},
        {"image quality 0:10",
         3,
         "0:10",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_FPQuality; },
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         "Invalid"},
        {"grades with a blank",
         2,
         "1/1000, 3/10000",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_FingerprintIdentificationGrade; },
         {3, 11},
         "1/1000 False Acceptance Rate"},
        {"grades in any order",
         2,
         "Automatic More Secure,1/1000,3/100000,nonsense",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_FingerprintIdentificationGrade; },
         {3, 12, 18},
         "1/1000 False Acceptance Rate"},
        {"light indoor only",
         8,
         "indoor",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_FPCondition; },
         {0, 2},
         "Invalid"},
        {"application mode 2,0,7",
         19,
         "2,0,7",
         [](const F_& f) -> const QComboBox* { return f.m_pComboBox_EnvirMode; },
         {0, 2},
         "Invalid"},
    };
    // A device value no built item holds selects nothing, which counts as a change.
    T::SetDefaultAnswer(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site::DeviceLayout a = ControllerA();
        // The other texts stay empty, so that the list under test does not depend on another
        // ability.
        std::vector<std::string> texts(26);
        texts[0] = "1";
        texts[static_cast<size_t>(row.field)] = row.ability;
        a.abilities["reader"] = texts;
        Site().PutDevice(a);
        Select("dev-B", 90);
        Select("dev-A", 84, 1);
        const QComboBox* combo = row.combo(F());
        std::vector<int> values;
        for (int i = 0; i < combo->count(); ++i)
            values.push_back(combo->itemData(i).toInt());
        EXPECT_EQ(row.values, values);
        EXPECT_EQ(row.firstText, combo->itemText(0));
        EXPECT_TRUE(combo->isVisible());
    }
    // A fingerprint-less reader shows neither biometric heading.
    EXPECT_FALSE(F().m_pLabelFingerprint->isVisible() && F().m_pLabelFace->isVisible());
}

// Two readers of one device share the same ability texts, so the lists are kept when moving
// between them and just the selection changes. If the kept lists also kept the old selection,
// reader 2 would show reader 1's values and a save would store them.
TEST_F(ModifyControllerDeviceDialogTest, ReadersOfOneDeviceKeepTheirListsAndShowTheirOwnValues)
{
    Site::DeviceLayout a = ControllerA();
    std::vector<std::string> texts(26);
    texts[0] = "1";
    texts[2] = "1/1000,3/100000";
    texts[19] = "0,2";
    a.abilities["reader"] = texts;
    Site().PutDevice(a);
    T::SetDefaultAnswer(0);
    QComboBox* grade = F().m_pComboBox_FingerprintIdentificationGrade;
    QComboBox* mode = F().m_pComboBox_EnvirMode;
    // Reader 2 stores the first items, reader 1 the second ones.
    for (int reader : {2, 1}) {
        SCOPED_TRACE("reader " + std::to_string(reader));
        Select("dev-A", 84, reader);
        ASSERT_EQ(2, grade->count());
        ASSERT_EQ(2, mode->count());
        grade->setCurrentIndex(reader == 1 ? 1 : 0);
        mode->setCurrentIndex(reader == 1 ? 1 : 0);
        Save();
    }
    const std::vector<std::string> first = Stored("dev-A", "reader:1");

    // Rebuilding a combo box removes its old rows, so this count stays 0 as long as the lists are
    // reused. It must rise once dev-B brings a shorter grade list.
    int removed = 0;
    for (QComboBox* combo : {grade, mode})
        QObject::connect(combo->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    // The other reader shows its own record, not what the first one left in the widgets.
    Select("dev-A", 84, 2);
    EXPECT_EQ(0, grade->currentIndex());
    EXPECT_EQ(0, mode->currentIndex());
    EXPECT_FALSE(Page().IsParamsModified());
    Select("dev-A", 84, 1);
    EXPECT_EQ(1, grade->currentIndex());
    EXPECT_EQ(1, mode->currentIndex());
    EXPECT_FALSE(Page().IsParamsModified());
    Save();
    EXPECT_EQ(first, Stored("dev-A", "reader:1"));
    EXPECT_EQ(0, removed) << "the same lists were built again";

    // Another device with other lists rebuilds them.
    Site::DeviceLayout b = BDevice();
    texts[2] = "1/1000";
    b.abilities["reader"] = texts;
    Site().PutDevice(b);
    Select("dev-B", 84, 1);
    EXPECT_EQ(1, grade->count());
    EXPECT_GT(removed, 0);
}

// A range that does not have exactly two parts leaves the time-out list as it was, here the four
// items built from "0:3". The second half then shows that swipe times of "" and "0" are stopped at
// saving with different tips, while "5" is stored.
TEST_F(ModifyControllerDeviceDialogTest, MalformedRangesKeepThePreviousItemsAndSwipeTimesAreChecked)
{
    Site::DeviceLayout a = ControllerA();
    std::vector<std::string> texts(26);
    texts[0] = "1";
    texts[4] = "0:3";
    a.abilities["reader"] = texts;
    Site().PutDevice(a);
    // The record's time-out 0 is no item, which counts as a change: leaving does not save.
    T::SetDefaultAnswer(0);
    Select("dev-A", 84, 1);
    const QComboBox* timeOut = F().m_pComboBox_FPTimeOut;
    ASSERT_EQ(4, timeOut->count());
    for (const char* malformed : {"7", "1:2:3"}) {
        SCOPED_TRACE(malformed);
        texts[4] = malformed;
        a.abilities["reader"] = texts;
        Site().PutDevice(a);
        Select("dev-B", 90);
        Select("dev-A", 84, 2);
        EXPECT_EQ(4, timeOut->count());
        // The fourth item still has the value 3, so the list is the old one and not another list
        // of the same length.
        EXPECT_EQ(3, timeOut->itemData(3).toInt());
    }

    struct Row {
        const char* text;
        const char* tip; // null: saved
    };
    const Row rows[] = {{"", "Parameter cannot be empty."}, {"0", "Ranges from 1 to 10."}, {"5", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::vector<std::string> before = Stored("dev-A", "reader:2");
        Info()->ClearNotices();
        F().m_pLineEdit_SwipingTimes->setText(row.text);
        Save();
        if (row.tip) {
            EXPECT_EQ(row.tip, LastTip().toStdString());
            EXPECT_EQ(before, Stored("dev-A", "reader:2"));
        } else {
            EXPECT_NE(before, Stored("dev-A", "reader:2"));
            EXPECT_FALSE(Page().IsParamsModified());
        }
    }
}

// A device may announce a range of over two billion values. The item limit keeps the load from
// filling the list with them: with a limit of 50 the list ends at 50 items, the first being 255 in
// place of 0.
TEST_F(ModifyControllerDeviceDialogTest, AHugeRangeIsCutAtTheLimitAtOnce)
{
    Site::DeviceLayout a = ControllerA();
    std::vector<std::string> texts(26);
    texts[4] = "0:2147483647";
    a.abilities["reader"] = texts;
    Site().PutDevice(a);
    CModifyControllerDeviceDialog::SetRangeItemLimit(50);
    Select("dev-A", 84, 1);
    // The limit is static and shared by every page, so it is set back right after the load that
    // needed the small value, before an expectation could end the test.
    CModifyControllerDeviceDialog::SetRangeItemLimit(1000);
    EXPECT_EQ(50, F().m_pComboBox_FPTimeOut->count());
    EXPECT_EQ(255, F().m_pComboBox_FPTimeOut->itemData(0).toInt());
}

// With both capabilities on, the ability text joins the two names with a plus sign. The checks
// that follow are for the two number fields of the reader that accept 1 to 10.
TEST_F(ModifyControllerDeviceDialogTest, ReaderCapacityClampAndBiometricTextAndChecks)
{
    Site::DeviceLayout a = ControllerA();
    a.caps.fingerSupport = true;
    a.caps.faceSupport = true;
    Site().PutDevice(a);
    Select("dev-A", 84, 2);
    EXPECT_EQ("fingerprint+face", F().m_pLineEdit_BiometricRecognitioAbility->text().toStdString());
    EXPECT_EQ("3000", F().m_pLineEdit_FingerCapacity->text().toStdString());
    EXPECT_TRUE(F().m_pLineEdit_FingerCapacity->isReadOnly());
    F().m_pLineEdit_SwipingTimes->setText("0");
    Save();
    EXPECT_EQ("Ranges from 1 to 10.", LastTip().toStdString());
    F().m_pLineEdit_SwipingTimes->setText("5");
    F().m_pEdit_liveDetAntiAttackCntLimit->setText("");
    Save();
    // An empty limit gets the range message here, unlike empty swipe times, which get "Parameter
    // cannot be empty."
    EXPECT_EQ("Ranges from 1 to 10.", LastTip().toStdString());
    // The nickname goes out trimmed; the kept one keeps its blanks.
    F().m_pEdit_liveDetAntiAttackCntLimit->setText("3");
    F().m_pLineEdit_CardReaderName->setText("Lobby  ");
    Save();
    Site::DeviceLayout now;
    ASSERT_TRUE(Site().FindDevice("dev-A", now));
    // Readers are numbered from 1 but stored from index 0, so reader 2 is readers[1]. The site has
    // the trimmed name, while the page compares its form with the untrimmed copy and so reports no
    // change.
    EXPECT_EQ("Lobby", now.readers[1].name);
    EXPECT_FALSE(Page().IsParamsModified());
}

// The state text has one digit per output, read at the position equal to the output's number,
// counted from 0. Output 3 is therefore on in "0001" and off in "0010", and in "001" it has no
// digit, so its switch is hidden.
TEST_F(ModifyControllerDeviceDialogTest, AlarmOutputStatesNamesAndRanges)
{
    struct Row {
        const char* status;
        bool shown;
        int state;
    };
    const Row rows[] = {{"0001", true, 1}, {"0010", true, 0}, {"001", false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        Site().EditAccess("dev-A", [&](Site::AccessState& s, const Site::DeviceLayout&) {
            s.controls.clear();
            // Position 3 of the short text is its terminating zero, which gives state 0, so
            // reading four characters stays within the string.
            for (int i = 0; i < 4; ++i)
                s.controls[{3, i}] = row.status[i] == '1' ? 1 : 0;
        });
        // A short state text comes from a device reporting fewer outputs.
        const int length = static_cast<int>(std::string(row.status).size());
        Site().EditScript("dev-A", [&](Site::DeviceScript& s) { s.statesLength = length; });
        conduit::AlarmHostMainStatus status;
        ASSERT_TRUE(Keel::CSingleton<conduit::CAlarmHostMainStatusConfig>::Instance()->GetConfig("dev-A", &status));
        // Confirms that the site really reports the intended text before the page is judged by it.
        ASSERT_EQ(row.status, status.strAlarmOutStatus);
        Select("dev-B", 90);
        Select("dev-A", 86, 3);
        EXPECT_EQ(row.shown, !F().m_pAlarmOutputToolWidget->GetSwitchWidget()->isHidden());
        if (row.shown)
            EXPECT_EQ(row.state, F().m_pAlarmOutputToolWidget->GetSwitchState());
    }
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.statesLength = -1; });
    EXPECT_EQ("Ranges from 0 to 5999.", F().m_plineEdit_AlarmOutDelay->toolTip().toStdString());
    // The limit counts characters: 33 are refused, and 32 are stored at the end of the test. The
    // 11 accented letters pass the name check although they take 22 bytes, so the next tip is
    // about the empty delay.
    F().m_plineEdit_AlarmOutName->setText(QString(33, 'a'));
    Save();
    EXPECT_EQ("The name cannot contain more than 32 characters.", LastTip().toStdString());
    F().m_plineEdit_AlarmOutName->setText(QString(11, QChar(0x00e9))); // 22 bytes of UTF-8
    F().m_plineEdit_AlarmOutDelay->setText("");
    Save();
    EXPECT_EQ("Parameter cannot be empty.", LastTip().toStdString());
    F().m_plineEdit_AlarmOutName->setText(QString(32, 'b'));
    F().m_plineEdit_AlarmOutDelay->setText("9");
    Save();
    EXPECT_EQ(std::string(32, 'b'), Stored("dev-A", "output:3").at(1));
}

// A zone's links to alarm outputs are stored as one digit per row of the table. Rows 0 and 2
// checked give "101", and clearing row 2 gives "100".
TEST_F(ModifyControllerDeviceDialogTest, ZoneListsRelaysAndKeepsLinksItCannotShow)
{
    Select("dev-A", 71, 1);
    // Items in table order; the shield zone is 255.
    const QComboBox* types = F().m_pcomboBox_DefenceType;
    EXPECT_EQ(0, types->itemData(0).toInt());
    EXPECT_EQ(255, types->itemData(types->count() - 1).toInt());
    EXPECT_EQ("24-hour Vibration Zone", types->itemText(types->findData(9)).toStdString());
    ASSERT_EQ(3, F().m_ptreeView_AlarmOut->GetRowCount());
    auto* table = F().m_ptreeView_AlarmOut;
    table->SetCheckState(0, 0, true);
    table->SetCheckState(2, 0, true);
    Save();
    EXPECT_EQ("101", Stored("dev-A", "zone:1").at(5));
    // Opening another zone and returning reads the links back from the site, so the next change
    // starts from the stored "101".
    Select("dev-A", 71, 2);
    Select("dev-A", 71, 1);
    table->SetCheckState(2, 0, false);
    Save();
    EXPECT_EQ("100", Stored("dev-A", "zone:1").at(5));
    // A short stored string grows to one character per row.
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.advanced.parameters["zone:2"] = {"2", "Zone 2", "0", "0", "0", "1"};
    });
    Select("dev-A", 71, 2);
    Save();
    // The stored "1" covers one output; the two missing digits are filled with 0.
    EXPECT_EQ("100", Stored("dev-A", "zone:2").at(5));
    // Outputs whose list cannot be read: the row hides and a save keeps the links.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.objectFaults["AlarmOutList"] = 4; });
    // The outputs are read again after the fault is set, so the page has no list to show. A save
    // then has to send the links it was given, because a string built from an empty table would
    // erase them.
    Page().GetDeviceTreeModel()->Reload();
    Select("dev-A", 71, 1);
    EXPECT_FALSE(F().m_ptreeView_AlarmOut->isVisible());
    F().m_plineEdit_AlarmInName->setText("Yard");
    Save();
    EXPECT_EQ("100", Stored("dev-A", "zone:1").at(5));
    EXPECT_EQ("Yard", Stored("dev-A", "zone:1").at(1));
}

// The arm state of a zone is the digit at the position equal to its number, as with alarm outputs.
// The last part shows that a device whose zones can't be configured still has its values shown, on
// a disabled page.
TEST_F(ModifyControllerDeviceDialogTest, ZoneArmStatesAndANonConfigurableZoneStillFilled)
{
    // Zones 1 and 2 armed as the device reports four digits: zone 1 reads position 1.
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.controls.clear();
        s.controls[{2, 1}] = 1;
        s.advanced.parameters["zone:3"] = {"3", "Stairs", "0", "0", "0", "000"};
    });
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.statesLength = 4; });
    const QWidget* armSwitch = F().m_pAlarmInputToolWidget->GetSwitchWidget();
    struct Row {
        int zone;
        bool shown;
        int state;
    };
    // Four digits cover positions 0 to 3. Zone 1 reads 1, zone 2 reads 0, and zone 4 would need
    // position 4, so its switch is hidden.
    for (const Row& row : {Row{1, true, 1}, Row{2, true, 0}, Row{4, false, 0}}) {
        SCOPED_TRACE(row.zone);
        Select("dev-B", 90);
        Select("dev-A", 71, row.zone);
        EXPECT_EQ(row.shown, !armSwitch->isHidden());
        if (row.shown)
            EXPECT_EQ(row.state, F().m_pAlarmInputToolWidget->GetSwitchState());
    }
    EXPECT_TRUE(F().m_pPage_ZoneAlarmIn->isEnabled());

    Site::DeviceLayout a = ControllerA();
    a.caps.zoneConfigurable = false;
    Site().PutDevice(a);
    Page().GetDeviceTreeModel()->Reload();
    Select("dev-B", 90);
    Select("dev-A", 71, 3);
    EXPECT_FALSE(F().m_pPage_ZoneAlarmIn->isEnabled());
    EXPECT_EQ("Stairs", F().m_plineEdit_AlarmInName->text().toStdString());
}

// With nine empty ability texts, a save sends the start values, which are 0 except for a 1 at
// position 2 and an empty material at position 7. With the default abilities back, a stored record
// is shown without counting as changed.
TEST_F(ModifyControllerDeviceDialogTest, ChannelControllerStartValuesMaterialAndCheckOrder)
{
    Site::DeviceLayout a = ControllerA();
    a.abilities["channel"] = std::vector<std::string>(9);
    Site().PutDevice(a);
    Select("dev-A", 85, 1);
    Save();
    EXPECT_EQ((std::vector<std::string>{"0", "0", "1", "0", "0", "0", "0", "", "0"}), Stored("dev-A", "channel"));
    a.abilities.erase("channel");
    Site().PutDevice(a);
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        // The material is matched by its text, so the spelling used here has to equal the item in
        // the combo box.
        s.advanced.parameters["channel"] = {"1", "0", "3", "5", "0", "5", "1", "StellPipe", "1500"};
    });
    Select("dev-B", 90);
    Select("dev-A", 85, 1);
    EXPECT_EQ("StellPipe", F().m_pComboBox_GateWingMaterial->currentText().toStdString());
    EXPECT_TRUE(F().m_pCheckBox_AlarmAreaNoAuth->isChecked());
    EXPECT_FALSE(Page().IsParamsModified());
    // Both fields are emptied at once to show the order: the door speed is reported first, and the
    // channel length gets its turn, with its own text, once the speed is filled in.
    F().m_pLineEdit_OpenCloseDoorSpeed->setText("");
    F().m_pLineEdit_ChannelLength->setText("");
    Save();
    EXPECT_EQ("Parameter cannot be empty.", LastTip().toStdString());
    F().m_pLineEdit_OpenCloseDoorSpeed->setText("2");
    Save();
    EXPECT_EQ("Channel Length cannot be empty.", LastTip().toStdString());
}

// When every option is "0" the page has nothing to configure, so it must not read the parameters
// at all; the call log is searched for that. The log is cleared before the page is created, so
// calls made while opening it are included.
TEST_F(ModifyControllerDeviceDialogTest, ControllerWithoutOptionsReadsNothingAndOffersNoSave)
{
    Site::DeviceLayout a = ControllerA();
    a.abilities["device"] = std::vector<std::string>(11, "0");
    Site().PutDevice(a);
    Site().ClearCallLog();
    Select("dev-A", 90);
    EXPECT_FALSE(F().m_pDeviceToolWidget->IsSaveBtnEnabled());
    EXPECT_FALSE(F().m_pDeviceToolWidget->IsCopyToBtnEnabled());
    for (const auto& call : Site().CallLog())
        EXPECT_NE("CDeviceParamConfig", call.function);
    // Value 2 on the device shows unchecked and saves as 0.
    a.abilities["device"] = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"};
    Site().PutDevice(a);
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.advanced.parameters["device"] = std::vector<std::string>(11, "2");
    });
    Select("dev-B", 90);
    Select("dev-A", 90);
    EXPECT_FALSE(F().m_pCheckBox_34G->isChecked());
    EXPECT_FALSE(F().m_pCheckBox_wifi->isVisible());
    Save();
    // The stored 2 is neither checked nor passed on: all eleven values go out as 0, the hidden
    // ones included.
    EXPECT_EQ(std::vector<std::string>(11, "0"), Stored("dev-A", "device"));
}

// The site file reader accepts ability texts without judging their contents, so odd ranges and a
// leading blank reach the page as written. A record that does not have the expected form is
// refused with an error that names the ability record.
TEST_F(ModifyControllerDeviceDialogTest, SiteFileAbilityRecordsKeepMalformedTexts)
{
    const QByteArray json = R"({"name": "t", "devices": [
        {"guid": "m", "name": "M", "kind": "AccessController", "address": "1.2.3.4", "port": 1,
         "abilities": {"door": ["0,1", "", "", "7", "1:2:3", "0:2147483647", "4:8", "", "", "", ""],
                       "reader": ["", "", " 3/10000,bogus", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]},
         "alarmOutputs": [{"index": 1, "name": "Bell"}], "channelController": true}]})";
    Site::SiteLayout layout;
    QString error;
    ASSERT_TRUE(Site::ParseSiteText(json, "t.json", layout, error)) << error.toStdString();
    // Replaces the controllers loaded by SetUp(); the two reads below ask for the device "m" from
    // this text.
    Site().Load(layout);
    conduit::DoorAbility door;
    ASSERT_TRUE(Keel::CSingleton<conduit::CDoorAbilityConfg>::Instance()->GetConfig("m", &door));
    EXPECT_EQ("7", door.strDoorLockedTimeAbility);
    EXPECT_EQ("1:2:3", door.strDisabledPersonTimeAbility);
    EXPECT_EQ("0:2147483647", door.strOpenTimeoutAbility);
    conduit::CardReaderAbility reader;
    ASSERT_TRUE(Keel::CSingleton<conduit::CCardReaderAbilityConfg>::Instance()->GetConfig("m", &reader));
    EXPECT_EQ(" 3/10000,bogus", reader.strFPGradeAbility);
    const QByteArray bad = R"({"name": "t", "devices": [{"guid": "m", "name": "M", "kind": "AccessController",
        "abilities": {"zone": ["x"]}}]})";
    EXPECT_FALSE(Site::ParseSiteText(bad, "t.json", layout, error));
    EXPECT_TRUE(error.contains("ability record")) << error.toStdString();
}

// Door 1 holds its own name and duress code; the device refuses to read door 2. Whatever the
// page offers after the failed read, door 2 keeps its own record and no other door gets door 1's.
TEST_F(ModifyControllerDeviceDialogTest, AFailedReadKeepsTheFormClosedSoNoOtherNodesValuesAreWritten)
{
    // The two doors differ in name, code and times, so any value of door 1 found in door 2's
    // record would be noticed.
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.advanced.parameters["door:1"] = {"1", "1", "0", "7", "9", "30", "1", "5", "1234", "", "", "Front"};
        s.advanced.parameters["door:2"] = {"2", "0", "0", "3", "4", "20", "0", "6", "", "", "", "Back"};
    });
    const auto door2 = Stored("dev-A", "door:2");
    const auto doorB1 = Stored("dev-B", "door:1");
    // This fault is keyed by node, so door 2 can't be read while door 1 on the same device still
    // can. A fault keyed by object would have stopped both.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.nodeReadFaults["door:2"] = 4; });
    Page(true);
    ClickNode("dev-A", 82, 1);
    ASSERT_EQ("Front", F().m_pLineEdit_DoorName->text().toStdString());
    ASSERT_TRUE(F().m_pDoorToolWidget->IsSaveBtnEnabled());
    Info()->ClearNotices();
    ClickNode("dev-A", 82, 2);
    EXPECT_EQ(QStringList{"Getting Parameters failed!The device has no such node."}, HostNotices());
    // Gathers the three signs of a closed form, and the step text tells at which moment one of
    // them failed.
    auto closed = [&](const char* step) {
        EXPECT_FALSE(F().m_pStackedWidget->isEnabled()) << step;
        EXPECT_FALSE(F().m_pDoorToolWidget->IsSaveBtnEnabled()) << step;
        EXPECT_FALSE(F().m_pDoorToolWidget->IsCopyToBtnEnabled()) << step;
    };
    closed("after the failed read");
    // The host refreshes the rights: the form stays closed.
    Page().SetConfigRight(true);
    closed("after the rights refresh");

    int dialogs = 0;
    // Should the copy dialog open after all, this would send the record to door 1 of dev-B, and
    // both the counter and that door's record would show it.
    T::SetExecHandler([&](QDialog* d) {
        ++dialogs;
        dynamic_cast<Doorward::CCopyToDlg*>(d)->GetSelectedDevices() = {"dev-B:door:1"};
        d->done(1);
    });
    EXPECT_TRUE(DoorwardTest::ClickDisabledButton(F().m_pDoorToolWidget, "m_pSaveBtn"));
    EXPECT_TRUE(DoorwardTest::ClickDisabledButton(F().m_pDoorToolWidget, "m_pCopyToBtn"));
    // Still the one notice from the failed read: clicks on the disabled buttons caused no further
    // message.
    EXPECT_EQ(1, HostNotices().size()) << HostNotices().join('|').toStdString();
    EXPECT_TRUE(ToolkitNotices().isEmpty()) << ToolkitNotices().join('|').toStdString();
    // Reached without the buttons, the roads still refuse to send door 1's record.
    Info()->ClearNotices();
    Save();
    Page().OnCopyToBtnClicked();
    EXPECT_EQ(0, dialogs);
    // The direct save reports the reason for the failed read, while the direct copy opens no
    // dialog and adds no notice.
    EXPECT_EQ(QStringList{"Saving failed!The device has no such node."}, HostNotices());
    T::SetExecHandler(nullptr);
    EXPECT_EQ(door2, Stored("dev-A", "door:2"));
    EXPECT_EQ(doorB1, Stored("dev-B", "door:1"));
    // rfind("set", 0) returns 0 exactly when the note begins with "set", so no call logged so far
    // in this test may be a write.
    for (const Site::CallEntry& call : Site().CallLog())
        EXPECT_NE(0u, call.note.rfind("set", 0)) << call.function << " " << call.note;

    // Once door 2 can be read, its own values are shown, and saved.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.nodeReadFaults.clear(); });
    // Door 1 is opened in between so that clicking door 2 changes the node and reads it again.
    ClickNode("dev-A", 82, 1);
    ClickNode("dev-A", 82, 2);
    EXPECT_TRUE(F().m_pStackedWidget->isEnabled());
    EXPECT_EQ("Back", F().m_pLineEdit_DoorName->text().toStdString());
    // Door 1 has the code 1234 and door 2 has none, so an empty field shows that nothing of door 1
    // remains in the form.
    EXPECT_TRUE(F().m_pLineEdit_DuressCode->text().isEmpty());
    const int saved = ToolkitNotices().count("Saving succeeded.");
    Click(F().m_pDoorToolWidget, "m_pSaveBtn");
    EXPECT_EQ(saved + 1, ToolkitNotices().count("Saving succeeded.")) << ToolkitNotices().join('|').toStdString();
    EXPECT_EQ(door2, Stored("dev-A", "door:2"));
}

// Repeats the closed-form rule for the other kinds. Node 1 is opened first and must be savable, so
// the form holds the values of a neighbour when the read of node 2 fails.
TEST_F(ModifyControllerDeviceDialogTest, ReadsOfEveryKindThatFailLeaveNothingToSave)
{
    struct Row {
        const char* name;
        int type;
        int number;
        std::string node;
        Doorward::CControlToolWidget* (*bar)(const Doorward::CModifyControllerDeviceDialogForm&);
    };
    const Row rows[] = {
        {"reader", 84, 2, "reader:2", [](auto& f) { return f.m_pCardReaderToolWidget; }},
        {"zone", 71, 2, "zone:2", [](auto& f) { return f.m_pAlarmInputToolWidget; }},
        {"alarm output", 86, 2, "output:2", [](auto& f) { return f.m_pAlarmOutputToolWidget; }},
    };
    Page(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The assignment replaces the whole map, so the fault of the previous row ends here.
        Site().EditScript("dev-A", [&](Site::DeviceScript& s) { s.nodeReadFaults = {{row.node, 4}}; });
        ClickNode("dev-A", row.type, 1);
        ASSERT_TRUE(row.bar(F())->IsSaveBtnEnabled());
        const auto before = Stored("dev-A", row.node);
        ClickNode("dev-A", row.type, row.number);
        Page().SetConfigRight(true);
        EXPECT_FALSE(F().m_pStackedWidget->isEnabled());
        EXPECT_FALSE(row.bar(F())->IsSaveBtnEnabled());
        Save();
        EXPECT_EQ(before, Stored("dev-A", row.node));
    }
}

// Each load sets limits on the number fields. The first pass over the nodes lets every form create
// what it needs; 20 more passes over 7 nodes, 140 loads, must then leave the count unchanged.
TEST_F(ModifyControllerDeviceDialogTest, LoadsReplaceTheirValidatorsInsteadOfAddingNew)
{
    Page(true);
    const std::vector<std::pair<int, int>> nodes = {{82, 1}, {84, 1}, {86, 1}, {85, 1}, {82, 2}, {84, 2}, {90, 0}};
    for (const auto& n : nodes)
        ClickNode("dev-A", n.first, n.second);
    const int settled = Validators();
    for (int round = 0; round < 20; ++round) {
        for (const auto& n : nodes)
            ClickNode("dev-A", n.first, n.second);
    }
    EXPECT_EQ(settled, Validators());
}

// Every number field of every form: the value one past the top of its range, typed in, never
// reaches the device.
TEST_F(ModifyControllerDeviceDialogTest, AValueOnePastTheTopOfAnyRangeIsRefused)
{
    struct Row {
        const char* name;
        int type;
        std::string node;
        QWidget* (*page)(const Doorward::CModifyControllerDeviceDialogForm&);
        Doorward::CControlToolWidget* (*bar)(const Doorward::CModifyControllerDeviceDialogForm&);
    };
    const Row rows[] = {
        {"door", 82, "door:1", [](auto& f) { return f.m_pPage_Door; }, [](auto& f) { return f.m_pDoorToolWidget; }},
        {"reader", 84, "reader:1", [](auto& f) { return f.m_pPage_CardReader; },
         [](auto& f) { return f.m_pCardReaderToolWidget; }},
        {"alarm output", 86, "output:1", [](auto& f) { return f.m_pPage_TriggerAlarmOut; },
         [](auto& f) { return f.m_pAlarmOutputToolWidget; }},
        {"channel controller", 85, "channel", [](auto& f) { return f.m_pPage_ChannelController; },
         [](auto& f) { return f.m_pChannelControllerToolWidget; }},
    };
    Page(true);
    T::SetDefaultAnswer(0); // leaving a refused form drops it
    int fields = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClickNode("dev-B", 90);
        ClickNode("dev-A", row.type, 1);
        Save(); // the node's record as read, so that a refused save leaves it as it was
        const auto before = Stored("dev-A", row.node);
        ASSERT_FALSE(before.empty()) << row.name;
        // The fields are found by walking the page's children, so a number field added to one of
        // these forms later is tested without a change here.
        for (QLineEdit* field : row.page(F())->findChildren<QLineEdit*>()) {
            const auto* range = qobject_cast<const QIntValidator*>(field->validator());
            // Skips fields without an integer range and fields the operator can't type into.
            if (range == nullptr || field->isHidden() || !field->isEnabled() || field->isReadOnly())
                continue;
            const std::string name = std::string(row.name) + " " + field->objectName().toStdString();
            ++fields;
            const QString kept = field->text();
            // Widened to 64 bits because a range may end at 2147483647, where adding 1 to an int
            // would overflow.
            const QString over = QString::number(static_cast<qint64>(range->top()) + 1);
            Retype(field, over);
            Click(row.bar(F()), "m_pSaveBtn");
            EXPECT_EQ(before, Stored("dev-A", row.node)) << name;
            // The validator may already have rejected a digit while typing. The range tip is
            // expected only if the field took the whole number.
            if (field->text() == over) {
                EXPECT_EQ(QStringLiteral("Ranges from %1 to %2.").arg(range->bottom()).arg(range->top()), LastTip())
                    << name;
            }
            // Puts the old text back, so that the next field is tested on a form that is otherwise
            // correct.
            Retype(field, kept);
        }
    }
    // Guards against a test that passes because the filter above skipped everything.
    EXPECT_GE(fields, 10);
}

} // namespace

namespace {

using Form = Doorward::CModifyControllerDeviceDialogForm;

// Every number field the operator types into lands in its own field of the record the device
// keeps, of the page's kept copy, and in the form of the next load.
TEST_F(ModifyControllerDeviceDialogTest, EveryTypedNumberReachesItsRecordFieldAndReadsBack)
{
    using Reader = std::function<int(const Doorward::CDeviceParamController&, int number, int& value)>;
    // One number field with three ways to read it: from the form, from the page's kept copy and
    // from the device. The texts differ between fields of the same node, such as 42, 17 and 9 for
    // the door, so two swapped fields would be noticed.
    struct Row {
        const char* name;
        int type;
        int number;
        std::function<QLineEdit*(const Form&)> field;
        QString text;
        std::function<int(const CModifyControllerDeviceDialog&)> kept;
        Reader device;
    };
    // Builds a device reader for one member of the record. The door number is set before the call
    // because it tells which door to read, and the int result is nonzero when the read succeeded.
    const auto door = [](int32_t conduit::DoorInfoParams::*m) -> Reader {
        return [m](const Doorward::CDeviceParamController& c, int n, int& v) {
            conduit::DoorInfoParams p;
            p.iDoorNo = n;
            const bool ok = c.GetDoorParams("dev-A", p);
            v = p.*m;
            return ok;
        };
    };
    const auto reader = [](int32_t conduit::CardReaderInfoParams::*m) -> Reader {
        return [m](const Doorward::CDeviceParamController& c, int n, int& v) {
            conduit::CardReaderInfoParams p;
            p.iReaderNo = n;
            const bool ok = c.GetCardReaderParams("dev-A", p);
            v = p.*m;
            return ok;
        };
    };
    // The number is ignored because the channel controller is addressed by its device alone.
    const auto channel = [](int32_t conduit::ChannelControllerParams::*m) -> Reader {
        return [m](const Doorward::CDeviceParamController& c, int, int& v) {
            conduit::ChannelControllerParams p;
            const bool ok = c.GetChannelParams("dev-A", p);
            v = p.*m;
            return ok;
        };
    };
    using D = conduit::DoorInfoParams;
    using R = conduit::CardReaderInfoParams;
    using C = conduit::ChannelControllerParams;
    const Row rows[] = {
        {"door locked time", 82, 2, [](const Form& f) { return f.m_pLineEdit_DoorLockedTime; }, "42",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurDoorParams().iDoorLockedTime; },
         door(&D::iDoorLockedTime)},
        {"door open for disabled person", 82, 2, [](const Form& f) { return f.m_pLineEdit_DisabledPerson; }, "17",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurDoorParams().iDisabledPersonTime; },
         door(&D::iDisabledPersonTime)},
        {"door open timeout", 82, 2, [](const Form& f) { return f.m_pLineEdit_Timeout; }, "9",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurDoorParams().iOpenTimeout; },
         door(&D::iOpenTimeout)},
        {"reader swipe interval", 84, 3, [](const Form& f) { return f.m_pLineEdit_SwipingCard; }, "7",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurCardReaderParams().iSwipeInterval; },
         reader(&R::iSwipeInterval)},
        {"reader interval", 84, 3, [](const Form& f) { return f.m_pLineEdit_Interval; }, "3",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurCardReaderParams().iInterval; },
         reader(&R::iInterval)},
        {"reader failed swipes", 84, 3, [](const Form& f) { return f.m_pLineEdit_SwipingTimes; }, "4",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurCardReaderParams().iMaxFailTimes; },
         reader(&R::iMaxFailTimes)},
        {"reader offline detection", 84, 3, [](const Form& f) { return f.m_pLineEdit_OfflineDetection; }, "11",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurCardReaderParams().iOfflineDetectTime; },
         reader(&R::iOfflineDetectTime)},
        {"alarm output delay", 86, 1, [](const Form& f) { return f.m_plineEdit_AlarmOutDelay; }, "30",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurAlarmOutParams().iDelay; },
         [](const Doorward::CDeviceParamController& c, int n, int& v) {
             conduit::TriggerAlarmOutParams p;
             p.iAlarmOutNo = n;
             const bool ok = c.GetAlarmOutParams("dev-A", p);
             v = p.iDelay;
             return ok;
         }},
        {"channel length", 85, 1, [](const Form& f) { return f.m_pLineEdit_ChannelLength; }, "2000",
         [](const CModifyControllerDeviceDialog& p) { return p.GetCurChannelParams().iChannelLength; },
         channel(&C::iChannelLength)},
    };
    const Doorward::CDeviceParamController device;
    T::SetDefaultAnswer(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Select("dev-B", 90);
        Select("dev-A", row.type, row.number);
        QLineEdit* field = row.field(F());
        ASSERT_TRUE(field->isVisible());
        // With an equal value the form would count as unchanged and the rest of the row would
        // prove nothing.
        ASSERT_NE(row.text, field->text()) << "pick a value the device does not hold yet";
        Retype(field, row.text);
        EXPECT_TRUE(Page().IsParamsModified());
        Save();
        EXPECT_FALSE(Page().IsParamsModified());
        EXPECT_EQ(row.text.toInt(), row.kept(Page()));
        // Starts at a value that no row expects, so a reader that leaves it untouched fails the
        // comparison.
        int stored = -1;
        ASSERT_TRUE(row.device(device, row.number, stored));
        EXPECT_EQ(row.text.toInt(), stored);
        Select("dev-B", 90);
        Select("dev-A", row.type, row.number);
        EXPECT_EQ(row.text, row.field(F())->text());
        EXPECT_FALSE(Page().IsParamsModified());
    }
}

} // namespace
