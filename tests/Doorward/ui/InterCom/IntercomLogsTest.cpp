// The call, notice and unlock logs: memory follows the tables through adds, clears, receipts,
// person deletions and refused statements, and a restart reads back what was stored.
#include "GuiWait.h"
#include "PersonelTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace DoorwardTest {
namespace {

using Doorward::CDialLogManager;
using Doorward::CNoticeLogManager;
using Doorward::CUnlockLogManager;
using Doorward::DialLogInfo;
using Doorward::IAbstractDialLogManagerObserver;
using Doorward::NoticeInfo;
using Doorward::UnlockLogInfo;
using DialRecorder = CNoticeRecorder<IAbstractDialLogManagerObserver>;

CDialLogManager* Calls()
{
    return Keel::CSingleton<CDialLogManager>::Instance();
}
CUnlockLogManager* Unlocks()
{
    return Keel::CSingleton<CUnlockLogManager>::Instance();
}
CNoticeLogManager* Notices()
{
    return TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
}

DialLogInfo Call(int64_t time, int dialType = 1, int deviceType = 1, const std::string& device = "DEV-1")
{
    DialLogInfo call;
    Doorward::DBSessionUtil::CopyFixedText(call.GUIID, "caller's text");
    Doorward::DBSessionUtil::CopyFixedText(call.DeviceGUIID, device);
    call.DialType = dialType;
    call.OccurTime = time;
    call.DurationTime = 12;
    call.BellTime = 3;
    call.DeviceType = deviceType;
    return call;
}

NoticeInfo Notice(const std::string& guid, const std::string& receivers, int64_t time = 100,
                  const std::string& subject = "Water")
{
    NoticeInfo notice;
    notice.GUIID = guid;
    notice.Receiver = receivers;
    notice.SucceedRecv = receivers;
    notice.UnReader = receivers;
    notice.Subject = subject;
    notice.Content = "off tomorrow";
    notice.SendTime = time;
    notice.InfoType = 4;
    return notice;
}

std::vector<std::string> GuidsOf(const std::vector<NoticeInfo>& notices)
{
    std::vector<std::string> guids;
    for (const NoticeInfo& n : notices)
        guids.push_back(n.GUIID);
    return guids;
}

template <class T> std::vector<int64_t> TimesOf(const std::vector<T>& rows)
{
    std::vector<int64_t> times;
    for (const T& r : rows)
        times.push_back(r.OccurTime);
    std::sort(times.begin(), times.end());
    return times;
}

class IntercomLogsTest : public CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        ResetLogs();
    }
    void TearDown() override
    {
        Calls()->UnregisterAllObservers();
        ResetLogs();
        CPersonelStoreTest::TearDown();
    }
    void ResetLogs()
    {
        Calls()->UnInit();
        Unlocks()->UnInit();
        TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
    }
    // Every log read again from its table, as after a restart.
    void Restart()
    {
        Calls()->UnInit();
        Calls()->Init();
        Unlocks()->UnInit();
        Unlocks()->Init();
        if (Notices()) {
            Notices()->UnInit();
            Notices()->Init();
        }
    }
    CNoticeLogManager* StartNotices()
    {
        CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr);
        notices->Init();
        return notices;
    }
    std::string StoredUnReader(const std::string& guid) { return ColumnText("NoticeLog", "UnReader", "GUIID", guid); }
};

