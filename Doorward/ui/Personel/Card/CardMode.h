#pragma once

#include "logical/Database/CardTableSession.h"

#include <QWidget>

#include <ctime>
#include <string>

class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace TesselGUIToolkit {
class CComboBox;
class CMultilevelComboBox;
} // namespace TesselGUIToolkit
namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CAddCard;
class CBatchCard;

// The card attributes of a new card and where its number comes from: an access controller,
// the desktop card issuer or the keyboard. Stores nothing: each accepted number goes to the
// owner through SignalCardNo, which then reads the attributes through the getters.
class CCardMode : public QWidget {
    Q_OBJECT

public:
    enum IssueMode { ModeController = 1, ModeCardIssuer = 2, ModeManual = 3 };

    explicit CCardMode(QWidget* parent = nullptr);
    ~CCardMode() override;

    int GetCardType() const;
    // The eight card types as items whose user data is the type number.
    static void AddCardTypeItems(TesselGUIToolkit::CComboBox* box);
    QString GetCardPassword() const;
    int GetMaxSwipeTimes() const;
    QString GetCardIdentifier() const;
    void GetValidPeriod(time_t& start, time_t& end) const;
    int GetCardQuantity() const;
    // The page's attributes of a new common card: type, the swipe limit of a guest card,
    // validity, password and identifier.
    void FillCardInfo(CardInfo& card) const;
    void SetBatchMode(bool batch);
    void HideSeparatorLine();
    bool IsCardIssued(const std::string& cardNo) const;
    bool IsReading() const { return m_bReading; }
    // Switches the device of the chosen combo item into or out of card-issuing mode; bSupported
    // tells whether the device has the mode at all. False when it has none or refused.
    bool SetDeviceCardIssueMode(bool bEnable, bool& bSupported);
    // The GUID an alarm must carry for its card to be taken.
    const std::string& ReaderGUID() const { return m_strReaderGUID; }
    int GetIssueMode() const { return m_nIssueMode; }

    CAddCard* m_pAddCard = nullptr;
    CBatchCard* m_pBatchCard = nullptr;

signals:
    void SignalCardNo(std::string strCardNo);
    void SignalEndIssueCard();
    void SignalStartIssueCard();
    void SignalErrorString(QString strText);
    void SignalCardQuanlityChanged(int);

private slots:
    void OnToggledController(bool bChecked);
    void OnToggledUSB(bool bChecked);
    void OnToggledManual(bool bChecked);
    void OnClickRead();
    void OnClickInput();
    void OnUsbDevSetting();
    void OnReceiveCardNo(std::string strCardNO);
    void OnAcsAlarmEvent(QObject* pEvent);
    void OnCardTypeChaned(int nIndex);

private:
    void InitUI();
    bool CheckInput();
    void Accept(const std::string& cardNo);
    void SetIdle();
    void SetReading();
    void StopReading();
    void StartControllerRead();
    void ListenToAlarms(bool listen);
    std::string CurrentDeviceGUID() const;

    int m_nIssueMode = ModeController;
    bool m_bReading = false;
    std::string m_strReaderGUID;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    bool m_bBatchMode = false;

    TesselGUIToolkit::CComboBox* m_pComboxCardType = nullptr;
    QLabel* m_pLabelCardSwing = nullptr;
    QLineEdit* m_pEditMaxCardTimes = nullptr;
    QLabel* m_pLabelCardIdentifier = nullptr;
    QLineEdit* m_pEditCardIdentifier = nullptr;
    QLineEdit* m_pEditCardPwd = nullptr;
    QLabel* m_pLabelCardNum = nullptr;
    QSpinBox* m_pSpinBoxCardNumber = nullptr;
    QDateTimeEdit* m_pDateEditStart = nullptr;
    QDateTimeEdit* m_pDateEditEnd = nullptr;
    QRadioButton* m_pRadioController = nullptr;
    TesselGUIToolkit::CMultilevelComboBox* m_pComboxDoor = nullptr;
    QPushButton* m_pBtnRead = nullptr;
    QRadioButton* m_pRadioUSB = nullptr;
    QPushButton* m_pBtnSetting = nullptr;
    QRadioButton* m_pRadioManual = nullptr;
    QLineEdit* m_pEditCardNo = nullptr;
    QPushButton* m_pBtnIinput = nullptr;
    QFrame* line_2 = nullptr;
};

} // namespace Doorward
