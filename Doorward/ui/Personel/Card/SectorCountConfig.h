#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TesselGUIToolkit {
class CIntValidator;
}

// The small frameless window in which the number of M1 sectors offered for encryption is
// entered, shown below the card issuer dialog's "Modify" button.
class CSectorCountConfig : public QFrame {
    Q_OBJECT

public:
    explicit CSectorCountConfig(QWidget* parent = nullptr);

    void SetSectorCount(int count);
    int GetSectorCount() const { return m_iCount; }
    QLineEdit* CountEdit() const { return m_pLineEditCount; }

signals:
    void SignalOK();
    void SignalCancel();
    void SignalHide();

private slots:
    void OnOK();
    void OnCancel();

private:
    QFrame* m_pContentFrame = nullptr;
    QLabel* m_pLabelCount = nullptr;
    QLineEdit* m_pLineEditCount = nullptr;
    QPushButton* m_pBtnOK = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    TesselGUIToolkit::CIntValidator* m_pValidator = nullptr;
    int m_iCount = 32;
};
