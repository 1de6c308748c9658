#pragma once

#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include <QSize>

class QDateTimeEdit;
class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace TesselGUIToolkit {
class CLocationViewWidget;
class CMultiPageTableView;
class CPushButton;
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

// The lower part of a tab's filter form, the same in every tab.
struct SpanForm {
    QDateTimeEdit* start = nullptr;
    QDateTimeEdit* end = nullptr;
    TesselGUIToolkit::CPushButton* reset = nullptr;
    TesselGUIToolkit::CLocationViewWidget* search = nullptr;
    TesselGUIToolkit::CPushButton* exportButton = nullptr;
    TesselGUIToolkit::CMultiPageTableView* table = nullptr;

    // Hands the widgets to the tab's members.
    void Take(QDateTimeEdit*& startOut, QDateTimeEdit*& endOut, TesselGUIToolkit::CPushButton*& resetOut,
              TesselGUIToolkit::CLocationViewWidget*& searchOut, TesselGUIToolkit::CPushButton*& exportOut,
              TesselGUIToolkit::CMultiPageTableView*& tableOut) const
    {
        startOut = start;
        endOut = end;
        resetOut = reset;
        searchOut = search;
        exportOut = exportButton;
        tableOut = table;
    }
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
// span starts no earlier than 1970 and ends at 23:59:59; texts are translated in context.
SpanForm BuildSpanForm(QWidget* tab, QVBoxLayout* outer, QGridLayout* grid, int row, const char* context,
                       const SpanFormNames& names);

} // namespace InterComLogTab
} // namespace Doorward
