#include "DownloadTestSupport.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"
#include "Quillon/Testing.h"
#include "Viewhub/CustomConfigMgr.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Database/FingerprintSession.h"
#include "logical/NetWork/ImportFromDevice.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using Doorward::CImportFromDevice;
using DoorwardTest::CDownloadTest;

class CImportNotices : public DoorwardTest::CKeptNotices<Doorward::CImportFromDevdMgrObserver> {
public:
    std::vector<Param> Records()
    {
        std::vector<Param> out;
        for (const Param& p : All()) {
            if (p.iKind == 2)
                out.push_back(p);
        }
        return out;
    }
};

Doorward::CPersonelManager& Persons()
{
    return *Keel::CSingleton<Doorward::CPersonelManager>::Instance();
}
Doorward::CCardManager& Cards()
{
    return *Keel::CSingleton<Doorward::CCardManager>::Instance();
}

class ImportTest : public CDownloadTest {
protected:
    void SetUp() override
    {
        CDownloadTest::SetUp();
        Keel::Testing::ResetSingleton<CImportFromDevice>();
        Importer().SetRetryInterval(1);
        Importer().RegisterObserver(&m_notices);
    }
    void TearDown() override
    {
        Importer().SyncUnregisterObserver(&m_notices);
        EXPECT_TRUE(Quillon::Testing::WaitIdle());
        EXPECT_EQ(Quillon::Testing::OpenStreams(), 0);
        Quillon::Testing::Reset();
        // A notice of the importer may still be on its way on the notification loop; the
        // importer must outlive its delivery, as the module's shut-down drains that loop first.
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        Keel::Testing::ResetSingleton<CImportFromDevice>();
        auto* config = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance();
        config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, "");
        config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxCardCount, "");
        CDownloadTest::TearDown();
    }
    CImportFromDevice& Importer() { return *CImportFromDevice::Instance(); }

    // Inside the person manager's batch, as the pages run it; a refused row fails a batch
    // whole, so the tests that refuse rows run without one.
    int Run(const std::string& device = "dev-A", bool batch = true)
    {
        Importer().SetImportTarget(device, "");
        if (batch) {
            EXPECT_TRUE(Persons().BatchOperate(true));
        }
        const int result = Importer().StartImportDevice();
        if (batch) {
            EXPECT_TRUE(Persons().BatchOperate(false));
        }
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        return result;
    }
    // A card as a download leaves it on the device.
    void PutCard(const std::string& cardNo, const std::string& name, const std::string& employeeNo = "0",
                 const std::string& device = "dev-A")
    {
        Site().EditAccess(device, [&](Site::AccessState& st, const Site::DeviceLayout&) {
            Site::CardRecord& c = st.cards[cardNo];
            c.cardNo = cardNo;
            c.attributes = {{"cardNo", cardNo},
                            {"userName", name},
                            {"employeeNo", employeeNo},
                            {"cardType", "1"},
                            {"passwd", "1234"},
                            {"beginTime", "2024-01-01 00:00:00"},
                            {"endTime", "2030-12-31 23:59:59"}};
        });
    }
    void LoadEmpty() { LoadStores({}); }
    int StartsOf(int command)
    {
        int n = 0;
        for (const auto& e : Site().CallLog())
            n += e.library == "Quillon" && e.function == "QUIL_StartRemoteConfig" && e.command == command;
        return n;
    }
    CImportNotices m_notices;
};

std::string HexOf(const std::string& bytes)
{
    return Keel::StringUtil::Vlue2HexString(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size()));
}

