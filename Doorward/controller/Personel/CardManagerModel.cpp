#include "controller/Personel/CardManagerModel.h"

#include "logical/PostToGui.h"

#include "logical/Personel/CardManager.h"

#include "TesselGUIToolkit/ItemDataRole.h"

namespace Doorward {

CCardManagerModel::CCardManagerModel(const std::string& holderID, QObject* parent)
    : TesselGUIToolkit::CCombination_Model(parent), m_strHolderID(holderID)
{
    SetColumnCount(4);
    const QStringList headers{tr("Index"), tr("Card No."), tr("Card Type"), tr("Card Life Time")};
    for (int i = 0; i < headers.size(); ++i) {
        setHeaderData(i, Qt::Horizontal, headers[i], Qt::DisplayRole);
        setHeaderData(i, Qt::Horizontal, 129, Qt::TextAlignmentRole);
    }
    setHeaderData(0, Qt::Horizontal, true, TesselGUIToolkit::HeaderCheckBoxRole);
    CCardManager* store = Keel::CSingleton<CCardManager>::Instance();
    store->RegisterObserver(this);
    std::vector<CRefPtr<CCard>> cards;
    if (!holderID.empty())
        store->GetCardsByHolderID(holderID, cards);
    for (const CRefPtr<CCard>& card : cards)
        AddCardModel(card);
    connect(this, &CCardManagerModel::SignalCardMgrEvent, this, &CCardManagerModel::OnCardMrgEvent, Qt::AutoConnection);
}

CCardManagerModel::~CCardManagerModel()
{
    // Waits for a notice in delivery, so none reaches a model that is gone.
    Keel::CSingleton<CCardManager>::Instance()->SyncUnregisterObserver(this);
}

bool CCardManagerModel::AddCardModel(CRefPtr<CCard> card)
{
    if (!card || IsCardShown(card->GetCardID()))
        return false;
    if (!card->IsHeldBy(m_strHolderID))
        return false;
    AddModel(new CCardModel(card, nullptr));
    Renumber();
    return true;
}

void CCardManagerModel::RemoveCardModel(const std::string& cardID)
{
    QList<QAbstractItemModel*> models;
    GetAllModels(models);
    for (QAbstractItemModel* model : models) {
        auto* cardModel = qobject_cast<CCardModel*>(model);
        if (cardModel && cardModel->GetCardID() == cardID) {
            RemoveModel(cardModel);
            delete cardModel;
        }
    }
    Renumber();
}

bool CCardManagerModel::IsCardShown(const std::string& cardID) const
{
    return FindCardModel(cardID) != nullptr;
}

CCardModel* CCardManagerModel::FindCardModel(const std::string& cardID) const
{
    QList<QAbstractItemModel*> models;
    GetAllModels(models);
    for (QAbstractItemModel* model : models) {
        auto* cardModel = qobject_cast<CCardModel*>(model);
        if (cardModel && cardModel->GetCardID() == cardID)
            return cardModel;
    }
    return nullptr;
}

void CCardManagerModel::Renumber()
{
    QList<QAbstractItemModel*> models;
    GetAllModels(models);
    int number = 1;
    for (QAbstractItemModel* model : models) {
        if (auto* cardModel = qobject_cast<CCardModel*>(model))
            cardModel->setData(cardModel->index(0, 0), QString::number(number++));
    }
}

void CCardManagerModel::OnNotify(const orvane::ICardMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalCardMgrEvent(param); });
}

void CCardManagerModel::OnCardMrgEvent(orvane::ICardMgrObserver::Param struParam)
{
    if (struParam.iChangeType == 1)
        AddCardModel(Keel::CSingleton<CCardManager>::Instance()->GetCardByID(struParam.strCardID));
    else if (struParam.iChangeType == 2)
        RemoveCardModel(struParam.strCardID);
}

} // namespace Doorward
