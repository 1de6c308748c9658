#include "Quillon/Internal.h"
#include "Quillon/IntercomTesting.h"

#include "Site/Site.h"
#include "Streamloom/FrameArt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <map>

// The simulated stations' live video: the site's test card, redrawn a few times a second with
// the site's wall time, painted over the target window after its own painting (so it survives
// repaints and shows in grabs).
namespace {

class CTestCard : public QObject {
public:
    CTestCard(QWidget* window, const QString& name) : QObject(window), m_pWindow(window), m_strName(name)
    {
        window->installEventFilter(this);
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this]() {
            if (m_pWindow)
                m_pWindow->update();
        });
        timer->start(200);
        window->update();
    }
    ~CTestCard() override
    {
        if (m_pWindow) {
            m_pWindow->removeEventFilter(this);
            m_pWindow->update();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_pWindow || event->type() != QEvent::Paint || m_bInPaint)
            return false;
        m_bInPaint = true;
        // The window paints itself first (QObject::event is public), then the frame goes over it.
        static_cast<QObject*>(m_pWindow.data())->event(event);
        {
            QPainter painter(m_pWindow);
            // Dated with the wall time, as the recorder dates its pictures; the caption stands near
            // the top, clear of the call window's buttons along the bottom and of its running
            // time in the top left corner.
            const QImage frame = Streamloom::CFrameArt::Make(m_strName, Site::CSite::Instance().WallNowMs(),
                                                             Streamloom::CFrameArt::Caption::AtTop);
            painter.drawImage(m_pWindow->rect(), frame);
        }
        m_bInPaint = false;
        return true;
    }

private:
    QPointer<QWidget> m_pWindow;
    QString m_strName;
    bool m_bInPaint = false;
};

// GUI thread only.
std::map<int, QPointer<CTestCard>>& Cards()
{
    static std::map<int, QPointer<CTestCard>> cards;
    return cards;
}

template <class F> void OnGuiThread(F job)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        job();
    else
        QMetaObject::invokeMethod(app, job, Qt::QueuedConnection);
}

} // namespace

namespace Quillon {
namespace detail {

void StartTestCard(int handle, uintptr_t window, const std::string& deviceName)
{
    const QString name = QString::fromStdString(deviceName);
    OnGuiThread([handle, window, name]() {
        QWidget* widget = QWidget::find(static_cast<WId>(window));
        if (!widget)
            return;
        Cards()[handle] = new CTestCard(widget, name);
    });
}

void StopTestCard(int handle)
{
    OnGuiThread([handle]() {
        auto it = Cards().find(handle);
        if (it == Cards().end())
            return;
        delete it->second.data();
        Cards().erase(it);
    });
}

void StopAllTestCards()
{
    OnGuiThread([]() {
        for (auto& entry : Cards())
            delete entry.second.data();
        Cards().clear();
    });
}

} // namespace detail

namespace Testing {

int PaintingTestCards()
{
    int n = 0;
    for (const auto& entry : Cards())
        n += entry.second ? 1 : 0;
    return n;
}

} // namespace Testing
} // namespace Quillon
