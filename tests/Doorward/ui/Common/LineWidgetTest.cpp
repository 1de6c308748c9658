/*
 * Checks how a row built round a line edit handles its text, tool tip and hidden data, and that it
 * relays the edit's focus and mouse press as its own signals. The first test is one running
 * sequence, so a check there depends on the tool tip left by earlier steps.
 */
#include "ui/Common/LineWidget.h"

#include "TesselGUIToolkit/LineEdit.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Doorward::CLineWidget;

TEST(LineWidgetTest, TextToolTipAndHiddenData)
{
    const QString rangeTip = QStringLiteral("Remain open duration ranges from 1 to 1440(Minute)");
    CLineWidget row;
    row.SetLineText(QString());
    EXPECT_TRUE(row.GetLineText().isEmpty());
    EXPECT_TRUE(row.GetLineEdit()->toolTip().isEmpty());
    row.SetLineText(QStringLiteral("10"));
    EXPECT_EQ(row.GetLineText(), QStringLiteral("10"));
    EXPECT_EQ(row.GetLineEdit()->toolTip(), rangeTip);

    row.SetLineToolTip(QStringLiteral("Reader 1, Reader 2"));
    row.SetLineData(QStringLiteral("1,2"));
    row.ClearLine();
    EXPECT_TRUE(row.GetLineText().isEmpty());
    EXPECT_TRUE(row.GetLineData().isEmpty());
    // Clearing empties text and data but leaves the tool tip, so the old reader names stay until
    // another call replaces them.
    EXPECT_EQ(row.GetLineEdit()->toolTip(), QStringLiteral("Reader 1, Reader 2"));

    // A finished edit that left the field empty changes no tool tip; a non-empty one sets it.
    emit row.GetLineEdit()->SignalEditingFinished(QString());
    EXPECT_EQ(row.GetLineEdit()->toolTip(), QStringLiteral("Reader 1, Reader 2"));
    row.GetLineEdit()->setText(QStringLiteral("30"));
    emit row.GetLineEdit()->SignalEditingFinished(QStringLiteral("30"));
    EXPECT_EQ(row.GetLineEdit()->toolTip(), rangeTip);
}

TEST(LineWidgetTest, RelaysFocusAndMousePress)
{
    CLineWidget row;
    row.resize(200, 38);
    row.show();
    QSignalSpy press(&row, SIGNAL(SignalMousePress(int)));
    QSignalSpy focus(&row, SIGNAL(SignalFocusIn()));
    row.GetLineEdit()->setText(QStringLiteral("abcdef"));
    // Two pixels from the left edge is ahead of the text, and the relayed number is 0.
    QTest::mouseClick(row.GetLineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(2, row.GetLineEdit()->height() / 2));
    ASSERT_EQ(press.count(), 1);
    EXPECT_EQ(press.at(0).at(0).toInt(), 0);
    emit row.GetLineEdit()->SignalFocusIn();
    // A lower bound, because the click may already have given the edit focus and raised the signal
    // once.
    EXPECT_GE(focus.count(), 1);
}
