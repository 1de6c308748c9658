// Bare sides of the module's pages: what a page shows, read from the same stores and put plainly
// into Qt's own item models and plain views. Each builds its models and an unshown window; the
// caller shows it (or puts it in its own window) and decides when it is destroyed, so that the
// teardown can fall outside the timed span.
//
// Each page's bare side builds the page's fixed widgets again from the page's form (bench/forms,
// FormReplica.h) in plain Qt widgets, the main frame around them included, and puts its data into
// the views the form names.
#pragma once

#include "FormReplica.h"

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
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DoorwardBench {

// The forms of the pages, each read once from the bench's resources (bench/forms) and kept.
inline const FormNode& PageForm(const QString& name)
{
    static std::map<QString, FormNode> forms;
    auto it = forms.find(name);
    if (it == forms.end()) {
        QFile file(QStringLiteral(":/forms/") + name + QStringLiteral(".form"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no form " + name.toStdString());
        it = forms.emplace(name, ParseForm(QString::fromUtf8(file.readAll()))).first;
    }
    return it->second;
}

// Every form read before a side's timed span: reading the text is no part of building a page.
inline void ReadPageForms()
{
    for (const char* name : {"schedule", "information", "advanced_config", "access_group", "intercom"})
        PageForm(QString::fromLatin1(name));
}

// A view's rows, or a combo box's items, that the form leaves to the data but nothing filled.
inline void CheckFilled(const FormWidgets& made)
{
    if (!made.unfilled.isEmpty())
        throw std::runtime_error("the form's views left unfilled: " + made.unfilled.join(',').toStdString());
}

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

// The intercom page: its form (the tabs: the video intercom with the organisation tree, the
// household search and table and the hidden call dialog; the dial log's table and paging footer;
// the notice composer with its list of sent notices), with what the page puts in at its open: the
// organisations in the tree, the first one current and its level opened; every household of the
// first organisation and those below it (its person's path and name, its device's name and address
// for a person bound to a device, "N/A" for one bound to a room), sorted by name; every call not
// cleared (its type, time, person, device and duration), the latest first; every notice not
// cleared by its subject.
struct BareIntercom {
    QStandardItemModel orgs;
    QStandardItemModel households;
    QSortFilterProxyModel sortedHouseholds;
    QStandardItemModel calls;
    QSortFilterProxyModel sortedCalls;
    QStandardItemModel sent;
    FormWidgets form;
    std::unique_ptr<QWidget> window;
};

inline std::unique_ptr<BareIntercom> BareIntercomPage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareIntercom>();
    const QString dialTable = QStringLiteral("m_pDialInfoWidget/QTreeView");
    bare->form = BuildForm(PageForm(QStringLiteral("intercom")), nullptr,
                           {QStringLiteral("m_ptvOrganization"), QStringLiteral("m_pTreeViewHousehold"), dialTable,
                            QStringLiteral("m_pTreeView")});
    CheckFilled(bare->form);
    bare->window.reset(bare->form.root);

    BareOrgTree(bare->orgs);
    if (auto* tree = bare->form.Find<QTreeView>(QStringLiteral("m_ptvOrganization"))) {
        tree->setModel(&bare->orgs);
        tree->setHeaderHidden(true);
        tree->expandToDepth(0);
        tree->resizeColumnToContents(0);
        tree->setCurrentIndex(bare->orgs.index(0, 0));
    }

    // The first organisation's households and those of every organisation below it.
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    std::vector<OrgnizationInfo> all;
    Keel::CSingleton<COrgnizationManager>::Instance()->GetAllOrgnizationInfos(all);
    std::vector<std::string> shown;
    if (!all.empty()) {
        shown.push_back(all.front().OrgID);
        std::vector<OrgnizationInfo> below;
        Keel::CSingleton<COrgnizationManager>::Instance()->GetAllSubOrgnizationInfo(all.front().OrgID, below);
        for (const OrgnizationInfo& org : below)
            shown.push_back(org.OrgID);
    }
    std::unordered_map<std::string, std::pair<QString, QString>> deviceTexts;
    std::vector<std::pair<QString, std::array<QString, 3>>> rows;
    for (const std::string& orgId : shown) {
        const std::string prefix = CPersonel::OrgChainPrefix(orgId);
        std::vector<CRefPtr<CPersonel>> persons;
        Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelsByOrgID(persons, orgId);
        for (const CRefPtr<CPersonel>& person : persons) {
            std::array<QString, 3> texts = {QString::fromStdString(prefix + person->GetPersonelName())};
            if (person->GetBindDeviceType() == 2) {
                auto it = deviceTexts.find(person->GetBindDeviceID());
                if (it == deviceTexts.end()) {
                    DeviceInfo info;
                    if (devices)
                        devices->GetDeviceInfo(info, person->GetBindDeviceID());
                    it = deviceTexts
                             .emplace(person->GetBindDeviceID(),
                                      std::make_pair(QString::fromStdString(info.mainInfo.strName),
                                                     QString::fromStdString(info.block.strIP)))
                             .first;
                }
                texts[1] = it->second.first;
                texts[2] = it->second.second;
            } else if (person->GetBindDeviceType() == 1) {
                texts[1] = texts[2] = QStringLiteral("N/A");
            }
            rows.emplace_back(QString::fromStdString(person->GetPersonelID()), std::move(texts));
        }
    }
    // Sorted before the model has them, so that the view's sort meets them in order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.second[0], b.second[0], Qt::CaseSensitive) < 0;
    });
    bare->households.setColumnCount(4);
    bare->households.setHorizontalHeaderLabels({QStringLiteral("Household Name"), QStringLiteral("Device Name"),
                                                QStringLiteral("IP"), QStringLiteral("Call Household")});
    bare->households.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < 3; ++c)
            bare->households.setItem(r, c, new QStandardItem(row.second[static_cast<size_t>(c)]));
        auto* call = new QStandardItem;
        call->setData(row.first, Qt::UserRole);
        bare->households.setItem(r, 3, call);
    }
    if (auto* table = bare->form.Find<QTreeView>(QStringLiteral("m_pTreeViewHousehold"))) {
        bare->sortedHouseholds.setSourceModel(&bare->households);
        table->setModel(&bare->sortedHouseholds);
        table->setRootIsDecorated(false);
        table->setSortingEnabled(true);
        table->sortByColumn(0, Qt::AscendingOrder);
        for (int c = 0; c < 3; ++c)
            table->setColumnWidth(c, 200);
        table->header()->setStretchLastSection(true);
    }

    // The calls not cleared, the latest first.
    std::vector<DialLogInfo> calls;
    Keel::CSingleton<CDialLogManager>::Instance()->GetAllDialLogs(calls);
    bare->calls.setColumnCount(7);
    bare->calls.setHorizontalHeaderLabels({QStringLiteral("Dial Type"), QStringLiteral("Start Time"),
                                           QStringLiteral("Orgnization Name"), QStringLiteral("Device Name"),
                                           QStringLiteral("Duration"), QStringLiteral("Operator"), QString()});
    for (const DialLogInfo& call : calls) {
        if (call.ClearFlag)
            continue;
        QList<QStandardItem*> row;
        auto* kind = new QStandardItem;
        kind->setData(call.DialType, Qt::UserRole);
        row << kind
            << new QStandardItem(
                   QString::fromLatin1(Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(call.OccurTime)).c_str()));
        const CRefPtr<CPersonel> person =
            Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(call.PersonID);
        row << new QStandardItem(person ? QString::fromStdString(person->GetFullPathName()) : QString());
        auto known = deviceTexts.find(call.DeviceGUIID);
        if (known == deviceTexts.end()) {
            DeviceInfo info;
            if (devices)
                devices->GetDeviceInfo(info, call.DeviceGUIID);
            known = deviceTexts
                        .emplace(call.DeviceGUIID, std::make_pair(QString::fromStdString(info.mainInfo.strName),
                                                                  QString::fromStdString(info.block.strIP)))
                        .first;
        }
        row << new QStandardItem(known->second.first) << new QStandardItem(QString::number(call.DurationTime));
        auto* id = new QStandardItem;
        id->setData(QString::fromUtf8(call.GUIID), Qt::UserRole);
        row << id << new QStandardItem;
        bare->calls.appendRow(row);
    }
    if (auto* table = bare->form.Find<QTreeView>(dialTable)) {
        bare->sortedCalls.setSourceModel(&bare->calls);
        table->setModel(&bare->sortedCalls);
        table->setRootIsDecorated(false);
        table->setSortingEnabled(true);
        table->sortByColumn(1, Qt::DescendingOrder);
    }

    // The composer's list of sent notices, each by its subject.
    std::vector<NoticeInfo> notices;
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance()->GetAllNotices(notices);
    bare->sent.setColumnCount(1);
    for (const NoticeInfo& notice : notices) {
        if (!notice.ClearFlag)
            bare->sent.appendRow(new QStandardItem(QString::fromStdString(notice.Subject)));
    }
    if (auto* list = bare->form.Find<QTreeView>(QStringLiteral("m_pTreeView"))) {
        list->setModel(&bare->sent);
        list->setHeaderHidden(true);
    }
    return bare;
}

