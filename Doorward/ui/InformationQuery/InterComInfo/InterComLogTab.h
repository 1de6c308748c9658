#pragma once

#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "TesselGUIToolkit/AbstractItemView.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QSize>

class QDateTimeEdit;
class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace TesselGUIToolkit {
class CComboBox;
class CLocationViewWidget;
} // namespace TesselGUIToolkit

namespace Doorward {
namespace InterComLogTab {

// One column of an intercom log tab: its header (translated in the tab's context) and how one
// record fills its cell. An action column holds a picture the operator clicks; its header is
// drawn black.
template <class R> struct Column {
    const char* header = nullptr;
    std::function<void(TesselGUIToolkit::CTreeViewItem& item, int column, const R& record)> fill;
    bool action = false;
};

// The headers of a table, in order.
template <class R> std::vector<const char*> Headers(const std::vector<Column<R>>& columns)
{
    std::vector<const char*> headers;
    for (const Column<R>& c : columns)
        headers.push_back(c.header);
    return headers;
}

// The index of the table's action column; -1 when it has none.
template <class R> int ActionColumn(const std::vector<Column<R>>& columns)
{
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].action)
            return static_cast<int>(c);
    return -1;
}

// A model of the tab with one column per header, centred, the action column's header black.
TesselGUIToolkit::CTreeViewModel* CreateModel(QWidget* tab, const std::vector<const char*>& headers, int actionColumn);

// Gives the model to the table, sortable, newest first by sortColumn, searched by search.
void AttachModel(TesselGUIToolkit::CTreeViewModel* model, TesselGUIToolkit::CMultiPageTableView* table,
                 TesselGUIToolkit::CLocationViewWidget* search, int sortColumn);

// The model's rows become one row per record, each cell filled by its column.
template <class R>
void ShowRecords(TesselGUIToolkit::CTreeViewModel* model, const std::vector<Column<R>>& columns,
                 const std::vector<R>& records)
{
    QList<TesselGUIToolkit::CTreeViewItem*> items;
    for (const R& r : records) {
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c].fill)
                columns[c].fill(*item, static_cast<int>(c), r);
        items << item;
    }
    model->Clear();
    if (!items.isEmpty())
        model->insertRows(0, items);
}

// The span the operator chose, in seconds; false, with the tab's notice, when it is empty or
// reversed.
bool ReadSpan(QWidget* tab, const QDateTimeEdit* start, const QDateTimeEdit* end, int64_t& begin, int64_t& finish);
// Today from 00:00:00 to 23:59:59.
void ResetSpan(QDateTimeEdit* start, QDateTimeEdit* end);
// The operator's right enables querying, resetting and exporting.
void SetOperRight(bool enable, TesselGUIToolkit::CPushButton* query, TesselGUIToolkit::CPushButton* reset,
                  TesselGUIToolkit::CPushButton* exportButton);
// A time as the tabs show it, "yyyy-MM-dd hh:mm:ss".
QString TimeText(int64_t seconds);

// The save dialog's answer a test sets for the tab class Tab (empty for cancel).
template <class Tab> std::function<QString()>& SaveFileHook()
{
    static std::function<QString()> hook;
    return hook;
}

// A button of a tab's filter form: its text translated in the form's context, its object name
// and its fixed size.
TesselGUIToolkit::CPushButton* FormButton(QWidget* tab, const char* context, const char* text, const char* name,
                                          QSize size = QSize(100, 30));

// The widgets of a tab's form that every log tab has: its Query button (made by the tab, beside
// its own filters) and the lower part of the form, the same in every tab.
struct SpanForm {
    TesselGUIToolkit::CPushButton* query = nullptr;
    QDateTimeEdit* start = nullptr;
    QDateTimeEdit* end = nullptr;
    TesselGUIToolkit::CPushButton* reset = nullptr;
    TesselGUIToolkit::CLocationViewWidget* search = nullptr;
    TesselGUIToolkit::CPushButton* exportButton = nullptr;
    TesselGUIToolkit::CMultiPageTableView* table = nullptr;
};
// The object names of the span form's labels, line and table; an empty name is left unset.
struct SpanFormNames {
    const char* startLabel = "";
    const char* endLabel = "";
    const char* line = "";
    const char* table = "";
    bool spacer = true; // a stretch between the start and the end field
};
// Builds, at row of grid: "Start Time:" and its field, "End Time:" and its field, Reset; a line
// below; then the search field and Export (disabled), and the table under the grid in outer. The
// span starts no earlier than 1970 and ends at 23:59:59; texts are translated in context. Query
// is left to the tab.
SpanForm BuildSpanForm(QWidget* tab, QVBoxLayout* outer, QGridLayout* grid, int row, const char* context,
                       const SpanFormNames& names);

