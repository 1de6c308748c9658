/*
 * Checks two dialogs: the one that picks devices and a mode for an upload, and the one that asks
 * for a card password. The fixture adds a site of three controllers and a published device manager
 * to the access database fixture. Since exec() blocks, a handler set beforehand does the clicking
 * while the dialog runs, and the tests then read the result code and the getters.
 */
#include "ui/AdvancedConfig/UpLoadSelectDeviceDlg.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/SiteDeviceManager.h"
#include "ui/AdvancedConfig/SetCardPassWordWidget.h"
#include "ui/AdvancedConfig/UpLoadDeviceWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CSetCardPassWordWidget;
using Doorward::CUpLoadSelectDeviceDlg;
namespace T = TesselGUIToolkit::Testing;

class UpLoadSelectDeviceDlgTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the manager and the site come
        // and go while it is in place.
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::DeviceLayout left = Site::MakeDevice("dev-K", "Kind six", "AccessController");
        left.infoKind = 6;
        // The empty middle entry shows whether positions are kept: if it were dropped, the "1"
        // would move from index 2 to index 1.
        a.hostAbilities = {"64", "", "1"};
        // The kind 6 device sits between the other two, so the expected list shows it being
        // skipped with the others keeping their order.
        spec.devices = {a, left, b};
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

TEST_F(UpLoadSelectDeviceDlgTest, OkNeedsACheckedDeviceAndKindSixIsLeftOut)
{
    CUpLoadSelectDeviceDlg dialog;
    QStandardItem* root = dialog.Panel()->DeviceModel()->item(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(QStringLiteral("Select All"), root->text());
    ASSERT_EQ(2, root->rowCount());
    EXPECT_EQ(QStringLiteral("Controller A"), root->child(0)->text());
    EXPECT_EQ(QStringLiteral("Controller B"), root->child(1)->text());
    EXPECT_EQ(QSize(400, 500), dialog.size());
    // The host's records carry the site's ability list by position.
    DeviceInfo info;
    ASSERT_TRUE(m_devices->GetDeviceInfo(info, "dev-A"));
    EXPECT_EQ((std::vector<std::string>{"64", "", "1"}), info.abilities);
    ASSERT_TRUE(m_devices->GetDeviceInfo(info, "dev-K"));
    EXPECT_EQ(6, info.block.iKind);

    // Only the root checked: no device, the tip shows and the dialog stays.
    root->setCheckState(Qt::Checked);
    T::SetExecHandler([](QDialog* d) {
        T::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QStringLiteral("Please select one device at least!"),
                  static_cast<CUpLoadSelectDeviceDlg*>(d)->GetTipLabel()->text());
        // Confirming did not end exec(), so the handler has to close the dialog itself, which
        // makes exec() return 0.
        T::ClickClose(d);
    });
    EXPECT_EQ(0, dialog.exec());

    // The root stays checked from before, yet the result below holds just dev-B: the root row adds
    // no device id of its own.
    root->child(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(0, dialog.GetUpLoadMode());
    dialog.Panel()->UpLoadParticularButton()->setChecked(true);
    dialog.SetModeVisible(false);
    EXPECT_EQ(1, dialog.GetUpLoadMode()); // survives hiding the row
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    EXPECT_EQ(1, dialog.exec());
    EXPECT_EQ((std::vector<std::string>{"dev-B"}), dialog.GetCheckedDevices());
}

TEST_F(UpLoadSelectDeviceDlgTest, ThePasswordDialogReportsOkAndTrimsThePassword)
{
    CSetCardPassWordWidget dialog;
    dialog.SetCardNo(QStringLiteral("C100"));
    EXPECT_EQ(QStringLiteral("C100"), dialog.CardNumberLineEdit()->text());
    EXPECT_EQ(QStringLiteral("C100"), dialog.CardNumberLineEdit()->toolTip());
    EXPECT_FALSE(dialog.CardNumberLineEdit()->isEnabled());
    dialog.SetPassWord(QStringLiteral(" 1234 "));
    EXPECT_EQ(QStringLiteral("1234"), dialog.GetPassWord());
    EXPECT_EQ(QLineEdit::Password, dialog.GetPassWordLineEdit()->echoMode());
    QSignalSpy confirmed(&dialog, &CSetCardPassWordWidget::SignalConfirmBtnClicked);
    T::SetExecHandler([](QDialog* d) {
        T::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible()); // the opener closes it
        // accept() plays the opener's part and ends exec() with 1, while the confirm button by
        // itself just sends the signal.
        d->accept();
    });
    EXPECT_EQ(1, dialog.exec());
    EXPECT_EQ(1, confirmed.size());
    EXPECT_EQ(QSize(350, 180), dialog.size());
}

} // namespace
