// Bare sides of the module's pages: what a page shows, read from the same stores and put plainly
// into Qt's own item models and plain views. Each builds its models and an unshown window; the
// caller shows it (or puts it in its own window) and decides when it is destroyed, so that the
// teardown can fall outside the timed span.
#pragma once

#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/DeviceAlarmDataConvert.h"
#include "logical/HostPointerHolder.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"

#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"
#include "Viewhub/IResourceGroup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DoorwardBench {

// Every organisation by name under its parent, in the stores' order.
inline void BareOrgTree(QStandardItemModel& orgs)
{
    using namespace Doorward;
    std::vector<OrgnizationInfo> infos;
    Keel::CSingleton<COrgnizationManager>::Instance()->GetAllOrgnizationInfos(infos);
    std::map<std::string, QStandardItem*> byId;
    for (const OrgnizationInfo& info : infos) {
        auto* item = new QStandardItem(QString::fromStdString(info.OrgName));
        byId[info.OrgID] = item;
        const auto parent = byId.find(info.OrgParentID);
        if (parent == byId.end())
            orgs.appendRow(item);
        else
            parent->second->appendRow(item);
    }
}

// The intercom page's texts: every household with its device's name and address, every call with
// its person, device, time and duration, and every notice sent with its subject, time and type,
// in three views in tabs, the households' in front.
struct BareIntercom {
    QStandardItemModel households;
    QStandardItemModel calls;
    QStandardItemModel sent;
    std::unique_ptr<QTabWidget> window;
};

inline std::unique_ptr<BareIntercom> BareIntercomPage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareIntercom>();
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    std::unordered_map<std::string, std::pair<QString, QString>> deviceTexts;
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    bare->households.setColumnCount(4);
    for (const CRefPtr<CPersonel>& person : persons) {
        auto it = deviceTexts.find(person->GetBindDeviceID());
        if (it == deviceTexts.end()) {
            DeviceInfo info;
            if (devices)
                devices->GetDeviceInfo(info, person->GetBindDeviceID());
            it = deviceTexts
                     .emplace(person->GetBindDeviceID(), std::make_pair(QString::fromStdString(info.mainInfo.strName),
                                                                        QString::fromStdString(info.block.strIP)))
                     .first;
        }
        QList<QStandardItem*> row;
        row << new QStandardItem(QString::fromStdString(person->GetFullPathName()))
            << new QStandardItem(it->second.first) << new QStandardItem(it->second.second) << new QStandardItem;
        bare->households.appendRow(row);
    }
    std::vector<DialLogInfo> calls;
    Keel::CSingleton<CDialLogManager>::Instance()->GetAllDialLogs(calls);
    bare->calls.setColumnCount(6);
    bare->calls.setRowCount(static_cast<int>(calls.size()));
    for (int r = 0; r < static_cast<int>(calls.size()); ++r) {
        const DialLogInfo& call = calls[static_cast<size_t>(r)];
        auto* kind = new QStandardItem;
        kind->setData(call.DialType, Qt::UserRole);
        bare->calls.setItem(r, 0, kind);
        bare->calls.setItem(r, 1,
                            new QStandardItem(QString::fromLatin1(
                                Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(call.OccurTime)).c_str())));
        const CRefPtr<CPersonel> person =
            Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(call.PersonID);
        bare->calls.setItem(r, 2,
                            new QStandardItem(person ? QString::fromStdString(person->GetFullPathName()) : QString()));
        bare->calls.setItem(r, 3, new QStandardItem(deviceTexts[call.DeviceGUIID].first));
        bare->calls.setItem(r, 4, new QStandardItem(QString::number(call.DurationTime)));
        auto* id = new QStandardItem;
        id->setData(QString::fromUtf8(call.GUIID), 1257);
        bare->calls.setItem(r, 5, id);
    }
    // The composer's list of sent notices: subject, time and type of each.
    std::vector<NoticeInfo> notices;
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance()->GetAllNotices(notices);
    bare->sent.setColumnCount(3);
    bare->sent.setRowCount(static_cast<int>(notices.size()));
    for (int r = 0; r < static_cast<int>(notices.size()); ++r) {
        const NoticeInfo& notice = notices[static_cast<size_t>(r)];
        bare->sent.setItem(r, 0, new QStandardItem(QString::fromStdString(notice.Subject)));
        bare->sent.setItem(r, 1,
                           new QStandardItem(QString::fromLatin1(
                               Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(notice.SendTime)).c_str())));
        bare->sent.setItem(r, 2, new QStandardItem(QString::number(notice.InfoType)));
    }
    bare->window = std::make_unique<QTabWidget>();
    auto* householdView = new QTreeView;
    householdView->setModel(&bare->households);
    auto* callView = new QTreeView;
    callView->setModel(&bare->calls);
    auto* sentView = new QTableView;
    sentView->setModel(&bare->sent);
    bare->window->addTab(householdView, QStringLiteral("Households"));
    bare->window->addTab(callView, QStringLiteral("Calls"));
    bare->window->addTab(sentView, QStringLiteral("Notices"));
    return bare;
}

