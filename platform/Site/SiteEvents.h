#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Site {

// One passage or other event as a device records it.
struct SiteEvent {
    uint32_t serialNo = 0;
    int eventId = 0;  // the device's event code
    std::string time; // local "yyyy-MM-dd hh:mm:ss"
    std::string cardNo;
    int doorNo = 1;
    int readerNo = 1;
    // The device's own classification of the event (5 a device event, 1 a valid card).
    int major = 5;
    int minor = 1;
    std::string picture; // a capture's bytes; empty none
    int alarmInNo = 0;   // the alarm input or case sensor that raised it; 0 none
    int caseNo = 0;
    int direction = 1; // of a passage: 1 enter, 2 exit
};

struct DeviceLayout;

// The way through its door that a reader of the device reads: a door's first reader is its
// entry, its second the exit (as the site lays doors out); a reader of no door is an entry.
int ReaderDirection(const DeviceLayout& device, int readerNo);

// The events the site's devices record: each device numbers its events from 1, rising by one,
// and keeps every one in its log; the live feed hears those not left out of it. Given a data
// folder, the devices keep their last serial numbers there and go on from them after a restart,
// as a real device does, so no two runs number two events alike.
class CSiteEvents {
public:
    static CSiteEvents& Instance();

    // Called on the generating thread, outside the lock.
    using LiveFeed = std::function<void(const std::string& guid, const SiteEvent& event)>;
    void SetLiveFeed(LiveFeed feed);

    // The next events of the device leave the live feed out (they stay in its log).
    void SetLeaveOutOfFeed(const std::string& guid, bool leaveOut);
    // Keeps each device's serial numbers in folder's file kSerialsFile (its owner's alone) from
    // now on and continues after the numbers it holds; empty keeps them in memory only. While
    // the site runs the file holds, for each device, the end of a block of numbers reserved
    // ahead (kSerialBlock at a time), so that an event costs no write and a run killed at any
    // moment leaves a number no later run hands out again; the folder kept before (a clean
    // stop: KeepSerialsIn with an empty folder) gets the exact last numbers, so the next run
    // goes on without a gap.
    // The devices' event logs are kept in the same folder, in kEventsFile: each event is
    // appended as a record of its own with its length and a check (its capture picture stays in
    // memory), and read back here: a record whose length or check does not hold is passed over
    // up to the next offset where a whole record reads, so the records after it are kept
    // whatever byte was spoilt; only a tail where no record reads any more is cut off. One
    // warning names the file, the damaged spans passed over with their bytes, and the tail cut
    // off; the file is left holding the intact records, in their order.
    // The capture pictures of the events are kept there too, one file each in the folder
    // kCapturesFolder, the newest kCaptureLimit of each device (an older one is deleted as a
    // newer one comes, in memory as on disk), and read back with the log.
    void KeepSerialsIn(const std::string& folder);
    static constexpr const char* kSerialsFile = "site-serials";
    static constexpr const char* kEventsFile = "site-events";
    static constexpr const char* kCapturesFolder = "site-captures";
    static constexpr uint32_t kSerialBlock = 1000;
    static constexpr size_t kCaptureLimit = 1000;
    // Records the passage with the device's next serial number; the stored copy is returned.
    SiteEvent Generate(const std::string& guid, SiteEvent passage);
    // The device's last serial number: how many events it numbered, over every run kept.
    uint32_t LastSerial(const std::string& guid) const;
    // The logged events of the device with serial numbers in [first, last], in order.
    std::vector<SiteEvent> Logged(const std::string& guid, uint32_t first, uint32_t last) const;
    // The site's picture store: pictures uploaded to a camera device, each under an address
    // of its own that the device serves them by.
    std::string StorePicture(const std::string& guid, const std::string& bytes);
    bool Picture(const std::string& url, std::string& bytes) const;
    void Reset();

private:
    // Writes these numbers whole; false (warned once) when they could not be written.
    bool SaveSerialsLocked(const std::map<std::string, uint32_t>& serials);
    // Reads the kept logs of the folder into memory and opens the file for appending.
    void LoadLogsLocked(const std::string& path);
    void AppendLocked(const std::string& guid, const SiteEvent& event);
    void CloseLogLocked();
    // Captures: the file of one, keeping a new one (and letting the oldest go past the limit),
    // and reading the kept ones of every logged device back.
    std::string CaptureFileLocked(const std::string& guid, uint32_t serial) const;
    void KeepCaptureLocked(const std::string& guid, const SiteEvent& event);
    void LoadCapturesLocked();

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<SiteEvent>> m_logs;
    std::map<std::string, uint32_t> m_lastSerials;          // by device; at least its log's last
    std::map<std::string, uint32_t> m_reserved;             // by device: the numbers the file holds
    std::string m_serialsPath;                              // empty: not kept
    std::string m_eventsPath;                               // empty: logs not kept
    std::string m_capturesPath;                             // empty: captures not kept
    std::map<std::string, std::deque<uint32_t>> m_captured; // by device: serials holding a capture, oldest first
    bool m_bCaptureFailed = false;                          // warned once
    int m_nEventsFd = -1;                                   // the kept logs, open for appending
    bool m_bAppendFailed = false;                           // warned once
    bool m_bSaveFailed = false;                             // warned once
    std::set<std::string> m_leftOut;
    LiveFeed m_feed;
    std::map<std::string, std::string> m_pictures; // by address
    uint64_t m_nextPicture = 1;
};

} // namespace Site
