#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

namespace Doorward {

class CLineEditWithBtn;

// The file of a person import: a path that exists and is not too long; also writes the
// import template.
class CImportStaffDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CImportStaffDlg(QString& filePath, QWidget* parent);
    QString GetFilePath() const { return m_rFilePath; }
    CLineEditWithBtn* FileField() const { return m_pFileField; }
    // Writes the template into the file; the notice tells the result.
    bool DownLoadModuleTo(const QString& path);

private slots:
    void OnConfirmed();
    void OnLineEditClicked();
    void OnDownLoadModule();

private:
    QString& m_rFilePath;
    CLineEditWithBtn* m_pFileField = nullptr;
};

} // namespace Doorward
