#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/SingleBaseThread.h"
#include "Keel/Singleton.h"

#include <boost/thread/shared_mutex.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Doorward {

// The host's name of a live alarm. Ordered and compared by (alarm id, pulse number); the
// alarm time travels with the key and picks the event's weekly file later.
struct LogIDKey {
    uint32_t uAlarmId = 0;
    uint32_t uPulseNo = 0;
    int64_t tmAlarm = 0;

    bool operator<(const LogIDKey& other) const
    {
        return uAlarmId != other.uAlarmId ? uAlarmId < other.uAlarmId : uPulseNo < other.uPulseNo;
    }
};

// Links the host's alarm of a live event to the event's record id for a short while, so the
// picture address that the host reports a little after the event finds its record. A worker
// sweeps every 30 s and drops links 15 s old or older, on the event clock.
class CLogIDCacheManager : public Keel::CSingleton<CLogIDCacheManager>,
                           public Keel::CNoncopyable,
                           public Keel::CSingleBaseThread {
public:
    static constexpr int kSweepPeriodMs = 30000;
    static constexpr int64_t kMaxAgeSeconds = 15;

    CLogIDCacheManager() = default;
    ~CLogIDCacheManager() override;

    // Starts the sweeping worker; a second call does nothing.
    void Start();
    // Ends the worker, then forgets every link; does nothing when not started.
    void Stop();
    bool IsStarted() const { return m_bStarted; }

    // False, nothing changed, for an empty record id or a key already held.
    bool Insert(const LogIDKey& key, const std::string& recordId);
    // The record id and the stored alarm time (into key) of a held key; false, both untouched,
    // otherwise. A found link stays.
    bool Find(std::string& recordId, LogIDKey& key);
    bool IsEmpty() const;

    // The sweep; always true.
    bool Run() override;

private:
    void Clear();

    bool m_bStarted = false;
    std::map<LogIDKey, std::string> m_mapEntries;
    std::map<LogIDKey, int64_t> m_mapAges;
    mutable boost::shared_mutex m_mutex;
};

} // namespace Doorward
