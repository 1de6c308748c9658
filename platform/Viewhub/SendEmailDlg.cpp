#include "Viewhub/SendEmailDlg.h"

#include "Viewhub/PublicClientController.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

CSendEmailDlg::CSendEmailDlg(QWidget* parent) : CBaseDialogWithBottom(parent)
{
    SetTitle(tr("Send Email"));
    SetConfirmBtnText(tr("Send"));
    auto* form = new QFormLayout(GetSetUpUiWidget());
    m_pReceiverEdit = new QLineEdit(GetSetUpUiWidget());
    m_pReceiverEdit->setObjectName(QStringLiteral("m_pReceiverEdit"));
    m_pSubjectEdit = new QLineEdit(GetSetUpUiWidget());
    m_pSubjectEdit->setObjectName(QStringLiteral("m_pSubjectEdit"));
    m_pContentEdit = new QTextEdit(GetSetUpUiWidget());
    m_pContentEdit->setObjectName(QStringLiteral("m_pContentEdit"));
    m_pContentEdit->setAcceptRichText(false);
    m_pAttachLabel = new QLabel(GetSetUpUiWidget());
    m_pAttachLabel->setObjectName(QStringLiteral("m_pAttachLabel"));
    form->addRow(tr("To") + QLatin1Char(':'), m_pReceiverEdit);
    form->addRow(tr("Subject") + QLatin1Char(':'), m_pSubjectEdit);
    form->addRow(tr("Attachment") + QLatin1Char(':'), m_pAttachLabel);
    form->addRow(m_pContentEdit);
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &CSendEmailDlg::OnSendClicked);
    resize(480, 360);
}

CSendEmailDlg::~CSendEmailDlg() = default;

void CSendEmailDlg::SetAttachFiles(const QStringList& files)
{
    m_listAttachments = files;
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    m_pAttachLabel->setText(names.join(QStringLiteral("; ")));
}

void CSendEmailDlg::SetSubject(const QString& subject)
{
    m_pSubjectEdit->setText(subject);
}
void CSendEmailDlg::SetContent(const QString& content)
{
    m_pContentEdit->setPlainText(content);
}
void CSendEmailDlg::SetReceivers(const QString& receivers)
{
    m_pReceiverEdit->setText(receivers);
}
QString CSendEmailDlg::GetSubject() const
{
    return m_pSubjectEdit->text();
}
QString CSendEmailDlg::GetContent() const
{
    return m_pContentEdit->toPlainText();
}

void CSendEmailDlg::OnSendClicked()
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!host || host->CheckEmailConfigEmpty()) {
        GetTipLabel()->setText(tr("The email is not configured."));
        return;
    }
    QStringList receivers;
    for (const QString& r : m_pReceiverEdit->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!r.trimmed().isEmpty())
            receivers << r.trimmed();
    if (receivers.isEmpty()) {
        GetTipLabel()->setText(tr("Please enter the recipient."));
        return;
    }
    for (const QString& f : m_listAttachments)
        if (!QFileInfo(f).isFile()) {
            GetTipLabel()->setText(tr("The attachment does not exist."));
            return;
        }
    CPublicClientController::SentEmail mail;
    mail.listReceivers = receivers;
    mail.strSubject = GetSubject();
    mail.strContent = GetContent();
    mail.listAttachments = m_listAttachments;
    host->AddSentEmail(mail);
    accept();
}
