/*
 * Runs group downloads of card permissions against a scripted site and checks the documents a
 * device got, what it keeps afterwards, the rows of CardStatusTable and the notices sent out. A
 * test as a rule adds cards and rows, calls LoadStores, scripts the device, starts the download
 * through Mgr() and calls Settle before reading what the replies changed. A batch is answered by a
 * progress reply (7001) and a result reply (7002), which some tests hold back and release in a
 * chosen order. Notices are read by kind: 0 is progress, 1 a device's result, 2 the group's
 * result. In a row, status 0 means confirmed, 1 failed by the device and 2 changed but not yet
 * confirmed.
 */
#include "DownloadTestSupport.h"

#include "Gantry/Testing.h"
#include "Keel/TestingCore.h"
#include "krt/Testing.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/FaceTableSession.h"
#include "Site/DeviceStore.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

using DoorwardTest::CDownloadTest;

// A file that cannot be opened reads as an empty string, so a missing golden file shows up as a
// mismatch with the whole text rather than as an error of its own.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are stored; a translated line end would break the byte
    // for byte comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text to look for must not be empty: an empty string is found at every position, and the loop
// would insert without end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

// A document compared byte for byte with its golden file (the group's GUID, made anew by each
// test, stands as "GROUP"). DOORWARD_UPDATE_GOLDEN=1 writes the files.
void ExpectGolden(const std::string& text, const std::string& group, const std::string& name)
{
    const std::string path = std::string(DOORWARD_TEST_DATA_DIR) + "/gantry/documents/" + name;
    const std::string normal = Replace(text, group, "GROUP");
    // The variable only has to be set; its value is not read. A run with it compares nothing here
    // and passes, so the written files need a look before they are kept.
    if (qEnvironmentVariableIsSet("DOORWARD_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << normal;
        return;
    }
    EXPECT_EQ(normal, ReadFile(path)) << name;
}

TEST_F(CDownloadTest, AChangesDownloadReachesTheDeviceAndConfirmsTheRows)
{
    // The last argument is a door mask: card 2 with 0x3 has doors 1 and 2, which the device must
    // later show as "1,2," with one plan entry for each door, "1,;1,;".
    AddCard(1);
    AddCard(2, false, 0x3);
    LoadStores({1, 2});
    AddRow(1, "dev-A", 0x1);
    AddRow(2, "dev-A", 0x3);
    // The capture has to exist before the download starts, because the batch summary checked below
    // is logged during the run.
    Keel::Testing::LogCapture capture;
    // The two flags are changes only and deletion; ThePlanSendsWhatTheDownloadKindAsks goes
    // through their combinations.
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Settle();

    const Site::AccessState state = Site().ReadAccess("dev-A");
    // The size is asserted, not just expected, because the at() calls that follow would throw on a
    // missing card.
    ASSERT_EQ(state.cards.size(), 2u);
    EXPECT_EQ(state.cards.at("1").id, "c-1");
    EXPECT_EQ(state.cards.at("1").Get("passwd"), "pw1");
    EXPECT_EQ(state.cards.at("2").Get("doorStrRight"), "1,2,");
    EXPECT_EQ(state.cards.at("2").Get("planIndex"), "1,;1,;");
    EXPECT_EQ(state.cards.at("2").Get("userName"), "Person 2");
    EXPECT_FALSE(state.weekSchedules.empty());
    EXPECT_FALSE(state.planTemplates.empty());
    for (int n : {1, 2}) {
        for (const char* column : {"DownStatus", "FingerDownStatus", "FaceDownStatus"})
            EXPECT_EQ(RowStatus(n, "dev-A", column), 0) << n << column;
    }
    const auto results = m_notices.Of(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].iState, 0);
    EXPECT_EQ(results[0].iResultCode, 0);
    EXPECT_EQ(results[0].strDeviceGUID, "dev-A");
    ASSERT_EQ(m_notices.Of(2).size(), 1u);
    EXPECT_EQ(m_notices.Of(2)[0].iState, 0);
    ASSERT_FALSE(m_notices.Of(0).empty());
    // Progress may be told several times, so only the last notice is held to 100.
    EXPECT_EQ(m_notices.Of(0).back().iProgress, 100);
    // The log names the batch, never its passwords or the document.
    bool summary = false;
    for (const auto& e : capture.Entries()) {
        EXPECT_EQ(e.text.find("pw1"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("<table"), std::string::npos) << e.text;
        // The flag gathers over the entries: one matching line is enough, while the two checks
        // above it apply to every captured line.
        summary = summary || e.text.find("SUCCESS: device dev-A, batch 1 of 1, additions 2") != std::string::npos;
    }
    EXPECT_TRUE(summary);
    ExpectGolden(Site().LastDocumentText("dev-A", 3002), m_group, "3002-changes.xml");
}

TEST_F(CDownloadTest, FailureRoadsGiveTheirStatesCodesAndRows)
{
    // One way for a download to go, with what it must leave behind. The first state and code
    // belong to the device's plan entry, the two statuses to the card's row, and itemResults
    // counts the entries of the result details.
    struct Row {
        const char* name;
        std::function<void(Site::CSite&)> arrange;
        bool finished;
        int state = 0;
        int code = 0;
        int downStatus = 0;
        int fingerStatus = 0;
        int itemResults = 0;
    };
    // A device that is offline or refuses the document gives code 3, leaves both statuses at 2 and
    // lists no items, since nothing was judged card by card. An error for a single card gives 1 in
    // DownStatus and one item. A refused fingerprint leaves the card confirmed, so the device ends
    // in state 2 instead of 1.
    const Row rows[] = {
        {"device offline", [](Site::CSite& s) { s.SetOnline("dev-A", false); }, true, 1, 3, 2, 2, 0},
        {"document refused",
         [](Site::CSite& s) { s.EditScript("dev-A", [](Site::DeviceScript& d) { d.refuseCode = 4; }); }, true, 1, 3, 2,
         2, 0},
        {"card refused by the device",
         [](Site::CSite& s) {
             s.EditScript("dev-A", [](Site::DeviceScript& d) { d.cardErrors["1"] = {5, "card store full"}; });
         },
         true, 1, 1, 1, 0, 1},
        {"fingerprint refused",
         [](Site::CSite& s) { s.EditScript("dev-A", [](Site::DeviceScript& d) {
                                  d.fingerErrors["1"] = {4, ""};
                              }); },
         true, 2, 2, 0, 1, 1},
        {"reply dropped",
         [](Site::CSite& s) { s.EditScript("dev-A", [](Site::DeviceScript& d) { d.dropReplies = true; }); }, false, 0,
         0, 2, 2, 0},
        {"replies duplicated",
         [](Site::CSite& s) { s.EditScript("dev-A", [](Site::DeviceScript& d) { d.duplicateReplies = true; }); }, true,
         0, 0, 0, 0, 0},
    };
    AddCard(1, false, 0x1);
    LoadStores({1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so each starts from a single fresh status row, a device that
        // is online and an empty script; otherwise the fault of the row before would still act.
        Raw().Execute("DELETE FROM CardStatusTable");
        AddRow(1, "dev-A");
        Site().SetOnline("dev-A", true);
        Site().SetScript("dev-A", Site::DeviceScript());
        // The fault is arranged after the resets above, which would otherwise undo it.
        row.arrange(Site());
        m_notices.Clear();
        Mgr().StartGroupDownload({m_group}, true, false);
        Settle();
        const std::vector<Doorward::DeviceDownloadState> plan = Mgr().GetDevicePlan();
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].bFinished, row.finished);
        EXPECT_EQ(plan[0].iState, row.state);
        EXPECT_EQ(plan[0].iResultCode, row.code);
        EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), row.downStatus);
        EXPECT_EQ(RowStatus(1, "dev-A", "FingerDownStatus"), row.fingerStatus);
        std::vector<Doorward::DownErrorInfo> items;
        Mgr().GetDeviceResultDetails(items, m_group, "dev-A");
        // The row's count is an int while size() is unsigned, hence the cast.
        EXPECT_EQ(static_cast<int>(items.size()), row.itemResults);
        // One device result and one group result per finished run, however often replies came.
        EXPECT_EQ(m_notices.Of(1).size(), row.finished ? 1u : 0u);
        ASSERT_EQ(m_notices.Of(2).size(), row.finished ? 1u : 0u);
        if (row.finished) {
            // With one device in the group, the group's state follows that device's: 0 stays 0, 1
            // stays 1 and a partial result stays 2.
            EXPECT_EQ(m_notices.Of(2)[0].iState, row.state == 0 ? 0 : (row.state == 1 ? 1 : 2));
        }
    }
}

