#pragma once

#include "controller/Personel/CardModel.h"

#include "Viewhub/ICardMgrObserver.h"

namespace Doorward {

// The cards of one holder, one row per card, following the card store's notices. Cards of
// other holders are not shown, and the rows are numbered 1 to n.
class CCardManagerModel : public TesselGUIToolkit::CCombination_Model, public orvane::ICardMgrObserver {
    Q_OBJECT

public:
    CCardManagerModel(const std::string& holderID, QObject* parent = nullptr);
    ~CCardManagerModel() override;

    bool AddCardModel(CRefPtr<CCard> card);
    void RemoveCardModel(const std::string& cardID);
    bool IsCardShown(const std::string& cardID) const;
    CCardModel* FindCardModel(const std::string& cardID) const;
    void OnNotify(const orvane::ICardMgrObserver::Param& param) override;

signals:
    void SignalCardMgrEvent(orvane::ICardMgrObserver::Param struParam);

private slots:
    void OnCardMrgEvent(orvane::ICardMgrObserver::Param struParam);

private:
    void Renumber();

    std::string m_strHolderID;
};

} // namespace Doorward
