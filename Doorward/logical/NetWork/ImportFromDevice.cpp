#include "logical/NetWork/ImportFromDevice.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Log.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/CustomConfigMgr.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FingerData.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace Doorward {
namespace {

const char* kLogger = "ACC";
constexpr int kPageSize = 1000;
constexpr int kMaxStartRetries = 3;

template <size_t N> std::string FieldText(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return std::string(field, nul ? static_cast<const char*>(nul) - field : N);
}

template <size_t N> void PutField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

bool Retryable(unsigned error)
{
    return error == 7 || error == 9 || error == 10 || error == 28 || error == 41;
}

// Fingerprints are kept as upper-case hex text, two digits per byte.
std::string Hex(const std::string& bytes)
{
    return Keel::StringUtil::Vlue2HexString(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size()));
}

int64_t StartOfToday(int addYears)
{
    return QDateTime(QDate::currentDate().addYears(addYears), QTime(0, 0)).toSecsSinceEpoch();
}

CImportFromDevice* Self(void* user)
{
    return static_cast<CImportFromDevice*>(user);
}

bool StatusOf(void* buf, unsigned len, QUIL_STREAM_STATUS& status)
{
    if (!buf || len < offsetof(QUIL_STREAM_STATUS, cardNo))
        return false;
    std::memset(&status, 0, sizeof(status));
    std::memcpy(&status, buf, std::min<size_t>(len, sizeof(status)));
    return status.status == QUIL_STATUS_SUCCESS || status.status == QUIL_STATUS_FAILED;
}

} // namespace

// The wording of one kind of read in its log lines.
struct CImportFromDevice::ReadKind {
    unsigned cmd;
    const char* what;    // "card", "finger", "face", "ID card"
    bool perCard;        // the fingerprint and face reads
    bool failList;       // the read's failure goes to a list (fingerprints, faces)
    const char* stopLog; // the stop failure
    const char* stopLogger;
};

CImportFromDevice::CImportFromDevice() = default;

CImportFromDevice::~CImportFromDevice()
{
    UnregisterAllObservers();
}

void CImportFromDevice::SetImportTarget(const std::string& deviceId, const std::string& orgId)
{
    m_strDeviceID = deviceId;
    m_strOrgID = orgId;
    CRefPtr<COrgnization> org = Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnization(orgId, "");
    if (org) {
        m_nOrgIndex = org->GetOrgIndex();
        m_nOrgID = org->GetRowNumber();
    }
    m_bBusy = false;
    m_bCancel = false;
    m_bQueryName = true;
    m_nCardCount = 0;
}

void CImportFromDevice::CancelImport()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bCancel = true;
    }
    m_cv.notify_all();
}

std::vector<std::string> CImportFromDevice::GetFingerFailCards() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vsFingerFailCards;
}

std::vector<std::string> CImportFromDevice::GetFaceFailCards() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vsFaceFailCards;
}

void CImportFromDevice::PostKind(int kind, int code, int total)
{
    CImportFromDevdMgrObserver::Param p;
    p.iKind = kind;
    p.iCode = code;
    p.iTotal = total;
    PostNotification(p);
}

void CImportFromDevice::PostRecord(int code, const std::string& cardNo, const std::string& name, bool ok)
{
    CImportFromDevdMgrObserver::Param p;
    p.iKind = 2;
    p.iCode = code;
    p.strCardNo = cardNo;
    p.strName = name;
    p.bOk = ok;
    PostNotification(p);
}

bool CImportFromDevice::Pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bCancel.load(); });
}

int CImportFromDevice::StartImportDevice(const std::function<int(int)>& endBatch)
{
    const auto ended = [&endBatch](int result) { return endBatch ? endBatch(result) : result; };
    std::unique_lock<std::mutex> run(m_runMutex, std::try_to_lock);
    if (!run.owns_lock()) {
        KLOG_ERROR(kLogger, "An import from device [%s] is already running.", m_strDeviceID.c_str());
        ended(kImportFailed);
        return kImportFailed;
    }
    PostKind(1, 0);
    const int result = ended(RunImport());
    PostKind(3, result);
    return result;
}

