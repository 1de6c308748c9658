#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QRadioButton;

namespace Doorward {

// Asks what to import or export: persons or face pictures (codes 0 and 1 for import, 2 and 3
// for export).
class CImExportSelectDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CImExportSelectDlg(bool bImport, QWidget* parent);
    int GetSelectedType() const;
    QRadioButton* PersonsButton() const { return m_pRadioPersons; }
    QRadioButton* FacesButton() const { return m_pRadioFaces; }

private:
    bool m_bImport = true;
    QRadioButton* m_pRadioPersons = nullptr;
    QRadioButton* m_pRadioFaces = nullptr;
};

} // namespace Doorward
