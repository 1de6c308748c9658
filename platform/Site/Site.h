#pragma once

#include "Site/AdvancedState.h"
#include "Site/Clock.h"
#include "Site/Dispatcher.h"
#include "Site/SiteLayout.h"
#include "Site/XmlNode.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Site {

// How deep this thread is in the site's own work (a device taking a document, a state file
// written), so that a benchmark can count the memory the site takes apart from the module's.
extern __thread int g_siteWorkDepth;
struct CSiteWork {
    CSiteWork() { ++g_siteWorkDepth; }
    ~CSiteWork() { --g_siteWorkDepth; }
    CSiteWork(const CSiteWork&) = delete;
    CSiteWork& operator=(const CSiteWork&) = delete;
};

// One card as an access controller keeps it (the attributes of the authority that wrote it).
struct CardRecord {
    std::string id; // the card GUID the writer gave
    std::string cardNo;
    Attributes attributes; // every attribute of the writing auth element, passwd included
    std::string Get(const std::string& name) const;
};

struct FaceRecord {
    int type = 0;             // 2 picture, 1 templates
    std::string data1, data2; // the bytes read from the named files
    std::string path1, path2;
};

// One face-blacklist person as a device keeps it.
struct BlacklistEntry {
    std::string cardNo;
    std::string name;
    int sex = 0;
    std::string picture; // the bytes of the file the document named
};

// What a device keeps of the permission downloads.
struct AccessState {
    std::map<std::string, CardRecord> cards;                    // by card number
    std::map<std::string, std::array<std::string, 10>> fingers; // by card number
    std::map<std::string, FaceRecord> faces;                    // by card number
    std::vector<Attributes> weekSchedules, holidaySchedules, holidayGroups, planTemplates;
    std::map<std::pair<int, int>, int> controls; // (kind, number) -> the last state set
    AdvancedState advanced;
    int cardIssueMode = -1;                          // the intercom card-issuing mode: -1 never switched, 0 off, 1 on
    std::map<std::string, BlacklistEntry> blacklist; // the face blacklist, by person id
    std::map<std::string, std::string> nodeNames;    // doors and readers renamed at the host, by GUID
};

// What one download document changed of a device's state, as the edit that applied it names it,
// so that the device keeps a record of that part alone (CSite::EditAccessUnsaved).
struct AccessTouch {
    enum List : unsigned { kWeekSchedules = 1, kHolidaySchedules = 2, kHolidayGroups = 4, kPlanTemplates = 8 };
    bool cleared = false;        // the cards, fingers and faces were emptied first
    unsigned lists = 0;          // the lists replaced whole (List bits)
    std::set<std::string> cards; // card numbers whose card, fingers or face were set or removed
    bool Empty() const { return !cleared && lists == 0 && cards.empty(); }
};

// Per-card failures a device reports in its result reply.
struct ItemError {
    int code = 0;
    std::string message;
};

// A reply the device spoils on its way out, so the module's reply handling meets it.
struct ReplyFault {
    enum Kind {
        Truncated,        // the text is cut in half
        MissingAttribute, // the reply's first element loses the attribute
        NotANumber,       // the attribute's value becomes "x1"
        NotXml,           // the text is not a document at all
    };
    Kind kind = Truncated;
    int command = 7002;    // which reply: 7001 progress or 7002 result
    int batch = 0;         // the batch whose reply is spoilt; 0 every batch
    std::string attribute; // for MissingAttribute and NotANumber
};

