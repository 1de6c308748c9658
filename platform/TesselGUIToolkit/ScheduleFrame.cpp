#include "TesselGUIToolkit/ScheduleFrame.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace TesselGUIToolkit {

namespace {

// The hour scale over the day rows: without it a bar shows a segment but not its hours. A tick
// per hour, a longer one with the hour's number every second hour, on the x of the day scenes
// (the scenes lie at the left of their views).
class ScheduleRuler : public QWidget {
public:
    ScheduleRuler(int dayWidth, QWidget* parent) : QWidget(parent), m_nDayWidth(dayWidth)
    {
        setObjectName(QStringLiteral("ScheduleRuler"));
        setFixedSize(dayWidth + 2, fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const int bottom = height() - 1;
        for (int hour = 0; hour <= 24; ++hour) {
            const int x = hour * m_nDayWidth / 24 - (hour == 24 ? 1 : 0);
            const bool labelled = hour % 2 == 0;
            painter.drawLine(x, bottom, x, bottom - (labelled ? 4 : 2));
            if (!labelled)
                continue;
            const QString text = QString::number(hour);
            const int w = fontMetrics().horizontalAdvance(text);
            const int left = hour == 0 ? 0 : hour == 24 ? width() - w : x - w / 2;
            painter.drawText(QRect(left, 0, w, bottom - 4), Qt::AlignCenter, text);
        }
    }

private:
    int m_nDayWidth;
};

} // namespace

ScheduleFrame::ScheduleFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ScheduleFrame"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    const QLocale locale = GetGuiLocale();
    grid->addWidget(new ScheduleRuler(kDayWidth, this), 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    for (int day = 0; day < kDayCount; ++day) {
        auto* label = new QLabel(locale.dayName(day + 1, QLocale::ShortFormat), this);
        label->setObjectName(QStringLiteral("DayLabel%1").arg(day));
        auto* scene = new ScheduleDayScene(0, 0, kDayWidth, kDayHeight, this);
        scene->setObjectName(QStringLiteral("ScheduleDayScene%1").arg(day));
        scene->setBackgroundBrush(QColor(0xe6, 0xe9, 0xee));
        auto* view = new QGraphicsView(scene, this);
        view->setObjectName(QStringLiteral("ScheduleDayView%1").arg(day));
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(kDayWidth + 2, kDayHeight + 2);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(label, day + 1, 0);
        grid->addWidget(view, day + 1, 1);
        m_vecScenes.push_back(scene);
        m_vecViews.push_back(view);
        connect(scene, &ScheduleDayScene::SignalScenceSelect, this,
                [this, scene](bool bSelected) { OnSceneSelect(scene, bSelected); });
        connect(scene, &ScheduleDayScene::SignalTimeItemChange, this,
                [this, scene](QTime, QTime, QPoint pos) { OnTimeItemChange(scene, pos); });
    }
    grid->setRowStretch(kDayCount + 1, 1);
    m_pTimeEdit = new CScheduleTimeFrame(this);
    m_pTimeEdit->hide();
    connect(m_pTimeEdit, &CScheduleTimeFrame::SignalEditingFinished, this, &ScheduleFrame::OnEditingFinished);
    connect(this, &ScheduleFrame::SignalDeleteSelectItem, this, &ScheduleFrame::OnDeleteSelectItem);
    connect(this, &ScheduleFrame::SignalTypeChange, this, &ScheduleFrame::OnTypeChange);
}

ScheduleFrame::~ScheduleFrame()
{
    // The scenes outlive nothing that listens; drop their notices before the views go.
    for (ScheduleDayScene* scene : m_vecScenes)
        disconnect(scene, nullptr, this, nullptr);
}

ScheduleDayScene* ScheduleFrame::GetDayScene(int day) const
{
    return day >= 0 && day < m_vecScenes.size() ? m_vecScenes[day] : nullptr;
}

QMap<int, std::vector<ScheduleData>> ScheduleFrame::GetCurTemplateData() const
{
    QMap<int, std::vector<ScheduleData>> out;
    for (int day = 0; day < m_vecScenes.size(); ++day)
        out.insert(day, m_vecScenes[day]->GetTimeItems());
    return out;
}

void ScheduleFrame::LoadScheduleTemplate(QMap<int, std::vector<ScheduleData>> data)
{
    SetNoSelected();
    for (int day = 0; day < m_vecScenes.size(); ++day) {
        m_vecScenes[day]->LoadTimeItems(data.value(day));
        m_vecScenes[day]->SetModify(false);
    }
}

void ScheduleFrame::SetNoSelected()
{
    m_pTimeEdit->hide();
    for (ScheduleDayScene* scene : m_vecScenes)
        scene->ClearSelectItem();
    m_nSelectedDay = -1;
}

void ScheduleFrame::SetEnableEdit(bool bEnable)
{
    m_bEnableEdit = bEnable;
    for (ScheduleDayScene* scene : m_vecScenes)
        scene->SetEnableEdit(bEnable);
    if (!bEnable)
        m_pTimeEdit->hide();
}

void ScheduleFrame::SetMaxDaySegments(int nMax)
{
    for (ScheduleDayScene* scene : m_vecScenes)
        scene->SetMaxTimeItems(nMax);
}

void ScheduleFrame::SetFilter(bool bFilter)
{
    for (ScheduleDayScene* scene : m_vecScenes)
        scene->SetFilter(bFilter);
}

void ScheduleFrame::Clear()
{
    SetNoSelected();
    for (ScheduleDayScene* scene : m_vecScenes) {
        scene->ClearTimeItems();
        scene->SetModify(true);
    }
}

void ScheduleFrame::SetTimeEditOkBtnShown(bool bShown)
{
    if (auto* ok = m_pTimeEdit->findChild<QPushButton*>(QStringLiteral("OkButton")))
        ok->setVisible(bShown);
}

void ScheduleFrame::OnCheckdDay(int day)
{
    ScheduleDayScene* source = GetDayScene(m_nSelectedDay);
    ScheduleDayScene* target = GetDayScene(day - 1);
    if (!m_bEnableEdit || !source || !target || source == target)
        return;
    target->LoadTimeItems(source->GetTimeItems());
    target->SetModify(true);
}

void ScheduleFrame::OnDeleteSelectItem()
{
    if (ScheduleDayScene* scene = GetDayScene(m_nSelectedDay))
        scene->DeleteSelectItem();
}

void ScheduleFrame::OnTypeChange(ScheduleData::ScheduleItemType type)
{
    for (ScheduleDayScene* scene : m_vecScenes)
        scene->SetDrawType(type);
    if (ScheduleDayScene* scene = GetDayScene(m_nSelectedDay))
        scene->SetSelectItemType(type);
}

void ScheduleFrame::OnSceneSelect(ScheduleDayScene* scene, bool bSelected)
{
    const int day = m_vecScenes.indexOf(scene);
    if (bSelected) {
        m_nSelectedDay = day;
        for (ScheduleDayScene* other : m_vecScenes) {
            if (other != scene)
                other->ClearSelectItem();
        }
        emit SignalScenceSelected(true);
        return;
    }
    if (day == m_nSelectedDay) {
        m_nSelectedDay = -1;
        m_pTimeEdit->hide();
        emit SignalScenceSelected(false);
    }
}

void ScheduleFrame::OnTimeItemChange(ScheduleDayScene* scene, const QPoint& globalPos)
{
    if (!m_bEnableEdit)
        return;
    QTime start, end;
    if (auto* item = scene->LastSelectItem())
        item->GetGeometry(start, end);
    m_pTimeEdit->SetTimes(start, end, 0);
    QPoint pos = mapFromGlobal(globalPos) - QPoint(m_pTimeEdit->width() / 2, m_pTimeEdit->height() + 4);
    pos.setX(qBound(0, pos.x(), qMax(0, width() - m_pTimeEdit->width())));
    pos.setY(qMax(0, pos.y()));
    m_pTimeEdit->move(pos);
    m_pTimeEdit->raise();
    m_pTimeEdit->show();
}

void ScheduleFrame::OnEditingFinished(const QTime& start, const QTime& end)
{
    ScheduleDayScene* scene = GetDayScene(m_nSelectedDay);
    if (scene && scene->ModifyTimeItemLastSelect(start, end, this, 0))
        m_pTimeEdit->hide();
}

} // namespace TesselGUIToolkit