TEST_F(CDownloadTest, ADeviceFinishesOnlyWhenEveryBatchHasItsResult)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    // 1,000 removals and one addition: two batches, the removals first.
    AddRemovalRows(1000, 2000);
    // Holding the replies lets the test choose their order; a device that answers at once would
    // always finish batch 1 first.
    Site().EditScript("dev-A", [](Site::DeviceScript& d) { d.holdReplies = true; });
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    ASSERT_EQ(Mgr().GetDevicePlan().at(0).iBatchCount, 2);
    // Held: progress 1, result 1, progress 2, result 2. The last batch's result comes first.
    ASSERT_EQ(Site().HeldReplyCount("dev-A"), 4);
    // Held replies are picked by an index from zero: 0 and 1 are progress and result of batch 1, 2
    // and 3 those of batch 2. Index 3 is therefore the result of the last batch, and a manager
    // that took it for the end of the run would finish here.
    Site().ReleaseHeldReplies("dev-A", {3});
    Settle();
    EXPECT_FALSE(Mgr().GetDevicePlan().at(0).bFinished);
    EXPECT_TRUE(m_notices.Of(1).empty());
    // Without a list, the remaining replies are released, among them the result of batch 1 that
    // the device still lacks.
    Site().ReleaseHeldReplies("dev-A");
    Settle();
    EXPECT_TRUE(Mgr().GetDevicePlan().at(0).bFinished);
    EXPECT_EQ(m_notices.Of(1).size(), 1u);
    EXPECT_EQ(m_notices.Of(2).size(), 1u);
    // The device confirmed every removal and took the card.
    EXPECT_EQ(CountRows("CardStatusTable", "RemoveFlag = 1"), 0);
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), 0);
    // The last 3002 document is that of batch 2, so this golden file fixes how a batch after the
    // first one looks.
    ExpectGolden(Site().LastDocumentText("dev-A", 3002), m_group, "3002-later-batch.xml");
}

