#include "ui/AdvancedConfig/SetCardPassWordWidget.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"

#include <QGridLayout>
#include <QPushButton>

namespace Doorward {

CSetCardPassWordWidget::CSetCardPassWordWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("CSetCardPassWordWidget"));
    auto* grid = new QGridLayout(form);
    grid->setSpacing(20);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pCardNumLabel = new TesselGUIToolkit::CLabel(form);
    m_pCardNumLabel->setObjectName(QStringLiteral("m_pCardNumLabel"));
    m_pCardNumLabel->SetText(tr("Card No.") + tr(":"));
    m_pCardNumberLineEdit = new TesselGUIToolkit::CLineEdit(form);
    m_pCardNumberLineEdit->setObjectName(QStringLiteral("m_pCardNumberLineEdit"));
    m_pCardNumberLineEdit->setEnabled(false);
    m_pCardPassWordLabel = new TesselGUIToolkit::CLabel(form);
    m_pCardPassWordLabel->setObjectName(QStringLiteral("m_pCardPassWordLabel"));
    m_pCardPassWordLabel->SetText(tr("Card Password:"));
    m_pCardPassWordLineEdit = new TesselGUIToolkit::CPasswordLineEdit(form);
    m_pCardPassWordLineEdit->setObjectName(QStringLiteral("m_pCardPassWordLineEdit"));
    m_pCardPassWordLineEdit->setEchoMode(QLineEdit::Password);
    m_pCardPassWordLineEdit->setValidator(
        new TesselGUIToolkit::CRegExpValidator(8, QRegExp(QStringLiteral("[^0-9]")), this));
    m_pCardPassWordLineEdit->setToolTip(tr("The password must be 4 to 8 numbers."));
    for (TesselGUIToolkit::CLabel* label : {m_pCardNumLabel, m_pCardPassWordLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pCardNumLabel, 0, 0);
    grid->addWidget(m_pCardNumberLineEdit, 0, 1);
    grid->addWidget(m_pCardPassWordLabel, 1, 0);
    grid->addWidget(m_pCardPassWordLineEdit, 1, 1);
    setFixedSize(350, 180);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(QStringLiteral("OK"));
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CSetCardPassWordWidget::SignalConfirmBtnClicked);
    SetPassWordFocus();
}

CSetCardPassWordWidget::~CSetCardPassWordWidget() = default;

void CSetCardPassWordWidget::SetCardNo(const QString& cardNo)
{
    m_pCardNumberLineEdit->clear();
    m_pCardNumberLineEdit->setText(cardNo);
    m_pCardNumberLineEdit->setToolTip(cardNo);
}

void CSetCardPassWordWidget::SetPassWord(const QString& password)
{
    m_pCardPassWordLineEdit->clear();
    m_pCardPassWordLineEdit->setText(password);
}

void CSetCardPassWordWidget::SetPassWordFocus()
{
    m_pCardPassWordLineEdit->setFocus();
    m_pCardPassWordLineEdit->selectAll();
}

QString CSetCardPassWordWidget::GetPassWord() const
{
    return m_pCardPassWordLineEdit->text().trimmed();
}

TesselGUIToolkit::CPasswordLineEdit* CSetCardPassWordWidget::GetPassWordLineEdit()
{
    m_pCardPassWordLineEdit->setFocus();
    return m_pCardPassWordLineEdit;
}

} // namespace Doorward