// The access-group page: its form (the tool row, the group table and its paging footer), with
// every group's name, schedule template, members' names, doors and download status, sorted by
// name, in the form's table; beside it what the page holds while it lives: every card and every
// person by key, and the host's resource groups.
struct BareAccessGroup {
    QStandardItemModel groups;
    std::unordered_map<std::string_view, Doorward::CRefPtr<Doorward::CCard>> cards;
    std::unordered_map<std::string_view, Doorward::CRefPtr<Doorward::CPersonel>> persons;
    std::vector<orvane::IResourceGroup*> hostGroups;
    FormWidgets form;
    std::unique_ptr<QWidget> window;
};

inline std::unique_ptr<BareAccessGroup> BareAccessGroupPage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareAccessGroup>();
    const QString groupTable = QStringLiteral("m_pGroupTable/QTreeView");
    bare->form = BuildForm(PageForm(QStringLiteral("access_group")), nullptr, {groupTable});
    CheckFilled(bare->form);
    bare->window.reset(bare->form.root);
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
    const auto statusText = [](int status) {
        static const char* const kNames[] = {"Unkown Status", "Not Download", "Download Succeeded", "Download Failed",
                                             "Modify",        "Delete",       "Partial Succeeded",  "Exception"};
        return QString::fromLatin1(kNames[status < 0 || status > 7 ? 0 : status]);
    };
    std::vector<QStringList> rows;
    rows.reserve(groups.size());
    for (const CRefPtr<CAcessGroup>& group : groups) {
        const std::string planTemplate = group->GetPlanTemplate();
        auto plan = templates.find(planTemplate);
        if (plan == templates.end()) {
            TesselGUIToolkit::stuSchedule schedule;
            QString text;
            if (Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(planTemplate, schedule))
                text = schedule.nIndex == 1   ? QStringLiteral("Default Enable Schedule Template")
                       : schedule.nIndex == 2 ? QStringLiteral("Default Disable Schedule Template")
                                              : schedule.strName;
            plan = templates.emplace(planTemplate, text).first;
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
                    const bool found = hostGroups && hostGroups->GetGroupResourceInfo(door.DoorID, info);
                    known =
                        doorNames.emplace(door.DoorID, found ? QString::fromStdString(info.strName) : QString()).first;
                }
                if (!known->second.isNull())
                    doorTexts << known->second;
            } else {
                auto known = deviceNames.find(door.DeviceID);
                if (known == deviceNames.end()) {
                    DeviceInfo info;
                    const bool found = devices && devices->GetDeviceInfo(info, door.DeviceID);
                    known =
                        deviceNames
                            .emplace(door.DeviceID, found ? QString::fromStdString(info.mainInfo.strName) : QString())
                            .first;
                }
                if (!known->second.isNull())
                    doorTexts << known->second;
            }
        }
        rows.push_back({QString::fromStdString(group->GetGroupName()), plan->second, names.join(','),
                        doorTexts.join(','), QStringLiteral("Details"), statusText(group->GetDownloadStatus())});
    }
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    bare->groups.setColumnCount(6);
    bare->groups.setHorizontalHeaderLabels({QStringLiteral("Access Group Name"), QStringLiteral("Plan Template"),
                                            QStringLiteral("Personel"), QStringLiteral("Door"),
                                            QStringLiteral("Details"), QStringLiteral("Status")});
    bare->groups.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 6; ++c)
            bare->groups.setItem(r, c, new QStandardItem(rows[static_cast<size_t>(r)][c]));
    if (auto* table = bare->form.Find<QTreeView>(groupTable)) {
        table->setModel(&bare->groups);
        table->setRootIsDecorated(false);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->header()->setStretchLastSection(true);
    }
    return bare;
}

