#include "controller/AccessGroup/AccessGroupListModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/PostToGui.h"

#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"

#include <QCoreApplication>
#include <QPixmap>

namespace Doorward {

namespace {

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("CAccessGroupListModel", text);
}

QString DropLastComma(QString text)
{
    if (!text.isEmpty())
        text.chop(1);
    return text;
}

} // namespace

CAccessGroupListModel::CAccessGroupListModel(QObject* parent) : QStandardItemModel(0, kColumnCount, parent)
{
    const char* const headers[kColumnCount] = {"Access Group Name", "Plan Template", "Personel", "Door",
                                               "Details",           "Status"};
    // Wide enough for each header's own text and for a few names in the list columns.
    const int widths[kColumnCount] = {220, 240, 320, 320, 100, 160};
    for (int c = 0; c < kColumnCount; ++c) {
        setHeaderData(c, Qt::Horizontal, Tr(headers[c]));
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        setHeaderData(c, Qt::Horizontal, widths[c], TesselGUIToolkit::HeaderWidthRole);
    }
    Groups()->RegisterObserver(this);
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAllAcessGroups(groups);
    for (const CRefPtr<CAcessGroup>& g : groups)
        AddGroupRow(g);
    // The notices are emitted on the model's thread (PostToGui): direct connections, here and
    // to the page.
    connect(this, &CAccessGroupListModel::SignalGroupEvent, this, &CAccessGroupListModel::OnAccessGroupEvent);
    connect(this, &CAccessGroupListModel::SignalAccessGroupMgrEvent, this,
            &CAccessGroupListModel::OnAccessGroupMrgEvent);
}

CAccessGroupListModel::~CAccessGroupListModel()
{
    // A notice may be in delivery on the notification loop: wait for it to leave.
    for (const CRefPtr<CAcessGroup>& g : m_vecWatched)
        g->SyncUnregisterObserver(this);
    Groups()->SyncUnregisterObserver(this);
}

QString CAccessGroupListModel::StatusText(int status)
{
    static const char* const kNames[] = {"Unkown Status", "Not Download", "Download Succeeded", "Download Failed",
                                         "Modify",        "Delete",       "Partial Succeeded",  "Exception"};
    if (status < 0 || status > 7)
        status = 0;
    return Tr(kNames[status]);
}

int CAccessGroupListModel::RowOfGroup(const std::string& groupId) const
{
    return m_rowOfGroup.value(QString::fromStdString(groupId), -1);
}

QStandardItem* CAccessGroupListModel::FindItemByGroupID(const std::string& groupId) const
{
    const int row = RowOfGroup(groupId);
    return row < 0 ? nullptr : item(row, kColName);
}

QString CAccessGroupListModel::GetPlanTemplateText(const std::string& planTemplate)
{
    TesselGUIToolkit::stuSchedule schedule;
    if (!Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(planTemplate, schedule))
        return QString();
    if (schedule.nIndex == 1)
        return Tr("Default Enable Schedule Template");
    if (schedule.nIndex == 2)
        return Tr("Default Disable Schedule Template");
    return schedule.strName;
}

QString CAccessGroupListModel::GetPersonelText(const std::string& groupId)
{
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(groupId);
    if (!group)
        return QString();
    std::vector<std::string> ids;
    group->GetPersonelIDs(ids);
    QString text;
    for (const std::string& id : ids) {
        if (CRefPtr<CPersonel> p = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(id))
            text += TesselGUIToolkit::ConvertToUnicode(p->GetPersonelName()) + QLatin1Char(',');
    }
    return DropLastComma(text);
}

QString CAccessGroupListModel::GetDoorsText(const std::string& groupId)
{
    auto* hostGroups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(groupId);
    if (!group)
        return QString();
    std::vector<AccessGroupDoorRecord> objects;
    group->GetDoors(objects);
    QString text;
    for (const AccessGroupDoorRecord& o : objects) {
        if (o.ObjectType == 1) {
            GroupResourceInfo door;
            if (hostGroups && hostGroups->GetGroupResourceInfo(o.DoorID, door))
                text += TesselGUIToolkit::ConvertToUnicode(door.strName) + QLatin1Char(',');
        } else if (devices) {
            if (orvane::IAbstractZebDevice* d = devices->GetDevice(o.DeviceID)) {
                text += TesselGUIToolkit::ConvertToUnicode(d->GetName()) + QLatin1Char(',');
                devices->ReleaseDevice(d);
            }
        }
    }
    return DropLastComma(text);
}

void CAccessGroupListModel::UpdatePersonelText(const std::string& groupId)
{
    const int row = RowOfGroup(groupId);
    if (row >= 0)
        SetCell(row, kColPersons, GetPersonelText(groupId));
}

void CAccessGroupListModel::UpdatePlanTemplateText(const std::string& planTemplate, const std::string& groupId)
{
    const int row = RowOfGroup(groupId);
    if (row >= 0)
        SetCell(row, kColTemplate, GetPlanTemplateText(planTemplate));
}

void CAccessGroupListModel::OnNotify(const CAccessGroupMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalAccessGroupMgrEvent(param); });
}

void CAccessGroupListModel::OnNotify(const CAccessGroupObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalGroupEvent(param); });
}

