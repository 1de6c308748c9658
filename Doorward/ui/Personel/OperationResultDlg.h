#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QStringList>

namespace TesselGUIToolkit {
class CLabel;
class CLineEdit;
class CTextEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

// The outcome of a person import: the imported file and one line per refused or corrected
// record, with the summary line last.
class COperationResultDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    COperationResultDlg(const QStringList& lines, QWidget* parent);
    void SetFileName(const QString& path);
    void SetTips(const QString& text);
    QStringList Lines() const { return m_lines; }
    TesselGUIToolkit::CLineEdit* FileNameEdit() const { return m_pFileName; }
    TesselGUIToolkit::CTextEdit* ResultText() const { return m_pErrInfo; }

private:
    void InitUi();

    QStringList m_lines;
    TesselGUIToolkit::CLabel* m_pLabelFile = nullptr;
    TesselGUIToolkit::CLineEdit* m_pFileName = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelDetails = nullptr;
    TesselGUIToolkit::CTextEdit* m_pErrInfo = nullptr;
    TesselGUIToolkit::CLabel* m_pLabelTips = nullptr;
};

} // namespace Doorward
