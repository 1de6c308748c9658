// The host's dialog steps wait for the control they act on: work of the step before (a search of
// many events) may enable the next button only seconds later, on a loaded machine later still.
#include "DialogSteps.h"

#include "GuiWait.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window whose "search" button enables the other controls 2 s after it is pressed, as a
// search enables its Export when it ends; "never" is never enabled.
struct Window {
    QWidget window;
    QPushButton* search = nullptr;
    QPushButton* exportButton = nullptr;
    QLineEdit* field = nullptr;
    QTabBar* tabs = nullptr;
    QAction* entry = nullptr;
    QRadioButton* choice = nullptr;
    // The dialog deletes itself when closed, so a guarded pointer is kept: it turns null by
    // itself, and the checks on it never touch a deleted dialog.
    QPointer<QDialog> exported;
    // Choosing a menu entry changes nothing else that a test could read from the window, so the
    // entry's signal is noted here.
    bool picked = false;

    Window()
    {
        // The failure texts expected by the watchdog test quote this name, so the two must change
        // together.
        window.setObjectName(QStringLiteral("stepWindow"));
        auto* column = new QVBoxLayout(&window);
        search = new QPushButton(QStringLiteral("Search"), &window);
        search->setObjectName(QStringLiteral("search"));
        exportButton = new QPushButton(QStringLiteral("Export"), &window);
        exportButton->setObjectName(QStringLiteral("export"));
        auto* never = new QPushButton(QStringLiteral("Never"), &window);
        never->setObjectName(QStringLiteral("never"));
        never->setEnabled(false);
        field = new QLineEdit(&window);
        field->setObjectName(QStringLiteral("field"));
        tabs = new QTabBar(&window);
        tabs->addTab(QStringLiteral("First"));
        tabs->addTab(QStringLiteral("Later"));
        choice = new QRadioButton(QStringLiteral("Choice"), &window);
        choice->setObjectName(QStringLiteral("choice"));
        auto* menu = new QMenu(&window);
        entry = menu->addAction(QStringLiteral("Later entry"));
        // The list's type is spelled out because the pointers are of different classes, and a bare
        // braced list would have no common type to deduce.
        for (QWidget* w : std::initializer_list<QWidget*>{search, exportButton, never, field, tabs, choice})
            column->addWidget(w);

        exportButton->setEnabled(false);
        field->setEnabled(false);
        // The first tab stays enabled and current, so a current index of 1 later on can only come
        // from a step that chose the second tab.
        tabs->setTabEnabled(1, false);
        entry->setEnabled(false);
        choice->setEnabled(false);
        QObject::connect(search, &QPushButton::clicked, &window, [this] {
            // The window is the timer's context object, so destroying it drops the pending call.
            // With the watchdog at 1 s a test's window is gone before these 2 s are over, and the
            // call would otherwise run on a dead object.
            QTimer::singleShot(2000, &window, [this] {
                for (QWidget* w : std::initializer_list<QWidget*>{exportButton, field, choice})
                    w->setEnabled(true);
                tabs->setTabEnabled(1, true);
                entry->setEnabled(true);
            });
        });
        QObject::connect(exportButton, &QPushButton::clicked, &window, [this] {
            exported = new QDialog(&window);
            exported->setObjectName(QStringLiteral("exportDialog"));
            exported->setAttribute(Qt::WA_DeleteOnClose);
            exported->show();
        });
        QObject::connect(entry, &QAction::triggered, &window, [this] { picked = true; });
        window.show();
    }
    ~Window()
    {
        if (exported)
            exported->close();
    }
};

// Runs the steps over the window and gives done's text; false when done never came.
bool RunSteps(Window& w, const QStringList& steps, QString& failure)
{
    // The result and the flag live on the heap and the callback shares them: if the wait below
    // times out, a late callback still writes to valid memory and not into a stack frame that has
    // ended.
    auto result = std::make_shared<QString>();
    auto ended = std::make_shared<bool>(false);
    OpenDialogs(&w.window, steps, [result, ended](const QString& text) {
        *result = text;
        *ended = true;
    });
    // The limit is twice the 30 s watchdog of a step, so a step that gives up can report its
    // reason before this wait ends.
    const bool done = DoorwardTest::WaitUntil([&] { return *ended; }, 60000);
    // The text is empty after a timeout as well as after success, so callers must check the
    // returned flag before they trust an empty text.
    failure = *result;
    return done;
}

