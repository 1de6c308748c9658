#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QFrame>

class QFormLayout;
class QLabel;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace Doorward {

// Names of the desk devices' models; an unknown number has an empty name.
QString CardModeText(int mode);
QString CardSenderModelName(int type);
QString FingerReaderModelName(int type);
QString IDCardReaderModelName(int type);

// The four choices of the smart-card collection devices: mode, card issuer, fingerprint reader
// and ID-card reader. Stores nothing; starts from the stored choice.
class CCollectDevConfig : public QFrame {
    Q_OBJECT

public:
    explicit CCollectDevConfig(QWidget* parent = nullptr);

    int GetCardMode() const;
    int GetCardSenderType() const;
    int GetFingerReaderType() const;
    int GetIDCardReaderType() const;
    // Each selects the item of that value; a value no item has changes nothing.
    void SetCardMode(int mode);
    void SetCardSenderType(int type);
    void SetFingerReaderType(int type);
    void SetIDCardReaderType(int type);

public slots:
    void OnCardTypeCurrentIndexChanged(int iIndex);

private:
    void PlaceRow(QLabel* label, QWidget* field, int row, bool shown);

    QFormLayout* m_pFormLayout = nullptr;
    QLabel* m_pCardModeLabel = nullptr;
    QLabel* m_pCardSenderType = nullptr;
    QLabel* m_pFingerReaderType = nullptr;
    QLabel* m_pCardIDReaderType = nullptr;
    TesselGUIToolkit::CComboBox* m_pCardModeBox = nullptr;
    TesselGUIToolkit::CComboBox* m_pCardSenderTypeBox = nullptr;
    TesselGUIToolkit::CComboBox* m_pFingerReaderTypeBox = nullptr;
    TesselGUIToolkit::CComboBox* m_pCardIDReaderTypeBox = nullptr;
};

// "Collecting Device Config": the form above in a modal dialog; its owner reads the values.
class CDevConfigDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CDevConfigDlg(QWidget* parent = nullptr);

    CCollectDevConfig* m_pCollectDevConfig = nullptr;

private slots:
    void OnConfirmBtnClicked();
};

} // namespace Doorward
