/*
 * Runs the device library's C interface against a simulated site: streams of cards, fingerprints
 * and faces, captures, a name query and picture uploads. The fixture loads two devices and logs in
 * to one. A test then starts a stream whose callback, on a library thread, copies each item into a
 * Collector; it waits for the closing status, stops the handle and reads the copies. EditScript
 * makes a device fail or behave unusually. Each stream a test starts has to be stopped, because
 * TearDown expects none to be open.
 */
#include "Quillon/Quillon.h"
#include "Quillon/Testing.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Collects what a stream delivers, on the library thread.
struct Collector {
    // Guards items, blocks and ended, which the library thread writes while the test reads. The
    // two flags and onRecord are set before the stream starts and are read without it.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::pair<unsigned, std::string>> items; // (type, record bytes)
    // Runs parallel to items: blocks[i] belongs to items[i] and stays empty for a record whose
    // blocks are not looked at.
    std::vector<std::vector<std::string>> blocks;        // the blocks each record pointed at
    bool ended = false;
    // Runs before the record is stored and outside the mutex, so a hook that blocks does not lock
    // the test out of Count().
    std::function<void()> onRecord;

    static void CallBack(unsigned type, void* buf, unsigned len, void* user)
    {
        // The user pointer given at the start of the stream brings the object back into this
        // static function.
        auto* self = static_cast<Collector*>(user);
        std::string bytes(static_cast<const char*>(buf), len);
        std::vector<std::string> kept;
        // A record does not name its own type, only its length. The flag confirms that a length
        // equal to the face record's really means one, before its pointer is followed.
        if (type == QUIL_CALLBACK_DATA && len == sizeof(QUIL_FACE_RECORD) && self->face) {
            const auto* r = static_cast<const QUIL_FACE_RECORD*>(buf);
            kept.emplace_back(reinterpret_cast<const char*>(r->data), r->dataLength);
        }
        if (type == QUIL_CALLBACK_DATA && len == sizeof(QUIL_CAPTURE_FACE_RECORD) && self->capture) {
            const auto* r = static_cast<const QUIL_CAPTURE_FACE_RECORD*>(buf);
            // A missing block is stored as an empty string, so the positions stay fixed: 0 and 1
            // for the templates, 2 for the picture.
            kept.emplace_back(r->template1 ? std::string(reinterpret_cast<const char*>(r->template1), r->template1Size)
                                           : "");
            kept.emplace_back(r->template2 ? std::string(reinterpret_cast<const char*>(r->template2), r->template2Size)
                                           : "");
            kept.emplace_back(r->picture ? std::string(reinterpret_cast<const char*>(r->picture), r->pictureSize) : "");
        }
        if (type == QUIL_CALLBACK_DATA && self->onRecord)
            self->onRecord();
        std::lock_guard<std::mutex> lock(self->mutex);
        self->items.emplace_back(type, bytes);
        self->blocks.push_back(kept);
        // The status closes a stream, so this is what WaitEnd waits for.
        if (type == QUIL_CALLBACK_STATUS)
            self->ended = true;
        self->cv.notify_all();
    }
    bool WaitEnd()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping, so a stream that ended before this call is
        // noticed at once. False means ten seconds passed without a status.
        return cv.wait_for(lock, std::chrono::seconds(10), [this] { return ended; });
    }
    template <class R> R Record(size_t i)
    {
        std::lock_guard<std::mutex> lock(mutex);
        R r;
        EXPECT_EQ(items.at(i).second.size(), sizeof(R));
        // Copied out of the string's bytes because these need not be aligned for R.
        std::memcpy(&r, items.at(i).second.data(), sizeof(R));
        return r;
    }
    QUIL_STREAM_STATUS Status()
    {
        std::lock_guard<std::mutex> lock(mutex);
        QUIL_STREAM_STATUS s{};
        EXPECT_FALSE(items.empty());
        // Expecting the status in last place also catches a record delivered after it.
        EXPECT_EQ(items.back().first, QUIL_CALLBACK_STATUS);
        std::memcpy(&s, items.back().second.data(), sizeof(s));
        return s;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return items.size();
    }
    bool face = false;
    bool capture = false;
};

