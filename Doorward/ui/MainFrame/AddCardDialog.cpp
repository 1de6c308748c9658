#include "ui/MainFrame/AddCardDialog.h"

#include "TesselGUIToolkit/ToolTip.h"

#include <QDate>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace Doorward {

CAddCardDialog::CAddCardDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("CAddCardDialog"));
    SetCloseBtnVisible(true);
    SetTitle(tr("Add Card"));
    setFixedSize(478, 220);
    auto* form = new QFormLayout(GetSetUpUiWidget());
    m_pEdit_CardNum = new QLineEdit(GetSetUpUiWidget());
    m_pEdit_CardNum->setObjectName(QStringLiteral("m_pEdit_CardNum"));
    m_pEdit_CardNum->setMinimumSize(356, 23);
    m_pEdit_CardNum->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9a-zA-Z]{1,20}$")), this));
    m_pEditStart = new QDateTimeEdit(QDate::currentDate().startOfDay(), GetSetUpUiWidget());
    m_pEditEnd = new QDateTimeEdit(QDateTime(QDate::currentDate().addYears(10), QTime(23, 59, 59)), GetSetUpUiWidget());
    for (QDateTimeEdit* e : {m_pEditStart, m_pEditEnd})
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    form->addRow(tr("Card number") + QLatin1Char(':'), m_pEdit_CardNum);
    form->addRow(tr("Effective Date") + QLatin1Char(':'), m_pEditStart);
    form->addRow(tr("Expire Date") + QLatin1Char(':'), m_pEditEnd);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddCardDialog::OnClickedOk);
}

int64_t CAddCardDialog::GetEffectiveDate() const
{
    return m_pEditStart->dateTime().toSecsSinceEpoch();
}

int64_t CAddCardDialog::GetExpireDate() const
{
    return m_pEditEnd->dateTime().toSecsSinceEpoch();
}

void CAddCardDialog::OnReceiveCardNo(std::string strCardNo)
{
    m_pEdit_CardNum->setText(QString::fromStdString(strCardNo));
}

void CAddCardDialog::OnClickedOk()
{
    const QString no = m_pEdit_CardNum->text().trimmed();
    if (no.isEmpty() || m_pEditEnd->dateTime() < m_pEditStart->dateTime()) {
        m_pEdit_CardNum->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(m_pEdit_CardNum->mapToGlobal(QPoint(0, 0)),
                                             no.isEmpty() ? tr("Card No. can not be empty.")
                                                          : tr("The end time must be later than the start time."),
                                             nullptr);
        return;
    }
    m_strCardNo = no;
    accept();
}

} // namespace Doorward
