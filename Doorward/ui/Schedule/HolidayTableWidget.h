#pragma once

#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "TesselGUIToolkit/TableWidget.h"

#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTime>
#include <QVector>

namespace TesselGUIToolkit {
class CScheduleTimeFrame;
class ScheduleDayScene;
} // namespace TesselGUIToolkit

namespace Doorward {

class CHolidayTableDelegate;

// The holidays of one holiday group (at most 16) in two pages of eight rows: start and end
// date editors, a one-day strip of time segments and three operation icons per row. The list
// holds every holiday; the visible page's editors and scenes are the truth for their rows until
// they are read back.
class CHolidayTableWidget : public TesselGUIToolkit::CTableWidget {
    Q_OBJECT

public:
    static constexpr int kPageRows = 8;
    static constexpr int kMaxHolidays = 16;

    explicit CHolidayTableWidget(QWidget* parent = nullptr);
    ~CHolidayTableWidget() override;

    // Reads the visible page back first.
    QVector<TesselGUIToolkit::stuHolidayData>& GetHolidayDatas();
    // Replaces the list; the rows are not redrawn.
    void SetHolidayDatas(const QVector<TesselGUIToolkit::stuHolidayData>& datas);
    void ResetTable();
    void ClearTable();
    void SetHolidayRow(int row, const QString& serialNo, const TesselGUIToolkit::stuHolidayData& holiday, bool append);
    void ShowCurrentPage();
    void UpdateCurrentPageData();
    void ResetDayScenes();
    void SetEditable(bool bEditable);
    void SetDialogMode(bool bDialogMode);

    bool IsFirstPage() const { return m_bFirstPage; }
    // The day scene of a visible row, or null.
    TesselGUIToolkit::ScheduleDayScene* GetDayScene(int row) const;
    TesselGUIToolkit::CScheduleTimeFrame* GetTimeFrame() const { return m_pScheduleTimeFrame; }

public slots:
    void OnAddHoliday();
    void OnPreHolidays();
    void OnNextHolidays();

signals:
    // Every day scene deletes its selected segment.
    void SignalDeleteSelectItem();
    void SignalRemoveHoliday();

private slots:
    void OnItemClicked(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumTypeRole);
    void OnTimeItemChange(QTime start, QTime end, QPoint globalPos);
    void OnSceneSelectChaned(bool bSelected);
    void OnScheduleTimeEditFinished(QTime start, QTime end);

private:
    // The scene of the row of `index`, found in the cell left of the clicked one.
    TesselGUIToolkit::ScheduleDayScene* SceneLeftOf(const QModelIndex& index) const;
    void DeleteSelectedTimeSection(const QModelIndex& index);
    void ClearTimeSections(const QModelIndex& index);
    void DeleteHoliday(const QModelIndex& index);
    void FillEmptyRows();
    QPixmap OperationPixmap(const char* file, int standard) const;
    QWidget* DateCell(const QDate& date, const char* name);

    TesselGUIToolkit::CScheduleTimeFrame* m_pScheduleTimeFrame = nullptr;
    QVector<TesselGUIToolkit::stuHolidayData> m_vecHolidayDatas;
    // Entry r is the scene of visible row r; the scenes belong to the row widgets.
    QVector<QPointer<TesselGUIToolkit::ScheduleDayScene>> m_vecDayScenes;
    bool m_bFirstPage = true;
    bool m_bDialogMode = false;
    bool m_bEditable = true;
};

} // namespace Doorward
