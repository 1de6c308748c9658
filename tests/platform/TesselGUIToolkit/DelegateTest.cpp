#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/MoreRightPixmapDelegate.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/TreeViewWithRightPixmapDelegate.h"

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "ToolkitFixture.h"

using namespace TesselGUIToolkit;

namespace {

QPixmap Solid(const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

// Counts the pixels of a rectangle that are much darker than the white background.
int DarkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// A delegate that lays its pixmaps out wider and records what reaches PaintOther.
class CWideDelegate : public CMoreRightPixmapDelegate {
public:
    explicit CWideDelegate(CAbstractItemView* view) : CMoreRightPixmapDelegate(view)
    {
        m_nPixmapSpacing = 6;
        m_nRightMargin = 10;
    }
    mutable int painted = 0;
    mutable CStyleOptionViewItemV5 last;

protected:
    void PaintOther(QPainter*, const CStyleOptionViewItemV5& option, const QModelIndex&) const override
    {
        ++painted;
        last = option;
    }
};

class DelegateTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        auto* cell = new QStandardItem("Front door with a long name");
        cell->setData(Solid(Qt::red, 10), IconRole1);
        cell->setData(Solid(Qt::blue, 12), IconRole3);
        cell->setData("Edit", IconHintRole1);
        cell->setData("Delete", IconHintRole3);
        m_model.appendRow(cell);
        m_view.setModel(&m_model);
        m_view.setColumnWidth(0, 240);
        m_view.resize(300, 120);
        QPalette palette = m_view.palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        m_view.setPalette(palette);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    QImage Shot() { return m_view.viewport()->grab().toImage(); }
    QModelIndex Cell() { return m_model.index(0, 0); }

    QStandardItemModel m_model;
    CTableView m_view;
};

TEST_F(DelegateTest, PixmapsAreDrawnWhereTheViewReportsThemAndClicksFindThem)
{
    const QRect red = m_view.IconRect(Cell(), IconRole1);
    const QRect blue = m_view.IconRect(Cell(), IconRole3);
    ASSERT_EQ(red.size(), QSize(10, 10));
    ASSERT_EQ(blue.size(), QSize(12, 12));
    EXPECT_LT(red.right(), blue.left()); // the last role rightmost
    EXPECT_TRUE(m_view.IconRect(Cell(), IconRole2).isEmpty());
    const QImage image = Shot();
    EXPECT_EQ(QColor(image.pixel(red.center())), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(blue.center())), QColor(Qt::blue));
    EXPECT_EQ(m_view.IconHintAt(blue.center()), "Delete");
    EXPECT_EQ(m_view.IconHintAt(red.center()), "Edit");
    EXPECT_EQ(m_view.IconHintAt(QPoint(red.left() - 30, red.center().y())), "");

    QSignalSpy clicked(&m_view, static_cast<void (CAbstractItemView::*)(const QModelIndex&, CItemDataRole)>(
                                    &CAbstractItemView::SignalClicked));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, Qt::NoModifier, blue.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(1).value<CItemDataRole>(), IconRole3);
}

TEST_F(DelegateTest, TheIconLayoutRoleDecidesWhetherTheTextIsDrawn)
{
    const QRect cell = m_view.visualRect(Cell());
    const QRect textArea(cell.left() + 2, cell.top() + 2, m_view.IconRect(Cell(), IconRole1).left() - cell.left() - 8,
                         cell.height() - 4);
    struct Case {
        const char* name;
        QVariant layout;
        bool text;
    };
    const Case cases[] = {
        {"no layout: text and icons", QVariant(), true}, {"2: text and icons", 2, true}, {"1: icons only", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_model.item(0)->setData(c.layout, IconLayoutRole);
        const QImage image = Shot();
        EXPECT_EQ(DarkPixels(image, textArea) > 0, c.text);
        EXPECT_EQ(QColor(image.pixel(m_view.IconRect(Cell(), IconRole1).center())), QColor(Qt::red));
    }
}

TEST_F(DelegateTest, ASubclassMovesThePixmapsAndPaintsMoreWithTheGrid)
{
    auto* wide = new CWideDelegate(&m_view);
    m_view.setItemDelegate(wide);
    m_view.ShowGridLine(true);
    const QRect cell = m_view.visualRect(Cell());
    const QRect blue = m_view.IconRect(Cell(), IconRole3);
    const QRect red = m_view.IconRect(Cell(), IconRole1);
    EXPECT_EQ(blue.right(), cell.right() - 10);
    EXPECT_EQ(blue.left() - red.right() - 1, 6);
    const QImage image = Shot();
    EXPECT_EQ(QColor(image.pixel(blue.center())), QColor(Qt::blue));
    EXPECT_GT(wide->painted, 0);
    EXPECT_TRUE(wide->last.bShowGridLine);
    EXPECT_FALSE(wide->last.bShowColumnLine);
    EXPECT_EQ(wide->last.mapColumnWidth.value(0), 240);
}

TEST(DelegateSizeTest, HintSizeAndPixmapWidth)
{
    QStandardItemModel model;
    auto* cell = new QStandardItem("x");
    model.appendRow(cell);
    QStyleOptionViewItem option;
    CTableDelegate table;
    const QSize plain = table.sizeHint(option, model.index(0, 0));
    table.SetHintSize(QSize(0, 23));
    EXPECT_EQ(table.sizeHint(option, model.index(0, 0)), QSize(plain.width(), 23));

    cell->setData(Solid(Qt::red, 30), IconRole2);
    CTreeViewWithRightPixmapDelegate tree;
    const QSize withPixmap = tree.sizeHint(option, model.index(0, 0));
    EXPECT_GE(withPixmap.height(), 30);
    EXPECT_EQ(withPixmap.width(), plain.width() + 30 + tree.m_nPixmapSpacing + tree.m_nRightMargin);
}

} // namespace
