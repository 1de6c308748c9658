/*
 * Mirrors the organisation manager's tree in a Qt item model and keeps it current from the
 * manager's notices. Rebuild reads everything recursively, while OnNotify merely posts each notice
 * to the model's thread, where OnManagerNotice adds a row, removes one or handles a batch. Both
 * rest on m_items, a map from organisation id to item, which must be refreshed whenever items are
 * deleted, since it holds plain pointers.
 */
#include "Viewhub/OrgnizationExModel.h"

#include "Viewhub/IOrgnizationManagerEx.h"

#include <QMetaObject>
#include <QSet>

#include <vector>

namespace Viewhub {

COrgnizationExModel::COrgnizationExModel(orvane::IOrgnizationManagerEx* manager, QObject* parent)
    : QStandardItemModel(parent), m_pManager(manager)
{
    // The queued call in OnNotify copies its argument by metatype, so the type must be registered
    // under the very name used there before the first notice.
    qRegisterMetaType<orvane::IOrgnizationManagerExObserver::Param>("orvane::IOrgnizationManagerExObserver::Param");
    setColumnCount(1);
    Rebuild();
    if (m_pManager)
        m_pManager->RegisterObserver(this);
}

COrgnizationExModel::~COrgnizationExModel()
{
    // A notice may be in delivery right now; it must not reach a model that is gone.
    if (m_pManager)
        m_pManager->SyncUnregisterObserver(this);
}

void COrgnizationExModel::OnNotify(const orvane::IOrgnizationManagerExObserver::Param& param)
{
    QMetaObject::invokeMethod(this, "OnManagerNotice", Qt::QueuedConnection,
                              Q_ARG(orvane::IOrgnizationManagerExObserver::Param, param));
}

QStandardItem* COrgnizationExModel::MakeItem(const orvane::OrgnizationInfo& info) const
{
    auto* item = new QStandardItem(QString::fromStdString(info.OrgName));
    item->setData(QString::fromStdString(info.OrgID), kOrgIdRole);
    item->setData(info.OrgLevel, kOrgLevelRole);
    item->setData(info.ID, kOrgNumberRole);
    // The record has no index field, so the index is read through a lent organisation object,
    // given back at once; without one it stays 0.
    int orgIndex = 0;
    if (m_pManager) {
        if (orvane::IOrgnizationEx* org = m_pManager->GetOrgnization(info.OrgID, std::string())) {
            orgIndex = org->GetOrgIndex();
            m_pManager->ReleaseOrgnization(org);
        }
    }
    item->setData(orgIndex, kOrgIndexRole);
    item->setEditable(false);
    item->setDragEnabled(true);
    item->setDropEnabled(true);
    return item;
}

void COrgnizationExModel::AddChildren(QStandardItem* parent, const std::string& parentId, QSet<QString>& seen)
{
    std::vector<orvane::OrgnizationInfo> children;
    m_pManager->GetSubOrgnizationInfos(children, parentId);
    for (const orvane::OrgnizationInfo& c : children) {
        const QString id = QString::fromStdString(c.OrgID);
        if (seen.contains(id)) // a loop in stored data
            continue;
        seen.insert(id);
        QStandardItem* item = MakeItem(c);
        parent->appendRow(item);
        AddChildren(item, c.OrgID, seen);
    }
}

void COrgnizationExModel::Rebuild()
{
    beginResetModel();
    // clear() announces a reset of its own; it is muted so that views get the one reset bracketed
    // here.
    blockSignals(true);
    clear();
    setColumnCount(1);
    blockSignals(false);
    endResetModel();
    m_items.clear();
    if (!m_pManager)
        return;
    orvane::OrgnizationInfo root;
    if (!m_pManager->GetRootOrgnizationInfo(root))
        return;
    // The root counts as seen from the start: with stored parents running A to B to A, B is added
    // below A and the second A is skipped, which ends the recursion.
    QSet<QString> seen{QString::fromStdString(root.OrgID)};
    QStandardItem* rootItem = MakeItem(root);
    // The subtree is filled while still detached, so views see a single insertion when the root is
    // attached.
    AddChildren(rootItem, root.OrgID, seen);
    appendRow(rootItem);
    Reindex();
}

void COrgnizationExModel::IndexSubtree(QStandardItem* item)
{
    m_items.insert(item->data(kOrgIdRole).toString(), item);
    for (int r = 0; r < item->rowCount(); ++r)
        IndexSubtree(item->child(r));
}

void COrgnizationExModel::Reindex()
{
    m_items.clear();
    for (int r = 0; r < rowCount(); ++r)
        IndexSubtree(item(r));
}

QModelIndex COrgnizationExModel::IndexOfOrg(const QString& orgId) const
{
    QStandardItem* item = m_items.value(orgId);
    return item ? item->index() : QModelIndex();
}

bool COrgnizationExModel::MoveItem(const QModelIndex& source, const QModelIndex& target)
{
    QStandardItem* from = itemFromIndex(source);
    QStandardItem* to = itemFromIndex(target);
    if (!from || !to || from == to)
        return false;
    // Walks up from the target: meeting the moved item means it would land inside its own subtree,
    // as when a parent is dropped on its grandchild.
    for (QStandardItem* up = to; up; up = up->parent()) {
        if (up == from)
            return false;
    }
    // parent() is null for a top-level item; its row belongs to the invisible root.
    QStandardItem* oldParent = from->parent() ? from->parent() : invisibleRootItem();
    QList<QStandardItem*> row = oldParent->takeRow(from->row());
    to->appendRow(row);
    Reindex();
    return true;
}

void COrgnizationExModel::OnManagerNotice(const orvane::IOrgnizationManagerExObserver::Param& param)
{
    switch (param.nType) {
    case 0: { // added
        // Skipped during a batch, because state 3 reads the whole tree anyway.
        if (m_bInBatch || !m_pManager)
            return;
        const QString id = QString::fromStdString(param.strOrgID);
        // A rebuild may have read the organisation before its queued notice is handled; a second
        // row would be a duplicate.
        if (m_items.contains(id))
            return;
        orvane::OrgnizationInfo info;
        if (!m_pManager->GetOrgnizationInfo(info, param.strOrgID))
            return;
        QStandardItem* item = MakeItem(info);
        QStandardItem* parent = m_items.value(QString::fromStdString(info.OrgParentID));
        if (parent)
            parent->appendRow(item);
        else
            appendRow(item);
        m_items.insert(id, item);
        return;
    }
    case 1: { // deleted
        if (QStandardItem* item = m_items.value(QString::fromStdString(param.strOrgID))) {
            QStandardItem* parent = item->parent() ? item->parent() : invisibleRootItem();
            parent->removeRow(item->row());
            // removeRow deleted the whole subtree, so the map may hold dangling pointers to
            // descendants until it is rebuilt.
            Reindex();
        }
        return;
    }
    case 2:
        m_bInBatch = true;
        return;
    case 3:
        m_bInBatch = false;
        emit SignalBatchOrgAddStarted();
        Rebuild();
        emit SignalBatchOrgAddFinished();
        return;
    default:
        m_bInBatch = false;
        return;
    }
}

} // namespace Viewhub
