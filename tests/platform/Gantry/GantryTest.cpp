/*
 * Tests the Gantry gateway from its callers' side: documents and controls go in through its
 * functions, answers come back through registered callbacks, and the outcome is read from the
 * simulated devices. A document is applied before the sending call returns, while its replies
 * normally arrive on the gateway thread, so tests call WaitIdle before they count them.
 * Registrations and devices are process-wide, which is why the fixture clears its callback before
 * it resets the site. The tests on a data folder also hold the site's clock, so that they decide
 * when a state file falls due.
 */
#include "Gantry/Gantry.h"
#include "Gantry/GantryDocument.h"
#include "Gantry/Testing.h"
#include "Keel/Error.h"
#include "Site/Site.h"

#include <gtest/gtest.h>

#include "Keel/TestingCore.h"
#include "KilledFolder.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Builds the target for a device id. Zeroed first, so an id shorter than the field ends in a NUL;
// a longer one is cut at the field's size and has none.
Gantry::struGantryDevTarget Target(const std::string& guid)
{
    Gantry::struGantryDevTarget t;
    std::memset(&t, 0, sizeof(t));
    std::memcpy(t.szDevId, guid.data(), std::min(guid.size(), sizeof(t.szDevId)));
    return t;
}

// Collects door-access replies on the gateway thread.
struct Replies {
    // Guards texts, which the gateway thread fills while a test may be counting.
    std::mutex mutex;
    std::vector<std::string> texts;
    static int CallBack(const char*, const char* xml, void* user)
    {
        auto* self = static_cast<Replies*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        // Keeps a copy of the text, so nothing here depends on how long the caller's buffer lasts.
        self->texts.emplace_back(xml);
        return 0;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return texts.size();
    }
};

// Loads dev-A online and dev-B offline and collects the replies of both. m_replies is handed to
// the gateway by address, so it has to outlive the registration.
class GantryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "A", "AccessController");
        Site::AddDoors(a, 2);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "B", "AccessController");
        b.online = false;
        spec.devices = {a, b};
        Site::CSite::Instance().Load(spec);
        ASSERT_EQ(Gantry::Gantry_SetDevConfigCallBack(&Replies::CallBack, &m_replies), 0);
    }
    void TearDown() override
    {
        // The order matters: clearing the callback waits for a delivery under way, so nothing
        // writes to m_replies afterwards. Then the gateway runs dry, and only then are the devices
        // taken away.
        EXPECT_EQ(Gantry::Gantry_SetDevConfigCallBack(nullptr, nullptr), 0);
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        Site::CSite::Instance().Reset();
    }
    Replies m_replies;
};

// Builds a card document in the module's own form, with the declaration closed like an element.
// The totals stay at 1 whatever is passed in: a later test sends two cards this way and both are
// taken. The dels text goes in after the added cards and may be empty.
std::string Permission(int command, int batch, const std::string& auths, const std::string& dels = std::string())
{
    return "<?xml version=\"1.0\" encoding=\"UTF - 8\"? />\n<table>\n    <head version=\"1.0\" charset=\"utf - 8\" />\n"
           "    <params configCmd=\"" +
           std::to_string(command) + "\" />\n    <data>\n        <batchIndex id=\"" + std::to_string(batch) +
           "\" userData=\"g-1#g-2\" />\n        <sourceIndex id=\"1\" />\n        <cardAuthorities total=\"1\">"
           "<addAuthorities total=\"1\">" +
           auths + "</addAuthorities>" + dels + "</cardAuthorities>\n    </data>\n</table>\n";
}