TEST_F(IntercomLogsTest, CallsAreStoredAnnouncedAndQueriedWithInclusiveBounds)
{
    Calls()->Init();
    DialRecorder recorder;
    ASSERT_TRUE(Calls()->RegisterObserver(&recorder));

    std::vector<std::string> guids;
    for (const DialLogInfo& base : {Call(100, 1, 1), Call(200, 2, 3), Call(300, 3, 3), Call(400, 2, 1)}) {
        DialLogInfo call = base;
        ASSERT_TRUE(Calls()->AddDialLog(call));
        EXPECT_EQ(36u, std::string(call.GUIID).size()) << "the caller's GUID text is overwritten";
        guids.push_back(call.GUIID);
    }
    const auto delivered = recorder.Delivered();
    ASSERT_EQ(4u, delivered.size());
    for (size_t i = 0; i < guids.size(); ++i) {
        EXPECT_EQ(IAbstractDialLogManagerObserver::kAdded, delivered[i].nType);
        EXPECT_EQ(guids[i], delivered[i].strGUIID);
    }

    struct Row {
        const char* name;
        int dialType, deviceType;
        int64_t begin, end;
        std::vector<int64_t> times;
    };
    const Row rows[] = {
        {"everything", 0, 0, 0, 1000, {100, 200, 300, 400}},
        {"begin and end equal to records", 0, 0, 200, 300, {200, 300}},
        {"one second inside excludes them", 0, 0, 201, 299, {}},
        {"received only", 2, 0, 0, 1000, {200, 400}},
        {"indoor devices only", 0, 3, 0, 1000, {200, 300}},
        {"received from indoor devices", 2, 3, 0, 1000, {200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<DialLogInfo> out(1, Call(5));
        EXPECT_TRUE(Calls()->QueryDialLogs(out, row.dialType, row.deviceType, row.begin, row.end));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(5, out.front().OccurTime) << "a query appends";
        out.erase(out.begin());
        EXPECT_EQ(row.times, TimesOf(out));
    }

    DialLogInfo one;
    ASSERT_TRUE(Calls()->GetDialLog(one, guids[1]));
    EXPECT_EQ(200, one.OccurTime);
    EXPECT_EQ(3, one.BellTime);
    ASSERT_TRUE(Calls()->GetDialLog(guids[2], one));
    EXPECT_EQ(300, one.OccurTime);
    EXPECT_FALSE(Calls()->GetDialLog(one, "none"));
    EXPECT_EQ(4, CountRows("DialLog"));
}

TEST_F(IntercomLogsTest, ClearedCallsStayQueriedAndComeBackClearedAfterARestart)
{
    Calls()->Init();
    DialRecorder recorder;
    ASSERT_TRUE(Calls()->RegisterObserver(&recorder));
    std::vector<std::string> guids;
    for (const DialLogInfo& base : {Call(100), Call(200), Call(300, 1, 1, "DEV-2"), Call(400, 1, 1, "DEV-2")}) {
        DialLogInfo call = base;
        ASSERT_TRUE(Calls()->AddDialLog(call));
        guids.push_back(call.GUIID);
    }
    recorder.Clear();

    EXPECT_TRUE(Calls()->ClearDialLog("unknown"));
    EXPECT_TRUE(Calls()->ClearDialLog(guids[0]));
    EXPECT_TRUE(Calls()->ClearDialLog(guids[0])) << "a second clear changes nothing";
    auto delivered = recorder.Delivered();
    ASSERT_EQ(1u, delivered.size()) << "an unknown or already cleared record posts nothing";
    EXPECT_EQ(IAbstractDialLogManagerObserver::kCleared, delivered[0].nType);
    EXPECT_EQ(guids[0], delivered[0].strGUIID);
    recorder.Clear();

    // The host removes DEV-2: its calls leave the live log, one notice each.
    orvane::IAbstractZebDeviceManagerObserver::Param removed;
    removed.nType = 1;
    removed.strDeviceGUID = "DEV-2";
    Calls()->OnNotify(removed);
    delivered = recorder.Delivered();
    ASSERT_EQ(2u, delivered.size());
    EXPECT_EQ(IAbstractDialLogManagerObserver::kCleared, delivered[0].nType);
    recorder.Clear();

    auto flags = [](const std::vector<DialLogInfo>& calls) {
        std::vector<std::pair<int64_t, bool>> out;
        for (const DialLogInfo& c : calls)
            out.emplace_back(c.OccurTime, c.ClearFlag);
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::pair<int64_t, bool>> expected{{100, true}, {200, false}, {300, true}, {400, true}};
    std::vector<DialLogInfo> all;
    ASSERT_TRUE(Calls()->GetAllDialLogs(all));
    EXPECT_EQ(expected, flags(all));
    EXPECT_EQ(3, CountRows("DialLog", "ClearFlag = 1"));

    EXPECT_TRUE(Calls()->ClearAllDialLogs());
    EXPECT_TRUE(recorder.Delivered().empty()) << "clearing everything posts nothing";
    std::vector<DialLogInfo> queried;
    ASSERT_TRUE(Calls()->QueryDialLogs(queried, 0, 0, 0, 1000));
    EXPECT_EQ(4u, queried.size()) << "cleared records are still queried";
    EXPECT_TRUE(std::all_of(queried.begin(), queried.end(), [](const DialLogInfo& c) { return c.ClearFlag; }));

    Restart();
    ASSERT_TRUE(Calls()->GetAllDialLogs(all));
    EXPECT_EQ(4u, all.size());
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const DialLogInfo& c) { return c.ClearFlag; }));
}

