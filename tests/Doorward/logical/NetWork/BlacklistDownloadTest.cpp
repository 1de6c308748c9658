#include "DownloadTestSupport.h"

#include "Gantry/GantryBlacklist.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"
#include "logical/NetWork/BlacklistDownloadMgr.h"
#include "Site/DeviceStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Doorward::CBlacklistDownloadMgr;
using DoorwardTest::CDownloadTest;
using Notice = Doorward::CBlacklistDownloadMgrObserver::Param;

class CBlacklistNotices : public DoorwardTest::CKeptNotices<Doorward::CBlacklistDownloadMgrObserver> {
public:
    // Each notice as "kind,code,progress,result,device".
    std::vector<std::string> Take()
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        std::vector<std::string> out;
        for (const Param& p : All())
            out.push_back(std::to_string(p.iKind) + "," + std::to_string(p.iCode) + "," + std::to_string(p.iProgress) +
                          "," + std::to_string(p.iResult) + "," + p.strDevice);
        Clear();
        return out;
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compared byte for byte with its golden file, the picture paths standing as "PATH".
// DOORWARD_UPDATE_GOLDEN=1 writes the files.
void ExpectGolden(const std::string& text, const std::string& name)
{
    const std::string path = std::string(DOORWARD_TEST_DATA_DIR) + "/gantry/documents/" + name;
    const std::string normal = QString::fromStdString(text)
                                   .replace(QRegularExpression("picData=\"[^\"]+\""), "picData=\"PATH\"")
                                   .toStdString();
    if (qEnvironmentVariableIsSet("DOORWARD_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << normal;
        return;
    }
    EXPECT_EQ(normal, ReadFile(path)) << name;
}

class BlacklistDownloadTest : public CDownloadTest {
protected:
    void SetUp() override
    {
        CDownloadTest::SetUp();
        Keel::Testing::ResetSingleton<Doorward::CBlackListMgr>();
        Keel::Testing::ResetSingleton<Doorward::CBlackListResultMgr>();
        Keel::Testing::ResetSingleton<CBlacklistDownloadMgr>();
        Gantry::Testing::ResetBlacklists();
        LoadStores({});
        Mgr2().RegisterObserver(&m_notices);
    }
    void TearDown() override
    {
        Mgr2().SyncUnregisterObserver(&m_notices);
        EXPECT_TRUE(Site().WaitIdle());
        Keel::Testing::ResetSingleton<CBlacklistDownloadMgr>();
        Keel::Testing::ResetSingleton<Doorward::CBlackListResultMgr>();
        Keel::Testing::ResetSingleton<Doorward::CBlackListMgr>();
        Gantry::Testing::ResetBlacklists();
        CDownloadTest::TearDown();
    }
    CBlacklistDownloadMgr& Mgr2() { return *CBlacklistDownloadMgr::Instance(); }
    Doorward::CBlackListResultMgr& Results() { return *Keel::CSingleton<Doorward::CBlackListResultMgr>::Instance(); }
    void AddPerson(const std::string& id, const std::string& card, const std::string& name, int sex = 1)
    {
        Doorward::BlackListPersonalInfo p;
        p.IDPersonalInfo = id;
        p.PersonalName = name;
        p.VirtualCardNo = card;
        p.Sex = sex;
        p.PhotoContent = "FFD8ffE0a"; // an odd last digit is left over
        bool ok = false;
        Keel::CSingleton<Doorward::CBlackListMgr>::Instance()->AddBlackListInfo(p, ok);
        ASSERT_TRUE(ok);
    }
    std::string Folder() { return Mgr2().GetTempPicPath(); }
    // A restart of the site on a data folder, once its work is done: its stop writes what is
    // unsaved, then it reads its devices back.
    void RestartOn(const QTemporaryDir& data)
    {
        if (m_spec.devices.empty())
            m_spec.devices = Site().Devices();
        ASSERT_TRUE(Site().WaitIdle());
        Site().Reset();
        Site().Load(m_spec, data.path().toStdString());
    }
    Site::SiteLayout m_spec;
    // The stored rows and the kept results, each as sorted "person@device=result" texts.
    std::vector<std::string> TableRows()
    {
        Rowvault::CSQLite3Recordset rs;
        EXPECT_TRUE(Raw().Query("SELECT PersonalInfoGUID, DeviceGUID, UpLoadResult FROM ACCBlackListUpLoadResult", rs));
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.Next())
            out.push_back(rs.GetString(0) + "@" + rs.GetString(1) + "=" + std::to_string(rs.GetInt(2)));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> KeptResults()
    {
        std::vector<Doorward::BlackListUpLoadResult> all;
        Results().GetAllUpLoadResults(all);
        std::vector<std::string> out;
        for (const auto& r : all)
            out.push_back(r.PersonalInfoGUID + "@" + r.DeviceGUID + "=" + std::to_string(r.UpLoadResult));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Memory holds what the table holds, and so does a manager built afresh from the table.
    void ExpectStoredAndKept(const std::vector<std::string>& expected, const std::string& step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(TableRows(), expected);
        EXPECT_EQ(KeptResults(), expected);
        Keel::Testing::ResetSingleton<Doorward::CBlackListResultMgr>();
        Results().LoadUpLoadResults();
        EXPECT_EQ(KeptResults(), expected) << "after a restart";
    }
    static std::string ResultReply(const std::vector<std::string>& succeeded, const std::vector<std::string>& failed)
    {
        std::string xml = "<table><params configCmd=\"4227\"/><data><result indexCode=\"dev-A\" clearStatus=\"0\" "
                          "resultStatus=\"0\"/><succeedData>";
        for (const std::string& id : succeeded)
            xml += "<succeed id=\"" + id + "\"/>";
        xml += "</succeedData><failedData>";
        for (const std::string& id : failed)
            xml += "<failed id=\"" + id + "\"/>";
        return xml + "</failedData></data></table>";
    }
    CBlacklistNotices m_notices;
};

TEST_F(BlacklistDownloadTest, WholeAndParticularUploads)
{
    AddPerson("p1", "9001", "Anna");
    AddPerson("p2", "9002", "Bo", 2);
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A", ""}, {"p1", "p2"}, false, false));
    Settle();
    ExpectGolden(Site().LastDocumentText("dev-A", 4222), "blacklist-4222.xml");
    const auto held = Gantry::Testing::BlacklistOf("dev-A");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held.at("p1").picture, std::string("\xFF\xD8\xFF\xE0", 4));
    EXPECT_EQ(held.at("p2").cardNo, "9002");
    EXPECT_EQ(Results().GetUpLoadResult("p1", "dev-A"), Doorward::kBlackListUpLoadSucceeded);
    EXPECT_EQ(m_notices.Take(), (std::vector<std::string>{"0,0,100,0,dev-A", "1,0,0,0,dev-A"}));

    // A particular upload sends only what the device lacks; nothing lacking: code 6.
    AddPerson("p3", "9003", "Cy");
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1", "p2", "p3"}, true, false));
    Settle();
    ExpectGolden(Site().LastDocumentText("dev-A", 4223), "blacklist-4223.xml");
    EXPECT_EQ(Gantry::Testing::BlacklistOf("dev-A").size(), 3u);
    m_notices.Take();
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1", "p3"}, true, false));
    Settle();
    EXPECT_EQ(m_notices.Take(), (std::vector<std::string>{"1,6,0,1,dev-A"}));

    // Removal of one person: the device drops it and the person loses its result there.
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p2"}, true, true));
    Settle();
    EXPECT_EQ(Gantry::Testing::BlacklistOf("dev-A").count("p2"), 0u);
    EXPECT_EQ(Results().GetUpLoadResult("p2", "dev-A"), Doorward::kBlackListUpLoadInvalid);
    EXPECT_EQ(Results().GetUpLoadResult("p1", "dev-A"), Doorward::kBlackListUpLoadSucceeded);
}

// The device keeps its blacklist with the rest of what it keeps: an upload that reported
// success is still on the device after the site restarts on its data folder, and so is a clear.
TEST_F(BlacklistDownloadTest, TheDeviceKeepsItsBlacklistAcrossARestart)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    auto restart = [&] { RestartOn(data); };
    restart();
    AddPerson("p1", "9001", "Anna");
    AddPerson("p2", "9002", "Bo", 2);
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1", "p2"}, false, false));
    Settle();
    EXPECT_EQ(Results().GetUpLoadResult("p2", "dev-A"), Doorward::kBlackListUpLoadSucceeded);
    restart();
    const auto held = Gantry::Testing::BlacklistOf("dev-A");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held.at("p1").picture, std::string("\xFF\xD8\xFF\xE0", 4));
    EXPECT_EQ(held.at("p2").cardNo, "9002");
    EXPECT_EQ(held.at("p2").sex, 2);

