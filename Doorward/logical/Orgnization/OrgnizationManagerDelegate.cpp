#include "logical/Orgnization/OrgnizationManagerDelegate.h"

#include "logical/Orgnization/OrgnizationDelegate.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/PersonelDelegate.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"

#include <new>

namespace Doorward {

namespace {

COrgnizationManager* Store()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

// Appends the members of one organisation that the person store still holds, in the member
// list's order.
void AppendMembers(const std::string& orgId, std::vector<orvane::PersonelRecord>& records)
{
    CRefPtr<COrgnization> orgnization = Store()->FindOrgnization(orgId, std::string());
    if (!orgnization)
        return;
    std::vector<std::string> personelIds;
    orgnization->GetPersonelIDs(personelIds);
    CPersonelManager* personels = Keel::CSingleton<CPersonelManager>::Instance();
    for (const std::string& personelId : personelIds) {
        CRefPtr<CPersonel> personel = personels->GetPersonelByID(personelId);
        if (!personel)
            continue;
        orvane::PersonelRecord record;
        CPersonelDelegate::FillPersonelRecord(*personel, record, CPersonelDelegate::ShortForm);
        records.push_back(std::move(record));
    }
}

} // namespace

COrgnizationManagerDelegate::COrgnizationManagerDelegate() = default;
COrgnizationManagerDelegate::~COrgnizationManagerDelegate() = default;

bool COrgnizationManagerDelegate::GetSubOrgnizationInfos(std::vector<orvane::OrgnizationInfo>& infos,
                                                         const std::string& parentId)
{
    if (parentId.empty()) {
        Store()->GetAllSubOrgnizationInfo(parentId, infos);
        return true;
    }
    return Store()->GetSubOrgnizationInfos(parentId, infos);
}

bool COrgnizationManagerDelegate::GetOrgnizationInfo(orvane::OrgnizationInfo& info, const std::string& orgId)
{
    return Store()->GetOrgnizationInfo(orgId, info);
}

bool COrgnizationManagerDelegate::GetRootOrgnizationInfo(orvane::OrgnizationInfo& info)
{
    return Store()->GetRootOrgnizationInfo(info);
}

bool COrgnizationManagerDelegate::GetOrgnizationPersonelInfos(std::vector<orvane::PersonelRecord>& records,
                                                              const std::string& orgId, bool withSub)
{
    if (withSub) {
        std::vector<orvane::OrgnizationInfo> below;
        Store()->GetAllSubOrgnizationInfo(orgId, below);
        for (const orvane::OrgnizationInfo& info : below)
            AppendMembers(info.OrgID, records);
    }
    AppendMembers(orgId, records);
    return !records.empty();
}

bool COrgnizationManagerDelegate::GetPersonelOrgnizationInfo(orvane::OrgnizationInfo& info,
                                                             const std::string& personelId)
{
    return Store()->GetOrgnizationInfoByPersonel(personelId, info);
}

std::string COrgnizationManagerDelegate::GetOrgnizationPath(const std::string& orgId)
{
    return Store()->GetOrgnizationPath(orgId);
}

orvane::IOrgnizationEx* COrgnizationManagerDelegate::GetOrgnization(const std::string& orgId,
                                                                    const std::string& parentId)
{
    CRefPtr<COrgnization> orgnization = Store()->FindOrgnization(orgId, parentId);
    if (!orgnization)
        return nullptr;
    return new (std::nothrow) COrgnizationDelegate(orgnization);
}

bool COrgnizationManagerDelegate::ReleaseOrgnization(orvane::IOrgnizationEx* orgnization)
{
    if (!orgnization)
        return false;
    delete orgnization;
    return true;
}

bool COrgnizationManagerDelegate::RegisterObserver(orvane::IOrgnizationManagerExObserver* observer)
{
    return observer && Store()->RegisterObserver(observer);
}

bool COrgnizationManagerDelegate::UnregisterObserver(orvane::IOrgnizationManagerExObserver* observer)
{
    return observer && Store()->UnregisterObserver(observer);
}

bool COrgnizationManagerDelegate::SyncUnregisterObserver(orvane::IOrgnizationManagerExObserver* observer)
{
    return observer && Store()->SyncUnregisterObserver(observer);
}

} // namespace Doorward