TEST_F(IntercomLogsTest, RefusedCallWritesChangeNothingAndSayFalse)
{
    Calls()->Init();
    DialRecorder recorder;
    ASSERT_TRUE(Calls()->RegisterObserver(&recorder));
    DialLogInfo kept = Call(100);
    ASSERT_TRUE(Calls()->AddDialLog(kept));
    DialLogInfo other = Call(150);
    ASSERT_TRUE(Calls()->AddDialLog(other));
    recorder.Clear();

    RefuseRowsWhere("DialLog", "INSERT", "NEW.OccurTime = 200");
    DialLogInfo refused = Call(200);
    EXPECT_FALSE(Calls()->AddDialLog(refused));
    EXPECT_FALSE(Calls()->GetDialLog(refused, refused.GUIID)) << "a record never stored is not cached";

    // One refused row fails the whole clear: neither memory nor table holds a flag.
    RefuseRowsWhere("DialLog", "UPDATE", "OLD.OccurTime = 150");
    EXPECT_FALSE(Calls()->ClearAllDialLogs());
    EXPECT_FALSE(Calls()->ClearDialLog(other.GUIID));
    EXPECT_TRUE(recorder.Delivered().empty());
    std::vector<DialLogInfo> all;
    ASSERT_TRUE(Calls()->GetAllDialLogs(all));
    ASSERT_EQ(2u, all.size());
    EXPECT_FALSE(all[0].ClearFlag);
    EXPECT_FALSE(all[1].ClearFlag);
    EXPECT_EQ(0, CountRows("DialLog", "ClearFlag = 1"));

    Restart();
    ASSERT_TRUE(Calls()->GetAllDialLogs(all));
    EXPECT_EQ(2u, all.size()) << "memory and a reload agree";
}

