/*
 * Lays out six check boxes and a link label on a form handed in by the caller, enables or disables
 * the boxes by two rules, and copies their states to and from the flags of an AttendanceInfo.
 * SetupUi has to run first, because the other members, apart from the static one, use its widgets
 * without a check. No signal is connected here, so the users of the form call the rule methods
 * when a box changes. SetFlags itself leaves the enabled states alone.
 */
#include "ui/Personel/UiAttendance.h"

#include "ui/Personel/AttendanceInfo.h"

#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

namespace Doorward {

namespace {

TesselGUIToolkit::CCheckBox* Box(QWidget* form, const char* name, const char* text)
{
    auto* box = new TesselGUIToolkit::CCheckBox(form);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumHeight(23);
    box->setText(QCoreApplication::translate("uiAttendance", text));
    return box;
}

} // namespace

void UiAttendance::SetupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("uiAttendance"));
    form->resize(322, 162);
    gridLayout_2 = new QGridLayout(form);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    // The inner grid has no parent until addLayout places it in gridLayout_2, which is the form's
    // own layout.
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pJoinAttendance = Box(form, "m_pJoinAttendance", "Join Attendance");
    m_pShiftByOrg = Box(form, "m_pShiftByOrg", "Shift by Orgnization");
    label_2 = new QLabel(form);
    label_2->setObjectName(QStringLiteral("label_2"));
    // An empty label 15 pixels wide in column 0 indents the dependent boxes below the join box,
    // which spans the three columns.
    label_2->setFixedWidth(15);
    m_pSignIn = Box(form, "m_pSignIn", "Free Sign In");
    m_pSignOut = Box(form, "m_pSignOut", "Free Sign Out");
    m_pValidWork = Box(form, "m_pValidWork", "Overtime Effective");
    m_pValidHoliday = Box(form, "m_pValidHoliday", "Holiday Effective");
    m_pLabelMoreSet = new QLabel(form);
    m_pLabelMoreSet->setObjectName(QStringLiteral("m_pLabelMoreSet"));
    m_pLabelMoreSet->setMinimumHeight(23);
    m_pLabelMoreSet->setOpenExternalLinks(true);
    gridLayout->addWidget(m_pJoinAttendance, 0, 0, 1, 3);
    gridLayout->addWidget(m_pShiftByOrg, 1, 1);
    gridLayout->addWidget(label_2, 2, 0);
    gridLayout->addWidget(m_pSignIn, 2, 1);
    gridLayout->addWidget(m_pSignOut, 2, 2);
    gridLayout->addWidget(m_pValidWork, 3, 1);
    gridLayout->addWidget(m_pValidHoliday, 3, 2);
    gridLayout->addWidget(m_pLabelMoreSet, 7, 1, 1, 2);
    gridLayout_2->addLayout(gridLayout, 0, 0);
    // The two expanding spacers absorb extra height and width and keep the boxes in the top left
    // corner.
    gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    QWidget::setTabOrder(m_pJoinAttendance, m_pShiftByOrg);
    QWidget::setTabOrder(m_pShiftByOrg, m_pSignIn);
    QWidget::setTabOrder(m_pSignIn, m_pSignOut);
    QWidget::setTabOrder(m_pSignOut, m_pValidWork);
    QWidget::setTabOrder(m_pValidWork, m_pValidHoliday);
}

void UiAttendance::SetMoreSettingsText()
{
    const QString more = QCoreApplication::translate("uiAttendance", "More Settings");
    // Both places are filled in one call, so a percent sign inside the translated text is not
    // taken for a place marker.
    m_pLabelMoreSet->setText(QStringLiteral("<a href = '%1'>%2</a>").arg(more, more));
}

void UiAttendance::ShowMoreSettings()
{
    if (auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        controller->ShowAttendanceFrame();
}

// Changes the enabled state and not the check marks, so GetFlags still reports what was ticked.
void UiAttendance::DisableRules()
{
    for (QWidget* w :
         {static_cast<QWidget*>(m_pShiftByOrg), static_cast<QWidget*>(m_pSignIn), static_cast<QWidget*>(m_pSignOut),
          static_cast<QWidget*>(m_pValidWork), static_cast<QWidget*>(m_pValidHoliday)})
        w->setEnabled(false);
}

// Does not look at the join box. While that may be unchecked, go through ApplyJoinRule, or the
// four rules could become enabled without it.
void UiAttendance::ApplyShiftRule()
{
    const bool rules = !m_pShiftByOrg->isChecked();
    m_pSignIn->setEnabled(rules);
    m_pSignOut->setEnabled(rules);
    m_pValidWork->setEnabled(rules);
    m_pValidHoliday->setEnabled(rules);
}

void UiAttendance::ApplyJoinRule()
{
    if (!m_pJoinAttendance->isChecked()) {
        DisableRules();
        return;
    }
    m_pShiftByOrg->setEnabled(true);
    ApplyShiftRule();
}

// The flag positions are 0 join, 1 sign in, 2 sign out, 3 overtime, 4 holiday and 5 shift, and
// GetFlags must use the same ones. Join is set last, so a handler on its toggling finds the other
// five boxes already up to date.
void UiAttendance::SetFlags(const AttendanceInfo& info)
{
    m_pShiftByOrg->setChecked(info.Flags[5] != 0);
    m_pSignIn->setChecked(info.Flags[1] != 0);
    m_pSignOut->setChecked(info.Flags[2] != 0);
    m_pValidHoliday->setChecked(info.Flags[4] != 0);
    m_pValidWork->setChecked(info.Flags[3] != 0);
    m_pJoinAttendance->setChecked(info.Flags[0] != 0);
}

// Writes 0 or 1, so a flag that came in as 7 goes back as 1. A null target is ignored.
void UiAttendance::GetFlags(AttendanceInfo* out) const
{
    if (!out)
        return;
    out->Flags[0] = m_pJoinAttendance->isChecked() ? 1 : 0;
    out->Flags[1] = m_pSignIn->isChecked() ? 1 : 0;
    out->Flags[2] = m_pSignOut->isChecked() ? 1 : 0;
    out->Flags[3] = m_pValidWork->isChecked() ? 1 : 0;
    out->Flags[4] = m_pValidHoliday->isChecked() ? 1 : 0;
    out->Flags[5] = m_pShiftByOrg->isChecked() ? 1 : 0;
}

} // namespace Doorward
