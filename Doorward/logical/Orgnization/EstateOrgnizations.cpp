/*
 * Creates a housing estate as a tree of organisations, working down from the estate through
 * communities and buildings to units. Nested lambdas each make one level and pass the new parent
 * on, so a level with count zero is skipped and the next one hangs from the parent above. Two
 * scope objects bracket the work: one posts the rebuild notices, the other holds the children's
 * transaction.
 */
#include "logical/Orgnization/EstateOrgnizations.h"

#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/RefPtr.h"

#include "Keel/Singleton.h"

namespace Doorward {

namespace {

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

// The organisation manager's transaction over the children, ended however their adds end.
class COrgnizationBatch {
public:
    COrgnizationBatch() { Orgs()->BatchOperate(true); }
    ~COrgnizationBatch() { Orgs()->BatchOperate(false); }
    COrgnizationBatch(const COrgnizationBatch&) = delete;
    COrgnizationBatch& operator=(const COrgnizationBatch&) = delete;
};

// Ends the rebuild the state-2 notice began, however the adds end.
class CRebuildNotice {
public:
    CRebuildNotice() { Orgs()->PostManagerState(true, true); }
    ~CRebuildNotice() { Orgs()->PostManagerState(false, true); }
    CRebuildNotice(const CRebuildNotice&) = delete;
    CRebuildNotice& operator=(const CRebuildNotice&) = delete;
};

} // namespace

EstateResult AddEstateOrgnizations(const EstateOrgnizations& estate)
{
    using Kind = EstateOrgnizations::Kind;
    CRebuildNotice rebuild;
    // Added before the batch opens, so the estate does not depend on how the children's
    // transaction ends.
    const CRefPtr<COrgnization> root = Orgs()->AddOrgnization(estate.estateName, estate.parentId, std::string(),
                                                              estate.parentId.empty() ? 1 : 2, false);
    if (!root)
        return kEstateFailed;
    if (estate.communities == 0 && estate.buildings == 0 && estate.units == 0)
        return kEstateOnly;
    // The level comes from the actual parent: under an estate at level 1 with communities and
    // buildings, units land at level 4, without buildings at 3.
    const auto add = [&estate](Kind kind, int n, const CRefPtr<COrgnization>& parent) {
        return Orgs()->AddOrgnization(estate.name(kind, n), parent->GetOrgID(), std::string(),
                                      parent->GetOrgLevel() + 1, false);
    };
    const auto units = [&](const CRefPtr<COrgnization>& parent) {
        for (int u = 1; u <= estate.units; ++u)
            add(EstateOrgnizations::kUnit, u, parent);
    };
    // Numbering restarts under each parent. With 2 communities, 3 buildings and 4 units this makes
    // 2 + 6 + 24 = 32 children.
    const auto buildings = [&](const CRefPtr<COrgnization>& parent) {
        if (estate.buildings == 0)
            return units(parent);
        for (int b = 1; b <= estate.buildings; ++b) {
            if (CRefPtr<COrgnization> building = add(EstateOrgnizations::kBuilding, b, parent))
                units(building);
        }
    };
    // Declared after the rebuild notice and so destroyed before it: the transaction ends first,
    // then the closing notice goes out.
    COrgnizationBatch batch;
    if (estate.communities > 0) {
        for (int c = 1; c <= estate.communities; ++c) {
            if (CRefPtr<COrgnization> community = add(EstateOrgnizations::kCommunity, c, root))
                buildings(community);
        }
    } else {
        buildings(root);
    }
    return kEstateWithChildren;
}

} // namespace Doorward
