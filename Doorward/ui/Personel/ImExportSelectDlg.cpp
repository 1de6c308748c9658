#include "ui/Personel/ImExportSelectDlg.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace Doorward {

CImExportSelectDlg::CImExportSelectDlg(bool bImport, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_bImport(bImport)
{
    setObjectName(QStringLiteral("CImExportSelectDlg"));
    SetCloseBtnVisible(true);
    SetTitle(bImport ? tr("Import") : tr("Export"));
    setFixedSize(300, 170);
    auto* column = new QVBoxLayout(GetSetUpUiWidget());
    m_pRadioPersons = new QRadioButton(bImport ? tr("Import Personel") : tr("Export Personel"), GetSetUpUiWidget());
    m_pRadioPersons->setObjectName(QStringLiteral("m_pRadioPersons"));
    m_pRadioFaces =
        new QRadioButton(bImport ? tr("Import Face Picture") : tr("Export Face Picture"), GetSetUpUiWidget());
    m_pRadioFaces->setObjectName(QStringLiteral("m_pRadioFaces"));
    m_pRadioPersons->setChecked(true);
    column->addWidget(m_pRadioPersons);
    column->addWidget(m_pRadioFaces);
}

int CImExportSelectDlg::GetSelectedType() const
{
    const int base = m_bImport ? 0 : 2;
    return base + (m_pRadioFaces->isChecked() ? 1 : 0);
}

} // namespace Doorward