// The start of a tab's form: the tab's outer layout with the filter grid at its top.
QGridLayout* StartForm(QWidget* tab, QVBoxLayout*& outer);
// A label of the filter form at (row, col): text translated in context; an empty name is left unset.
void AddLabel(QWidget* tab, QGridLayout* grid, const char* context, const char* text, const char* name, int row,
              int col);

// The first filter row of the call and open-door logs: a type and a device type, each a
// combo box behind its label, a stretch between them, and Query at the end.
struct TypeFilter {
    TesselGUIToolkit::CComboBox* type = nullptr;
    TesselGUIToolkit::CComboBox* deviceType = nullptr;
    TesselGUIToolkit::CPushButton* query = nullptr;
};
// The type label's text and the object names of the type's label and combo box and of the
// device type's label; an empty name is left unset.
struct TypeFilterNames {
    const char* typeLabelText;
    const char* typeLabel;
    const char* type;
    const char* deviceTypeLabel;
};
TypeFilter BuildTypeFilter(QWidget* tab, QGridLayout* grid, const char* context, const TypeFilterNames& names);
// Both combo boxes back at their first item.
void ResetTypeFilter(TesselGUIToolkit::CComboBox* type, TesselGUIToolkit::CComboBox* deviceType);

// The focus moves through the tab's filters in the given order, then Query, the span, Reset
// and Export.
void ChainFocus(std::initializer_list<QWidget*> filters, const SpanForm& form);

// Query, Reset and Export go to the tab's slots of those names.
template <class Tab> void ConnectButtons(Tab* tab, const SpanForm& form)
{
    QObject::connect(form.query, &QAbstractButton::clicked, tab, &Tab::OnSlotQuery);
    QObject::connect(form.reset, &QAbstractButton::clicked, tab, &Tab::OnSlotReset);
    QObject::connect(form.exportButton, &QAbstractButton::clicked, tab, &Tab::OnSlotExport);
}

// The tab's model, made once with the tab as parent and given to the form's table (see
// CreateModel and AttachModel); a change of its rows reaches the tab's OnSuorceRowsChanged.
template <class Tab, class R>
TesselGUIToolkit::CTreeViewModel* MakeModel(Tab* tab, const SpanForm& form, const std::vector<Column<R>>& columns,
                                            int sortColumn)
{
    auto* model = CreateModel(tab, Headers(columns), ActionColumn(columns));
    AttachModel(model, form.table, form.search, sortColumn);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, tab, &Tab::OnSuorceRowsChanged);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, tab, &Tab::OnSuorceRowsChanged);
    return model;
}

// A click on a cell's picture of the form's table reaches the tab's OnClickAction.
template <class Tab> void ConnectClicks(Tab* tab, const SpanForm& form)
{
    QObject::connect(form.table->GetTableView(),
                     qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                         &TesselGUIToolkit::CAbstractItemView::SignalClicked),
                     tab, &Tab::OnClickAction);
}

// A query's records, sorted newest first by their time, become the kept records and the table's
// rows (moved: the records may be large); Export follows their count.
template <class R, class Time>
void TakeRecords(std::vector<R>&& found, Time R::*time, std::vector<R>& kept, TesselGUIToolkit::CTreeViewModel* model,
                 const std::vector<Column<R>>& columns, const SpanForm& form)
{
    std::sort(found.begin(), found.end(), [time](const R& a, const R& b) { return a.*time > b.*time; });
    kept = std::move(found);
    ShowRecords(model, columns, kept);
    form.exportButton->setEnabled(!kept.empty());
}

// Clear: no rows and no kept records; Export keeps its state.
template <class R> void Clear(TesselGUIToolkit::CTreeViewModel* model, std::vector<R>& kept)
{
    model->Clear();
    kept.clear();
}

// The tab's export of the kept records through its CSV controller (made with the tab as owner);
// succeeded is translated in the tab's context.
template <class Controller, class Tab, class R>
void ExportRecords(Tab* tab, const char* succeeded, const std::vector<R>& kept)
{
    InterComLogCSV::ExportFromTab(tab, SaveFileHook<Tab>(), succeeded,
                                  [tab, &kept](const QString& path, QString& error) {
                                      Controller controller(tab);
                                      const bool ok = controller.Export(path, kept);
                                      error = controller.GetError();
                                      return ok;
                                  });
}

} // namespace InterComLogTab
} // namespace Doorward
