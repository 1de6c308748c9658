/*
 * Drives the name entry popup through a table of typed names and checks its result code, the
 * notice shown and the name it hands back. For a row the test starts GUI test mode, builds a new
 * popup over a stub manager or none, and installs a handler that types and confirms while exec()
 * is running. A popup that refuses the name stays visible, so the handler closes it to let exec()
 * return. The notices are read before T::Reset() ends the row.
 */
#include "ui/Schedule/AddShowWidget.h"

#include "logical/Schedule/ScheduleTemplateMgr.h"

#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include "GuiTestMode.h"

#include <QLabel>
#include <QStringList>

#include <gtest/gtest.h>

using Doorward::CAddShowWidget;
namespace T = TesselGUIToolkit::Testing;

namespace {

// Only the name check matters to the popup.
class CNamesOnlyMgr : public Doorward::CScheduleTemplateMgr {
public:
    QStringList names;
    std::string Add(QString) override { return std::string(); }
    bool Modify(const QVariant&, const QVariant&) override { return false; }
    bool Delete(int) override { return false; }
    bool IsInUse(int) override { return false; }
    bool FindByGuid(QVariant*, std::string) override { return false; }
    bool IsEditable(int) override { return true; }
    int GetCount() override { return names.size(); }
    // The match is exact and case-sensitive, so with "Main" in the list "main" still counts as
    // free.
    bool IsNameUnique(const QString& name) override { return !names.contains(name); }
};

} // namespace

TEST(AddShowWidgetTest, AcceptsOnlyAFreeNonEmptyName)
{
    struct Row {
        const char* name;
        QString typed;
        bool withManager;
        int expectedResult;
        QString notice; // empty: none
        QString input;
    };
    const QString kEmpty = QStringLiteral("Name cannot be empty. Please enter again.");
    const QString kDuplicate = QStringLiteral("The name is duplicated. Please enter again.");
    const Row rows[] = {
        {"blanks only", QStringLiteral("   "), true, QDialog::Rejected, kEmpty, QString()},
        {"simplified free name", QStringLiteral("  Lobby   door "), true, QDialog::Accepted, QString(),
         QStringLiteral("Lobby door")},
        {"name in use", QStringLiteral("Main"), true, QDialog::Rejected, kDuplicate, QStringLiteral("Main")},
        {"differs in case only", QStringLiteral("main"), true, QDialog::Accepted, QString(), QStringLiteral("main")},
        {"no manager", QStringLiteral("Night"), false, QDialog::Rejected, QString(), QStringLiteral("Night")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DoorwardTest::StartGuiTestMode();
        CNamesOnlyMgr mgr;
        mgr.names << QStringLiteral("Main") << QStringLiteral("Side");
        // The manager is declared before the popup and so is destroyed after it, as the popup is
        // given a bare pointer.
        CAddShowWidget popup(nullptr, row.withManager ? &mgr : nullptr);
        popup.SetLabelText(QStringLiteral("Week Plan Name"));
        // The caller passes the label without a colon; the popup appends it.
        EXPECT_EQ(popup.GetLabel()->text(), QStringLiteral("Week Plan Name:"));
        EXPECT_EQ(popup.size(), QSize(400, 200));
        bool stayedOpen = false;
        T::SetExecHandler([&](QDialog* dialog) {
            popup.GetLineEdit()->setText(row.typed);
            T::ClickConfirm(dialog);
            // An accepted dialog has hidden itself by now, so visibility right after the click
            // tells a refusal from an acceptance.
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                T::ClickClose(dialog);
        });
        EXPECT_EQ(popup.exec(), row.expectedResult) << row.name;
        EXPECT_EQ(stayedOpen, row.expectedResult != QDialog::Accepted) << row.name;
        // "  Lobby   door " comes back as "Lobby door", blanks alone as an empty string. A refused
        // name such as "Main" is still returned, so callers have to go by the result code.
        EXPECT_EQ(popup.GetInputName(), row.input) << row.name;
        if (row.notice.isEmpty()) {
            EXPECT_TRUE(T::Notices().empty()) << row.name;
        } else {
            ASSERT_EQ(T::Notices().size(), 1u) << row.name;
            EXPECT_EQ(T::Notices()[0].text, row.notice) << row.name;
        }
        T::Reset();
    }
}
