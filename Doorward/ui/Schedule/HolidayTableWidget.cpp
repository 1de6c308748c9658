/*
 * Edits a holiday list through rows of live widgets. Showing a page builds date editors and a day
 * scene per row from the list; reading back copies the widgets' values into the list, so page
 * changes and deletions read back before the rows are rebuilt. One floating time frame serves all
 * the rows: a segment change in a scene places the frame and selects that scene, and finishing the
 * edit sends the times to the selected scene. A rebuild needs the old scene pointers dropped
 * before the new rows are made, because making a row stores its scene.
 */
#include "ui/Schedule/HolidayTableWidget.h"
#include "ui/MainFrame/ModuleFont.h"

#include "ui/Schedule/HolidayTableDelegate.h"
#include "ui/Schedule/ScheduleFormParts.h"

#include "TesselGUIToolkit/GraphicsView.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "TesselGUIToolkit/YearMonthDayEdit.h"

#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QStyle>

namespace Doorward {

using TesselGUIToolkit::ScheduleDayScene;
using TesselGUIToolkit::stuHolidayData;

namespace {
// These object names are the link between building a row and reading it back: the cells are
// searched by them, so a name must be the same on both sides or the row's edits are not found.
const char* const kStartDateName = "StartYMDDate";
const char* const kStopDateName = "StopYMDDate";
const char* const kSceneName = "ScheduleDayScene";
const QDate kMinimumDate(1970, 1, 1);
// Headers that fit their fixed columns.
void ShrinkHeaderFont(QHeaderView* header)
{
    header->setFont(ScaledFont(header->font(), 0.85));
}
} // namespace

// The module's picture of an operation where the images are installed, the style's own
// otherwise, so that the operations can always be seen.
QPixmap CHolidayTableWidget::OperationPixmap(const char* file, int standard) const
{
    const QPixmap pixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/") +
                         QString::fromLatin1(file));
    return pixmap.isNull() ? style()->standardIcon(static_cast<QStyle::StandardPixmap>(standard)).pixmap(16, 16)
                           : pixmap;
}

