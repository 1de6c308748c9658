#pragma once

#include <QRegExp>
#include <QSortFilterProxyModel>

#include <memory>

namespace TesselGUIToolkit {

class CSortKeys;

// A filter proxy whose custom filter passes a row when it matches the display text of any column.
class CMutilColumnFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CMutilColumnFilterProxyModel(QObject* parent = nullptr);
    ~CMutilColumnFilterProxyModel() override;

    void SetCoustomFilter(const QRegExp& regExp);

    void setSourceModel(QAbstractItemModel* model) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // On keys asked of the source once per row (see CSortKeys).
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QRegExp m_custom;
    std::unique_ptr<CSortKeys> m_pKeys;
};

} // namespace TesselGUIToolkit
