#include "ui/Common/WordElide.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSet>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QChar kEllipsis(0x2026);

QString Shown(const QAbstractButton* button)
{
    const QString shortened = button->property("shownText").toString();
    return shortened.isEmpty() ? button->text() : shortened;
}

// A row of text-beside-icon buttons in a window too narrow for their whole texts.
struct Row {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<QToolButton*> buttons;

    explicit Row(const QStringList& texts)
    {
        auto* layout = new QHBoxLayout(window.get());
        layout->setSpacing(2);
        QList<QAbstractButton*> list;
        for (const QString& text : texts) {
            auto* button = new QToolButton(window.get());
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setText(text);
            layout->addWidget(button);
            buttons.push_back(button);
            list << button;
        }
        Doorward::ElideAtWordsWhenNarrow(list);
    }

    // The width at which the row's buttons get their least widths.
    void ShowNarrow()
    {
        window->show();
        window->resize(window->minimumSizeHint().width(), window->sizeHint().height());
        WaitForPaint();
    }

    void WaitForPaint()
    {
        for (QToolButton* b : buttons)
            b->repaint();
        QApplication::processEvents();
    }
};

TEST(WordElideTest, ButtonsOfOneRowShortenApart)
{
    struct Case {
        const char* name;
        QStringList texts;
    };
    const Case cases[] = {
        {"two buttons of one first word", {"Batch Add Personel", "Batch Issue Card", "Import"}},
        {"three buttons of one first word", {"Batch Add Personel", "Batch Issue Card", "Batch Delete Card"}},
    };
    for (const Case& c : cases) {
        Row row(c.texts);
        row.ShowNarrow();
        QStringList shown;
        for (QToolButton* b : row.buttons) {
            shown << Shown(b);
            EXPECT_EQ(b->toolTip(), b->text()) << c.name;
        }
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size())
            << c.name << ": " << shown.join(QLatin1String(" | ")).toStdString();
        // Shortened at all: the narrow row does not show the whole texts of the long ones.
        EXPECT_TRUE(shown.first().contains(kEllipsis)) << c.name << ": " << shown.first().toStdString();
    }
}

TEST(WordElideTest, ATakenShortenedTextKeepsItsLastWords)
{
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("Batch Issue Card");
    const QString batch = QStringLiteral("Batch") + kEllipsis;
    const int narrow = fm.horizontalAdvance(batch + QStringLiteral("Card"));
    struct Case {
        const char* name;
        int width;
        QStringList taken;
        QString shown;
    };
    const Case cases[] = {
        {"nothing taken", narrow, {}, batch},
        {"the start taken", narrow, {batch}, batch + QStringLiteral("Card")},
        {"the start taken, no room for a first word",
         fm.horizontalAdvance(kEllipsis + QStringLiteral("Card")),
         {batch},
         kEllipsis + QStringLiteral("Card")},
        {"room for the whole", fm.horizontalAdvance(text), {batch}, text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Doorward::ElideAtWordsApart(text, fm, c.width, c.taken), c.shown) << c.name;
    // With its last word taken too, a text keeps its last two words.
    const QString other = QStringLiteral("Batch Delete Card");
    EXPECT_EQ(Doorward::ElideAtWordsApart(other, fm, fm.horizontalAdvance(kEllipsis + QStringLiteral("Delete Card")),
                                          {batch, batch + QStringLiteral("Card")}),
              kEllipsis + QStringLiteral("Delete Card"));
    // A joining sign is never the last word shown.
    EXPECT_EQ(Doorward::ElideAtWords(QStringLiteral("Card + PIN + Finger"), fm,
                                     fm.horizontalAdvance(QStringLiteral("Card + PIN +") + kEllipsis)),
              QStringLiteral("Card + PIN") + kEllipsis);
}

TEST(WordElideTest, AShortenedTextFollowsItsButtonsText)
{
    Row row({QStringLiteral("Binding Finger Print"), QStringLiteral("Binding Face Picture"), QStringLiteral("Delete")});
    row.ShowNarrow();
    QToolButton* face = row.buttons[1];
    EXPECT_NE(Shown(row.buttons[0]), Shown(face));
    EXPECT_TRUE(Shown(face).endsWith(QStringLiteral("Picture"))) << Shown(face).toStdString();
    EXPECT_TRUE(Shown(face).contains(kEllipsis)) << Shown(face).toStdString();
    // The other button's text changes: the two no longer start alike, and the face button shows
    // its leading words again.
    row.buttons[0]->setText(QStringLiteral("Unbinding Finger Print"));
    row.WaitForPaint();
    EXPECT_TRUE(Shown(face).endsWith(kEllipsis)) << Shown(face).toStdString();
    EXPECT_EQ(row.buttons[0]->toolTip(), QStringLiteral("Unbinding Finger Print"));
    // A shortened text that changes to one that fits: it shows whole, and its tool tip no longer
    // names the text it had.
    ASSERT_TRUE(Shown(row.buttons[0]).contains(kEllipsis)) << Shown(row.buttons[0]).toStdString();
    row.buttons[0]->setText(QStringLiteral("Bind"));
    row.WaitForPaint();
    EXPECT_EQ(Shown(row.buttons[0]), QStringLiteral("Bind"));
    EXPECT_EQ(row.buttons[0]->toolTip(), QStringLiteral("Bind"));
}

} // namespace
