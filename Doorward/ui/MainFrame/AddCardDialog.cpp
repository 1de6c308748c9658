#include "ui/MainFrame/AddCardDialog.h"

#include "ui/Personel/Card/CardMode.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ValidateLineEditCSVEx.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

CAddCardDialog::CAddCardDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CAddCardDialog"));
    auto* grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    widget = new CCardMode(content);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setMinimumHeight(250);
    grid->addWidget(widget, 0, 0, 1, 2);
    label_4 = new QLabel(tr("Card number") + QLatin1Char(':'), content);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setMinimumSize(96, 23);
    grid->addWidget(label_4, 1, 0);
    m_pEdit_CardNum = new TesselGUIToolkit::CValidateLineEditCSVEx(content);
    m_pEdit_CardNum->setObjectName(QStringLiteral("m_pEdit_CardNum"));
    m_pEdit_CardNum->setMinimumWidth(356);
    m_pEdit_CardNum->setFixedHeight(23);
    grid->addWidget(m_pEdit_CardNum, 1, 1);

    SetTitle(tr("Add Card"));
    SetCloseBtnVisible(true);
    // The page's rows are laid out to its own needs; the fixed sizes are the least it gets.
    widget->setMinimumSize(475, 230);
    widget->HideSeparatorLine();
    m_pEdit_CardNum->setEnabled(false);
    setMinimumSize(478, 360);
    resize(minimumSizeHint().expandedTo(QSize(478, 360)));
    setFixedSize(size());
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddCardDialog::OnClickedOk);
    connect(widget, &CCardMode::SignalCardNo, this, &CAddCardDialog::OnReceiveCardNo);
    // The page's refusals (a number already issued, a reader that did not start) would otherwise
    // reach no one.
    SetTipLabelVisible(true);
    connect(widget, &CCardMode::SignalErrorString, GetTipLabel(), &QLabel::setText);
}

void CAddCardDialog::OnReceiveCardNo(std::string strCardNo)
{
    m_strCardNo = TesselGUIToolkit::ConvertToUnicode(strCardNo);
    if (m_strCardNo.isEmpty())
        return;
    label_4->show();
    m_pEdit_CardNum->show();
    m_pEdit_CardNum->setText(m_strCardNo);
}

void CAddCardDialog::OnClickedOk()
{
    accept();
}

} // namespace Doorward