TEST(GantryDocument, ReadsEveryFamilyTheModuleWrites)
{
    struct Row {
        const char* name;
        std::string text;
        bool ok;
        // Left at 0 in the rows that must fail, where it is not compared.
        int command = 0;
    };
    // The good rows differ in how the declaration ends, in its encoding and in the blanks around
    // tags and equals signs; all must give the same kind of tree. Among the bad ones, "30x1" has
    // to be refused and not read as 30.
    const Row rows[] = {
        {"pseudo-declaration element",
         "<?xml version=\"1.0\" encoding=\"UTF - 8\"? />\n<table>\n    <head version=\"1.0\" "
         "charset=\"utf - 8\" />\n    <params configCmd=\"3001\" />\n</table>\n",
         true, 3001},
        {"gbk pseudo-declaration",
         "<?xml version=\"1.0\" encoding=\"gbk\"? />\n<table><params configCmd=\"4222\"/></table>", true, 4222},
        {"real declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<table><head version=\"1.0\" charset=\"utf-8\" />"
         "<params configCmd=\"6000\" /></table>",
         true, 6000},
        {"markup kit start",
         "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>\r\n <table>\r\n<head version=\"1.0\" "
         "charset=\"utf - 8\"/>\r\n<params configCmd=\"4003\"/>\r\n<data/>\r\n</table>",
         true, 4003},
        {"fixed stop text",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" charset=\"utf-8\"/>"
         "<params configCmd=\"3003\"/></table>",
         true, 3003},
        {"blanks around =",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><table><head version = \"1.0\" charset = \"utf-8\" />"
         "<params configCmd = \"4221\" /><data></data></table>",
         true, 4221},
        {"truncated", "<?xml version=\"1.0\"?><table><params configCmd=\"3001\"", false},
        {"no params", "<table><head version=\"1.0\"/></table>", false},
        {"command not a number", "<table><params configCmd=\"30x1\"/></table>", false},
        {"no table", "<other><params configCmd=\"3001\"/></other>", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site::XmlNode table;
        int command = 0;
        ASSERT_EQ(Gantry::ReadDocument(row.text.c_str(), table, command), row.ok);
        if (row.ok) {
            EXPECT_EQ(command, row.command);
            EXPECT_EQ(table.name, "table");
        }
    }
}

TEST_F(GantryTest, RefusalsSetTheLastError)
{
    struct Row {
        const char* name;
        Gantry::struGantryDevTarget target;
        std::string text;
        int code;
    };
    // Every byte is 'x', so the id has no end inside its field. The gateway must stop at the
    // field's size and find no such device.
    Gantry::struGantryDevTarget noNul;
    std::memset(&noNul, 'x', sizeof(noNul));
    // A document dev-A would take, so in the first three rows the refusal can come only from the
    // target.
    const std::string good = Permission(3002, 1, "<auth id=\"c-1\" cardNo=\"1\"/>");
    Site::CSite::Instance().EditScript("dev-A", [](Site::DeviceScript&) {});
    const Row rows[] = {
        {"unknown device", Target("dev-X"), good, Gantry::kUnknownDevice},
        {"GUID without its NUL", noNul, good, Gantry::kUnknownDevice},
        {"device offline", Target("dev-B"), good, Gantry::kDeviceOffline},
        {"document not understood", Target("dev-A"), "<table", Gantry::kNotUnderstood},
        {"command the device does not take", Target("dev-A"), "<table><params configCmd=\"4999\"/></table>",
         Gantry::kNotUnderstood},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Wiped before each call; otherwise a code left by the row before could pass for this
        // row's.
        Keel::Error::SetLastError(0, 0);
        EXPECT_EQ(Gantry::Gantry_SetDevConfig(row.target, row.text.c_str()), row.code);
        EXPECT_EQ(Keel::Error::GetLastError().source, Gantry::kErrorSource);
        EXPECT_EQ(Keel::Error::GetLastError().code, row.code);
    }
    // The device's own refusal code comes back as the return value, as the gateway's codes do
    // above.
    Site::CSite::Instance().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = Gantry::kRefused; });
    EXPECT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), good.c_str()), Gantry::kRefused);
    EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
    // Neither the refused rows nor the scripted refusal may produce a reply; WaitIdle first gives
    // a stray one time to arrive.
    EXPECT_EQ(m_replies.Count(), 0u);
}

TEST_F(GantryTest, AppliesThenRepliesInBatchOrder)
{
    Site::CSite& site = Site::CSite::Instance();
    // A card from before the download, there to be emptied: the size of 1 below proves that it
    // went when card 1 came.
    site.EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) { s.cards["old"].cardNo = "old"; });
    const std::string first = Permission(3001, 1, "<auth id=\"c-1\" cardNo=\"1\" passwd=\"secret\"/>");
    ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), first.c_str()), 0);
    // Applied before the call returned: batch 1 of a full download empties the device first.
    Site::AccessState state = site.ReadAccess("dev-A");
    ASSERT_EQ(state.cards.size(), 1u);
    EXPECT_EQ(state.cards.at("1").Get("passwd"), "secret");
    // One document that adds card 2 and removes card 1, so the count stays at 1 and only the
    // number tells that both parts were carried out.
    const std::string changes =
        Permission(3002, 2, "<auth id=\"c-2\" cardNo=\"2\"/>",
                   "<delAuthorities total=\"1\"><auth id=\"c-1\" cardNo=\"1\"/></delAuthorities>");
    ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), changes.c_str()), 0);
    state = site.ReadAccess("dev-A");
    ASSERT_EQ(state.cards.size(), 1u);
    EXPECT_TRUE(state.cards.count("2"));
    ASSERT_TRUE(site.WaitIdle());
    // Two replies to a document, 7001 and then the result 7002, so the results of batches 1 and 2
    // are at positions 1 and 3. The count is asserted first because the lines below index up to 3.
    ASSERT_EQ(m_replies.Count(), 4u);
    EXPECT_NE(m_replies.texts[0].find("configCmd=\"7001\""), std::string::npos);
    EXPECT_NE(m_replies.texts[1].find("configCmd=\"7002\""), std::string::npos);
    EXPECT_NE(m_replies.texts[1].find("batchIndex=\"1\" userData=\"g-1#g-2\" sourceIndex=\"1\""), std::string::npos);
    EXPECT_NE(m_replies.texts[1].find("<succeed id=\"c-1\"/>"), std::string::npos);
    // The result names the added card before the removed one, although both went out in the same
    // document.
    EXPECT_NE(m_replies.texts[3].find("<succeed id=\"c-2\"/><succeed id=\"c-1\"/>"), std::string::npos);
    // The call log keeps counts, never a password.
    for (const Site::CallEntry& e : site.CallLog())
        EXPECT_EQ(e.note.find("secret"), std::string::npos);
}

