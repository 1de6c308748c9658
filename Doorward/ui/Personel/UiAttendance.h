#pragma once

class QGridLayout;
class QLabel;
class QWidget;

namespace TesselGUIToolkit {
class CCheckBox;
}

namespace Doorward {

struct AttendanceInfo;

// The attendance-rules form that the person dialog's tab and the one-person dialog share,
// with the enabling rule both apply.
class UiAttendance {
public:
    void SetupUi(QWidget* form);
    // Link text of "More Settings", its target being the same text.
    void SetMoreSettingsText();
    // "More Settings": the host's attendance page.
    static void ShowMoreSettings();
    // Join unchecked: the other five disabled; join checked: shift by organisation enabled
    // and the four rules enabled while shift by organisation is unchecked.
    void ApplyJoinRule();
    void ApplyShiftRule();
    void DisableRules();
    // Sets the check states in the order shift, sign in, sign out, holiday, overtime, join.
    void SetFlags(const AttendanceInfo& info);
    // Reads every box, disabled ones too.
    void GetFlags(AttendanceInfo* out) const;

    QGridLayout* gridLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    TesselGUIToolkit::CCheckBox* m_pJoinAttendance = nullptr;
    TesselGUIToolkit::CCheckBox* m_pShiftByOrg = nullptr;
    QLabel* label_2 = nullptr;
    TesselGUIToolkit::CCheckBox* m_pSignIn = nullptr;
    TesselGUIToolkit::CCheckBox* m_pSignOut = nullptr;
    TesselGUIToolkit::CCheckBox* m_pValidWork = nullptr;
    TesselGUIToolkit::CCheckBox* m_pValidHoliday = nullptr;
    QLabel* m_pLabelMoreSet = nullptr;
};

} // namespace Doorward
