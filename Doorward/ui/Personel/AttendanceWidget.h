#pragma once

#include "ui/Personel/AttendanceInfo.h"
#include "ui/Personel/UiAttendance.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

namespace Doorward {

// "Attendance Rules" of one person, opened from the person table; it hands the flags back
// to its opener, which stores them with the host.
class CAttendanceWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CAttendanceWidget(const AttendanceInfo& info, QWidget* parent = nullptr);

    // The flags taken at OK, or those it was opened with.
    void GetAttendanceInfo(AttendanceInfo* out) const;
    const UiAttendance& Form() const { return m_ui; }

private slots:
    void OnClickedOk();
    void OnOpenUrl(QString strUrl);
    void OnJoinAttendance();
    void OnShiftByOrg();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UiAttendance m_ui;
    AttendanceInfo m_struInfo;
};

} // namespace Doorward
