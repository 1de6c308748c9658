/*
 * Shows the outcome of an import in a window of fixed size: the file name, the result lines and a
 * tip. The constructor builds the widgets and then calls InitUi, which sets the title and buttons
 * and copies the lines into the read-only text box. SetFileName and SetTips replace single texts
 * afterwards.
 */
#include "ui/Personel/OperationResultDlg.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/TextEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>

namespace Doorward {

namespace {
// Looks a form text up in the context COperationResultWidget, whereas tr() in InitUi uses the
// class's own context; a text moved from one to the other would lose its translation.
QString FormText(const char* text)
{
    return QCoreApplication::translate("COperationResultWidget", text);
}
} // namespace

COperationResultDlg::COperationResultDlg(const QStringList& lines, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("COperationResultDlg"));
    auto* grid = new QGridLayout(GetSetUpUiWidget());
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    m_pLabelFile = new TesselGUIToolkit::CLabel(GetSetUpUiWidget());
    m_pLabelFile->setObjectName(QStringLiteral("label"));
    m_pLabelFile->setText(FormText("Import File"));
    m_pFileName = new TesselGUIToolkit::CLineEdit(GetSetUpUiWidget());
    m_pFileName->setObjectName(QStringLiteral("lineEdit_file_name_"));
    m_pFileName->setReadOnly(true);
    m_pLabelDetails = new TesselGUIToolkit::CLabel(GetSetUpUiWidget());
    m_pLabelDetails->setObjectName(QStringLiteral("label_2"));
    m_pLabelDetails->setText(FormText("Check importing result details below"));
    m_pErrInfo = new TesselGUIToolkit::CTextEdit(GetSetUpUiWidget());
    m_pErrInfo->setObjectName(QStringLiteral("textEdit_err_info_"));
    m_pErrInfo->setReadOnly(true);
    m_pLabelTips = new TesselGUIToolkit::CLabel(GetSetUpUiWidget());
    m_pLabelTips->setObjectName(QStringLiteral("label_3"));
    m_pLabelTips->setText(FormText("Tips:The line number refer to the line number in imported file."));
    m_pLabelTips->setWordWrap(true);
    grid->addWidget(m_pLabelFile, 0, 0);
    grid->addWidget(m_pFileName, 0, 1);
    grid->addWidget(m_pLabelDetails, 1, 0, 1, 2);
    grid->addWidget(m_pErrInfo, 2, 0, 1, 2);
    grid->addWidget(m_pLabelTips, 3, 0, 1, 2);
    // Runs last, since it writes to the labels, the file field and the text box made above.
    InitUi();
}

void COperationResultDlg::InitUi()
{
    SetConfirmBtnVisible(false);
    GetCancelBtn()->setText(tr("Close"));
    SetTitle(tr("Import Result"));
    setFixedSize(580, 530);
    SetCloseBtnVisible(true);
    for (const QString& line : m_lines)
        m_pErrInfo->append(line);
    // The colon is added after the translation, so the lookup key stays free of it: "Import File"
    // becomes "Import File:".
    m_pLabelFile->setText(m_pLabelFile->text() + QLatin1Char(':'));
    m_pLabelDetails->setText(m_pLabelDetails->text() + QLatin1Char(':'));
    m_pFileName->setFocus();
}

void COperationResultDlg::SetFileName(const QString& path)
{
    m_pFileName->setText(path);
}

void COperationResultDlg::SetTips(const QString& text)
{
    m_pLabelTips->setText(text);
}

} // namespace Doorward