TEST_F(CDownloadTest, ADeviceThatGoesOfflineMidRunFailsItsLaterBatches)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    AddRemovalRows(1000, 2000);
    Site().EditScript("dev-A", [](Site::DeviceScript& d) {
        // The device takes one document and is offline for the next, so the removals arrive and
        // the addition of card 1 does not.
        d.goesOfflineAfter = 1;
        d.holdReplies = true; // batch 1's result comes after batch 2 was refused
    });
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    // Code 3 is there before a single reply was released: the refused send alone sets it, and the
    // later success of batch 1 must not turn the device into a full success.
    EXPECT_EQ(Mgr().GetDevicePlan().at(0).iResultCode, 3);
    Site().ReleaseHeldReplies("dev-A");
    Settle();
    const auto plan = Mgr().GetDevicePlan();
    ASSERT_EQ(plan.at(0).iBatchCount, 2);
    EXPECT_TRUE(plan.at(0).bFinished);
    // Batch 1 (the removals) was taken, batch 2 refused: a card-part success after a failure.
    EXPECT_EQ(plan.at(0).iState, 2);
    EXPECT_EQ(CountRows("CardStatusTable", "RemoveFlag = 1"), 0);
    // Card 1 was in the refused batch and keeps status 2, so it stays due for another download.
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), 2);
    ASSERT_EQ(m_notices.Of(2).size(), 1u);
    EXPECT_EQ(m_notices.Of(2)[0].iState, 2);
}

TEST_F(CDownloadTest, RepliesThatTheRunDidNotSendAreDropped)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    // The real run has ended and sent its notices; clearing them makes every notice seen below the
    // work of a posted reply.
    m_notices.Clear();
    // The start of a result that reports a failure. The result element is left open here, so that
    // each row can add its own batchIndex and userData before closing it.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" "
                             "charset=\"utf-8\"/><params configCmd=\"7002\"/><data><result indexCode=\"dev-A\" "
                             "clearStatus=\"0\" resultStatus=\"1\" fingerStatus=\"0\" faceStatus=\"0\" ";
    const std::string errors = "<cardError><error id=\"c-1\" cardNo=\"1\" errorCode=\"5\" errorMsg=\"x\"/></cardError>";
    // The run sent one batch, number 1, for one group. The first row names a batch 2, the second
    // another group, and the third matches the run in both but comes after batch 1 already had its
    // result.
    const struct {
        const char* name;
        std::string reply;
    } rows[] = {
        {"a batch the run did not send",
         head + "batchIndex=\"2\" userData=\"" + m_group + "\" sourceIndex=\"1\"/>" + errors + "</data></table>"},
        {"groups the run did not send the device",
         head + "batchIndex=\"1\" userData=\"other\" sourceIndex=\"1\"/>" + errors + "</data></table>"},
        {"a second result of a batch",
         head + "batchIndex=\"1\" userData=\"" + m_group + "\" sourceIndex=\"1\"/>" + errors + "</data></table>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Gantry::Testing::PostDevConfigReply("dev-A", row.reply);
        Settle();
        // Each posted reply carries error 5 for card 1. Had one been accepted, the row would show
        // 1 as in the refused card case and the device's state would leave 0.
        EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), 0);
        EXPECT_EQ(Mgr().GetDevicePlan().at(0).iState, 0);
        EXPECT_TRUE(m_notices.Of(1).empty());
        EXPECT_TRUE(m_notices.Of(2).empty());
    }
}

