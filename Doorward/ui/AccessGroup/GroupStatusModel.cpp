#include "ui/AccessGroup/GroupStatusModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"

#include <QBrush>
#include <QFont>

#include <algorithm>

namespace Doorward {

namespace {

// The host's error type of a device's own code for one card.
const int kDeviceErrorType = 1;

QStandardItem* Cell(const QString& text)
{
    auto* it = new TesselGUIToolkit::CStandardItem(text);
    it->setEditable(false);
    return it;
}

void SetLinkLook(QStandardItem* cell, bool link)
{
    QFont font = cell->font();
    font.setUnderline(link);
    cell->setFont(font);
    cell->setForeground(QBrush(link ? QColor(0, 0, 255, 255) : QColor(0, 0, 0, 255)));
    cell->setData(link, TesselGUIToolkit::HyperlinkRole);
}

} // namespace

CGroupStatusModel::CGroupStatusModel(const CRefPtr<CAcessGroup>& group, QObject* parent)
    : CStandardItemModel(parent), m_pGroup(group)
{
    setColumnCount(4);
    if (!m_pGroup)
        return;
    m_pGroupItem = Cell(TesselGUIToolkit::ConvertToUnicode(m_pGroup->GetGroupName()));
    insertRow(0, m_pGroupItem);
    for (const std::string& d : DevicesOfGroup(m_pGroup))
        AddDeviceRow(m_pGroup->GetAcessGroupID(), d);
}

std::vector<std::string> CGroupStatusModel::DevicesOfGroup(const CRefPtr<CAcessGroup>& group)
{
    std::vector<std::string> doorDevices, devices;
    group->GetDeviceIDs(doorDevices, devices);
    std::vector<std::string> list;
    const auto add = [&](const std::string& d) {
        if (std::find(list.begin(), list.end(), d) == list.end())
            list.push_back(d);
    };
    for (const std::string& d : doorDevices)
        add(d);
    for (const std::string& d : devices)
        add(d);
    std::vector<std::string> held;
    CardStatusTableSession::QueryDevicesByGroupGuid(group->GetAcessGroupID(), held);
    for (const std::string& d : held)
        add(d);
    return list;
}

CGroupStatusModel::~CGroupStatusModel() = default;

std::string CGroupStatusModel::GetGroupID() const
{
    return m_pGroup ? m_pGroup->GetAcessGroupID() : std::string();
}

void CGroupStatusModel::AddDeviceRow(const std::string& groupId, const std::string& deviceGuid)
{
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!m_pGroupItem || !devices)
        return;
    DeviceInfo info;
    QString name;
    if (devices->GetDeviceInfo(info, deviceGuid))
        name = TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName);
    if (name.isEmpty())
        name = tr("Unkown Name");
    const QString device = QString::fromStdString(deviceGuid);
    QList<QStandardItem*> cells{Cell(name), Cell(QStringLiteral("%1%").arg(0)), Cell(QString()), Cell(QString())};
    cells[0]->setData(QString::fromStdString(groupId), kGroupIdRole);
    cells[0]->setData(false, kDetailsShownRole);
    cells[1]->setData(0, kProgressRole);
    for (QStandardItem* c : cells)
        c->setData(device, kDeviceRole);
    m_pGroupItem->appendRow(cells);
}

void CGroupStatusModel::SetDeviceProgress(const std::string& deviceGuid, int progress)
{
    if (!m_pGroupItem)
        return;
    const QString device = QString::fromStdString(deviceGuid);
    for (int r = 0; r < m_pGroupItem->rowCount(); ++r) {
        QStandardItem* cell = m_pGroupItem->child(r, 1);
        if (!cell || cell->data(kDeviceRole).toString() != device)
            continue;
        cell->setText(QStringLiteral("%1%").arg(std::min(progress, 100)));
        cell->setData(progress, kProgressRole);
    }
}

int CGroupStatusModel::GetDeviceProgress(const std::string& deviceGuid) const
{
    int value = 0;
    if (!m_pGroupItem)
        return value;
    const QString device = QString::fromStdString(deviceGuid);
    for (int r = 0; r < m_pGroupItem->rowCount(); ++r) {
        QStandardItem* cell = m_pGroupItem->child(r, 1);
        if (cell && cell->data(kDeviceRole).toString() == device)
            value = cell->data(kProgressRole).toInt();
    }
    return value;
}

int CGroupStatusModel::GetProgressSum() const
{
    int sum = 0;
    if (!m_pGroupItem)
        return sum;
    for (int r = 0; r < m_pGroupItem->rowCount(); ++r) {
        if (QStandardItem* cell = m_pGroupItem->child(r, 1))
            sum += cell->data(kProgressRole).toInt();
    }
    return sum;
}

void CGroupStatusModel::SetDeviceResult(const std::string& deviceGuid, const std::string& result, const QString& remark,
                                        bool link)
{
    if (!m_pGroupItem)
        return;
    const QString device = QString::fromStdString(deviceGuid);
    for (int r = 0; r < m_pGroupItem->rowCount(); ++r) {
        QStandardItem* resultCell = m_pGroupItem->child(r, 2);
        if (resultCell && resultCell->data(kDeviceRole).toString() == device) {
            resultCell->setText(TesselGUIToolkit::ConvertToUnicode(result));
            if (link)
                SetLinkLook(resultCell, true);
        }
        QStandardItem* remarkCell = m_pGroupItem->child(r, 3);
        if (!remark.isEmpty() && remarkCell && remarkCell->data(kDeviceRole).toString() == device)
            remarkCell->setText(remark);
    }
}

