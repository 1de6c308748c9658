#pragma once

#include "TesselGUIToolkit/StandardItemModel.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QSet>

#include <map>
#include <memory>
#include <utility>

namespace TesselGUIToolkit {

// One tree of the combination's own items followed by the rows of each sub-model, in the
// order they were added. Changes inside a sub-model come out as the combination's own, and
// data (check states included) can be set through it. The combination owns its sub-models.
class CCombination_Model : public CStandardItemModel {
    Q_OBJECT

public:
    explicit CCombination_Model(QObject* parent = nullptr);
    ~CCombination_Model() override;

    void AddModel(QAbstractItemModel* model);
    // Gives the sub-model back to the caller (no longer owned).
    void RemoveModel(QAbstractItemModel* model);
    void GetAllModels(QList<QAbstractItemModel*>& models) const;
    void DeleteAllModels();
    void SetColumnCount(int count);
    // The number of root rows.
    int GetModelCount() const;

    // The sub-model index behind an index of the combination (invalid for own items).
    QModelIndex MapToSubModel(const QModelIndex& index) const;
    QModelIndex MapFromSubModel(const QModelIndex& subIndex) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;

private:
    struct Node {
        QAbstractItemModel* model;
        QPersistentModelIndex sourceParent;
    };
    Node* NodeFor(QAbstractItemModel* model, const QModelIndex& sourceParent) const;
    const Node* NodeOf(const QModelIndex& index) const;
    int OwnRows() const;
    int OffsetOf(const QAbstractItemModel* model) const;
    QModelIndex FromSourceParent(const QAbstractItemModel* model, const QModelIndex& sourceParent) const;
    void Connect(QAbstractItemModel* model);

    QList<QAbstractItemModel*> m_lstModels;
    int m_nColumnCount = -1;
    void ClearNodes();

    mutable std::map<std::pair<QAbstractItemModel*, QPersistentModelIndex>, std::unique_ptr<Node>> m_mapNodes;
    // The nodes handed out as internal pointers, for telling sub-model indexes from own ones.
    mutable QSet<const void*> m_setNodes;
};

using CCombinationModel = CCombination_Model;

} // namespace TesselGUIToolkit