// How often the module's reply callback refused a reply (it answers -1 to what it cannot parse).
int RefusedReplies(Site::CSite& site)
{
    int n = 0;
    // The log runs on from call to call, so a caller that wants the count of one run has to clear
    // it first.
    for (const Site::CallEntry& e : site.CallLog())
        n += e.function == "DevConfigCallBack" && e.note == "returned -1";
    return n;
}

TEST_F(CDownloadTest, SpoiltRepliesFromTheDeviceAreRefusedByTheParser)
{
    // The fault names the reply command it spoils and, where one is concerned, the attribute.
    struct Row {
        const char* name;
        Site::ReplyFault fault;
        bool finished; // the result still finished the device
    };
    // A spoilt result (7002) leaves the device waiting, because nothing else can confirm the
    // batch. A spoilt progress reply (7001) costs only the progress notice, as the intact result
    // still finishes the device.
    const Row rows[] = {
        {"result truncated", {Site::ReplyFault::Truncated, 7002, 0, ""}, false},
        {"result not a document", {Site::ReplyFault::NotXml, 7002, 0, ""}, false},
        {"result without resultStatus", {Site::ReplyFault::MissingAttribute, 7002, 0, "resultStatus"}, false},
        {"result without userData", {Site::ReplyFault::MissingAttribute, 7002, 0, "userData"}, false},
        {"result with a batch that is not a number", {Site::ReplyFault::NotANumber, 7002, 0, "batchIndex"}, false},
        {"progress without finished", {Site::ReplyFault::MissingAttribute, 7001, 0, "finished"}, true},
        {"progress truncated", {Site::ReplyFault::Truncated, 7001, 0, ""}, true},
    };
    AddCard(1);
    LoadStores({1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Raw().Execute("DELETE FROM CardStatusTable");
        AddRow(1, "dev-A");
        Site().SetScript("dev-A", Site::DeviceScript());
        Site().EditScript("dev-A", [&](Site::DeviceScript& d) { d.malformedReplies = {row.fault}; });
        // RefusedReplies counts over the whole log, so without this the refusals of earlier rows
        // would add up.
        Site().ClearCallLog();
        m_notices.Clear();
        Mgr().StartGroupDownload({m_group}, true, false);
        Settle();
        // Exactly one refusal: the spoilt reply is turned away and its intact partner of the same
        // batch still gets through.
        EXPECT_EQ(RefusedReplies(Site()), 1);
        // The device took the card; only a parsed result may confirm it.
        EXPECT_EQ(Site().ReadAccess("dev-A").cards.size(), 1u);
        EXPECT_EQ(Mgr().GetDevicePlan().at(0).bFinished, row.finished);
        // The device holds the card in every row, yet an unread result leaves the status at 2. The
        // card is then sent again, which costs a repeat but never claims a success nobody
        // reported.
        EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), row.finished ? 0 : 2);
        EXPECT_EQ(m_notices.Of(1).size(), row.finished ? 1u : 0u);
        // Progress notices are missing just when the progress reply was the spoilt one; with a
        // spoilt result they still came, though the device never finished.
        EXPECT_EQ(m_notices.Of(0).empty(), row.fault.command == 7001);
    }
}

TEST_F(CDownloadTest, RepliesOnTheSendingThreadAreHandledBeforeTheRunReturns)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    AddRemovalRows(1000, 2000);
    Site().EditScript("dev-A", [](Site::DeviceScript& d) {
        // Each reply now comes in from within the send that caused it. The result of batch 1 is
        // handled before batch 2 goes out, so the run must know by then that two batches belong to
        // the device, or it would finish too early. Duplicated replies add a second result for
        // each batch.
        d.deliverOnCallingThread = true;
        d.duplicateReplies = true;
    });
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    // No wait: both batches' replies ran inside the sends.
    const auto plan = Mgr().GetDevicePlan();
    ASSERT_EQ(plan.at(0).iBatchCount, 2);
    EXPECT_TRUE(plan.at(0).bFinished);
    EXPECT_EQ(plan.at(0).iState, 0);
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), 0);
    EXPECT_EQ(CountRows("CardStatusTable", "RemoveFlag = 1"), 0);
    Settle();
    EXPECT_EQ(m_notices.Of(1).size(), 1u);
    EXPECT_EQ(m_notices.Of(2).size(), 1u);
}

