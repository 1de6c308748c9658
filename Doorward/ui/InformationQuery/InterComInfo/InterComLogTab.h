#pragma once

#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QDateTimeEdit;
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

} // namespace InterComLogTab
} // namespace Doorward
