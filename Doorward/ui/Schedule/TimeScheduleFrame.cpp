/*
 * Builds a week editor from rows of a day button and a day bar, with one time edit shared by all
 * rows. When a bar reports a segment, its day becomes current and the time edit opens below it;
 * finished times go back to the current day's scene, which checks and applies them. The button,
 * scene and view vectors run in step, so one row index serves all three. A week is loaded into the
 * scenes and read back from them, and the modified state lives in the scenes as well.
 */
#include "ui/Schedule/TimeScheduleFrame.h"

#include "ui/Schedule/AuthModeText.h"
#include "ui/Schedule/TimeSchedlueGraphicsView.h"
#include "ui/Schedule/TimeScheduleDayScene.h"
#include "ui/Schedule/TimeScheduleItem.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace Doorward {

namespace {
const char* const kCurrentDayStyle = "color: rgb(88, 166, 220);border:none;";
const char* const kPlainDayStyle = "color:rgb(0, 0, 127);border:none;";
} // namespace

TimeScheduleFrame::TimeScheduleFrame(QWidget* parent) : QFrame(parent)
{
    RegisterTimeScheduleItemType();
    setMouseTracking(true);
    m_pLayout = new QFormLayout(this);
    m_pLayout->setHorizontalSpacing(0);
    m_pLayout->setVerticalSpacing(9);
    m_pLayout->setContentsMargins(8, 15, 50, 15);
    for (int i = 0; i < 7; ++i)
        AddDayRow(i);
    // Belongs to no layout, since OnTimeItemChange moves it by hand.
    m_pTimeEdit = new TesselGUIToolkit::CScheduleTimeFrame(this);
    m_pTimeEdit->setEnabled(true);
    m_pTimeEdit->SetDescVisible(true);
    m_pTimeEdit->hide();
    connect(m_pTimeEdit, &TesselGUIToolkit::CScheduleTimeFrame::SignalEditingFinished, this,
            &TimeScheduleFrame::OnScheduleTimeEditFinished);
}

TimeScheduleFrame::~TimeScheduleFrame() = default;

// Add this row before calling the setters for item count and steps: they loop over the rows that
// exist at that moment, and a new scene starts with its own defaults.
void TimeScheduleFrame::AddHolidayRow()
{
    AddDayRow(7);
}