TEST_F(IntercomLogsTest, AnUnlockTakesItsPictureAddressOnlyForItsAlarmAndTime)
{
    Unlocks()->Init();
    Unlocks()->OnUnlockEvent(4, "DEV-1", 3, "", 1000, 77u, "SS-1");
    Unlocks()->OnUnlockEvent(3, "DEV-2", 1, "12345678", 1001, 78u, "");
    std::vector<UnlockLogInfo> out;
    ASSERT_TRUE(Unlocks()->QueryUnlockLogs(out, 0, 0, 0, 5000));
    ASSERT_EQ(2u, out.size());

    EXPECT_FALSE(Unlocks()->UpdatePictureUrl(77u, "http://late", 1001)) << "one second off updates nothing";
    EXPECT_FALSE(Unlocks()->UpdatePictureUrl(99u, "http://other", 1000));
    Unlocks()->OnUpdateClientAlarmEventUrl(77u, 5u, "CH-1", QStringLiteral("http://cam/pic1.jpg"), 1000);
    EXPECT_EQ(1, CountRows("UnlockLog", "PictureUrl = 'http://cam/pic1.jpg' AND AlarmID = 77"));
    EXPECT_EQ(0, CountRows("UnlockLog", "PictureUrl = 'http://late' OR PictureUrl = 'http://other'"));

    struct Row {
        const char* name;
        int unlockType, deviceType;
        int64_t begin, end;
        std::vector<int64_t> times;
    };
    const Row rows[] = {
        {"any type of indoor devices, both ends included", 0, 3, 1000, 1000, {1000}},
        {"cards", 3, 0, 0, 5000, {1001}},
        {"cards at indoor devices", 3, 3, 0, 5000, {}},
        {"outside the span", 0, 0, 1002, 5000, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<UnlockLogInfo> got(3);
        ASSERT_TRUE(Unlocks()->QueryUnlockLogs(got, row.unlockType, row.deviceType, row.begin, row.end));
        EXPECT_EQ(row.times, TimesOf(got)) << "the vector is emptied first";
    }

    Restart();
    ASSERT_TRUE(Unlocks()->QueryUnlockLogs(out, 0, 3, 0, 5000));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("http://cam/pic1.jpg", out[0].PictureUrl);
    EXPECT_STREQ("SS-1", out[0].StorageServerGUIID);
    EXPECT_EQ(77, out[0].AlarmID);

    EXPECT_TRUE(Unlocks()->ClearUnlockLog(out[0].GUIID));
    EXPECT_FALSE(Unlocks()->ClearUnlockLog("unknown"));
    // A removed device keeps its unlocks.
    orvane::IAbstractZebDeviceManagerObserver::Param removed;
    removed.nType = 1;
    removed.strDeviceGUID = "DEV-2";
    Unlocks()->OnNotify(removed);
    Restart();
    ASSERT_TRUE(Unlocks()->QueryUnlockLogs(out, 0, 0, 0, 5000));
    ASSERT_EQ(2u, out.size()) << "cleared records are still queried after a restart";
    EXPECT_EQ(1, std::count_if(out.begin(), out.end(), [](const UnlockLogInfo& u) { return u.ClearFlag; }));
}

TEST_F(IntercomLogsTest, RefusedUnlockWritesChangeNothingAndSayFalse)
{
    Unlocks()->Init();
    Unlocks()->OnUnlockEvent(4, "DEV-1", 3, "", 1000, 77u, "");
    RefuseRowsWhere("UnlockLog", "INSERT", "NEW.AlarmID = 78");
    UnlockLogInfo refused;
    refused.AlarmID = 78;
    refused.OccurTime = 1000;
    EXPECT_FALSE(Unlocks()->AddUnlockLog(refused));
    RefuseRowsWhere("UnlockLog", "UPDATE", "1");
    EXPECT_FALSE(Unlocks()->UpdatePictureUrl(77u, "http://cam/1.jpg", 1000));
    std::vector<UnlockLogInfo> out;
    ASSERT_TRUE(Unlocks()->QueryUnlockLogs(out, 0, 0, 0, 5000));
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(out[0].PictureUrl.empty());
    EXPECT_FALSE(Unlocks()->ClearUnlockLog(out[0].GUIID));
    ASSERT_TRUE(Unlocks()->QueryUnlockLogs(out, 0, 0, 0, 5000));
    EXPECT_FALSE(out[0].ClearFlag);
    Restart();
    ASSERT_TRUE(Unlocks()->QueryUnlockLogs(out, 0, 0, 0, 5000));
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(out[0].PictureUrl.empty());
    EXPECT_FALSE(out[0].ClearFlag);
}

TEST_F(IntercomLogsTest, NoticesAreStoredAnnouncedAndReadBothWays)
{
    CNoticeLogManager* notices = StartNotices();
    std::vector<NoticeInfo> announced;
    QObject receiver;
    QObject::connect(notices, &CNoticeLogManager::SiganlAddNotice, &receiver,
                     [&announced](const NoticeInfo& n) { announced.push_back(n); });

    ASSERT_TRUE(notices->AddNotice(Notice("N-1", "P1;P2;")));
    ASSERT_TRUE(WaitUntil([&] { return announced.size() == 1; }));
    EXPECT_EQ("N-1", announced[0].GUIID);

    RefuseRowsWhere("NoticeLog", "INSERT", "NEW.GUIID = 'N-2'");
    EXPECT_FALSE(notices->AddNotice(Notice("N-2", "P1;")));
    NoticeInfo out;
    EXPECT_FALSE(notices->GetNotice(out, "N-2"));
    ASSERT_TRUE(notices->GetNotice(out, "N-1"));
    EXPECT_EQ("P1;P2;", out.Receiver);
    NoticeInfo other;
    ASSERT_TRUE(notices->GetNotice(std::string("N-1"), other));
    EXPECT_EQ(out.Subject, other.Subject);
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, announced.size()) << "a notice never stored is not announced";

    Restart();
    std::vector<NoticeInfo> all;
    ASSERT_TRUE(Notices()->GetAllNotices(all));
    EXPECT_EQ(std::vector<std::string>{"N-1"}, GuidsOf(all));
}