int CImportFromDevice::RunImport()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vsFingerFailCards.clear();
        m_vsFaceFailCards.clear();
    }
    m_nImportDeviceStatus = 0;
    if (!CardParamTableSession::DeleteAllCardParam()) {
        KLOG_ERROR(kLogger, "Clear template card parameters database table failed.");
        return kImportFailed;
    }
    orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager();
    orvane::IAbstractZebDevice* device = dm ? dm->GetDevice(m_strDeviceID) : nullptr;
    if (!device)
        return kImportFailed;
    const int handle = device->GetUserID();
    const DeviceCapabilities caps = device->GetCapabilities();
    if (handle < 0 || !device->IsOnline()) {
        dm->ReleaseDevice(device);
        return kImportFailed;
    }
    std::vector<CardReaderInfo> readers;
    device->GetCardReaders(readers);
    m_nReaderCount = static_cast<int>(readers.size());
    dm->ReleaseDevice(device);
    return caps.bIDCardDevice ? ImportIDCardInfo(handle)
                              : ImportICCardInfo(handle, caps.bFingerSupport, caps.bFaceSupport);
}

void CImportFromDevice::AddFailCard(std::vector<std::string>& list)
{
    // Under m_mutex.
    if (std::find(list.begin(), list.end(), m_strCurCardNo) == list.end())
        list.push_back(m_strCurCardNo);
}

void CImportFromDevice::EndRead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bBusy.store(false, std::memory_order_release);
    }
    m_cv.notify_all();
}

bool CImportFromDevice::RunRead(int handle, const ReadKind& kind, void* cond, unsigned condSize,
                                QUIL_RemoteConfigCallback callback)
{
    m_bBusy = true;
    m_bRecordLost = false;
    int remote = QUIL_StartRemoteConfig(handle, kind.cmd, cond, condSize, callback, this);
    unsigned error = 0;
    for (int retries = 0; remote < 0; ++retries) {
        error = QUIL_GetLastError();
        KLOG_ERROR(kLogger, "Device [%s] start %s remote config failed. ErrorCode [%d].", m_strDeviceID.c_str(),
                   kind.what, static_cast<int>(error));
        if (!Retryable(error) || retries >= kMaxStartRetries || m_bCancel)
            break;
        KLOG_INFO(kLogger, "Failed to start %s remoteconfig, attemp to restart.", kind.what);
        if (!Pause(m_nRetryMs))
            break;
        remote = QUIL_StartRemoteConfig(handle, kind.cmd, cond, condSize, callback, this);
    }
    if (remote < 0) {
        m_bBusy = false;
        if (kind.failList) {
            std::lock_guard<std::mutex> lock(m_mutex);
            AddFailCard(kind.cmd == QUIL_CMD_FINGERPRINTS ? m_vsFingerFailCards : m_vsFaceFailCards);
            KLOG_ERROR(kLogger, "Device [%s] start %s remote config failed. CardNo [%s], ErrorCode [%d].",
                       m_strDeviceID.c_str(), kind.what, m_strCurCardNo.c_str(), static_cast<int>(error));
        } else {
            KLOG_ERROR(kLogger, "Device [%s] get %s failed.", m_strDeviceID.c_str(), kind.what);
        }
        return false;
    }
    // The callbacks wake this thread as records and the end arrive; staged cards are stored
    // here, on the thread that holds the batch's transaction.
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait_for(lock, std::chrono::milliseconds(100), [this] {
                return !m_bBusy.load(std::memory_order_acquire) || m_bCancel.load() || !m_queue.empty();
            });
        }
        DrainStagedCards();
        if (!m_bBusy.load(std::memory_order_acquire) || m_bCancel)
            break;
    }
    if (!QUIL_StopRemoteConfig(remote)) {
        KLOG_ERROR(kind.stopLogger, kind.stopLog, m_strDeviceID.c_str(), static_cast<int>(QUIL_GetLastError()));
    }
    DrainStagedCards(); // what came before the stop
    return true;
}

void CImportFromDevice::DrainStagedCards()
{
    std::deque<tagCardParamInfo> cards;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        cards.swap(m_queue);
    }
    for (const tagCardParamInfo& card : cards) {
        if (!CardParamTableSession::AddCardParam(card)) {
            KLOG_ERROR(kLogger, "Insert card inforamtion[%s] to database failed.", card.CardNo);
            m_bRecordLost = true;
        }
    }
}

bool CImportFromDevice::GetCardParamFromDevice(int handle)
{
    QUIL_CARD_COND cond{};
    cond.size = sizeof(cond);
    cond.count = 0xFFFFFFFF;
    if (m_bCancel)
        return true;
    KLOG_INFO(kLogger, "Device [%s] get card start.", m_strDeviceID.c_str());
    static const ReadKind kind{
        QUIL_CMD_CARDS, "card", false, false, "Device [%s] stop card remote config failed. ErrorCode [%d].", "ACC"};
    if (!RunRead(handle, kind, &cond, sizeof(cond), &CImportFromDevice::GetCardCfgCallbackData))
        return false;
    KLOG_INFO(kLogger, "Device [%s] get card finish.", m_strDeviceID.c_str());
    return true;
}