    EXPECT_TRUE(Mgr2().ClearDevParam({"dev-A"}).empty());
    Settle();
    restart();
    EXPECT_TRUE(Gantry::Testing::BlacklistOf("dev-A").empty());
}

// A controller that cannot keep a blacklist document (its storage takes no writes) answers an
// upload and a removal as failed for every person, so the module stores none as uploaded or
// removed, and refuses a clear, so the module keeps the results and lists the controller. It
// holds what it had, also after a restart; once it takes writes, the next upload is kept.
TEST_F(BlacklistDownloadTest, ABlacklistTheControllerCannotKeepIsAnsweredAsFailed)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    auto restart = [&] { RestartOn(data); };
    auto held = [] {
        std::vector<std::string> ids;
        for (const auto& person : Gantry::Testing::BlacklistOf("dev-A"))
            ids.push_back(person.first);
        return ids;
    };
    restart();
    AddPerson("p1", "9001", "Anna");
    AddPerson("p2", "9002", "Bo");
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1"}, false, false));
    Settle();
    m_notices.Take();

    Site::DeviceStore::Testing::FailWrites(ENOSPC);
    const bool uploaded = Mgr2().StartDownload({"dev-A"}, {"p2"}, true, false);
    Settle();
    const std::vector<std::string> uploadNotices = m_notices.Take();
    const bool removed = Mgr2().StartDownload({"dev-A"}, {"p1"}, true, true);
    Settle();
    const std::vector<std::string> removalNotices = m_notices.Take();
    const std::vector<std::string> notCleared = Mgr2().ClearDevParam({"dev-A"});
    Settle();
    const std::vector<std::string> heldMeanwhile = held();
    Site::DeviceStore::Testing::FailWrites(0);
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(uploadNotices, (std::vector<std::string>{"0,0,100,0,dev-A", "1,1,0,1,dev-A", "1,0,0,1,dev-A"}));
    EXPECT_EQ(Results().GetUpLoadResult("p2", "dev-A"), Doorward::kBlackListUpLoadFailed);
    EXPECT_TRUE(removed);
    EXPECT_EQ(removalNotices, (std::vector<std::string>{"0,0,100,0,dev-A", "1,1,0,1,dev-A", "1,0,0,1,dev-A"}));
    EXPECT_EQ(notCleared, (std::vector<std::string>{"dev-A"}));
    EXPECT_EQ(Results().GetUpLoadResult("p1", "dev-A"), Doorward::kBlackListUpLoadSucceeded)
        << "neither the removal nor the clear took the person's result";
    EXPECT_EQ(heldMeanwhile, (std::vector<std::string>{"p1"})) << "the controller holds what it had";
    restart();
    EXPECT_EQ(held(), (std::vector<std::string>{"p1"})) << "a restart finds nothing of what was not kept";

    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p2"}, true, false));
    Settle();
    EXPECT_EQ(Results().GetUpLoadResult("p2", "dev-A"), Doorward::kBlackListUpLoadSucceeded);
    restart();
    EXPECT_EQ(held(), (std::vector<std::string>{"p1", "p2"})) << "once writable, the upload is kept";
}

