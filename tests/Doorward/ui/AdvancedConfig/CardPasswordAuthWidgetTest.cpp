#include "ui/AdvancedConfig/CardPasswordAuthWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"

#include <QStandardItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CCardPasswordAuthWidget;
using Doorward::CDownLoadWidget;
using Passwords = std::vector<Site::AdvancedState::CardPassword>;
namespace T = TesselGUIToolkit::Testing;

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

std::string CardNo(int i)
{
    return "C" + std::to_string(10000 + i);
}

class CardPasswordAuthWidgetTest : public DoorwardTest::CAccessDBTest {
public:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        for (const char* guid : {"dev-A", "dev-B", "dev-C"}) {
            Site::DeviceLayout device =
                Site::MakeDevice(guid, std::string("Controller ") + guid[4], "AccessController");
            Site::AddDoors(device, 1);
            spec.devices.push_back(device);
        }
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Info()->ClearNotices();
    }
    void TearDown() override
    {
        m_host.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    CCardPasswordAuthWidget& Page()
    {
        if (!m_page) {
            m_host = std::make_unique<QWidget>();
            m_page = new CCardPasswordAuthWidget(m_host.get());
            m_host->resize(1100, 700);
            m_page->resize(1100, 700);
            m_host->show();
        }
        return *m_page;
    }
    // `withPassword` entries with passwords, then `cardsOnly` further cards the controller holds
    // without one.
    void Seed(const std::string& device, int withPassword, int cardsOnly, int firstCard = 0)
    {
        Site().EditAccess(device, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.cardPasswords.clear();
            state.cards.clear();
            for (int i = 0; i < withPassword; ++i)
                state.advanced.cardPasswords.push_back(
                    {CardNo(firstCard + i), 1, std::to_string(100000 + firstCard + i)});
            for (int i = 0; i < withPassword + cardsOnly; ++i) {
                Site::CardRecord card;
                card.cardNo = CardNo(firstCard + i);
                state.cards[card.cardNo] = card;
            }
        });
    }
    QModelIndex DeviceIndex(const std::string& device)
    {
        Viewhub::CIACSDeviceManagerModel* model = Page().DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data(715).toString().toStdString() == device)
                return model->index(r, 0);
        }
        ADD_FAILURE() << device;
        return QModelIndex();
    }
    void Pick(const std::string& device)
    {
        const QModelIndex index = DeviceIndex(device);
        Page().Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(index);
        Page().PickController(index);
    }
    void GoToPage(int page)
    {
        Page().Form().m_pCardPasswordAuthWidget->UpdatePageInfo(static_cast<int>(Page().GetConfig().cards.size()),
                                                                page);
        Page().ChangePage();
    }
    int Rows() { return Page().PasswordModel()->rowCount(); }
    QModelIndex Cell(int row) { return Page().PasswordModel()->index(row, 2); }
    void Type(int row, const QString& text) { Page().PasswordModel()->setData(Cell(row), text, Qt::EditRole); }
    QString Password(int row) { return Cell(row).data(256).toString(); }
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
    Passwords Kept(const std::string& device) { return Site().ReadAccess(device).advanced.cardPasswords; }
    void CheckDevices(const std::vector<std::string>& guids)
    {
        T::SetExecHandler([guids](QDialog* dialog) {
            auto* picker = qobject_cast<CDownLoadWidget*>(dialog);
            ASSERT_NE(picker, nullptr);
            QStandardItem* root = static_cast<QStandardItemModel*>(picker->GetTreeWidget()->GetModel())->item(0);
            for (int r = 0; r < root->rowCount(); ++r) {
                const std::string guid = root->child(r)->data(715).toString().toStdString();
                root->child(r)->setCheckState(std::count(guids.begin(), guids.end(), guid) ? Qt::Checked
                                                                                           : Qt::Unchecked);
            }
            T::ClickConfirm(dialog);
        });
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    CCardPasswordAuthWidget* m_page = nullptr;
};

