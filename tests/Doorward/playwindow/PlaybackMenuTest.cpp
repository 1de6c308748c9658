/*
 * Checks the playback menu by itself, with no playback behind it: which entries a list of codes
 * produces, how codes are looked up, and what record a trigger sends out. InitMenu builds the
 * entries, and plain actions, the convert form and the calendar all report through the one signal
 * SignalPlaybackMenuTriggered, which a spy collects in order. The last test feeds a device's
 * ability list straight to the convert form.
 */
#include "GuiTestMode.h"
#include "TempHome.h"

#include "playwindow/ConvertPlaybackMenuWidget.h"
#include "playwindow/PlaybackMenuManager.h"
#include "playwindow/PrecisePositionMenuWidget.h"

#include "TesselGUIToolkit/CalendarTimeWidget.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>

using namespace TesselPlayWindow;

namespace {

// Lists top-level entries in menu order with "|" for a separator. A sub-menu appears as its own
// title; its entries are not followed.
QStringList Texts(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions())
        out << (a->isSeparator() ? QString("|") : a->text());
    return out;
}

// Reads the code from the record in the signal's first argument; i must be below the spy's count.
int MenuType(const QSignalSpy& spy, int i)
{
    return spy.at(i).at(0).value<PlaybackMenuParam>().iMenuType;
}

} // namespace

class PlaybackMenuTest : public DoorwardTest::CTempHomeTest {
protected:
    // Test mode starts before the test body builds its first widget.
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { TesselGUIToolkit::Testing::Reset(); }
};

TEST_F(PlaybackMenuTest, BuildsOnlyTheListedCodesWithTheirSeparators)
{
    struct Row {
        const char* name;
        QList<PlaybackMenuType> codes;
        QStringList texts;
    };
    // The order of the codes passed in does not matter: reverse frame, forward frame, stop come
    // out as Stop, forward, reverse. A separator closes a group that has entries, but none follows
    // Preview, and an empty list gives no separator at all.
    const std::vector<Row> rows = {
        {"empty", {}, {}},
        {"sequence only", {kMenuSequencePlay}, {"Sequence Play", "|"}},
        {"tag control brings its three tags", {kMenuTagControl}, {"Tag Control", "|"}},
        {"frames in their order",
         {kMenuReverseFrame, kMenuForwardFrame, kMenuStop},
         {"Stop", "Play Single Frame", "Reverse Single Frame", "|"}},
        {"state labels",
         {kMenuDigitalZoom, kMenuRecording, kMenuSound, kMenuPreview},
         {"Open Digital Zoom", "|", "Start Recording", "Open Sound", "|", "Preview"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget parent;
        // Declared after its parent, the menu is destroyed first, so the parent does not try to
        // delete an object on the stack.
        CPlaybackMenuManager menu(&parent);
        menu.InitMenu(row.codes);
        EXPECT_EQ(Texts(menu), row.texts);
    }
}

TEST_F(PlaybackMenuTest, SubMenusAreSearchedAndTriggeredAndAbsentCodesAreIgnored)
{
    QWidget parent;
    CPlaybackMenuManager menu(&parent);
    menu.InitMenu({kMenuSequencePlay, kMenuTagControl, kMenuOtherSnapshot, kMenuPause, kMenuTemperature});
    QSignalSpy spy(&menu, &CPlaybackMenuManager::SignalPlaybackMenuTriggered);
    // Code 19 sits in the sub-menu brought by kMenuOtherSnapshot, so finding it shows that the
    // lookup goes below the top level.
    QAction* print = menu.FindAction(19);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), "Print Snapshot");
    ASSERT_NE(menu.FindAction(11), nullptr) << "tag actions come with code 10";
    EXPECT_EQ(menu.FindAction(14), nullptr);
    menu.SetActionEnabled(14, true); // absent: nothing happens
    EXPECT_FALSE(menu.IsActionEnabled(14));
    EXPECT_TRUE(menu.IsActionEnabled(15)) << "temperature starts enabled";
    EXPECT_FALSE(menu.IsActionVisible(3)) << "pause starts hidden";

    // A disabled QAction does not fire, so both sub-menu actions are enabled before they are
    // triggered.
    print->setEnabled(true);
    print->trigger();
    menu.FindAction(12)->setEnabled(true);
    menu.FindAction(12)->trigger();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(MenuType(spy, 0), 19);
    EXPECT_EQ(MenuType(spy, 1), 12);

    // Has no code attached. It must neither emit a record nor be touched by the bulk hiding below.
    QAction plain("plain", &menu);
    menu.addAction(&plain);
    plain.trigger();
    EXPECT_EQ(spy.count(), 2) << "an action without a code emits nothing";

    // Acts on coded top-level entries, here 2 and 18. Hiding the parent entry is enough to put its
    // sub-menu out of reach.
    menu.SetAllActionsVisible(false);
    EXPECT_FALSE(menu.IsActionVisible(2));
    EXPECT_FALSE(menu.IsActionVisible(18));
    EXPECT_TRUE(print->isVisible()) << "sub-menu entries stay as they were";
    EXPECT_TRUE(plain.isVisible()) << "uncoded actions stay as they were";

    // Text and tooltip must change together, as both name what the next click will do.
    menu.SetTemperatureState(true);
    EXPECT_EQ(menu.FindAction(15)->text(), "Disable Temperature Display");
    EXPECT_EQ(menu.FindAction(15)->toolTip(), "Disable Temperature Display");
}

