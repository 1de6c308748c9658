/*
 * Checks a remark editor that limits its text by forbidden characters and by encoded length, and a
 * helper that shortens button captions. Both limits apply to typed, pasted and program-set text
 * but end differently: a forbidden character undoes the whole change and shows a tip, while text
 * that is too long is trimmed without one. Either way the last SignalTextChanged carries the text
 * that was kept, so a listener ends up with what the editor shows.
 */
#include "ui/Schedule/ElidedButtonText.h"
#include "ui/Schedule/MarkTextEdit.h"

#include "TesselGUIToolkit/ToolTip.h"

#include "GuiTestMode.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>
#include <QTextCursor>

#include <gtest/gtest.h>

using Doorward::CMarkTextEdit;
namespace T = TesselGUIToolkit::Testing;

namespace {

class MarkTextEditTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { T::Reset(); }
};

// textCursor returns a copy, so moving it has no effect on the editor until setTextCursor hands it
// back.
void PlaceCursor(QTextEdit& edit, int pos)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(pos);
    edit.setTextCursor(cursor);
}

} // namespace

TEST_F(MarkTextEditTest, ForbiddenCharactersUndoTheWholeChange)
{
    const QString kTip = QStringLiteral("Input cannot contain any of the following characters: / \\ : * ? \" < > |");
    for (const QString c : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|"}) {
        SCOPED_TRACE(c.toStdString());
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        CMarkTextEdit edit;
        edit.setPlainText(QStringLiteral("front desk"));
        PlaceCursor(edit, 5);
        QSignalSpy changed(&edit, SIGNAL(SignalTextChanged(QString)));
        // The two letters around the forbidden character are allowed, yet they must go too: the
        // editor returns to its last accepted text instead of dropping one character.
        edit.textCursor().insertText(QStringLiteral("a") + c + QStringLiteral("b"));
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("front desk")) << c.toStdString();
        // The cursor ends behind the restored text, at its length of 10, and not at 5 where the
        // insertion began.
        EXPECT_EQ(edit.textCursor().position(), 10) << c.toStdString();
        // Putting the old text back is a text change as well, but it must not bring a second tip.
        ASSERT_EQ(T::ToolTips().size(), 1u) << c.toStdString();
        EXPECT_EQ(T::ToolTips()[0].text, kTip);
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("front desk"));
    }

    // Text set by the program is refused alike once an accepted text exists.
    CMarkTextEdit edit;
    QSignalSpy changed(&edit, SIGNAL(SignalTextChanged(QString)));
    edit.setPlainText(QStringLiteral("stored remark"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("stored remark"));
    edit.setPlainText(QStringLiteral("a/b"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("stored remark"));
}

// The limit counts bytes in the default codec, not characters: at two bytes each, 64 of 70 pasted
// characters fit, as 64 * 2 = 128. What is cut is the end of the inserted text, never the remark
// around it, so an X typed at position 50 of a full remark vanishes and the cursor stays at 50.
// Text set by the program keeps its first 128 bytes.
TEST_F(MarkTextEditTest, RemarkStaysWithin128Bytes)
{
    struct Row {
        const char* name;
        QString before;
        int cursor;
        QString inserted; // typed or pasted at the cursor; empty: the whole text set by the program
        QString setText;
        QString expected;
        // A negative value leaves the cursor unchecked, as for text set by the program.
        int expectedCursor;
        const char* codec = nullptr; // null: the default
    };
    const QString full(128, QLatin1Char('r'));
    const QString wide = QString::fromUtf8("\xe4\xb8\xad"); // two bytes in the national codec
    const Row rows[] = {
        {"paste of 200 into an empty remark", QString(), 0, QString(200, QLatin1Char('p')), QString(),
         QString(128, QLatin1Char('p')), 128},
        {"typing into the middle of a full remark", full, 50, QStringLiteral("X"), QString(), full, 50},
        {"typing at the very start of a full remark", full, 0, QStringLiteral("X"), QString(), full, 0},
        {"text over the limit set by the program", QString(), 0, QString(), QString(200, QLatin1Char('s')),
         QString(128, QLatin1Char('s')), -1},
        {"two-byte characters, 64 fill the remark", QString(), 0, QString(70, wide[0]), QString(), QString(64, wide[0]),
         64, "GB18030"},
        {"a fitting paste is kept whole", QStringLiteral("ab"), 1, QStringLiteral("xyz"), QString(),
         QStringLiteral("axyzb"), 4},
    };
    for (const Row& row : rows) {
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        // The codec is set after the reset and before the editor gets any text, so the whole row
        // is measured with it.
        if (row.codec)
            T::SetDefaultCodec(QTextCodec::codecForName(row.codec));
        CMarkTextEdit edit;
        edit.setPlainText(row.before);
        // The spy is made after the starting text is in place, so it records the tested change
        // alone.
        QSignalSpy changed(&edit, SIGNAL(SignalTextChanged(QString)));
        if (row.inserted.isEmpty()) {
            edit.setPlainText(row.setText);
        } else {
            PlaceCursor(edit, row.cursor);
            edit.textCursor().insertText(row.inserted);
        }
        EXPECT_EQ(edit.toPlainText(), row.expected) << row.name;
        if (row.expectedCursor >= 0) {
            EXPECT_EQ(edit.textCursor().position(), row.expectedCursor) << row.name;
        }
        ASSERT_FALSE(changed.isEmpty()) << row.name;
        EXPECT_EQ(changed.last().at(0).toString(), row.expected) << row.name;
        EXPECT_TRUE(T::ToolTips().empty()) << row.name;
    }
}

TEST_F(MarkTextEditTest, TypedKeysAreTrimmedLikeInsertedText)
{
    CMarkTextEdit edit;
    edit.show();
    edit.setPlainText(QString(127, QLatin1Char('k')));
    PlaceCursor(edit, 0);
    // The A brings the remark to 128 bytes; the B would be the 129th and is dropped, which leaves
    // the cursor at 1, behind the A.
    QTest::keyClicks(&edit, QStringLiteral("AB"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("A") + QString(127, QLatin1Char('k')));
    EXPECT_EQ(edit.textCursor().position(), 1);
}

// A caption of up to ten characters stays whole. A longer one becomes its first eight characters
// and three dots, so "Eleven char" turns into "Eleven c...", which is no shorter. The tooltip
// carries the full text in both cases.
TEST(ElidedButtonTextTest, LongCaptionsAreCut)
{
    struct Row {
        QString text;
        QString shown;
    };
    const Row rows[] = {
        {QStringLiteral("Clear"), QStringLiteral("Clear")},
        {QStringLiteral("Ten chars!"), QStringLiteral("Ten chars!")},
        {QStringLiteral("Eleven char"), QStringLiteral("Eleven c...")},
        {QStringLiteral("Copy to Week"), QStringLiteral("Copy to ...")},
        {QStringLiteral("Delete Duration"), QStringLiteral("Delete D...")},
    };
    for (const Row& row : rows) {
        QPushButton button;
        Doorward::SetElidedButtonText(&button, row.text);
        EXPECT_EQ(button.text(), row.shown) << row.text.toStdString();
        EXPECT_EQ(button.toolTip(), row.text) << row.text.toStdString();
    }
    Doorward::SetElidedButtonText(nullptr, QStringLiteral("Copy to Week")); // no crash, no effect
}
