#pragma once

#include "logical/Database/CardTableSession.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QStackedWidget;

namespace TesselGUIToolkit {
class CTreeView;
}

namespace Doorward {

class CCardMode;
class CSmartCardFrame;
class CCardResultModel;

// "Add Card": collects new cards of one person in a pending list that starts as a copy of the
// person's present cards, so the 5-card limit and the duplicate check cover them too. Stores
// nothing; the card tab takes the list after acceptance.
class CAddCard : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CAddCard(QWidget* parent = nullptr);
    ~CAddCard() override;

    void SetCardInfos(const std::vector<CardInfo>& cards);
    void GetCardInfos(std::vector<CardInfo>& out) const;
    int GetCardCount() const { return static_cast<int>(m_vecCardInfo.size()); }
    bool IsCardNoExist(const std::string& cardNo) const;
    // Hides the "Smart Card" page button (a person holds at most one smart card).
    void HideSmartCardButton();

    CCardMode* CardMode() const { return m_pWidgetCardMode; }
    CSmartCardFrame* SmartCardFrame() const { return m_pWidgetSmartCard; }
    CCardResultModel* ResultModel() const { return m_pResultModel; }

private slots:
    void OnClickedOk();
    void OnReceiveCardNo(std::string strCardNo);
    void OnShowError(QString strText);
    void onBtnClicked(QAbstractButton* pButton);
    void OnTimeOut();

private:
    void FollowPageHeight();

    std::vector<CardInfo> m_vecCardInfo;
    CCardResultModel* m_pResultModel = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    QWidget* m_pWidgetTab = nullptr;
    QPushButton* m_pCommonCardBtn = nullptr;
    QPushButton* m_pMafireCardBtn = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;
    CCardMode* m_pWidgetCardMode = nullptr;
    CSmartCardFrame* m_pWidgetSmartCard = nullptr;
    TesselGUIToolkit::CTreeView* m_pCardTable = nullptr;
};

} // namespace Doorward