// How a device answers, set by tests.
struct DeviceScript {
    int refuseCode = 0;                  // non-zero: every document is refused with this code
    int goesOfflineAfter = -1;           // the device goes offline after taking this many documents
    bool dropReplies = false;            // accepted documents get no reply
    bool duplicateReplies = false;       // every reply is delivered twice
    bool holdReplies = false;            // replies wait for ReleaseHeldReplies
    bool deliverOnCallingThread = false; // replies run inside the sending call, on its thread
    bool acceptAndIgnore = false;        // a document the device does not understand is taken and ignored
    std::vector<ReplyFault> malformedReplies;
    std::set<int> failedBatches;         // batches the device takes but fails whole: nothing applied, resultStatus 1
    int64_t replyDelayMs = 0;            // replies are due this long after the document, on the site clock
    bool failReads = false;              // the device access layer's reads of this device fail
    int readStallMs = 0;                 // the device access layer's reads take this long (real time)
    std::vector<int> progressSteps{100}; // the "finished" percentages sent before each result
    std::map<std::string, ItemError> cardErrors;   // by card number
    std::set<std::string> skippedCards;            // card numbers it leaves out of a batch, naming no error
    std::map<std::string, ItemError> fingerErrors; // by card number
    std::map<std::string, ItemError> faceErrors;   // by card number
    std::set<std::string> unmodellableFaces;       // card numbers whose face cannot be modelled
    std::set<std::string> refusedBlacklistCards;   // face-blacklist persons, by virtual card, it fails to take
    // Face picture checks (9201): the result per picture file name (without folder); a picture
    // not named here passes (1). A dropped end mark (a fault) leaves the check without its end;
    // a silent device sends no result at all.
    std::map<std::string, int> faceCheckResults;
    bool faceCheckDropsEndMark = false;
    bool faceCheckSilent = false;
    // Access-layer objects that fail every read and write with this code, by object name.
    std::map<std::string, int> objectFaults;
    // Parameter reads of single nodes that fail with this code, by node ("door:2", "reader:3").
    std::map<std::string, int> nodeReadFaults;
    int64_t objectLatencyMs = 0; // each access-layer call and control first waits this long
    bool refuseRenames = false;  // the host refuses to rename the device's doors and readers
    int statesLength = -1;       // the reported zone and alarm output state texts are this many digits (-1: all)
};

struct CallEntry {
    std::string library;
    std::string function;
    std::string device;
    int command = 0;
    std::string note; // the few arguments that matter; never a secret
};

// The simulated site: the devices, what they keep, how they answer, the call log and the
// callback threads of the libraries that call back. One process-wide site stands behind the
// host's device list and every device-side library, so they all see one truth.
class CSite {
public:
    static CSite& Instance();

    // Replaces the devices and groups. Queued replies are dropped. Given a data folder, the
    // devices keep their last event serial numbers there and go on from them (see
    // CSiteEvents::KeepSerialsIn), and each keeps what it was given (DeviceStore) there too,
    // read back here: a device whose file is damaged, or was written once and is gone, starts
    // empty with a warning naming the file (a device never given anything has no file to
    // miss). Without a folder the devices start empty and keep everything in memory only.
    void Load(const SiteLayout& spec, const std::string& dataFolder = std::string());
    // Empties everything: devices, groups, states, scripts, the call log, queued replies;
    // the steady clock comes back.
    void Reset();
    // Every dispatcher is empty and idle; false after the watchdog time (a test then fails
    // in place of hanging).
    bool WaitIdle(int timeoutMs = 30000);

    // Devices. Copies: the site changes under its own lock.
    std::vector<DeviceLayout> Devices() const;
    bool FindDevice(const std::string& guid, DeviceLayout& out) const;
    bool FindDeviceByLoginId(int loginId, DeviceLayout& out) const;
    std::vector<GroupLayout> Groups() const;
    std::string Name() const;
    // -1 when the device is offline or unknown.
    int LoginIdOf(const std::string& guid) const;
    // Adds or replaces a device (a test changing the site); observers hear of it.
    void PutDevice(const DeviceLayout& device);
    bool RemoveDevice(const std::string& guid);
    bool SetOnline(const std::string& guid, bool online);
    // Renames the door or card reader of that GUID, kept with its device's state; false when
    // no device has it, or when its device cannot keep the name (the node keeps its name).
    // Observers hear of it (kind 4, the device's GUID).
    bool RenameNode(const std::string& nodeGuid, const std::string& name);

    // Observers of site changes (the host's device list): kind 0 added, 1 removed, 2 online,
    // 3 offline, 4 a door or card reader of the device renamed. Called on the changing thread,
    // without the site lock.
    using ChangeObserver = std::function<void(int kind, const std::string& guid)>;
    int AddChangeObserver(ChangeObserver observer);
    void RemoveChangeObserver(int id);

