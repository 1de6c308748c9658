#pragma once

#include "logical/Personel/SmartCardMgr.h"
#include "ui/Personel/IDCardInfo.h"

#include "Ridgescan/Ridgescan.h"
#include "Tamlin/TamlinRecords.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace orvane {
// Card types 1-8 ("Normal Card" ... "Relieve Card").
enum CardType : int {};
} // namespace orvane

Q_DECLARE_METATYPE(Doorward::CardMode)

namespace Doorward {

class CSendSmartCardMgr;
class CStepWidget;
class CSwingCardWidget;

using string = std::string;
using SmartCardBlock = std::array<uint8_t, 2312>;

// The block written to a smart card for a collection mode: sizes, the ID card's 1,024 data
// bytes (modes 1 and 2) and the fingerprint template's 512 raw bytes (modes 0 and 2). The
// template is hexadecimal text, either letter case; digits beyond 512 bytes, a last odd digit
// and everything from the first non-hex pair on are left out.
SmartCardBlock BuildSmartCardBlock(int mode, const std::string& fingerHex, const TAMLIN_CERTIFICATE_INFO& idInfo);
// True when the template is hexadecimal text of at least one byte.
bool IsFingerTemplateText(const std::string& fingerHex);

// The step-by-step collection of a smart card's contents: fingerprint and/or ID card on the
// desktop readers, then a blank card on the card issuer, whose number is checked and which is
// then written through the USB issuing device.
class CCollectPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCardStepTimeoutMs = 10000;

    explicit CCollectPage(QWidget* parent = nullptr);
    ~CCollectPage() override;

    static int GetIDCardCallback(TAMLIN_CERTIFICATE_INFO* pInfo, void* pUser);
    static int GetSenderCardCallback(unsigned int uiCardNo, void* pUser);
    static int RecvFingerprint(Ridgescan::MESSAGE_TYPE type, void* pData, int iLength, void* pUser);

    // Asked before anything is written: a non-empty text refuses the card number (the text is
    // shown and the card is left as it is).
    std::function<QString(const std::string& cardNo)> m_fnRefuseCardNo;

    bool m_bShowAddBtn = false;

signals:
    void SignalErrorString(QString strError);
    void SignalButtonVisible(QPushButton* pButton, bool bVisible);
    void SignalAddCard(std::string strCardNo);
    void SignalRecvFingerFingerPrint(string strFingerPrint, int iFingerQuality);
    void SignalRecvFingerFingerPrint(int iMarjorType, int iSubType);
    void SignalGetIDCardCallback(TAMLIN_CERTIFICATE_INFO struCertificateInfo);
    void SignalGetSenderCardCallback(uint uiCardNo);

public slots:
    void setCurrrentCardMode(CardMode enMode);
    void SetCardType(orvane::CardType enType);
    int GetCardType() const;
    void SetCardPassWord(QString strPassword);
    QString GetCardPassword() const;
    QString GetMafireCard() const { return m_strMafireCardNo; }
    void SetValidPeriod(QDateTime fromDate, QDateTime toDate);
    void GetValidPeriod(QDateTime& fromDate, QDateTime& toDate) const;
    void SetCardIdentifier(QString strCardIdentifier);
    QString GetCardIdentifier() const;
    bool Validate();
    void DiableAddButton();

private slots:
    void OnNextStep();
    void OnPrevStep();
    void onAddClicked();
    void OnButtonVisible(QPushButton* pButton, bool bVisible);
    void OnRetryClicked();
    void OnReceiveFingerPrintData(string strFingerPrint, int iFingerQuality);
    void OnReceiveFingerPrintData(int iMarjorType, int iSubType);
    void OnReceiveIDInfo(TAMLIN_CERTIFICATE_INFO struIDInfo);
    void OnReceiveCardNo(uint uiCardNo);
    void OnDownLoadConfig();
    void OnCardTimeOut();

private:
    void StartStep(int kind);
    void ShowStepWaiting(int kind);
    bool StartFingerReader();
    bool StopFingerReader();
    bool InitIDReader();
    bool UninitIDReader();
    bool InitSendCardReader();
    bool UninitSendCardReader();
    void ReleaseSendSmartCardMgr();
    void ShowButtons(bool next, bool add, bool retry);

    TesselGUIToolkit::CComboBox* m_pComboxCardType = nullptr;
    QLineEdit* m_pEditCardIdentifier = nullptr;
    QLineEdit* m_pEditCardPwd = nullptr;
    QDateTimeEdit* m_pDateEditStart = nullptr;
    QDateTimeEdit* m_pDateEditEnd = nullptr;
    CStepWidget* m_pStepWidget = nullptr;
    QWidget* m_pProcessWgt = nullptr;
    CSwingCardWidget* m_pSwingWidget = nullptr;
    QLabel* m_pTipLabel = nullptr;
    QPushButton* m_pNextBtn = nullptr;
    QPushButton* m_pPrevBtn = nullptr;
    QPushButton* m_pRetryBtn = nullptr;
    QPushButton* m_pAddBtn = nullptr;
    // One timer for the card step, restarted by every start of it and stopped when it ends, so
    // an earlier step's time-out never reaches a retried one.
    QTimer* m_pCardTimer = nullptr;

    int m_eCardMode = 0;
    QList<int> m_listSteps;
    int m_nCurStep = 0;
    bool m_bFingerInit = false;
    bool m_bIDReaderInit = false;
    bool m_bSendCardInit = false;
    std::string m_strFingerData;
    TAMLIN_CERTIFICATE_INFO m_struIDInfo;
    QString m_strMafireCardNo;
    CSendSmartCardMgr* m_pSendSmartCardMgr = nullptr;
    bool m_bWriteFailed = false;
};

} // namespace Doorward
