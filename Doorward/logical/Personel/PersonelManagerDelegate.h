#pragma once

#include "logical/Personel/Personel.h"
#include "logical/RefPtr.h"

#include "Viewhub/IPersonelManager.h"

#include <functional>

namespace Doorward {

// The module's persons as the host sees them. Stateless: every call goes to the person,
// organisation and card stores. Created by start-up, registered with the host controller and
// deleted by shut-down.
class CPersonelManagerDelegate : public orvane::IPersonelManager {
public:
    CPersonelManagerDelegate();
    ~CPersonelManagerDelegate() override;
    CPersonelManagerDelegate(const CPersonelManagerDelegate&) = delete;
    CPersonelManagerDelegate& operator=(const CPersonelManagerDelegate&) = delete;

    // max: the host's custom value 28 as a number (0 when it is none), 10000 when unset.
    void GetPersonelLimits(int& max, int& count) override;
    // Short form; the persons of every organisation below come first (depth first), the
    // organisation's own last. Always true.
    bool GetOrgnizationPersonelInfos(std::vector<orvane::PersonelRecord>& records, const std::string& orgId,
                                     bool withSub) override;
    // Full form.
    bool GetPersonelInfo(orvane::PersonelRecord& record, const std::string& personelId) override;
    std::string GetPersonelIDByName(const std::string& name) override;
    // As GetOrgnizationPersonelInfos, with one new adapter per person. Always true.
    bool GetOrgnizationPersonels(std::vector<orvane::IPersonel*>& personels, const std::string& orgId,
                                 bool withSub) override;
    orvane::IPersonel* GetPersonel(const std::string& personelId) override;
    bool ReleasePersonel(orvane::IPersonel* personel) override;
    // Short form: the record's PersonelPost is never changed.
    bool GetPersonelInfoByCardNo(orvane::PersonelRecord& record, const std::string& cardNo) override;
    int GetFingerprintCount(const std::string& personelId) override;
    int GetReserved(const std::string& ignored) override;
    bool IsPersonelOrgnizationShift(const std::string& personelId) override;
    bool IsPersonelJoinAttendance(const std::string& personelId) override;
    std::string GetPhoto(const std::string& personelId) override;
    std::string GetFaceInfo(const std::string& personelId) override;
    orvane::IPersonel* GetPersonel2(const std::string& personelId) override;
    bool ReleasePersonel2(orvane::IPersonel* personel) override;
    bool StartCardLogSearch(orvane::CardLogSearchCondition* condition) override;
    bool GetCardLogSearchResult(std::vector<orvane::CardLogRecord>& records, bool& more) override;
    bool IsNonResidentScene() override;
    bool GetDeviceEventRecords(const std::string& deviceGuid, std::vector<orvane::DeviceEventRecord>& records) override;
    bool RegisterObserver(orvane::IPersonelManagerObserver* observer) override;
    bool UnregisterObserver(orvane::IPersonelManagerObserver* observer) override;
    bool SyncUnregisterObserver(orvane::IPersonelManagerObserver* observer) override;

    // Calls visit for every person of the organisation by PersonelOrgID, and first for those
    // of each organisation below it when asked: depth first (a child, everything below it,
    // then the next child), each organisation's persons in the store's order.
    static void VisitOrgnizationPersonels(const std::string& orgId, bool withSub,
                                          const std::function<void(const CRefPtr<CPersonel>&)>& visit);
};

} // namespace Doorward
