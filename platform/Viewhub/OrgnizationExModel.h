#pragma once

#include "Viewhub/IOrgnizationManagerExObserver.h"
#include "Viewhub/OrgnizationInfo.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStandardItemModel>

namespace orvane {
class IOrgnizationManagerEx;
}

namespace Viewhub {

// The host's tree of the module's organisations, built from the organisation interface the
// module registered with the host controller. It follows the manager's notices by itself: an
// added or deleted organisation changes its one row; the bulk states 2 to 4 bracket a batch,
// and on state 3 the whole tree is rebuilt between SignalBatchOrgAddStarted and
// SignalBatchOrgAddFinished. Notices arrive on the notification loop and are applied on the
// model's own thread.
class COrgnizationExModel : public QStandardItemModel, public orvane::IOrgnizationManagerExObserver {
    Q_OBJECT

public:
    enum Role {
        kOrgIdRole = 956,
        kOrgLevelRole = 958,
        kOrgIndexRole = 959,
        kOrgNumberRole = 961,
    };

    // Null manager: an empty tree that never fills.
    explicit COrgnizationExModel(orvane::IOrgnizationManagerEx* manager, QObject* parent = nullptr);
    ~COrgnizationExModel() override;

    // Under which item the next notice adds a row; kept for the callers that set it, the
    // model finds the parent by its id.
    void SetDeleteParentIndex(const QModelIndex& index) { m_parentHint = index; }
    // Moves source (with its subtree) under target; false for invalid or looping moves.
    bool MoveItem(const QModelIndex& source, const QModelIndex& target);
    bool HasRootItem() const { return rowCount() > 0; }
    // The item of an organisation id, or an invalid index.
    QModelIndex IndexOfOrg(const QString& orgId) const;
    // Reads the whole tree again.
    void Rebuild();

    void OnNotify(const orvane::IOrgnizationManagerExObserver::Param& param) override;

signals:
    void SignalBatchOrgAddStarted();
    void SignalBatchOrgAddFinished();

private slots:
    void OnManagerNotice(const orvane::IOrgnizationManagerExObserver::Param& param);

private:
    QStandardItem* MakeItem(const orvane::OrgnizationInfo& info) const;
    void AddChildren(QStandardItem* parent, const std::string& parentId, QSet<QString>& seen);
    void Reindex();
    void IndexSubtree(QStandardItem* item);

    orvane::IOrgnizationManagerEx* m_pManager = nullptr;
    QHash<QString, QStandardItem*> m_items;
    QPersistentModelIndex m_parentHint;
    bool m_bInBatch = false;
};

} // namespace Viewhub
