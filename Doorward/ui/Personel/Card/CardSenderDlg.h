/*
 * Declares a settings dialog driven through Qt slots, which can also be filled from a
 * Swipedesk::struCardReaderInfo record. The widget pointers are raw and start null, and the sector
 * choice sits in a vector beside two counters. The toolkit widgets are only forward-declared, so a
 * source file that uses them has to include their headers itself.
 */
#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include "Swipedesk/Swipedesk.h"

#include <QModelIndex>

#include <vector>

class CSectorCountConfig;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace Doorward {

class CCheckTableWidgetEx;

// "Card Issuer": the desktop card issuer's settings, saved to the parameter table; the reader
// takes them at its next start.
class CCardSenderDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CCardSenderDlg(QWidget* parent = nullptr);
    ~CCardSenderDlg() override;

    bool SaveParam();
    void LoadCardSenderInfo(const Swipedesk::struCardReaderInfo& info);

    // True from construction on, so code that reads it before a save has run sees success.
    bool m_bSaveResult = true;

public slots:
    void OnSave();
    void OnRestoreDefault();
    void OnConnectTypeChanged(int index);
    void OnEnableEncryptM1CardChanged();
    void OnModifySectorCount();
    void OnSectorCountConfig();
    void OnTabWidgetDataChanged(const QModelIndex& first, const QModelIndex& last);

protected:
    void InitUI();
    // Takes unsigned numbers while m_vecSelectedSectors holds int; a std::vector of one does not
    // convert to the other, so the elements have to be copied across.
    void RebuildSectors(const std::vector<unsigned int>& checked);
    void ShowSelected();
    void SetM1Visible(bool visible);
    void Notice(const QString& text);

    std::vector<int> m_vecSelectedSectors;
    int m_iSelectedCount = 0;
    // A new dialog starts from 32 sectors with none selected.
    int m_iSectorCount = 32;
    CSectorCountConfig* m_pSectorCountConfig = nullptr;
    bool m_bShowM1Card = true;

    TesselGUIToolkit::CComboBox* m_pCmbType = nullptr;
    QLabel* m_pLabelCardType = nullptr;
    TesselGUIToolkit::CComboBox* m_pCmbCardType = nullptr;
    QLabel* m_pLabelConnectType = nullptr;
    QLabel* m_pLabelSerialport = nullptr;
    TesselGUIToolkit::CComboBox* m_pCmbSerialportNum = nullptr;
    QLabel* m_pLabelBaudRate = nullptr;
    TesselGUIToolkit::CComboBox* m_pCmbBaudRate = nullptr;
    QLineEdit* m_pLineEditTimeoutTime = nullptr;
    QRadioButton* m_pRadiaBtnYes = nullptr;
    QRadioButton* m_pRadioBtnNo = nullptr;
    TesselGUIToolkit::CComboBox* m_pCmbCardNumType = nullptr;
    QLabel* m_pLabelEncryptM1Card = nullptr;
    QCheckBox* m_pCheckBoxEnableEncryptM1Card = nullptr;
    QLabel* m_pLabelSector = nullptr;
    QLabel* m_pLabelSelected = nullptr;
    QPushButton* m_pBtnModifySectorCount = nullptr;
    CCheckTableWidgetEx* m_pTableWidgetSectors = nullptr;
    QList<QLabel*> m_listLabels;
};

} // namespace Doorward