template <size_t N> std::string Text(const char (&f)[N])
{
    // A field filled to its full N characters has no terminator; strnlen then stops at N.
    return std::string(f, strnlen(f, N));
}

class QuillonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "A", "AccessController");
        Site::AddDoors(a, 2);
        Site::DeviceLayout s = Site::MakeDevice("dev-S", "S", "DoorStation");
        spec.devices = {a, s};
        // The site is one shared instance, so each test loads it afresh and TearDown resets it.
        Site::CSite::Instance().Load(spec);
        Site::CSite::Instance().EditAccess("dev-A", [](Site::AccessState& st, const Site::DeviceLayout&) {
            // Entered in descending order, so that the ascending order expected of the card stream
            // cannot come from insertion.
            for (const char* no : {"1002", "1001"}) {
                Site::CardRecord& c = st.cards[no];
                c.cardNo = no;
                c.attributes = {{"cardNo", no},
                                {"cardType", "1"},
                                {"passwd", "123456"},
                                {"beginTime", "2026-01-02 03:04:05"},
                                {"endTime", "2036-01-02 23:59:59"},
                                {"maxSwipeTime", "7"},
                                {"userName", std::string("Name ") + no},
                                {"employeeNo", "42"},
                                {"departmentNo", "3"},
                                {"schedulePlanNo", "3"},
                                {"schedulePlanType", "2"},
                                {"simPhoneNo", "555"},
                                {"roomNo", "3"},
                                {"floorNo", "12"}};
            }
            // Templates are kept as hex text under a finger index counted from 0. The stream
            // returns decoded bytes and counts from 1, so indexes 0 and 2 come back as fingers 1
            // and 3.
            st.fingers["1001"][0] = "0A9BFF";
            st.fingers["1001"][2] = "10";
            Site::FaceRecord f;
            f.type = 2;
            // The length is given because the middle byte is zero.
            f.data1 = std::string("\x01\x00\x02", 3);
            st.faces["1001"] = f;
        });
        m_login = Site::CSite::Instance().LoginIdOf("dev-A");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a login.
        ASSERT_GE(m_login, 0);
    }
    void TearDown() override
    {
        // Waiting comes first: the library threads must have finished before the scripts and the
        // site they work on are reset.
        EXPECT_TRUE(Quillon::Testing::WaitIdle());
        EXPECT_EQ(Quillon::Testing::OpenStreams(), 0);
        Quillon::Testing::Reset();
        Site::CSite::Instance().Reset();
    }
    // -2 selects the fixture's login. -1 is not available for that, since a test passes it as a
    // login that must be refused.
    int Start(unsigned cmd, void* cond, unsigned size, Collector& c, int login = -2)
    {
        return QUIL_StartRemoteConfig(login == -2 ? m_login : login, cmd, cond, size, &Collector::CallBack, &c);
    }
    QUIL_FINGERPRINT_COND FingerCond(const char* cardNo)
    {
        QUIL_FINGERPRINT_COND c{};
        c.size = sizeof(c);
        // Copies the characters without a terminator; the zeros from the initialiser end the text.
        std::memcpy(c.cardNo, cardNo, std::strlen(cardNo));
        c.fingerId = 0xFFFFFFFF;
        c.fingerKind = 0xFF;
        return c;
    }
    int m_login = -1;
};

TEST_F(QuillonTest, CardsComeBackAsTheDownloadLeftThem)
{
    QUIL_CARD_COND cond{};
    cond.size = sizeof(cond);
    cond.count = 0xFFFFFFFF;
    Collector c;
    const int h = Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c);
    ASSERT_GE(h, 0);
    // The end is awaited before the stop, because stopping early cuts off what has not yet been
    // delivered.
    ASSERT_TRUE(c.WaitEnd());
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
    // Two cards and the closing status.
    ASSERT_EQ(c.Count(), 3u);
    const auto r = c.Record<QUIL_CARD_RECORD>(0);
    EXPECT_EQ(Text(r.cardNo), "1001"); // in card-number order
    EXPECT_EQ(Text(r.name), "Name 1001");
    EXPECT_EQ(std::string(r.password, 6), "123456");
    EXPECT_EQ(r.validFrom.wYear, 2026);
    EXPECT_EQ(r.validFrom.bySecond, 5);
    EXPECT_EQ(r.validTo.byHour, 23);
    EXPECT_EQ(r.maxSwipes, 7u);
    // The two fields travel separately: 12 * 100 + 3 = 1203.
    EXPECT_EQ(r.floor * 100 + r.room, 1203);
    EXPECT_EQ(r.employeeNo, 42u);
    // Filled from the card's departmentNo attribute, despite the different name.
    EXPECT_EQ(r.organisationNo, 3);
    EXPECT_EQ(r.scheduleType, 2);
    EXPECT_EQ(Text(r.phone), "555");
    EXPECT_EQ(Text(c.Record<QUIL_CARD_RECORD>(1).cardNo), "1002");
    EXPECT_EQ(c.Status().status, QUIL_STATUS_SUCCESS);
}

