#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"

#include "ui/Common/HeaderFit.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"

#include <QBrush>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QWidget>

namespace Doorward {
namespace InterComLogTab {

namespace {
// The header alignment of the log tables, centred.
constexpr int kHeaderAlignment = 129;
} // namespace

TesselGUIToolkit::CTreeViewModel* CreateModel(QWidget* tab, const std::vector<const char*>& headers, int actionColumn)
{
    auto* model = new TesselGUIToolkit::CTreeViewModel(tab);
    const int count = static_cast<int>(headers.size());
    model->insertColumns(0, count);
    for (int c = 0; c < count; ++c) {
        model->setHeaderData(c, Qt::Horizontal, tab->metaObject()->tr(headers[c], nullptr), Qt::DisplayRole);
        model->setHeaderData(c, Qt::Horizontal, kHeaderAlignment, Qt::TextAlignmentRole);
    }
    if (actionColumn >= 0)
        model->setHeaderData(actionColumn, Qt::Horizontal, QBrush(Qt::black), Qt::ForegroundRole);
    return model;
}

void AttachModel(TesselGUIToolkit::CTreeViewModel* model, TesselGUIToolkit::CMultiPageTableView* table,
                 TesselGUIToolkit::CLocationViewWidget* search, int sortColumn)
{
    table->SetModel(model);
    WidenSectionsToTitles(table->GetTableView()->header());
    table->SetSortingEnabled(true, 0);
    table->GetTableView()->sortByColumn(sortColumn, Qt::DescendingOrder);
    search->SetView(table->GetTableView());
    WidenColumnsToContents(table->GetTableView());
}

bool ReadSpan(QWidget* tab, const QDateTimeEdit* start, const QDateTimeEdit* end, int64_t& begin, int64_t& finish)
{
    begin = start->dateTime().toSecsSinceEpoch();
    finish = end->dateTime().toSecsSinceEpoch();
    if (finish > begin)
        return true;
    InterComLogCSV::ShowNotice(
        tab, tab->metaObject()->tr("The start time can't be later than or equal to end time.", nullptr));
    return false;
}

void ResetSpan(QDateTimeEdit* start, QDateTimeEdit* end)
{
    const QDate today = QDate::currentDate();
    start->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    end->setDateTime(QDateTime(today, QTime(23, 59, 59)));
}

void SetOperRight(bool enable, TesselGUIToolkit::CPushButton* query, TesselGUIToolkit::CPushButton* reset,
                  TesselGUIToolkit::CPushButton* exportButton)
{
    exportButton->setEnabled(enable);
    query->setEnabled(enable);
    reset->setEnabled(enable);
}

QString TimeText(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace InterComLogTab
} // namespace Doorward