// A document that carries schedule lists: week plans and templates by index (an empty list
// is written as the card-authority batch of the first-card and multi-authentication pages
// writes it: total 0, no children), and one card.
std::string ScheduleDocument(int command, int source, const std::vector<int>& plans)
{
    std::string weeks = "<weekSchedules total=\"" + std::to_string(plans.size()) + "\">";
    std::string templates = "<planTemplates total=\"" + std::to_string(plans.size()) + "\">";
    // One index gives a week plan and a template that points to it: plans {1, 3} make two of each,
    // under totals of 2. With no plans both lists are still written, empty, which is not the same
    // as leaving them out.
    for (int p : plans) {
        weeks += "<weekSchedule weekIndex=\"" + std::to_string(p) +
                 "\" monday=\"0,86399;\" tuesday=\"\" wednesday=\"\" thursday=\"\" friday=\"\" saturday=\"\" "
                 "sunday=\"\"/>";
        templates += "<planTemplate planIndex=\"" + std::to_string(p) + "\" weekplan=\"" + std::to_string(p) +
                     "\" holidayGroupPlan=\"\"/>";
    }
    weeks += "</weekSchedules>";
    templates += "</planTemplates>";
    return "<?xml version=\"1.0\" encoding=\"UTF - 8\"? />\n<table><head version=\"1.0\" charset=\"utf - 8\"/>"
           "<params configCmd=\"" +
           std::to_string(command) + "\"/><data><batchIndex id=\"1\"/><sourceIndex id=\"" + std::to_string(source) +
           "\"/>" + weeks + "<holidaySchedules total=\"0\"/><holidayGroups total=\"0\"/>" + templates +
           "<cardAuthorities total=\"1\"><addAuthorities total=\"1\"><auth id=\"c-1\" cardNo=\"1\" planIndex=\"3,;\" "
           "doorStrRight=\"1,\"/></addAuthorities></cardAuthorities></data></table>";
}

// Joins one attribute of the entries in list order, with a comma after each: indices 1 and 3 give
// "1,3,", and an empty list gives an empty text.
std::string Indices(const std::vector<Site::Attributes>& list, const char* name)
{
    std::string text;
    for (const Site::Attributes& e : list)
        text += Site::AttrOf(e, name) + ",";
    return text;
}

// A full download sets the device's schedule lists; a changes-only document replaces a list
// only with what it carries: the card batch of a first-card Save (its lists empty) leaves the
// plans, a changes download of the groups with plans of its own replaces them.
TEST_F(GantryTest, AChangesOnlyDocumentReplacesOnlyTheScheduleListsItCarries)
{
    Site::CSite& site = Site::CSite::Instance();
    struct Row {
        const char* name;
        int command;
        int source;
        std::vector<int> plans;
        const char* weeks; // the week plans the device holds after the document
    };
    // The rows build on one another, since the device is not reset between them. The two empty
    // 3002 batches leave 1 and 3 alone, the 3002 with plan 2 replaces the whole list instead of
    // adding to it, and an empty list in a 3001 does clear it.
    const Row rows[] = {
        {"full download with plans", 3001, 1, {1, 3}, "1,3,"},
        {"first-card card batch", 3002, 4, {}, "1,3,"},
        {"multi-authentication card batch", 3002, 3, {}, "1,3,"},
        {"changes download with other plans", 3002, 1, {2}, "2,"},
        {"full download without plans", 3001, 1, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string doc = ScheduleDocument(row.command, row.source, row.plans);
        ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), doc.c_str()), 0);
        const Site::AccessState state = site.ReadAccess("dev-A");
        EXPECT_EQ(Indices(state.weekSchedules, "weekIndex"), row.weeks);
        // ScheduleDocument gives templates the same indices as the week plans, so one expected
        // text serves both lists.
        EXPECT_EQ(Indices(state.planTemplates, "planIndex"), row.weeks);
        EXPECT_EQ(state.cards.count("1"), 1u) << "the card of each document is taken";
    }
}

