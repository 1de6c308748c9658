#include "controller/InformationQuery/AlarmDisplayModel.h"

#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/TreeViewItem.h"

#include <QPixmap>

namespace Doorward {
namespace {

QString Dotted(const QString& yyyymmdd)
{
    QString text = yyyymmdd;
    if (text.size() >= 4)
        text.insert(4, '.');
    if (text.size() >= 7)
        text.insert(7, '.');
    return text;
}

} // namespace

CAlarmDisplayModel::CAlarmDisplayModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    const QStringList headers{tr("Serial No."),      tr("Event Type"),      tr("Card Holder"), tr("Card Type"),
                              tr("Card No."),        tr("Card Identifier"), tr("Event Time"),  tr("Event Source"),
                              tr("Capture"),         tr("PlayBack"),        tr("Direction"),   tr("Mac Address"),
                              tr("Swipe Card Type"), tr("Card Reader Type")};
    SetColumnCount(headers.size());
    for (int i = 0; i < headers.size(); ++i) {
        setHeaderData(i, Qt::Horizontal, headers[i], Qt::DisplayRole);
        setHeaderData(i, Qt::Horizontal, 129, Qt::TextAlignmentRole);
    }
}

CAlarmDisplayModel::~CAlarmDisplayModel() = default;

void CAlarmDisplayModel::Clear()
{
    removeRows(0, rowCount());
    m_nRowCounter = 0;
}

void CAlarmDisplayModel::AddRow(const AlarmDisplayRecord& record, int mode)
{
    if (mode != 0 && mode != 1)
        return;
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    ++m_nRowCounter;
    item->SetText(0, QString::number(m_nRowCounter));
    item->SetData(0, HolderIdRole, record.strPersonId);
    item->SetData(0, EventKindRole, record.iEventType);
    item->SetText(1, record.strEventType);
    if (record.iEventType == 1) {
        item->SetData(1, EventIdRole, record.strEventId);
        item->SetData(1, SexRole, record.iSex);
        item->SetData(1, BirthRole, record.strBirth);
        item->SetData(1, NationRole, record.iNation);
        item->SetData(1, AddressRole, record.strAddress);
        item->SetData(1, AuthorityRole, record.strIssuingAuthority);
        item->SetData(1, IdNameRole, record.strCardHolder);
        item->SetData(1, ValidityRole,
                      Dotted(record.strStartDate) + "-" +
                          (record.iTermOfValidity == 0 ? Dotted(record.strEndDate) : tr("long time")));
        if (!record.PicChannel.empty() && !record.strPicUrl2.isEmpty()) {
            item->SetData(1, PictureSourceRole, QString::fromStdString(record.PicChannel));
            item->SetData(1, PictureRole, record.strPicUrl2);
        }
    }
    item->SetText(2, record.strCardHolder);
    if (m_bHolderLink && !record.strCardHolder.isEmpty()) {
        item->SetData(2, 426, 2);
        item->SetData(2, 436, QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/User.png")));
        item->SetData(2, 466, tr("CardHolder Information"));
        item->SetData(2, HolderIdRole, record.strPersonId);
    }
    const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(record.strCardNo);
    CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo);
    if (card) {
        if (CRefPtr<CPersonel> holder =
                Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID()))
            item->SetText(2, TesselGUIToolkit::ConvertToUnicode(holder->GetPersonelName()));
    }
    item->SetText(13, record.strReaderType);
    item->SetText(3, record.strCardType);
    if (record.strCardNo == QLatin1String("24372530954564112585"))
        item->SetText(4, QObject::tr("Super Password"));
    else if (record.strCardNo == QLatin1String("36360087737440849082"))
        item->SetText(4, QObject::tr("Duress Code"));
    else
        item->SetText(4, record.strCardNo);
    item->SetText(6, record.dtTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    item->SetText(7, record.strSource);
    item->SetText(10, record.strDirection);
    const uint seconds = static_cast<uint>(record.dtTime.toSecsSinceEpoch());
    item->SetData(8, AlarmIdRole, record.iAlarmId);
    item->SetData(8, TimeRole, seconds);
    if (!record.PicChannel.empty() && !record.strPicUrl.isEmpty()) {
        item->SetData(8, PictureSourceRole, QString::fromStdString(record.PicChannel));
        item->SetData(8, 426, 1);
        item->SetData(8, 436, QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/picview.png")));
        item->SetData(8, 466, tr("Remote Capture Pictures"));
        item->SetData(8, PictureRole, record.strPicUrl);
    }
    if (record.iTrigCamera != -1) {
        item->SetData(9, TimeRole, seconds);
        item->SetData(9, CameraRole, record.iTrigCamera);
        item->SetData(9, 437, QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Preview.png")));
        item->SetData(9, 467, tr("PlayBack"));
    }
    item->SetText(11, record.strMac);
    if (record.iSwipeCardType == 1) {
        item->SetData(12, 426, 1);
        item->SetData(12, 436, QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Code.png")));
    }
    if (card)
        item->SetText(5, TesselGUIToolkit::ConvertToUnicode(card->GetCardIdentifier()));
    if (mode == 1) {
        insertRow(rowCount(), item);
    } else {
        insertRow(0, item);
        if (rowCount() > kRowLimit)
            removeRows(rowCount() - 100, 100);
    }
}

} // namespace Doorward