TEST_F(QuillonTest, FingerprintsAndFacesOfOneCard)
{
    QUIL_FINGERPRINT_COND fc = FingerCond("1001");
    Collector f;
    int h = Start(QUIL_CMD_FINGERPRINTS, &fc, sizeof(fc), f);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(f.WaitEnd());
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
    ASSERT_EQ(f.Count(), 3u);
    const auto r0 = f.Record<QUIL_FINGERPRINT_RECORD>(0);
    EXPECT_EQ(r0.fingerNo, 1);
    ASSERT_EQ(r0.dataLength, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r0.data), 3), "\x0A\x9B\xFF");
    EXPECT_EQ(f.Record<QUIL_FINGERPRINT_RECORD>(1).fingerNo, 3);

    QUIL_FACE_COND cc{};
    cc.size = sizeof(cc);
    std::memcpy(cc.cardNo, "1001", 4);
    Collector face;
    // Must be set before the start, since the callback may run before Start returns.
    face.face = true;
    h = Start(QUIL_CMD_FACES, &cc, sizeof(cc), face);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(face.WaitEnd());
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
    ASSERT_EQ(face.Count(), 2u);
    const auto fr = face.Record<QUIL_FACE_RECORD>(0);
    EXPECT_EQ(fr.dataKind, 1);
    // Compares the copy made during the callback; the pointer in the saved record is not followed
    // afterwards.
    EXPECT_EQ(face.blocks[0].at(0), std::string("\x01\x00\x02", 3));

    // A card the device does not hold: no records, a plain end.
    QUIL_FINGERPRINT_COND none = FingerCond("9999");
    Collector n;
    h = Start(QUIL_CMD_FINGERPRINTS, &none, sizeof(none), n);
    ASSERT_TRUE(n.WaitEnd());
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
    // Only the status arrived, so an unknown card is no error.
    EXPECT_EQ(n.Count(), 1u);
}

TEST_F(QuillonTest, StartFailuresAreScriptedAndReportedPerThread)
{
    // Each refused start uses up the next code in the list: the first reports 7, the second 41,
    // and the third goes through.
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& s) { s.startErrors = {7, 41}; });
    QUIL_CARD_COND cond{};
    cond.size = sizeof(cond);
    Collector c;
    EXPECT_EQ(Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c), -1);
    EXPECT_EQ(QUIL_GetLastError(), 7u);
    // A new thread sees 0 although this one has just failed, so the error has to be read on the
    // thread that made the call.
    std::thread([] { EXPECT_EQ(QUIL_GetLastError(), 0u); }).join();
    EXPECT_EQ(Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c), -1);
    EXPECT_EQ(QUIL_GetLastError(), 41u);
    const int h = Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(c.WaitEnd());
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
    // The first stop gave up the handle, so a second one returns 0 and sets an error.
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 0);
    EXPECT_EQ(QUIL_GetLastError(), static_cast<unsigned>(QUIL_ERR_BAD_HANDLE));
}

