#pragma once

#include "logical/Personel/Card.h"
#include "logical/RefPtr.h"

#include "TesselGUIToolkit/CombinationModel.h"
#include "Viewhub/ICardObserver.h"

namespace Doorward {

// The one row of one card, kept up to date from the card's notices.
class CCardModel : public TesselGUIToolkit::CCombination_Model, public orvane::ICardObserver {
    Q_OBJECT

public:
    static constexpr int kCardIdRole = 991;

    CCardModel(CRefPtr<CCard> card, QObject* parent = nullptr);
    ~CCardModel() override;

    std::string GetCardID() const;
    std::string GetCardNo() const;
    void OnNotify(const orvane::ICardObserver::Param& param) override;

signals:
    void SignalCardEvent(orvane::ICardObserver::Param struParam);

private slots:
    void OnCardEvent(orvane::ICardObserver::Param struParam);

private:
    CRefPtr<CCard> m_pCard;
};

} // namespace Doorward
