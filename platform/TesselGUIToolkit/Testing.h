#pragma once

#include <QDialog>
#include <QImage>
#include <QLocale>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTextCodec;
class QWidget;

// Hooks that let headless tests drive the toolkit's modal dialogs and questions and read what
// it showed. Nothing here is used by the module itself. All calls on the GUI thread unless
// said otherwise.
namespace TesselGUIToolkit {
namespace Testing {

// Test mode: questions take scripted answers, message boxes and notices open no window,
// unhandled modal dialogs are ended by the watchdog. Off until a test turns it on.
void SetTestMode(bool on);
bool IsTestMode();

// Answers for CWarningDlg::CheckMessageInfo, taken front first; the default (when set) answers
// once the queue is empty. A question with neither is a test failure and answers 0.
void ScriptAnswers(const std::vector<int>& answers);
void SetDefaultAnswer(int answer);
void ClearDefaultAnswer();

struct Message {
    enum Kind { Question, Warning };
    Kind kind = Question;
    QString title;
    QStringList lines; // one entry for a single text
    QPointer<QWidget> parent;
    QImage picture; // the picture the box shows beside its text; null for none
};
struct Notice {
    QString text;
    QPointer<QWidget> parent;
};
struct ToolTip {
    QString text;
    QPoint pos;
    QPointer<QWidget> widget;
};
struct ChaseRun {
    QString text;
    QString animation;
    QPointer<QWidget> parent;
};

const std::vector<Message>& Messages();
const std::vector<Notice>& Notices();
const std::vector<ToolTip>& ToolTips();
const std::vector<ChaseRun>& ChaseRuns();
// Number of modal runs of toolkit dialogs (CBaseDialog and its subclasses) since the last Reset.
int ExecCount();

// Runs once inside every modal exec() of a toolkit dialog (busy dialogs excepted), from a
// zero timer, so it can fill fields, click buttons or call done().
void SetExecHandler(std::function<void(QDialog*)> handler);
// A modal dialog (or a busy-dialog job) still running after this many milliseconds is ended
// and reported as a failure. 0 switches the watchdog off.
void SetModalWatchdogMs(int ms);
int ModalWatchdogMs();

// Where failures go (a test installs one that fails the test); they are also kept.
void SetFailureHandler(std::function<void(const QString&)> handler);
const QStringList& Failures();

// Exec-handler helpers.
void ClickConfirm(QDialog* dialog);
void ClickCancel(QDialog* dialog);
void ClickClose(QDialog* dialog);
template <class T> T* FindChild(QDialog* dialog, const QString& name)
{
    return dialog ? dialog->findChild<T*>(name) : nullptr;
}

// Settings the toolkit otherwise takes from the system.
void SetDefaultCodec(QTextCodec* codec); // null: back to UTF-8
void SetGuiLocale(const QLocale& locale);
void SetD3DPresent(bool present);
// Makes the next CFile::ReadAll calls fail (return an empty text).
void SetFileReadFails(bool fails);

// Deletes every CUiSingleton instance, so that registries do not leak between tests.
void ResetSingletons();
// Clears answers, recorders, handlers and settings, and leaves test mode.
void Reset();

namespace detail {
// Used by the toolkit's own classes.
bool TakeAnswer(int& answer);
void RecordMessage(Message message);
void RecordNotice(const QString& text, QWidget* parent);
void RecordToolTip(const QString& text, const QPoint& pos, QWidget* widget);
void RecordChaseRun(const QString& text, const QString& animation, QWidget* parent);
void NoteExec();
std::function<void(QDialog*)> ExecHandler();
void Fail(const QString& text);
bool FileReadFails();
bool D3DPresent();
} // namespace detail

} // namespace Testing
} // namespace TesselGUIToolkit
