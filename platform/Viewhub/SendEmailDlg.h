#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QTextEdit;

// The host's mail form: recipients, subject, body and attachments. "Send" hands the mail to
// the host's outbox (the stand-in host has no mail server, it keeps what was sent).
class CSendEmailDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CSendEmailDlg(QWidget* parent = nullptr);
    ~CSendEmailDlg() override;

    void SetAttachFiles(const QStringList& files);
    void SetSubject(const QString& subject);
    void SetContent(const QString& content);
    void SetReceivers(const QString& receivers);

    QStringList GetAttachFiles() const { return m_listAttachments; }
    QString GetSubject() const;
    QString GetContent() const;

private slots:
    void OnSendClicked();

private:
    QLineEdit* m_pReceiverEdit = nullptr;
    QLineEdit* m_pSubjectEdit = nullptr;
    QTextEdit* m_pContentEdit = nullptr;
    QLabel* m_pAttachLabel = nullptr;
    QStringList m_listAttachments;
};