bool CImportFromDevice::GetFingerParamFromDevice(int handle, const std::string& cardNo)
{
    m_vsFingerPrintCfg.clear();
    QUIL_FINGERPRINT_COND cond{};
    cond.size = sizeof(cond);
    PutField(cond.cardNo, cardNo);
    std::memset(cond.readers, 1, static_cast<size_t>(std::min<int>(std::max(m_nReaderCount, 0), sizeof(cond.readers))));
    cond.fingerId = 0xFFFFFFFF;
    cond.fingerKind = 0xFF;
    if (m_bCancel)
        return true;
    KLOG_INFO(kLogger, "Device [%s] get finger start, card number : [%s].", m_strDeviceID.c_str(), cardNo.c_str());
    m_strCurCardNo = cardNo;
    static const ReadKind kind{QUIL_CMD_FINGERPRINTS,
                               "finger",
                               true,
                               true,
                               "Device [%s] stop finger remote config failed. ErrorCode [%d].",
                               "ACC"};
    if (!RunRead(handle, kind, &cond, sizeof(cond), &CImportFromDevice::GetFingerPrintCfgCallbackData))
        return false;
    KLOG_INFO(kLogger, "Device [%s] get finger finish, card Num [%s].", m_strDeviceID.c_str(), cardNo.c_str());
    // A fingerprint the device gave too large was dropped: the card's read failed.
    return !m_bRecordLost;
}

bool CImportFromDevice::GetFaceParamFromDevice(int handle, const std::string& cardNo)
{
    m_vsFaceCfg.clear();
    QUIL_FACE_COND cond{};
    cond.size = sizeof(cond);
    PutField(cond.cardNo, cardNo);
    std::memset(cond.readers, 1, static_cast<size_t>(std::min<int>(std::max(m_nReaderCount, 0), sizeof(cond.readers))));
    cond.faceId = 0xFFFFFFFF;
    cond.dataKind = 0xFF;
    KLOG_INFO(kLogger, "Device [%s] get face start, card number : [%s].", m_strDeviceID.c_str(), cardNo.c_str());
    m_strCurCardNo = cardNo;
    static const ReadKind kind{
        QUIL_CMD_FACES, "face", true, true, "Device [%s] stop set face config failed. ErrorCode [%d].", "Gantry"};
    if (!RunRead(handle, kind, &cond, sizeof(cond), &CImportFromDevice::GetFaceCfgCallbackData))
        return false;
    KLOG_INFO(kLogger, "Device [%s] get face finish, card Num [%s].", m_strDeviceID.c_str(), cardNo.c_str());
    return !m_bRecordLost;
}

bool CImportFromDevice::GetIDCardParamFromDevice(int handle)
{
    m_vsIDCardCfg.clear();
    QUIL_IDCARD_COND cond{};
    cond.size = sizeof(cond);
    if (m_bCancel)
        return true;
    KLOG_INFO(kLogger, "Device [%s] get ID card info start.", m_strDeviceID.c_str());
    static const ReadKind kind{QUIL_CMD_ID_CARDS,
                               "ID card",
                               false,
                               false,
                               "Device [%s] stop ID card remote config failed. ErrorCode [%d].",
                               "ACC"};
    if (!RunRead(handle, kind, &cond, sizeof(cond), &CImportFromDevice::GetIDCardCfgCallbackData))
        return false;
    KLOG_INFO(kLogger, "Device [%s] get ID card finish.", m_strDeviceID.c_str());
    return true;
}

std::string CImportFromDevice::GetCardHolderNameFromDevice(int handle, const std::string& cardNo)
{
    QUIL_CARD_HOLDER_COND cond{};
    cond.size = sizeof(cond);
    PutField(cond.cardNo, cardNo);
    QUIL_CARD_HOLDER_CFG out{};
    out.size = sizeof(out);
    unsigned status = 0;
    if (!QUIL_GetDeviceConfig(handle, QUIL_CMD_CARD_HOLDER, 1, &cond, sizeof(cond), &status, &out, sizeof(out))) {
        if (QUIL_GetLastError() == QUIL_ERR_NOT_SUPPORTED)
            m_bQueryName = false;
        return std::string();
    }
    return FieldText(out.name);
}

