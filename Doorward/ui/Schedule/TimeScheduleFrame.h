/*
 * Puts the day rows and their shared time edit behind one widget, so that a host loads a week,
 * listens for changes and reads the week back. Requests to the rows, such as delete or a new type,
 * travel as signals that every scene is connected to, and the scenes answer through the private
 * slots. Rows are numbered from 0, but OnCheckdDay takes its day from 1.
 */
#pragma once

#include "ui/Schedule/TimeScheduleData.h"

#include <QFrame>
#include <QPoint>
#include <QTime>
#include <QVector>

class QCursor;
class QFormLayout;
class QPushButton;

namespace TesselGUIToolkit {
class CScheduleTimeFrame;
}

namespace Doorward {

class CTimeSchedlueGraphicsView;
class TimeScheduleDayScene;

// The module's own week editor of authentication-mode segments: one row per weekday, Monday
// first, each a day button over a day bar; the time edit follows the pressed segment.
class TimeScheduleFrame : public QFrame {
    Q_OBJECT

public:
    explicit TimeScheduleFrame(QWidget* parent = nullptr);
    ~TimeScheduleFrame() override;

    void AddHolidayRow();
    void SetWeekScheduleData(TimeScheduleWeek week);
    TimeScheduleWeek GetWeekScheduleData() const;
    void ClearSchedule();
    void CopyDaySchedule(int iFrom, int iTo);
    void SetScheduleEnabled(bool bEnabled);
    void SetMaxItemCount(int iCount);
    void SetMoveStep(int iSeconds);
    void SetResizeStep(int iSeconds);
    void SetModified(bool bModified);
    bool IsModified() const;
    void SetViewCursor(const QCursor& cursor);
    TesselGUIToolkit::CScheduleTimeFrame* GetScheduleTimeFrame() const { return m_pTimeEdit; }
    int GetCurrentDay() const { return m_iCurDay; }
    void SelectDayScene(TimeScheduleDayScene* pScene);

    int RowCount() const { return m_vecScene.size(); }
    TimeScheduleDayScene* GetDayScene(int iRow) const;
    QPushButton* GetDayButton(int iRow) const;

public slots:
    // Copies the current day onto the given one; without a current day nothing happens.
    void OnCheckdDay(int iDay);
    void OnTimeItemDeleteSelect();

private slots:
    void OnTimeItemChange(QTime timeStart, QTime timeStop, QPoint ptMouse,
                          Doorward::TimeScheduleData::ScheduleItemType itemType);
    void OnCopy(int iForm, int iTo);
    void OnBtnClickedDay();
    void OnSceneSelectChaned(bool bSel);
    void OnScheduleTimeEditFinished(QTime tmStartTime, QTime tmStopTime);

signals:
    // Works as an input: emitting it sets the type for segments drawn later in any row.
    void SignalTypeChange(Doorward::TimeScheduleData::ScheduleItemType eType);
    void SignalDeleteSelectItem();
    void SignalSetSaveBtnEnable(bool bEnabled);
    void SignalScenceSelected(bool bSel);
    // Carries the mode of the reported segment as a plain int.
    void SignalItemTypeChanged(int iType);

private:
    void AddDayRow(int iRow);
    void MarkDayButton(int iRow, bool bCurrent);

    // AddDayRow appends to these three together. The objects belong to their Qt parents, not to
    // the vectors.
    QVector<QPushButton*> m_vecDayBtn;
    QVector<TimeScheduleDayScene*> m_vecScene;
    QVector<CTimeSchedlueGraphicsView*> m_vecView;
    TesselGUIToolkit::CScheduleTimeFrame* m_pTimeEdit = nullptr;
    // Stays -1 until a day button or a segment makes a day current.
    int m_iCurDay = -1;
    int m_iMaxItemCount = 8;
    bool m_bEnabled = false;
    QFormLayout* m_pLayout = nullptr;
    // The week as last loaded, not as edited.
    TimeScheduleWeek m_mapWeekData;
    int m_iMoveStepSecs = 1800;
    int m_iResizeStepSecs = 1800;
};

} // namespace Doorward
