#include "ui/Personel/OperationResultDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace Doorward {

COperationResultDlg::COperationResultDlg(const QStringList& lines, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("COperationResultDlg"));
    SetCloseBtnVisible(true);
    SetCancelBtnVisible(false);
    SetTitle(tr("Operation Result"));
    resize(480, 360);
    auto* column = new QVBoxLayout(GetSetUpUiWidget());
    m_pLabelFile = new QLabel(GetSetUpUiWidget());
    m_pLabelFile->setWordWrap(true);
    column->addWidget(m_pLabelFile);
    m_pList = new QListWidget(GetSetUpUiWidget());
    m_pList->setObjectName(QStringLiteral("m_pResultList"));
    m_pList->addItems(lines);
    column->addWidget(m_pList);
}

void COperationResultDlg::SetFileName(const QString& name)
{
    m_pLabelFile->setText(tr("File") + QStringLiteral(": ") + name);
}

} // namespace Doorward
