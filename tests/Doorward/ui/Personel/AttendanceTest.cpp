/*
 * Checks the attendance rules as a tab and as a dialog, both of which fill a form of check boxes
 * from six flags and read them back. Setting the flags or clicking a box drives which boxes are
 * enabled, while the dialog decides when its boxes are taken over. The link to more settings goes
 * through the controller singleton, so the fixture creates it before any form and destroys it
 * afterwards.
 */
#include "ui/Personel/AttendanceTab.h"
#include "ui/Personel/AttendanceWidget.h"

#include "GuiTestMode.h"

#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// The positions matter, as the cases below show: index 0 is join, 2 is sign out, 3 is overtime and
// 5 is shift by organisation.
AttendanceInfo Flags(std::array<unsigned char, 6> f)
{
    AttendanceInfo info;
    info.Flags = f;
    return info;
}

// Enabled states of shift, sign in, sign out, overtime, holiday.
std::array<bool, 5> Enabled(const UiAttendance& ui)
{
    // The order differs from that of the flags: shift comes first here but last there, and join is
    // left out because it is the box that governs the others.
    return {ui.m_pShiftByOrg->isEnabled(), ui.m_pSignIn->isEnabled(), ui.m_pSignOut->isEnabled(),
            ui.m_pValidWork->isEnabled(), ui.m_pValidHoliday->isEnabled()};
}

class AttendanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode(10000);
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    }
    void TearDown() override
    {
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        T::Reset();
    }
    CPublicClientController* m_controller = nullptr;
};

TEST_F(AttendanceTest, TheEnablingRuleFollowsJoinAndShiftByOrganisation)
{
    struct Row {
        const char* name;
        std::array<unsigned char, 6> flags;
        std::array<bool, 5> enabled;
    };
    // With join off, the remaining flags have no influence on the states. With join on, the last
    // flag decides: 1 leaves only the shift box enabled, 0 enables all five.
    const Row rows[] = {
        {"join off disables everything", {0, 1, 1, 1, 1, 1}, {false, false, false, false, false}},
        {"join off, nothing checked", {0, 0, 0, 0, 0, 0}, {false, false, false, false, false}},
        {"join with shift leaves the rules off", {1, 0, 0, 1, 1, 1}, {true, false, false, false, false}},
        {"join without shift enables the rules", {1, 1, 0, 0, 1, 0}, {true, true, true, true, true}},
    };
    for (const Row& row : rows) {
        // Each row needs a new tab, because the rule runs when join changes; a reused tab could
        // keep the states of the row before.
        CAttendanceTab tab(nullptr);
        tab.SetAttendanceInfo(Flags(row.flags));
        EXPECT_EQ(row.enabled, Enabled(tab.Form())) << row.name;
        AttendanceInfo out;
        tab.GetAttendanceInfo(&out);
        EXPECT_EQ(row.flags, out.Flags) << row.name << ": disabled boxes are read too";
    }
}

TEST_F(AttendanceTest, UncheckingShiftEnablesTheRulesAndARefillWithJoinKeepsTheStates)
{
    CAttendanceTab tab(nullptr);
    tab.SetAttendanceInfo(Flags({1, 0, 0, 0, 0, 1}));
    // The extra parentheses keep the commas of the braced list from being read as separators of
    // macro arguments.
    ASSERT_EQ((std::array<bool, 5>{true, false, false, false, false}), Enabled(tab.Form()));
    // The point is given because a click without one lands in the centre of the widget, which may
    // be far from the small box at its left edge.
    QTest::mouseClick(tab.Form().m_pShiftByOrg, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(tab.Form().m_pShiftByOrg->isChecked());
    EXPECT_EQ((std::array<bool, 5>{true, true, true, true, true}), Enabled(tab.Form()));
    // Join does not change, so the rule does not run again although shift is set now.
    tab.SetAttendanceInfo(Flags({1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(tab.Form().m_pShiftByOrg->isChecked());
    EXPECT_EQ((std::array<bool, 5>{true, true, true, true, true}), Enabled(tab.Form()));
    // Unchecking join disables all.
    QTest::mouseClick(tab.Form().m_pJoinAttendance, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ((std::array<bool, 5>{false, false, false, false, false}), Enabled(tab.Form()));
}

TEST_F(AttendanceTest, MoreSettingsOpensTheHostsPageFromTheTabAndTheDialog)
{
    CAttendanceTab tab(nullptr);
    tab.show();
    QTest::mouseClick(tab.Form().m_pLabelMoreSet, Qt::LeftButton);
    EXPECT_EQ(1, m_controller->GetAttendanceFrameShown());
    EXPECT_EQ(QStringLiteral("<a href = 'More Settings'>More Settings</a>"), tab.Form().m_pLabelMoreSet->text());

    const AttendanceInfo opened = Flags({1, 0, 1, 1, 1, 0});
    CAttendanceWidget dialog(opened, nullptr);
    // The handler plays the user while exec() runs. It has to close the dialog itself, which here
    // happens through the click on the link.
    T::SetExecHandler([](QDialog* d) {
        auto* w = static_cast<CAttendanceWidget*>(d);
        // A changed box is not taken: the link closes the dialog without reading the boxes.
        w->Form().m_pSignIn->setChecked(true);
        QTest::mouseClick(w->Form().m_pLabelMoreSet, Qt::LeftButton);
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    // The count is 2 because the controller also counted the tab's click above; both forms open
    // the same host page.
    EXPECT_EQ(2, m_controller->GetAttendanceFrameShown());
    AttendanceInfo out;
    dialog.GetAttendanceInfo(&out);
    // The dialog was accepted, yet it returns the flags it was opened with, so the sign-in box
    // ticked in the handler was not read.
    EXPECT_EQ(opened.Flags, out.Flags);
}

TEST_F(AttendanceTest, TheDialogTakesTheBoxesAtOkAndNothingAtCancel)
{
    const AttendanceInfo opened = Flags({1, 0, 0, 1, 1, 0});
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        CAttendanceWidget dialog(opened, nullptr);
        EXPECT_EQ(QSize(330, 225), dialog.size());
        EXPECT_EQ(QStringLiteral("Attendance Rules"), dialog.GetTitle());
        EXPECT_EQ((std::array<bool, 5>{true, true, true, true, true}), Enabled(dialog.Form()));
        T::SetExecHandler([ok](QDialog* d) {
            auto* w = static_cast<CAttendanceWidget*>(d);
            // These two changes touch flags 2 and 3. With OK, {1, 0, 0, 1, 1, 0} becomes {1, 0, 1,
            // 0, 1, 0}; with cancel, the opening flags come back unchanged.
            w->Form().m_pSignOut->setChecked(true);
            w->Form().m_pValidWork->setChecked(false);
            if (ok)
                T::ClickConfirm(d);
            else
                T::ClickCancel(d);
        });
        EXPECT_EQ(ok ? QDialog::Accepted : QDialog::Rejected, dialog.exec());
        AttendanceInfo out;
        dialog.GetAttendanceInfo(&out);
        const std::array<unsigned char, 6> expected =
            ok ? std::array<unsigned char, 6>{1, 0, 1, 0, 1, 0} : opened.Flags;
        EXPECT_EQ(expected, out.Flags) << (ok ? "ok" : "cancel");
    }
}

} // namespace