TEST_F(ImportTest, ADownloadComesBackEqualThroughTheSite)
{
    // Person 1: two fingers and a bound face picture; person 2: a card alone.
    AddCard(1, true, 0x5);
    AddCard(2);
    const std::string finger0 = HexOf(std::string("\x01\x9A\xFF\x00\x7F", 5));
    const std::string finger2 = HexOf(std::string(512, '\x42'));
    for (auto f : {std::make_pair(0, finger0), std::make_pair(2, finger2)}) {
        Doorward::FingerprintRecord r;
        std::strcpy(r.FingerHolderID, "p-1");
        r.FingerNumber = f.first;
        r.FingerContent = f.second;
        r.FingerQuality = 100;
        ASSERT_TRUE(Doorward::FingerprintSession::AddFingerprint(r));
    }
    Doorward::FaceTableRecord face;
    const std::string picture("\xff\xd8 the face", 10);
    face.SetFaceImage(picture.data(), static_cast<int32_t>(picture.size()));
    ASSERT_TRUE(Doorward::FaceTableSession::SavePersonelFace("p-1", face));
    LoadStores({1, 2});
    AddRow(1, "dev-A");
    AddRow(2, "dev-A");
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Settle();
    ASSERT_EQ(Site().ReadAccess("dev-A").cards.size(), 2u);

    // An empty database takes the import (the old face row names a person id no longer used).
    for (const char* table : {"Personel", "CardTable", "Fingerprint", "CardStatusTable"})
        ASSERT_TRUE(Raw().Execute(std::string("DELETE FROM ") + table, {}));
    Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
    Keel::Testing::ResetSingleton<Doorward::CCardManager>();
    Cards().Init();
    Persons().Init();

    Keel::Testing::LogCapture capture;
    EXPECT_EQ(Run(), 0);
    for (const auto& e : capture.Entries()) // no template ever reaches the log
        EXPECT_EQ(e.text.find(finger0), std::string::npos) << e.text;
    ASSERT_EQ(Persons().GetPersonelCount(), 2);
    auto one = Persons().GetPersonelByName("Person 1");
    auto two = Persons().GetPersonelByName("Person 2");
    ASSERT_TRUE(one && two);
    auto card1 = Cards().GetCardByCardNo("1");
    auto card2 = Cards().GetCardByCardNo("2");
    ASSERT_TRUE(card1 && card2);
    EXPECT_EQ(card1->GetCardHolderID(), one->GetPersonelID());
    EXPECT_EQ(card1->GetCardPassword(), "pw1");
    int64_t begin = 0, end = 0;
    card1->GetValidTime(begin, end);
    EXPECT_EQ(begin, Keel::TimeUtil::StrDatetime2TimeT("2023-11-15 06:13:20"));
    EXPECT_EQ(end, Keel::TimeUtil::StrDatetime2TimeT("2030-03-18 01:46:40"));
    EXPECT_EQ(card1->GetFingers(), 0x5);
    EXPECT_TRUE(card1->GetBindFace());
    std::map<int, Doorward::FingerData> prints;
    one->GetFingerprints(prints);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0].FingerContent, finger0);
    EXPECT_EQ(prints[2].FingerContent, finger2);
    Doorward::FaceTableRecord back;
    ASSERT_TRUE(one->GetFaceInfo(back));
    ASSERT_EQ(back.ImageSize, static_cast<int32_t>(picture.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.FaceImage), back.ImageSize), picture);
    EXPECT_EQ(back.CollectionMode, 1);
    EXPECT_EQ(card2->GetCardHolderID(), two->GetPersonelID());
    std::map<int, Doorward::FingerData> none;
    two->GetFingerprints(none);
    EXPECT_TRUE(none.empty());
    // Notices: start, total, one per card, end.
    const auto all = m_notices.All();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front().iKind, 1);
    EXPECT_EQ(all[1].iKind, 0);
    EXPECT_EQ(all[1].iTotal, 2);
    EXPECT_EQ(all.back().iKind, 3);
    for (const auto& r : m_notices.Records())
        EXPECT_TRUE(r.bOk) << r.strCardNo;
}

TEST_F(ImportTest, NamesakesAndEmployeeNumbers)
{
    AddCard(1); // "Person 1" holds card 1
    LoadStores({1});
    PutCard("500", "Person 1", "0"); // given to the namesake
    PutCard("501", "Person 1", "7"); // a namesake with an employee number: refused
    PutCard("502", "");              // no name, no card: a person named after the card
    PutCard("1", "Person 9");        // card 1 moves to a new person
    EXPECT_EQ(Run(), 1);
    auto p1 = Persons().GetPersonelByName("Person 1");
    ASSERT_TRUE(p1);
    EXPECT_EQ(Cards().GetCardByCardNo("500")->GetCardHolderID(), p1->GetPersonelID());
    EXPECT_FALSE(Cards().GetCardByCardNo("501"));
    ASSERT_TRUE(Persons().GetPersonelByName("502"));
    auto p9 = Persons().GetPersonelByName("Person 9");
    ASSERT_TRUE(p9);
    EXPECT_EQ(Cards().GetCardByCardNo("1")->GetCardHolderID(), p9->GetPersonelID());
    std::vector<std::string> ids;
    p1->GetCardIDs(ids);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "c-1"), 0);
    std::map<std::string, std::pair<int, bool>> byCard;
    for (const auto& r : m_notices.Records())
        byCard[r.strCardNo] = {r.iCode, r.bOk};
    EXPECT_EQ(byCard["501"], std::make_pair(9, false));
    EXPECT_EQ(byCard["500"], std::make_pair(0, true));
    EXPECT_EQ(m_notices.Records().size(), 4u); // each record once
}

