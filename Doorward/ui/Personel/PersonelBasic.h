#pragma once

#include "logical/Database/PersonelSession.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace Doorward {

// The basic information of the person dialog: number, name, gender, credential, birth date,
// phone and the hire period. Refusals show their hint at the field and keep the focus there.
class CPersonelBasic : public QWidget {
    Q_OBJECT

public:
    explicit CPersonelBasic(QWidget* parent = nullptr);

    void SetPersonelInfo(const PersonelInfo& info);
    // Writes the fields this widget edits into info; the others stay as they are.
    void GetPersonelInfo(PersonelInfo* info) const;
    bool CheckInput();
    // The guide's short form: no ID-card buttons.
    void HideExtraFields();

    QLineEdit* NameEdit() const { return m_pEditName; }
    QLineEdit* CodeEdit() const { return m_pEditCode; }
    QLineEdit* CredentialsNoEdit() const { return m_pEditCredentialsNo; }
    QLineEdit* PhoneEdit() const { return m_pEditPhone; }
    QPushButton* IDCardImportButton() const { return m_pButIDCardImport; }
    QPushButton* CardReadConfigButton() const { return m_pButCardReadConfig; }

signals:
    void SignalPromptString(QString strText);

private slots:
    // The ID-card reader settings; accepted values are stored with the reader settings.
    void OnConfigBtnClicked();

private:
    bool Refuse(QWidget* field, const QString& hint);

    QLineEdit* m_pEditCode = nullptr;
    QLineEdit* m_pEditName = nullptr;
    QComboBox* m_pComboGender = nullptr;
    QComboBox* m_pComboCredentials = nullptr;
    QLineEdit* m_pEditCredentialsNo = nullptr;
    QDateEdit* m_pEditBirthDate = nullptr;
    QLineEdit* m_pEditPhone = nullptr;
    QDateTimeEdit* m_pEditHireStart = nullptr;
    QDateTimeEdit* m_pEditHireEnd = nullptr;
    QPushButton* m_pButIDCardImport = nullptr;
    QPushButton* m_pButCardReadConfig = nullptr;
};

} // namespace Doorward