TEST_F(IntercomLogsTest, ReceiptsTakeTheReaderOutOfTheUnreadList)
{
    CNoticeLogManager* notices = StartNotices();
    const std::string number = "ABCDEFGHIJKLMNOPQRSTUVWX"; // 24 characters
    ASSERT_TRUE(notices->AddNotice(Notice(number + "-rest-of-guid", "A;B;")));
    ASSERT_TRUE(notices->AddNotice(Notice("OTHER-NOTICE-GUID-000000", "A;B;")));

    struct Row {
        const char* name;
        std::string noticeId, person;
        bool result;
        std::string unReader;
    };
    const Row rows[] = {
        {"25 characters change nothing", number + "Y", "A", false, "A;B;"},
        {"a person not in the list", number, "C", true, "A;B;"},
        {"A after A;B; leaves B;", number, "A", true, "B;"},
        {"the last reader", number, "B", true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, notices->ApplyNoticeReceipt(row.noticeId, row.person));
        NoticeInfo n;
        ASSERT_TRUE(notices->GetNotice(n, number + "-rest-of-guid"));
        EXPECT_EQ(row.unReader, n.UnReader);
        EXPECT_EQ(row.unReader, StoredUnReader(number + "-rest-of-guid"));
    }
    EXPECT_EQ("A;B;", StoredUnReader("OTHER-NOTICE-GUID-000000"));

    // A refused update keeps memory as the table is.
    ASSERT_TRUE(notices->AddNotice(Notice(number + "-second", "A;B;")));
    RefuseRowsWhere("NoticeLog", "UPDATE", "1");
    notices->OnSlotNoticeReceiptEvent("A", number, 0);
    NoticeInfo n;
    ASSERT_TRUE(notices->GetNotice(n, number + "-second"));
    EXPECT_EQ("A;B;", n.UnReader);
    EXPECT_EQ("A;B;", StoredUnReader(number + "-second"));
}

