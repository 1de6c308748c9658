#include "ui/Personel/AttendanceTab.h"

#include "TesselGUIToolkit/CheckBox.h"

#include <QEvent>
#include <QLabel>

namespace Doorward {

CAttendanceTab::CAttendanceTab(QWidget* parent) : QWidget(nullptr)
{
    (void)parent;
    m_ui.SetupUi(this);
    m_ui.m_pLabelMoreSet->installEventFilter(this);
    m_ui.SetMoreSettingsText();
    m_ui.DisableRules();
    connect(m_ui.m_pJoinAttendance, &QCheckBox::toggled, this, &CAttendanceTab::OnJoinAttendance);
    connect(m_ui.m_pShiftByOrg, &QCheckBox::clicked, this, &CAttendanceTab::OnShiftByOrg);
    connect(m_ui.m_pLabelMoreSet, &QLabel::linkActivated, this, &CAttendanceTab::OnOpenUrl);
}

void CAttendanceTab::SetAttendanceInfo(const AttendanceInfo& info)
{
    m_ui.SetFlags(info);
}

void CAttendanceTab::GetAttendanceInfo(AttendanceInfo* out) const
{
    m_ui.GetFlags(out);
}

void CAttendanceTab::OnOpenUrl(QString strUrl)
{
    (void)strUrl;
    UiAttendance::ShowMoreSettings();
}

void CAttendanceTab::OnJoinAttendance()
{
    m_ui.ApplyJoinRule();
}

void CAttendanceTab::OnShiftByOrg()
{
    m_ui.ApplyShiftRule();
}

bool CAttendanceTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.m_pLabelMoreSet && event->type() == QEvent::MouseButtonRelease) {
        OnOpenUrl(QString());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Doorward
