#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <vector>

class QStandardItemModel;

namespace Doorward {

class CLineEditWithBtn;

// The folder and fields of a person export.
class CExportStaffDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CExportStaffDlg(QString& path, QWidget* parent);
    QString GetPath() const { return m_rPath; }
    void GetSelectedFields(std::vector<int>& fields) const
    {
        fields.insert(fields.end(), m_vecFields.begin(), m_vecFields.end());
    }
    CLineEditWithBtn* FolderField() const { return m_pFolderField; }
    QStandardItemModel* FieldModel() const { return m_pFieldModel; }

private slots:
    void OnConfirmed();
    void OnChooseExportPath();

private:
    QString& m_rPath;
    CLineEditWithBtn* m_pFolderField = nullptr;
    QStandardItemModel* m_pFieldModel = nullptr;
    std::vector<int> m_vecFields;
};

} // namespace Doorward
