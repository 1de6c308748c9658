#pragma once

#include "TesselGUIToolkit/SortFilterModel.h"
#include <QRegExp>

namespace TesselGUIToolkit {

// A filter proxy with a second test (its own role, key column and pattern); a row passes when
// both tests pass, the mode inverting each test that has a pattern.
class CSecondarySortFilterModel : public CSortFilterModel {
    Q_OBJECT

public:
    explicit CSecondarySortFilterModel(QObject* parent = nullptr);
    ~CSecondarySortFilterModel() override;

    void SetSecondaryFilterRole(int role);
    void SetSecondaryFilterKeyColumn(int column);
    void SetSecondaryFilterRegExp(const QRegExp& regExp);
    void SetSecondaryFilterRegExp(const QString& pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_nSecondaryRole = Qt::DisplayRole;
    int m_nSecondaryColumn = 0;
    QRegExp m_secondary;
};

} // namespace TesselGUIToolkit