// The schedule page: its form (the three tabs, each a tree of records beside the record's editor:
// the week plan's name, remark and time grid, the holiday group's name, remark and holiday
// table, the template's name, remark, week plan choice, grid and holiday groups), with the week
// plans, holiday groups and templates by name in the form's trees, the week plans in the
// template's choice, and each day's segments in the grids (the first week plan's in the week
// plan editor, the first template's week plan's in the template editor).
struct BareSchedule {
    QStandardItemModel weekPlans;
    QStandardItemModel holidayGroups;
    QStandardItemModel holidayChoices;
    QStandardItemModel templates;
    FormWidgets form;
    std::unique_ptr<QWidget> window;
};

// One week plan's segments into a grid of seven day views (ScheduleDayView0 to 6 under `grid`).
inline void BareWeekGrid(const FormWidgets& form, const QString& grid, const TesselGUIToolkit::stuWeekData& plan)
{
    for (size_t day = 0; day < plan.vecDays.size(); ++day) {
        auto* view = form.Find<QGraphicsView>(grid + QStringLiteral("/ScheduleDayView") + QString::number(day));
        if (!view || !view->scene())
            continue;
        const QRectF area = view->scene()->sceneRect();
        for (const TesselGUIToolkit::ScheduleData& segment : plan.vecDays[day].vecSchedule) {
            const auto x = [&area](const QTime& t) {
                return area.left() + area.width() * t.msecsSinceStartOfDay() / 86400000.0;
            };
            const double left = x(segment.timeStart);
            const double right = x(segment.timeEnd);
            view->scene()->addRect(left, area.top(), right - left, area.height(), QPen(Qt::NoPen),
                                   QBrush(Qt::darkCyan));
        }
    }
}

