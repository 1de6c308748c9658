/*
 * Presents its own standard items and the rows of added models as one tree, own rows first, then
 * each model's in the order of m_lstModels. An index into a sub-model carries a Node as internal
 * pointer, which names the model and the source parent. NodeOf() tells these indexes from those of
 * own items, and the two Map methods translate between the trees for the overrides that forward to
 * the sub-model. Connect() passes a sub-model's changes on with shifted rows. Nodes are made on
 * demand and must not outlive the rows they stand for.
 */
#include "TesselGUIToolkit/CombinationModel.h"

namespace TesselGUIToolkit {

CCombination_Model::CCombination_Model(QObject* parent) : CStandardItemModel(parent)
{
    // The standard model turns its own data changes into itemChanged by reading each index as
    // one of its items, which a sub-model's index is not: only own items take that road here.
    disconnect(this, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)), this,
               SLOT(_q_emitItemChanged(QModelIndex, QModelIndex)));
    connect(this, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& tl, const QModelIndex& br) {
        // Changes that Connect() passes on from a sub-model also arrive here and have no item to
        // report.
        if (NodeOf(tl) || !tl.isValid())
            return;
        const QModelIndex parent = tl.parent();
        for (int r = tl.row(); r <= br.row(); ++r) {
            for (int c = tl.column(); c <= br.column(); ++c) {
                if (QStandardItem* item = itemFromIndex(QStandardItemModel::index(r, c, parent)))
                    emit itemChanged(item);
            }
        }
    });
}

// QObject deletes the children after this class's members are destroyed, so a handler called that
// late would read a dead list.
CCombination_Model::~CCombination_Model()
{
    // The sub-models are children and go with the combination; stop listening first.
    for (QAbstractItemModel* model : m_lstModels)
        disconnect(model, nullptr, this, nullptr);
}

// Gives the same Node for the same model and parent, so two indexes of one cell hold the same
// pointer and compare equal. The parent is moved to column 0: children asked for under (3,2) and
// (3,0) share a Node.
CCombination_Model::Node* CCombination_Model::NodeFor(QAbstractItemModel* model, const QModelIndex& sourceParent) const
{
    const QModelIndex key = sourceParent.isValid() ? sourceParent.sibling(sourceParent.row(), 0) : QModelIndex();
    auto& slot = m_mapNodes[std::make_pair(model, QPersistentModelIndex(key))];
    if (!slot) {
        slot.reset(new Node{model, QPersistentModelIndex(key)});
        m_setNodes.insert(slot.get());
    }
    return slot.get();
}

// The pointer is looked up as a bare address before the cast, because an own item's index holds a
// pointer of QStandardItemModel's there. Null means an own item, an invalid index or one of
// another model.
const CCombination_Model::Node* CCombination_Model::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const void* p = index.internalPointer();
    return m_setNodes.contains(p) ? static_cast<const Node*>(p) : nullptr;
}

int CCombination_Model::OwnRows() const
{
    return QStandardItemModel::rowCount(QModelIndex());
}

// The top-level row where a model starts: with 2 own rows and models of 3 and 4 rows, the offsets
// are 2 and 5. A model that was not added gives -1.
int CCombination_Model::OffsetOf(const QAbstractItemModel* model) const
{
    int offset = OwnRows();
    for (QAbstractItemModel* m : m_lstModels) {
        if (m == model)
            return offset;
        offset += m->rowCount();
    }
    return -1;
}

QModelIndex CCombination_Model::MapToSubModel(const QModelIndex& index) const
{
    const Node* node = NodeOf(index);
    if (!node)
        return QModelIndex();
    const QModelIndex sourceParent = node->sourceParent;
    // Only the top level is concatenated, so deeper rows keep their number. With offsets 2 and 5,
    // top-level row 6 is row 1 of the second model.
    const int row = sourceParent.isValid() ? index.row() : index.row() - OffsetOf(node->model);
    return node->model->index(row, index.column(), sourceParent);
}