void CImportFromDevice::GetCardCfgCallbackData(unsigned type, void* buf, unsigned len, void* user)
{
    if (!user || !buf)
        return;
    CImportFromDevice* self = Self(user);
    if (type == QUIL_CALLBACK_DATA) {
        if (len < sizeof(QUIL_CARD_RECORD))
            return;
        QUIL_CARD_RECORD r;
        std::memcpy(&r, buf, sizeof(r));
        ++self->m_nCardCount;
        tagCardParamInfo card;
        card.OrganizationCode = r.organisationNo;
        card.CardType = r.cardType;
        card.MaxCardTimes = static_cast<int>(r.maxSwipes);
        card.PersonelCode = static_cast<int>(r.employeeNo);
        card.ScheduleType = r.scheduleType;
        card.ScheduleCode = r.scheduleNo;
        card.EffectiveDate = Keel::TimeUtil::DVRTime2TimeTEx(r.validFrom);
        card.ExpireDate = Keel::TimeUtil::DVRTime2TimeTEx(r.validTo);
        DBSessionUtil::CopyFixedText(card.PersonelName, FieldText(r.name));
        DBSessionUtil::CopyFixedText(card.CardNo, FieldText(r.cardNo));
        DBSessionUtil::CopyFixedText(card.CardPassword, FieldText(r.password));
        DBSessionUtil::CopyFixedText(card.PersonelPhone, FieldText(r.phone));
        card.RoomNo = r.floor * 100 + r.room;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_queue.push_back(card);
        }
        self->m_cv.notify_all();
        return;
    }
    QUIL_STREAM_STATUS st;
    if (type != QUIL_CALLBACK_STATUS || !StatusOf(buf, len, st))
        return;
    if (st.status == QUIL_STATUS_FAILED) {
        KLOG_ERROR(kLogger, "GetCard STATUS_FAILED, Error code %d, Card Number %s", static_cast<int>(st.errorCode),
                   FieldText(st.cardNo).c_str());
        self->m_nImportDeviceStatus = kImportCardStatus;
    }
    self->EndRead();
}

void CImportFromDevice::GetFingerPrintCfgCallbackData(unsigned type, void* buf, unsigned len, void* user)
{
    if (!user || !buf)
        return;
    CImportFromDevice* self = Self(user);
    if (type == QUIL_CALLBACK_DATA) {
        if (len < sizeof(QUIL_FINGERPRINT_RECORD))
            return;
        const auto* r = static_cast<const QUIL_FINGERPRINT_RECORD*>(buf);
        // The data lies inside the record: a longer length than its field is corrupt.
        if (r->dataLength > sizeof(r->data)) {
            KLOG_ERROR(kLogger, "Fingerprint of card [%s] refused: length %u exceeds its record.",
                       self->m_strCurCardNo.c_str(), r->dataLength);
            self->m_bRecordLost = true;
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->AddFailCard(self->m_vsFingerFailCards);
            return;
        }
        FingerItem item;
        item.fingerId = r->fingerNo;
        item.data.assign(reinterpret_cast<const char*>(r->data), r->dataLength);
        KLOG_INFO(kLogger, "GetCard Info, CardNo %s, Card Number %s", FieldText(r->cardNo).c_str(),
                  self->m_strCurCardNo.c_str());
        self->m_vsFingerPrintCfg.push_back(std::move(item));
        return;
    }
    QUIL_STREAM_STATUS st;
    if (type != QUIL_CALLBACK_STATUS || !StatusOf(buf, len, st))
        return;
    if (st.status == QUIL_STATUS_FAILED) {
        self->m_nImportDeviceStatus = kImportFingerStatus;
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->AddFailCard(self->m_vsFingerFailCards);
    }
    self->EndRead();
}

void CImportFromDevice::GetFaceCfgCallbackData(unsigned type, void* buf, unsigned len, void* user)
{
    if (!user || !buf)
        return;
    CImportFromDevice* self = Self(user);
    if (type == QUIL_CALLBACK_DATA) {
        if (len < sizeof(QUIL_FACE_RECORD))
            return;
        const auto* r = static_cast<const QUIL_FACE_RECORD*>(buf);
        if (r->dataLength > kMaxBlockSize) {
            KLOG_ERROR(kLogger, "Face of card [%s] refused: size %u.", self->m_strCurCardNo.c_str(), r->dataLength);
            self->m_bRecordLost = true;
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->AddFailCard(self->m_vsFaceFailCards);
            return;
        }
        FaceItem item;
        item.slot = r->slot;
        item.picture = r->dataKind == 1;
        if (r->dataLength > 0 && r->data)
            item.data.assign(reinterpret_cast<const char*>(r->data), r->dataLength);
        self->m_vsFaceCfg.push_back(std::move(item));
        return;
    }
    QUIL_STREAM_STATUS st;
    if (type != QUIL_CALLBACK_STATUS || !StatusOf(buf, len, st))
        return;
    if (st.status == QUIL_STATUS_FAILED) {
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->AddFailCard(self->m_vsFaceFailCards);
        self->m_nImportDeviceStatus = kImportFaceStatus;
    }
    self->EndRead();
}