TEST_F(CardPasswordAuthWidgetTest, EntriesArePagedByAHundredAndCardsWithoutPasswordComeLast)
{
    EXPECT_FALSE(Page().Form().m_pToolWidget->IsSaveBtnEnabled());
    EXPECT_EQ(0, Rows());
    Seed("dev-A", 200, 50);
    Pick("dev-A");
    EXPECT_EQ(250u, Page().GetConfig().cards.size());
    EXPECT_EQ(100, Rows());
    EXPECT_EQ(QString::fromStdString(CardNo(0)), Page().PasswordModel()->index(0, 0).data().toString());
    EXPECT_EQ(QString::fromStdString(CardNo(0)), Page().PasswordModel()->index(0, 1).data().toString()); // no holder
    EXPECT_EQ(QStringLiteral("100000"), Password(0));
    EXPECT_EQ(QStringLiteral("Enable"), Page().PasswordModel()->index(0, 3).data().toString());
    GoToPage(2);
    EXPECT_EQ(100, Rows());
    GoToPage(3);
    ASSERT_EQ(50, Rows());
    EXPECT_EQ(QString::fromStdString(CardNo(200)), Page().PasswordModel()->index(0, 0).data().toString());
    EXPECT_EQ(QString(), Password(0));
    EXPECT_EQ(QStringLiteral("0"), Cell(0).data(257).toString());
    EXPECT_TRUE(Page().Form().m_pToolWidget->IsSaveBtnEnabled());
}

TEST_F(CardPasswordAuthWidgetTest, PasswordsAreFourToEightDigitsAndUniqueOnThePage)
{
    Seed("dev-A", 0, 150);
    Pick("dev-A");
    Type(0, "4321");
    GoToPage(2);
    struct Row {
        const char* text;
        bool accepted;
        const char* tip = "";
    };
    const Row rows[] = {
        {"123", false, "The password must be 4 to 8 numbers."},
        {"123456789", false, "The password must be 4 to 8 numbers."},
        {"12a4", false, "The password must be 4 to 8 numbers."},
        {"1234", true},
        {"12345678", true},
        {"4321", true}, // another page has it
    };
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const size_t tips = T::ToolTips().size();
        Type(row, r.text);
        EXPECT_EQ(r.accepted ? QString::fromLatin1(r.text) : QString(), Password(row));
        EXPECT_EQ(r.accepted ? QString::fromLatin1(r.text) : QString(), Cell(row).data().toString());
        if (!r.accepted) {
            ASSERT_EQ(tips + 1, T::ToolTips().size());
            EXPECT_EQ(QString::fromLatin1(r.tip), T::ToolTips().back().text);
        } else {
            ++row;
        }
    }
    // A password another row of this page has is refused; the old one comes back.
    Type(row, "1234");
    EXPECT_EQ(QStringLiteral("Duplicated password. Please try again."), T::ToolTips().back().text);
    EXPECT_EQ(QString(), Password(row));
    Type(0, "5678");
    EXPECT_EQ(QStringLiteral("5678"), Password(0));
    // Cleared: the entry goes with it.
    Type(1, "");
    EXPECT_EQ(QString(), Password(1));
    EXPECT_EQ(QStringLiteral("0"), Cell(1).data(257).toString());
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    const Passwords kept = Kept("dev-A");
    ASSERT_EQ(3u, kept.size());
    EXPECT_EQ(CardNo(0), kept[0].cardNo);
    EXPECT_EQ("4321", kept[0].password);
    EXPECT_EQ(CardNo(100), kept[1].cardNo);
    EXPECT_EQ("5678", kept[1].password);
    EXPECT_EQ(CardNo(102), kept[2].cardNo);
    EXPECT_EQ("4321", kept[2].password);
}