TEST_F(QuillonTest, RefusedStarts)
{
    struct Row {
        const char* name;
        int login;
        unsigned cmd;
        unsigned condSize;
        unsigned error;
    };
    QUIL_CARD_COND cond{};
    cond.size = sizeof(cond);
    // Each row spoils one argument of a call that is otherwise accepted; -2 keeps the fixture's
    // login.
    const Row rows[] = {
        {"not logged in", -1, QUIL_CMD_CARDS, sizeof(cond), QUIL_ERR_NOT_LOGGED_IN},
        {"unknown login", 999, QUIL_CMD_CARDS, sizeof(cond), QUIL_ERR_NOT_LOGGED_IN},
        {"condition too short", -2, QUIL_CMD_CARDS, sizeof(cond) - 1, QUIL_ERR_BAD_PARAM},
        {"ID cards on a controller", -2, QUIL_CMD_ID_CARDS, sizeof(cond), QUIL_ERR_NOT_SUPPORTED},
        {"unknown command", -2, 1, sizeof(cond), QUIL_ERR_NOT_SUPPORTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Collector c;
        EXPECT_EQ(Start(row.cmd, &cond, row.condSize, c, row.login), -1);
        EXPECT_EQ(QUIL_GetLastError(), row.error);
    }
    // The login number was valid when SetUp fetched it, but it is refused once the device is
    // offline.
    Site::CSite::Instance().SetOnline("dev-A", false);
    Collector c;
    EXPECT_EQ(Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c), -1);
    EXPECT_EQ(QUIL_GetLastError(), static_cast<unsigned>(QUIL_ERR_NOT_LOGGED_IN));
}

TEST_F(QuillonTest, DeviceFailingMidStreamNamesTheCardAndGoesOffline)
{
    // With one record allowed, card 1001 arrives and the stream then breaks. The status names
    // 1002, the card whose turn it was.
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& s) {
        s.failAfterRecords = 1;
        s.failCode = 99;
        s.offlineOnFailure = true;
    });
    QUIL_CARD_COND cond{};
    cond.size = sizeof(cond);
    Collector c;
    const int h = Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c);
    ASSERT_TRUE(c.WaitEnd());
    EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
    ASSERT_EQ(c.Count(), 2u);
    const QUIL_STREAM_STATUS st = c.Status();
    EXPECT_EQ(st.status, QUIL_STATUS_FAILED);
    EXPECT_EQ(st.errorCode, 99u);
    EXPECT_EQ(Text(st.cardNo), "1002");
    // The failure took the device offline, which ends its login too.
    EXPECT_EQ(Site::CSite::Instance().LoginIdOf("dev-A"), -1);
}

TEST_F(QuillonTest, NoCallbackRunsOnceStopHasReturned)
{
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false;
    Collector c;
    // Holds the library thread inside the first callback until the test sets release. Waiting
    // gives up m, so the test can take it, and the limit of ten seconds keeps a failed run from
    // hanging.
    c.onRecord = [&] {
        std::unique_lock<std::mutex> lock(m);
        inside = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
    };
    QUIL_CARD_COND cond{};
    cond.size = sizeof(cond);
    const int h = Start(QUIL_CMD_CARDS, &cond, sizeof(cond), c);
    {
        // The stop must not begin before the callback is known to be running, or it could return
        // at once and prove nothing.
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return inside; }));
    }
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
        stopped = true;
    });
    // Gives the other thread time to enter the stop and, if it did not wait, to return and set the
    // flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped.load()); // waits for the callback in flight
    {
        // Set under the mutex, so that the waiting callback cannot miss the change between its
        // test and its sleep.
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    stopper.join();
    // Waits for the library to finish before counting, so that a late callback would show up in
    // the count.
    ASSERT_TRUE(Quillon::Testing::WaitIdle());
    EXPECT_EQ(c.Count(), 1u); // the second record and the status never came
}

