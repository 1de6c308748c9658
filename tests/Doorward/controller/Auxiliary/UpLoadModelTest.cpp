#include "controller/Auxiliary/UpLoadModel.h"

#include "AccessDBTestSupport.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Testing.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

class UpLoadModelTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        Keel::Testing::ResetSingleton<CBlackListResultMgr>();
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        Keel::Testing::ResetSingleton<CBlackListResultMgr>();
        CAccessDBTest::TearDown();
    }
    std::string AddPerson(const std::string& name, const std::string& card)
    {
        BlackListPersonalInfo p;
        p.PersonalName = name;
        p.VirtualCardNo = card;
        p.PhotoContent = "FFD8FFE0";
        bool ok = false;
        const std::string id = Keel::CSingleton<CBlackListMgr>::Instance()->AddBlackListInfo(p, ok);
        EXPECT_TRUE(ok);
        return id;
    }
    void AddResult(const std::string& person, const std::string& device, int result, int64_t time)
    {
        BlackListUpLoadResult r;
        r.PersonalInfoGUID = person;
        r.DeviceGUID = device;
        r.UpLoadResult = result;
        r.UpLoadTime = time;
        bool ok = false;
        Keel::CSingleton<CBlackListResultMgr>::Instance()->AddUpLoadResult(r, ok);
        EXPECT_TRUE(ok);
    }
    static void Settle()
    {
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    static QStringList Rows(const CUpLoadModel& model)
    {
        QStringList rows;
        for (int r = 0; r < model.rowCount(); ++r)
            rows << model.index(r, 0).data().toString() + "@" +
                        model.index(r, 0).data(CUpLoadModel::kDeviceRole).toString() + ":" +
                        model.index(r, 2).data().toString();
        return rows;
    }
};

} // namespace

TEST_F(UpLoadModelTest, LoadsNewestFirstAndFollowsNotices)
{
    const std::string ann = AddPerson("Ann", "V1");
    const std::string bob = AddPerson("Bob", "V2");
    AddResult(ann, "D1", 3, 100);
    AddResult(bob, "D1", 2, 200);
    AddResult("gone-person", "D1", 3, 300);
    AddResult(ann, "D2", 1, 400);
    Settle();
    CUpLoadModel model;
    EXPECT_EQ((QStringList{"Ann@D2:UpLoad Handing", "Bob@D1:UpLoad Failed", "Ann@D1:UpLoad Success"}), Rows(model))
        << "a result whose person is gone gives no row";

    CBlackListResultMgr* results = Keel::CSingleton<CBlackListResultMgr>::Instance();
    BlackListUpLoadResult changed;
    changed.PersonalInfoGUID = bob;
    changed.DeviceGUID = "D1";
    changed.UpLoadResult = 3;
    bool ok = false;
    results->ModifyUpLoadResult(changed, ok);
    ASSERT_TRUE(ok);
    Settle();
    EXPECT_EQ((QStringList{"Ann@D2:UpLoad Handing", "Bob@D1:UpLoad Success", "Ann@D1:UpLoad Success"}), Rows(model));

    AddResult(bob, "D2", 0, 500);
    Settle();
    EXPECT_EQ(QString("Bob@D2:UpLoad Invalid"), Rows(model).first());

    results->RemoveResultsByDeviceGUID("D1", ok);
    ASSERT_TRUE(ok);
    Settle();
    EXPECT_EQ((QStringList{"Bob@D2:UpLoad Invalid", "Ann@D2:UpLoad Handing"}), Rows(model));
    results->RemoveResultsByPersonelGUID(ann, ok);
    ASSERT_TRUE(ok);
    Settle();
    EXPECT_EQ((QStringList{"Bob@D2:UpLoad Invalid"}), Rows(model));

    BlackListPersonalInfo renamed;
    bool found = false;
    Keel::CSingleton<CBlackListMgr>::Instance()->GetBlackListInfo(renamed, bob, found);
    ASSERT_TRUE(found);
    renamed.PersonalName = "Robert";
    Keel::CSingleton<CBlackListMgr>::Instance()->ModifyBlackListInfo(renamed, ok);
    ASSERT_TRUE(ok);
    Settle();
    EXPECT_EQ((QStringList{"Robert@D2:UpLoad Invalid"}), Rows(model));
    EXPECT_EQ(QString(), CUpLoadModel::GetUpLoadResultText(4));
}

TEST_F(UpLoadModelTest, APairStoredTwiceLeavesNoRowAfterItsRemoval)
{
    const std::string ann = AddPerson("Ann", "V1");
    const std::string bob = AddPerson("Bob", "V2");
    // Older builds stored a pair once per mention in a device reply.
    AddResult(ann, "D1", 3, 100);
    AddResult(ann, "D1", 3, 200);
    AddResult(bob, "D1", 3, 300);
    Settle();
    CUpLoadModel model;
    ASSERT_EQ(3, model.rowCount());
    bool ok = false;
    Keel::CSingleton<CBlackListResultMgr>::Instance()->DeleteUpLoadResults("D1", {ann}, ok);
    ASSERT_TRUE(ok);
    Settle();
    EXPECT_EQ((QStringList{"Bob@D1:UpLoad Success"}), Rows(model)) << "no stale success of Ann stays";
}
