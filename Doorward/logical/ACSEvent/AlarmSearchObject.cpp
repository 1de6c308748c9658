#include "logical/ACSEvent/AlarmSearchObject.h"

#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/DeviceAlarmDataConvert.h"
#include "logical/PostToGui.h"

#include "Keel/CodePage.h"
#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"

#include <QCoreApplication>

#include <atomic>
#include <cstring>

namespace Doorward {
namespace {

// An empty member (most events have no pictures, many no card) gives the shared empty text: Qt's
// conversion allocates a text of its own even for no bytes, and a backup converts every event.
QString Empty()
{
    return QString(QLatin1String(""));
}

// Names people read are kept in the local code page.
QString LocalText(const std::string& text)
{
    return text.empty() ? Empty() : QString::fromStdString(Keel::LocalToUTF8(text));
}

QString Plain(const std::string& text)
{
    return text.empty() ? Empty() : QString::fromStdString(text);
}

QString DeviceCardTypeText(int cardType)
{
    switch (cardType) {
    case 1:
        return CAlarmSearchObject::tr("CommonCard Type");
    case 2:
        return CAlarmSearchObject::tr("Card for Disabled Person");
    case 3:
        return CAlarmSearchObject::tr("Card in Blacklist");
    case 4:
        return CAlarmSearchObject::tr("Patrol Card");
    case 5:
        return CAlarmSearchObject::tr("Duress Card");
    case 6:
        return CAlarmSearchObject::tr("Super Card");
    case 7:
        return CAlarmSearchObject::tr("Visitor Card");
    default:
        return QString();
    }
}

} // namespace

CAlarmSearchObject::CAlarmSearchObject(QObject* parent) : QObject(parent)
{
    // The notices are emitted on the object's thread (PostToGui): a direct connection.
    connect(this, &CAlarmSearchObject::SignalUpdateAlarmManagerState, this,
            &CAlarmSearchObject::OnUpdateLogManagerState);
    Keel::CSingleton<CAlarmManager>::Instance()->RegisterObserver(this);
}

CAlarmSearchObject::~CAlarmSearchObject()
{
    Keel::CSingleton<CAlarmManager>::Instance()->SyncUnregisterObserver(this);
}

void CAlarmSearchObject::OnNotify(const IAlarmManagerObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateAlarmManagerState(param); });
}

void CAlarmSearchObject::OnUpdateLogManagerState(IAlarmManagerObserver::Param param)
{
    const bool end =
        param.iType == IAlarmManagerObserver::kSearchFinished || param.iType == IAlarmManagerObserver::kSearchFailed;
    if (!end)
        return;
    // A batch with more to come (2) still ends this object's search: the next batch is a new one.
    m_bSearching = false;
    if (param.iType == IAlarmManagerObserver::kSearchFinished)
        emit SignalAlarmSearchSuccess(param.iError);
    else
        emit SignalAlarmSearchFail();
}

bool CAlarmSearchObject::StartSearch(const ACCAlarmSearchParamStruct& param)
{
    if (m_bSearching)
        return false;
    m_bSearching = Keel::CSingleton<CAlarmManager>::Instance()->PostSearchEvent(param, false);
    return m_bSearching;
}

void CAlarmSearchObject::AbandonSearch()
{
    if (!m_bSearching)
        return;
    m_bSearching = false;
    Keel::CSingleton<CAlarmManager>::Instance()->AbandonPageSearch();
}

bool CAlarmSearchObject::GetSearchResult(std::vector<AlarmDisplayRecord>& out, int& total, int& page)
{
    out.clear();
    CAlarmManager* manager = Keel::CSingleton<CAlarmManager>::Instance();
    if (!manager->IsSearchFinished())
        return false;
    std::vector<ACCAlarmInfoStruct> events;
    manager->GetSearchResult(events, total, page);
    out.resize(events.size());
    CAlarmDisplayConverter converter(false);
    for (size_t i = 0; i < events.size(); ++i)
        converter.Convert(out[i], events[i]);
    return true;
}

bool CAlarmSearchObject::GetSearchResultPage(std::vector<AlarmDisplayRecord>& out, int& total, int page)
{
    std::vector<AlarmDisplayRecord>().swap(out);
    CAlarmManager* manager = Keel::CSingleton<CAlarmManager>::Instance();
    if (!manager->IsSearchFinished())
        return false;
    std::vector<ACCSearchAlarmInfoStruct> records;
    manager->GetDeviceSearchResultPage(records, total, page);
    out.resize(records.size());
    CAlarmDisplayConverter converter(true);
    for (size_t i = 0; i < records.size(); ++i)
        converter.Convert(out[i], records[i].struAlarmInfo);
    return true;
}