TEST_F(QuillonTest, FaceCaptureEnds)
{
    struct Row {
        const char* name;
        bool abnormal = false;
        bool noFinal = false;
        // For the silent row this value is never compared, as no status arrives there.
        uint32_t status = QUIL_STATUS_SUCCESS;
    };
    for (const Row& row :
         {Row{"complete"}, Row{"abnormal", true, false, QUIL_STATUS_ABNORMAL}, Row{"silent", false, true, 0}}) {
        SCOPED_TRACE(row.name);
        Quillon::Testing::EditScript("dev-S", [&](Quillon::Testing::DeviceScript& s) {
            s.abnormalCapture = row.abnormal;
            s.noFinalStatus = row.noFinal;
        });
        QUIL_CAPTURE_FACE_COND cond{};
        cond.size = sizeof(cond);
        Collector c;
        c.capture = true;
        const int h = QUIL_StartRemoteConfig(Site::CSite::Instance().LoginIdOf("dev-S"), QUIL_CMD_CAPTURE_FACE, &cond,
                                             sizeof(cond), &Collector::CallBack, &c);
        ASSERT_GE(h, 0);
        // WaitEnd would not do here: the silent device sends no status, so it would use up its ten
        // seconds and return false.
        ASSERT_TRUE(Quillon::Testing::WaitIdle());
        EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
        // Two records, at progress 40 and 100, and a status unless the script holds it back. The
        // abnormal end also comes after both records.
        ASSERT_EQ(c.Count(), row.noFinal ? 2u : 3u);
        EXPECT_EQ(c.Record<QUIL_CAPTURE_FACE_RECORD>(0).progress, 40);
        EXPECT_EQ(c.Record<QUIL_CAPTURE_FACE_RECORD>(0).template1Size, 0u);
        const auto done = c.Record<QUIL_CAPTURE_FACE_RECORD>(1);
        EXPECT_EQ(done.progress, 100);
        EXPECT_EQ(done.quality1, 90);
        // The first record carried no template yet; the blocks arrive with the one at progress
        // 100.
        EXPECT_EQ(c.blocks[1].at(0), Quillon::Testing::DefaultFaceTemplate("dev-S", 1));
        EXPECT_EQ(c.blocks[1].at(1), Quillon::Testing::DefaultFaceTemplate("dev-S", 2));
        EXPECT_EQ(c.blocks[1].at(2), Quillon::Testing::DefaultFacePicture());
        if (!row.noFinal) {
            EXPECT_EQ(c.Status().status, row.status);
        }
    }
}

TEST_F(QuillonTest, FingerprintCaptureOnAController)
{
    // Only finger 3 gets a scripted template and quality. Finger 4 shows the defaults, a template
    // that depends on device and finger and a quality of 80.
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& s) { s.fingers[3] = {"abc", 66}; });
    for (int finger : {3, 4}) {
        SCOPED_TRACE("finger " + std::to_string(finger));
        QUIL_CAPTURE_FINGERPRINT_COND cond{};
        cond.size = sizeof(cond);
        cond.fingerNo = static_cast<uint8_t>(finger);
        Collector c;
        const int h = QUIL_StartRemoteConfig(Site::CSite::Instance().LoginIdOf("dev-A"), QUIL_CMD_CAPTURE_FINGERPRINT,
                                             &cond, sizeof(cond), &Collector::CallBack, &c);
        ASSERT_GE(h, 0);
        ASSERT_TRUE(c.WaitEnd());
        EXPECT_EQ(QUIL_StopRemoteConfig(h), 1);
        const auto r = c.Record<QUIL_CAPTURE_FINGERPRINT_RECORD>(0);
        const std::string want = finger == 3 ? "abc" : Quillon::Testing::DefaultFingerTemplate("dev-A", 4);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data), r.templateSize), want);
        EXPECT_EQ(r.quality, finger == 3 ? 66 : 80);
        EXPECT_EQ(c.Status().status, QUIL_STATUS_SUCCESS);
    }
}

TEST_F(QuillonTest, HolderNameQuery)
{
    // Returns the call's own result and hands the name out through the reference. outSize can be
    // lowered to announce a buffer smaller than the real one.
    auto query = [&](const char* cardNo, std::string& name, unsigned outSize = sizeof(QUIL_CARD_HOLDER_CFG)) {
        QUIL_CARD_HOLDER_COND cond{};
        cond.size = sizeof(cond);
        std::memcpy(cond.cardNo, cardNo, std::strlen(cardNo));
        QUIL_CARD_HOLDER_CFG out{};
        out.size = sizeof(out);
        unsigned status = 0;
        const int ok =
            QUIL_GetDeviceConfig(m_login, QUIL_CMD_CARD_HOLDER, 1, &cond, sizeof(cond), &status, &out, outSize);
        name = Text(out.name);
        return ok;
    };
    std::string name;
    EXPECT_EQ(query("1002", name), 1);
    EXPECT_EQ(name, "Name 1002");
    EXPECT_EQ(query("7777", name), 0);
    // The card exists, so the refusal comes from the announced size of 100 alone.
    EXPECT_EQ(query("1002", name, 100), 0);
    EXPECT_EQ(QUIL_GetLastError(), static_cast<unsigned>(QUIL_ERR_BAD_PARAM));
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& s) { s.holderNameUnsupported = true; });
    EXPECT_EQ(query("1002", name), 0);
    EXPECT_EQ(QUIL_GetLastError(), static_cast<unsigned>(QUIL_ERR_NOT_SUPPORTED));
}

} // namespace

