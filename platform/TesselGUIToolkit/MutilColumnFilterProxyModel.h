#pragma once

#include <QRegExp>
#include <QSortFilterProxyModel>

namespace TesselGUIToolkit {

// A filter proxy whose custom filter passes a row when it matches the display text of any column.
class CMutilColumnFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CMutilColumnFilterProxyModel(QObject* parent = nullptr);
    ~CMutilColumnFilterProxyModel() override;

    void SetCoustomFilter(const QRegExp& regExp);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QRegExp m_custom;
};

} // namespace TesselGUIToolkit