QModelIndex CCombination_Model::MapFromSubModel(const QModelIndex& subIndex) const
{
    if (!subIndex.isValid())
        return QModelIndex();
    auto* model = const_cast<QAbstractItemModel*>(subIndex.model());
    // Indexes must come straight from an added model; those of other models map to an invalid
    // index.
    if (!m_lstModels.contains(model))
        return QModelIndex();
    const QModelIndex sourceParent = subIndex.parent();
    const int row = sourceParent.isValid() ? subIndex.row() : subIndex.row() + OffsetOf(model);
    return createIndex(row, subIndex.column(), NodeFor(model, sourceParent));
}

QModelIndex CCombination_Model::FromSourceParent(const QAbstractItemModel* model, const QModelIndex& sourceParent) const
{
    Q_UNUSED(model);
    return sourceParent.isValid() ? MapFromSubModel(sourceParent) : QModelIndex();
}

QModelIndex CCombination_Model::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0)
        return QModelIndex();
    if (!parent.isValid()) {
        if (row < OwnRows())
            return QStandardItemModel::index(row, column, parent);
        int offset = OwnRows();
        for (QAbstractItemModel* m : m_lstModels) {
            // Rows are checked here but columns are not, so a sub-model narrower than the
            // combination still gets indexes in its missing columns. Where its own index() returns
            // an invalid one for them, data() gives an empty value and flags() gives none.
            if (row < offset + m->rowCount())
                return createIndex(row, column, NodeFor(m, QModelIndex()));
            offset += m->rowCount();
        }
        return QModelIndex();
    }
    if (NodeOf(parent)) {
        const QModelIndex sourceParent = MapToSubModel(parent);
        if (row >= sourceParent.model()->rowCount(sourceParent))
            return QModelIndex();
        return createIndex(row, column, NodeFor(const_cast<QAbstractItemModel*>(sourceParent.model()), sourceParent));
    }
    return QStandardItemModel::index(row, column, parent);
}

QModelIndex CCombination_Model::parent(const QModelIndex& child) const
{
    if (const Node* node = NodeOf(child))
        return node->sourceParent.isValid() ? MapFromSubModel(node->sourceParent) : QModelIndex();
    return QStandardItemModel::parent(child);
}

int CCombination_Model::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        int rows = OwnRows();
        for (QAbstractItemModel* m : m_lstModels)
            rows += m->rowCount();
        return rows;
    }
    if (NodeOf(parent)) {
        // Children hang under column 0, as usual in Qt's tree models.
        if (parent.column() != 0)
            return 0;
        const QModelIndex source = MapToSubModel(parent);
        return source.model()->rowCount(source);
    }
    return QStandardItemModel::rowCount(parent);
}

int CCombination_Model::columnCount(const QModelIndex& parent) const
{
    // A count set by SetColumnCount() wins; otherwise the widest model decides, so 2 own columns
    // and a sub-model with 4 give 4.
    if (m_nColumnCount >= 0)
        return m_nColumnCount;
    // A sub-model's index is swapped for the root, since the base class would read its pointer as
    // an item.
    int columns = QStandardItemModel::columnCount(NodeOf(parent) ? QModelIndex() : parent);
    for (QAbstractItemModel* m : m_lstModels)
        columns = qMax(columns, m->columnCount());
    return columns;
}

// Relies on the rowCount() above, because the base version would treat a sub-model's index as an
// item.
bool CCombination_Model::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant CCombination_Model::data(const QModelIndex& index, int role) const
{
    if (NodeOf(index))
        return MapToSubModel(index).data(role);
    return QStandardItemModel::data(index, role);
}

bool CCombination_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (NodeOf(index)) {
        const QModelIndex source = MapToSubModel(index);
        // No signal is emitted here: the sub-model's own dataChanged comes back through Connect().
        return source.isValid() && const_cast<QAbstractItemModel*>(source.model())->setData(source, value, role);
    }
    return QStandardItemModel::setData(index, value, role);
}

QMap<int, QVariant> CCombination_Model::itemData(const QModelIndex& index) const
{
    if (NodeOf(index)) {
        const QModelIndex source = MapToSubModel(index);
        return source.model()->itemData(source);
    }
    return QStandardItemModel::itemData(index);
}

Qt::ItemFlags CCombination_Model::flags(const QModelIndex& index) const
{
    if (NodeOf(index)) {
        const QModelIndex source = MapToSubModel(index);
        return source.isValid() ? source.model()->flags(source) : Qt::NoItemFlags;
    }
    return QStandardItemModel::flags(index);
}

