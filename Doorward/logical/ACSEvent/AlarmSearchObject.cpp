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
    for (size_t i = 0; i < events.size(); ++i)
        ConvertAlarmInfoToDisplay(out[i], events[i]);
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
    for (size_t i = 0; i < records.size(); ++i)
        ConvertDeviceAlarmToDisplay(out[i], records[i].struAlarmInfo);
    return true;
}

void CAlarmSearchObject::ConvertAlarmInfoToDisplay(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event)
{
    Convert(out, event, false);
}

void CAlarmSearchObject::ConvertDeviceAlarmToDisplay(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event)
{
    Convert(out, event, true);
}

void CAlarmSearchObject::Convert(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event, bool deviceEvent)
{
    out.strEventType =
        deviceEvent ? Keel::CSingleton<CDeviceAlarmDataConvert>::Instance()->GetEventText(event.iMajor, event.iMinor)
                    : Keel::CSingleton<CACSAlarmDataConvert>::Instance()->GetEventText(event.iMajor, event.iMinor);
    out.strPersonId = Plain(event.IdCardHolder);
    if (deviceEvent)
        out.strCardType = DeviceCardTypeText(event.CardType);
    switch (event.iCardReaderType) {
    case 0:
        out.strReaderType.clear();
        break;
    case 1:
        out.strReaderType = tr("IC Card");
        break;
    case 2:
        out.strReaderType = tr("Identity Card");
        break;
    case 3:
        out.strReaderType = tr("QR Code");
        break;
    case 4:
        out.strReaderType = tr("FingerPrint");
        break;
    default:
        break;
    }
    switch (event.iEventType) {
    case 0:
        out.strCardHolder = LocalText(event.CardHolder);
        out.strCardNo = Plain(event.CardNo);
        break;
    case 1:
        out.strCardHolder = LocalText(event.Name);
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
        out.strCardType = GetCardTypeText(event.CardType);
    // The local wall-clock time as a fixed offset: Qt's own local time reads the zone file again
    // for every value, which dominated backups and pages of many events.
    const time_t at = static_cast<time_t>(event.tmTime);
    out.dtTime = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(at), Qt::OffsetFromUTC,
                                               static_cast<int>(Keel::TimeUtil::LocalOffset(at)));
    const std::string* source = &event.HostName;
    for (const std::string* name : {&event.DoorName, &event.CardReaderName, &event.AlarmInName}) {
        if (!name->empty()) {
            source = name;
            break;
        }
    }
    out.strSource = LocalText(*source);
    out.strDirection = event.iDirection == 0 ? QString() : event.iDirection == 1 ? tr("Enter") : tr("Exit");
    out.strPicUrl = Plain(event.PicData);
    out.strPicUrl2 = Plain(event.PicData2);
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
