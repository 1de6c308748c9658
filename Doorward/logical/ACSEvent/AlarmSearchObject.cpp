#include "logical/ACSEvent/AlarmSearchObject.h"

#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/DeviceAlarmDataConvert.h"
#include "logical/PostToGui.h"

#include "Keel/CodePage.h"
#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"

#include <QCoreApplication>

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

QString CAlarmDisplayConverter::Shared(std::unordered_map<std::string, QString>& known, const std::string& text,
                                       bool local)
{
    if (text.empty())
        return Empty();
    if (!m_bRun)
        return local ? LocalText(text) : Doorward::Plain(text);
    auto it = known.find(text);
    if (it != known.end())
        return it->second;
    QString converted = local ? LocalText(text) : Doorward::Plain(text);
    if (known.size() < kSharedTextsAtMost)
        known.emplace(text, converted);
    return converted;
}

QString CAlarmDisplayConverter::Local(const std::string& text)
{
    return Shared(m_local, text, true);
}

QString CAlarmDisplayConverter::Plain(const std::string& text)
{
    return Shared(m_plain, text, false);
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
    out.strPersonId = Plain(event.IdCardHolder);
    if (deviceEvent)
        out.strCardType = Translated(kCardType, event.CardType, DeviceCardTypeText);
    // An unknown reader type leaves the record's text as it was.
    if (event.iCardReaderType >= 0 && event.iCardReaderType <= 4)
        out.strReaderType = Translated(kReaderType, event.iCardReaderType, ReaderTypeText);
    switch (event.iEventType) {
    case 0:
        out.strCardHolder = Local(event.CardHolder);
        out.strCardNo = Plain(event.CardNo);
        break;
    case 1:
        out.strCardHolder = Local(event.Name);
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
    out.strSource = Local(*source);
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
    out.strMac = Plain(event.Mac);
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