TEST_F(BlacklistDownloadTest, FixedStopAndClearDocuments)
{
    AddPerson("p1", "9001", "Anna");
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1"}, false, false));
    Settle();
    EXPECT_EQ(std::strlen(CBlacklistDownloadMgr::StopDocument()), 114u);
    EXPECT_EQ(std::strlen(CBlacklistDownloadMgr::ClearDocument()), 114u);
    ASSERT_TRUE(Mgr2().StopDownload("dev-A"));
    ExpectGolden(Site().LastDocumentText("dev-A", 4224), "blacklist-4224.xml");
    Site().SetOnline("dev-S", false);
    EXPECT_EQ(Mgr2().ClearDevParam({"dev-A", "", "dev-S"}), (std::vector<std::string>{"dev-S"}));
    ExpectGolden(Site().LastDocumentText("dev-A", 4225), "blacklist-4225.xml");
    Settle();
    EXPECT_TRUE(Gantry::Testing::BlacklistOf("dev-A").empty());
    EXPECT_EQ(Results().GetUpLoadResult("p1", "dev-A"), Doorward::kBlackListUpLoadInvalid);
}

TEST_F(BlacklistDownloadTest, PicturesNeverLeaveTheirFolder)
{
    AddPerson("p1", "../../outside", "Anna");
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1"}, false, false));
    Settle();
    const QFileInfoList files = QDir(QString::fromStdString(Folder())).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].fileName().startsWith("p1_"));
    m_notices.Take();

    struct Row {
        const char* name;
        std::string id;
    };
    const Row rows[] = {{"a parent step", "../evil"},
                        {"a slash", "a/b"},
                        {"a drive", "c:x"},
                        {"a path beyond 260 bytes", std::string(300, 'a')}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AddPerson(row.id, "1", "Evil");
        EXPECT_FALSE(Mgr2().StartDownload({"dev-A", "dev-S"}, {row.id}, false, false));
        std::vector<std::string> notices = m_notices.Take();
        std::sort(notices.begin(), notices.end()); // one per device, in no set order
        EXPECT_EQ(notices, (std::vector<std::string>{"1,4,0,1,dev-A", "1,4,0,1,dev-S"}));
    }
    const QDir parent = QFileInfo(QString::fromStdString(Folder())).dir();
    EXPECT_TRUE(parent.entryList({"evil*", "outside*"}, QDir::AllEntries).isEmpty());
    EXPECT_TRUE(QDir(QString::fromStdString(Folder())).entryList(QDir::Files).isEmpty());
}