// The site's clock, set by the test for as long as it lives.
struct CHeldClock {
    Site::CManualClock clock;
    CHeldClock()
    {
        clock.Set(1000000);
        Site::CSite::Instance().SetClock(&clock);
    }
    // The site holds a pointer to the clock member, so it is given up here, before the member is
    // destroyed.
    ~CHeldClock() { Site::CSite::Instance().SetClock(nullptr); }
    // A copy would have a destructor of its own, and the first of the two to go would take the
    // clock from the site while the other still counted on it.
    CHeldClock(const CHeldClock&) = delete;
    CHeldClock& operator=(const CHeldClock&) = delete;
};

// The device writes its whole state file once for a run of download documents, after the last one
// it was sent, and at once when it is stopped: not once for every document, which grew with the
// square of a large download. Each document costs a journal record of its own. The gateway thread drains between the
// documents here, as when the sender takes its time building the next one. What it was given survives a restart all the
// same.
TEST_F(GantryTest, ADownloadWritesTheDeviceStateOnceAfterItsLastDocumentAndAtAStop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Site::CSite& site = Site::CSite::Instance();
    CHeldClock held;
    Site::CManualClock& clock = held.clock;
    Site::SiteLayout spec;
    Site::DeviceLayout a = Site::MakeDevice("dev-A", "A", "AccessController");
    Site::AddDoors(a, 2);
    spec.devices = {a};
    site.Load(spec, folder.path().toStdString());
    const int64_t delay = site.StateWriteDelayMs();
    // The steps of delay - 1 below must move the clock forward, which a delay of 1 would not do.
    ASSERT_GT(delay, 1);
    // Setting the clock is not enough by itself: ClockMoved tells the site to look at what has
    // fallen due.
    auto moveOn = [&](int64_t ms) {
        clock.Set(clock.NowMs() + ms);
        site.ClockMoved();
    };
    auto card = [](int n) { return "<auth id=\"c-" + std::to_string(n) + "\" cardNo=\"" + std::to_string(n) + "\"/>"; };
    {
        // Counts are compared with what they were at the start of the block, since loading the
        // site may have saved already.
        const int64_t before = site.StateSaves();
        const int64_t records = site.JournalRecords();
        for (int batch = 1; batch <= 3; ++batch) {
            const std::string doc = Permission(3002, batch, card(batch));
            ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), doc.c_str()), 0);
            ASSERT_TRUE(site.WaitIdle()) << "the replies went out";
            // One short of the delay after each document. With a delay of 1000, say, 2997 ms pass
            // in all without a save, which holds only if each document starts the quiet spell
            // afresh.
            moveOn(delay - 1);
        }
        EXPECT_EQ(site.StateSaves(), before) << "no whole state is written while documents come";
        EXPECT_EQ(site.JournalRecords(), records + 3) << "one record for each document";
        // Completes the delay counted from the third document: delay - 1 in the loop and 1 here.
        moveOn(1);
        ASSERT_TRUE(site.WaitStateWritten());
        EXPECT_EQ(site.StateSaves(), before + 1) << "one write after the last document's quiet";
    }
    {
        const int64_t before = site.StateSaves();
        const std::string doc = Permission(3002, 1, card(4));
        ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), doc.c_str()), 0);
        const std::string stop = "<table><params configCmd=\"3003\"/></table>";
        // The count is read as soon as this call returns, with the clock not moved and nothing
        // waited for, so the stop itself must have done the writing.
        ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), stop.c_str()), 0);
        EXPECT_EQ(site.StateSaves(), before + 1) << "a stop writes what was applied at once";
        // Lets the save planned for card 4 fall due. The stop has already written that state, so
        // the count must not go up again.
        moveOn(delay);
        ASSERT_TRUE(site.WaitStateWritten());
        EXPECT_EQ(site.StateSaves(), before + 1) << "the document's own save finds nothing left to write";
    }
    site.Load(spec, folder.path().toStdString());
    // Cards 1 to 3 from the first block and 4 from the second. All came in 3002 documents, which
    // add to the cards without emptying them.
    EXPECT_EQ(site.ReadAccess("dev-A").cards.size(), 4u);
    // A document whose save has not come due is written before a restart.
    {
        const int64_t before = site.StateSaves();
        const std::string doc = Permission(3002, 1, card(5));
        ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), doc.c_str()), 0);
        ASSERT_TRUE(site.WaitIdle());
        EXPECT_EQ(site.StateSaves(), before);
        // Loading again on the same folder stands for a restart: the pending state is written
        // first, hence one more save, and then read back with card 5 in it.
        site.Load(spec, folder.path().toStdString());
        EXPECT_EQ(site.StateSaves(), before + 1);
    }
    EXPECT_EQ(site.ReadAccess("dev-A").cards.size(), 5u);
}

