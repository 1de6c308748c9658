/*
 * Checks the dialog that picks one device from a list of GUIDs, and the path field with its
 * button. The fixture fills a fake device list, which the dialog consults for the GUIDs it is
 * given; a scripted exec handler then selects and confirms. The field test needs no fixture and
 * works on the line edit directly.
 */
#include "ui/Common/DeviceSelectDlg.h"
#include "ui/Common/LineEditWithBtn.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "FakeDeviceList.h"
#include "GuiTestMode.h"

#include <map>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

class DeviceSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        m_devices.Add("d1", "Reader A", "10.0.0.1");
        // The false flag makes this device known but not listed, so the dialog must leave it out.
        m_devices.Add("d2", "Reader B", "10.0.0.2", false);
        m_devices.Add("d3", "Reader C", "10.0.0.3");
    }
    void TearDown() override { T::Reset(); }
    DoorwardTest::CFakeDeviceList m_devices;
};

} // namespace

TEST_F(DeviceSelectTest, ListsKnownListedDevicesInOrder)
{
    // Rows follow the order of the GUIDs passed in, not that of the device list. "gone" is unknown
    // and d2 is unlisted, which leaves d3 and d1.
    CDeviceSelectDlg dialog({"d3", "gone", "d2", "d1"}, nullptr);
    TesselGUIToolkit::CTableWidget* table = dialog.GetTable();
    ASSERT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetIndex(0, 0).data().toString(), QStringLiteral("Reader C"));
    EXPECT_EQ(table->GetIndex(0, 1).data().toString(), QStringLiteral("10.0.0.3"));
    // The GUID travels with the row under Qt::UserRole + 1.
    EXPECT_EQ(table->GetIndex(1, 1).data(Qt::UserRole + 1).toString(), QStringLiteral("d1"));

    CDeviceSelectDlg empty({}, nullptr);
    EXPECT_EQ(empty.GetTable()->GetRowCount(), 0);
    // With no devices even the column titles are not set.
    EXPECT_FALSE(empty.GetTable()->GetModel()->headerData(0, Qt::Horizontal).isValid());
}

TEST_F(DeviceSelectTest, ConfirmNeedsASelectionAndTakesTheFirstSelectedRow)
{
    CDeviceSelectDlg dialog({"d1", "d3"}, nullptr);
    T::SetExecHandler([&](QDialog* d) {
        T::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible());
        auto* selection = dialog.GetTable()->selectionModel();
        // Row 1 is selected before row 0, so the expected d3 shows that the first selection wins
        // and not the topmost row.
        selection->select(dialog.GetTable()->GetIndex(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->select(dialog.GetTable()->GetIndex(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        T::ClickConfirm(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, QStringLiteral("Please select a device."));
    EXPECT_EQ(dialog.GetSelectedDeviceGUID(), "d3");
    EXPECT_EQ(dialog.GetSelectedDeviceName(), QStringLiteral("Reader C"));

    CDeviceSelectDlg again({"d1", "d3"}, nullptr);
    T::SetExecHandler([&](QDialog*) {
        // A double click on the second column also accepts, and the GUID is that of the whole row.
        again.GetTable()->setCurrentIndex(again.GetTable()->GetIndex(0, 1));
        emit again.GetTable()->doubleClicked(again.GetTable()->GetIndex(0, 1));
    });
    EXPECT_EQ(again.exec(), QDialog::Accepted);
    EXPECT_EQ(again.GetSelectedDeviceGUID(), "d1");
}

TEST(LineEditWithBtnTest, PathFieldRules)
{
    CLineEditWithBtn field;
    QSignalSpy button(&field, SIGNAL(SignalBtnClicked()));
    field.SetText(QStringLiteral("  /data/persons.csv "));
    // Spaces are trimmed only on reading; the line edit keeps the text as given.
    EXPECT_EQ(field.GetText(), QStringLiteral("/data/persons.csv"));
    EXPECT_EQ(field.GetLineEdit()->text(), QStringLiteral("  /data/persons.csv "));
    // An empty text is ignored, so the old path stays and no button signal is sent.
    field.SetText(QString());
    EXPECT_EQ(field.GetLineEdit()->text(), QStringLiteral("  /data/persons.csv "));
    EXPECT_EQ(button.count(), 0);
    field.GetLineEdit()->clear(); // emptied by the operator: as if the button was pressed
    EXPECT_EQ(button.count(), 1);
    field.findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    EXPECT_EQ(button.count(), 2);
    // 500 characters fill the field to its limit.
    field.GetLineEdit()->setText(QString(500, QLatin1Char('a')));
    field.show();
    field.GetLineEdit()->setFocus();
    // Moves the cursor to the end without a selection; typing over selected text would replace it
    // and shorten the field.
    field.GetLineEdit()->end(false);
    QTest::keyClick(field.GetLineEdit(), Qt::Key_B);
    EXPECT_EQ(field.GetLineEdit()->text().size(), 500);
}
