#include "playwindow/BaseFileModel.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace TesselPlayWindow {

namespace {

struct ColumnKind {
    const char* header;
    int width;
};
const ColumnKind kKinds[] = {
    {"Index", 60},     {"Index", 60}, {"Camera", 160}, {"Tag Name", 160}, {"Time", 160},  {"Start Time", 160},
    {"End Time", 160}, {"Size", 80},  {"Status", 120}, {"Edit", 60},      {"Delete", 60}, {"Locating", 60},
};

} // namespace

CBaseFileModel::CBaseFileModel(QList<int> lstColumns, QObject* pParent) : TesselGUIToolkit::CStandardItemModel(pParent)
{
    SetColumns(lstColumns);
    connect(this, &QAbstractItemModel::rowsInserted, this, &CBaseFileModel::OnRowsChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CBaseFileModel::OnRowsChanged);
}

CBaseFileModel::~CBaseFileModel() = default;

void CBaseFileModel::SetColumns(QList<int> lstColumns)
{
    const int first = columnCount();
    insertColumns(first, lstColumns.size());
    for (int i = 0; i < lstColumns.size(); ++i) {
        const int kind = lstColumns.at(i);
        const int column = first + i;
        setHeaderData(column, Qt::Horizontal, kind, kRoleColumnKind);
        setHeaderData(column, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        if (kind < 1 || kind > 12)
            continue;
        const ColumnKind& k = kKinds[kind - 1];
        setHeaderData(column, Qt::Horizontal, QCoreApplication::translate("TesselPlayWindow::CBaseFileModel", k.header),
                      Qt::EditRole);
        setHeaderData(column, Qt::Horizontal, k.width, kRoleColumnWidth);
        if (kind == 1) {
            setHeaderData(column, Qt::Horizontal, Qt::Unchecked, Qt::CheckStateRole);
            setHeaderData(column, Qt::Horizontal, true, kRoleHeaderCheck);
        }
    }
}

int CBaseFileModel::ColumnOfKind(int kind) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (headerData(c, Qt::Horizontal, kRoleColumnKind).toInt() == kind)
            return c;
    return -1;
}

void CBaseFileModel::OnRowsChanged()
{
    // One renumbering for a whole burst of changes, not one per row.
    if (m_bRenumberQueued)
        return;
    m_bRenumberQueued = true;
    QMetaObject::invokeMethod(this, &CBaseFileModel::OnUpdateIndex, Qt::QueuedConnection);
}

void CBaseFileModel::OnUpdateIndex()
{
    m_bRenumberQueued = false;
    for (int r = 0; r < rowCount(); ++r) {
        QStandardItem* cell = item(r, 0);
        if (!cell)
            continue;
        cell->setData(QString::number(r + 1), Qt::EditRole);
        cell->setData(r + 1, kRoleRowNumber);
    }
}

} // namespace TesselPlayWindow