// A device keeps each download document before it answers it, as a real one does: a site cut off
// right after a reply, with no quiet spell and no stop, finds at its next start what that
// document and the ones before it gave and took away, and no warning.
TEST_F(GantryTest, ADocumentIsKeptBeforeItsReplyGoesOut)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Site::CSite& site = Site::CSite::Instance();
    // The site's clock stands still: no quiet spell passes, so no state file is written.
    CHeldClock held;
    Site::SiteLayout spec;
    spec.devices = {Site::MakeDevice("dev-A", "A", "AccessController")};
    site.Load(spec, folder.path().toStdString());
    auto card = [](int n) { return "<auth id=\"c-" + std::to_string(n) + "\" cardNo=\"" + std::to_string(n) + "\"/>"; };
    struct Step {
        const char* name;
        std::string doc;
        // What the device holds after this step and the ones before it, not what the step's
        // document alone brings.
        std::set<std::string> cards; // the device's cards after it
        std::string weeks;           // and its week plans
    };
    // The last step is a 3001 that leaves the schedule lists out altogether, so the cards are
    // emptied but plans 2 and 5 stay. An empty list in a 3001 would clear them, as the schedule
    // test above shows.
    const Step steps[] = {
        {"a full download's first document", ScheduleDocument(3001, 1, {2, 5}), {"1"}, "2,5,"},
        {"cards added and one removed",
         Permission(3002, 2, card(7) + card(8), "<delAuthorities total=\"1\">" + card(1) + "</delAuthorities>"),
         {"7", "8"},
         "2,5,"},
        {"the next full download empties the cards first", Permission(3001, 1, card(9)), {"9"}, "2,5,"},
    };
    // Holds one copy of the folder for each step. QTemporaryDir cannot be copied, hence the
    // pointers, and the directories must last until the starts below have read them.
    std::vector<std::unique_ptr<QTemporaryDir>> cutOff;
    const int64_t saves = site.StateSaves();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Taken before the send, so that the check below can tell a new reply from those of
        // earlier steps.
        const size_t replies = m_replies.Count();
        ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), step.doc.c_str()), 0);
        ASSERT_TRUE(site.WaitIdle());
        {
            // Reads texts directly under the lock. Count would lock the same mutex again, and
            // std::mutex does not allow that on one thread.
            std::lock_guard<std::mutex> lock(m_replies.mutex);
            ASSERT_GT(m_replies.texts.size(), replies);
            ASSERT_NE(m_replies.texts.back().find("configCmd=\"7002\""), std::string::npos) << "the result went out";
        }
        cutOff.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_TRUE(cutOff.back()->isValid());
        // Copied while the site is still running on the folder, so the copy has what was on disk
        // once the result had gone out, and nothing that an orderly stop would add.
        ASSERT_TRUE(DoorwardTest::CopyAsKilled(folder.path(), cutOff.back()->path()));
    }
    EXPECT_EQ(site.StateSaves(), saves) << "no state file was written: what a start finds comes of the journal";
    for (size_t i = 0; i < cutOff.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        // The second start finds the same, after the first one's stop wrote the state whole.
        for (int start = 0; start < 2; ++start) {
            // Made anew for each start, so an entry logged by one start is not counted against the
            // next.
            Keel::Testing::LogCapture capture;
            site.Load(spec, cutOff[i]->path().toStdString());
            EXPECT_TRUE(capture.Entries().empty());
            const Site::AccessState state = site.ReadAccess("dev-A");
            // Compares the card numbers alone, gathered into a set; the cards' other attributes
            // are not looked at here.
            std::set<std::string> cards;
            for (const auto& kept : state.cards)
                cards.insert(kept.first);
            EXPECT_EQ(cards, steps[i].cards);
            EXPECT_EQ(Indices(state.weekSchedules, "weekIndex"), steps[i].weeks);
        }
    }
}