    // Device state, changed under the site lock through Edit; Read copies.
    AccessState ReadAccess(const std::string& guid) const;
    // Looks at the device's state under the site lock without copying it, and writes nothing;
    // false for an unknown device.
    bool VisitAccess(const std::string& guid,
                     const std::function<void(const AccessState&, const DeviceLayout&)>& look) const;
    // The edit is kept at once, in the device's whole state. A change the device cannot keep
    // (its state cannot be written) is not taken: the device reads back what it kept before it
    // and gives false, as for an unknown device, so that the change is answered as failed.
    bool EditAccess(const std::string& guid, const std::function<void(AccessState&, const DeviceLayout&)>& edit);
    // The edit of a download document, which names what it touched: the device keeps it at once
    // as a record of those entries alone, appended to a journal beside its state file, and
    // writes its whole state later (SaveAccess), once after a download's last document; so a
    // document is kept before its reply goes out, and a kill at any moment after that loses
    // nothing the device answered for. The record is handed to the system before this returns,
    // and a write that returned survives its process killed; it is not flushed to the disk, as
    // what the site must survive is its process killed, not its computer losing power.
    // A document the device cannot keep (its record cannot be appended, and its whole state
    // cannot be written in its place either) is not taken: the device reads back what it kept
    // before it and gives 0, so that the document is answered as failed.
    // Gives the edit's number (0 for an unknown device, or a document not kept).
    using TouchingEdit = std::function<void(AccessState&, const DeviceLayout&, AccessTouch&)>;
    uint64_t EditAccessUnsaved(const std::string& guid, const TouchingEdit& edit);
    // Writes the device's state when edits of it are unsaved and edit is its latest (0: any),
    // so that of a run of documents only the last one's save writes; the journal is then
    // emptied, its records being in the state.
    void SaveAccess(const std::string& guid, uint64_t edit = 0);
    // Every device writes what it was given and has not written yet (a clean stop).
    void SaveUnsaved();
    // A device writes its state once it has had no further document for the write delay (on
    // the site's clock): a download's documents come one after another with no mark of the last,
    // so the quiet after them is what tells the device the run is over.
    void QueueStateSave(const std::string& guid, uint64_t edit);
    void SetStateWriteDelayMs(int ms) { m_nStateWriteDelayMs.store(ms); }
    int StateWriteDelayMs() const { return m_nStateWriteDelayMs.load(); }
    // True once every queued state save has run (or found nothing left to write).
    bool WaitStateWritten(int timeoutMs = 30000);

    DeviceScript Script(const std::string& guid) const;
    void SetScript(const std::string& guid, const DeviceScript& script);
    void EditScript(const std::string& guid, const std::function<void(DeviceScript&)>& edit);

    // The last document of each command a device accepted, parsed, for asserts.
    void KeepDocument(const std::string& guid, int command, const XmlNode& doc);
    bool LastDocument(const std::string& guid, int command, XmlNode& out) const;
    // The text of that document as it came (for the printed-form checks of tests).
    void KeepDocumentText(const std::string& guid, int command, const std::string& text);
    std::string LastDocumentText(const std::string& guid, int command) const;

    // Modelling-failure records (card number, code) of faces the device could not model.
    void AddModelFailure(const std::string& guid, const std::string& cardNo, int code);
    std::vector<std::pair<std::string, int>> ModelFailures(const std::string& guid) const;
    void ClearModelFailures(const std::string& guid);

    void Log(const CallEntry& entry);
    std::vector<CallEntry> CallLog() const;
    void ClearCallLog();

    // The gateway's callback thread.
    CDispatcher& GantryDispatcher() { return *m_gantry; }
    // Replies held by DeviceScript::holdReplies, in the order they were made.
    void HoldReply(const std::string& guid, std::function<void()> reply);
    // Posts held replies of the device to the gateway thread: those at the listed positions,
    // in that order (the others stay held), or all as made; returns how many went.
    int ReleaseHeldReplies(const std::string& guid, const std::vector<int>& order = {});
    int HeldReplyCount(const std::string& guid) const;

    // Time the devices spent applying documents (parse excluded), for benchmarks that report
    // the site's own cost apart.
    void AddApplyTime(int64_t ns) { m_nApplyNs.fetch_add(ns); }
    int64_t TakeApplyTime() { return m_nApplyNs.exchange(0); }
    // How many times the devices wrote their state files since the site started, and how many
    // journal records (and bytes of them) they appended.
    int64_t StateSaves() const { return m_nStateSaves.load(); }
    int64_t JournalRecords() const { return m_nJournalRecords.load(); }
    int64_t JournalBytes() const { return m_nJournalBytes.load(); }

