/*
 * Checks where CFlowLayout puts its tiles by handing it rectangles directly, so no window is shown
 * and no event loop runs. Tiles with a fixed size hint are added to a layout installed on a local
 * host widget, setGeometry() places them, and the positions are compared with hand-worked
 * coordinates. The layout and the tiles are allocated with new and belong to the host through Qt
 * parenting, so they go when the host leaves scope.
 */
#include "ui/AdvancedConfig/FlowLayout.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CFlowLayout;

// A tile of a fixed size hint.
class Tile : public QWidget {
public:
    Tile(int w, int h) : m_size(w, h) {}
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    QSize m_size;
};

struct Placed {
    int x, y;
};

TEST(FlowLayoutGeometry, RowsBreakWhenTheNextTileWouldCrossTheRightEdge)
{
    struct Row {
        const char* name;
        std::vector<int> widths;
        // The outer width, margins included. In 320 the first two tiles cover 5 to 154 and 160 to
        // 309; a third would start at 315, so it wraps to y = 5 + 40 + 5 = 50. Two rows then need
        // 5 + 40 + 5 + 40 + 5 = 95.
        int width;
        std::vector<Placed> placed;
        int height;
    };
    // Tiles 40 high, gaps 5, margins 5 on every side.
    const Row rows[] = {
        {"three of 150 in 320", {150, 150, 150}, 320, {{5, 5}, {160, 5}, {5, 50}}, 95},
        // E.right() is 5 + 310 - 1 - 5 = 309 for width 315: a tile ending on column 309 breaks.
        {"last column on the right edge", {150, 150}, 315, {{5, 5}, {5, 50}}, 95},
        {"one column short of the edge", {150, 149}, 315, {{5, 5}, {160, 5}}, 50},
        {"wider than the whole width", {50, 500, 50}, 320, {{5, 5}, {5, 50}, {5, 95}}, 140},
        {"a wide tile first stays alone", {500, 50}, 320, {{5, 5}, {5, 50}}, 95},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget host;
        auto* layout = new CFlowLayout(&host, 5, 5, 5);
        std::vector<Tile*> tiles;
        for (int w : row.widths) {
            tiles.push_back(new Tile(w, 40));
            layout->addWidget(tiles.back());
        }
        EXPECT_EQ(row.height, layout->heightForWidth(row.width));
        layout->setGeometry(QRect(0, 0, row.width, 400));
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(row.placed[i].x, tiles[i]->geometry().x()) << i;
            EXPECT_EQ(row.placed[i].y, tiles[i]->geometry().y()) << i;
            EXPECT_EQ(QSize(row.widths[i], 40), tiles[i]->geometry().size()) << i;
        }
    }
}

TEST(FlowLayoutGeometry, EmptyHiddenAndOutOfRange)
{
    QWidget host;
    auto* layout = new CFlowLayout(&host, 7, 5, 5);
    EXPECT_EQ(14, layout->heightForWidth(300));
    // An empty layout still has its margins: 7 + 7 = 14 for the height, but 13 by 13 for the
    // minimum size, so the two results can't be swapped.
    EXPECT_EQ(QSize(13, 13), layout->minimumSize());
    EXPECT_EQ(nullptr, layout->takeAt(-1));
    EXPECT_EQ(nullptr, layout->itemAt(layout->count()));
    auto* a = new Tile(100, 30);
    auto* hidden = new Tile(100, 30);
    auto* b = new Tile(100, 30);
    layout->addWidget(a);
    layout->addWidget(hidden);
    layout->addWidget(b);
    hidden->hide();
    // The hidden tile counts with width 0, which puts b at 7 + 100 + 5 + 0 + 5 = 117.
    layout->setGeometry(QRect(0, 0, 400, 200));
    EXPECT_EQ(7, a->geometry().x());
    EXPECT_EQ(7 + 100 + 5 + 0 + 5, b->geometry().x()); // the hidden tile's gap stays
    EXPECT_EQ(3, layout->count());
    EXPECT_EQ(nullptr, layout->takeAt(3));
    EXPECT_EQ(3, layout->count());
    EXPECT_EQ(Qt::Horizontal, layout->expandingDirections());
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->minimumSize(), layout->sizeHint());
}

TEST(FlowLayoutGeometry, InsertWidgetPlacesAtTheIndexClampedToTheEnds)
{
    QWidget host;
    auto* layout = new CFlowLayout(&host, 0, 0, 0);
    auto* a = new Tile(10, 10);
    auto* b = new Tile(10, 10);
    auto* c = new Tile(10, 10);
    auto* d = new Tile(10, 10);
    layout->InsertWidget(5, a);  // past the end: appended
    layout->InsertWidget(-3, b); // before the start: first
    layout->InsertWidget(1, c);
    // Index 3 equals the count at this point, so d is appended. The order grows as a; b a; b c a;
    // b c a d.
    layout->InsertWidget(3, d);
    ASSERT_EQ(4, layout->count());
    EXPECT_EQ(b, layout->itemAt(0)->widget());
    EXPECT_EQ(c, layout->itemAt(1)->widget());
    EXPECT_EQ(a, layout->itemAt(2)->widget());
    EXPECT_EQ(d, layout->itemAt(3)->widget());
    EXPECT_EQ(&host, d->parentWidget());
    // A spacing of -1 makes the getter ask the host's style for its metric.
    layout->SetHorizontalSpacing(-1);
    EXPECT_EQ(host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host),
              layout->HorizontalSpacing());
}

} // namespace