TEST_F(GantryTest, NoCallbackRunsOnceClearingHasReturned)
{
    // A delivery under way: clearing waits for it.
    struct Blocking {
        // Guards the three flags: the callback sets entered, the test sets release, and the
        // callback sets done as its last act.
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false, release = false, done = false;
        static int CallBack(const char*, const char*, void* user)
        {
            auto* self = static_cast<Blocking*>(user);
            std::unique_lock<std::mutex> lock(self->mutex);
            self->entered = true;
            self->cv.notify_all();
            // Waiting gives the mutex up, which lets the test see entered and set release while
            // the callback is still held here.
            self->cv.wait(lock, [self] { return self->release; });
            self->done = true;
            return 0;
        }
    } blocking;
    // Takes the place of the fixture's registration, which is why m_replies must still be empty at
    // the end.
    ASSERT_EQ(Gantry::Gantry_SetDevConfigCallBack(&Blocking::CallBack, &blocking), 0);
    Gantry::Testing::PostDevConfigReply("dev-A", "<table/>");
    {
        std::unique_lock<std::mutex> lock(blocking.mutex);
        // Clearing may start only once the callback is inside; otherwise there would be no
        // delivery for it to wait for. The 30 seconds keep a lost delivery from hanging the test.
        ASSERT_TRUE(blocking.cv.wait_for(lock, std::chrono::seconds(30), [&] { return blocking.entered; }));
    }
    std::atomic<bool> doneWhenCleared{false};
    // Clearing needs a thread of its own: it blocks until the callback ends, and the callback ends
    // only when this thread releases it. Reading done right after it returns shows whether it
    // really waited.
    std::thread clearer([&] {
        Gantry::Gantry_SetDevConfigCallBack(nullptr, nullptr);
        std::lock_guard<std::mutex> lock(blocking.mutex);
        doneWhenCleared = blocking.done;
    });
    {
        std::lock_guard<std::mutex> lock(blocking.mutex);
        blocking.release = true;
    }
    blocking.cv.notify_all();
    clearer.join();
    EXPECT_TRUE(doneWhenCleared.load());
    // Nothing reaches a cleared registration.
    Gantry::Testing::PostDevConfigReply("dev-A", "<table/>");
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    EXPECT_EQ(m_replies.Count(), 0u);
}

TEST_F(GantryTest, ARefusedRegistrationRegistersNothing)
{
    // The next registration is made to fail with 7, and the call must hand that code on.
    Gantry::Testing::FailNextRegistration(Gantry::Testing::Registration::DevConfig, 7);
    Replies other;
    EXPECT_EQ(Gantry::Gantry_SetDevConfigCallBack(&Replies::CallBack, &other), 7);
    Gantry::Testing::PostDevConfigReply("dev-A", "<table/>");
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    // The reply goes to the fixture's collector: a failed registration leaves the one before it in
    // force.
    EXPECT_EQ(m_replies.Count(), 1u);
    EXPECT_EQ(other.Count(), 0u);
}

TEST_F(GantryTest, AcceptAndIgnoreTakesWhatTheDeviceDoesNotUnderstand)
{
    // In the last row the 11 characters of "<batchIndex" become "<other", which leaves a
    // well-formed document whose batch element cannot be found.
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"not a document", "<table><params"},
        {"no command", "<table><head version=\"1.0\"/></table>"},
        {"a command the device does not take",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><params configCmd=\"4999\"/></table>"},
        {"a permission document without its batch",
         Permission(3001, 1, "").replace(Permission(3001, 1, "").find("<batchIndex"), 11, "<other")},
    };
    Site::CSite& site = Site::CSite::Instance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before left acceptAndIgnore switched on, and the first call of this row has to
        // be refused.
        site.SetScript("dev-A", Site::DeviceScript());
        Keel::Error::SetLastError(0, 0);
        EXPECT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), row.text.c_str()), Gantry::kNotUnderstood);
        EXPECT_EQ(Keel::Error::GetLastError().code, Gantry::kNotUnderstood);
        site.EditScript("dev-A", [](Site::DeviceScript& d) { d.acceptAndIgnore = true; });
        EXPECT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), row.text.c_str()), 0);
    }
    // Ignored: nothing applied, nothing kept, no reply.
    ASSERT_TRUE(site.WaitIdle());
    EXPECT_EQ(m_replies.Count(), 0u);
    Site::XmlNode doc;
    // The last row was a 3001 document, so finding none here shows that an accepted but ignored
    // document is not kept either.
    EXPECT_FALSE(site.LastDocument("dev-A", 3001, doc));
    EXPECT_TRUE(site.ReadAccess("dev-A").cards.empty());
    // A document it understands is still applied and answered.
    ASSERT_EQ(
        Gantry::Gantry_SetDevConfig(Target("dev-A"), Permission(3001, 1, "<auth id=\"c-1\" cardNo=\"1\"/>").c_str()),
        0);
    ASSERT_TRUE(site.WaitIdle());
    // acceptAndIgnore is still on, yet this document is understood, so card 1 brings its 7001 and
    // 7002 as usual.
    EXPECT_EQ(m_replies.Count(), 2u);
}