void TimeScheduleFrame::AddDayRow(int iRow)
{
    auto* button = new QPushButton(this);
    m_vecDayBtn.append(button);
    // QLocale counts days from 1 for Monday to 7 for Sunday, so row 0 asks for day 1. Row 7 has no
    // weekday and gets a fixed text.
    if (iRow == 7)
        button->setText(QCoreApplication::translate("TimeScheduleFrame", "Holiday"));
    else
        button->setText(TesselGUIToolkit::GetGuiLocale().dayName(iRow + 1, QLocale::ShortFormat));
    button->setStyleSheet(QStringLiteral("qproperty-flat:true; border:none;"));
    connect(button, &QPushButton::clicked, this, &TimeScheduleFrame::OnBtnClickedDay);
    button->setFixedSize(50, 34);

    auto* labelCell = new QVBoxLayout;
    labelCell->addItem(new QSpacerItem(10, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
    labelCell->addWidget(button);
    auto* outer = new QWidget(this);
    outer->setObjectName(QStringLiteral("pScheduleOuter"));
    outer->setFixedSize(590, 43);
    outer->setStyleSheet(QStringLiteral(
        "border: none; border-image: none; "
        "background-image: url(:/Orvane/Doorward/Images/Doorward/Doorward/Schedule/ScheduleBackground.png);"));
    auto* grid = new QGridLayout(outer);
    // The margins leave exactly the bar's size: 590 - 9 - 5 = 576 wide and 43 - 26 - 3 = 14 high.
    // Scene and view use the same numbers, so one scene unit is one pixel; change them together.
    grid->setContentsMargins(9, 26, 5, 3);
    m_pLayout->setLayout(iRow, QFormLayout::LabelRole, labelCell);
    m_pLayout->setWidget(iRow, QFormLayout::FieldRole, outer);

    auto* scene = new TimeScheduleDayScene(QRectF(0, 0, 576, 14), outer);
    m_vecScene.append(scene);
    auto* view = new CTimeSchedlueGraphicsView(scene, nullptr);
    m_vecView.append(view);
    view->setFixedSize(576, 14);
    view->setStyleSheet(QStringLiteral("border: none"));
    view->SetBackgroundPixmap(
        QPixmap(QStringLiteral(":/TesselGUIToolkit/Schedule/Images/Schedule/ScheduleBackgroundScene.png")));
    // The layout makes the outer widget the view's parent, and OnTimeItemChange relies on that to
    // find the row's position.
    grid->addWidget(view);

    connect(scene, &TimeScheduleDayScene::SignalScenceSelect, this, &TimeScheduleFrame::OnSceneSelectChaned);
    connect(scene, &TimeScheduleDayScene::SignalTimeItemChange, this, &TimeScheduleFrame::OnTimeItemChange);
    // Goes to every row; a scene that is not the current day ignores it.
    connect(this, &TimeScheduleFrame::SignalDeleteSelectItem, scene, &TimeScheduleDayScene::OnDeleteSelectItem);
    connect(scene, &TimeScheduleDayScene::SignalTimeItemDeleteSelect, this, &TimeScheduleFrame::OnTimeItemDeleteSelect);
    connect(scene, &TimeScheduleDayScene::SignalSetSaveBtnEnable, this, &TimeScheduleFrame::SignalSetSaveBtnEnable);
    RegisterTimeScheduleItemType();
    connect(this, &TimeScheduleFrame::SignalTypeChange, scene, &TimeScheduleDayScene::OnTypeChange);
}

TimeScheduleDayScene* TimeScheduleFrame::GetDayScene(int iRow) const
{
    // Null for a row that does not exist, such as 7 before the holiday row is added.
    return iRow >= 0 && iRow < m_vecScene.size() ? m_vecScene[iRow] : nullptr;
}

QPushButton* TimeScheduleFrame::GetDayButton(int iRow) const
{
    return iRow >= 0 && iRow < m_vecDayBtn.size() ? m_vecDayBtn[iRow] : nullptr;
}

void TimeScheduleFrame::MarkDayButton(int iRow, bool bCurrent)
{
    // The row is not checked here; callers pass indexes from their own loops over the rows.
    QPushButton* button = m_vecDayBtn[iRow];
    QFont font = button->font();
    font.setUnderline(bCurrent);
    button->setStyleSheet(QString::fromLatin1(bCurrent ? kCurrentDayStyle : kPlainDayStyle));
    button->setObjectName(bCurrent ? QStringLiteral("SelectedDayBtn") : QString());
    button->setFont(font);
    // The object name keys style sheets; polish again so they apply at once.
    style()->unpolish(button);
    style()->polish(button);
}

// Finds the row by comparing the buttons with the sender, makes that day current and selects all
// its segments. The other rows lose their mark in the same pass, so one day at most stays current.
void TimeScheduleFrame::OnBtnClickedDay()
{
    for (int i = 0; i < m_vecDayBtn.size(); ++i) {
        TimeScheduleDayScene* scene = m_vecScene[i];
        if (m_vecDayBtn[i] == sender()) {
            m_iCurDay = i;
            MarkDayButton(i, true);
            const QList<TimeScheduleItem*> items = scene->TimeItems();
            for (TimeScheduleItem* item : items)
                item->setSelected(true);
            scene->SetSelected(true);
            // Tells listeners whether the day has any segment to act on, so an empty day reports
            // false although it is now current.
            emit SignalScenceSelected(!items.isEmpty());
        } else {
            MarkDayButton(i, false);
            // Only the day's flag is cleared here. Segments in that bar may stay selected, but a
            // delete request passes them by because their day is no longer current.
            scene->SetSelected(false);
        }
    }
    // The edit shows the times of one segment, while a click on a day picks the whole day.
    m_pTimeEdit->hide();
}

void TimeScheduleFrame::SelectDayScene(TimeScheduleDayScene* pScene)
{
    for (int i = 0; i < m_vecScene.size(); ++i) {
        TimeScheduleDayScene* scene = m_vecScene[i];
        if (scene == pScene) {
            scene->SetSelected(true);
            emit SignalScenceSelected(true);
            m_iCurDay = i;
            MarkDayButton(i, true);
        } else if (scene->IsSelected()) {
            // Only a day that carries the flag needs its button restyled; the rest are already
            // plain.
            scene->SetSelected(false);
            MarkDayButton(i, false);
        }
    }
}

void TimeScheduleFrame::OnTimeItemChange(QTime timeStart, QTime timeStop, QPoint ptMouse,
                                         TimeScheduleData::ScheduleItemType itemType)
{
    // The sender tells which day reported the segment; with no scene as sender nothing can be
    // placed.
    auto* scene = qobject_cast<TimeScheduleDayScene*>(sender());
    if (!scene)
        return;
    SelectDayScene(scene);
    emit SignalItemTypeChanged(itemType);
    const QPoint p = mapFromGlobal(ptMouse);
    int y = 0;
    // The height comes from the row and not from the mouse, so the edit opens at the same place
    // under a bar wherever it was pressed. For a row at y 100 it goes to 141, overlapping the 43
    // high row by 2 pixels.
    if (!scene->views().isEmpty()) {
        if (QWidget* outer = scene->views().first()->parentWidget())
            y = outer->mapTo(this, QPoint(0, 0)).y();
    }
    m_pTimeEdit->move(p.x() - 69, y + 41);
    m_pTimeEdit->SetTimes(timeStart, timeStop, 0);
    m_pTimeEdit->SetDesc(GetAuthModeText(itemType) + QStringLiteral("  "));
    // A row added after construction lies above the edit in the stacking order and would cover it.
    m_pTimeEdit->raise();
    m_pTimeEdit->show();
    update();
}

void TimeScheduleFrame::OnScheduleTimeEditFinished(QTime tmStartTime, QTime tmStopTime)
{
    // SelectDayScene flagged this day when the edit was opened; the scene itself knows which
    // segment the times belong to.
    for (TimeScheduleDayScene* scene : m_vecScene) {
        if (scene->IsSelected()) {
            scene->ModifyTimeItemLastSelect(tmStartTime, tmStopTime, this);
            return;
        }
    }
}

void TimeScheduleFrame::OnSceneSelectChaned(bool bSel)
{
    emit SignalScenceSelected(bSel);
    // The segment whose times are shown is no longer selected, so the edit goes away.
    if (!bSel)
        m_pTimeEdit->hide();
}

void TimeScheduleFrame::OnTimeItemDeleteSelect()
{
    m_pTimeEdit->hide();
}

void TimeScheduleFrame::CopyDaySchedule(int iFrom, int iTo)
{
    const int rows = m_vecScene.size();
    // Rows count from 0. A source of -1 means no day has been chosen yet, and copying a day onto
    // itself is refused so that it is not marked modified.
    if (iFrom == -1 || iFrom < 0 || iFrom >= rows || iTo < 0 || iTo >= rows || iFrom == iTo)
        return;
    TimeScheduleDayScene* target = m_vecScene[iTo];
    const QList<TimeScheduleItem*> source = m_vecScene[iFrom]->TimeItems();
    // The values are taken out first, so the target can be cleared and refilled without holding on
    // to any segment object.
    std::vector<TimeScheduleData> segments;
    for (TimeScheduleItem* item : source) {
        TimeScheduleData data;
        item->GetGeometry(data.start, data.stop);
        data.type = item->GetItemType();
        segments.push_back(data);
    }
    target->clear();
    for (const TimeScheduleData& data : segments)
        target->AddTimeItem(data.start, data.stop, data.type);
    target->SetModified(true);
}

void TimeScheduleFrame::OnCopy(int iForm, int iTo)
{
    // The source is a row from 0, the target a day from 1: target 1 is row 0 (Monday) and 8 is row
    // 7, the holiday row.
    CopyDaySchedule(iForm, iTo - 1);
}

void TimeScheduleFrame::OnCheckdDay(int iDay)
{
    OnCopy(m_iCurDay, iDay);
}

void TimeScheduleFrame::ClearSchedule()
{
    for (TimeScheduleDayScene* scene : m_vecScene) {
        // Each day is flagged, even one that was already empty.
        scene->SetModified(true);
        scene->clear();
    }
    m_pTimeEdit->hide();
}

void TimeScheduleFrame::SetScheduleEnabled(bool bEnabled)
{
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    for (TimeScheduleDayScene* scene : m_vecScene)
        scene->SetEnableEdit(bEnabled);
    m_pTimeEdit->setEnabled(bEnabled);
}

void TimeScheduleFrame::SetMaxItemCount(int iCount)
{
    if (iCount == m_iMaxItemCount)
        return;
    m_iMaxItemCount = iCount;
    // The limit works in two places: the scenes stop drawing at it, and SetWeekScheduleData cuts
    // longer lists to it.
    for (TimeScheduleDayScene* scene : m_vecScene)
        scene->SetMaxItemCount(iCount);
}

void TimeScheduleFrame::SetMoveStep(int iSeconds)
{
    m_iMoveStepSecs = iSeconds;
    // Each scene converts the seconds to its own pixels, and only segments created afterwards take
    // the new step.
    for (TimeScheduleDayScene* scene : m_vecScene)
        scene->SetMoveStep(iSeconds);
}

void TimeScheduleFrame::SetResizeStep(int iSeconds)
{
    m_iResizeStepSecs = iSeconds;
    for (TimeScheduleDayScene* scene : m_vecScene)
        scene->SetResizeStep(iSeconds);
}

void TimeScheduleFrame::SetModified(bool bModified)
{
    // A scene signals only when its flag flips, so listeners can get several signals or none.
    for (TimeScheduleDayScene* scene : m_vecScene)
        scene->SetModified(bModified);
}

bool TimeScheduleFrame::IsModified() const
{
    // One modified day is enough. The relayed save signal speaks for a single day, so ask here for
    // the state of the whole week.
    for (TimeScheduleDayScene* scene : m_vecScene) {
        if (scene->IsModified())
            return true;
    }
    return false;
}

void TimeScheduleFrame::SetViewCursor(const QCursor& cursor)
{
    // A view shows this cursor only while it is not drag-locked.
    for (CTimeSchedlueGraphicsView* view : m_vecView)
        view->SetEmptyAreaCursor(cursor);
}

// Replaces the contents of every row and starts it unmodified; a row that the map lacks is left
// empty. The week is taken by value, and later edits stay in the scenes without changing the
// stored copy.
void TimeScheduleFrame::SetWeekScheduleData(TimeScheduleWeek week)
{
    m_mapWeekData = week;
    for (int i = 0; i < m_vecScene.size(); ++i) {
        TimeScheduleDayScene* scene = m_vecScene[i];
        scene->SetModified(false);
        scene->clear();
        // Repeated on each load, so a row added in the meantime takes on the editor's state.
        scene->SetEnableEdit(m_bEnabled);
        const auto it = m_mapWeekData.constFind(i);
        if (it == m_mapWeekData.constEnd())
            continue;
        const int limit = std::min<int>(m_iMaxItemCount, static_cast<int>(it->size()));
        for (int k = 0; k < limit; ++k) {
            const TimeScheduleData& data = (*it)[static_cast<size_t>(k)];
            // Equal times, two unset ones included, make no span. They still use up a place: with
            // a limit of 8, a ninth entry is not loaded even if an earlier one was skipped.
            if (data.start != data.stop)
                scene->AddTimeItem(data.start, data.stop, data.type);
        }
    }
}

TimeScheduleWeek TimeScheduleFrame::GetWeekScheduleData() const
{
    TimeScheduleWeek week;
    // Every row gets an entry, with an empty list for a day without segments. Spans that were
    // dropped on loading, by the limit or for being too narrow, do not come back.
    for (int i = 0; i < m_vecScene.size(); ++i) {
        std::vector<TimeScheduleData> segments;
        for (TimeScheduleItem* item : m_vecScene[i]->TimeItems()) {
            TimeScheduleData data;
            item->GetGeometry(data.start, data.stop);
            data.type = item->GetItemType();
            segments.push_back(data);
        }
        week.insert(i, segments);
    }
    return week;
}

} // namespace Doorward