CHolidayTableWidget::CHolidayTableWidget(QWidget* parent) : TesselGUIToolkit::CTableWidget(parent)
{
    setItemDelegate(new CHolidayTableDelegate(this));
    ShowColumnLine(true);
    ShowGridLine(true);
    SetHeaderLabels({tr("Serial No."), tr("Start Date"), tr("End Date"), tr("Period"), tr("Operation")});
    ShrinkHeaderFont(header());
    Clear();
    FillEmptyRows();
    const int widths[] = {70, 100, 100, 302, 80};
    for (int column = 0; column < 5; ++column) {
        setColumnWidth(column, widths[column]);
        header()->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    // The cast picks the SignalClicked overload that also carries the item role, which tells the
    // three operation icons of one cell apart.
    connect(
        this,
        static_cast<void (TesselGUIToolkit::CAbstractItemView::*)(const QModelIndex&, TesselGUIToolkit::CItemDataRole)>(
            &TesselGUIToolkit::CAbstractItemView::SignalClicked),
        this, &CHolidayTableWidget::OnItemClicked);
    // A single frame, child of the table, is moved to whichever row is being edited; it must exist
    // before SetEditable or ResetTable runs, as both use it unchecked.
    m_pScheduleTimeFrame = new TesselGUIToolkit::CScheduleTimeFrame(this);
    m_pScheduleTimeFrame->setEnabled(true);
    m_pScheduleTimeFrame->hide();
    connect(m_pScheduleTimeFrame, &TesselGUIToolkit::CScheduleTimeFrame::SignalEditingFinished, this,
            &CHolidayTableWidget::OnScheduleTimeEditFinished);
    // Provides the eight empty slots that SetHolidayRow checks its row against; without them a row
    // would get its date cells but no time strip or icons.
    ResetDayScenes();
}

CHolidayTableWidget::~CHolidayTableWidget() = default;

void CHolidayTableWidget::FillEmptyRows()
{
    while (GetRowCount() < kPageRows)
        AddBottomLevelItem();
}

QVector<stuHolidayData>& CHolidayTableWidget::GetHolidayDatas()
{
    // The caller gets a reference to the live list, not a copy. Changes made through it to the
    // visible rows do not reach the widgets, and the next read-back overwrites their dates and
    // segments.
    UpdateCurrentPageData();
    return m_vecHolidayDatas;
}

void CHolidayTableWidget::SetHolidayDatas(const QVector<stuHolidayData>& datas)
{
    // The page flag and the widgets stay as they were, so ShowCurrentPage has to follow before
    // anything reads back; otherwise the old cells would be written over the new entries.
    m_vecHolidayDatas = datas;
}

void CHolidayTableWidget::ResetTable()
{
    // Returns to the first page with an empty list. Unlike ClearTable it adds no blank rows, so
    // the table has none until a page is shown.
    m_bFirstPage = true;
    m_vecHolidayDatas.clear();
    ResetDayScenes();
    m_pScheduleTimeFrame->hide();
    Clear();
}

void CHolidayTableWidget::ClearTable()
{
    // Drops the row widgets but not the list: unread edits are lost here, so callers that want
    // them call UpdateCurrentPageData first.
    Clear();
    FillEmptyRows();
}

void CHolidayTableWidget::ResetDayScenes()
{
    m_vecDayScenes.clear();
    // The vector keeps one slot per visible row even when no scene exists. Call this before the
    // rows are filled, since afterwards it would forget the new scenes.
    m_vecDayScenes.fill(nullptr, kPageRows);
}

void CHolidayTableWidget::SetEditable(bool bEditable)
{
    // The flag blocks the operation icons in OnItemClicked, while the time frame is disabled
    // directly.
    m_bEditable = bEditable;
    m_pScheduleTimeFrame->setEnabled(bEditable);
}

void CHolidayTableWidget::SetDialogMode(bool bDialogMode)
{
    m_bDialogMode = bDialogMode;
}

ScheduleDayScene* CHolidayTableWidget::GetDayScene(int row) const
{
    // Null covers both a row outside the page and a blank row; the QPointer also turns null by
    // itself when the row's widgets are destroyed.
    return row >= 0 && row < m_vecDayScenes.size() ? m_vecDayScenes[row].data() : nullptr;
}

QWidget* CHolidayTableWidget::DateCell(const QDate& date, const char* name)
{
    auto* edit = new TesselGUIToolkit::CYearMonthDayEdit(date, this);
    edit->setObjectName(QString::fromLatin1(name));
    // A whole date fits the narrow column beside the calendar button.
    edit->setFont(ScaledFont(edit->font(), 0.7));
    edit->setMinimumDate(kMinimumDate);
    auto* container = new QWidget;
    container->setFixedSize(100, 45);
    auto* layout = new QGridLayout(container);
    layout->setContentsMargins(2, 5, 2, 5);
    layout->addWidget(edit);
    return container;
}

void CHolidayTableWidget::SetHolidayRow(int row, const QString& serialNo, const stuHolidayData& holiday, bool append)
{
    // The row is the position on the page, not in the list: entry 10 of the list is row 2 of the
    // second page and shows serial number 11.
    SetText(row, 0, serialNo);
    SetItemWidget(row, 1, DateCell(holiday.dateStart, kStartDateName));
    SetItemWidget(row, 2, DateCell(holiday.dateEnd, kStopDateName));
    if (row < 0 || row >= m_vecDayScenes.size())
        return;

    auto* container = new QWidget;
    container->setFixedSize(300, 45);
    auto* containerLayout = new QGridLayout(container);
    containerLayout->setContentsMargins(0, 5, 0, 5);
    auto* strip = new QWidget(container);
    strip->setObjectName(QStringLiteral("ScheduleOuter"));
    strip->setFixedSize(300, 30);
    // The strip's picture where the module's images are installed; a plain strip otherwise.
    const QString background =
        QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/ScheduleBackup_Holiday.png");
    strip->setStyleSheet(
        QFile::exists(background)
            ? QStringLiteral("border: none; border-image: none; background-image: url(%1);").arg(background)
            : QStringLiteral("border: none; border-image: none; background-color: #e6e9ee;"));
    auto* stripLayout = new QGridLayout(strip);
    // The margins leave exactly the size of the view: 300 - 4 - 4 = 292 wide and 30 - 17 - 3 = 10
    // high.
    stripLayout->setContentsMargins(4, 17, 4, 3);
    auto* scene = new ScheduleDayScene(0, 0, 292, 10, strip);
    scene->SetEnableEdit(true);
    scene->setObjectName(QString::fromLatin1(kSceneName));
    for (const TesselGUIToolkit::ScheduleData& segment : holiday.vecSchedule) {
        // A segment that starts and ends at the same time covers nothing, so it gets no item; once
        // the page is read back, it is gone from the list too.
        if (segment.timeStart != segment.timeEnd)
            scene->AddTimeItem(segment.timeStart, segment.timeEnd, segment.enumType, 0);
    }
    // A holiday's day goes to the controllers as a week plan's day does, with the same limit
    // on what the operator draws; set after loading, so a stored day shows every segment.
    scene->SetMaxTimeItems(ScheduleForm::kMaxDaySegments);
    m_vecDayScenes[row] = scene;
    auto* view = new TesselGUIToolkit::CGraphicsView(scene, nullptr);
    view->setFixedSize(292, 10);
    stripLayout->addWidget(view);
    containerLayout->addWidget(strip);
    SetItemWidget(row, 3, container);
    // Every scene on the page listens to the table's delete signal. Qt drops these connections
    // when a scene is destroyed, so rebuilding a page leaves none behind.
    connect(this, &CHolidayTableWidget::SignalDeleteSelectItem, scene, &ScheduleDayScene::DeleteSelectItem);
    connect(scene, &ScheduleDayScene::SignalTimeItemChange, this, &CHolidayTableWidget::OnTimeItemChange);
    connect(scene, &ScheduleDayScene::SignalScenceSelect, this, &CHolidayTableWidget::OnSceneSelectChaned);

    auto* model = qobject_cast<TesselGUIToolkit::CTreeViewModel*>(this->model());
    if (!model)
        return;
    TesselGUIToolkit::CTreeViewItem* item = GetItemFromIndex(GetIndex(row, 4));
    if (!item)
        return;
    item->SetData(4, TesselGUIToolkit::IconRole1, OperationPixmap("Delete.png", QStyle::SP_DialogCancelButton));
    item->SetData(4, TesselGUIToolkit::IconHintRole1, tr("Delete the Selected TimeSection"));
    item->SetData(4, TesselGUIToolkit::IconRole2, OperationPixmap("empty.png", QStyle::SP_DialogResetButton));
    item->SetData(4, TesselGUIToolkit::IconHintRole2, tr("Clear All TimeSection"));
    item->SetData(4, TesselGUIToolkit::IconRole3, OperationPixmap("DeletePlan.png", QStyle::SP_TrashIcon));
    item->SetData(4, TesselGUIToolkit::IconHintRole3, tr("Delete Holiday"));
    update(GetIndex(row, 4));
    // Only a newly added holiday is appended. ShowCurrentPage passes false because its entries are
    // already in the list, and appending would duplicate them.
    if (append)
        m_vecHolidayDatas.append(holiday);
}

void CHolidayTableWidget::ShowCurrentPage()
{
    // Builds from the list alone. With 11 entries the first page shows entries 0 to 7 and the
    // second shows entries 8 to 10 as numbers 9 to 11; unused rows stay blank.
    ClearTable();
    const int n = m_vecHolidayDatas.size();
    if (m_bFirstPage) {
        for (int i = 0; i < qMin(n, kPageRows); ++i)
            SetHolidayRow(i, QString::number(i + 1), m_vecHolidayDatas[i], false);
    } else if (n > kPageRows) {
        for (int i = 0; kPageRows + i < n; ++i)
            SetHolidayRow(i, QString::number(i + kPageRows + 1), m_vecHolidayDatas[kPageRows + i], false);
    }
}

void CHolidayTableWidget::UpdateCurrentPageData()
{
    const int n = m_vecHolidayDatas.size();
    const int offset = m_bFirstPage ? 0 : kPageRows;
    const int count = m_bFirstPage ? n : n - kPageRows;
    // Blank rows beyond the list are not read. On the second page with 11 entries, count is 3, so
    // rows 0 to 2 go back to entries 8 to 10.
    const int rows = qMin(GetRowCount(), count);
    for (int r = 0; r < rows; ++r) {
        stuHolidayData holiday;
        QWidget* startCell = GetItemWidget(r, 1);
        QWidget* stopCell = GetItemWidget(r, 2);
        QWidget* periodCell = GetItemWidget(r, 3);
        // A row without its cells ends the read-back: rows before it are already stored, and the
        // rest keep their list values.
        if (!startCell || !stopCell || !periodCell)
            return;
        auto* start = startCell->findChild<TesselGUIToolkit::CYearMonthDayEdit*>(QString::fromLatin1(kStartDateName));
        auto* stop = stopCell->findChild<TesselGUIToolkit::CYearMonthDayEdit*>(QString::fromLatin1(kStopDateName));
        const QList<ScheduleDayScene*> scenes =
            periodCell->findChildren<ScheduleDayScene*>(QString::fromLatin1(kSceneName));
        if (!start || !stop || scenes.size() != 1)
            return;
        holiday.dateStart = start->date();
        holiday.dateEnd = stop->date();
        // The segments in the scene's stacking order, as they were added or drawn.
        for (QGraphicsItem* item : scenes.first()->items(Qt::AscendingOrder)) {
            // The type check is what makes the static_cast below valid, since a scene may hold
            // other kinds of items.
            if (item->type() != TesselGUIToolkit::ScheduleTimeItem::Type)
                continue;
            const auto* segment = static_cast<const TesselGUIToolkit::ScheduleTimeItem*>(item);
            QTime begin;
            QTime end;
            segment->GetGeometry(begin, end);
            holiday.vecSchedule.emplace_back(begin, end, segment->GetItemType(), 0);
        }
        // The widgets do not carry the identifiers or the index, so these are taken over from the
        // old entry; without this, an edited holiday would lose its link to its stored record.
        const stuHolidayData& old = m_vecHolidayDatas[offset + r];
        holiday.strGuid = old.strGuid;
        holiday.strGroupGuid = old.strGroupGuid;
        holiday.nIndex = old.nIndex;
        m_vecHolidayDatas[offset + r] = holiday;
    }
}

void CHolidayTableWidget::OnAddHoliday()
{
    const int n = m_vecHolidayDatas.size();
    if (n >= kMaxHolidays)
        return;
    // Below eight entries the new row follows the last one. With 8 entries the new one becomes row
    // 0 of the second page, number 9; with 10 it becomes row 2, number 11.
    int row = n;
    if (n >= kPageRows) {
        row = n - kPageRows;
        if (n == kPageRows) {
            // Must run while the flag still says first page, because the flag decides which
            // entries the visible rows are written to.
            UpdateCurrentPageData();
            ClearTable();
            m_bFirstPage = false;
            m_pScheduleTimeFrame->hide();
            ResetDayScenes();
        }
        // The second page already has entries but is not showing, so it has to be built before the
        // new row is put after them.
        if (m_bFirstPage && n > kPageRows) {
            UpdateCurrentPageData();
            m_bFirstPage = false;
            m_pScheduleTimeFrame->hide();
            ResetDayScenes();
            ShowCurrentPage();
        }
    }
    SetHolidayRow(row, QString::number(n + 1), stuHolidayData(), true);
}

void CHolidayTableWidget::OnNextHolidays()
{
    // With eight entries or fewer there is no second page. On the second page itself the call just
    // reads back and redraws.
    if (m_vecHolidayDatas.size() <= kPageRows)
        return;
    UpdateCurrentPageData();
    m_bFirstPage = false;
    m_pScheduleTimeFrame->hide();
    ResetDayScenes();
    ShowCurrentPage();
}

void CHolidayTableWidget::OnPreHolidays()
{
    if (m_bFirstPage)
        return;
    // The flag changes after this read-back; flipping it earlier would write the second page's
    // rows over entries 0 to 7.
    UpdateCurrentPageData();
    m_pScheduleTimeFrame->hide();
    ResetDayScenes();
    m_bFirstPage = true;
    ShowCurrentPage();
}

void CHolidayTableWidget::OnItemClicked(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumTypeRole)
{
    if (!m_bEditable || !qobject_cast<TesselGUIToolkit::CTreeViewModel*>(model()))
        return;
    switch (enumTypeRole) {
    case TesselGUIToolkit::IconRole1:
        DeleteSelectedTimeSection(miIndex);
        break;
    case TesselGUIToolkit::IconRole2:
        ClearTimeSections(miIndex);
        break;
    case TesselGUIToolkit::IconRole3:
        DeleteHoliday(miIndex);
        break;
    default:
        break;
    }
}

ScheduleDayScene* CHolidayTableWidget::SceneLeftOf(const QModelIndex& index) const
{
    // The icons are in column 4 and the strip in column 3, so the neighbouring cell holds the
    // scene. Blank rows have no cell there and give null.
    QWidget* cell = GetItemWidget(index.row(), index.column() - 1);
    if (!cell)
        return nullptr;
    const QList<ScheduleDayScene*> scenes = cell->findChildren<ScheduleDayScene*>(QString::fromLatin1(kSceneName));
    return scenes.size() == 1 ? scenes.first() : nullptr;
}

void CHolidayTableWidget::DeleteSelectedTimeSection(const QModelIndex& index)
{
    ScheduleDayScene* scene = SceneLeftOf(index);
    if (!scene)
        return;
    if (scene->IsSelected()) {
        // The frame goes first, as the segment it was editing is about to be deleted.
        m_pScheduleTimeFrame->hide();
        emit SignalDeleteSelectItem();
        scene->SetSelected(false);
        return;
    }
    TesselGUIToolkit::CWarningDlg::ShowMessageInfo(tr("Information"), tr("Please select a time duration!"), this,
                                                   QPixmap());
}

void CHolidayTableWidget::ClearTimeSections(const QModelIndex& index)
{
    ScheduleDayScene* scene = SceneLeftOf(index);
    if (!scene)
        return;
    scene->SetModify(true);
    scene->ClearTimeItems();
    m_pScheduleTimeFrame->hide();
}

void CHolidayTableWidget::DeleteHoliday(const QModelIndex& index)
{
    const int r = index.row();
    // Row 2 on the second page is entry 8 + 2 = 10. The check below also drops clicks on blank
    // rows.
    const int entry = m_bFirstPage ? r : kPageRows + r;
    if (r < 0 || entry >= m_vecHolidayDatas.size())
        return;
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Delete the selected items?"), this,
                                                        QPixmap()) != 1)
        return;
    // The visible edits of the other rows are kept: read them before the row goes.
    UpdateCurrentPageData();
    // The row and the entry go after the read-back, which relies on both still lining up.
    RemoveItem(r);
    m_vecHolidayDatas.remove(entry);
    ResetDayScenes();
    m_pScheduleTimeFrame->hide();
    // Deleting the ninth holiday leaves the second page empty, so the table falls back to the
    // first.
    if (m_vecHolidayDatas.size() == kPageRows && !m_bFirstPage)
        m_bFirstPage = true;
    ShowCurrentPage();
    // Sent last, so that receivers find the new list and page in place.
    emit SignalRemoveHoliday();
}