TEST_F(GantryTest, RepliesCanRunOnTheSendingThread)
{
    struct OnCaller {
        // The members need no lock: the callback is expected on the very thread that reads them
        // afterwards.
        std::thread::id thread;
        int calls = 0;
        bool clearedInside = false;
        static int CallBack(const char*, const char*, void* user)
        {
            auto* self = static_cast<OnCaller*>(user);
            self->thread = std::this_thread::get_id();
            // The second call is the 7002 of the first document. Clearing there, in the middle of
            // a delivery, would hang if it waited for that delivery to end.
            if (++self->calls == 2) {
                // Clearing from inside the callback must not wait for itself.
                self->clearedInside = Gantry::Gantry_SetDevConfigCallBack(nullptr, nullptr) == 0;
            }
            return 0;
        }
    } onCaller;
    ASSERT_EQ(Gantry::Gantry_SetDevConfigCallBack(&OnCaller::CallBack, &onCaller), 0);
    Site::CSite::Instance().EditScript("dev-A", [](Site::DeviceScript& d) { d.deliverOnCallingThread = true; });
    ASSERT_EQ(
        Gantry::Gantry_SetDevConfig(Target("dev-A"), Permission(3001, 1, "<auth id=\"c-1\" cardNo=\"1\"/>").c_str()),
        0);
    // Both replies ran before the call returned, here.
    EXPECT_EQ(onCaller.calls, 2);
    EXPECT_EQ(onCaller.thread, std::this_thread::get_id());
    EXPECT_TRUE(onCaller.clearedInside);
    // The document is still taken with no callback registered; only its replies have nowhere to
    // go.
    ASSERT_EQ(
        Gantry::Gantry_SetDevConfig(Target("dev-A"), Permission(3002, 1, "<auth id=\"c-2\" cardNo=\"2\"/>").c_str()),
        0);
    EXPECT_EQ(onCaller.calls, 2) << "nothing reaches a cleared registration";
}

TEST(GantryReplyFault, SpoilsTheReplyAsScripted)
{
    const std::string reply = Gantry::WriteReply(
        7002, "<result indexCode=\"d\" resultStatus=\"0\" batchIndex=\"1\"/><authData><succeed id=\"c\"/></authData>");
    // Each fault touches one thing in the same reply: half the bytes, the whole text, the named
    // attribute removed, or its value made unreadable, "1" becoming "x1". A fault that names an
    // attribute the reply does not have must leave the text as it is.
    const struct {
        const char* name;
        Site::ReplyFault fault;
        std::string expected;
    } rows[] = {
        {"truncated", {Site::ReplyFault::Truncated, 7002, 0, ""}, reply.substr(0, reply.size() / 2)},
        {"not xml", {Site::ReplyFault::NotXml, 7002, 0, ""}, "device busy"},
        {"missing attribute",
         {Site::ReplyFault::MissingAttribute, 7002, 0, "resultStatus"},
         Gantry::WriteReply(7002,
                            "<result indexCode=\"d\" batchIndex=\"1\"/><authData><succeed id=\"c\"/></authData>")},
        {"not a number",
         {Site::ReplyFault::NotANumber, 7002, 0, "batchIndex"},
         Gantry::WriteReply(7002, "<result indexCode=\"d\" resultStatus=\"0\" batchIndex=\"x1\"/><authData><succeed "
                                  "id=\"c\"/></authData>")},
        {"an attribute the reply lacks", {Site::ReplyFault::MissingAttribute, 7002, 0, "finished"}, reply},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Gantry::MalformReply(reply, row.fault), row.expected) << row.name;
}

TEST_F(GantryTest, ControlIsRecordedOnTheDevice)
{
    // The same control goes to both devices. dev-A must hold the state 2 under {1, 1}, and dev-B,
    // which is offline, refuses.
    EXPECT_EQ(Gantry::Gantry_DoControl(Target("dev-A"), 1, Gantry::struGantryControlInfo{1, 2}), 0);
    EXPECT_EQ(Gantry::Gantry_DoControl(Target("dev-B"), 1, Gantry::struGantryControlInfo{1, 2}),
              Gantry::kDeviceOffline);
    EXPECT_EQ((Site::CSite::Instance().ReadAccess("dev-A").controls.at({1, 1})), 2);
}

} // namespace

namespace {

// Collects face check results on the gateway thread.
struct FaceChecks {
    std::mutex mutex;
    std::vector<std::pair<int, int>> results;
    // The calling convention is part of the function's type, so it has to stay for the pointer to
    // fit the registration.
    static void GANTRY_STDCALL CallBack(Gantry::struFaceCheckInfo* info, void* user)
    {
        auto* self = static_cast<FaceChecks*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        // Takes the two numbers out during the call and does not hold on to info.
        self->results.emplace_back(info->iIndex, info->iResult);
    }
    // Returns a copy made under the lock, so the comparison runs without it.
    std::vector<std::pair<int, int>> Taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }
};

