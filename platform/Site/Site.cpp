#include "Site/Site.h"

#include "Site/DeviceStore.h"
#include "Site/Recorder.h"
#include "Site/SiteEvents.h"

#include "Keel/Log.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Site {

__thread int g_siteWorkDepth = 0;

std::string AttrOf(const Attributes& attributes, const std::string& name, const std::string& fallback)
{
    for (const auto& a : attributes) {
        if (a.first == name)
            return a.second;
    }
    return fallback;
}

std::string XmlNode::Attr(const std::string& attrName, const std::string& fallback) const
{
    return AttrOf(attributes, attrName, fallback);
}

bool XmlNode::HasAttr(const std::string& attrName) const
{
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == attrName; });
}

const XmlNode* XmlNode::Child(const std::string& childName) const
{
    for (const XmlNode& c : children) {
        if (c.name == childName)
            return &c;
    }
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::Children(const std::string& childName) const
{
    std::vector<const XmlNode*> out;
    for (const XmlNode& c : children) {
        if (c.name == childName)
            out.push_back(&c);
    }
    return out;
}

std::string CardRecord::Get(const std::string& name) const
{
    return AttrOf(attributes, name);
}

CSite& CSite::Instance()
{
    static CSite site;
    return site;
}

namespace {

int64_t ComputerWallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

CSite::CSite()
    : m_pClock(&m_steady), m_gantry(new CDispatcher("Gantry", &m_steady)),
      m_stateWriter(new CDispatcher("DeviceState", &m_steady))
{
    m_i64AnchorWallMs = ComputerWallMs();
    m_i64AnchorClockMs = m_pClock->NowMs();
    // Made here, the recorder outlives the site and its reference to the site's time.
    CRecorder::Instance().SetNow([this] { return WallNowMs() / 1000; });
}

CSite::~CSite()
{
    CRecorder::Instance().SetNow(nullptr);
}

int64_t CSite::WallNowMs() const
{
    std::lock_guard<std::mutex> lock(m_wallMutex);
    return m_i64AnchorWallMs + (m_pClock->NowMs() - m_i64AnchorClockMs);
}

void CSite::Load(const SiteLayout& spec, const std::string& dataFolder)
{
    CSiteEvents::Instance().KeepSerialsIn(dataFolder);
    // The site's cameras have recorded up to now (wall time: recordings are dated) and record
    // on while the site runs.
    {
        std::lock_guard<std::mutex> lock(m_wallMutex);
        m_i64AnchorWallMs = ComputerWallMs();
        m_i64AnchorClockMs = m_pClock->NowMs();
    }
    const int64_t now = WallNowMs() / 1000;
    for (const CameraLayout& c : spec.cameras) {
        RecorderCamera rc = CRecorder::Recording(c.recorderId, c.name, now - int64_t(c.hours) * 3600, now);
        rc.bThermal = c.thermal;
        rc.bFishEye = c.fishEye;
        rc.bLive = true;
        CRecorder::Instance().Put(rc);
    }
    m_gantry->Discard();
    m_stateWriter->Discard();
    std::lock_guard<std::mutex> lock(m_mutex);
    // A download's state not yet written (its save was queued) is written before the restart.
    SaveUnsavedLocked();
    m_name = spec.name;
    m_order.clear();
    m_devices.clear();
    m_nextLoginId = 1;
    for (const DeviceLayout& d : spec.devices) {
        DeviceEntry entry;
        entry.spec = d;
        entry.loginId = d.online && d.hostType != kTypeDesk ? m_nextLoginId++ : -1;
        m_order.push_back(d.guid);
        m_devices.emplace(d.guid, std::move(entry));
    }
    m_groups = spec.groups;
    m_strFolder = dataFolder;
    if (dataFolder.empty())
        return;
    // Only a file written once can be missed: a device never given anything has none.
    const std::set<std::string> written = DeviceStore::WrittenFiles(dataFolder);
    for (const std::string& guid : m_order) {
        DeviceEntry& entry = m_devices[guid];
        LoadDeviceLocked(guid, entry, written);
        // The names the host gave its doors and readers.
        for (DoorLayout& door : entry.spec.doors) {
            const auto name = entry.access.nodeNames.find(door.guid);
            if (name != entry.access.nodeNames.end())
                door.name = name->second;
        }
        for (ReaderLayout& reader : entry.spec.readers) {
            const auto name = entry.access.nodeNames.find(reader.guid);
            if (name != entry.access.nodeNames.end())
                reader.name = name->second;
        }
    }
}

void CSite::LoadDeviceLocked(const std::string& guid, DeviceEntry& entry, const std::set<std::string>& written)
{
    const std::string path = DeviceStore::FileOf(m_strFolder, guid);
    const std::string journal = DeviceStore::JournalOf(path);
    std::string reason;
    uint64_t folded = 0;
    const bool loaded = DeviceStore::Load(path, entry.access, folded, reason);
    // The documents taken since the file was written follow it, in order.
    DeviceStore::JournalRead read;
    std::string journalReason;
    if (!DeviceStore::ReplayJournal(journal, folded, entry.access, read, journalReason)) {
        KLOG_WARN("Site", "%s; the device %s forgets what it took since its state was written", journalReason.c_str(),
                  guid.c_str());
    } else if (read.dropped > 0) {
        // Said as it is known: where the records stop reading and how much follows, not why.
        const std::string cut = read.cutFailure.empty()
                                    ? std::string("; they are left out and cut off")
                                    : "; they are left out, and cannot be cut off: " + read.cutFailure;
        KLOG_WARN("Site",
                  "the device journal %s ends in %lld bytes that do not read, from record %llu on (cut short or "
                  "damaged)%s; the device %s replays the %d records before them",
                  journal.c_str(), static_cast<long long>(read.dropped),
                  static_cast<unsigned long long>(read.firstLeftOut), cut.c_str(), guid.c_str(), read.replayed);
    }
    if (!loaded && written.count(path)) {
        KLOG_WARN("Site", "%s; the device %s starts %s", reason.c_str(), guid.c_str(),
                  read.replayed > 0 ? "with the documents of its journal alone" : "empty");
    }
    entry.journaled = std::max(folded, read.last);
    entry.journalBlocked = read.dropped > 0 && !read.cutFailure.empty();
    // Written whole at the next quiet or stop, which empties the journal.
    entry.unsaved = read.replayed > 0;
}

void CSite::Reset()
{
    Load(SiteLayout());
    SetClock(nullptr);
    CSiteEvents::Instance().Reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

bool CSite::WaitIdle(int timeoutMs)
{
    return m_gantry->WaitIdle(timeoutMs);
}

CSite::DeviceEntry* CSite::FindLocked(const std::string& guid)
{
    auto it = m_devices.find(guid);
    return it == m_devices.end() ? nullptr : &it->second;
}

const CSite::DeviceEntry* CSite::FindLocked(const std::string& guid) const
{
    auto it = m_devices.find(guid);
    return it == m_devices.end() ? nullptr : &it->second;
}

std::vector<DeviceLayout> CSite::Devices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DeviceLayout> out;
    out.reserve(m_order.size());
    for (const std::string& guid : m_order)
        out.push_back(m_devices.at(guid).spec);
    return out;
}

bool CSite::FindDevice(const std::string& guid, DeviceLayout& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    if (!e)
        return false;
    out = e->spec;
    return true;
}

bool CSite::FindDeviceByLoginId(int loginId, DeviceLayout& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& kv : m_devices) {
        if (loginId >= 0 && kv.second.loginId == loginId) {
            out = kv.second.spec;
            return true;
        }
    }
    return false;
}

std::vector<GroupLayout> CSite::Groups() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_groups;
}

