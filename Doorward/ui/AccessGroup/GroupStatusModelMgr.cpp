#include "ui/AccessGroup/GroupStatusModelMgr.h"

#include "logical/Orgnization/AcessGroup.h"
#include "ui/AccessGroup/GroupStatusModel.h"

namespace Doorward {

CGroupStatusModelMgr::CGroupStatusModelMgr(QObject* parent) : CCombination_Model(parent)
{
    SetColumnCount(4);
}

void CGroupStatusModelMgr::AddGroups(const std::vector<CRefPtr<CAcessGroup>>& groups)
{
    for (const CRefPtr<CAcessGroup>& g : groups) {
        if (g && !HasGroupModel(g->GetAcessGroupID()))
            AddModel(new CGroupStatusModel(g, this));
    }
}

CGroupStatusModel* CGroupStatusModelMgr::FindGroupModel(const std::string& groupId) const
{
    QList<QAbstractItemModel*> models;
    GetAllModels(models);
    for (QAbstractItemModel* m : models) {
        auto* status = qobject_cast<CGroupStatusModel*>(m);
        if (status && status->GetGroupID() == groupId)
            return status;
    }
    return nullptr;
}

} // namespace Doorward