void CHolidayTableWidget::OnTimeItemChange(QTime start, QTime end, QPoint globalPos)
{
    auto* scene = qobject_cast<ScheduleDayScene*>(sender());
    if (!scene)
        return;
    // Selecting the scene here is what lets OnScheduleTimeEditFinished find where the edited times
    // belong.
    scene->SetSelected(true);
    const QList<QGraphicsView*> views = scene->views();
    // The view lies in the strip and the strip in the cell's container, hence two steps up;
    // another layer in SetHolidayRow would have to be counted here.
    QWidget* container =
        views.isEmpty() || !views.first()->parentWidget() ? nullptr : views.first()->parentWidget()->parentWidget();
    if (!container)
        return;
    const int x = mapFromGlobal(globalPos).x() - 68;
    const int y = container->mapTo(this, QPoint(0, 0)).y() - (m_bDialogMode ? 104 : 134);
    m_pScheduleTimeFrame->move(x, y);
    m_pScheduleTimeFrame->SetTimes(start, end, 0);
    m_pScheduleTimeFrame->raise();
    m_pScheduleTimeFrame->show();
    // Leaves the edited scene as the one selected, because the finished edit goes to the first
    // selected scene found.
    for (const QPointer<ScheduleDayScene>& other : m_vecDayScenes) {
        if (other && other != scene)
            other->SetSelected(false);
    }
    viewport()->update();
}

void CHolidayTableWidget::OnScheduleTimeEditFinished(QTime start, QTime end)
{
    for (const QPointer<ScheduleDayScene>& scene : m_vecDayScenes) {
        if (scene && scene->IsSelected()) {
            scene->ModifyTimeItemLastSelect(start, end, this, 0);
            return;
        }
    }
}

void CHolidayTableWidget::OnSceneSelectChaned(bool bSelected)
{
    auto* scene = qobject_cast<ScheduleDayScene*>(sender());
    // Handles just the loss of a selection; the frame has nothing left to edit then.
    if (bSelected || !scene)
        return;
    m_pScheduleTimeFrame->hide();
    scene->SetSelected(false);
}

} // namespace Doorward