inline std::unique_ptr<BareSchedule> BareSchedulePage()
{
    using namespace Doorward;
    auto bare = std::make_unique<BareSchedule>();
    QStringList days;
    for (int i = 0; i < 7; ++i)
        days << QStringLiteral("ScheduleDayView%1").arg(i);
    std::set<QString> data = {QStringLiteral("m_pGroupTreeView"), QStringLiteral("m_pComboBox")};
    for (const QString& day : days)
        data.insert(day);
    bare->form = BuildForm(PageForm(QStringLiteral("schedule")), nullptr, data);
    CheckFilled(bare->form);
    bare->window.reset(bare->form.root);

    const QVector<TesselGUIToolkit::stuWeekData> plans = Keel::CSingleton<CWeekPlanMgr>::Instance()->GetWeekPlanData();
    auto* planChoice = bare->form.Find<QComboBox>(QStringLiteral("m_pComboBox"));
    for (const TesselGUIToolkit::stuWeekData& plan : plans) {
        bare->weekPlans.appendRow(new QStandardItem(plan.strName));
        if (planChoice)
            planChoice->addItem(plan.strName, plan.strGuid);
    }
    for (const TesselGUIToolkit::HolidayGroupPair& group :
         Keel::CSingleton<CHolidayGroupMgr>::Instance()->GetHolidayGroupData()) {
        bare->holidayGroups.appendRow(new QStandardItem(group.first.strName));
        bare->holidayChoices.appendRow(new QStandardItem(group.first.strName));
    }
    const QVector<TesselGUIToolkit::stuSchedule> schedules =
        Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData();
    for (const TesselGUIToolkit::stuSchedule& schedule : schedules)
        bare->templates.appendRow(new QStandardItem(schedule.strName));
    const auto tree = [&bare](const char* owner) {
        return bare->form.Find<QTreeView>(QString::fromLatin1(owner) +
                                          QStringLiteral("/widget/groupBox/m_pGroupTreeView"));
    };
    const std::pair<const char*, QStandardItemModel*> trees[] = {
        {"m_pWeekGroupView", &bare->weekPlans},
        {"m_pGroupHolidayTreeView", &bare->holidayGroups},
        {"m_pHolidayGrpTree", &bare->holidayChoices},
        {"m_pGroupScheduleTreeView", &bare->templates},
    };
    for (const auto& [owner, model] : trees) {
        if (QTreeView* view = tree(owner))
            view->setModel(model);
    }
    if (!plans.isEmpty())
        BareWeekGrid(bare->form, QStringLiteral("m_pTimeSchedule"), plans.front());
    if (!schedules.isEmpty()) {
        for (const TesselGUIToolkit::stuWeekData& plan : plans) {
            if (plan.strGuid == schedules.front().strWeekPlanGuid) {
                BareWeekGrid(bare->form, QStringLiteral("m_pWeekTimeSchedule"), plan);
                if (planChoice)
                    planChoice->setCurrentIndex(planChoice->findData(plan.strGuid));
            }
        }
    }
    return bare;
}

