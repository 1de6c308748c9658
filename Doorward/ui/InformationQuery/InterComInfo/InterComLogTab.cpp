#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"

#include "ui/Common/HeaderFit.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/TableView.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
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

TesselGUIToolkit::CPushButton* FormButton(QWidget* tab, const char* context, const char* text, const char* name,
                                          QSize size)
{
    auto* button = new TesselGUIToolkit::CPushButton(QCoreApplication::translate(context, text), tab);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size);
    return button;
}

SpanForm BuildSpanForm(QWidget* tab, QVBoxLayout* outer, QGridLayout* grid, int row, const char* context,
                       const SpanFormNames& names)
{
    auto label = [&](const char* text, const char* name, int col) {
        AddLabel(tab, grid, context, text, name, row, col);
    };
    SpanForm form;
    label("Start Time:", names.startLabel, 0);
    form.start = new TesselGUIToolkit::CDateTimeEdit(tab);
    form.start->setObjectName(QStringLiteral("m_pdateStart"));
    grid->addWidget(form.start, row, 1);
    if (names.spacer)
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 2);
    label("End Time:", names.endLabel, 3);
    form.end = new TesselGUIToolkit::CDateTimeEdit(tab);
    form.end->setObjectName(QStringLiteral("m_pdateEnd"));
    grid->addWidget(form.end, row, 4);
    form.reset = FormButton(tab, context, "Reset", "m_pbtnReset");
    grid->addWidget(form.reset, row, 5);
    for (QDateTimeEdit* e : {form.start, form.end}) {
        e->setMinimumWidth(300);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    form.start->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    form.end->setTime(QTime(23, 59, 59));
    auto* line = new QFrame(tab);
    if (*names.line)
        line->setObjectName(QString::fromLatin1(names.line));
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, row + 1, 0, 1, 6);
    form.search = new TesselGUIToolkit::CLocationViewWidget(tab);
    form.search->setObjectName(QStringLiteral("m_pSearch"));
    grid->addWidget(form.search, row + 2, 4);
    form.exportButton = FormButton(tab, context, "Export", "m_pbtnExport", QSize(100, 24));
    form.exportButton->setEnabled(false);
    grid->addWidget(form.exportButton, row + 2, 5);
    form.table = new TesselGUIToolkit::CMultiPageTableView(tab);
    form.table->setObjectName(QString::fromLatin1(names.table));
    outer->addWidget(form.table, 1);
    return form;
}

QGridLayout* StartForm(QWidget* tab, QVBoxLayout*& outer)
{
    outer = new QVBoxLayout(tab);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    return grid;
}

void AddLabel(QWidget* tab, QGridLayout* grid, const char* context, const char* text, const char* name, int row,
              int col)
{
    auto* l = new QLabel(QCoreApplication::translate(context, text), tab);
    if (*name)
        l->setObjectName(QString::fromLatin1(name));
    grid->addWidget(l, row, col);
}

TypeFilter BuildTypeFilter(QWidget* tab, QGridLayout* grid, const char* context, const TypeFilterNames& names)
{
    auto combo = [&](const char* name, int col) {
        auto* c = new TesselGUIToolkit::CComboBox(tab);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(300);
        grid->addWidget(c, 0, col);
        return c;
    };
    TypeFilter filter;
    AddLabel(tab, grid, context, names.typeLabelText, names.typeLabel, 0, 0);
    filter.type = combo(names.type, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    AddLabel(tab, grid, context, "Device Type:", names.deviceTypeLabel, 0, 3);
    filter.deviceType = combo("m_pcbDeviceType", 4);
    filter.query = FormButton(tab, context, "Query", "m_pbtnQuery");
    grid->addWidget(filter.query, 0, 5);
    return filter;
}

void ChainFocus(std::initializer_list<QWidget*> filters, const SpanForm& form)
{
    std::vector<QWidget*> chain(filters);
    chain.insert(chain.end(), {form.query, form.start, form.end, form.reset, form.exportButton});
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void ResetTypeFilter(TesselGUIToolkit::CComboBox* type, TesselGUIToolkit::CComboBox* deviceType)
{
    type->setCurrentIndex(0);
    deviceType->setCurrentIndex(0);
}

} // namespace InterComLogTab
} // namespace Doorward