QModelIndex CCombination_Model::sibling(int row, int column, const QModelIndex& index) const
{
    return this->index(row, column, parent(index));
}

// Each begin call must be matched by its end call, so the about-to and done signals are wired in
// pairs. Rows shift at the top level only: with an offset of 2, an insertion at rows 0 to 1 is
// announced as 2 to 3.
void CCombination_Model::Connect(QAbstractItemModel* model)
{
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br, const QVector<int>& roles) {
                emit dataChanged(MapFromSubModel(tl), MapFromSubModel(br), roles);
            });
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, model](const QModelIndex& p, int first, int last) {
                const int offset = p.isValid() ? 0 : OffsetOf(model);
                beginInsertRows(FromSourceParent(model, p), first + offset, last + offset);
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, model](const QModelIndex& p, int first, int last) {
                const int offset = p.isValid() ? 0 : OffsetOf(model);
                beginRemoveRows(FromSourceParent(model, p), first + offset, last + offset);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset voids the source parents held in the Nodes. They go before endResetModel(), when
        // views start asking for new indexes.
        ClearNodes();
        endResetModel();
    });
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
}

// Takes ownership of the model and appends its rows: after 5 existing rows, 3 new ones are
// announced as 5 to 7. Null, the combination itself and a model already added are ignored.
void CCombination_Model::AddModel(QAbstractItemModel* model)
{
    if (!model || model == this || m_lstModels.contains(model))
        return;
    const int first = rowCount();
    const int rows = model->rowCount();
    // An empty model is added without a signal, as the range would end before it starts.
    if (rows > 0)
        beginInsertRows(QModelIndex(), first, first + rows - 1);
    m_lstModels.append(model);
    model->setParent(this);
    if (rows > 0)
        endInsertRows();
    Connect(model);
}

// Gives ownership back: the model ends up without a parent and the caller has to delete it.
void CCombination_Model::RemoveModel(QAbstractItemModel* model)
{
    const int offset = OffsetOf(model);
    if (offset < 0 || !m_lstModels.contains(model))
        return;
    const int rows = model->rowCount();
    disconnect(model, nullptr, this, nullptr);
    // Announced while the model and its Nodes are still in place, because Qt walks the parents of
    // persistent indexes at this point.
    if (rows > 0)
        beginRemoveRows(QModelIndex(), offset, offset + rows - 1);
    m_lstModels.removeOne(model);
    for (auto it = m_mapNodes.begin(); it != m_mapNodes.end();) {
        if (it->first.first == model) {
            // Taken out of the set first, since erasing the map entry frees the Node.
            m_setNodes.remove(it->second.get());
            it = m_mapNodes.erase(it);
        } else
            ++it;
    }
    model->setParent(nullptr);
    if (rows > 0)
        endRemoveRows();
}

void CCombination_Model::GetAllModels(QList<QAbstractItemModel*>& models) const
{
    models = m_lstModels;
}

void CCombination_Model::DeleteAllModels()
{
    beginResetModel();
    const QList<QAbstractItemModel*> doomed = m_lstModels;
    // Emptied before the deletions, so rowCount() no longer reaches a model that is being
    // destroyed.
    m_lstModels.clear();
    ClearNodes();
    for (QAbstractItemModel* model : doomed) {
        // Keeps signals sent during destruction from starting a nested change inside this reset.
        disconnect(model, nullptr, this, nullptr);
        delete model;
    }
    endResetModel();
}

void CCombination_Model::SetColumnCount(int count)
{
    beginResetModel();
    // Kept apart from the base class's count, so that it also holds for sub-model rows and a wider
    // sub-model cannot raise it.
    m_nColumnCount = count;
    QStandardItemModel::setColumnCount(count);
    endResetModel();
}

// Counts top-level rows, not added models: 2 own rows and models of 3 and 4 rows give 9.
int CCombination_Model::GetModelCount() const
{
    return rowCount();
}

} // namespace TesselGUIToolkit

namespace TesselGUIToolkit {

// Kills every index that points into a sub-model, so it is called between beginResetModel() and
// endResetModel(). The set is cleared first because the map owns the Nodes and frees them.
void CCombination_Model::ClearNodes()
{
    m_setNodes.clear();
    m_mapNodes.clear();
}

} // namespace TesselGUIToolkit
