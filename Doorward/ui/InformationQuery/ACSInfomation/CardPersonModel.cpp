/*
 * Fills a two-column tree model with a row for each card whose holder the person store knows, then
 * keeps it in step with both stores. The constructor loads the rows in bulk, indexes them by card
 * id and by holder id, and registers as observer. From then on a store's notice reaches OnNotify,
 * goes through PostToGui and comes out as a signal, whose slot finds the affected rows through the
 * two hashes. A row therefore has to enter and leave the model and both hashes together.
 */
#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"

#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TreeViewItem.h"

namespace Doorward {

namespace {

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}
} // namespace

CCardPersonModel::CCardPersonModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetColumnCount(2);
    setHeaderData(0, Qt::Horizontal, tr("Name"), Qt::EditRole);
    setHeaderData(1, Qt::Horizontal, tr("Card No."), Qt::EditRole);
    std::vector<CRefPtr<CCard>> cards;
    Cards()->GetAllCards(cards);
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    // An upper bound: NewRow gives null for a card without a known holder, so fewer rows may come
    // out.
    rows.reserve(static_cast<int>(cards.size()));
    for (CRefPtr<CCard>& card : cards) {
        if (TesselGUIToolkit::CTreeViewItem* row = NewRow(card))
            rows.append(row);
        // Drops this reference once the row has its own texts, so the vector does not hold on to
        // every card until the constructor ends.
        card = CRefPtr<CCard>();
    }
    if (!rows.isEmpty()) {
        insertRows(rowCount(), rows);
        for (TesselGUIToolkit::CTreeViewItem* row : rows)
            Index(row);
    }
    Cards()->RegisterObserver(this);
    Personels()->RegisterObserver(this);
    // The notices are emitted on the model's thread (PostToGui): direct connections.
    connect(this, &CCardPersonModel::SignalPersonelState, this, &CCardPersonModel::OnUpdatePersonelState);
    connect(this, &CCardPersonModel::SignalCardManagerState, this, &CCardPersonModel::OnUpdateCardManagerState);
}

QSharedPointer<CCardPersonModel> CCardPersonModel::Shared()
{
    // Weak, so the static does not keep the model alive: when the last holder lets go, the model
    // is destroyed and unregisters, and the next call builds a fresh one from the stores.
    static QWeakPointer<CCardPersonModel> shared;
    QSharedPointer<CCardPersonModel> model = shared.toStrongRef();
    if (!model) {
        model = QSharedPointer<CCardPersonModel>(new CCardPersonModel);
        shared = model;
    }
    return model;
}

CCardPersonModel::~CCardPersonModel()
{
    // Waits for a notice in delivery, so none reaches a model that is gone.
    Cards()->SyncUnregisterObserver(this);
    Personels()->SyncUnregisterObserver(this);
}

TesselGUIToolkit::CTreeViewItem* CCardPersonModel::NewRow(const CRefPtr<CCard>& card)
{
    if (!card)
        return nullptr;
    CRefPtr<CPersonel> holder = Personels()->GetPersonelByID(card->GetCardHolderID());
    if (!holder)
        return nullptr;
    const QString name = TesselGUIToolkit::ConvertToUnicode(holder->GetPersonelName(), nullptr);
    const QString personelId = QString::fromStdString(holder->GetPersonelID());
    const QString cardNo = TesselGUIToolkit::ConvertToUnicode(card->GetCardNo(), nullptr);
    // Both columns carry the card number and the holder name as roles; the two ids sit in column 0
    // alone, where Index and the deletion read them.
    auto* row = new TesselGUIToolkit::CTreeViewItem;
    row->SetText(0, name);
    row->SetData(0, CardNoRole, cardNo);
    row->SetData(0, CardIDRole, QString::fromStdString(card->GetCardID()));
    row->SetData(0, PersonelIDRole, personelId);
    row->SetData(0, PersonelNameRole, name);
    row->SetText(1, cardNo);
    row->SetData(1, CardNoRole, cardNo);
    row->SetData(1, PersonelNameRole, name);
    return row;
}