void CImportFromDevice::GetIDCardCfgCallbackData(unsigned type, void* buf, unsigned len, void* user)
{
    if (!user || !buf)
        return;
    CImportFromDevice* self = Self(user);
    if (type == QUIL_CALLBACK_DATA) {
        if (len < sizeof(QUIL_IDCARD_RECORD))
            return;
        IDCardItem item;
        std::memcpy(&item.record, buf, sizeof(item.record));
        const QUIL_IDCARD_RECORD& r = item.record;
        if (r.fingerLength > kMaxBlockSize || r.photoLength > kMaxBlockSize) {
            KLOG_ERROR(kLogger, "ID card record refused: block sizes %u and %u.", r.fingerLength, r.photoLength);
            self->m_bRecordLost = true;
            return;
        }
        if (r.fingerLength > 0 && r.fingerData)
            item.fingerprint.assign(reinterpret_cast<const char*>(r.fingerData), r.fingerLength);
        if (r.photoLength > 0 && r.photo)
            item.photo.assign(reinterpret_cast<const char*>(r.photo), r.photoLength);
        item.record.fingerData = nullptr;
        item.record.photo = nullptr;
        self->m_vsIDCardCfg.push_back(std::move(item));
        return;
    }
    QUIL_STREAM_STATUS st;
    if (type != QUIL_CALLBACK_STATUS || !StatusOf(buf, len, st))
        return;
    // A failed read still ends the wait; its failure is the run's (see ImportIDCardInfo).
    if (st.status == QUIL_STATUS_FAILED)
        self->m_bRecordLost = true;
    self->EndRead();
}

void CImportFromDevice::BuildIndexes(NameIndex& names, CardIndex& cards)
{
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    names.reserve(persons.size());
    for (const auto& p : persons)
        names.emplace(p->GetPersonelName(), p); // the first of namesakes keeps the name
    std::vector<CRefPtr<CCard>> all;
    Keel::CSingleton<CCardManager>::Instance()->GetAllCards(all);
    cards.reserve(all.size());
    for (const auto& c : all)
        cards.emplace(c->GetCardNo(), c);
    m_nNextCode = Keel::CSingleton<CPersonelManager>::Instance()->GetNextPersonelNumber();
}

std::string CImportFromDevice::GetNextPersonelCode()
{
    // The counted number when nobody holds it (the run counts on from past the largest);
    // otherwise, and where the largest could not be passed, the next one nobody holds.
    m_nNextCode = Keel::CSingleton<CPersonelManager>::Instance()->GetFreePersonelNumber(m_nNextCode);
    return std::to_string(m_nNextCode);
}

int CImportFromDevice::GetMaxPersonelCount() const
{
    return Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelLimit();
}

int CImportFromDevice::GetMaxCardsPerPerson() const
{
    auto value = [](int key, int fallback) {
        const std::string text = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->GetCustomValue(key);
        return text.empty() ? fallback : std::atoi(text.c_str());
    };
    const int cards = value(Viewhub::CCustomConfigMgr::kKeyMaxCardCount, 50000);
    const int persons = value(Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, 10000);
    if (cards <= 0 || persons <= 0 || persons >= cards)
        return 5;
    return cards / persons;
}