TEST(DialogStepsTest, AStepWaitsForItsControlEnabledSecondsAfterTheStepBefore)
{
    struct Row {
        const char* name;
        QString step;
        // Reads from the window whether the step had its effect.
        std::function<bool(const Window&)> acted;
    };
    const Row rows[] = {
        {"a button", QStringLiteral("export"), [](const Window& w) { return w.exported && w.exported->isVisible(); }},
        {"a field", QStringLiteral("type:field=abc"),
         [](const Window& w) { return w.field->text() == QLatin1String("abc"); }},
        {"a tab", QStringLiteral("tab:Later"), [](const Window& w) { return w.tabs->currentIndex() == 1; }},
        {"a menu entry", QStringLiteral("menu:Later entry"), [](const Window& w) { return w.picked; }},
        {"a widget clicked", QStringLiteral("click:choice"), [](const Window& w) { return w.choice->isChecked(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new window, since the search of the row before has already enabled that
        // window's controls.
        Window w;
        QString failure;
        ASSERT_TRUE(RunSteps(w, {QStringLiteral("click:search"), row.step}, failure));
        EXPECT_EQ("", failure.toStdString());
        // Checked with no further wait: the effect must be in place by the time the steps report
        // their end.
        EXPECT_TRUE(row.acted(w));
    }
}

// A number field takes the typed number in place of the one it shows, wherever its cursor stands
// (the field that has the focus first and the one the step moves the focus to alike).
TEST(DialogStepsTest, ANumberFieldTakesTheTypedNumberInPlaceOfItsOwn)
{
    QWidget window;
    window.setObjectName(QStringLiteral("numbers"));
    auto* column = new QVBoxLayout(&window);
    QSpinBox* boxes[2] = {new QSpinBox(&window), new QSpinBox(&window)};
    const char* names[2] = {"start", "end"};
    for (int i = 0; i < 2; ++i) {
        boxes[i]->setObjectName(QLatin1String(names[i]));
        // The range lifts the shown value from 0 to 1. Typing 5 beside that 1 would give 15 or 51,
        // both within the range, so only a real replacement gives 5.
        boxes[i]->setRange(1, 10000);
        column->addWidget(boxes[i]);
    }
    boxes[0]->setFocus();
    window.show();
    auto failure = std::make_shared<QString>();
    auto ended = std::make_shared<bool>(false);
    OpenDialogs(&window, {QStringLiteral("type:start=5"), QStringLiteral("type:end=3")},
                [failure, ended](const QString& text) {
                    *failure = text;
                    *ended = true;
                });
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return *ended; }, 60000));
    EXPECT_EQ("", failure->toStdString());
    EXPECT_EQ(5, boxes[0]->value());
    EXPECT_EQ(3, boxes[1]->value());
}

TEST(DialogStepsTest, AStepWhoseControlIsNeverEnabledFailsAtTheWatchdogSayingWhatItWaitedFor)
{
    // A watchdog of 1 s in place of 30 s, for this test alone.
    struct Restore {
        // A destructor puts the watchdog back even when a failed assertion leaves the test early,
        // so later tests don't inherit the short one.
        ~Restore() { SetStepWatchdog(30000); }
    } restore;
    SetStepWatchdog(1000);
    struct Row {
        QString step;
        QString failure;
    };
    // Each text quotes the whole step with its prefix, and a typing step asks for a field where
    // the others ask for a button or tab. No tab is called "Never", so a missing control is
    // reported in the same words as a disabled one.
    const Row rows[] = {
        {QStringLiteral("never"), QStringLiteral("no enabled button or tab \"never\" in stepWindow within 1 s")},
        {QStringLiteral("click:never"),
         QStringLiteral("no enabled button or tab \"click:never\" in stepWindow within 1 s")},
        {QStringLiteral("type:never=abc"),
         QStringLiteral("no enabled field for \"type:never=abc\" in stepWindow within 1 s")},
        {QStringLiteral("tab:Never"),
         QStringLiteral("no enabled button or tab \"tab:Never\" in stepWindow within 1 s")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step.toStdString());
        Window w;
        QElapsedTimer waited;
        waited.start();
        QString failure;
        // True here means only that the steps reported back; that the second one failed shows in
        // the text.
        ASSERT_TRUE(RunSteps(w, {QStringLiteral("click:search"), row.step}, failure));
        EXPECT_EQ(row.failure.toStdString(), failure.toStdString());
        EXPECT_GE(waited.elapsed(), 1000) << "the step gave up before its watchdog";
    }
}

} // namespace