TEST_F(BlacklistDownloadTest, RepliesProgressAndALateResultAfterAClear)
{
    for (const char* id : {"p1", "p2", "p3"})
        AddPerson(id, std::string("90") + id, id);
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.holdReplies = true; });
    Site().EditScript("dev-S", [](Site::DeviceScript& s) { s.holdReplies = true; });
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A", "dev-S"}, {"p1", "p2", "p3"}, false, false));
    // Progress of 50 on one of the two devices: 1 of 3 persons there, 1 of 6 overall.
    const char* progress = "<table><params configCmd=\"4226\"/><data><progress indexCode=\"dev-A\" "
                           "finished=\"50\"/></data></table>";
    EXPECT_EQ(CBlacklistDownloadMgr::BlacklistDownloadCallBack("", progress, &Mgr2()), 0);
    const char* other = "<table><params configCmd=\"4226\"/><data><progress indexCode=\"dev-X\" "
                        "finished=\"50\"/></data></table>";
    EXPECT_EQ(CBlacklistDownloadMgr::BlacklistDownloadCallBack("", other, &Mgr2()), 0);
    EXPECT_EQ(CBlacklistDownloadMgr::BlacklistDownloadCallBack("", "<table>", &Mgr2()), -1);
    EXPECT_EQ(m_notices.Take(), (std::vector<std::string>{"0,0,16,0,dev-A"}));
    const char* failed = "<table><params configCmd=\"4227\"/><data><result indexCode=\"dev-X\" clearStatus=\"0\" "
                         "resultStatus=\"1\"/></data></table>";
    EXPECT_EQ(CBlacklistDownloadMgr::BlacklistDownloadCallBack("", failed, &Mgr2()), 0);
    EXPECT_EQ(m_notices.Take(), (std::vector<std::string>{"1,1,0,1,dev-X", "1,0,0,1,dev-X"}));

    // dev-S is cleared while dev-A's result is still on its way: that result is an upload's.
    EXPECT_TRUE(Mgr2().ClearDevParam({"dev-S"}).empty());
    EXPECT_EQ(Site().ReleaseHeldReplies("dev-A"), 2);
    Settle();
    for (const char* id : {"p1", "p2", "p3"}) {
        EXPECT_EQ(Results().GetUpLoadResult(id, "dev-A"), Doorward::kBlackListUpLoadSucceeded) << id;
        EXPECT_EQ(Results().GetUpLoadResult(id, "dev-S"), Doorward::kBlackListUpLoadInvalid) << id;
    }
    Site().ReleaseHeldReplies("dev-S");
    Settle();
    EXPECT_EQ(Results().GetUpLoadResult("p1", "dev-S"), Doorward::kBlackListUpLoadInvalid);
}

TEST_F(BlacklistDownloadTest, APersonNamedTwiceInAReplyKeepsOneResult)
{
    for (const char* id : {"p1", "p2", "p3"})
        AddPerson(id, std::string("90") + id, id);
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.holdReplies = true; });
    auto reply = [&](const std::vector<std::string>& succeeded, const std::vector<std::string>& failed) {
        const std::string xml = ResultReply(succeeded, failed);
        EXPECT_EQ(CBlacklistDownloadMgr::BlacklistDownloadCallBack("", xml.c_str(), &Mgr2()), 0);
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
    };

    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1", "p2", "p3"}, false, false));
    reply({"p1", "p2", "p1"}, {"p3", "p3"});
    ExpectStoredAndKept({"p1@dev-A=3", "p2@dev-A=3", "p3@dev-A=2"}, "a whole upload");

    // A particular upload that names a known person twice updates its one row.
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p3"}, true, false));
    reply({"p3", "p3"}, {});
    ExpectStoredAndKept({"p1@dev-A=3", "p2@dev-A=3", "p3@dev-A=3"}, "a particular upload");

    // The removal named twice takes the one row and the one kept result, so nothing stale stays.
    ASSERT_TRUE(Mgr2().StartDownload({"dev-A"}, {"p1"}, true, true));
    reply({"p1", "p1"}, {});
    EXPECT_EQ(Results().GetUpLoadResult("p1", "dev-A"), Doorward::kBlackListUpLoadInvalid);
    ExpectStoredAndKept({"p2@dev-A=3", "p3@dev-A=3"}, "a removal");

    Site().ReleaseHeldReplies("dev-A");
    Settle();
}

} // namespace