// A namesake's record that carries an employee number is refused, whatever the size of the
// device's unsigned number: those of 2^31 or more are numbers too.
TEST_F(ImportTest, ANamesakeWithAnEmployeeNumberIsRefusedAtEverySize)
{
    AddCard(1); // "Person 1" holds card 1
    LoadStores({1});
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"601", "7"}, {"602", "2147483647"}, {"603", "2147483648"}, {"604", "3000000000"}, {"605", "4294967295"}};
    for (const auto& row : rows)
        PutCard(row.first, "Person 1", row.second);
    Run();
    std::map<std::string, std::pair<int, bool>> byCard;
    for (const auto& r : m_notices.Records())
        byCard[r.strCardNo] = {r.iCode, r.bOk};
    for (const auto& row : rows) {
        SCOPED_TRACE("employee number " + row.second);
        EXPECT_EQ(byCard[row.first], std::make_pair(9, false));
        EXPECT_FALSE(Cards().GetCardByCardNo(row.first));
    }
    auto p1 = Persons().GetPersonelByName("Person 1");
    ASSERT_TRUE(p1);
    std::vector<std::string> ids;
    p1->GetCardIDs(ids);
    EXPECT_EQ(ids.size(), 1u);
}

// Each person an import creates gets a positive number nobody holds, counted on from the
// largest stored one: past the 32-bit range, at its end, up to the end of the 64-bit range (the
// count cannot go on) and past it (a code of 32 digits cannot be passed).
TEST_F(ImportTest, ImportedPersonsGetPositiveNumbersNobodyHolds)
{
    struct Row {
        const char* what;
        std::string stored;
        std::vector<std::string> numbers; // of the two imported persons, in card order
        bool idCards = false;
    };
    const Row rows[] = {
        {"at the 32-bit end", "2147483647", {"2147483648", "2147483649"}},
        {"past the 32-bit range", "99999999999", {"100000000000", "100000000001"}},
        {"the count reaches the 64-bit end", "9223372036854775806", {"9223372036854775807", "1"}},
        {"32 digits", std::string(32, '9'), {"1", "3"}},
        {"32 digits, ID cards", std::string(32, '9'), {"1", "3"}, true},
    };
    Site::DeviceLayout reader = Site::MakeDevice("dev-I", "ID reader", "AccessController");
    reader.caps.idCardDevice = true;
    Site().PutDevice(reader);
    LoadEmpty();
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Doorward::CRefPtr<Doorward::CPersonel>> before;
        Persons().GetAllPersonels(before);
        for (const auto& p : before)
            ASSERT_TRUE(Persons().DeletePersonel(p->GetPersonelID()));
        for (const char* code : {"held", "2"}) {
            Doorward::PersonelInfo info;
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, std::string("Held ") + code);
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelCode, code == std::string("held") ? row.stored : code);
            ASSERT_TRUE(Persons().AddPersonel(info));
        }
        const std::string first = "First " + std::to_string(++run), second = "Second " + std::to_string(run);
        Site().EditAccess("dev-A", [](Site::AccessState& st, const Site::DeviceLayout&) { st.cards.clear(); });
        if (row.idCards) {
            std::vector<Quillon::Testing::IdCardEntry> entries(2);
            entries[0].name = first;
            entries[0].idNumber = "11" + std::to_string(run);
            entries[1].name = second;
            entries[1].idNumber = "12" + std::to_string(run);
            Quillon::Testing::EditScript("dev-I", [&](Quillon::Testing::DeviceScript& s) { s.idCards = entries; });
        } else {
            PutCard("81" + std::to_string(run), first);
            PutCard("82" + std::to_string(run), second);
        }
        EXPECT_EQ(Run(row.idCards ? "dev-I" : "dev-A"), 0);
        std::vector<std::string> numbers;
        for (const std::string& name : {first, second}) {
            const auto p = Persons().GetPersonelByName(name);
            ASSERT_TRUE(p) << name;
            numbers.push_back(p->GetPersonelCode());
            EXPECT_GT(p->GetPersonelNumber(), 0);
        }
        EXPECT_EQ(row.numbers, numbers);
        std::vector<Doorward::CRefPtr<Doorward::CPersonel>> all;
        Persons().GetAllPersonels(all);
        std::set<int64_t> held;
        for (const auto& p : all)
            EXPECT_TRUE(held.insert(p->GetPersonelNumber()).second)
                << p->GetPersonelName() << "'s number is held twice";
    }
}

