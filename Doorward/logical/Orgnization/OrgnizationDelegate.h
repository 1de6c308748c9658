#pragma once

#include "logical/Orgnization/Orgnization.h"
#include "logical/RefPtr.h"

#include "Viewhub/IOrgnizationEx.h"

namespace Doorward {

// One organisation as the host sees it. The adapter holds a counted reference, so an
// organisation deleted from the store meanwhile stays readable, with its last values, until
// the host gives the adapter back. Without an organisation it answers empty texts, -1 for the
// number and level, 0 for the index and false.
class COrgnizationDelegate : public orvane::IOrgnizationEx {
public:
    explicit COrgnizationDelegate(const CRefPtr<COrgnization>& orgnization);
    ~COrgnizationDelegate() override;
    COrgnizationDelegate(const COrgnizationDelegate&) = delete;
    COrgnizationDelegate& operator=(const COrgnizationDelegate&) = delete;

    std::string GetOrgID() override;
    int GetOrgNumber() override;
    std::string GetParentID() override;
    std::string GetOrgName() override;
    std::string GetEmptyString() override;
    int GetOrgLevel() override;
    int GetOrgIndex() override;
    bool RegisterObserver(orvane::IOrgnizationExObserver* observer) override;
    bool UnregisterObserver(orvane::IOrgnizationExObserver* observer) override;
    bool SyncUnregisterObserver(orvane::IOrgnizationExObserver* observer) override;

private:
    CRefPtr<COrgnization> m_pOrgnization;
};

} // namespace Doorward
