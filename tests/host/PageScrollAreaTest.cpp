// The host window's page holder: a page larger than the window is scrolled, not squeezed, and
// whatever takes the focus on the page is brought into view, also inside the page's own
// scroll areas (as the schedule editors' Save and Next at 1024 x 768).
#include "PageScrollArea.h"

#include "GuiWait.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Whether the widget is seen in its window: inside the viewport of every scroll area it lies in.
bool InView(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(w))
            continue;
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (!area->viewport()->rect().contains(at))
            return false;
    }
    return true;
}

// A window of 800 x 600 over a page of at least 1300 x 900: the page's editor is a scroll area
// of its own holding a fixed 1600-pixel form with a name field and Save at its right end; Next
// lies at the page's bottom right.
struct Window {
    QWidget window;
    CPageScrollArea* pages = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* save = nullptr;
    QPushButton* next = nullptr;

    Window()
    {
        window.resize(800, 600);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        pages = new CPageScrollArea(&window);
        outer->addWidget(pages);
        auto* page = new QWidget;
        page->setMinimumSize(1300, 900);
        auto* column = new QVBoxLayout(page);
        auto* editorArea = new QScrollArea(page);
        editorArea->setObjectName(QStringLiteral("editorArea"));
        editorArea->setWidgetResizable(true);
        auto* form = new QWidget;
        form->setFixedSize(1600, 120);
        auto* label = new QLabel(QStringLiteral("&Name:"), form);
        label->move(10, 10);
        name = new QLineEdit(form);
        name->setGeometry(1300, 10, 150, 24);
        label->setBuddy(name);
        save = new QPushButton(QStringLiteral("Save"), form);
        save->setGeometry(1500, 10, 80, 24);
        editorArea->setWidget(form);
        column->addWidget(editorArea);
        column->addStretch(1);
        auto* bottom = new QHBoxLayout;
        bottom->addStretch(1);
        next = new QPushButton(QStringLiteral("Next"), page);
        bottom->addWidget(next);
        column->addLayout(bottom);
        pages->setWidget(page);
        window.show();
        window.activateWindow();
    }
};

TEST(PageScrollAreaTest, APageLargerThanTheWindowScrollsAndKeepsItsSize)
{
    Window w;
    ASSERT_TRUE(DoorwardTest::WaitUntil([&w] { return w.window.isActiveWindow(); }));
    EXPECT_EQ(w.window.size(), QSize(800, 600)) << "the window does not grow for its page";
    EXPECT_GE(w.pages->widget()->width(), 1300);
    EXPECT_GE(w.pages->widget()->height(), 900);
    EXPECT_TRUE(w.pages->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(w.pages->verticalScrollBar()->isVisible());
    EXPECT_FALSE(InView(w.save));
    EXPECT_FALSE(InView(w.next));
}

TEST(PageScrollAreaTest, AWidgetTakingTheFocusIsScrolledIntoView)
{
    struct Road {
        const char* name;
        std::function<void(Window&)> focus;
        std::function<QWidget*(Window&)> target;
    };
    const std::vector<Road> roads = {
        {"the field's mnemonic", [](Window& w) { QTest::keyClick(&w.window, Qt::Key_N, Qt::AltModifier); },
         [](Window& w) -> QWidget* { return w.name; }},
        {"Tab from the field to Save",
         [](Window& w) {
             QTest::keyClick(&w.window, Qt::Key_N, Qt::AltModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         },
         [](Window& w) -> QWidget* { return w.save; }},
        {"the page's own call", [](Window& w) { w.next->setFocus(Qt::OtherFocusReason); },
         [](Window& w) -> QWidget* { return w.next; }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Window w;
        ASSERT_TRUE(DoorwardTest::WaitUntil([&w] { return w.window.isActiveWindow(); }));
        QWidget* target = road.target(w);
        ASSERT_FALSE(InView(target));
        road.focus(w);
        EXPECT_EQ(QApplication::focusWidget(), target);
        EXPECT_TRUE(InView(target));
        EXPECT_EQ(w.window.size(), QSize(800, 600));
    }
}

} // namespace