TEST_F(ImportTest, CardAndPersonLimitsAtTheirBoundaries)
{
    LoadEmpty();
    for (int i = 0; i < 6; ++i)
        PutCard("60" + std::to_string(i), "Many");
    EXPECT_EQ(Run(), 1);
    std::vector<std::string> ids;
    Persons().GetPersonelByName("Many")->GetCardIDs(ids);
    EXPECT_EQ(ids.size(), 5u);
    const auto records = m_notices.Records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records.back().strCardNo, "605");
    EXPECT_FALSE(records.back().bOk);
    EXPECT_EQ(records.back().iCode, 0);

    // Room for exactly one more person.
    auto* config = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance();
    config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount,
                           std::to_string(Persons().GetPersonelCount() + 1));
    config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxCardCount, "100000");
    Site().EditAccess("dev-A", [](Site::AccessState& st, const Site::DeviceLayout&) { st.cards.clear(); });
    PutCard("700", "First");
    PutCard("701", "Second");
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(Persons().GetPersonelByName("First"));
    EXPECT_FALSE(Persons().GetPersonelByName("Second"));
    EXPECT_EQ(m_notices.Records().back().iCode, 5);
}

TEST_F(ImportTest, DeviceFailuresGiveTheirResults)
{
    struct Row {
        const char* name;
        std::deque<unsigned> startErrors;
        unsigned failCommand = 0;
        int failAfter = -1;
        int result = 0;
        int cardStarts = 1;
        int stored = 2;
    };
    const Row rows[] = {
        {"a start failing twice, then taken", {7, 9}, 0, -1, 0, 3, 2},
        {"a start refused for good", {23}, 0, -1, 2, 1, 0},
        {"offline after one card", {}, QUIL_CMD_CARDS, 1, 6, 1, 1},
        {"a fingerprint read failing", {}, QUIL_CMD_FINGERPRINTS, 0, 7, 1, 2},
        {"a face read failing", {}, QUIL_CMD_FACES, 0, 8, 1, 2},
    };
    LoadEmpty();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site().SetOnline("dev-A", true);
        Site().ClearCallLog();
        for (const char* t : {"Personel", "CardTable"})
            ASSERT_TRUE(Raw().Execute(std::string("DELETE FROM ") + t, {}));
        Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
        Keel::Testing::ResetSingleton<Doorward::CCardManager>();
        Cards().Init();
        Persons().Init();
        Site().EditAccess("dev-A", [](Site::AccessState& st, const Site::DeviceLayout&) { st.cards.clear(); });
        PutCard("1", "A");
        PutCard("2", "B");
        Quillon::Testing::SetScript("dev-A", Quillon::Testing::DeviceScript());
        Quillon::Testing::EditScript("dev-A", [&](Quillon::Testing::DeviceScript& s) {
            s.startErrors = row.startErrors;
            s.failAfterRecords = row.failAfter;
            s.failCode = 12;
            if (row.failCommand)
                s.failCommands = {row.failCommand};
            s.offlineOnFailure = row.failCommand == QUIL_CMD_CARDS;
        });
        const int result = Run();
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(StartsOf(QUIL_CMD_CARDS), row.cardStarts);
        EXPECT_EQ(Persons().GetPersonelCount(), row.stored);
        if (row.failCommand == QUIL_CMD_FINGERPRINTS) {
            EXPECT_EQ(Importer().GetFingerFailCards(), (std::vector<std::string>{"1", "2"}));
        }
        if (row.failCommand == QUIL_CMD_FACES) {
            EXPECT_EQ(Importer().GetFaceFailCards(), (std::vector<std::string>{"1", "2"}));
        }
        const auto all = m_notices.All();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back().iKind, 3);
        EXPECT_EQ(all.back().iCode, result);
    }
}