TEST_F(IntercomLogsTest, DeletedPersonsLeaveEveryNoticeInOneWriteOfTheChangedOnes)
{
    InsertPersonelRow("A", "Ann", "1");
    InsertPersonelRow("B", "Bob", "2");
    InsertPersonelRow("C", "Cid", "3");
    LoadStores();
    CNoticeLogManager* notices = StartNotices();
    NoticeInfo both = Notice("N-BOTH", "A;B;");
    both.FailedRecv = "B;";
    both.SucceedRecv = "A;";
    ASSERT_TRUE(notices->AddNotice(both));
    ASSERT_TRUE(notices->AddNotice(Notice("N-ONLY-A", "A;")));
    ASSERT_TRUE(notices->AddNotice(Notice("N-C", "C;")));
    // A write of a notice that does not name A would fail the whole change.
    RefuseRowsWhere("NoticeLog", "UPDATE", "OLD.GUIID = 'N-C'");
    RefuseRowsWhere("NoticeLog", "DELETE", "OLD.GUIID = 'N-C'");

    ASSERT_TRUE(Keel::CSingleton<Doorward::CPersonelManager>::Instance()->DeletePersonel("A"));
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
    ASSERT_TRUE(WaitUntil([&] {
        NoticeInfo n;
        return !notices->GetNotice(n, "N-ONLY-A");
    }));
    EXPECT_EQ(0, CountRows("NoticeLog", "GUIID = 'N-ONLY-A'")) << "the only receiver gone: the notice goes";
    NoticeInfo n;
    ASSERT_TRUE(notices->GetNotice(n, "N-BOTH"));
    EXPECT_EQ("B;", n.Receiver);
    EXPECT_EQ("B;", n.FailedRecv);
    EXPECT_EQ("", n.SucceedRecv);
    EXPECT_EQ("B;", n.UnReader);
    EXPECT_EQ("B;", ColumnText("NoticeLog", "Receiver", "GUIID", "N-BOTH"));
    EXPECT_EQ("", ColumnText("NoticeLog", "SucceedRecv", "GUIID", "N-BOTH"));

    // A refused change leaves memory and table as they were, and is applied at shut-down once
    // the table takes it.
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_UPDATE_NoticeLog"));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_NoticeLog"));
    RefuseRowsWhere("NoticeLog", "DELETE", "OLD.GUIID = 'N-BOTH'");
    ASSERT_TRUE(Keel::CSingleton<Doorward::CPersonelManager>::Instance()->DeletePersonel("B"));
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
    QCoreApplication::processEvents();
    ASSERT_TRUE(notices->GetNotice(n, "N-BOTH"));
    EXPECT_EQ("B;", n.Receiver);
    EXPECT_EQ(1, CountRows("NoticeLog", "GUIID = 'N-BOTH'"));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_NoticeLog"));
    Restart();
    EXPECT_EQ(0, CountRows("NoticeLog", "GUIID = 'N-BOTH'")) << "the refused deletion was kept and applied";
    std::vector<NoticeInfo> all;
    ASSERT_TRUE(Notices()->GetAllNotices(all));
    EXPECT_EQ(std::vector<std::string>{"N-C"}, GuidsOf(all));
}

TEST_F(IntercomLogsTest, QueriesReadTheTableAndMatchSubjectsAndReceiverNames)
{
    InsertPersonelRow("A", "Ann", "1");
    InsertPersonelRow("B", "Bob", "2");
    LoadStores();
    CNoticeLogManager* notices = StartNotices();
    ASSERT_TRUE(notices->AddNotice(Notice("N-1", "A;B;", 100, "Water off")));
    ASSERT_TRUE(notices->AddNotice(Notice("N-2", "B;GONE;", 200, "Lift repair")));
    ASSERT_TRUE(notices->AddNotice(Notice("N-3", "A;", 300, "water bill")));

    struct Row {
        const char* name;
        QString subject, receiver;
        int64_t begin, end;
        std::vector<std::string> guids;
    };
    const Row rows[] = {
        {"both empty replaces the vector, newest first", "", "", 100, 300, {"N-3", "N-2", "N-1"}},
        {"bounds included", "", "", 200, 200, {"N-2"}},
        {"subject, case-sensitive, appended", "Water", "", 0, 1000, {"OLD", "N-1"}},
        {"a receiver name", "", "Bob", 0, 1000, {"OLD", "N-2", "N-1"}},
        {"across two adjacent names", "", "nnBo", 0, 1000, {"OLD", "N-1"}},
        {"unknown receivers are skipped", "", "GONE", 0, 1000, {"OLD"}},
        {"both texts", "Lift", "Bob", 0, 1000, {"OLD", "N-2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<NoticeInfo> out{Notice("OLD", "A;")};
        notices->QueryNotices(out, row.subject, row.receiver, 0, row.begin, row.end);
        EXPECT_EQ(row.guids, GuidsOf(out));
    }
}

} // namespace
} // namespace DoorwardTest
