#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTest>
#include <QTreeView>

namespace DoorwardTest {

// A left click on the row of that index as the operator makes it: the tree opened down to the
// row, the row scrolled into view, the click at the middle of its visual rectangle.
inline void ClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
    }
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// The button of that object name under the parent, clicked; false when there is none. A
// disabled button takes the click and does nothing, as on screen.
inline bool ClickButton(QWidget* parent, const char* objectName)
{
    auto* button = parent->findChild<QAbstractButton*>(QLatin1String(objectName));
    if (button == nullptr)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

} // namespace DoorwardTest