TEST_F(CDownloadTest, ThePlanSendsWhatTheDownloadKindAsks)
{
    // One kind of download, given by the two flags, with the lists expected in its document and
    // the cards expected on the device.
    struct Row {
        const char* name;
        bool changesOnly;
        bool deletion;
        int command;                       // the document the device got
        std::vector<std::string> added;    // card numbers in addAuthorities
        std::vector<std::string> removed;  // card numbers in delAuthorities
        std::vector<std::string> onDevice; // what the device keeps afterwards
        int removalRow;                    // RemoveFlag of card 3's row afterwards (-100: gone)
    };
    // Card 1 unchanged (0), card 2 changed (2), card 3 marked for removal; the device held 1 and 3.
    const Row rows[] = {
        {"changes only: the unchanged card stays home", true, false, 3002, {"2"}, {"3"}, {"1", "2"}, -100},
        {"full: every card of the group, the removal by leaving it out",
         false,
         false,
         3001,
         {"1", "2"},
         {},
         {"1", "2"},
         -100},
        {"removal download of a deleted group", true, true, 3002, {"2"}, {"3"}, {"1", "2"}, -100},
    };
    for (int n : {1, 2, 3})
        AddCard(n);
    LoadStores({1, 2, 3});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Raw().Execute("DELETE FROM CardStatusTable");
        AddRow(1, "dev-A", 0x1, 0);
        AddRow(2, "dev-A", 0x1, 2);
        AddRow(3, "dev-A", 0x1, 0, 1);
        // The cards on the device are put back for each row, since the row before left 1 and 2
        // there.
        Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
            s.cards.clear();
            for (const char* no : {"1", "3"}) {
                s.cards[no].cardNo = no;
                s.cards[no].id = std::string("c-") + no;
            }
        });
        m_notices.Clear();
        Site().ClearCallLog();
        Mgr().StartGroupDownload({m_group}, row.changesOnly, row.deletion);
        Settle();
        // LastDocument alone could return a document of an earlier row, as the first and the last
        // row both use 3002. The count over the cleared log shows that this run sent one.
        int sent = 0;
        for (const Site::CallEntry& e : Site().CallLog())
            sent += e.function == "Gantry_SetDevConfig" && e.device == "dev-A" && e.command == row.command;
        EXPECT_EQ(sent, 1) << "one document of this run";
        Site::XmlNode doc;
        ASSERT_TRUE(Site().LastDocument("dev-A", row.command, doc));
        const Site::XmlNode* auths = doc.Child("data")->Child("cardAuthorities");
        ASSERT_NE(auths, nullptr);
        // A list that the document leaves out reads as empty, so a missing delAuthorities in the
        // full download matches the expected empty list.
        auto numbers = [&](const char* list) {
            std::vector<std::string> out;
            if (const Site::XmlNode* l = auths->Child(list)) {
                for (const Site::XmlNode* a : l->Children("auth"))
                    out.push_back(a->Attr("cardNo"));
            }
            return out;
        };
        EXPECT_EQ(numbers("addAuthorities"), row.added);
        EXPECT_EQ(numbers("delAuthorities"), row.removed);
        std::vector<std::string> kept;
        for (const auto& kv : Site().ReadAccess("dev-A").cards)
            kept.push_back(kv.first);
        EXPECT_EQ(kept, row.onDevice);
        EXPECT_EQ(RowStatus(3, "dev-A", "RemoveFlag"), row.removalRow);
        EXPECT_TRUE(Mgr().GetDevicePlan().at(0).bFinished);
        // A removal download tells the group's result only, marked as a deletion.
        EXPECT_EQ(m_notices.Of(1).empty(), row.deletion);
        ASSERT_EQ(m_notices.Of(2).size(), 1u);
        EXPECT_EQ(m_notices.Of(2)[0].bDeletion, row.deletion);
    }
}