// Takes its keys from the row itself, so NewRow must have set the ids first. A holder with two
// cards gets one entry in the second hash, listing both rows.
void CCardPersonModel::Index(TesselGUIToolkit::CTreeViewItem* item)
{
    m_hashByCard.insert(item->data(0, CardIDRole).toString(), item);
    m_hashByPersonel[item->data(0, PersonelIDRole).toString()].append(item);
}

void CCardPersonModel::OnNotify(const orvane::ICardMgrObserver::Param& param)
{
    // The lambda captures a copy of param, as the caller's reference need not last until the
    // posted call runs.
    PostToGui(this, [this, param] { emit SignalCardManagerState(param); });
}

void CCardPersonModel::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalPersonelState(param); });
}

void CCardPersonModel::OnUpdateCardManagerState(orvane::ICardMgrObserver::Param struParam)
{
    const QString cardId = QString::fromStdString(struParam.strCardID);
    switch (struParam.iChangeType) {
    case orvane::ICardMgrObserver::CardAdded: {
        // A repeated notice adds no second row: card ids are unique.
        if (m_hashByCard.contains(cardId))
            return;
        TesselGUIToolkit::CTreeViewItem* row = NewRow(Cards()->GetCardByID(struParam.strCardID));
        if (!row)
            return;
        insertRow(rowCount(), row);
        Index(row);
    } break;
    case orvane::ICardMgrObserver::CardDeleted: {
        // Removes the card's entry and gives null for an id without a row, such as a card skipped
        // because its holder was unknown.
        TesselGUIToolkit::CTreeViewItem* row = m_hashByCard.take(cardId);
        if (!row)
            return;
        const QString personelId = row->data(0, PersonelIDRole).toString();
        auto it = m_hashByPersonel.find(personelId);
        if (it != m_hashByPersonel.end()) {
            // For a holder with two cards, the first deletion leaves a list of one row and the
            // second erases the entry, so no empty list stays behind.
            it->removeOne(row);
            if (it->isEmpty())
                m_hashByPersonel.erase(it);
        }
        // Comes last: the holder id has been read from the row and neither hash holds its pointer
        // any more.
        removeRows(row->Row(), 1);
    } break;
    case orvane::ICardMgrObserver::CardNoChanged: {
        TesselGUIToolkit::CTreeViewItem* row = m_hashByCard.value(cardId);
        if (!row)
            return;
        // The notice supplies just the id; the number is read from the store, and if the card is
        // gone by now the row stays as it was.
        const CRefPtr<CCard> card = Cards()->GetCardByID(struParam.strCardID);
        if (!card)
            return;
        const QString cardNo = TesselGUIToolkit::ConvertToUnicode(card->GetCardNo(), nullptr);
        row->SetData(0, CardNoRole, cardNo);
        row->SetData(1, CardNoRole, cardNo);
        row->SetText(1, cardNo);
    } break;
    default:
        break;
    }
}

void CCardPersonModel::OnUpdatePersonelState(orvane::IPersonelManagerObserver::Param struParam)
{
    if (struParam.iChangeType != orvane::IPersonelManagerObserver::PersonelNameChanging)
        return;
    const auto it = m_hashByPersonel.constFind(QString::fromStdString(struParam.strPersonelID));
    if (it == m_hashByPersonel.constEnd())
        return;
    // Here the new name comes from the notice itself, not from the store, and goes to every row of
    // the holder.
    const QString name = TesselGUIToolkit::ConvertToUnicode(struParam.strPersonelName, nullptr);
    for (TesselGUIToolkit::CTreeViewItem* row : *it) {
        row->SetText(0, name);
        row->SetData(0, PersonelNameRole, name);
        row->SetData(1, PersonelNameRole, name);
    }
}

} // namespace Doorward