PersonelInfo CImportFromDevice::NewPersonelInfo(const std::string& name)
{
    PersonelInfo info;
    DBSessionUtil::CopyFixedText(info.PersonelName, name);
    DBSessionUtil::CopyFixedText(info.PersonelOrgID, m_strOrgID);
    DBSessionUtil::CopyFixedText(info.PersonelBirthDate, QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    info.HiredStartDate = StartOfToday(0);
    info.HiredEndDate = StartOfToday(10);
    info.PersonelGender = 1;
    info.PersonelIndex = m_nOrgIndex;
    DBSessionUtil::CopyFixedText(info.PersonelCode, GetNextPersonelCode());
    info.ORGID = m_nOrgID;
    return info;
}

CRefPtr<CPersonel> CImportFromDevice::CreatePersonel(PersonelInfo& info, NameIndex& names)
{
    CRefPtr<CPersonel> person;
    // A refused person costs that record alone, not the batch's other records.
    CAccessControllerDBConn::Instance()->RunUndoable([&] {
        person = Keel::CSingleton<CPersonelManager>::Instance()->AddPersonel(info);
        return static_cast<bool>(person);
    });
    if (!person)
        return person;
    // The person numbers of a run are counted here, and searched for only where the count is held.
    if (m_nNextCode < std::numeric_limits<int64_t>::max())
        ++m_nNextCode;
    names.emplace(person->GetPersonelName(), person);
    CRefPtr<COrgnization> org = Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnization(m_strOrgID, "");
    if (org)
        org->AddPersonelID(person->GetPersonelID());
    return person;
}

CRefPtr<CCard> CImportFromDevice::AddCardAlone(CardInfo& info, int32_t& error)
{
    // A refused card costs that card alone: its person and the batch's other records stay.
    CRefPtr<CCard> card;
    CAccessControllerDBConn::Instance()->RunUndoable([&] {
        card = Keel::CSingleton<CCardManager>::Instance()->AddCard(info, error);
        return static_cast<bool>(card);
    });
    return card;
}

int CImportFromDevice::ImportICCardInfo(int handle, bool withFingers, bool withFaces)
{
    if (!GetCardParamFromDevice(handle))
        return m_bCancel ? kImportCancelled : kImportFailed;
    if (m_bCancel)
        return kImportCancelled;
    if (m_nCardCount == 0)
        return kImportNoStaff;
    // A staged card the table refused is a record lost.
    int result = m_bRecordLost ? kImportPartial : kImportOk;
    NameIndex names;
    CardIndex cards;
    BuildIndexes(names, cards);
    const int rows = CardParamTableSession::QueryCardParamCount();
    if (rows == 0)
        return result == kImportOk ? kImportNoStaff : result;
    PostKind(0, 0, rows);
    CardParamPageKey key;
    for (int offset = 0; !key.AtEnd; offset += kPageSize) {
        if (m_bCancel)
            return kImportCancelled;
        std::vector<tagCardParamInfo> page;
        if (!CardParamTableSession::QueryCardParamPage(page, kPageSize, key)) {
            // The pages continue from the last row read, so the rest cannot be reached.
            KLOG_ERROR(kLogger, "Query card parameters failed, Offset : %d.", offset);
            result = kImportPartial;
            break;
        }
        for (tagCardParamInfo& card : page) {
            if (m_bCancel)
                return kImportCancelled;
            if (card.PersonelName[0] == '\0' && m_bQueryName)
                DBSessionUtil::CopyFixedText(card.PersonelName, GetCardHolderNameFromDevice(handle, card.CardNo));
            if (withFingers && !GetFingerParamFromDevice(handle, card.CardNo))
                result = kImportPartial;
            if (withFaces && !GetFaceParamFromDevice(handle, card.CardNo))
                result = kImportPartial;
            if (m_bCancel)
                return kImportCancelled;
            if (!TranscateCardParam(card, &names, &cards))
                result = kImportPartial;
            m_vsFingerPrintCfg.clear();
            m_vsFaceCfg.clear();
        }
    }
    return m_nImportDeviceStatus != 0 ? m_nImportDeviceStatus.load() : result;
}

bool CImportFromDevice::TranscateCardParam(const tagCardParamInfo& staged, NameIndex* names, CardIndex* cards)
{
    if (!names || !cards)
        return false;
    CPersonelManager* personels = Keel::CSingleton<CPersonelManager>::Instance();
    std::string name = FieldText(staged.PersonelName);
    const std::string cardNo = FieldText(staged.CardNo);
    auto cardIt = cards->find(cardNo);
    CRefPtr<CCard> card = cardIt != cards->end() ? cardIt->second : CRefPtr<CCard>();
    CRefPtr<CPersonel> person;
    if (!name.empty()) {
        auto it = names->find(name);
        if (it != names->end())
            person = it->second;
    } else if (card) {
        person = personels->GetPersonelByID(card->GetCardHolderID());
    } else {
        name = cardNo;
    }
    const std::string shown = name.empty() ? cardNo : name;
    if (person) {
        // The device's employee number is unsigned: one of 2^31 or more is staged as a negative
        // int, and is a number all the same.
        if (staged.PersonelCode != 0) {
            PostRecord(kRecordPersonExists, cardNo, shown, false);
            return false;
        }
    } else {
        PersonelInfo info = NewPersonelInfo(name);
        if (GetMaxPersonelCount() - personels->GetPersonelCount() < 1) {
            PostRecord(kRecordPersonLimit, cardNo, shown, false);
            return false;
        }
        person = CreatePersonel(info, *names);
        if (!person) {
            PostRecord(kRecordNoPerson, cardNo, shown, false);
            return false;
        }
    }
    const std::string personId = person->GetPersonelID();
    CCardManager* cardMgr = Keel::CSingleton<CCardManager>::Instance();
    if (card) {
        card->SetValidTime(staged.EffectiveDate, staged.ExpireDate);
        card->SetCardType(staged.CardType);
        card->SetCardPassword(FieldText(staged.CardPassword));
        card->SetDownloadFlag(true);
        if (card->GetCardHolderID() != personId) {
            if (CRefPtr<CPersonel> former = personels->GetPersonelByID(card->GetCardHolderID()))
                former->RemoveCard(card->GetCardID());
            card->SetCardHolderID(personId);
        }
    } else {
        std::vector<std::string> held;
        person->GetCardIDs(held);
        if (static_cast<int>(held.size()) >= GetMaxCardsPerPerson()) {
            PostRecord(kRecordOk, cardNo, shown, false);
            return false;
        }
        CardInfo info;
        DBSessionUtil::CopyFixedText(info.CardHolderID, personId);
        DBSessionUtil::CopyFixedText(info.CardPassword, FieldText(staged.CardPassword));
        info.CardType = staged.CardType;
        info.EffectiveDate = staged.EffectiveDate;
        info.ExpireDate = staged.ExpireDate;
        DBSessionUtil::CopyFixedText(info.CardNo, cardNo);
        info.Fingers = 0;
        info.DownloadFlag = true;
        int32_t error = 0;
        card = AddCardAlone(info, error);
        if (!card) {
            // The person stays and still receives the fingerprints and face below.
            KLOG_ERROR(kLogger, "Create card [%s] failed, error %d.", cardNo.c_str(), error);
            PostRecord(kRecordOk, cardNo, shown, false);
        } else {
            cards->emplace(cardNo, card);
        }
    }
    if (card)
        person->AddCard(card->GetCardID());
    KLOG_INFO(kLogger, "CardNo %s, m_vsFingerPrintCfg size %d.", cardNo.c_str(),
              static_cast<int>(m_vsFingerPrintCfg.size()));
    int32_t mask = 0;
    for (const FingerItem& f : m_vsFingerPrintCfg) {
        if (f.fingerId < 1)
            continue;
        mask |= static_cast<int32_t>(1u << ((f.fingerId - 1) % 32));
        FingerData data;
        data.FingerQuality = 100;
        data.FingerContent = Hex(f.data);
        person->SetFingerprint(f.fingerId - 1, data);
        KLOG_INFO(kLogger, "Finger ID : %d.", f.fingerId);
    }
    if (card && !m_vsFingerPrintCfg.empty())
        card->SetFingers(mask);
    if (!m_vsFaceCfg.empty()) {
        FaceTableRecord face;
        face.HolderID = personId;
        for (const FaceItem& f : m_vsFaceCfg) {
            if (f.picture && !f.data.empty()) {
                face.CollectionMode = 1;
                face.SetFaceImage(f.data.data(), static_cast<int32_t>(f.data.size()));
            } else {
                face.CollectionMode = 2;
                if (f.slot == 1 && !f.data.empty())
                    face.SetTemplate1(f.data.data(), static_cast<int32_t>(f.data.size()));
                else if (f.slot == 2 && !f.data.empty())
                    face.SetTemplate2(f.data.data(), static_cast<int32_t>(f.data.size()));
            }
        }
        person->SetFaceInfo(face);
        if (card) {
            if (person->IsBindFace()) {
                std::vector<std::string> ids;
                person->GetCardIDs(ids);
                for (const std::string& id : ids) {
                    CRefPtr<CCard> other = cardMgr->GetCardByID(id);
                    if (other && other->GetBindFace()) {
                        other->SetBindFace(false);
                        break;
                    }
                }
            }
            card->SetBindFace(true);
            person->SetBindFace(true);
        }
    }
    // Announced once the card step is over, so a record is never reported twice.
    if (card)
        PostRecord(kRecordOk, cardNo, shown, true);
    return static_cast<bool>(card);
}

int CImportFromDevice::ImportIDCardInfo(int handle)
{
    if (!GetIDCardParamFromDevice(handle))
        return m_bCancel ? kImportCancelled : kImportFailed;
    if (m_bCancel)
        return kImportCancelled;
    const bool readFailed = m_bRecordLost.load();
    if (m_vsIDCardCfg.empty())
        return readFailed ? kImportPartial : kImportNoStaff;
    int result = readFailed ? kImportPartial : kImportOk;
    NameIndex names;
    CardIndex cards;
    BuildIndexes(names, cards);
    PostKind(0, 0, static_cast<int>(m_vsIDCardCfg.size()));
    CPersonelManager* personels = Keel::CSingleton<CPersonelManager>::Instance();
    for (IDCardItem& item : m_vsIDCardCfg) {
        if (m_bCancel)
            return kImportCancelled;
        const QUIL_IDCARD_RECORD& r = item.record;
        const std::string idNo = FieldText(r.idNumber);
        std::string name = FieldText(r.name);
        auto cardIt = cards.find(idNo);
        CRefPtr<CCard> card = cardIt != cards.end() ? cardIt->second : CRefPtr<CCard>();
        CRefPtr<CPersonel> holder;
        const bool nameTaken = names.count(name) != 0;
        if (nameTaken && card) {
            holder = names[name];
        } else if (nameTaken) {
            for (int n = 1;; ++n) {
                const std::string candidate = name + std::to_string(n);
                if (!names.count(candidate)) {
                    name = candidate;
                    break;
                }
            }
        } else if (card) {
            holder = personels->GetPersonelByID(card->GetCardHolderID());
        }
        if (!holder) {
            PersonelInfo info = NewPersonelInfo(name);
            DBSessionUtil::CopyFixedText(info.HomeAddress, FieldText(r.address));
            DBSessionUtil::CopyFixedText(info.PersonelBirthDate, Keel::TimeUtil::DVRData2strDate(r.birth));
            info.PersonelGender = r.sex;
            info.Credentials = 1;
            DBSessionUtil::CopyFixedText(info.CredentialsNo, idNo);
            if (GetMaxPersonelCount() - personels->GetPersonelCount() <= 0)
                return kImportPersonLimit;
            holder = CreatePersonel(info, names);
            if (!holder) {
                PostRecord(kRecordNoPerson, idNo, name, false);
                result = kImportPartial;
                continue;
            }
            if (card)
                holder->AddCard(card->GetCardID());
        }
        tagQUIL_DATE_ end = r.validTo;
        if (r.longTerm == 1) {
            end = r.validFrom;
            end.wYear = static_cast<uint16_t>(end.wYear + 20);
        }
        const int64_t begin = Keel::TimeUtil::DVRData2Time(r.validFrom, true);
        const int64_t expire = Keel::TimeUtil::DVRData2Time(end, false);
        if (!card) {
            CardInfo info;
            DBSessionUtil::CopyFixedText(info.CardHolderID, holder->GetPersonelID());
            DBSessionUtil::CopyFixedText(info.CardNo, idNo);
            info.CardType = 1;
            info.EffectiveDate = begin;
            info.ExpireDate = expire;
            info.Fingers = 0;
            info.DownloadFlag = true;
            info.BindFace = false;
            int32_t error = 0;
            card = AddCardAlone(info, error);
            if (card) {
                cards.emplace(idNo, card);
                holder->AddCard(card->GetCardID());
            } else {
                KLOG_ERROR(kLogger, "Create card [%s] failed, error %d.", idNo.c_str(), error);
            }
        } else {
            CardInfo info;
            card->GetCardInfo(info);
            info.EffectiveDate = begin;
            info.ExpireDate = expire;
            info.DownloadFlag = true;
            card->ModifyCard(info);
        }
        PostRecord(kRecordOk, idNo, name, static_cast<bool>(card));
        if (!card)
            result = kImportPartial;
        const size_t fl = item.fingerprint.size();
        if (fl == 512 || fl == 1024) {
            for (size_t k = 0; k * 512 < fl; ++k) {
                FingerData data;
                data.FingerQuality = 100;
                data.FingerContent = Hex(item.fingerprint.substr(k * 512, 512));
                holder->SetFingerprint(static_cast<int>(k), data);
            }
            if (card)
                card->SetFingers(fl == 512 ? 1 : 3);
        }
        if (!item.photo.empty()) {
            FaceTableRecord face;
            face.CollectionMode = 1;
            face.HolderID = holder->GetPersonelID();
            face.SetFaceImage(item.photo.data(), static_cast<int32_t>(item.photo.size()));
            holder->SetFaceInfo(face);
            if (card)
                card->SetBindFace(true);
        }
        item.fingerprint.clear();
        item.photo.clear();
    }
    return result;
}

} // namespace Doorward