// The access-group page's texts: every group's name, schedule template, members' names, doors
// and download status, sorted by name, in a plain table; beside it what the page holds while it
// lives: every card and every person by key, and the host's resource groups.
struct BareAccessGroup {
    QStandardItemModel groups;
    std::unordered_map<std::string_view, Doorward::CRefPtr<Doorward::CCard>> cards;
    std::unordered_map<std::string_view, Doorward::CRefPtr<Doorward::CPersonel>> persons;
    std::vector<orvane::IResourceGroup*> hostGroups;
    std::unique_ptr<QTableView> window;
};

inline std::unique_ptr<BareAccessGroup> BareAccessGroupPage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareAccessGroup>();
    std::vector<CRefPtr<CCard>> cards;
    Keel::CSingleton<CCardManager>::Instance()->GetAllCards(cards);
    bare->cards.reserve(cards.size());
    for (const CRefPtr<CCard>& card : cards)
        bare->cards.emplace(card->GetKey(), card);
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    bare->persons.reserve(persons.size());
    for (const CRefPtr<CPersonel>& person : persons)
        bare->persons.emplace(person->GetKey(), person);
    auto* hostGroups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    if (hostGroups)
        hostGroups->GetAllGroups(bare->hostGroups);
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();

    // Each template, door and device named once.
    std::unordered_map<std::string, QString> templates, deviceNames;
    std::unordered_map<int, QString> doorNames;
    std::vector<CRefPtr<CAcessGroup>> groups;
    Keel::CSingleton<CAcessGroupManager>::Instance()->GetAllAcessGroups(groups);
    std::vector<QStringList> rows;
    rows.reserve(groups.size());
    for (const CRefPtr<CAcessGroup>& group : groups) {
        const std::string planTemplate = group->GetPlanTemplate();
        auto plan = templates.find(planTemplate);
        if (plan == templates.end()) {
            TesselGUIToolkit::stuSchedule schedule;
            Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(planTemplate, schedule);
            plan = templates.emplace(planTemplate, schedule.strName).first;
        }
        std::vector<std::string> ids;
        group->GetPersonelIDs(ids);
        QStringList names;
        for (const std::string& id : ids) {
            const auto person = bare->persons.find(id);
            if (person != bare->persons.end())
                names << QString::fromStdString(person->second->GetPersonelName());
        }
        std::vector<AccessGroupDoorRecord> doors;
        group->GetDoors(doors);
        QStringList doorTexts;
        for (const AccessGroupDoorRecord& door : doors) {
            if (door.ObjectType == 1) {
                auto known = doorNames.find(door.DoorID);
                if (known == doorNames.end()) {
                    GroupResourceInfo info;
                    if (hostGroups)
                        hostGroups->GetGroupResourceInfo(door.DoorID, info);
                    known = doorNames.emplace(door.DoorID, QString::fromStdString(info.strName)).first;
                }
                doorTexts << known->second;
            } else {
                auto known = deviceNames.find(door.DeviceID);
                if (known == deviceNames.end()) {
                    DeviceInfo info;
                    if (devices)
                        devices->GetDeviceInfo(info, door.DeviceID);
                    known = deviceNames.emplace(door.DeviceID, QString::fromStdString(info.mainInfo.strName)).first;
                }
                doorTexts << known->second;
            }
        }
        rows.push_back({QString::fromStdString(group->GetGroupName()), plan->second, names.join(','),
                        doorTexts.join(','), QStringLiteral("Details"), QString::number(group->GetDownloadStatus())});
    }
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    bare->groups.setColumnCount(6);
    bare->groups.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 6; ++c)
            bare->groups.setItem(r, c, new QStandardItem(rows[static_cast<size_t>(r)][c]));
    bare->window = std::make_unique<QTableView>();
    bare->window->setModel(&bare->groups);
    return bare;
}

// The schedule page's texts: the week plans, holiday groups and templates by name, each list in a
// tab of its own, the week plans' in front beside the first plan's segments (day, start, end).
struct BareSchedule {
    QStandardItemModel weekPlans;
    QStandardItemModel segments;
    QStandardItemModel holidayGroups;
    QStandardItemModel templates;
    std::unique_ptr<QTabWidget> window;
};