// The check document as the face import writes it: pictures by absolute path, no picture data.
std::string FaceCheckDocument(int command, const std::vector<std::string>& names)
{
    std::string data;
    // Indices start at 1, so the first picture's result arrives as index 1. Names go into the
    // attribute as they are, without escaping.
    for (size_t i = 0; i < names.size(); ++i)
        data += "        <faceinfo index=\"" + std::to_string(i + 1) + "\" name=\"" + names[i] + "\" />\n";
    return "<?xml version=\"1.0\" encoding=\"UTF - 8\"? />\n<table>\n    <head version=\"1.0\" charset=\"utf - 8\" />\n"
           "    <params configCmd=\"" +
           std::to_string(command) + "\" />\n    <data>\n" + data + "    </data>\n</table>\n";
}

} // namespace

TEST_F(GantryTest, FaceChecksAnswerEachPictureThenTheEndMark)
{
    FaceChecks checks;
    // A registration apart from the fixture's. checks is local to this test, so it has to be
    // cleared here before the test ends.
    ASSERT_EQ(Gantry::Gantry_SetCheckFaceCallBack(&FaceChecks::CallBack, &checks), 0);
    // Bob's path uses backslashes and the others slashes. The script below names him as "Bob.jpg",
    // so the device must find the file name after either kind.
    const std::vector<std::string> pictures{"/tmp/faces.zip.1/Ann.jpg", "C:\\faces\\Bob.jpg",
                                            "/tmp/faces.zip.1/Cid.jpg"};
    using Results = std::vector<std::pair<int, int>>;
    struct Row {
        const char* name;
        int command;
        std::function<void(Site::DeviceScript&)> script;
        Results expected;
    };
    // Expected are pairs of index and result in order of arrival, with {-1, 1} as the end mark. A
    // result of 3 for Bob becomes {2, 3} and does not stop the pictures after him. The 9202 rows
    // send the same three pictures, but a cancel brings no result for them.
    const Row rows[] = {
        {"every picture passes", 9201, [](Site::DeviceScript&) {}, {{1, 1}, {2, 1}, {3, 1}, {-1, 1}}},
        {"a picture the device cannot model, by file name",
         9201,
         [](Site::DeviceScript& s) { s.faceCheckResults["Bob.jpg"] = 3; },
         {{1, 1}, {2, 3}, {3, 1}, {-1, 1}}},
        {"the end mark dropped",
         9201,
         [](Site::DeviceScript& s) { s.faceCheckDropsEndMark = true; },
         {{1, 1}, {2, 1}, {3, 1}}},
        {"a silent device", 9201, [](Site::DeviceScript& s) { s.faceCheckSilent = true; }, {}},
        {"a cancel is answered with the end mark", 9202, [](Site::DeviceScript&) {}, {{-1, 1}}},
        {"a cancel whose end mark is dropped", 9202, [](Site::DeviceScript& s) { s.faceCheckDropsEndMark = true; }, {}},
    };
    Site::CSite& site = Site::CSite::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        site.EditScript("dev-A", [&](Site::DeviceScript& s) {
            // Each row starts from a default script; otherwise a dropped end mark would carry over
            // into the rows after it.
            s = Site::DeviceScript();
            row.script(s);
        });
        {
            std::lock_guard<std::mutex> lock(checks.mutex);
            checks.results.clear();
        }
        const std::string doc = FaceCheckDocument(row.command, pictures);
        ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), doc.c_str()), 0);
        ASSERT_TRUE(site.WaitIdle());
        EXPECT_EQ(row.expected, checks.Taken());
    }
    EXPECT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-B"), FaceCheckDocument(9201, pictures).c_str()),
              Gantry::kDeviceOffline);
    const std::string badIndex =
        "<table><params configCmd=\"9201\"/><data><faceinfo index=\"x\" name=\"a.jpg\"/></data></table>";
    // One picture index that is not a number is enough for the whole document to be refused.
    EXPECT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), badIndex.c_str()), Gantry::kNotUnderstood);
    ASSERT_EQ(Gantry::Gantry_SetCheckFaceCallBack(nullptr, nullptr), 0);
    {
        std::lock_guard<std::mutex> lock(checks.mutex);
        checks.results.clear();
    }
    // The last row dropped the end mark. With the default script back the device would report all
    // it has, so an empty result is down to the cleared callback alone.
    site.EditScript("dev-A", [](Site::DeviceScript& s) { s = Site::DeviceScript(); });
    ASSERT_EQ(Gantry::Gantry_SetDevConfig(Target("dev-A"), FaceCheckDocument(9201, pictures).c_str()), 0);
    ASSERT_TRUE(site.WaitIdle());
    EXPECT_TRUE(checks.Taken().empty()) << "no callback runs once cleared";
}
