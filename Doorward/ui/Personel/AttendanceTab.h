#pragma once

#include "ui/Personel/AttendanceInfo.h"
#include "ui/Personel/UiAttendance.h"

#include <QWidget>

namespace Doorward {

// The "Attendance Rules" tab of the person dialog. It only shows and reads the flags; the
// dialog's opener stores them with the host.
class CAttendanceTab : public QWidget {
    Q_OBJECT

public:
    // Made without a parent: the tab widget that shows it takes it over.
    explicit CAttendanceTab(QWidget* parent = nullptr);

    void SetAttendanceInfo(const AttendanceInfo& info);
    void GetAttendanceInfo(AttendanceInfo* out) const;
    const UiAttendance& Form() const { return m_ui; }

private slots:
    void OnOpenUrl(QString strUrl);
    void OnJoinAttendance();
    void OnShiftByOrg();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UiAttendance m_ui;
};

} // namespace Doorward
