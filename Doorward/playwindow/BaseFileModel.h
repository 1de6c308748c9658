#pragma once

#include "TesselGUIToolkit/StandardItemModel.h"

#include <QList>

namespace TesselPlayWindow {

// A table model of record files or tags whose columns the creator picks by kind; the first
// column is kept numbered 1 .. n whatever rows come and go.
class CBaseFileModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    // Item roles the table view and the window read.
    enum Role {
        kRoleHeaderCheck = 386,
        kRoleColumnKind = 387,
        kRoleColumnWidth = 388,
        kRoleRowNumber = 396,
        kRolePixmap = 436,
        kRoleSize = 1256,
        kRoleLocateTime = 1264,
    };

    explicit CBaseFileModel(QList<int> lstColumns, QObject* pParent = nullptr);
    ~CBaseFileModel() override;

    void SetColumns(QList<int> lstColumns);
    // The first column whose kind is kind; -1 when none.
    int ColumnOfKind(int kind) const;

public slots:
    void OnUpdateIndex();

private slots:
    void OnRowsChanged();

private:
    bool m_bRenumberQueued = false;
};

} // namespace TesselPlayWindow