void CAlarmSearchObject::ConvertAlarmInfoToDisplay(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event)
{
    CAlarmDisplayConverter(false, false).Convert(out, event);
}

void CAlarmSearchObject::ConvertDeviceAlarmToDisplay(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event)
{
    CAlarmDisplayConverter(true, false).Convert(out, event);
}

CAlarmDisplayConverter::CAlarmDisplayConverter(bool deviceEvents, bool forRun) : m_bDevice(deviceEvents), m_bRun(forRun)
{
}

// A run meets as many distinct names as it has people, doors and devices; past this many of a
// kind its names are unlikely to recur and are converted each time.
constexpr size_t kSharedTextsAtMost = 1 << 16;

namespace {

uint64_t Word(const char* bytes)
{
    uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

// A hash of a name from its length and its first and last eight bytes: names of one kind
// ("Holder 1234", "Door 2 of controller 7", card numbers, GUIDs) differ at one end or the other,
// and a hash that reads two words costs the same for every length. The words are mixed through
// every bit, as the table's slot is taken from the low bits and a name's differing characters
// may sit in any byte of a word.
std::atomic<bool> g_unmixedNameHash{false};

uint64_t NameHash(const std::string& name)
{
    const size_t size = name.size();
    uint64_t head = 0, tail = 0;
    if (size >= 8) {
        head = Word(name.data());
        tail = Word(name.data() + size - 8);
    } else {
        std::memcpy(&head, name.data(), size);
    }
    uint64_t h = head ^ ((tail << 32) | (tail >> 32)) ^ (static_cast<uint64_t>(size) * 0x9E3779B97F4A7C15ULL);
    if (g_unmixedNameHash.load(std::memory_order_relaxed))
        return h;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace

void CAlarmDisplayConverter::SetUnmixedNameHashForBench(bool unmixed)
{
    g_unmixedNameHash.store(unmixed, std::memory_order_relaxed);
}

QString CAlarmDisplayConverter::CRecurringTexts::Of(const std::string& name, bool local)
{
    if (m_entries.empty())
        m_entries.resize(64);
    const uint64_t hash = NameHash(name);
    const size_t mask = m_entries.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        Entry& e = m_entries[i];
        if (!e.used)
            break;
        if (e.hash == hash && e.name == name)
            return e.text;
    }
    QString converted = local ? LocalText(name) : Doorward::Plain(name);
    if (m_nUsed >= kSharedTextsAtMost)
        return converted;
    // At most half full, so that a probe ends soon.
    if ((m_nUsed + 1) * 2 > m_entries.size())
        Grow();
    const size_t newMask = m_entries.size() - 1;
    size_t i = static_cast<size_t>(hash) & newMask;
    while (m_entries[i].used)
        i = (i + 1) & newMask;
    Entry& e = m_entries[i];
    e.used = true;
    e.hash = hash;
    e.name = name;
    e.text = converted;
    ++m_nUsed;
    return converted;
}

void CAlarmDisplayConverter::CRecurringTexts::Grow()
{
    std::vector<Entry> old(m_entries.size() * 2);
    old.swap(m_entries);
    const size_t mask = m_entries.size() - 1;
    for (Entry& e : old) {
        if (!e.used)
            continue;
        size_t i = static_cast<size_t>(e.hash) & mask;
        while (m_entries[i].used)
            i = (i + 1) & mask;
        m_entries[i] = std::move(e);
    }
}

QString CAlarmDisplayConverter::Shared(CRecurringTexts& known, const std::string& text, bool local)
{
    if (text.empty())
        return Empty();
    if (!m_bRun)
        return local ? LocalText(text) : Doorward::Plain(text);
    return known.Of(text, local);
}

template <class Make> QString CAlarmDisplayConverter::Translated(TextKind kind, int value, Make make)
{
    if (!m_bRun)
        return make(value);
    const std::pair<int, int> key(kind, value);
    auto it = m_translated.find(key);
    if (it == m_translated.end())
        it = m_translated.emplace(key, make(value)).first;
    return it->second;
}

namespace {

QString ReaderTypeText(int readerType)
{
    switch (readerType) {
    case 1:
        return CAlarmSearchObject::tr("IC Card");
    case 2:
        return CAlarmSearchObject::tr("Identity Card");
    case 3:
        return CAlarmSearchObject::tr("QR Code");
    case 4:
        return CAlarmSearchObject::tr("FingerPrint");
    default:
        return QString();
    }
}

QString DirectionText(int direction)
{
    return direction == 0   ? QString()
           : direction == 1 ? CAlarmSearchObject::tr("Enter")
                            : CAlarmSearchObject::tr("Exit");
}

} // namespace

void CAlarmDisplayConverter::Convert(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event)
{
    const bool deviceEvent = m_bDevice;
    out.strEventType =
        deviceEvent ? Keel::CSingleton<CDeviceAlarmDataConvert>::Instance()->GetEventText(event.iMajor, event.iMinor)
                    : Keel::CSingleton<CACSAlarmDataConvert>::Instance()->GetEventText(event.iMajor, event.iMinor);
    out.strPersonId = Shared(m_personIds, event.IdCardHolder, false);
    if (deviceEvent)
        out.strCardType = Translated(kCardType, event.CardType, DeviceCardTypeText);
    // An unknown reader type leaves the record's text as it was.
    if (event.iCardReaderType >= 0 && event.iCardReaderType <= 4)
        out.strReaderType = Translated(kReaderType, event.iCardReaderType, ReaderTypeText);
    switch (event.iEventType) {
    case 0:
        out.strCardHolder = Shared(m_holders, event.CardHolder, true);
        out.strCardNo = Shared(m_cardNos, event.CardNo, false);
        break;
    case 1:
        out.strCardHolder = Shared(m_holders, event.Name, true);
        out.strCardNo = LocalText(event.IdNum);
        out.strEventId = LocalText(event.Id);
        out.iEventType = 1;
        out.iSex = event.Sex;
        out.iNation = event.Nation;
        out.iTermOfValidity = event.TermOfValidity;
        out.strBirth = LocalText(event.Birth);
        out.strAddress = LocalText(event.Address);
        out.strIssuingAuthority = LocalText(event.IssuingAuthority);
        out.strStartDate = LocalText(event.StartDate);
        out.strEndDate = LocalText(event.EndDate);
        break;
    case 2:
        return;
    default:
        break;
    }
    if (!deviceEvent)
        out.strCardType = Translated(kCardType, event.CardType, CAlarmSearchObject::GetCardTypeText);
    // The local wall-clock time as a fixed offset: Qt's own local time reads the zone file again
    // for every value, which dominated backups and pages of many events.
    const time_t at = static_cast<time_t>(event.tmTime);
    const long offset = m_bRun ? m_offsets.At(at) : Keel::TimeUtil::LocalOffset(at);
    out.dtTime = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(at), Qt::OffsetFromUTC, static_cast<int>(offset));
    const std::string* source = &event.HostName;
    for (const std::string* name : {&event.DoorName, &event.CardReaderName, &event.AlarmInName}) {
        if (!name->empty()) {
            source = name;
            break;
        }
    }
    out.strSource = Shared(m_sources, *source, true);
    out.strDirection = Translated(kDirection, event.iDirection, DirectionText);
    out.strPicUrl = Doorward::Plain(event.PicData);
    out.strPicUrl2 = Doorward::Plain(event.PicData2);
    out.iSwipeCardType = event.SwipeCardType;
    if (deviceEvent)
        out.iSerialNo = static_cast<int32_t>(event.SerialNo);
    // The page opens the linked camera and the backup writes the MAC address for stored events
    // as well.
    out.iTrigCamera = event.TrigCamera;
    out.PicChannel = event.PicChannel;
    out.iAlarmId = event.IdAlarm;
    out.strMac = Shared(m_macs, event.Mac, false);
}

QString CAlarmSearchObject::GetCardTypeText(int cardType)
{
    switch (cardType) {
    case 1:
        return QObject::tr("Normal Card");
    case 2:
        return QObject::tr("Disabled Card");
    case 3:
        return QObject::tr("Blacklist Card");
    case 4:
        return QObject::tr("Patrol Card");
    case 5:
        return QObject::tr("Threat Card");
    case 6:
        return QObject::tr("Super Card");
    case 7:
        return QObject::tr("Guest Card");
    case 8:
        return QObject::tr("Relieve Card");
    default:
        return QString();
    }
}

} // namespace Doorward