void CAccessGroupListModel::OnAccessGroupMrgEvent(const CAccessGroupMgrObserver::Param& param)
{
    if (param.nType == 1) {
        if (RowOfGroup(param.strGroupID) >= 0)
            return;
        CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupID);
        if (!g)
            return;
        AddGroupRow(g);
        if (!param.bFromGuide) {
            CAccessGroupObserver::Param added(9, param.strGroupID, 1);
            emit SignalGroupEvent(added);
        }
    } else if (param.nType == 2) {
        RemoveGroupRow(param.strGroupID);
    }
}

void CAccessGroupListModel::OnAccessGroupEvent(const CAccessGroupObserver::Param& param)
{
    const int row = RowOfGroup(param.strGroupID);
    if (row < 0)
        return;
    switch (param.nType) {
    case 1:
    case 2:
    case 3:
    case 4:
        SetCell(row, kColDoors, GetDoorsText(param.strGroupID));
        break;
    case 5:
    case 6:
    case 11:
    case 12: {
        // Only the named persons change: the cell is edited in place, not rebuilt.
        QStringList names = item(row, kColPersons)->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::vector<std::string> ids;
        Keel::StringUtil::SplitString(ids, param.strObjectID, ',');
        for (const std::string& id : ids) {
            CRefPtr<CPersonel> p = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(id);
            if (!p)
                continue;
            const QString name = QString::fromStdString(p->GetPersonelName());
            if (param.nType == 5 || param.nType == 11) {
                if (!names.contains(name))
                    names << name;
            } else {
                names.removeOne(name);
            }
        }
        SetCell(row, kColPersons, names.join(QLatin1Char(',')));
        break;
    }
    case 7: {
        TesselGUIToolkit::stuSchedule schedule;
        if (Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(param.strObjectID, schedule))
            SetCell(row, kColTemplate, GetPlanTemplateText(param.strObjectID));
        break;
    }
    case 8:
        if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupID))
            SetCell(row, kColName, TesselGUIToolkit::ConvertToUnicode(g->GetGroupName()));
        break;
    case 9:
        SetStatus(row, param.nDownloadStatus);
        break;
    case 10:
        SetCell(row, kColName, QString());
        SetCell(row, kColTemplate, QString());
        break;
    default:
        break;
    }
}

void CAccessGroupListModel::AddGroupRow(CRefPtr<CAcessGroup> group)
{
    if (!group)
        return;
    const std::string groupId = group->GetAcessGroupID();
    const QString id = QString::fromStdString(groupId);
    QList<QStandardItem*> cells;
    for (int c = 0; c < kColumnCount; ++c) {
        auto* it = new QStandardItem;
        it->setEditable(false);
        it->setData(id, kGroupIdRole);
        cells << it;
    }
    cells[kColName]->setText(TesselGUIToolkit::ConvertToUnicode(group->GetGroupName()));
    cells[kColTemplate]->setText(GetPlanTemplateText(group->GetPlanTemplate()));
    cells[kColPersons]->setText(GetPersonelText(groupId));
    cells[kColDoors]->setText(GetDoorsText(groupId));
    cells[kColDetails]->setText(Tr("Details"));
    cells[kColDetails]->setData(true, TesselGUIToolkit::HyperlinkRole);
    const int row = rowCount();
    m_rowOfGroup.insert(id, row);
    if (std::find(m_vecWatched.begin(), m_vecWatched.end(), group) == m_vecWatched.end()) {
        group->RegisterObserver(this);
        m_vecWatched.push_back(group);
    }
    appendRow(cells);
    SetStatus(row, group->GetDownloadStatus());
}

void CAccessGroupListModel::RemoveGroupRow(const std::string& groupId)
{
    const int row = RowOfGroup(groupId);
    if (row < 0)
        return;
    for (auto it = m_vecWatched.begin(); it != m_vecWatched.end(); ++it) {
        if ((*it)->GetAcessGroupID() == groupId) {
            (*it)->UnregisterObserver(this);
            m_vecWatched.erase(it);
            break;
        }
    }
    removeRow(row);
    Reindex();
}

void CAccessGroupListModel::SetCell(int row, int column, const QString& text)
{
    if (QStandardItem* it = item(row, column))
        it->setText(text);
}

void CAccessGroupListModel::SetStatus(int row, int status)
{
    QStandardItem* name = item(row, kColName);
    const bool exception = status == 7;
    name->setData(exception ? QVariant(QPixmap(QStringLiteral(":/Orvane/Icon/Images/Public/Icon/Exception.png")))
                            : QVariant(),
                  TesselGUIToolkit::IconRole1);
    name->setData(exception ? QVariant(Tr("Exception")) : QVariant(), TesselGUIToolkit::IconHintRole1);
    name->setData(exception ? QVariant(true) : QVariant(), TesselGUIToolkit::StatusIconRole);
    SetCell(row, kColStatus, StatusText(status));
}

void CAccessGroupListModel::Reindex()
{
    m_rowOfGroup.clear();
    for (int r = 0; r < rowCount(); ++r)
        m_rowOfGroup.insert(item(r, kColName)->data(kGroupIdRole).toString(), r);
}

} // namespace Doorward
