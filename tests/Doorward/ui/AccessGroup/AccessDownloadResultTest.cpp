#include "ui/AccessGroup/AccessDownloadResult.h"

#include "../../logical/NetWork/DownloadTestSupport.h"
#include "GuiTestMode.h"

#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

class AccessDownloadResultTest : public DoorwardTest::CDownloadTest {
protected:
    void SetUp() override
    {
        CDownloadTest::SetUp();
        DoorwardTest::StartGuiTestMode(10000);
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        T::Reset();
        CDownloadTest::TearDown();
    }
    void Deliver()
    {
        Settle();
        QCoreApplication::processEvents();
    }
    static CDoorAccessDownloadMgrObserver::Param Result(const std::string& group, const char* device, int state,
                                                        int code)
    {
        CDoorAccessDownloadMgrObserver::Param p;
        p.iKind = 1;
        p.iState = state;
        p.iResultCode = code;
        p.strGroupGUID = group;
        p.strDeviceGUID = device;
        return p;
    }
    // The result and remark cells of the group's device row.
    static std::pair<QString, QString> Cells(CAccessDownloadResult& dialog, int device)
    {
        QStandardItem* group = dialog.StatusModel()->item(0);
        return {group->child(device, 2)->text(), group->child(device, 3)->text()};
    }
};

} // namespace

TEST_F(AccessDownloadResultTest, AWholeDownloadAgainstTheSiteFinishesWithItsResults)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group, "unknown"});
    ASSERT_EQ(dialog.StatusModel()->rowCount(), 1);
    ASSERT_EQ(dialog.StatusModel()->item(0)->rowCount(), 1);
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Deliver();
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_TRUE(dialog.AllDevicesSucceeded());
    EXPECT_EQ(dialog.Percent(), 100);
    EXPECT_EQ(Cells(dialog, 0).first, QStringLiteral("Download Succeeded"));
    EXPECT_EQ(Cells(dialog, 0).second, QString());
}

TEST_F(AccessDownloadResultTest, ResultsCountOncePerDeviceAndALaterOfflineNoticeChangesNothing)
{
    AddCard(1);
    LoadStores({1});
    ASSERT_TRUE(Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->AddDevice("dev-S", false));
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    ASSERT_EQ(dialog.StatusModel()->item(0)->rowCount(), 2);
    dialog.OnNotify(Result(m_group, "dev-A", 0, 0));
    dialog.OnNotify(Result(m_group, "dev-A", 3, 3));
    Deliver();
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_EQ(Cells(dialog, 0).first, QStringLiteral("Download Succeeded"));

    dialog.OnNotify(Result(m_group, "dev-S", 1, 6));
    Deliver();
    EXPECT_TRUE(dialog.IsFinished());
    // An earlier device's failure is not hidden by the order of the results.
    EXPECT_FALSE(dialog.AllDevicesSucceeded());
    EXPECT_EQ(Cells(dialog, 1).first, QStringLiteral("Download Failed"));
    EXPECT_EQ(Cells(dialog, 1).second, QStringLiteral("Not Download.Plan Template Data Error"));
}

TEST_F(AccessDownloadResultTest, TextsOfResultsAndErrorCodes)
{
    struct Row {
        const char* name;
        int result;
        int code;
        const char* text;
        const char* remark;
    };
    const Row rows[] = {
        {"success has no remark", 0, 3, "Download Succeeded", ""},
        {"partial", 2, 1, "Partial Succeeded", "Download Card Permission Failed"},
        {"offline", 3, 3, "Device is offline", "Not Download.Device is offline or not exist"},
        {"no cards", 1, 4, "Download Failed", "Not Download.No Cards Need to Download"},
        {"face full", 1, 10, "Download Failed", "Device Face Data Full"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CAccessDownloadResult::ResultText(row.result), QString::fromLatin1(row.text)) << row.name;
        EXPECT_EQ(CAccessDownloadResult::RemarkText(row.result, row.code), QString::fromLatin1(row.remark)) << row.name;
    }
}

TEST_F(AccessDownloadResultTest, ClosingARunningDownloadAsksAndStopsItsDevices)
{
    AddCard(1);
    LoadStores({1});
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    int runs = 0;
    T::SetExecHandler([&](QDialog* d) {
        ++runs;
        T::ScriptAnswers({0});
        T::ClickCancel(d);
        EXPECT_TRUE(d->isVisible());
        T::ScriptAnswers({1});
        T::ClickCancel(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(T::Messages().size(), 2u);
    EXPECT_EQ(T::Messages()[0].title, QStringLiteral("Information"));
    Settle();
    Site::XmlNode stop;
    EXPECT_TRUE(Site().LastDocument("dev-A", 3003, stop));
}
