/*
 * Gives the toolkit free helpers for waiting, paths, window lookup, size texts and sorting. The
 * locale and the 3-D flag can be overridden by tests: the setters in detail write file-level
 * state, and the public getters read it back through detail. The locale and its flag share a
 * mutex, while the 3-D flag stands alone and is atomic.
 */
#include "TesselGUIToolkit/GuiUtil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <mutex>

// Generated with the toolkit's picture resources.
int qInitResources_TesselGUIToolkitPictures();

namespace TesselGUIToolkit {

namespace detail {

namespace {
std::mutex g_localeMutex;
bool g_hasLocale = false;
QLocale g_locale;
std::atomic<bool> g_d3d{false};
} // namespace

void SetGuiLocaleForTesting(const QLocale* locale)
{
    // The flag and the locale change under one lock, so GuiLocale never pairs a new flag with an
    // old locale. Null removes the override, and GuiLocale then returns a default QLocale again.
    std::lock_guard<std::mutex> lock(g_localeMutex);
    g_hasLocale = locale != nullptr;
    if (locale)
        g_locale = *locale;
}

void SetD3DForTesting(bool present)
{
    g_d3d = present;
}
bool D3DForTesting()
{
    return g_d3d;
}

QLocale GuiLocale()
{
    std::lock_guard<std::mutex> lock(g_localeMutex);
    return g_hasLocale ? g_locale : QLocale();
}

} // namespace detail

// Alternates event processing with 1 ms sleeps, so an idle wait does not spin. The body runs once
// even for zero or negative ms. Event handlers run inside this call, so the caller's objects may
// change or be destroyed before it returns.
void qWait(int ms)
{
    QDeadlineTimer deadline(std::max(ms, 0));
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(ms, 1));
        // Destroys objects released with deleteLater(), which processEvents alone may leave
        // waiting for an outer event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (deadline.hasExpired())
            break;
        QThread::msleep(1);
    } while (!deadline.hasExpired());
}

void qSleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

QString GetTargetPath()
{
    QString path = QString::fromLocal8Bit(qgetenv("DOORWARD_HOME"));
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath();
    // Strips all trailing slashes but keeps a lone one: "/opt/app//" becomes "/opt/app", and "/"
    // stays.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString GetTargetPathFile(const QString& name)
{
    if (name.isEmpty())
        return QString();
    if (QFileInfo(name).isAbsolute())
        return name;
    return GetTargetPath() + QLatin1Char('/') + name;
}

QWidget* GetIndependentWindow(QWidget* widget, const char*)
{
    return widget ? widget->window() : nullptr;
}

QWidget* GetParentWindow(QObject* object)
{
    // The object itself counts, so a widget yields its own window; a chain without widgets gives
    // null.
    for (QObject* o = object; o; o = o->parent()) {
        if (o->isWidgetType())
            return static_cast<QWidget*>(o)->window();
    }
    return nullptr;
}

QLocale GetGuiLocale()
{
    return detail::GuiLocale();
}

QString GetFileSize(qint64 size, const QString& unit, int decimals)
{
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    int chosen = -1;
    for (int i = 0; i < 4; ++i) {
        if (unit.compare(QLatin1String(units[i]), Qt::CaseInsensitive) == 0)
            chosen = i;
    }
    // Reached when the unit is empty or matches none of the four. 1536 is divided once, to 1.5,
    // and comes out as "1.50 KB" with two decimals. The limit of 3 keeps still larger sizes in GB,
    // and a negative size stays in B.
    if (chosen < 0) {
        chosen = 0;
        double v = static_cast<double>(size < 0 ? 0 : size);
        while (chosen < 3 && v >= 1024.0) {
            v /= 1024.0;
            ++chosen;
        }
    }
    double value = static_cast<double>(size);
    for (int i = 0; i < chosen; ++i)
        value /= 1024.0;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(units[chosen]);
}

bool IsContainD3DDLL()
{
    return detail::D3DForTesting();
}

void InitPictures()
{
    static const int once = qInitResources_TesselGUIToolkitPictures();
    (void)once;
}

void SortIndexByRow(QModelIndexList& indexes)
{
    // Only rows are compared, and the sort is stable: indexes with equal rows, in other columns or
    // under other parents, keep their given order.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
}

} // namespace TesselGUIToolkit
