#pragma once

#include "logical/Database/PersonelSession.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;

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

    QLineEdit* NameEdit() const { return m_pEditName; }
    QLineEdit* CodeEdit() const { return m_pEditCode; }
    QLineEdit* CredentialsNoEdit() const { return m_pEditCredentialsNo; }
    QLineEdit* PhoneEdit() const { return m_pEditPhone; }

signals:
    void SignalPromptString(QString strText);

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
};

} // namespace Doorward
