#pragma once

#include "Viewhub/IPersonel.h"
#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/PersonelRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// The host's card-log search request; EventKindFilter is 1 to 8.
struct CardLogSearchCondition {
    int64_t BeginTime = 0;
    int64_t EndTime = 0;
    int EventKindFilter = 0;
};

// One card-log entry found by a search.
struct CardLogRecord {
    std::string Reserved;
    std::string IdCardHolder;
    int64_t tmTime = 0;
    std::string CardNo;
    int MinorKind = 0;
    int SetAttendancePoint = 0;
};

// One recent access event of a device's card readers.
struct DeviceEventRecord {
    int iDirection = 0;
    int CardType = 0;
    int iCardReaderType = 0;
    std::string EventText;
    std::string CardHolder;
    std::string CardNo;
    int64_t tmTime = 0;
};

// The module's persons, served to the host. The host calls by slot, so the order is binding.
// Persons handed out (slots 5, 6, 15) are the host's until it gives them back (7, 16).
class IPersonelManager {
public:
    virtual ~IPersonelManager() {}
    virtual void GetPersonelLimits(int& max, int& count) = 0; // 1
    virtual bool GetOrgnizationPersonelInfos(std::vector<PersonelRecord>& records, const std::string& orgId,
                                             bool withSub) = 0;                              // 2
    virtual bool GetPersonelInfo(PersonelRecord& record, const std::string& personelId) = 0; // 3
    virtual std::string GetPersonelIDByName(const std::string& name) = 0;                    // 4
    virtual bool GetOrgnizationPersonels(std::vector<IPersonel*>& personels, const std::string& orgId,
                                         bool withSub) = 0;                                      // 5
    virtual IPersonel* GetPersonel(const std::string& personelId) = 0;                           // 6
    virtual bool ReleasePersonel(IPersonel* personel) = 0;                                       // 7
    virtual bool GetPersonelInfoByCardNo(PersonelRecord& record, const std::string& cardNo) = 0; // 8
    virtual int GetFingerprintCount(const std::string& personelId) = 0;                          // 9
    virtual int GetReserved(const std::string& ignored) = 0;                                     // 10
    virtual bool IsPersonelOrgnizationShift(const std::string& personelId) = 0;                  // 11
    virtual bool IsPersonelJoinAttendance(const std::string& personelId) = 0;                    // 12
    virtual std::string GetPhoto(const std::string& personelId) = 0;                             // 13
    // Face image bytes; they may contain zero bytes.
    virtual std::string GetFaceInfo(const std::string& personelId) = 0; // 14
    virtual IPersonel* GetPersonel2(const std::string& personelId) = 0; // 15
    virtual bool ReleasePersonel2(IPersonel* personel) = 0;             // 16
    // Called on the host's own thread, like slot 18.
    virtual bool StartCardLogSearch(CardLogSearchCondition* condition) = 0; // 17
    // At most 1000 records per call; more tells whether others wait.
    virtual bool GetCardLogSearchResult(std::vector<CardLogRecord>& records, bool& more) = 0; // 18
    virtual bool IsNonResidentScene() = 0;                                                    // 19
    // The device is named by its GUID; at most 50 records, newest first.
    virtual bool GetDeviceEventRecords(const std::string& deviceGuid,
                                       std::vector<DeviceEventRecord>& records) = 0; // 20
    virtual bool RegisterObserver(IPersonelManagerObserver* observer) = 0;           // 21
    virtual bool UnregisterObserver(IPersonelManagerObserver* observer) = 0;         // 22
    virtual bool SyncUnregisterObserver(IPersonelManagerObserver* observer) = 0;     // 23
};

} // namespace orvane