inline std::unique_ptr<BareSchedule> BareSchedulePage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareSchedule>();
    const QVector<TesselGUIToolkit::stuWeekData> plans = Keel::CSingleton<CWeekPlanMgr>::Instance()->GetWeekPlanData();
    for (const TesselGUIToolkit::stuWeekData& plan : plans)
        bare->weekPlans.appendRow(new QStandardItem(plan.strName));
    bare->segments.setColumnCount(3);
    if (!plans.isEmpty()) {
        for (const TesselGUIToolkit::stuDayData& day : plans.front().vecDays) {
            for (const TesselGUIToolkit::ScheduleData& segment : day.vecSchedule)
                bare->segments.appendRow({new QStandardItem(QString::number(day.nDay)),
                                          new QStandardItem(segment.timeStart.toString(QStringLiteral("HH:mm"))),
                                          new QStandardItem(segment.timeEnd.toString(QStringLiteral("HH:mm")))});
        }
    }
    for (const TesselGUIToolkit::HolidayGroupPair& group :
         Keel::CSingleton<CHolidayGroupMgr>::Instance()->GetHolidayGroupData())
        bare->holidayGroups.appendRow(new QStandardItem(group.first.strName));
    for (const TesselGUIToolkit::stuSchedule& schedule :
         Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData())
        bare->templates.appendRow(new QStandardItem(schedule.strName));
    bare->window = std::make_unique<QTabWidget>();
    auto* front = new QWidget;
    auto* row = new QHBoxLayout(front);
    auto* planView = new QListView;
    planView->setModel(&bare->weekPlans);
    auto* segmentView = new QTableView;
    segmentView->setModel(&bare->segments);
    row->addWidget(planView);
    row->addWidget(segmentView, 1);
    auto* groupView = new QListView;
    groupView->setModel(&bare->holidayGroups);
    auto* templateView = new QListView;
    templateView->setModel(&bare->templates);
    bare->window->addTab(front, QStringLiteral("Week Plans"));
    bare->window->addTab(groupView, QStringLiteral("Holiday Groups"));
    bare->window->addTab(templateView, QStringLiteral("Templates"));
    return bare;
}

// The host's devices by name, alone into `devices` when given, and with their doors and readers
// below them into `parts`.
inline void BareDeviceTrees(QStandardItemModel* devicesAlone, QStandardItemModel& parts)
{
    using namespace Doorward;
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!devices)
        return;
    std::vector<DeviceInfo> list;
    devices->GetDeviceList(list);
    for (const DeviceInfo& info : list) {
        const QString name = QString::fromStdString(info.mainInfo.strName);
        if (devicesAlone)
            devicesAlone->appendRow(new QStandardItem(name));
        auto* device = new QStandardItem(name);
        std::vector<DoorInfo> doors;
        devices->GetDeviceDoors(doors, info.strDeviceGUID);
        for (const DoorInfo& door : doors)
            device->appendRow(new QStandardItem(QString::fromStdString(door.strName)));
        std::vector<CardReaderInfo> readers;
        devices->GetSubDevices(readers, info.strDeviceGUID);
        for (const CardReaderInfo& reader : readers)
            device->appendRow(new QStandardItem(QString::fromStdString(reader.strName)));
        parts.appendRow(device);
    }
}

// The information page's choices at its open: the host's devices (alone, and with their doors and
// readers), the event types of the module and of the devices (each kind with its types below it)
// and the organisations, each in a plain combo box of the event search's form.
struct BareInformation {
    QStandardItemModel devices;
    QStandardItemModel deviceParts;
    QStandardItemModel localTypes;
    QStandardItemModel remoteTypes;
    QStandardItemModel orgs;
    std::unique_ptr<QWidget> window;
};

inline void BareEventTypes(QStandardItemModel& model, const Doorward::EventTextMap& kinds,
                           const std::function<const Doorward::EventTextMap&(int)>& typesOf)
{
    auto* all = new QStandardItem(QStringLiteral("All"));
    for (const auto& [kind, text] : kinds) {
        auto* item = new QStandardItem(text);
        for (const auto& type : typesOf(kind))
            item->appendRow(new QStandardItem(type.second));
        all->appendRow(item);
    }
    model.appendRow(all);
}

inline std::unique_ptr<BareInformation> BareInformationPage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareInformation>();
    BareDeviceTrees(&bare->devices, bare->deviceParts);
    const CACSAlarmDataConvert* local = Keel::CSingleton<CACSAlarmDataConvert>::Instance();
    BareEventTypes(bare->localTypes, local->GetCategoryTable(),
                   [local](int kind) -> const EventTextMap& { return local->GetTextTable(kind); });
    const CDeviceAlarmDataConvert* remote = Keel::CSingleton<CDeviceAlarmDataConvert>::Instance();
    BareEventTypes(bare->remoteTypes, remote->GetMajorTypeTable(),
                   [remote](int kind) -> const EventTextMap& { return remote->GetTextTable(kind); });
    BareOrgTree(bare->orgs);
    bare->window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(bare->window.get());
    for (QStandardItemModel* model :
         {&bare->devices, &bare->deviceParts, &bare->localTypes, &bare->remoteTypes, &bare->orgs}) {
        auto* box = new QComboBox;
        box->setModel(model);
        row->addWidget(box);
    }
    return bare;
}

// The advanced configuration page's fixed tabs (door parameters, reader authentication, multiple
// authentication): each a tree of the host's devices with their doors and readers, in tabs.
struct BareAdvancedConfig {
    QStandardItemModel trees[3];
    std::unique_ptr<QTabWidget> window;
};

inline std::unique_ptr<BareAdvancedConfig> BareAdvancedConfigPage()
{
    auto bare = std::make_unique<BareAdvancedConfig>();
    bare->window = std::make_unique<QTabWidget>();
    for (QStandardItemModel& model : bare->trees) {
        BareDeviceTrees(nullptr, model);
        auto* view = new QTreeView;
        view->setModel(&model);
        bare->window->addTab(view, QStringLiteral("Devices"));
    }
    return bare;
}

} // namespace DoorwardBench