TEST_F(CDownloadTest, AStopAnswersTheWaitingBatchesAsFailed)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    EXPECT_FALSE(Mgr().StopDownload(""));
    Site().EditScript("dev-A", [](Site::DeviceScript& d) { d.holdReplies = true; });
    Mgr().StartGroupDownload({m_group}, true, false);
    ASSERT_TRUE(Mgr().StopDownload("dev-A"));
    // The length is taken from the raw text, so this check holds even in a run that rewrites the
    // golden files.
    EXPECT_EQ(Site().LastDocumentText("dev-A", 3003).size(), 116u);
    ExpectGolden(Site().LastDocumentText("dev-A", 3003), m_group, "3003-stop.xml");
    // The replies to the stopped download come only after the stop.
    Site().ReleaseHeldReplies("dev-A");
    Settle();
    const auto plan = Mgr().GetDevicePlan();
    EXPECT_TRUE(plan.at(0).bFinished);
    EXPECT_EQ(plan.at(0).iState, 1);
    EXPECT_EQ(plan.at(0).iResultCode, 1);
    // State and code are both 1, as for a card the device refused, but the row keeps 2 instead of
    // 1: the card was never judged and is still to be downloaded.
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), 2);
    EXPECT_TRUE(m_notices.Of(0).empty());
}

// The first-card and multi-authentication pages send their card batches on their own, also
// while a group download waits for the device's results: the run lock only covers the
// sending. The download's item results (the result dialog's details) and its states stay.
TEST_F(CDownloadTest, ACardBatchDuringAGroupDownloadKeepsTheDownloadsItemResults)
{
    AddCard(1);
    AddCard(2);
    LoadStores({1, 2});
    AddRow(1, "dev-A");
    // 1,000 removals and card 1: two batches, card 1 in the second.
    AddRemovalRows(1000, 2000);
    Site().EditScript("dev-A", [](Site::DeviceScript& d) {
        d.holdReplies = true;
        // The script names card 1 by its number, so only the second batch fails; the removals in
        // the first one succeed.
        d.cardErrors["1"] = {5, "card store full"};
    });
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    ASSERT_EQ(Site().HeldReplyCount("dev-A"), 4);
    // Card 1's batch answers first, with the card's failure; the other batch is still waited for.
    Site().ReleaseHeldReplies("dev-A", {3});
    Settle();
    // Flattens the item results to "id/card error", for instance "c-1/5", so that one comparison
    // covers the number of items, their ids and their codes.
    auto details = [this] {
        std::vector<Doorward::DownErrorInfo> items;
        Mgr().GetDeviceResultDetails(items, m_group, "dev-A");
        std::vector<std::string> ids;
        for (const Doorward::DownErrorInfo& item : items)
            ids.push_back(item.strID + "/" + std::to_string(item.iCardErrorCode));
        return ids;
    };
    const std::vector<std::string> failed{"c-1/5"};
    ASSERT_EQ(details(), failed);
    ASSERT_FALSE(Mgr().GetDevicePlan().at(0).bFinished);
    // The calls below wait for the device's answer, so new replies must flow again. The three
    // still held from the group download stay held, which keeps that download open meanwhile.
    Site().EditScript("dev-A", [](Site::DeviceScript& d) { d.holdReplies = false; });
    for (const int source : {4, 3}) {
        SCOPED_TRACE(source == 4 ? "first card" : "multiple authentication");
        std::vector<std::string> confirmed;
        // Card 2 has no scripted error, so it is confirmed to this caller, while the details of
        // the group download must still list only card 1.
        EXPECT_TRUE(Mgr().DownloadCardAuthAndWait("dev-A", {"c-2"}, source, confirmed));
        EXPECT_EQ(confirmed, std::vector<std::string>{"c-2"});
        EXPECT_EQ(details(), failed);
        EXPECT_FALSE(Mgr().GetDevicePlan().at(0).bFinished);
    }
    Site().ReleaseHeldReplies("dev-A");
    Settle();
    const auto plan = Mgr().GetDevicePlan();
    EXPECT_TRUE(plan.at(0).bFinished);
    // The result of batch 1, arriving last, is a success; it must not cover the failure that batch
    // 2 reported before.
    EXPECT_NE(plan.at(0).iState, 0);
    EXPECT_EQ(details(), failed);
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus"), 1);
    EXPECT_EQ(CountRows("CardStatusTable", "RemoveFlag = 1"), 0);
    EXPECT_EQ(m_notices.Of(1).size(), 1u);
    ASSERT_EQ(m_notices.Of(2).size(), 1u);
    EXPECT_NE(m_notices.Of(2)[0].iState, 0);
}