void CGroupStatusModel::ShowDeviceDetails(const std::string& deviceGuid, const std::vector<DownErrorInfo>& details)
{
    if (!m_pGroupItem)
        return;
    const QString device = QString::fromStdString(deviceGuid);
    for (int r = 0; r < m_pGroupItem->rowCount(); ++r) {
        QStandardItem* name = m_pGroupItem->child(r, 0);
        if (!name || name->data(kDeviceRole).toString() != device || name->data(kDetailsShownRole).toBool())
            continue;
        for (const DownErrorInfo& d : details) {
            if (MergeDetailRow(name, d))
                continue;
            QString holder;
            if (CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(d.strID)) {
                if (CRefPtr<CPersonel> p =
                        Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID()))
                    holder = TesselGUIToolkit::ConvertToUnicode(p->GetPersonelName());
            }
            const std::pair<QString, QString> texts = GetDetailTexts(d);
            name->appendRow({Cell(TesselGUIToolkit::ConvertToUnicode(d.strCardNo)), Cell(holder), Cell(texts.first),
                             Cell(texts.second)});
        }
        name->setData(true, kDetailsShownRole);
        if (QStandardItem* resultCell = m_pGroupItem->child(r, 2))
            SetLinkLook(resultCell, false);
    }
}

bool CGroupStatusModel::MergeDetailRow(QStandardItem* device, const DownErrorInfo& detail)
{
    const QString number = TesselGUIToolkit::ConvertToUnicode(detail.strCardNo);
    for (int r = 0; r < device->rowCount(); ++r) {
        if (!device->child(r, 0) || device->child(r, 0)->text() != number)
            continue;
        const std::pair<QString, QString> texts = GetDetailTexts(detail);
        QStandardItem* result = device->child(r, 2);
        if (result->text().isEmpty())
            result->setText(texts.first);
        else if (!result->text().contains(texts.first))
            result->setText(result->text() + QLatin1Char(',') + texts.first);
        QStandardItem* remark = device->child(r, 3);
        remark->setText(remark->text().isEmpty() ? texts.second : remark->text() + QLatin1Char(',') + texts.second);
        return true;
    }
    return false;
}

QVariant CGroupStatusModel::data(const QModelIndex& index, int role) const
{
    const QVariant value = TesselGUIToolkit::CStandardItemModel::data(index, role);
    if (role == Qt::ToolTipRole && value.toString().isEmpty())
        return TesselGUIToolkit::CStandardItemModel::data(index, Qt::DisplayRole);
    return value;
}

QString CGroupStatusModel::FingerText(int status, int readerNo)
{
    switch (status) {
    case -1:
        return tr("Check the network connection and configured parameters.");
    case 0:
        return tr("Download finger failed.");
    case 2:
    case 8:
        return tr("The fingerprint module is not online.") + tr("Relate cardreader is ") + QString::number(readerNo);
    case 3:
        return tr("Poor quality of fingerprint.");
    case 4:
        return tr("Memory is full.");
    case 5:
        return tr("The fingerprint has been in existence.") + tr("Relate card is ");
    case 6:
        return tr("The fingerprint ID already exist.");
    case 7:
        return tr("Illegal fingerprint ID.");
    case 9:
        return tr("Fingerprint type is not supported.");
    default:
        return QString();
    }
}

QString CGroupStatusModel::FaceText(int status)
{
    switch (status) {
    case -1:
        return tr("Check the network connection and configured parameters.");
    case 0:
        return tr("Download face data failed.");
    case 2:
        return tr("Data quality is bad.");
    case 3:
        return tr("Memory is full.");
    case 4:
        return tr("The face data has been in existence.") + tr("Relate card is ");
    case 5:
        return tr("Illegal face ID.");
    case 6:
        return tr("Modeling failed.");
    case 7:
        return tr("Access control permission not applied.");
    case 9:
        return tr("The proportion of the pupillary distance is small.");
    case 128:
        return tr("Face type not matched.");
    default:
        return QString();
    }
}

std::pair<QString, QString> CGroupStatusModel::GetDetailTexts(const DownErrorInfo& detail)
{
    QString result, remark;
    if (detail.iCardErrorCode != 0) {
        result = CPublicClientController::GetErrorMessageByCode(kDeviceErrorType, detail.iCardErrorCode);
        return {result, remark};
    }
    if (detail.iFingerErrorCode != 1) {
        result = FingerText(detail.iFingerErrorCode, detail.iFingerReaderID);
        remark = detail.iFingerID == 255
                     ? tr("All finger is fail to download to the reader[%1].").arg(detail.iFingerReaderID)
                     : tr("The finger[%1] is fail to download to the reader[%2].")
                           .arg(detail.iFingerID)
                           .arg(detail.iFingerReaderID);
    }
    if (detail.iFaceErrorCode != 1)
        result += FaceText(detail.iFaceErrorCode);
    return {result, remark};
}

} // namespace Doorward
