#include "DownloadTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "Site/DeviceStore.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include <gtest/gtest.h>

namespace DoorwardTest {

void CDownloadNotices::OnNotify(const Param& param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_params.push_back(param);
}

std::vector<CDownloadNotices::Param> CDownloadNotices::Of(int kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Param> out;
    for (const Param& p : m_params) {
        if (p.iKind == kind)
            out.push_back(p);
    }
    return out;
}

void CDownloadNotices::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_params.clear();
}

namespace {

void ResetModule()
{
    Keel::CMessageLoopForNotify::Instance()->Resume();
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
    Keel::Testing::ResetSingleton<Doorward::CDoorAccessDownloadMgr>();
    Keel::Testing::ResetSingleton<Doorward::CHolidayGroupMgr>();
    Keel::Testing::ResetSingleton<Doorward::CSchedulePublicMgr>();
    Keel::Testing::ResetSingleton<Doorward::CWeekPlanMgr>();
    Keel::Testing::ResetSingleton<Doorward::CAcessGroupManager>();
    Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
    Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
    Keel::Testing::ResetSingleton<Doorward::CCardManager>();
    // The face files are found by a scan of the data folder, which is new for every test.
    Keel::Testing::ResetSingleton<Doorward::CFaceDBManager>();
}

} // namespace

void CDownloadTest::SetUp()
{
    CAccessDBTest::SetUp();
    ResetModule();
    m_layout.name = "test";
    Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
    Site::AddDoors(a, 2);
    Site::DeviceLayout s = Site::MakeDevice("dev-S", "Door Station", "DoorStation");
    Site::AddDoors(s, 1);
    m_layout.devices = {a, s};
    Site().Reset();
    Site().Load(m_layout);
    m_devices.reset(new Viewhub::CSiteDeviceManager);
    m_groups.reset(new Viewhub::CGroupManager);
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    Doorward::CHostPointerHolder::Instance()->SetGroupManager(static_cast<orvane::IGroupManager*>(m_groups.get()));
}

void CDownloadTest::TearDown()
{
    Mgr().UnregisterObserver(&m_notices);
    Site::DeviceStore::Testing::FailWrites(0);
    EXPECT_TRUE(Site().WaitIdle());
    ResetModule();
    Site().Reset();
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    Doorward::CHostPointerHolder::Instance()->SetGroupManager(nullptr);
    EXPECT_EQ(m_devices->GetLiveDeviceCount(), 0);
    EXPECT_EQ(m_devices->GetBadReleaseCount(), 0);
    m_devices.reset();
    m_groups.reset();
    CAccessDBTest::TearDown();
}

void CDownloadTest::AddCard(int n, bool bindFace, int fingers)
{
    const std::string person = "p-" + std::to_string(n);
    Doorward::PersonelInfo p;
    Doorward::DBSessionUtil::CopyFixedText(p.PersonelID, person.c_str());
    Doorward::DBSessionUtil::CopyFixedText(p.PersonelName, ("Person " + std::to_string(n)).c_str());
    Doorward::DBSessionUtil::CopyFixedText(p.PersonelCode, ("E" + std::to_string(n)).c_str());
    ASSERT_TRUE(Doorward::PersonelSession::AddPersonel(p));
    Doorward::CardInfo c;
    Doorward::DBSessionUtil::CopyFixedText(c.CardID, ("c-" + std::to_string(n)).c_str());
    Doorward::DBSessionUtil::CopyFixedText(c.CardHolderID, person.c_str());
    Doorward::DBSessionUtil::CopyFixedText(c.CardNo, std::to_string(n).c_str());
    Doorward::DBSessionUtil::CopyFixedText(c.CardPassword, ("pw" + std::to_string(n)).c_str());
    // Local times, so the documents print the same in every zone the tests run under.
    c.EffectiveDate = Keel::TimeUtil::StrDatetime2TimeT("2023-11-15 06:13:20");
    c.ExpireDate = Keel::TimeUtil::StrDatetime2TimeT("2030-03-18 01:46:40");
    c.BindFace = bindFace;
    c.Fingers = fingers;
    ASSERT_TRUE(Doorward::CardTableSession::AddCard(c));
}

void CDownloadTest::AddRow(int n, const std::string& device, int doorMask, int downStatus, int removeFlag,
                           const std::string& group)
{
    const std::string g = group.empty() ? m_group : group;
    Doorward::CardStatusInfo info;
    info.CardGuid = "c-" + std::to_string(n);
    info.CardNo = std::to_string(n);
    info.DownStatus = removeFlag == 1 ? Doorward::kCardRemove : downStatus;
    info.FingerDownStatus = downStatus;
    info.FaceDownStatus = downStatus;
    info.PlanIndex = 1;
    info.DoorRight[0] = static_cast<uint32_t>(doorMask);
    ASSERT_TRUE(Doorward::CardStatusTableSession::AddCardStatus(g, device, info));
}

void CDownloadTest::AddRemovalRows(int from, int to)
{
    ASSERT_TRUE(Doorward::CardStatusTableSession::BeginTransaction());
    for (int n = from; n < to; ++n)
        AddRow(n, "dev-A", 0x1, 0, 1);
    ASSERT_TRUE(Doorward::CardStatusTableSession::CommitTransaction());
}

void CDownloadTest::LoadStores(const std::vector<int>& persons)
{
    Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CPersonelManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CWeekPlanMgr>::Instance()->Init();
    Keel::CSingleton<Doorward::CHolidayGroupMgr>::Instance()->Init();
    Keel::CSingleton<Doorward::CSchedulePublicMgr>::Instance()->Init();
    Doorward::CAcessGroupManager* groups = Keel::CSingleton<Doorward::CAcessGroupManager>::Instance();
    Doorward::CRefPtr<Doorward::CAcessGroup> g = groups->AddAcessGroup("Group 1", "", "", "", false);
    ASSERT_TRUE(g);
    m_group = g->GetAcessGroupID();
    ASSERT_TRUE(g->AddDoor(101, "dev-A", true));
    for (int n : persons)
        ASSERT_TRUE(g->AddPersonel("p-" + std::to_string(n), false, true));
    GroupResourceInfo door;
    door.iDoorID = 101;
    door.iDoorNo = 1;
    door.strName = "Door 1";
    door.strDeviceGUID = "dev-A";
    ASSERT_TRUE(m_groups->AddGroup(1, "site group"));
    ASSERT_TRUE(m_groups->AddDoorResource(1, door));
    Mgr().RegisterObserver(&m_notices);
}

void CDownloadTest::Settle()
{
    ASSERT_TRUE(Site().WaitIdle());
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
}

int CDownloadTest::RowStatus(int n, const std::string& device, const char* column, const std::string& group)
{
    Rowvault::CSQLite3Recordset rs;
    const std::string sql = std::string("SELECT ") + column +
                            " FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?";
    if (!Raw().Query(sql, {"c-" + std::to_string(n), device, group.empty() ? m_group : group}, rs) || rs.IsEOF())
        return -100; // no row
    return rs.GetInt(0);
}

} // namespace DoorwardTest
