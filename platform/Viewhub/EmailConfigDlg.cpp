/*
 * Shows the stored mail settings for editing and hands them back when the user confirms. The
 * constructor builds the form and fills it from the controller's current configuration. The
 * confirm handler checks the texts, builds a new configuration from the fields and closes the
 * dialog.
 */
#include "Viewhub/EmailConfigDlg.h"

#include "Viewhub/PublicClientController.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

CEmailConfigDlg::CEmailConfigDlg(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    SetTitle(tr("Email Configuration"));
    auto* form = new QFormLayout(GetSetUpUiWidget());
    m_pServerEdit = new QLineEdit(GetSetUpUiWidget());
    m_pServerEdit->setObjectName(QStringLiteral("m_pServerEdit"));
    m_pPortSpin = new QSpinBox(GetSetUpUiWidget());
    m_pPortSpin->setObjectName(QStringLiteral("m_pPortSpin"));
    // Port 0 can't be entered, and setValue clamps to this range, so a stored port of 0 shows as
    // 1.
    m_pPortSpin->setRange(1, 65535);
    m_pSenderEdit = new QLineEdit(GetSetUpUiWidget());
    m_pSenderEdit->setObjectName(QStringLiteral("m_pSenderEdit"));
    form->addRow(tr("SMTP Server") + QLatin1Char(':'), m_pServerEdit);
    form->addRow(tr("Port") + QLatin1Char(':'), m_pPortSpin);
    form->addRow(tr("Sender") + QLatin1Char(':'), m_pSenderEdit);
    if (CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance()) {
        const CPublicClientController::EmailConfig& config = host->GetEmailConfig();
        m_pServerEdit->setText(QString::fromStdString(config.strServer));
        m_pPortSpin->setValue(config.iPort);
        m_pSenderEdit->setText(QString::fromStdString(config.strSender));
    }
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CEmailConfigDlg::OnConfirmClicked);
}

CEmailConfigDlg::~CEmailConfigDlg() = default;

void CEmailConfigDlg::OnConfirmClicked()
{
    // Trimmed before the check, so a text of blanks alone counts as empty and stored values carry
    // no surrounding spaces.
    const QString server = m_pServerEdit->text().trimmed();
    const QString sender = m_pSenderEdit->text().trimmed();
    if (server.isEmpty() || sender.isEmpty()) {
        // The dialog stays open with its entries kept, so the user can complete them and confirm
        // again.
        GetTipLabel()->setText(tr("Please enter the mail server and the sender."));
        return;
    }
    if (CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance()) {
        CPublicClientController::EmailConfig config;
        config.strServer = server.toStdString();
        config.iPort = m_pPortSpin->value();
        config.strSender = sender.toStdString();
        host->SetEmailConfig(config);
    }
    accept();
}