    // How long a device-library call waits for a slow device before it gives up (a setting;
    // 5000 ms unless changed). Waits out the device's latency, or the limit when the latency is
    // longer: false then, and the caller fails with its own time-out code.
    void SetCallTimeoutMs(int ms) { m_nCallTimeoutMs.store(ms); }
    int CallTimeoutMs() const { return m_nCallTimeoutMs.load(); }
    bool WaitLatency(const DeviceScript& script) const;

    IClock& Clock() const { return *m_pClock; }
    // Null puts the steady clock back. The clock must outlive its use.
    void SetClock(IClock* clock);
    // The wall time of the site's recordings (ms since 1970): the computer's at the load,
    // moved on by the site's clock since, so a test that moves the clock moves it too.
    int64_t WallNowMs() const;
    // The clock moved on: delayed replies that are due go out.
    void ClockMoved();

private:
    CSite();
    ~CSite();

    struct DeviceEntry {
        DeviceLayout spec;
        int loginId = -1;
        AccessState access;
        DeviceScript script;
        std::map<int, XmlNode> lastDocuments;
        std::map<int, std::string> lastTexts;
        std::vector<std::pair<std::string, int>> modelFailures;
        std::vector<std::function<void()>> held;
        uint64_t lastEdit = 0;  // number of the device's latest unsaved edit
        uint64_t journaled = 0; // number of the device's last journal record, over every run
        bool unsaved = false;
        // The journal ends in bytes that do not read and could not be cut off: a record appended
        // after them would not replay, so documents are written whole until the journal is emptied.
        bool journalBlocked = false;
    };
    void LoadDeviceLocked(const std::string& guid, DeviceEntry& entry, const std::set<std::string>& written);
    // Writes the device's state whole and empties its journal; the state is marked saved only
    // once it is written. False with the reason.
    bool WriteLocked(const std::string& guid, DeviceEntry& e, std::string& reason);
    // WriteLocked, warning when it fails: the state stays unsaved, so the next quiet spell or
    // stop writes it again.
    void SaveLocked(const std::string& guid, DeviceEntry& e);
    // A change kept nowhere (why in reason) is taken back: the device reads back what it kept.
    void TakeBackLocked(const std::string& guid, DeviceEntry& e, const std::string& reason);
    void SaveUnsavedLocked();
    // The name of the door or reader of that GUID in its device's layout, and the device's GUID
    // in owner; null when no device has it.
    std::string* NodeNameLocked(const std::string& nodeGuid, std::string& owner);
    DeviceEntry* FindLocked(const std::string& guid);
    const DeviceEntry* FindLocked(const std::string& guid) const;
    void Notify(int kind, const std::string& guid);

    mutable std::mutex m_mutex;
    std::string m_strFolder; // where the devices keep their state; empty: memory only
    std::string m_name;
    std::vector<std::string> m_order; // device GUIDs in site order
    std::map<std::string, DeviceEntry> m_devices;
    std::vector<GroupLayout> m_groups;
    std::vector<CallEntry> m_log;
    int m_nextLoginId = 1;
    uint64_t m_nextEdit = 1;
    std::map<int, ChangeObserver> m_observers;
    int m_nextObserver = 1;
    CSteadyClock m_steady;
    IClock* m_pClock;
    mutable std::mutex m_wallMutex; // the wall time anchor; taken under the recorder's lock
    int64_t m_i64AnchorWallMs = 0;
    int64_t m_i64AnchorClockMs = 0;
    std::unique_ptr<CDispatcher> m_gantry;
    std::unique_ptr<CDispatcher> m_stateWriter; // the devices' delayed state saves
    std::atomic<int64_t> m_nApplyNs{0};
    std::atomic<int64_t> m_nStateSaves{0};
    std::atomic<int64_t> m_nJournalRecords{0};
    std::atomic<int64_t> m_nJournalBytes{0};
    std::atomic<int> m_nCallTimeoutMs{5000};
    std::atomic<int> m_nStateWriteDelayMs{1000};
};

} // namespace Site