std::string CSite::Name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

int CSite::LoginIdOf(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    return e && e->spec.online ? e->loginId : -1;
}

void CSite::PutDevice(const DeviceLayout& device)
{
    bool added = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeviceEntry* e = FindLocked(device.guid);
        if (e) {
            e->spec = device;
        } else {
            DeviceEntry entry;
            entry.spec = device;
            entry.loginId = device.online && device.hostType != kTypeDesk ? m_nextLoginId++ : -1;
            m_order.push_back(device.guid);
            m_devices.emplace(device.guid, std::move(entry));
            added = true;
        }
    }
    if (added)
        Notify(0, device.guid);
}

bool CSite::RemoveDevice(const std::string& guid)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_devices.erase(guid))
            return false;
        m_order.erase(std::remove(m_order.begin(), m_order.end(), guid), m_order.end());
    }
    Notify(1, guid);
    return true;
}

bool CSite::WaitLatency(const DeviceScript& script) const
{
    const int64_t limit = m_nCallTimeoutMs.load();
    const int64_t wait = std::min<int64_t>(script.objectLatencyMs, limit);
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    return script.objectLatencyMs <= limit;
}

std::string* CSite::NodeNameLocked(const std::string& nodeGuid, std::string& owner)
{
    for (auto& entry : m_devices) {
        owner = entry.first;
        for (DoorLayout& door : entry.second.spec.doors) {
            if (door.guid == nodeGuid)
                return &door.name;
        }
        for (ReaderLayout& reader : entry.second.spec.readers) {
            if (reader.guid == nodeGuid)
                return &reader.name;
        }
    }
    owner.clear();
    return nullptr;
}