// Which parts of each device a device tree shows below it.
struct BareDeviceNodes {
    bool doors = false;
    bool readers = false;
    bool alarmIns = false;
    bool alarmOuts = false;
    bool channelController = false;
};

// The host's access controllers by name into `model`, each with the parts `nodes` asks for below
// it (its doors, its readers, its alarm inputs as the device numbers them, its alarm outputs, its
// channel controller), read from the host's device manager.
inline void BareDeviceTree(QStandardItemModel& model, const BareDeviceNodes& nodes)
{
    using namespace Doorward;
    constexpr int kAccessControllerType = 102;
    constexpr int kMaxAlarmInNo = 64;
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!devices)
        return;
    std::vector<DeviceInfo> list;
    devices->GetDeviceList(list);
    for (const DeviceInfo& info : list) {
        if (info.iDeviceType != kAccessControllerType)
            continue;
        orvane::IAbstractZebDevice* device = devices->GetDevice(info.strDeviceGUID);
        if (!device)
            continue;
        auto* item = new QStandardItem(QString::fromStdString(info.mainInfo.strName));
        if (nodes.doors) {
            std::vector<DoorInfo> doors;
            devices->GetDeviceDoors(doors, info.strDeviceGUID);
            for (const DoorInfo& door : doors)
                item->appendRow(new QStandardItem(QString::fromStdString(door.strName)));
        }
        if (nodes.readers) {
            std::vector<CardReaderInfo> readers;
            devices->GetSubDevices(readers, info.strDeviceGUID);
            for (const CardReaderInfo& reader : readers)
                item->appendRow(new QStandardItem(QString::fromStdString(reader.strName)));
        }
        if (nodes.alarmIns) {
            AlarmInInfo input;
            for (int n = 0; n <= kMaxAlarmInNo; ++n) {
                if (device->GetAlarmInInfo(n, input))
                    item->appendRow(new QStandardItem(QString::fromStdString(input.strName)));
            }
        }
        if (nodes.alarmOuts) {
            std::vector<AlarmOutInfo> outputs;
            device->GetAlarmOutList(outputs);
            for (const AlarmOutInfo& output : outputs)
                item->appendRow(new QStandardItem(QString::fromStdString(output.strName)));
        }
        if (nodes.channelController && device->GetCapabilities().bChannelController)
            item->appendRow(new QStandardItem(QString::fromStdString(info.mainInfo.strName + " Channel Controller")));
        devices->ReleaseDevice(device);
        model.appendRow(item);
    }
}