TEST_F(PlaybackMenuTest, ConvertAndPrecisePositionSubMenusEmitTheirRecords)
{
    QWidget parent;
    CPlaybackMenuManager menu(&parent);
    menu.InitMenu({kMenuConvertPlay, kMenuPrecisePosition});
    QSignalSpy spy(&menu, &CPlaybackMenuManager::SignalPlaybackMenuTriggered);
    CConvertPlaybackMenuWidget* convert = menu.GetConvertPlaybackMenu();
    ASSERT_NE(convert, nullptr);
    const CConvertPlaybackMenuWidget::Form& form = convert->GetForm();
    // Each control of the form carries its own object name.
    const std::pair<const char*, QObject*> named[] = {
        {"m_pLaResolution", form.m_pLaResolution},
        {"m_pComboResolution", form.m_pComboResolution},
        {"m_pLaVideoBitrate", form.m_pLaVideoBitrate},
        {"m_pComboVideoBitrate", form.m_pComboVideoBitrate},
        {"m_pEditBitrate", form.m_pEditBitrate},
        {"m_pLaVideoBitrateUnit", form.m_pLaVideoBitrateUnit},
        {"m_pLaFrameRate", form.m_pLaFrameRate},
        {"m_pComboFrameRate", form.m_pComboFrameRate},
        {"TesselGUIToolkit__CPushButton", form.m_pBtnStart},
        {"gridLayout", form.gridLayout},
        {"horizontalLayout", form.horizontalLayout},
    };
    for (const auto& n : named)
        EXPECT_EQ(n.second->objectName().toStdString(), n.first);
    EXPECT_EQ(form.m_pComboResolution->currentText(), "DCIF");
    EXPECT_EQ(form.m_pComboVideoBitrate->currentText(), "16");
    EXPECT_EQ(form.m_pComboFrameRate->currentText(), "Full Frame");
    // This first click sends the defaults: DCIF as 0, bit rate "16" as 1 and Full Frame as 0.
    form.m_pBtnStart->click();
    // The resolution is set first because changing it refills the other two lists; a bit rate or
    // frame rate chosen earlier would be lost.
    form.m_pComboResolution->setCurrentText("HD1080i");
    EXPECT_EQ(form.m_pComboVideoBitrate->currentText(), "16") << "a new resolution refills the other lists";
    form.m_pComboVideoBitrate->setCurrentText("2048");
    form.m_pComboFrameRate->setCurrentText("15");
    form.m_pBtnStart->click();

    // The calendar widget is reached through the sub-menu of entry 16, which InitMenu must have
    // built for this line to work.
    auto* precise = qobject_cast<CPrecisePositionMenuWidget*>(menu.FindAction(16)->menu());
    ASSERT_NE(precise, nullptr);
    const QDateTime when(QDate(2027, 1, 1), QTime(8, 30, 5));
    // Emitting the calendar's signal takes the place of picking a date by hand.
    emit precise->GetForm().m_pCalendarTimeWidget->SignalDateChanged(when);

    // Two clicks and one date make three records, in that order.
    ASSERT_EQ(spy.count(), 3);
    const auto first = spy.at(0).at(0).value<PlaybackMenuParam>();
    EXPECT_EQ((std::vector<int>{first.iMenuType, first.iResolution, first.iBitRate, first.iFrameRate}),
              (std::vector<int>{14, 0, 1, 0}));
    // The record carries codes and not the texts shown: HD1080i is 27, "2048" is 23 and "15" is
    // 14.
    const auto second = spy.at(1).at(0).value<PlaybackMenuParam>();
    EXPECT_EQ((std::vector<int>{second.iMenuType, second.iResolution, second.iBitRate, second.iFrameRate}),
              (std::vector<int>{14, 27, 23, 14}));
    const auto third = spy.at(2).at(0).value<PlaybackMenuParam>();
    EXPECT_EQ(third.iMenuType, 16);
    EXPECT_EQ(third.dtPrecisePosition, when);
}

TEST_F(PlaybackMenuTest, DeviceAbilityListsOnlyKnownBitRates)
{
    QWidget parent;
    CConvertPlaybackMenuWidget convert(&parent);
    Featurebook::VideoResolutionEntryOfPlayConvert e;
    e.iResolution = 19;
    e.strResolutionName = "HD720p";
    // Code 99 has no known bit rate and is dropped, so three codes leave two items, "16" for 1 and
    // "2048" for 23.
    e.vecBitRate = {1, 99, 23};
    // The frame rates keep the device's order: 14 comes first, so item 0 is "15".
    e.vecFrameRate = {14, 0};
    convert.SetConvertPlaybackAbility({e});
    const auto& form = convert.GetForm();
    ASSERT_EQ(form.m_pComboVideoBitrate->count(), 2);
    EXPECT_EQ(form.m_pComboVideoBitrate->itemText(0), "16");
    EXPECT_EQ(form.m_pComboVideoBitrate->itemText(1), "2048");
    EXPECT_EQ(form.m_pComboFrameRate->itemText(0), "15");
    // The device's list replaces the resolutions offered before; it is not added to them.
    EXPECT_EQ(form.m_pComboResolution->count(), 1);
}
