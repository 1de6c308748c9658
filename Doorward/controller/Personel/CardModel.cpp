#include "controller/Personel/CardModel.h"

#include "logical/PostToGui.h"

#include "logical/ACSEvent/AlarmSearchObject.h"
#include "controller/Personel/CardResultModel.h"

#include "TesselGUIToolkit/CodeConvert.h"

#include <QStandardItem>

namespace Doorward {

CCardModel::CCardModel(CRefPtr<CCard> card, QObject* parent)
    : TesselGUIToolkit::CCombination_Model(parent), m_pCard(card)
{
    if (m_pCard)
        m_pCard->RegisterObserver(this);
    SetColumnCount(4);
    const int row = rowCount();
    QList<QStandardItem*> items;
    for (int column = 0; column < 4; ++column) {
        auto* item = new QStandardItem();
        item->setEditable(false);
        item->setData(QString::fromStdString(GetCardID()), kCardIdRole);
        items << item;
    }
    appendRow(items);
    setData(index(row, 0), QString::number(row + 1));
    if (m_pCard) {
        setData(index(row, 1), TesselGUIToolkit::ConvertToUnicode(m_pCard->GetCardNo()));
        setData(index(row, 2), CAlarmSearchObject::GetCardTypeText(m_pCard->GetCardType()));
        int64_t start = 0, end = 0;
        m_pCard->GetValidTime(start, end);
        setData(index(row, 3), CardLifeTimeText(start, end));
    }
    connect(this, &CCardModel::SignalCardEvent, this, &CCardModel::OnCardEvent, Qt::AutoConnection);
}

CCardModel::~CCardModel()
{
    // Waits for a notice in delivery, so none reaches a model that is gone.
    if (m_pCard)
        m_pCard->SyncUnregisterObserver(this);
}

std::string CCardModel::GetCardID() const
{
    return m_pCard ? m_pCard->GetCardID() : std::string();
}

std::string CCardModel::GetCardNo() const
{
    return m_pCard ? m_pCard->GetCardNo() : std::string();
}

void CCardModel::OnNotify(const orvane::ICardObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalCardEvent(param); });
}

void CCardModel::OnCardEvent(orvane::ICardObserver::Param struParam)
{
    switch (struParam.iChangeType) {
    case 1:
        setData(index(0, 1), TesselGUIToolkit::ConvertToUnicode(struParam.strValue));
        break;
    case 2:
        setData(index(0, 2), CAlarmSearchObject::GetCardTypeText(struParam.iCardType));
        break;
    case 4:
        setData(index(0, 3), CardLifeTimeText(struParam.tmEffectiveDate, struParam.tmExpireDate));
        break;
    default:
        break;
    }
}

} // namespace Doorward
