#include "controller/AccessGroup/AccessGroupListModel.h"

#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QCoreApplication>

namespace Doorward {

namespace {
CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}
} // namespace

CAccessGroupListModel::CAccessGroupListModel(QObject* parent) : QStandardItemModel(0, kColumnCount, parent)
{
    setHorizontalHeaderLabels({QCoreApplication::translate("CAccessGroupListModel", "Group Name"),
                               QCoreApplication::translate("CAccessGroupListModel", "Template"),
                               QCoreApplication::translate("CAccessGroupListModel", "Persons"),
                               QCoreApplication::translate("CAccessGroupListModel", "Status"),
                               QCoreApplication::translate("CAccessGroupListModel", "Operation")});
    qRegisterMetaType<CAccessGroupObserver::Param>("CAccessGroupObserver::Param");
    qRegisterMetaType<CAccessGroupMgrObserver::Param>("CAccessGroupMgrObserver::Param");
    connect(this, SIGNAL(SignalGroupNotice(const CAccessGroupObserver::Param&)), this,
            SLOT(OnGroupEvent(const CAccessGroupObserver::Param&)));
    connect(this, SIGNAL(SignalManagerEvent(const CAccessGroupMgrObserver::Param&)), this,
            SLOT(OnManagerEvent(const CAccessGroupMgrObserver::Param&)));

    Groups()->RegisterObserver(this);
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAllAcessGroups(groups);
    for (const CRefPtr<CAcessGroup>& g : groups)
        AppendGroup(g);
}

CAccessGroupListModel::~CAccessGroupListModel()
{
    // A notice may be in delivery on the notification loop: wait for it to leave.
    Groups()->SyncUnregisterObserver(this);
    for (const CRefPtr<CAcessGroup>& g : m_vecWatched)
        g->SyncUnregisterObserver(this);
}

QString CAccessGroupListModel::StatusText(int status)
{
    static const char* const kNames[] = {"Unkown Status", "Not Download", "Download Succeeded", "Download Failed",
                                         "Modify",        "Delete",       "Partial Succeeded",  "Exception"};
    if (status < 0 || status > 7)
        status = 0;
    return QCoreApplication::translate("CAccessGroupListModel", kNames[status]);
}

int CAccessGroupListModel::RowOfGroup(const std::string& groupId) const
{
    return m_rowOfGroup.value(QString::fromStdString(groupId), -1);
}

void CAccessGroupListModel::OnNotify(const CAccessGroupMgrObserver::Param& param)
{
    emit SignalManagerEvent(param);
}

void CAccessGroupListModel::OnNotify(const CAccessGroupObserver::Param& param)
{
    emit SignalGroupNotice(param);
}

void CAccessGroupListModel::OnManagerEvent(const CAccessGroupMgrObserver::Param& param)
{
    if (param.nType == 1) {
        if (RowOfGroup(param.strGroupID) >= 0)
            return;
        if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupID))
            AppendGroup(g);
    } else if (param.nType == 2) {
        const int row = RowOfGroup(param.strGroupID);
        if (row < 0)
            return;
        for (auto it = m_vecWatched.begin(); it != m_vecWatched.end(); ++it) {
            if ((*it)->GetAcessGroupID() == param.strGroupID) {
                (*it)->UnregisterObserver(this);
                m_vecWatched.erase(it);
                break;
            }
        }
        removeRow(row);
        Reindex();
    }
}

void CAccessGroupListModel::OnGroupEvent(const CAccessGroupObserver::Param& param)
{
    const int row = RowOfGroup(param.strGroupID);
    if (row >= 0) {
        if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupID))
            FillRow(row, g);
    }
    // The page reads the status notices from here.
    emit SignalGroupEvent(param);
}

void CAccessGroupListModel::AppendGroup(const CRefPtr<CAcessGroup>& group)
{
    const int row = rowCount();
    insertRow(row);
    m_rowOfGroup.insert(QString::fromStdString(group->GetAcessGroupID()), row);
    group->RegisterObserver(this);
    m_vecWatched.push_back(group);
    FillRow(row, group);
}

void CAccessGroupListModel::FillRow(int row, const CRefPtr<CAcessGroup>& group)
{
    const QString id = QString::fromStdString(group->GetAcessGroupID());
    TesselGUIToolkit::stuSchedule schedule;
    QString templateName;
    if (Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(group->GetPlanTemplate(), schedule))
        templateName = schedule.strName;
    std::vector<std::string> persons;
    group->GetPersonelIDs(persons);
    const int status = group->GetDownloadStatus();
    const QString texts[kColumnCount] = {QString::fromStdString(group->GetGroupName()), templateName,
                                         QString::number(persons.size()), StatusText(status),
                                         QCoreApplication::translate("CAccessGroupListModel", "Details")};
    for (int c = 0; c < kColumnCount; ++c) {
        QStandardItem* it = item(row, c);
        if (!it) {
            it = new QStandardItem;
            it->setEditable(false);
            setItem(row, c, it);
        }
        it->setText(texts[c]);
        it->setData(id, kGroupIdRole);
    }
    item(row, kColDetails)->setData(true, TesselGUIToolkit::HyperlinkRole);
    item(row, kColStatus)->setData(status == kGroupException, TesselGUIToolkit::StatusIconRole);
}

void CAccessGroupListModel::Reindex()
{
    m_rowOfGroup.clear();
    for (int r = 0; r < rowCount(); ++r)
        m_rowOfGroup.insert(item(r, kColName)->data(kGroupIdRole).toString(), r);
}

} // namespace Doorward
