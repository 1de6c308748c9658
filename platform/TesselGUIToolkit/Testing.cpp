/*
 * Holds the state behind the test hooks in one shared State: tests set answers, handlers and
 * switches, the detail functions hand them out and record messages and notices, and tests read the
 * records back. The codec, locale and D3D settings live elsewhere and are reached through setters.
 * The registry of singletons is separate, with its own lock, and Reset leaves it alone;
 * ResetSingletons empties it.
 */
#include "TesselGUIToolkit/Testing.h"

#include "TesselGUIToolkit/BaseDialog.h"
#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/UiSingleton.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QTextCodec>

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace TesselGUIToolkit {

// Settings read by the toolkit's helpers (declared in GuiUtil.cpp and CodeConvert.cpp).
namespace detail {
void SetCodecForTesting(QTextCodec* codec);
void SetGuiLocaleForTesting(const QLocale* locale);
void SetD3DForTesting(bool present);
bool D3DForTesting();
} // namespace detail

namespace {

// The initial values are also what Reset goes back to, so a new field needs its neutral value
// here.
struct State {
    bool testMode = false;
    std::deque<int> answers;
    bool hasDefault = false;
    int defaultAnswer = 0;
    std::vector<Testing::Message> messages;
    std::vector<Testing::Notice> notices;
    std::vector<Testing::ToolTip> toolTips;
    std::vector<Testing::ChaseRun> chaseRuns;
    int execCount = 0;
    std::function<void(QDialog*)> execHandler;
    int watchdogMs = 0;
    std::function<void(const QString&)> failureHandler;
    QStringList failures;
    bool fileReadFails = false;
};

State& S()
{
    static State state;
    return state;
}

// The instance has no type here, so the function that can delete it is kept beside it.
struct SingletonEntry {
    void* instance = nullptr;
    void (*destroy)(void*) = nullptr;
};

// Recursive because create() runs under the lock and may ask for another singleton, which would
// deadlock a plain mutex. Never deleted, so it can still be locked while static objects are
// destroyed.
std::recursive_mutex& SingletonMutex()
{
    static auto* m = new std::recursive_mutex;
    return *m;
}

// Never destroyed: its instances last until the process ends, and stay reachable to the end.
std::map<std::string, SingletonEntry>& Singletons()
{
    static auto* s = new std::map<std::string, SingletonEntry>;
    return *s;
}

} // namespace

namespace detail {

void* UiSingletonInstance(const char* key, void* (*create)(), void (*destroy)(void*))
{
    std::lock_guard<std::recursive_mutex> lock(SingletonMutex());
    // An unknown key gets an empty entry. References into a std::map survive later inserts, so
    // this one stays good when create() adds other singletons.
    SingletonEntry& entry = Singletons()[key];
    if (!entry.instance) {
        // If create() throws, the instance stays null and the next call tries again.
        entry.instance = create();
        entry.destroy = destroy;
    }
    return entry.instance;
}

} // namespace detail

namespace Testing {

void SetTestMode(bool on)
{
    S().testMode = on;
}
bool IsTestMode()
{
    return S().testMode;
}

void ScriptAnswers(const std::vector<int>& answers)
{
    // Answers are added to those still waiting: {1, 2} and then {3} are taken as 1, 2, 3.
    for (int a : answers)
        S().answers.push_back(a);
}

void SetDefaultAnswer(int answer)
{
    S().hasDefault = true;
    S().defaultAnswer = answer;
}

void ClearDefaultAnswer()
{
    S().hasDefault = false;
}

// Refers to the live list, which grows with later messages and is emptied by Reset; copy what has
// to last longer.
const std::vector<Message>& Messages()
{
    return S().messages;
}
const std::vector<Notice>& Notices()
{
    return S().notices;
}
const std::vector<ToolTip>& ToolTips()
{
    return S().toolTips;
}
const std::vector<ChaseRun>& ChaseRuns()
{
    return S().chaseRuns;
}
int ExecCount()
{
    return S().execCount;
}

void SetExecHandler(std::function<void(QDialog*)> handler)
{
    S().execHandler = std::move(handler);
}
void SetModalWatchdogMs(int ms)
{
    S().watchdogMs = ms;
}
int ModalWatchdogMs()
{
    return S().watchdogMs;
}

void SetFailureHandler(std::function<void(const QString&)> handler)
{
    S().failureHandler = std::move(handler);
}
const QStringList& Failures()
{
    return S().failures;
}

void ClickConfirm(QDialog* dialog)
{
    // Other dialogs are accepted directly. A null dialog fails the cast as well and is ignored.
    if (auto* d = qobject_cast<CBaseDialogWithBottom*>(dialog))
        d->GetConfirmBtn()->click();
    else if (dialog)
        dialog->accept();
}

void ClickCancel(QDialog* dialog)
{
    if (auto* d = qobject_cast<CBaseDialogWithBottom*>(dialog))
        d->GetCancelBtn()->click();
    else if (dialog)
        dialog->reject();
}

void ClickClose(QDialog* dialog)
{
    if (auto* d = qobject_cast<CBaseDialog*>(dialog))
        d->GetCloseBtn()->click();
    else if (dialog)
        dialog->reject();
}

void SetDefaultCodec(QTextCodec* codec)
{
    TesselGUIToolkit::detail::SetCodecForTesting(codec);
}
void SetGuiLocale(const QLocale& locale)
{
    TesselGUIToolkit::detail::SetGuiLocaleForTesting(&locale);
}
void SetD3DPresent(bool present)
{
    TesselGUIToolkit::detail::SetD3DForTesting(present);
}
void SetFileReadFails(bool fails)
{
    S().fileReadFails = fails;
}

void ResetSingletons()
{
    // The registry is emptied under the lock, but the instances are destroyed after it is
    // released. A destructor that asks for a singleton then works on the new, empty registry and
    // not on the map being walked.
    std::map<std::string, SingletonEntry> doomed;
    {
        std::lock_guard<std::recursive_mutex> lock(SingletonMutex());
        doomed.swap(Singletons());
    }
    // Runs in the order of the keys, not of creation, so a destructor can't count on an instance
    // made earlier still being there.
    for (auto& item : doomed) {
        if (item.second.instance)
            item.second.destroy(item.second.instance);
    }
}

void Reset()
{
    // Drops answers, records, handlers and test mode at once; the settings kept outside State need
    // the calls below.
    S() = State();
    TesselGUIToolkit::detail::SetCodecForTesting(nullptr);
    TesselGUIToolkit::detail::SetGuiLocaleForTesting(nullptr);
    TesselGUIToolkit::detail::SetD3DForTesting(false);
}

namespace detail {

bool TakeAnswer(int& answer)
{
    State& s = S();
    // Queued answers are used up, the default is not: a queue of {1} with default 0 gives 1, 0, 0
    // and so on. With neither, the answer is left untouched and false is returned.
    if (!s.answers.empty()) {
        answer = s.answers.front();
        s.answers.pop_front();
        return true;
    }
    if (s.hasDefault) {
        answer = s.defaultAnswer;
        return true;
    }
    return false;
}

void RecordMessage(Message message)
{
    S().messages.push_back(std::move(message));
}
void RecordNotice(const QString& text, QWidget* parent)
{
    // The parent is kept in a QPointer, so it reads as null once the widget is deleted.
    S().notices.push_back({text, parent});
}
void RecordToolTip(const QString& text, const QPoint& pos, QWidget* widget)
{
    S().toolTips.push_back({text, pos, widget});
}
void RecordChaseRun(const QString& text, const QString& animation, QWidget* parent)
{
    S().chaseRuns.push_back({text, animation, parent});
}
void NoteExec()
{
    ++S().execCount;
}
// Returned by value, so the caller's copy stays intact if the handler calls Reset or installs
// another one while it runs.
std::function<void(QDialog*)> ExecHandler()
{
    return S().execHandler;
}

void Fail(const QString& text)
{
    // Stored before the handler is called, so the failure is on record even if the handler throws.
    S().failures.push_back(text);
    if (S().failureHandler)
        S().failureHandler(text);
}

bool FileReadFails()
{
    return S().fileReadFails;
}
bool D3DPresent()
{
    return TesselGUIToolkit::detail::D3DForTesting();
}

} // namespace detail
} // namespace Testing
} // namespace TesselGUIToolkit