bool CSite::RenameNode(const std::string& nodeGuid, const std::string& name)
{
    std::string owner;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string* current = NodeNameLocked(nodeGuid, owner);
        if (!current)
            return false;
        if (*current == name)
            return true;
    }
    // Kept with the device's state, so the host finds the name again after a restart; a name
    // that cannot be kept is refused, and the node keeps the name it had.
    if (!EditAccess(owner, [&](AccessState& state, const DeviceLayout&) { state.nodeNames[nodeGuid] = name; }))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::string* current = NodeNameLocked(nodeGuid, owner))
            *current = name;
    }
    Notify(4, owner);
    return true;
}

bool CSite::SetOnline(const std::string& guid, bool online)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeviceEntry* e = FindLocked(guid);
        if (!e)
            return false;
        e->spec.online = online;
        if (online && e->loginId < 0 && e->spec.hostType != kTypeDesk)
            e->loginId = m_nextLoginId++;
    }
    Notify(online ? 2 : 3, guid);
    return true;
}

int CSite::AddChangeObserver(ChangeObserver observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int id = m_nextObserver++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

void CSite::RemoveChangeObserver(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observers.erase(id);
}

void CSite::Notify(int kind, const std::string& guid)
{
    std::vector<ChangeObserver> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& kv : m_observers)
            observers.push_back(kv.second);
    }
    for (const ChangeObserver& o : observers)
        o(kind, guid);
}

AccessState CSite::ReadAccess(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    return e ? e->access : AccessState();
}

bool CSite::VisitAccess(const std::string& guid,
                        const std::function<void(const AccessState&, const DeviceLayout&)>& look) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    if (!e)
        return false;
    look(e->access, e->spec);
    return true;
}

bool CSite::EditAccess(const std::string& guid, const std::function<void(AccessState&, const DeviceLayout&)>& edit)
{
    CSiteWork work;
    std::lock_guard<std::mutex> lock(m_mutex);
    DeviceEntry* e = FindLocked(guid);
    if (!e)
        return false;
    edit(e->access, e->spec);
    e->unsaved = true;
    std::string reason;
    if (WriteLocked(guid, *e, reason))
        return true;
    TakeBackLocked(guid, *e, reason);
    return false;
}

