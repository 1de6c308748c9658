/*
 * Checks a tool strip of push buttons and an alarm switch: how texts are shortened, how the switch
 * state maps to its label, how clicks are relayed as the strip's own signals, and whether the
 * switch text fits. Each test builds its own strip, reaches the inner buttons by object name or
 * through GetSwitchWidget(), and reads the result from the widgets.
 */
#include "ui/Common/AlarmSwitchButton.h"
#include "ui/Common/ControlToolWidget.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/SwitchButton.h"
#include "TesselGUIToolkit/ToolPushButton.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Doorward::CAlarmSwitchButton;
using Doorward::CControlToolWidget;

namespace {
TesselGUIToolkit::CToolPushButton* Btn(CControlToolWidget& w, const char* name)
{
    // findChild() returns null for an unknown object name and callers use the result directly, so
    // the names here must match those set in the widget.
    return w.findChild<TesselGUIToolkit::CToolPushButton*>(QString::fromLatin1(name));
}
} // namespace

TEST(ControlToolWidgetTest, AbbreviatedButtonTexts)
{
    struct Row {
        const char* name;
        bool copyTo;
        const char* text;
        const char* shown;
    };
    // The add text may have 6 characters and the copy text 9. A longer one is cut to one less than
    // that and gets three dots: "Appends" has 7, so 5 remain; "Copy there" has 10, so 8 remain.
    // The tool tip keeps the full text.
    const Row rows[] = {
        {"add of 6", false, "Append", "Append"},
        {"add of 7", false, "Appends", "Appen..."},
        {"copy of 9", true, "Copy here", "Copy here"},
        {"copy of 10", true, "Copy there", "Copy the..."},
    };
    for (const Row& row : rows) {
        CControlToolWidget strip;
        if (row.copyTo)
            strip.SetCopyToBtnText(QString::fromLatin1(row.text));
        else
            strip.SetAddBtnText(QString::fromLatin1(row.text));
        auto* button = Btn(strip, row.copyTo ? "m_pCopyToBtn" : "m_pAddBtn");
        EXPECT_EQ(button->text(), QString::fromLatin1(row.shown)) << row.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(row.text)) << row.name;
    }
    CControlToolWidget strip;
    // The save text is not shortened even at 19 characters, and its tool tip stays "Save".
    strip.SetSaveBtnText(QStringLiteral("Save everything now"));
    EXPECT_EQ(Btn(strip, "m_pSaveBtn")->text(), QStringLiteral("Save everything now"));
    EXPECT_EQ(Btn(strip, "m_pSaveBtn")->toolTip(), QStringLiteral("Save"));
}

TEST(ControlToolWidgetTest, SwitchStateAndTexts)
{
    CControlToolWidget strip;
    CAlarmSwitchButton* sw = strip.GetSwitchWidget();
    // isVisibleTo() tells whether the switch would show with the strip, which itself is never
    // shown here.
    EXPECT_FALSE(sw->isVisibleTo(&strip));
    strip.SetSwitchTexts(QStringLiteral("Disarm"), QStringLiteral("Arm"));
    EXPECT_TRUE(sw->GetStateLabel()->text().isEmpty()); // nothing until a state is set
    // State 1 is on and takes the second text; state 2 is off and takes the first.
    strip.SetSwitchState(1);
    EXPECT_TRUE(sw->GetOnorOff());
    EXPECT_EQ(sw->GetStateLabel()->text(), QStringLiteral("Arm"));
    strip.SetSwitchState(2);
    EXPECT_FALSE(sw->GetOnorOff());
    EXPECT_EQ(strip.GetSwitchState(), 2);
    EXPECT_EQ(sw->GetStateLabel()->text(), QStringLiteral("Disarm"));
    EXPECT_EQ(sw->GetStateLabel()->toolTip(), QStringLiteral("Disarm"));
    // Only a list of exactly two texts replaces the current pair. One or three are ignored, so
    // "Arm" from the earlier pair still shows.
    for (const QStringList& wrong : {QStringList{QStringLiteral("one")},
                                     QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}) {
        SCOPED_TRACE(wrong.join(QLatin1Char(',')).toStdString());
        sw->SetStateTexts(wrong);
        sw->SetOnorOff(true);
        EXPECT_EQ(sw->GetStateLabel()->text(), QStringLiteral("Arm"));
    }
}

TEST(ControlToolWidgetTest, EveryClickIsRelayedOnceAndDisabledButtonsStaySilent)
{
    CControlToolWidget strip;
    QSignalSpy add(&strip, SIGNAL(SignalAddBtnClicked()));
    QSignalSpy del(&strip, SIGNAL(SignalDeleteBtnClicked()));
    QSignalSpy save(&strip, SIGNAL(SignalSaveBtnClicked()));
    QSignalSpy copy(&strip, SIGNAL(SignalCopyToBtnClicked()));
    QSignalSpy sw(&strip, SIGNAL(SignalSwitchBtnClicked()));
    Btn(strip, "m_pAddBtn")->click();
    Btn(strip, "m_pDeleteBtn")->click();
    Btn(strip, "m_pCopyToBtn")->click();
    // click() does nothing on a disabled button, so the save spy must stay at 0.
    strip.SetSaveBtnEnabled(false);
    EXPECT_FALSE(strip.IsSaveBtnEnabled());
    Btn(strip, "m_pSaveBtn")->click();
    strip.GetSwitchWidget()->GetSwitch()->click();
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(del.count(), 1);
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(save.count(), 0);
    EXPECT_EQ(sw.count(), 1);
    strip.SetTitle(QStringLiteral("First Card"));
    EXPECT_EQ(strip.GetTitle(), QStringLiteral("First Card"));
}

TEST(ControlToolWidgetTest, TheSwitchTextStaysWholeWhileTheBarHasRoom)
{
    CControlToolWidget strip;
    strip.SetTitle(QStringLiteral("Alarm Input Information"));
    strip.SetAddBtnHidden(true);
    strip.SetDeleteBtnHidden(true);
    strip.SetSwitchBtnVisible(true);
    strip.SetSwitchTexts(QStringLiteral("Disarm"), QStringLiteral("Arm"));
    strip.SetSwitchState(2);
    strip.resize(740, 35);
    strip.show();
    // Layout runs from posted events; without this the widths read below could predate the resize.
    QCoreApplication::processEvents();
    TesselGUIToolkit::CLabel* state = strip.GetSwitchWidget()->GetStateLabel();
    const QString title = strip.GetTitle();
    // Guards the premise for the font in use: title, switch and the allowance of 2 * 80 + 60 = 220
    // pixels must fit in 740, or the width checks would prove nothing.
    ASSERT_LT(strip.fontMetrics().horizontalAdvance(title) + strip.GetSwitchWidget()->sizeHint().width() + 2 * 80 + 60,
              740);
    EXPECT_GE(state->width(), state->sizeHint().width());
    EXPECT_GE(strip.GetSwitchWidget()->width(), strip.GetSwitchWidget()->sizeHint().width());
}
