#pragma once

#include "logical/Database/PersonelSession.h"
#include "ui/Personel/IDCardInfo.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Doorward {

// The basic information of the person dialog: code, name, gender, credential, phone, birthday,
// birth place and e-mail. Refusals show their hint at the field and keep the focus there.
// It also reads identity cards on the desktop ID-card reader: the reader calls back on a thread
// of its own, where the tab only copies the record and emits signals; everything else runs on
// the GUI thread.
class CPersonelBasic : public QWidget {
    Q_OBJECT

public:
    explicit CPersonelBasic(QWidget* parent = nullptr);
    ~CPersonelBasic() override;

    void SetPersonelInfo(const PersonelInfo& info);
    // Writes the fields this widget edits into info; the others stay as they are.
    void GetPersonelInfo(PersonelInfo* info) const;
    bool CheckInput();
    // The guide's short form: no ID-card buttons and no birthday, birth place and e-mail rows.
    void HideExtraFields();
    // Name, gender, birth date and the credential of a read ID card of the given kind.
    void SetIDCardInfo(const IDCardInfo& card, const int& kind);

    // Start and stop ID-card reading.
    bool InitIDReader();
    bool UninitIDReader();
    bool IsReading() const { return m_bReading; }

    static int GetIDCardCallback(tagTAMLIN_CERTIFICATE_INFO* record, void* user);
    // A reading and a comparison result, handed over from the reader's thread (GUI thread).
    void HandleIDCardInfo(const TAMLIN_CERTIFICATE_INFO& record);
    void HandleFingerContrastResult(const tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT& result);
    static int GetFingerContrastCallback(tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT* result, void* user);

    QLineEdit* NameEdit() const { return m_pEditName; }
    QLineEdit* CodeEdit() const { return m_pEditCode; }
    QLineEdit* CredentialsNoEdit() const { return m_pEditCredentialsNo; }
    QLineEdit* PhoneEdit() const { return m_pEditPhone; }
    QPushButton* IDCardImportButton() const { return m_pButIDCardImport; }
    QPushButton* CardReadConfigButton() const { return m_pButCardReadConfig; }
    QRadioButton* MaleRadio() const { return m_pRadioMale; }
    QRadioButton* FemaleRadio() const { return m_pRadioFemale; }
    QComboBox* CredentialsCombo() const { return m_pComboCredentials; }
    QDateEdit* BirthDateEdit() const { return m_pBirthDate; }
    QLineEdit* BirthPlaceEdit() const { return m_pEditBirthPlace; }
    QLineEdit* EmailEdit() const { return m_pEditEmail; }

signals:
    void SignalGetIDCardCallback();
    void SignalGetIDCardCallbackToWid(TAMLIN_CERTIFICATE_INFO struCertificateInfo);
    void SignalPromptString(QString strText);
    void SignalStopReadCardStartGetFingerResult();
    void SignalStopGetFingerResult();
    void SignalPopuppromptwindow();

private slots:
    void OnIDCardImportClicked();
    // The ID-card reader settings; accepted values are stored with the reader settings.
    void OnConfigBtnClicked();
    void OnReceiveIDInfo();
    void StopReadCardStartGetFingerResult();
    void StopGetFingerResult();
    void OnSignalPopuppromptwindow();

private:
    bool Refuse(QWidget* field, const QString& hint);

    bool m_bReading = false;
    // Written on the reader's thread before a comparison is asked for, read afterwards only.
    TAMLIN_CERTIFICATE_INFO m_struLastRecord{};

    QLineEdit* m_pEditCode = nullptr;
    QLineEdit* m_pEditName = nullptr;
    QRadioButton* m_pRadioMale = nullptr;
    QRadioButton* m_pRadioFemale = nullptr;
    QComboBox* m_pComboCredentials = nullptr;
    QLineEdit* m_pEditCredentialsNo = nullptr;
    QDateEdit* m_pBirthDate = nullptr;
    QLineEdit* m_pEditPhone = nullptr;
    QLineEdit* m_pEditBirthPlace = nullptr;
    QLineEdit* m_pEditEmail = nullptr;
    QLabel* m_pLabelBirthDate = nullptr;
    QLabel* m_pLabelBirthPlace = nullptr;
    QLabel* m_pLabelEmail = nullptr;
    QPushButton* m_pButIDCardImport = nullptr;
    QPushButton* m_pButCardReadConfig = nullptr;
};

} // namespace Doorward