uint64_t CSite::EditAccessUnsaved(const std::string& guid, const TouchingEdit& edit)
{
    CSiteWork work;
    std::lock_guard<std::mutex> lock(m_mutex);
    DeviceEntry* e = FindLocked(guid);
    if (!e)
        return 0;
    AccessTouch touch;
    edit(e->access, e->spec, touch);
    if (m_strFolder.empty() || touch.Empty()) {
        e->unsaved = true;
        return e->lastEdit = m_nextEdit++;
    }
    int64_t bytes = 0;
    std::string reason;
    const std::string journal = DeviceStore::JournalOf(DeviceStore::FileOf(m_strFolder, guid));
    if (e->journalBlocked) {
        reason = "the device journal " + journal + " ends in bytes that could not be cut off";
    } else if (DeviceStore::AppendJournal(journal, e->journaled + 1, e->access, touch, bytes, reason)) {
        ++e->journaled;
        m_nJournalRecords.fetch_add(1);
        m_nJournalBytes.fetch_add(bytes);
        e->unsaved = true;
        return e->lastEdit = m_nextEdit++;
    }
    // The document is kept all the same, in the whole state.
    std::string writeReason;
    if (WriteLocked(guid, *e, writeReason)) {
        KLOG_WARN("Site", "%s; the device %s wrote its whole state in its place", reason.c_str(), guid.c_str());
        return e->lastEdit = m_nextEdit++;
    }
    // The latest edit stays the one before, whose save may still be queued.
    TakeBackLocked(guid, *e, reason + ", and " + writeReason);
    return 0;
}

void CSite::TakeBackLocked(const std::string& guid, DeviceEntry& e, const std::string& reason)
{
    // Kept nowhere: the device holds what it kept before the change, which it answers as failed.
    KLOG_WARN("Site", "%s; the device %s kept nothing of the document and answers it as failed", reason.c_str(),
              guid.c_str());
    LoadDeviceLocked(guid, e, std::set<std::string>());
}

void CSite::SaveAccess(const std::string& guid, uint64_t edit)
{
    CSiteWork work;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeviceEntry* e = FindLocked(guid);
        if (!e || !e->unsaved || (edit != 0 && edit != e->lastEdit))
            return;
        SaveLocked(guid, *e);
    }
    // The write's buffer of a large device is given back to the system: the simulated devices
    // share the module's process, and their passing memory must not stay in it as the module's.
    malloc_trim(0);
}

void CSite::QueueStateSave(const std::string& guid, uint64_t edit)
{
    // Of a run of documents only the last one's save finds its edit still the latest.
    m_stateWriter->Post([this, guid, edit] { SaveAccess(guid, edit); }, m_nStateWriteDelayMs.load());
}

bool CSite::WaitStateWritten(int timeoutMs)
{
    return m_stateWriter->WaitIdle(timeoutMs);
}

void CSite::SaveUnsaved()
{
    CSiteWork work;
    std::lock_guard<std::mutex> lock(m_mutex);
    SaveUnsavedLocked();
}

void CSite::SaveUnsavedLocked()
{
    for (auto& device : m_devices) {
        if (device.second.unsaved)
            SaveLocked(device.first, device.second);
    }
}

bool CSite::WriteLocked(const std::string& guid, DeviceEntry& e, std::string& reason)
{
    // As a device keeps its flash: what it was given survives a restart.
    if (m_strFolder.empty()) {
        e.unsaved = false;
        return true;
    }
    m_nStateSaves.fetch_add(1);
    const std::string path = DeviceStore::FileOf(m_strFolder, guid);
    if (!DeviceStore::Save(path, e.access, e.journaled, reason))
        return false;
    e.unsaved = false;
    // A kill before the journal is emptied leaves records the file holds: the file's number of
    // the last of them tells the next start to pass over them.
    std::string clearReason;
    if (DeviceStore::ClearJournal(DeviceStore::JournalOf(path), clearReason))
        e.journalBlocked = false;
    else
        KLOG_WARN("Site", "%s", clearReason.c_str());
    return true;
}

