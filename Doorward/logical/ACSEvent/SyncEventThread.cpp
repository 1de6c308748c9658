#include "logical/ACSEvent/SyncEventThread.h"

#include "logical/HostPointerHolder.h"
#include "logical/PostToGui.h"
#include "logical/ACSEvent/EventClock.h"
#include "logical/ACSEvent/SyncEventManager.h"

#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/IClientConfigSource.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <chrono>
#include <cstdio>

namespace Doorward {

namespace {

// How often the loop looks whether the event clock has moved on; the wake-up itself follows
// the clock's seconds, so a test clock that is moved on is seen at once.
constexpr auto kClockLook = std::chrono::milliseconds(20);

bool ValidTimeOfDay(const std::string& text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return false;
    int h = 0, m = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3)
        return false;
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

} // namespace

CSyncEventThread::CSyncEventThread(QObject* parent)
    : QThread(parent), m_pManager(Keel::CSingleton<CSyncEventManager>::Instance())
{
    // The loop posts the signal to this object's thread, the GUI thread (PostToGui): a direct
    // connection.
    connect(this, &CSyncEventThread::SignalSyncEventFinished, this, &CSyncEventThread::OnCheckResult);
}

CSyncEventThread::~CSyncEventThread()
{
    StopThread();
}

bool CSyncEventThread::StartThread()
{
    if (isRunning())
        return false;
    {
        QMutexLocker lock(&m_mutex);
        m_bRun = true;
    }
    start(QThread::InheritPriority);
    return !isFinished();
}

void CSyncEventThread::StopThread()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bRun = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wake.notify_all();
    }
    wait();
}

void CSyncEventThread::TakeFailedDeviceNames(std::vector<std::string>& names)
{
    QMutexLocker lock(&m_mutex);
    if (m_pManager->IsAllDeviceAnswered())
        m_pManager->GetFailedDevices(names);
}

void CSyncEventThread::TakeFinishedDeviceNames(std::vector<std::string>& names)
{
    QMutexLocker lock(&m_mutex);
    if (m_pManager->IsAllDeviceAnswered())
        m_pManager->GetFinishedDevices(names);
}

bool CSyncEventThread::IsPassDue(const std::string& configured, int64_t previousPoll, int64_t now,
                                 std::string& lastPassDate)
{
    if (!ValidTimeOfDay(configured) || now <= previousPoll)
        return false;
    // The dates the polled span touches: the one after the previous poll and today. A longer
    // span (the clock jumped) catches up at most one pass, today's or yesterday's.
    std::vector<std::string> dates{Keel::TimeUtil::TimeT2StrDate(static_cast<time_t>(previousPoll + 1))};
    const std::string today = Keel::TimeUtil::TimeT2StrDate(static_cast<time_t>(now));
    if (today != dates.front())
        dates.push_back(today);
    for (const std::string& date : dates) {
        if (date == lastPassDate)
            continue;
        const time_t at = Keel::TimeUtil::StrDatetime2TimeT(date + " " + configured);
        if (at < 0)
            continue;
        if (at > previousPoll && at <= now) {
            lastPassDate = date;
            return true;
        }
    }
    return false;
}

void CSyncEventThread::run()
{
    int64_t previous = EventClock().Now() - 1;
    while (m_bRun) {
        const int64_t now = EventClock().Now();
        Poll(now, previous);
        previous = now;
        m_lastPoll = now;
        WaitPast(now);
    }
}

void CSyncEventThread::Poll(int64_t now, int64_t previous)
{
    auto* source = static_cast<orvane::IClientConfigSource*>(CHostPointerHolder::Instance()->GetHostInterface4());
    orvane::IClientConfig* config = source ? source->GetClientConfig() : nullptr;
    if (config && IsPassDue(config->GetEventSyncTime(), previous, now, m_lastPassDate)) {
        QMutexLocker lock(&m_mutex);
        m_bPassOpen = m_pManager->SyncAllDeviceEvents();
        ++m_passCount;
    }
    // Answers come on the gateway's thread after the pass has sent its requests: a pass is
    // looked at on every poll until it is complete (or given up at the manager's bound).
    if (m_bPassOpen) {
        QMutexLocker lock(&m_mutex);
        if (m_pManager->IsAllDeviceAnswered()) {
            m_bPassOpen = false;
            PostToGui(this, [this] { emit SignalSyncEventFinished(); });
        }
    }
}

void CSyncEventThread::WaitPast(int64_t seen)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    while (m_bRun && EventClock().Now() <= seen)
        m_wake.wait_for(lock, kClockLook);
}

void CSyncEventThread::OnCheckResult()
{
    std::vector<std::string> failed;
    TakeFailedDeviceNames(failed);
    QString text;
    for (const std::string& name : failed)
        text += TesselGUIToolkit::ConvertToUnicode(name) + QLatin1Char(' ');
    if (text.isEmpty())
        return;
    text += QLatin1Char(' ') + QCoreApplication::translate("CSyncEventThread", "device event synchronization failed.");
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowEventInformation(text);
}

} // namespace Doorward
