#include "ui/Personel/Card/CardDataModel.h"

#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/Database/CardTableSession.h"
#include "controller/Personel/CardResultModel.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TreeViewItem.h"

#include <QPixmap>

namespace Doorward {
namespace {
const char kFingerBound[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Personel/FingerInfo.png";
const char kFingerUnbound[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Personel/FingerSetting.png";
const char kFaceBound[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FaceBind.png";
const char kFaceUnbound[] = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/FaceUnbind.png";
} // namespace

CCardDataModel::CCardDataModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetCardTableHeaders(this,
                        {tr("Index"), tr("Card No."), tr("Binding Finger"), tr("Binding Face"), tr("Card Lifttime"),
                         tr("Card Status"), tr("Card Type"), tr("Smart Flag"), tr("Card Identifier")});
}

void CCardDataModel::SetFingerIcon(TesselGUIToolkit::CTreeViewItem* item, int fingers)
{
    item->SetData(ColFinger, kFingerIconRole, QString::fromLatin1(fingers >= 1 ? kFingerBound : kFingerUnbound));
}

void CCardDataModel::SetFaceIcon(TesselGUIToolkit::CTreeViewItem* item, bool bound)
{
    item->SetData(ColFace, kFaceIconRole, QString::fromLatin1(bound ? kFaceBound : kFaceUnbound));
}

void CCardDataModel::FillRow(TesselGUIToolkit::CTreeViewItem* item, const CardInfo& card, bool withIndex)
{
    const QString cardNo = TesselGUIToolkit::ConvertToUnicode(card.CardNo);
    if (withIndex)
        item->SetText(ColIndex, QString::number(rowCount() + 1));
    item->SetData(ColIndex, kCardNoRole, cardNo);
    item->SetText(ColCardNo, cardNo);
    SetFingerIcon(item, card.Fingers);
    SetFaceIcon(item, card.BindFace);
    item->SetText(ColLifeTime, CardLifeTimeText(card.EffectiveDate, card.ExpireDate));
    item->SetText(ColStatus, card.CardStatus ? tr("Lost") : tr("Normal"));
    item->SetText(ColType, CAlarmSearchObject::GetCardTypeText(card.CardType));
    item->SetText(ColSmart, card.SmartCardFlag ? tr("Mafire Card") : tr("Common Card"));
    item->SetText(ColIdentifier, TesselGUIToolkit::ConvertToUnicode(card.CardIdentifier));
}

void CCardDataModel::AppendCard(const CardInfo& card)
{
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    FillRow(item, card, true);
    insertRow(rowCount(), item);
}

TesselGUIToolkit::CTreeViewItem* CCardDataModel::ItemAt(int row) const
{
    return GetItem(index(row, 0));
}

QString CCardDataModel::RowCardNo(int row) const
{
    return index(row, 0).data(kCardNoRole).toString();
}

} // namespace Doorward
