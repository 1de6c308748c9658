/*
 * Supplies the busy dialog's default text and a timer that reports an overlong job as a test
 * failure and ends its dialog.
 */
#include "TesselGUIToolkit/WaitWatcher.h"

namespace TesselGUIToolkit {

CWaitWatcher::CWaitWatcher(QObject* parent) : QObject(parent) {}

CWaitWatcher::~CWaitWatcher() = default;

QString CWaitWatcher::LoadingText()
{
    return tr("Loading...");
}

void CWaitWatcher::ArmWatchdog(CChaseDialog* dialog, const QString& text)
{
    const int ms = Testing::ModalWatchdogMs();
    // A limit of zero or less means no watchdog.
    if (ms <= 0)
        return;
    QPointer<CChaseDialog> guard(dialog);
    QTimer::singleShot(ms, dialog, [guard, text] {
        if (!guard)
            return;
        Testing::detail::Fail(QStringLiteral("busy-dialog job \"%1\" outlived the watchdog").arg(text));
        guard->OnImmediatelyStopChase();
    });
}

} // namespace TesselGUIToolkit
