#pragma once

#include <QFrame>
#include <QTime>

class QLabel;
class QPushButton;
class QTimeEdit;

namespace TesselGUIToolkit {

// The floating time edit of the schedule editors: a start and an end time, an optional
// description line and a confirm button that finishes the edit. Its owner places, shows and
// hides it.
class CScheduleTimeFrame : public QFrame {
    Q_OBJECT

public:
    explicit CScheduleTimeFrame(QWidget* parent = nullptr);
    ~CScheduleTimeFrame() override;

    void SetDescVisible(bool bVisible);
    // The third value is a resolution hint of the owner; times are always shown to the second.
    void SetTimes(const QTime& start, const QTime& end, const int& hint);
    void SetDesc(const QString& text);

signals:
    void SignalEditingFinished(QTime start, QTime end);

private:
    QTimeEdit* m_pStart = nullptr;
    QTimeEdit* m_pEnd = nullptr;
    QLabel* m_pDesc = nullptr;
    QPushButton* m_pOk = nullptr;
};

} // namespace TesselGUIToolkit