namespace {

TEST_F(QuillonTest, PictureUploadsRefuseBadBlocksAndServeWhatWasSent)
{
    char bytes[] = "jpeg";
    QUIL_UPLOAD_PICTURE_PARAM block{};
    block.size = sizeof(block);
    block.count = 1;
    block.kind = 1;
    block.picture = bytes;
    // Leaves out the terminator of the array, so four bytes are sent.
    block.pictureLength = 4;
    // The defaults describe an upload that would be accepted; each row below changes one of them
    // and names the error this must cause.
    struct Row {
        const char* name;
        int login = -2;
        unsigned type = QUIL_UPLOAD_EVENT_PICTURE;
        unsigned size = sizeof(QUIL_UPLOAD_PICTURE_PARAM);
        // The size stated inside the block, checked apart from the size passed as an argument.
        uint32_t sizeWord = sizeof(QUIL_UPLOAD_PICTURE_PARAM);
        uint32_t length = 4;
        const char* path = nullptr;
        unsigned error = QUIL_ERR_NONE;
    };
    std::vector<Row> rows(6);
    rows[0].name = "not logged in";
    rows[0].login = -1;
    rows[0].error = QUIL_ERR_NOT_LOGGED_IN;
    rows[1].name = "another upload type";
    rows[1].type = 45; // 44 is the notice video upload
    rows[1].error = QUIL_ERR_NOT_SUPPORTED;
    rows[2].name = "block of the wrong size";
    rows[2].size = 156;
    rows[2].error = QUIL_ERR_BAD_PARAM;
    rows[3].name = "size word wrong";
    rows[3].sizeWord = 0;
    rows[3].error = QUIL_ERR_BAD_PARAM;
    rows[4].name = "empty picture";
    rows[4].length = 0;
    rows[4].error = QUIL_ERR_BAD_PARAM;
    rows[5].name = "a file path";
    rows[5].path = "/tmp/x";
    rows[5].error = QUIL_ERR_BAD_PARAM;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy for each row, so the original stays intact for the accepted upload further down.
        QUIL_UPLOAD_PICTURE_PARAM b = block;
        b.size = row.sizeWord;
        b.pictureLength = row.length;
        EXPECT_EQ(
            QUIL_UploadFile_V40(row.login == -2 ? m_login : row.login, row.type, &b, row.size, row.path, nullptr, 0),
            -1);
        EXPECT_EQ(QUIL_GetLastError(), row.error);
    }
    const int handle =
        QUIL_UploadFile_V40(m_login, QUIL_UPLOAD_EVENT_PICTURE, &block, sizeof(block), nullptr, nullptr, 0);
    ASSERT_GE(handle, 0);
    // The picture was copied: changing the sender's bytes changes nothing.
    bytes[0] = 'X';
    char result[500];
    EXPECT_EQ(QUIL_GetUploadState(handle, nullptr), QUIL_UPLOAD_DONE);
    // Fills result with the text under which the site then serves the picture.
    ASSERT_NE(QUIL_GetUploadResult(handle, result, sizeof(result)), 0);
    std::string served;
    ASSERT_TRUE(Site::CSiteEvents::Instance().Picture(result, served));
    EXPECT_EQ(served, "jpeg");
    // Closing works once. After that the handle is unknown, both to a second close and to the
    // state query.
    EXPECT_EQ(QUIL_UploadClose(handle), 1);
    EXPECT_EQ(QUIL_UploadClose(handle), 0);
    EXPECT_EQ(QUIL_GetUploadState(handle, nullptr), -1);
    // Also covers the six refused uploads, which must not have left anything open.
    EXPECT_EQ(Quillon::Testing::OpenUploads(), 0);
}

} // namespace
