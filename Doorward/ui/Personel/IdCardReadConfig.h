#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLabel;

namespace TesselGUIToolkit {
class CCheckBox;
class CComboBox;
class CLineEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

// The desktop ID-card reader's model and, for the model that compares the holder's finger
// with the card's, the comparison's level and time-out. It only shows and checks the values;
// its opener stores accepted ones with the reader settings.
class CIdCardReadConfig : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    struct ConfigInfo {
        int readerType = 6;
        bool fingerVerify = false;
        int contrastTimeout = 0;
        int contrastLevel = 0;
    };

    explicit CIdCardReadConfig(QWidget* parent = nullptr);

    // The four values, read after an accepted exec().
    ConfigInfo GetConfigInfo() const;

private slots:
    void OnIDReadCurrentIndexChanged(int index);
    void OnCheckedChanged(int state);
    void ApplySave();

private:
    void InitUi();
    void LoadConfig();
    void ShowFingerRows(bool show);
    void EnableFingerFields(bool enable);
    // False (with the tool tip at the field) when the field is empty or out of range.
    bool CheckField(TesselGUIToolkit::CLineEdit* field, int bottom, int top);

    QLabel* m_pIDCardReaderType = nullptr;
    TesselGUIToolkit::CComboBox* m_pIDCardReaderTypeBox = nullptr;
    QLabel* m_plabIDCard = nullptr;
    TesselGUIToolkit::CCheckBox* m_pckIDCard = nullptr;
    QLabel* m_plabContrastLevel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pEditContrastLevel = nullptr;
    QLabel* m_plabContrantTime = nullptr;
    TesselGUIToolkit::CLineEdit* m_pEditContrantTime = nullptr;
};

} // namespace Doorward
