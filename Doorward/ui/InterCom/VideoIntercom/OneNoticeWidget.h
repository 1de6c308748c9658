#pragma once

#include "logical/Database/NoticeLogSession.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <ctime>
#include <string>

namespace TesselGUIToolkit {
class CLabel;
}

namespace Doorward {

// One row of the sent-notice list: subject, information type, receivers, send time and text.
// A mouse press anywhere on it reports the notice's GUID.
class COneNoticeWidget : public QWidget {
    Q_OBJECT

public:
    explicit COneNoticeWidget(QWidget* parent = nullptr);
    ~COneNoticeWidget() override;

    void SetNoticeInfo(const NoticeInfo& notice);
    std::string GetGUID() const { return m_strGUID; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The send time as the row shows it, seen from the day today: the time of day for today,
    // "Yesterday", the week-day name within the current week (from Monday), else the date.
    static QString GetTimeText(time_t tTime, const QDate& today);

signals:
    void SignalClick(const QString& strGUID);

private:
    static QString GetInfoTypeText(int nType);
    static QString GetWeekDayText(int nDay);
    QString GetTimeText(time_t tTime) const;

    TesselGUIToolkit::CLabel* m_pLabelTheme = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelInfoType = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelSubject = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelTime = nullptr;
    TesselGUIToolkit::CLabel* m_pTextDetail = nullptr;
    std::string m_strGUID;
    bool m_bLabelPress = false;
    unsigned long m_nLastPressTime = 0;
    QPoint m_lastPressPos;
};

} // namespace Doorward