void CSite::SaveLocked(const std::string& guid, DeviceEntry& e)
{
    std::string reason;
    if (!WriteLocked(guid, e, reason))
        KLOG_WARN("Site",
                  "%s; the device %s writes its state again at its next quiet spell or stop (its journal keeps the "
                  "downloads since its last write)",
                  reason.c_str(), guid.c_str());
}

DeviceScript CSite::Script(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    return e ? e->script : DeviceScript();
}

void CSite::SetScript(const std::string& guid, const DeviceScript& script)
{
    EditScript(guid, [&](DeviceScript& s) { s = script; });
}

void CSite::EditScript(const std::string& guid, const std::function<void(DeviceScript&)>& edit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEntry* e = FindLocked(guid))
        edit(e->script);
}

void CSite::KeepDocument(const std::string& guid, int command, const XmlNode& doc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEntry* e = FindLocked(guid))
        e->lastDocuments[command] = doc;
}

bool CSite::LastDocument(const std::string& guid, int command, XmlNode& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    if (!e)
        return false;
    auto it = e->lastDocuments.find(command);
    if (it == e->lastDocuments.end())
        return false;
    out = it->second;
    return true;
}

void CSite::KeepDocumentText(const std::string& guid, int command, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEntry* e = FindLocked(guid))
        e->lastTexts[command] = text;
}

std::string CSite::LastDocumentText(const std::string& guid, int command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    if (!e)
        return std::string();
    auto it = e->lastTexts.find(command);
    return it == e->lastTexts.end() ? std::string() : it->second;
}

void CSite::AddModelFailure(const std::string& guid, const std::string& cardNo, int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEntry* e = FindLocked(guid))
        e->modelFailures.emplace_back(cardNo, code);
}

std::vector<std::pair<std::string, int>> CSite::ModelFailures(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    return e ? e->modelFailures : std::vector<std::pair<std::string, int>>();
}

void CSite::ClearModelFailures(const std::string& guid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEntry* e = FindLocked(guid))
        e->modelFailures.clear();
}

void CSite::Log(const CallEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.push_back(entry);
}

std::vector<CallEntry> CSite::CallLog() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

void CSite::ClearCallLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

void CSite::HoldReply(const std::string& guid, std::function<void()> reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEntry* e = FindLocked(guid))
        e->held.push_back(std::move(reply));
}

int CSite::ReleaseHeldReplies(const std::string& guid, const std::vector<int>& order)
{
    std::vector<std::function<void()>> release;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeviceEntry* e = FindLocked(guid);
        if (!e)
            return 0;
        if (order.empty()) {
            release.swap(e->held);
        } else {
            // The listed positions go out in the given order; the others stay held.
            std::vector<bool> taken(e->held.size(), false);
            for (int i : order) {
                if (i >= 0 && i < static_cast<int>(e->held.size()) && !taken[i]) {
                    taken[i] = true;
                    release.push_back(e->held[i]);
                }
            }
            std::vector<std::function<void()>> rest;
            for (size_t i = 0; i < e->held.size(); ++i) {
                if (!taken[i])
                    rest.push_back(std::move(e->held[i]));
            }
            e->held.swap(rest);
        }
    }
    for (auto& r : release)
        m_gantry->Post(std::move(r));
    return static_cast<int>(release.size());
}

int CSite::HeldReplyCount(const std::string& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const DeviceEntry* e = FindLocked(guid);
    return e ? static_cast<int>(e->held.size()) : 0;
}

void CSite::SetClock(IClock* clock)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::lock_guard<std::mutex> wallLock(m_wallMutex);
        // The recordings' wall time goes on from the computer's on the new clock (the old clock
        // may be gone by now).
        m_pClock = clock ? clock : &m_steady;
        m_i64AnchorWallMs = ComputerWallMs();
        m_i64AnchorClockMs = m_pClock->NowMs();
    }
    m_gantry->SetClock(clock ? clock : &m_steady);
    m_stateWriter->SetClock(clock ? clock : &m_steady);
}

void CSite::ClockMoved()
{
    m_gantry->Wake();
    m_stateWriter->Wake();
}

} // namespace Site