TEST_F(CardPasswordAuthWidgetTest, SaveTakesFiveHundredPasswordsButNotMore)
{
    for (int count : {500, 501}) {
        SCOPED_TRACE(count);
        Seed("dev-A", count, 0);
        Site().EditAccess("dev-B",
                          [](Site::AccessState& s, const Site::DeviceLayout&) { s.advanced.cardPasswords.clear(); });
        Pick("dev-A");
        Site().EditAccess("dev-A",
                          [](Site::AccessState& s, const Site::DeviceLayout&) { s.advanced.cardPasswords.clear(); });
        Page().Save();
        if (count == 500) {
            EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
            EXPECT_EQ(500u, Kept("dev-A").size());
        } else {
            EXPECT_EQ(QStringLiteral("Only support 500 auth."), LastNotice());
            EXPECT_TRUE(Kept("dev-A").empty());
        }
    }
}

TEST_F(CardPasswordAuthWidgetTest, AfterAFailedReadNeitherSaveNorDownloadChangesAController)
{
    Seed("dev-A", 3, 0);
    Seed("dev-B", 2, 0, 50);
    // A download before any pick sends the empty configuration.
    CheckDevices({"dev-C"});
    Site().EditAccess("dev-C", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.advanced.cardPasswords = {{"X1", 1, "9999"}};
    });
    Page().Download();
    EXPECT_EQ(QStringLiteral("Password authentication downloading succeeded."), T::Notices().back().text);
    EXPECT_TRUE(Kept("dev-C").empty());

    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.failReads = true; });
    Pick("dev-A");
    EXPECT_FALSE(Page().Form().m_pToolWidget->IsSaveBtnEnabled());
    EXPECT_EQ(0, Rows());
    Page().Save();
    EXPECT_EQ(3u, Kept("dev-A").size());
    const int runs = T::ExecCount();
    CheckDevices({"dev-B"});
    Page().Download();
    EXPECT_EQ(runs, T::ExecCount()); // refused before the picker
    EXPECT_EQ(2u, Kept("dev-B").size());
    EXPECT_EQ(QStringLiteral("Password authentication downloading failed."), T::Notices().back().text);

    // A good read lifts the refusal.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.failReads = false; });
    Pick("dev-A");
    EXPECT_TRUE(Page().Form().m_pToolWidget->IsSaveBtnEnabled());
    CheckDevices({"dev-B", "dev-C"});
    Site().EditScript("dev-C", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    Page().Download();
    EXPECT_EQ(QStringLiteral("Password authentication downloading partially succeeded."), T::Notices().back().text);
    EXPECT_EQ(3u, Kept("dev-B").size());
}

TEST_F(CardPasswordAuthWidgetTest, SaveGoesToTheControllerReadEvenWhenThePanelMovedOn)
{
    Seed("dev-A", 2, 1);
    Seed("dev-B", 2, 0, 50);
    Pick("dev-A");
    Type(2, "7777");
    // The panel's search or the arrow keys move the current row without a selection signal.
    Page().Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(DeviceIndex("dev-B"));
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    ASSERT_EQ(3u, Kept("dev-A").size());
    EXPECT_EQ("7777", Kept("dev-A")[2].password);
    const Passwords b = Kept("dev-B");
    ASSERT_EQ(2u, b.size());
    EXPECT_EQ(CardNo(50), b[0].cardNo);
}

TEST_F(CardPasswordAuthWidgetTest, WithoutTheRightSaveStaysOff)
{
    Seed("dev-A", 2, 0);
    Page().SetOperationRight(false);
    Pick("dev-A");
    EXPECT_FALSE(Page().Form().m_pToolWidget->IsSaveBtnEnabled());
    EXPECT_FALSE(Page().Form().m_pCardPasswordAuthWidget->isEnabled());
    Page().SetOperationRight(true);
    EXPECT_TRUE(Page().Form().m_pToolWidget->IsSaveBtnEnabled());
}

} // namespace
