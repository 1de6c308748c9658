#include "ui/Personel/AttendanceWidget.h"

#include "TesselGUIToolkit/CheckBox.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

CAttendanceWidget::CAttendanceWidget(const AttendanceInfo& info, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_struInfo(info)
{
    m_ui.SetupUi(GetSetUpUiWidget());
    setFixedSize(330, 225);
    SetCloseBtnVisible(true);
    SetTitle(tr("Attendance Rules"));
    m_ui.m_pLabelMoreSet->installEventFilter(this);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAttendanceWidget::OnClickedOk);
    m_ui.SetMoreSettingsText();
    connect(m_ui.m_pLabelMoreSet, &QLabel::linkActivated, this, &CAttendanceWidget::OnOpenUrl);
    connect(m_ui.m_pJoinAttendance, &QCheckBox::toggled, this, &CAttendanceWidget::OnJoinAttendance);
    connect(m_ui.m_pShiftByOrg, &QCheckBox::clicked, this, &CAttendanceWidget::OnShiftByOrg);
    m_ui.DisableRules();
    m_ui.SetFlags(m_struInfo);
}

void CAttendanceWidget::GetAttendanceInfo(AttendanceInfo* out) const
{
    if (out)
        *out = m_struInfo;
}

void CAttendanceWidget::OnClickedOk()
{
    m_ui.GetFlags(&m_struInfo);
    accept();
}

void CAttendanceWidget::OnOpenUrl(QString strUrl)
{
    (void)strUrl;
    UiAttendance::ShowMoreSettings();
}

void CAttendanceWidget::OnJoinAttendance()
{
    m_ui.ApplyJoinRule();
}

void CAttendanceWidget::OnShiftByOrg()
{
    m_ui.ApplyShiftRule();
}

bool CAttendanceWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.m_pLabelMoreSet && event->type() == QEvent::MouseButtonRelease) {
        OnOpenUrl(QString());
        accept();
        return true;
    }
    return TesselGUIToolkit::CBaseDialogWithBottom::eventFilter(watched, event);
}

} // namespace Doorward
