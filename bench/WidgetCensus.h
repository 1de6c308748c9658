// A count of the widgets under a window by their plain Qt kind (the nearest Qt class a widget
// derives from), so that a page and its bare side can be seen to build the same fixed widgets, and
// a dump of the tree (kind, class, object name, shown or hidden, size, text) to compare them by.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

namespace DoorwardBench {

// The nearest class of Qt's own (its name starts with Q) among the widget's classes.
inline const char* PlainKind(const QObject* object)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        const char* name = meta->className();
        if (name[0] == 'Q' && std::strchr(name, ':') == nullptr)
            return name;
    }
    return "?";
}

struct CensusCounts {
    QMap<QString, int> shown;
    QMap<QString, int> hidden;
    int total = 0;
};

// Every widget under `root` (itself included) by plain kind, shown (visible to the root) or not.
inline CensusCounts CountWidgets(QWidget& root)
{
    CensusCounts counts;
    QList<QWidget*> all = root.findChildren<QWidget*>();
    all.prepend(&root);
    for (QWidget* widget : all) {
        const QString kind = QString::fromLatin1(PlainKind(widget));
        if (widget == &root || widget->isVisibleTo(&root))
            ++counts.shown[kind];
        else
            ++counts.hidden[kind];
        ++counts.total;
    }
    return counts;
}

inline QString CensusText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return QStringLiteral("[%1 items] %2").arg(box->count()).arg(box->currentText());
    if (auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts.join(QLatin1Char('|'));
    }
    if (auto* stack = qobject_cast<const QStackedWidget*>(widget))
        return QStringLiteral("[%1 pages, at %2]").arg(stack->count()).arg(stack->currentIndex());
    if (auto* dates = qobject_cast<const QDateTimeEdit*>(widget))
        return dates->text();
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        const QAbstractItemModel* model = view->model();
        return model ? QStringLiteral("[%1x%2]").arg(model->rowCount()).arg(model->columnCount()) : QString();
    }
    if (auto* graphics = qobject_cast<const QGraphicsView*>(widget))
        return graphics->scene() ? QStringLiteral("[%1 items]").arg(graphics->scene()->items().size()) : QString();
    return QString();
}

// The tree under `root` into `out`, a line a widget, indented by depth.
inline void DumpWidgets(QWidget& root, std::FILE* out, int depth = 0)
{
    const QWidget* widget = &root;
    std::fprintf(out, "%*s%s %s '%s' %s %dx%d%s '%s'\n", depth * 2, "", PlainKind(widget),
                 widget->metaObject()->className(), qPrintable(widget->objectName()),
                 widget->isVisible() ? "shown" : (widget->isHidden() ? "hidden" : "unshown"), widget->width(),
                 widget->height(), widget->styleSheet().isEmpty() ? "" : " css",
                 qPrintable(CensusText(widget).left(60).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    for (QObject* child : root.children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            DumpWidgets(*w, out, depth + 1);
    }
}

// The counts on one line: "kind shown+hidden ...".
inline std::string CensusLine(const CensusCounts& counts)
{
    QMap<QString, int> kinds = counts.shown;
    for (auto it = counts.hidden.cbegin(); it != counts.hidden.cend(); ++it)
        kinds[it.key()];
    QStringList parts;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        parts << QStringLiteral("%1 %2+%3")
                     .arg(it.key())
                     .arg(counts.shown.value(it.key()))
                     .arg(counts.hidden.value(it.key()));
    return QStringLiteral("%1 widgets: ").arg(counts.total).toStdString() +
           parts.join(QStringLiteral(", ")).toStdString();
}

} // namespace DoorwardBench