TEST_F(CDownloadTest, AFullDownloadKeepsRemovalsUntilTheDeviceConfirms)
{
    AddCard(1);
    AddCard(2);
    LoadStores({1, 2});
    AddRow(1, "dev-A");
    // Card 2 is marked for removal. A full download has no delete list, so the card goes by being
    // left out, and its row may go only once the device has confirmed the whole document.
    AddRow(2, "dev-A", 0x1, 0, 1);
    Site().EditScript("dev-A", [](Site::DeviceScript& d) { d.refuseCode = 4; });
    Mgr().StartGroupDownload({m_group}, false, false);
    Settle();
    EXPECT_EQ(Mgr().GetDevicePlan().at(0).iResultCode, 3);
    EXPECT_EQ(RowStatus(2, "dev-A", "RemoveFlag"), 1) << "a refused download must not lose the removal";

    // Taken, but failed whole by the device: nothing confirms the removal either.
    Site().SetScript("dev-A", Site::DeviceScript());
    Site().EditScript("dev-A", [](Site::DeviceScript& d) { d.failedBatches = {1}; });
    Mgr().StartGroupDownload({m_group}, false, false);
    Settle();
    EXPECT_TRUE(Mgr().GetDevicePlan().at(0).bFinished);
    EXPECT_EQ(Mgr().GetDevicePlan().at(0).iState, 1);
    EXPECT_EQ(RowStatus(2, "dev-A", "RemoveFlag"), 1) << "a failed result must not lose the removal";

    Site().SetScript("dev-A", Site::DeviceScript());
    Mgr().StartGroupDownload({m_group}, false, false);
    Settle();
    // With the result a success, the row is gone, which RowStatus answers with -100.
    EXPECT_EQ(RowStatus(2, "dev-A", "RemoveFlag"), -100);
    const Site::AccessState state = Site().ReadAccess("dev-A");
    ASSERT_EQ(state.cards.size(), 1u);
    EXPECT_TRUE(state.cards.count("1"));
    ExpectGolden(Site().LastDocumentText("dev-A", 3001), m_group, "3001-first-batch.xml");
}

TEST_F(CDownloadTest, ADoorStationTakesEverythingInOneFullBatch)
{
    ASSERT_TRUE(Doorward::CardStatusTableSession::BeginTransaction());
    for (int n = 1000; n < 2500; ++n)
        AddCard(n);
    ASSERT_TRUE(Doorward::CardStatusTableSession::CommitTransaction());
    LoadStores({});
    // Rows on the station keep it in the group's devices although no door of it is.
    ASSERT_TRUE(Doorward::CardStatusTableSession::BeginTransaction());
    for (int n = 1000; n < 2500; ++n)
        AddRow(n, "dev-S", 0x1, 2);
    ASSERT_TRUE(Doorward::CardStatusTableSession::CommitTransaction());
    // A changes download is asked for, yet the station must get the full document. Its 1,500 cards
    // would take more than one batch on dev-A, where 1,001 entries already need two.
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    for (const Doorward::DeviceDownloadState& d : Mgr().GetDevicePlan()) {
        // The plan may list other devices of the group. If dev-S were missing, this loop would
        // check nothing, but the document asserted below would be missing as well.
        if (d.strDeviceGUID != "dev-S")
            continue;
        EXPECT_TRUE(d.bSingleBatch);
        EXPECT_EQ(d.iBatchCount, 1);
    }
    Site::XmlNode doc;
    ASSERT_TRUE(Site().LastDocument("dev-S", 3001, doc)) << "a station without changes download takes 3001";
    EXPECT_EQ(doc.Child("data")->Child("cardAuthorities")->Attr("total"), "1500");
    EXPECT_EQ(Site().ReadAccess("dev-S").cards.size(), 1500u);
}

TEST_F(CDownloadTest, AFacePictureThatCannotBeWrittenFailsTheBatch)
{
    AddCard(1, true);
    Doorward::FaceTableRecord face;
    const char picture[] = "\xff\xd8 picture";
    // sizeof counts the closing zero byte, so 11 bytes are stored. The comparison further down
    // builds its string with the same length and thus covers that byte too.
    face.SetFaceImage(picture, sizeof(picture));
    ASSERT_TRUE(Doorward::FaceTableSession::SavePersonelFace("p-1", face));
    LoadStores({1});
    AddRow(1, "dev-A");
    // The fault hits the next file opened, so it is set after the stores are loaded and right
    // before the download that writes the picture.
    krt::Testing::FailNext(krt::Testing::Op::OpenFile);
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    // Takes back a fault that may not have been used, so that the second download below can write.
    krt::Testing::ClearFaults();
    EXPECT_EQ(Mgr().GetDevicePlan().at(0).iResultCode, 9);
    std::vector<Doorward::DownErrorInfo> items;
    Mgr().GetDeviceResultDetails(items, m_group, "dev-A");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].iFaceErrorCode, 128);
    // The card itself is held back as well: a batch whose picture could not be written does not
    // reach the device in part.
    EXPECT_TRUE(Site().ReadAccess("dev-A").cards.empty());

    // Written, the picture reaches the device under a path of its own.
    Mgr().StartGroupDownload({m_group}, true, false);
    Settle();
    const Site::AccessState state = Site().ReadAccess("dev-A");
    ASSERT_EQ(state.faces.count("1"), 1u);
    EXPECT_EQ(state.faces.at("1").data1, std::string(picture, sizeof(picture)));
    EXPECT_EQ(RowStatus(1, "dev-A", "FaceDownStatus"), 0);
}

