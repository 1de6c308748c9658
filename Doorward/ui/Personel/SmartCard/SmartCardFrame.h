#pragma once

#include <QDateTime>
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace Doorward {

class CAddCard;
class CCollectPage;

// The smart-card page of the card dialogs: the collection mode, the device configuration and,
// once that is saved, the collection page. A collected card's number is checked against the
// dialog's pending cards and the stored ones before the card is written.
class CSmartCardFrame : public QWidget {
    Q_OBJECT

public:
    explicit CSmartCardFrame(QWidget* parent = nullptr);

    void SetSmartCardInfo(int cardType, const QString& password, const QDateTime& start, const QDateTime& end,
                          const QString& identifier);
    void GetSmartCardInfo(int& cardType, QString& password, QDateTime& start, QDateTime& end,
                          QString& identifier) const;
    bool Validate();
    std::string GetCardNo() const { return m_strCardNo; }
    // The number of the card being edited: it stays accepted (it is the card's own).
    void SetCardNo(const std::string& cardNo);

    CCollectPage* CollectPage() const { return m_pCollectPage; }

    CAddCard* m_pAddCard = nullptr;

signals:
    void SignalCardAdded(std::string strCardNo);
    void SignalErrorString(QString strError);

public slots:
    void OnConfigBtnClicked();
    void OnCardAdded(std::string strCardNo);

private:
    void InitUI();
    // Why a card number cannot be issued here; empty when it can.
    QString RefusalOf(const std::string& cardNo) const;

    QLabel* m_pCardMode = nullptr;
    TesselGUIToolkit::CComboBox* m_pCardModeBox = nullptr;
    QPushButton* m_pConfigBtn = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;
    QWidget* m_pTipPage = nullptr;
    QLabel* m_pConfigTipLabel = nullptr;
    CCollectPage* m_pCollectPage = nullptr;
    std::string m_strCardNo;
    std::string m_strOwnCardNo;
};

} // namespace Doorward
