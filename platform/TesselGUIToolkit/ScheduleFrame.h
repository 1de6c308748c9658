#pragma once

#include "TesselGUIToolkit/ScheduleData.h"

#include <QFrame>
#include <QMap>
#include <QVector>

#include <vector>

class QGraphicsView;
class QLabel;

namespace TesselGUIToolkit {

class CScheduleTimeFrame;
class ScheduleDayScene;

// The week editor: seven day rows, Monday first, each a day scene of time segments. A press on
// a segment opens the time edit beside it; the typed times are applied when they keep the
// day's segments valid. At most one day row holds a selection.
class ScheduleFrame : public QFrame {
    Q_OBJECT

public:
    static constexpr int kDayCount = 7;
    static constexpr int kDayWidth = 576;
    static constexpr int kDayHeight = 14;

    explicit ScheduleFrame(QWidget* parent = nullptr);
    ~ScheduleFrame() override;

    // The segments of every day row, keyed by the row 0 to 6.
    QMap<int, std::vector<ScheduleData>> GetCurTemplateData() const;
    // Shows exactly the given segments (rows outside 0 to 6 are ignored; a segment that is
    // reversed or overlaps an earlier one of its day is refused).
    void LoadScheduleTemplate(QMap<int, std::vector<ScheduleData>> data);
    void SetNoSelected();
    void SetEnableEdit(bool bEnable);
    void SetFilter(bool bFilter);
    void Clear();
    void SetTimeEditOkBtnShown(bool bShown);
    // Seconds kept in the times (true) or whole minutes; the editor keeps what it is given.
    void SetScheduleTimeAccuracy(bool bSeconds) { m_bSecondAccuracy = bSeconds; }
    bool IsScheduleTimeAccuracy() const { return m_bSecondAccuracy; }
    // The day row holding the selection, 0 to 6, or -1.
    int GetSelectedDay() const { return m_nSelectedDay; }
    // The most segments the operator can put on one day row (0: no limit); loading is not
    // limited.
    void SetMaxDaySegments(int nMax);
    ScheduleDayScene* GetDayScene(int day) const;
    CScheduleTimeFrame* GetTimeEdit() const { return m_pTimeEdit; }

public slots:
    // Copies the segments of the selected day row to day `day`, counted from 1 to 7.
    void OnCheckdDay(int day);
    void OnDeleteSelectItem();
    // New segments get this kind, and so does the selected one.
    void OnTypeChange(TesselGUIToolkit::ScheduleData::ScheduleItemType type);

signals:
    void SignalScenceSelected(bool bSelected);
    // Emitted by an owner to delete the selected segment.
    void SignalDeleteSelectItem();
    // Emitted by an owner to choose the kind of the selected and of newly drawn segments.
    void SignalTypeChange(TesselGUIToolkit::ScheduleData::ScheduleItemType type);

private:
    void OnSceneSelect(ScheduleDayScene* scene, bool bSelected);
    void OnTimeItemChange(ScheduleDayScene* scene, const QPoint& globalPos);
    void OnEditingFinished(const QTime& start, const QTime& end);

    QVector<ScheduleDayScene*> m_vecScenes;
    QVector<QGraphicsView*> m_vecViews;
    CScheduleTimeFrame* m_pTimeEdit = nullptr;
    int m_nSelectedDay = -1;
    bool m_bEnableEdit = true;
    bool m_bSecondAccuracy = false;
};

} // namespace TesselGUIToolkit