// The information page: its form (the four tabs: the event search's condition form, card holder
// and identity card panels, result table and paging footer, the three intercom logs' query forms
// and tables, the hidden waiting and playback dialogs), with its choices at its open: the host's
// access controllers (alone for the devices' events, and with their doors, readers and alarm
// inputs for the module's), the event types of the module and of the devices (each kind with its
// types below it) and the organisations; the module's events' devices and types and the
// organisations in the condition form's combo boxes.
struct BareInformation {
    QStandardItemModel devices;
    QStandardItemModel deviceParts;
    QStandardItemModel localTypes;
    QStandardItemModel remoteTypes;
    QStandardItemModel orgs;
    FormWidgets form;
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
    BareDeviceTree(bare->devices, {});
    BareDeviceNodes localParts;
    localParts.doors = localParts.readers = localParts.alarmIns = true;
    BareDeviceTree(bare->deviceParts, localParts);
    const CACSAlarmDataConvert* local = Keel::CSingleton<CACSAlarmDataConvert>::Instance();
    BareEventTypes(bare->localTypes, local->GetCategoryTable(),
                   [local](int kind) -> const EventTextMap& { return local->GetTextTable(kind); });
    const CDeviceAlarmDataConvert* remote = Keel::CSingleton<CDeviceAlarmDataConvert>::Instance();
    BareEventTypes(bare->remoteTypes, remote->GetMajorTypeTable(),
                   [remote](int kind) -> const EventTextMap& { return remote->GetTextTable(kind); });
    BareOrgTree(bare->orgs);
    const std::pair<const char*, QStandardItemModel*> choices[] = {
        {"m_pDeviceComboBox", &bare->deviceParts},
        {"m_pEventTypeComboBox", &bare->localTypes},
        {"m_pOrgComboBox", &bare->orgs},
    };
    std::set<QString> data;
    for (const auto& choice : choices)
        data.insert(QString::fromLatin1(choice.first));
    bare->form = BuildForm(PageForm(QStringLiteral("information")), nullptr, data);
    CheckFilled(bare->form);
    bare->window.reset(bare->form.root);
    for (const auto& [name, model] : choices) {
        if (auto* box = bare->form.Find<QComboBox>(QString::fromLatin1(name))) {
            box->setModel(model);
            // The device and organisation choices open with none chosen, the types with "All".
            box->setCurrentIndex(model == &bare->localTypes ? 0 : -1);
        }
    }
    return bare;
}

// The advanced configuration page: its form (the fixed tabs: door parameters with their stacked
// forms for controller, door, reader, device and the rest, reader authentication with its modes
// and week grid, multiple authentication with its group tables; the "Add" tab), each fixed tab's
// tree of the host's access controllers filled from the host: with their doors, readers, alarm
// inputs and outputs and channel controllers for the door parameters, with their readers for the
// reader authentication, alone for the multiple authentication.
struct BareAdvancedConfig {
    QStandardItemModel trees[3];
    FormWidgets form;
    std::unique_ptr<QWidget> window;
};

inline std::unique_ptr<BareAdvancedConfig> BareAdvancedConfigPage()
{
    auto bare = std::make_unique<BareAdvancedConfig>();
    bare->form = BuildForm(PageForm(QStringLiteral("advanced_config")), nullptr, {QStringLiteral("m_pDeviceTreeView")});
    CheckFilled(bare->form);
    bare->window.reset(bare->form.root);
    BareDeviceNodes nodes[3];
    nodes[0].doors = nodes[0].readers = nodes[0].alarmIns = nodes[0].alarmOuts = nodes[0].channelController = true;
    nodes[1].readers = true;
    const std::vector<QWidget*> views = bare->form.FindAll(QStringLiteral("m_pDeviceTreeView"));
    for (size_t i = 0; i < std::size(bare->trees); ++i) {
        BareDeviceTree(bare->trees[i], nodes[i]);
        if (auto* view = i < views.size() ? qobject_cast<QTreeView*>(views[i]) : nullptr)
            view->setModel(&bare->trees[i]);
    }
    return bare;
}

} // namespace DoorwardBench