// A controller whose files take no more writes (a full disk) keeps nothing of the documents and
// answers each as failed, with every item it carried listed: the module shows the card part
// failed and marks every card, finger and face to be downloaded again, and a start of the site
// finds nothing that the rows would claim. Once the disk takes writes, the next download stores
// the cards and a start shows them.
TEST_F(CDownloadTest, ADeviceThatCannotKeepTheDocumentsAnswersThemAsFailedItemByItem)
{
    const std::string folder = m_home.PathUtf8() + "site";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    Site().Reset();
    // Loading with a folder gives the site a place to keep its state; a later Load of the same
    // folder acts as a new start that reads back what was written.
    Site().Load(m_layout, folder);
    AddCard(1);
    AddCard(2, false, 0x3);
    LoadStores({1, 2});
    AddRow(1, "dev-A");
    AddRow(2, "dev-A", 0x3);
    // Two documents: the removals of cards the device held, then the two cards.
    AddRemovalRows(1000, 2000);
    const auto held = [this] {
        std::vector<std::string> numbers;
        for (const auto& card : Site().ReadAccess("dev-A").cards)
            numbers.push_back(card.first);
        return numbers;
    };
    {
        Keel::Testing::LogCapture capture;
        // Set before the download, so that both documents meet the full disk.
        Site::DeviceStore::Testing::FailWrites(ENOSPC);
        ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
        Settle();
        // Writing has to be over before the fault is lifted on the next line, or a late write
        // could succeed and leave cards that the device answered as failed.
        ASSERT_TRUE(Site().WaitStateWritten());
        Site::DeviceStore::Testing::FailWrites(0);
        int failedDocuments = 0;
        for (const auto& e : capture.Entries())
            failedDocuments +=
                e.text.find("No space left on device") != std::string::npos &&
                e.text.find("kept nothing of the document and answers it as failed") != std::string::npos;
        EXPECT_EQ(failedDocuments, 2);
    }
    const auto plan = Mgr().GetDevicePlan();
    ASSERT_EQ(plan.at(0).iBatchCount, 2);
    EXPECT_TRUE(plan.at(0).bFinished);
    // State 1, not the 2 of a device that goes offline midway: there the removals succeeded, here
    // both documents failed.
    EXPECT_EQ(plan.at(0).iState, 1);
    EXPECT_EQ(plan.at(0).iResultCode, 1) << "Download Card Permission Failed";
    ASSERT_EQ(m_notices.Of(2).size(), 1u);
    EXPECT_EQ(m_notices.Of(2)[0].iState, 1);
    for (int n : {1, 2}) {
        for (const char* column : {"DownStatus", "FingerDownStatus", "FaceDownStatus"})
            EXPECT_EQ(RowStatus(n, "dev-A", column), 1) << n << column;
    }
    EXPECT_EQ(CountRows("CardStatusTable", "RemoveFlag = 1"), 1000) << "no removal is confirmed";
    std::vector<Doorward::DownErrorInfo> items;
    Mgr().GetDeviceResultDetails(items, m_group, "dev-A");
    int cardItems = 0;
    for (const Doorward::DownErrorInfo& item : items) {
        cardItems += item.iCardErrorCode != 0;
        EXPECT_NE(item.iFaceErrorCode, 3) << "not a full face store";
    }
    // 1,000 removals and the 2 cards make 1,002.
    EXPECT_EQ(cardItems, 1002) << "one item per card of both documents";
    EXPECT_TRUE(held().empty());
    Site().Load(m_layout, folder);
    EXPECT_TRUE(held().empty()) << "a start finds what the device kept: nothing";

    // The disk takes writes again.
    m_notices.Clear();
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Settle();
    EXPECT_EQ(Mgr().GetDevicePlan().at(0).iState, 0);
    for (int n : {1, 2})
        EXPECT_EQ(RowStatus(n, "dev-A", "DownStatus"), 0) << n;
    EXPECT_EQ(CountRows("CardStatusTable", "RemoveFlag = 1"), 0);
    Site().Load(m_layout, folder);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(held(), (std::vector<std::string>{"1", "2"}));
}

} // namespace
