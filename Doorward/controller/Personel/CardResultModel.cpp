#include "controller/Personel/CardResultModel.h"

#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/Database/CardTableSession.h"

#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/TreeViewItem.h"

namespace Doorward {

void SetCardTableHeaders(TesselGUIToolkit::CTreeViewModel* model, const QStringList& headers)
{
    model->SetColumnCount(headers.size());
    for (int i = 0; i < headers.size(); ++i) {
        model->setHeaderData(i, Qt::Horizontal, headers[i], Qt::DisplayRole);
        model->setHeaderData(i, Qt::Horizontal, 129, Qt::TextAlignmentRole);
    }
    model->setHeaderData(0, Qt::Horizontal, true, TesselGUIToolkit::HeaderCheckBoxRole);
}

QString CardLifeTimeText(int64_t effectiveDate, int64_t expireDate)
{
    return TesselGUIToolkit::ConvertToUnicode(Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(effectiveDate))) +
           QStringLiteral("-") +
           TesselGUIToolkit::ConvertToUnicode(Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(expireDate)));
}

CCardResultModel::CCardResultModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetCardTableHeaders(this, {tr("Index"), tr("Card No."), tr("Card Type"), tr("Smart Flag"), tr("Card Lifttime"),
                               tr("Card Identifier")});
}

void CCardResultModel::AppendCard(const CardInfo& card, bool smart)
{
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    const int row = rowCount();
    item->SetText(0, QString::number(row + 1));
    item->SetText(1, TesselGUIToolkit::ConvertToUnicode(card.CardNo));
    item->SetText(2, CAlarmSearchObject::GetCardTypeText(card.CardType));
    item->SetText(3, smart ? tr("Mafire Card") : tr("Common Card"));
    item->SetText(4, CardLifeTimeText(card.EffectiveDate, card.ExpireDate));
    item->SetText(5, TesselGUIToolkit::ConvertToUnicode(card.CardIdentifier));
    insertRow(row, item);
}

} // namespace Doorward
