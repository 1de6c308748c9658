#include "TesselGUIToolkit/WarningExDlg.h"
#include "TesselGUIToolkit/TagEditDialog.h"

#include "TesselGUIToolkit/CodeConvert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CWarningExDlg::CWarningExDlg(QWidget* parent, bool, const QPixmap& pixmap) : CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    SetCancelBtnVisible(false);
    auto* layout = new QHBoxLayout(GetSetUpUiWidget());
    if (!pixmap.isNull()) {
        auto* icon = new QLabel(GetSetUpUiWidget());
        icon->setPixmap(pixmap);
        layout->addWidget(icon);
    }
    auto* text = new QLabel(tr("This function is not supported."), GetSetUpUiWidget());
    text->setObjectName(QStringLiteral("MessageText"));
    layout->addWidget(text, 1);
}

CWarningExDlg::~CWarningExDlg() = default;

CTagEditDialog::CTagEditDialog(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    auto* layout = new QVBoxLayout(GetSetUpUiWidget());
    m_pEdit = new QLineEdit(GetSetUpUiWidget());
    m_pEdit->setObjectName(QStringLiteral("TagNameEdit"));
    layout->addWidget(m_pEdit);
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CTagEditDialog::OnConfirm);
}

CTagEditDialog::~CTagEditDialog() = default;

void CTagEditDialog::SetTagTime(const QString& time)
{
    m_strTime = time;
}
void CTagEditDialog::SetInputText(const QString& text)
{
    m_pEdit->setText(text);
}
QString CTagEditDialog::GetInputText() const
{
    return m_pEdit->text();
}

bool CTagEditDialog::IsValidTagName(const QString& name)
{
    return !name.trimmed().isEmpty() && ConvertFromUnicode(name).size() <= 64;
}

void CTagEditDialog::OnConfirm()
{
    if (!IsValidTagName(m_pEdit->text())) {
        GetTipLabel()->setText(tr("Invalid tag name."));
        return;
    }
    emit SignalSaveInput(m_strTime, m_pEdit->text());
    accept();
}

} // namespace TesselGUIToolkit