TEST_F(ImportTest, CancelAndDevicesThatCannotBeRead)
{
    LoadEmpty();
    PutCard("1", "A");
    Importer().SetImportTarget("dev-A", "");
    Importer().CancelImport();
    EXPECT_EQ(Importer().StartImportDevice(), 3); // cancelled before the read: not "no staff"
    EXPECT_EQ(Persons().GetPersonelCount(), 0);

    Site().SetOnline("dev-A", false);
    EXPECT_EQ(Run(), 2);
    Site().SetOnline("dev-A", true);
    EXPECT_EQ(Run("no-such-device"), 2);
    Site().EditAccess("dev-A", [](Site::AccessState& st, const Site::DeviceLayout&) { st.cards.clear(); });
    EXPECT_EQ(Run(), 4);
}

TEST_F(ImportTest, OneImportAtATimeAndACancelDuringTheRead)
{
    LoadEmpty();
    PutCard("1", "A");
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& s) { s.noFinalStatus = true; });
    Importer().SetImportTarget("dev-A", "");
    int first = -1;
    std::thread running([&] { first = Importer().StartImportDevice(); });
    // Watchdog: the stream is open within 10 s or the test fails.
    for (int i = 0; i < 1000 && Quillon::Testing::OpenStreams() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Quillon::Testing::OpenStreams(), 1);
    EXPECT_EQ(Importer().StartImportDevice(), 2); // refused while the first runs
    Importer().CancelImport();
    running.join();
    EXPECT_EQ(first, 3);
    EXPECT_EQ(Persons().GetPersonelCount(), 0);
}

TEST_F(ImportTest, PagesInCardNumberOrderAndHolderNames)
{
    Site::DeviceLayout plain = Site::MakeDevice("dev-P", "Cards only", "AccessController");
    plain.caps.fingerSupport = plain.caps.faceSupport = false;
    Site().PutDevice(plain);
    LoadEmpty();
    for (int n = 2499; n >= 0; --n)
        PutCard(std::to_string(100000 + n), "P" + std::to_string(n), "0", "dev-P");
    EXPECT_EQ(Run("dev-P"), 0);
    const auto records = m_notices.Records();
    ASSERT_EQ(records.size(), 2500u);
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i].strCardNo, std::to_string(100000 + i));
    EXPECT_EQ(StartsOf(QUIL_CMD_FINGERPRINTS) + StartsOf(QUIL_CMD_FACES), 0);

    // Cards without a name: the device is asked for the holder; a device that cannot answer
    // is asked once in the run.
    Site().EditAccess("dev-P", [](Site::AccessState& st, const Site::DeviceLayout&) { st.cards.clear(); });
    PutCard("1", "", "0", "dev-P");
    PutCard("2", "", "0", "dev-P");
    Quillon::Testing::EditScript("dev-P", [](Quillon::Testing::DeviceScript& s) { s.holderNames["1"] = "Holder One"; });
    EXPECT_EQ(Run("dev-P"), 0);
    EXPECT_TRUE(Persons().GetPersonelByName("Holder One"));
    EXPECT_TRUE(Persons().GetPersonelByName("2")); // the device keeps no name: the card number
    PutCard("3", "", "0", "dev-P");
    PutCard("4", "", "0", "dev-P");
    Quillon::Testing::EditScript("dev-P", [](Quillon::Testing::DeviceScript& s) { s.holderNameUnsupported = true; });
    Site().ClearCallLog();
    Run("dev-P");
    int queries = 0;
    for (const auto& e : Site().CallLog())
        queries += e.function == "QUIL_GetDeviceConfig";
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(Persons().GetPersonelByName("3") && Persons().GetPersonelByName("4"));
}

TEST_F(ImportTest, RecordsStatingAbsurdLengthsAreRefused)
{
    LoadEmpty();
    PutCard("1", "A");
    Site().EditAccess("dev-A", [](Site::AccessState& st, const Site::DeviceLayout&) {
        st.fingers["1"][0] = "0102";
        Site::FaceRecord f;
        f.type = 2;
        f.data1 = "face";
        st.faces["1"] = f;
    });
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& s) { s.corruptLengths = true; });
    EXPECT_EQ(Run(), 1);
    auto a = Persons().GetPersonelByName("A");
    ASSERT_TRUE(a); // the card is stored, without what could not be read
    std::map<int, Doorward::FingerData> prints;
    a->GetFingerprints(prints);
    EXPECT_TRUE(prints.empty());
    Doorward::FaceTableRecord face;
    a->GetFaceInfo(face);
    EXPECT_EQ(face.ImageSize, 0);
    EXPECT_EQ(Importer().GetFingerFailCards(), std::vector<std::string>{"1"});
    EXPECT_EQ(Importer().GetFaceFailCards(), std::vector<std::string>{"1"});
}

