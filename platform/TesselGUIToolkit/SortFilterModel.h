#pragma once

#include <QSortFilterProxyModel>

namespace TesselGUIToolkit {

// A filter proxy with a filter mode: 0 keeps the rows the filter pattern matches, 1 hides
// them. Filtering is recursive: a parent stays when one of its children is kept.
class CSortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CSortFilterModel(QObject* parent = nullptr);
    ~CSortFilterModel() override;

    void SetFilterMode(int mode);
    int GetFilterMode() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // The primary test with the mode applied; an empty pattern is no test.
    bool PrimaryAccepts(int sourceRow, const QModelIndex& sourceParent) const;

private:
    int m_nFilterMode = 0;
};

} // namespace TesselGUIToolkit
