/*
 * Turns edits in three kinds of line edit into filter and search signals, and lets one of them
 * find items in a view. CSearchLineEdit signals a text change and the Return key;
 * CLocationViewWidget listens to those two signals of its own base class and runs Locate. A change
 * searches from the top of the tree, while Return goes on after the last match.
 */
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/SearchLineEdit.h"

#include <QAbstractItemView>
#include <QAction>

namespace TesselGUIToolkit {

CFilterLineEdit::CFilterLineEdit(QWidget* parent) : CLineEdit(parent)
{
    setClearButtonEnabled(true);
    // textChanged also fires for setText() and clear(), not just for typing. On an emptied field
    // the filter signal goes out before the clear signal.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        emit SignalFilterChanged(text);
        if (text.isEmpty())
            emit SignalClearText();
    });
}

CFilterLineEdit::~CFilterLineEdit() = default;

CSearchLineEdit::CSearchLineEdit(QWidget* parent) : CLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CSearchLineEdit::SignalFilterChanged);
    connect(this, &QLineEdit::returnPressed, this, &CSearchLineEdit::SignalSearch);
}

CSearchLineEdit::~CSearchLineEdit() = default;

void CSearchLineEdit::ClearFilterText()
{
    clear();
}

void CSearchLineEdit::SetMaxLineEditLength(int length, QObject*)
{
    setMaxLength(length);
}

QString CSearchLineEdit::GetCurrentFilterText() const
{
    return text();
}

CLocationViewWidget::CLocationViewWidget(QWidget* parent) : CSearchLineEdit(parent)
{
    connect(this, &CSearchLineEdit::SignalFilterChanged, this, [this] { Locate(false); });
    connect(this, &CSearchLineEdit::SignalSearch, this, [this] { Locate(true); });
}

CLocationViewWidget::~CLocationViewWidget() = default;

void CLocationViewWidget::SetView(QAbstractItemView* view)
{
    m_pView = view;
    // The remembered match may belong to the former view's model, so the next search starts at the
    // top.
    m_current = QPersistentModelIndex();
}

void CLocationViewWidget::SetSignalConnectFlag(bool busy)
{
    // While this is set, Locate returns at once, so neither typing nor Return moves the view's
    // current item.
    m_bBusy = busy;
}
QModelIndex CLocationViewWidget::CurrentMatch() const
{
    return m_current;
}

void CLocationViewWidget::Locate(bool next)
{
    if (m_bBusy || !m_pView || !m_pView->model() || text().isEmpty())
        return;
    QAbstractItemModel* model = m_pView->model();
    // All items in display order, depth first.
    QModelIndexList items;
    // The invalid index stands for the root: it starts the walk but is not collected as an item.
    QModelIndexList stack{QModelIndex()};
    while (!stack.isEmpty()) {
        const QModelIndex parent = stack.takeLast();
        QModelIndexList children;
        for (int r = 0; r < model->rowCount(parent); ++r)
            children << model->index(r, 0, parent);
        // Pushed last to first because takeLast() pops from the end: A, B, C go on as C, B, A, so
        // A and its whole subtree come off before B.
        for (int i = children.size() - 1; i >= 0; --i)
            stack << children[i];
        if (parent.isValid())
            items << parent;
    }
    int start = 0;
    if (next && m_current.isValid()) {
        const int at = items.indexOf(QModelIndex(m_current));
        start = at < 0 ? 0 : at + 1;
    }
    // Goes round once. With 5 items and the last match at 3, start is 4 and the order is 4, 0, 1,
    // 2, 3, so a sole match is found again. With no items the body never runs, so the modulo never
    // divides by zero. If nothing matches, the old match and the view's current item stay.
    for (int k = 0; k < items.size(); ++k) {
        const QModelIndex& index = items[(start + k) % items.size()];
        if (index.data().toString().contains(text(), Qt::CaseInsensitive)) {
            m_current = index;
            m_pView->setCurrentIndex(index);
            m_pView->scrollTo(index);
            return;
        }
    }
}

} // namespace TesselGUIToolkit
