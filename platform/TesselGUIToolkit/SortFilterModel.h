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

class CSecondarySortFilterModelEx : public CSecondarySortFilterModel {
    Q_OBJECT

public:
    using CSecondarySortFilterModel::CSecondarySortFilterModel;
};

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
