#include "ModuleStartSupport.h"

#include "logical/HostPointerHolder.h"
#include "controller/DBOperation/DBVersionUpgrader.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Database/DataBaseOperator.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingUtil.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/HostNotifyThread.h"
#include "Viewhub/PublicClientController.h"

#include "Rowvault/SQLite3Conn.h"

#include <QDir>

#include <gtest/gtest.h>

namespace DoorwardTest {

namespace {
using Controllers = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;
using Doorward::DBSessionUtil::CopyFixedText;
const int kHostGroup = 1;
} // namespace

namespace Seed {

void Group(const std::string& id, int downloadStatus, const std::string& planTemplate)
{
    ASSERT_TRUE(Doorward::AccessGroupSession::AddAccessGroup(id, "group " + id, planTemplate, "", ""));
    ASSERT_TRUE(Doorward::AccessGroupSession::ModifyDownloadStatus(downloadStatus, id));
}

void Member(const std::string& group, const std::string& person)
{
    ASSERT_TRUE(Doorward::AccessGroupPersonelSession::AddAccessGroupPersonel(person, group));
}

void Card(const std::string& card, const std::string& holder, const std::string& cardNo)
{
    Doorward::CardInfo info;
    CopyFixedText(info.CardID, card);
    CopyFixedText(info.CardHolderID, holder);
    CopyFixedText(info.CardNo, cardNo);
    ASSERT_TRUE(Doorward::CardTableSession::AddCard(info));
}

void Door(const std::string& group, const std::string& device, int doorId)
{
    Doorward::AccessGroupObjectInfo object;
    CopyFixedText(object.AccessGroupID, group);
    CopyFixedText(object.DeviceID, device);
    object.DoorID = doorId;
    object.ObjectType = 1;
    ASSERT_TRUE(Doorward::AccessGroupObjectSession::AddAccessGroupObject(object));
}

void WholeDevice(const std::string& group, const std::string& device)
{
    Doorward::AccessGroupObjectInfo object;
    CopyFixedText(object.AccessGroupID, group);
    CopyFixedText(object.DeviceID, device);
    object.DoorID = -1;
    object.ObjectType = 2;
    ASSERT_TRUE(Doorward::AccessGroupObjectSession::AddAccessGroupObject(object));
}

void Orgnization(const std::string& id, const std::string& parent, const std::string& name, int number)
{
    Doorward::OrgnizationRecord record;
    CopyFixedText(record.OrgID, id);
    CopyFixedText(record.OrgParentID, parent);
    CopyFixedText(record.OrgName, name);
    record.OrgLevel = parent.empty() ? 1 : 2;
    record.ID = number;
    ASSERT_TRUE(Doorward::OrgnizationSession::AddOrgnization(record));
}

void Person(const std::string& id, const std::string& org, int orgNumber)
{
    Doorward::PersonelInfo info;
    CopyFixedText(info.PersonelID, id);
    CopyFixedText(info.PersonelOrgID, org);
    CopyFixedText(info.PersonelName, "person " + id);
    info.ORGID = orgNumber;
    ASSERT_TRUE(Doorward::PersonelSession::AddPersonel(info));
}

} // namespace Seed

void CModuleStartTest::ResetModuleSingletons()
{
    // Nothing may be delivering while a store goes.
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle());
    EXPECT_TRUE(Viewhub::test::FlushNotifications());
    Keel::Testing::ResetSingleton<Doorward::CAcessGroupManager>();
    Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
    Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
    Keel::Testing::ResetSingleton<Doorward::CCardManager>();
    Keel::Testing::ResetSingleton<Doorward::CHolidayGroupMgr>();
    Keel::Testing::ResetSingleton<Doorward::CSchedulePublicMgr>();
    Keel::Testing::ResetSingleton<Doorward::CWeekPlanMgr>();
    Keel::Testing::ResetSingleton<Doorward::CDBVersionUpgrader>();
    Keel::Testing::ResetSingleton<Doorward::CDataBaseOperator>();
    Keel::Testing::ResetSingleton<Doorward::CDatabaseEventQueryOperate>();
    Keel::Testing::ResetSingleton<Doorward::CEventDBConn>();
    Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
    Keel::Testing::ResetSingleton<Doorward::CHostPointerHolder>();
}

void CModuleStartTest::SetUp()
{
    m_pKeys.reset(new CDBKeys(kKey, ""));
    Keel::Testing::ResetUtilHooks();
    ResetModuleSingletons();
    m_pLog.reset(new Keel::Testing::LogCapture());
    Controllers::CreateInstance(nullptr);
    m_strDir = m_home.PathUtf8();
    NewPlugin();
}

void CModuleStartTest::NewPlugin()
{
    m_pPlugin.reset(new Doorward::CDoorward());
    // The module keeps both as opaque pointers to the host's interfaces.
    m_pPlugin->SetGroupManager(static_cast<orvane::IGroupManager*>(&m_groups));
    m_pPlugin->SetHostInterface4(static_cast<orvane::IClientConfigSource*>(&m_config));
}

void CModuleStartTest::UseFreshFolder(const std::string& name)
{
    m_pPlugin->Uninit();
    m_pPlugin.reset();
    ResetModuleSingletons();
    m_strDir = m_home.PathUtf8() + name + "/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_strDir)));
    Keel::Testing::SetExeDir(m_strDir);
    NewPlugin();
}

void CModuleStartTest::TearDown()
{
    m_pPlugin->Uninit();
    m_pPlugin.reset();
    ResetModuleSingletons();
    Controllers::DestroyInstance();
    m_pLog.reset();
    Keel::Testing::ResetUtilHooks();
    m_pKeys.reset();
}

CPublicClientController& CModuleStartTest::Controller()
{
    return *Controllers::Instance();
}

void CModuleStartTest::MakeMaintainFolder()
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_strDir) + "maintain"));
}

void CModuleStartTest::MakeOldDB(const std::string& version, const std::function<void()>& writes)
{
    MakeDB(Live(), kKey, "Doorward", version);
    if (writes) {
        Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
        writes();
        Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
    }
    ASSERT_EQ(version, Value("SELECT Value FROM Unit WHERE Key = 'version'"));
}

void CModuleStartTest::AddHostDoor(int doorId, int doorNo, const std::string& device)
{
    std::vector<GroupResourceInfo> doors;
    if (!m_groups.GetGroupResources(kHostGroup, doors)) {
        ASSERT_TRUE(m_groups.AddGroup(kHostGroup, "Site"));
    }
    GroupResourceInfo door;
    door.iDoorID = doorId;
    door.iDoorNo = doorNo;
    door.strDeviceGUID = device;
    door.strName = "Door " + std::to_string(doorNo);
    ASSERT_TRUE(m_groups.AddDoorResource(kHostGroup, door));
}

void CModuleStartTest::Exec(const std::string& sql) const
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(Live(), true, kKey);
    conn.Execute(sql);
}

std::string CModuleStartTest::Value(const std::string& sql) const
{
    return ValueOf(Live(), kKey, sql);
}

std::vector<std::string> CModuleStartTest::Rows(const std::string& sql) const
{
    return RowsOf(Live(), kKey, sql);
}

std::vector<std::string> CModuleStartTest::Failures() const
{
    std::vector<std::string> texts;
    for (const auto& entry : m_pLog->Entries()) {
        if (entry.logger == "ACC" &&
            (entry.level == Keel::details::LogLevel::Error || entry.level == Keel::details::LogLevel::Fatal))
            texts.push_back(entry.text);
    }
    return texts;
}

} // namespace DoorwardTest