TEST_F(ImportTest, AStagedCardTheTableRefusesFailsTheRun)
{
    LoadEmpty();
    PutCard("1", "A");
    PutCard("2", "B");
    RefuseRowsWhere("CardParamTable", "INSERT", "NEW.CardNo = '2'");
    EXPECT_EQ(Run("dev-A", false), 1);
    EXPECT_TRUE(Persons().GetPersonelByName("A"));
    EXPECT_FALSE(Persons().GetPersonelByName("B"));
}

TEST_F(ImportTest, IdCardRecords)
{
    Site::DeviceLayout reader = Site::MakeDevice("dev-I", "ID reader", "AccessController");
    reader.caps.idCardDevice = true;
    Site().PutDevice(reader);
    LoadEmpty();
    for (const char* name : {"Li", "Li1"}) {
        Doorward::PersonelInfo info;
        info.PersonelName = name;
        ASSERT_TRUE(Persons().AddPersonel(info));
    }
    Quillon::Testing::IdCardEntry li;
    li.name = "Li";
    li.idNumber = "110101199001011234";
    li.validFrom = {2015, 3, 1};
    li.longTerm = true;
    li.fingerprint = std::string(1024, '\x9A');
    li.photo = "photo bytes";
    Quillon::Testing::IdCardEntry odd;
    odd.name = "Wang";
    odd.idNumber = "220";
    odd.validFrom = {2020, 1, 1};
    odd.validTo = {2030, 1, 1};
    odd.fingerprint = std::string(600, '\x01');
    Quillon::Testing::EditScript("dev-I", [&](Quillon::Testing::DeviceScript& s) { s.idCards = {li, odd}; });
    EXPECT_EQ(Run("dev-I"), 0);
    auto li2 = Persons().GetPersonelByName("Li2");
    ASSERT_TRUE(li2);
    auto card = Cards().GetCardByCardNo("110101199001011234");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetCardHolderID(), li2->GetPersonelID());
    int64_t begin = 0, end = 0;
    card->GetValidTime(begin, end);
    EXPECT_EQ(Keel::TimeUtil::TimeT2StrDate(begin), "2015-03-01");
    EXPECT_EQ(Keel::TimeUtil::TimeT2StrDate(end), "2035-03-01");
    EXPECT_EQ(card->GetFingers(), 3);
    std::map<int, Doorward::FingerData> prints;
    li2->GetFingerprints(prints);
    ASSERT_EQ(prints.size(), 2u);
    std::string nineA;
    for (int i = 0; i < 512; ++i)
        nineA += "9A"; // two digits per byte, never more
    EXPECT_EQ(prints[0].FingerContent, nineA);
    EXPECT_EQ(prints[1].FingerContent, nineA);
    EXPECT_TRUE(card->GetBindFace());
    auto wang = Persons().GetPersonelByName("Wang");
    ASSERT_TRUE(wang);
    std::map<int, Doorward::FingerData> none;
    wang->GetFingerprints(none);
    EXPECT_TRUE(none.empty());

    // A read ending in the device's failure is no success.
    Quillon::Testing::EditScript("dev-I", [&](Quillon::Testing::DeviceScript& s) {
        s.failAfterRecords = 0;
        s.failCode = 5;
    });
    EXPECT_EQ(Run("dev-I"), 1);
}

TEST_F(ImportTest, APersonThatCannotBeCreatedIsReported)
{
    Site::DeviceLayout reader = Site::MakeDevice("dev-I", "ID reader", "AccessController");
    reader.caps.idCardDevice = true;
    Site().PutDevice(reader);
    LoadEmpty();
    Quillon::Testing::IdCardEntry a;
    a.name = "Refused";
    a.idNumber = "1";
    Quillon::Testing::EditScript("dev-I", [&](Quillon::Testing::DeviceScript& s) { s.idCards = {a}; });
    RefuseRowsWhere("Personel", "INSERT", "1");
    EXPECT_EQ(Run("dev-I", false), 1);
    const auto records = m_notices.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].iCode, 2);
    EXPECT_FALSE(records[0].bOk);
}

} // namespace
