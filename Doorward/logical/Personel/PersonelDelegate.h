#pragma once

#include "logical/Personel/Personel.h"
#include "logical/RefPtr.h"

#include "Viewhub/IPersonel.h"
#include "Viewhub/PersonelRecord.h"

namespace Doorward {

// One person as the host sees it. The adapter holds a counted reference, so a person deleted
// from the store meanwhile stays readable, with its last values, until the host gives the
// adapter back. Without a person it answers empty texts, false and 0.
class CPersonelDelegate : public orvane::IPersonel {
public:
    // Which fields a record gets: the lists hand out the short form, lookups of one person
    // the full one, which adds PersonelPost.
    enum RecordForm { ShortForm, FullForm };

    explicit CPersonelDelegate(const CRefPtr<CPersonel>& personel);
    ~CPersonelDelegate() override;
    CPersonelDelegate(const CPersonelDelegate&) = delete;
    CPersonelDelegate& operator=(const CPersonelDelegate&) = delete;

    std::string GetPersonelName() override;
    std::string GetPersonelOrgID() override;
    std::string GetPersonelEmail() override;
    std::string GetPersonelCode() override;
    bool IsOrgnizationShift() override;
    bool IsJoinAttendance() override;
    // Full form; the record is untouched without a person.
    bool GetPersonelInfo(orvane::PersonelRecord& record) override;
    int GetFingerprintCount() override;
    int GetReserved() override;
    bool RegisterObserver(orvane::IPersonelObserver* observer) override;
    bool UnregisterObserver(orvane::IPersonelObserver* observer) override;
    bool SyncUnregisterObserver(orvane::IPersonelObserver* observer) override;

    // Assigns the record's fields from the person; the short form leaves PersonelPost as it was.
    static void FillPersonelRecord(const CPersonel& personel, orvane::PersonelRecord& record, RecordForm form);
    // The number of the person's fingerprints (read from the table on first use).
    static int CountFingerprints(const CPersonel& personel);

private:
    CRefPtr<CPersonel> m_pPersonel;
};

} // namespace Doorward
