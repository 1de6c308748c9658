/*
 * Checks the text form of door rights, the card status table and the planners that turn its rows
 * into download and removal lists. Four 32-bit masks hold the rights to doors 1 to 128;
 * IntArrayText converts them to and from the stored text, and CardStatusPlanner lists their doors.
 * The table tests write rows directly with Store, run one session call and compare Dump, the
 * sorted content of the whole table, so a change to a wrong row shows too. The planner tests
 * flatten each resulting entry with Text and compare the lists in order. Status numbers and the
 * remove flag together decide whether a row is sent, removed or passed over.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/CardStatusPlanner.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/IntArrayText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Doorward;

// ---- door-right text ----------------------------------------------------------------------

TEST(IntArrayTextTest, JoinGivesUnsignedDecimalsWithoutATrailingComma)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> values;
        std::string text;
    };
    // 2147483648 is 2^31, the top bit of a mask; formatted as a signed number it would come out
    // negative.
    const std::vector<Case> cases = {
        {"top bit of the last mask", {1, 0, 0, 2147483648u}, "1,0,0,2147483648"},
        {"every bit",
         {4294967295u, 4294967295u, 4294967295u, 4294967295u},
         "4294967295,4294967295,4294967295,4294967295"},
        {"one number", {7}, "7"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinIntArray(c.values.data(), static_cast<int>(c.values.size())), c.text);
        // Has room for the longest case. Only the first values.size() numbers are compared, so the
        // 9s behind them do not matter, and for the empty list nothing is compared but the result
        // of the split.
        uint32_t back[4] = {9, 9, 9, 9};
        EXPECT_TRUE(SplitIntArray(c.text, back, static_cast<int>(c.values.size())));
        EXPECT_EQ(std::vector<uint32_t>(back, back + c.values.size()), c.values) << "round trip";
    }
    uint32_t any[1] = {5};
    // A negative count is treated like an empty list; nothing is read from the array.
    EXPECT_EQ(JoinIntArray(any, -1), "");
}

TEST(IntArrayTextTest, SplitKeepsEachPieceInItsPlace)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> masks; // from a start of 7, 7, 7, 7
        bool ok = true;
    };
    // A piece keeps the slot given by its position: "1,,3,4" puts 3 in the third mask, not the
    // second. Masks without a piece keep their old value. A bad piece becomes 0 and makes the
    // result false, yet the pieces after it are still stored: "1,x2,3" gives 1, 0, 3. So false
    // does not mean that the masks were left alone. 4294967296 is 2^32, one above the largest
    // mask, and would wrap to 0 as well, so only the result reveals it.
    const std::vector<Case> cases = {
        {"two pieces leave the last two masks", "1,2", {1, 2, 7, 7}},
        {"empty text gives a first mask of 0", "", {0, 7, 7, 7}},
        {"empty piece is 0 and shifts nothing", "1,,3,4", {1, 0, 3, 4}},
        {"trailing comma", "1,2,3,", {1, 2, 3, 0}},
        {"further pieces are ignored", "1,2,3,4,5,6", {1, 2, 3, 4}},
        {"blanks around a number", " 1 ,2", {1, 2, 7, 7}},
        {"above 32 bits", "4294967296,1", {0, 1, 7, 7}, false},
        {"negative", "-1,1", {0, 1, 7, 7}, false},
        {"not a number", "1,x2,3", {1, 0, 3, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 7 separates a mask that was written as 0 from one that was not touched.
        uint32_t masks[4] = {7, 7, 7, 7};
        EXPECT_EQ(SplitIntArray(c.text, masks, 4), c.ok);
        EXPECT_EQ(std::vector<uint32_t>(masks, masks + 4), c.masks);
    }
}

TEST(CardStatusPlannerTest, DoorNumbersMapToTheirBits)
{
    struct Case {
        int door;
        int mask;
        uint32_t bit;
    };
    // The cases sit at the edges of the masks: door 32 is the top bit of the first and door 33 the
    // lowest bit of the second, where counting doors from 0 would be off by one.
    for (const Case& c : {Case{1, 0, 1u}, Case{32, 0, 2147483648u}, Case{33, 1, 1u}, Case{128, 3, 2147483648u}}) {
        SCOPED_TRACE(c.door);
        uint32_t masks[4] = {0, 0, 0, 0};
        masks[c.mask] = c.bit;
        // The braces make a list holding the one door number; parentheses would make that many
        // zeros.
        EXPECT_EQ(CardStatusPlanner::DoorsOf(masks), std::vector<int>{c.door});
    }
    const uint32_t several[4] = {1, 1, 0, 2147483648u};
    EXPECT_EQ(CardStatusPlanner::DoorsOf(several), (std::vector<int>{1, 33, 128}));
}

// ---- the table ------------------------------------------------------------------------------

// One stored row, written by hand so that every column can be set.
struct StatusRow {
    const char* card;
    const char* group;
    std::vector<int> doors;
    int plan = 0;
    // In the cases below, 0 is a right the device already has, 2 one not yet sent and 3 one that
    // changed. The finger and face columns use 0 and 3 in the same way.
    int down = 0;
    int finger = 0;
    int face = 0;
    // 1 marks a right to be taken off the device, 2 a lost card, and 0 a right that stands.
    int remove = 0;
    // Placed last so that rows on D1 can leave it out. Initialisers fill the fields from the left,
    // so {"C1", "G1", {1}, 5, 2} sets plan 5 and down 2 and leaves the rest at their defaults.
    const char* device = "D1";
};

// The masks of a list of doors, as the test's own arithmetic: door d is bit (d-1)%32 of mask (d-1)/32.
std::string MaskText(const std::vector<int>& doors)
{
    // Doors must lie between 1 and 128, since 129 would index a fifth mask. Doors 1, 33 and 128
    // give "1,1,0,2147483648".
    unsigned long long masks[4] = {0, 0, 0, 0};
    for (int d : doors)
        masks[(d - 1) / 32] |= 1ull << ((d - 1) % 32);
    return std::to_string(masks[0]) + "," + std::to_string(masks[1]) + "," + std::to_string(masks[2]) + "," +
           std::to_string(masks[3]);
}

// An entry as "card pPLAN down/finger/face masks {door:plan/plan ...}".
std::string Text(const CardStatusInfo& e)
{
    // For example "C1 p5 2/0/0 3,0,0,0 {1:5 2:7}" is card C1 with plan index 5 and down status 2,
    // holding door 1 under plan 5 and door 2 under plan 7; bits 1 and 2 make the mask 3.
    std::string text = e.CardGuid + " p" + std::to_string(e.PlanIndex) + " " + std::to_string(e.DownStatus) + "/" +
                       std::to_string(e.FingerDownStatus) + "/" + std::to_string(e.FaceDownStatus) + " " +
                       std::to_string(e.DoorRight[0]) + "," + std::to_string(e.DoorRight[1]) + "," +
                       std::to_string(e.DoorRight[2]) + "," + std::to_string(e.DoorRight[3]) + " {";
    bool firstDoor = true;
    for (const auto& door : e.DoorPlans) {
        text += (firstDoor ? "" : " ") + std::to_string(door.first) + ":";
        firstDoor = false;
        for (size_t i = 0; i < door.second.size(); ++i)
            text += (i ? "/" : "") + std::to_string(door.second[i]);
    }
    return text + "}";
}

// Keeps the order of the entries, so comparing two lists also checks the order in which a planner
// produced them.
std::vector<std::string> Texts(const std::vector<CardStatusInfo>& entries)
{
    std::vector<std::string> texts;
    for (const CardStatusInfo& e : entries)
        texts.push_back(Text(e));
    return texts;
}

class CardStatusTableSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    // The INSERT names no columns, so the ten values must follow the order of the table's columns.
    // The card number is "no-" plus the card, which makes an overwritten number easy to see.
    void Store(const std::vector<StatusRow>& rows)
    {
        for (const StatusRow& r : rows)
            ASSERT_TRUE(Raw().Execute("INSERT INTO CardStatusTable VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                      {r.card, r.group, r.device, std::string("no-") + r.card, MaskText(r.doors),
                                       r.plan, r.down, r.finger, r.face, r.remove}));
    }
    // Every row as "card/group/device/no/doorRight/plan/down/finger/face/remove", sorted.
    std::vector<std::string> Dump()
    {
        // SELECT * returns the columns in table order, the same order in which Store writes them.
        Rowvault::CSQLite3Recordset rs;
        Raw().Query("SELECT * FROM CardStatusTable", rs);
        std::vector<std::string> rows;
        for (; !rs.IsEOF(); rs.Next()) {
            std::string row;
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                row += (i ? "/" : "") + rs.GetString(i);
            rows.push_back(row);
        }
        // Sorting frees the comparisons from the order in which the engine returns rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

// The masks stand for doors 1, 33 and 128. The third is not set here and is expected to be stored
// as 0.
CardStatusInfo Info(const std::string& card, const std::string& no, int down, int state = kCardFound)
{
    CardStatusInfo info;
    info.CardGuid = card;
    info.CardNo = no;
    info.DownStatus = down;
    info.FingerDownStatus = 2;
    info.FaceDownStatus = 2;
    info.CardState = state;
    info.PlanIndex = 4;
    info.DoorRight[0] = 1;
    info.DoorRight[1] = 1;
    info.DoorRight[3] = 2147483648u;
    return info;
}

TEST_F(CardStatusTableSessionTest, InsertStoresDoorTextAndRemoveFlag)
{
    struct Case {
        const char* name;
        CardStatusInfo info;
        std::string stored;
    };
    // The last field is derived, not passed in. Status 4 gives 1, otherwise a lost card gives 2,
    // and anything else gives 0. C4 is both, with status 4 and lost, and is stored with 1, so the
    // removal wins.
    const std::vector<Case> cases = {
        {"new right", Info("C1", "1001", 2), "C1/G1/D1/1001/1,1,0,2147483648/4/2/2/2/0"},
        {"removal", Info("C2", "1002", 4), "C2/G1/D1/1002/1,1,0,2147483648/4/4/2/2/1"},
        {"lost card", Info("C3", "1003", 2, kCardLost), "C3/G1/D1/1003/1,1,0,2147483648/4/2/2/2/2"},
        {"removal of a lost card", Info("C4", "1004", 4, kCardLost), "C4/G1/D1/1004/1,1,0,2147483648/4/4/2/2/1"},
        {"hostile number", Info("C5", "x'); DROP TABLE CardTable; --", 2),
         "C5/G1/D1/x'); DROP TABLE CardTable; --/1,1,0,2147483648/4/2/2/2/0"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CardStatusTableSession::AddCardStatus("G1", "D1", c.info));
        expected.push_back(c.stored);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Dump(), expected);
    // The table named in C5's number still exists, and the number was stored letter for letter, so
    // it was bound as a value and not run as SQL.
    EXPECT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1);
    // The row is found only when group, device and card all match; the next two calls change one
    // part each.
    EXPECT_TRUE(CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid("G1", "D1", "C1"));
    EXPECT_FALSE(CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid("G2", "D1", "C1"));
    EXPECT_FALSE(CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid("G1", "D2", "C1"));
}

TEST_F(CardStatusTableSessionTest, RowChangesTouchOnlyTheirRowAndColumns)
{
    namespace S = CardStatusTableSession;
    struct Case {
        const char* name;
        StatusRow start;
        std::function<bool()> change;
        std::string after; // the C1/G1/D1 row
        bool result = true;
        // Only the device-wide removal fills this in, as it is the one change that reaches a
        // second card.
        std::string otherCardAfter = std::string(); // the C2/G1/D1 row; empty: unchanged
    };
    // Status 4 sets the remove flag to 1 and leaves the status columns alone, also when it arrives
    // as a face or finger status. Status 5 writes 5 and flag 2; status 6 writes 6 and clears the
    // flag. A face or finger status of 3 goes into its own column. New doors or a new number set
    // the down status to 3, so the row counts as changed.
    const std::vector<Case> cases = {
        {"remove marks only the flag",
         {"C1", "G1", {1}, 5, 2, 2, 2, 0},
         [] { return S::ModifyRemoveFlag("G1", "D1", "C1", 4); },
         "C1/G1/D1/no-C1/1,0,0,0/5/2/2/2/1"},
        {"lost",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyRemoveFlag("G1", "D1", "C1", 5); },
         "C1/G1/D1/no-C1/1,0,0,0/5/5/0/0/2"},
        {"found again",
         {"C1", "G1", {1}, 5, 5, 0, 0, 2},
         [] { return S::ModifyRemoveFlag("G1", "D1", "C1", 6); },
         "C1/G1/D1/no-C1/1,0,0,0/5/6/0/0/0"},
        {"face changed",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyFaceDownStatus("G1", "D1", "C1", 3); },
         "C1/G1/D1/no-C1/1,0,0,0/5/0/0/3/0"},
        {"face removed marks the flag",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyFaceDownStatus("G1", "D1", "C1", 4); },
         "C1/G1/D1/no-C1/1,0,0,0/5/0/0/0/1"},
        {"fingers changed",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyFingerDownStatus("G1", "D1", "C1", 3); },
         "C1/G1/D1/no-C1/1,0,0,0/5/0/3/0/0"},
        {"fingers removed marks the flag",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyFingerDownStatus("G1", "D1", "C1", 4); },
         "C1/G1/D1/no-C1/1,0,0,0/5/0/0/0/1"},
        {"doors changed",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyDoorRightAndDownStatus("G1", "D1", "C1", "6,0,0,1"); },
         "C1/G1/D1/no-C1/6,0,0,1/5/3/0/0/0"},
        {"number changed",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyCardNoAndDownStatus("G1", "D1", "C1", "9'9"); },
         "C1/G1/D1/9'9/1,0,0,0/5/3/0/0/0"},
        {"device-wide removal",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyRemoveFlagByDeviceGuidAndGroupGuid("G1", "D1", 4); },
         "C1/G1/D1/no-C1/1,0,0,0/5/0/0/0/1",
         true,
         "C2/G1/D1/no-C2/1,0,0,0/5/0/0/0/1"},
        {"device-wide with any other status runs nothing",
         {"C1", "G1", {1}, 5, 0, 0, 0, 0},
         [] { return S::ModifyRemoveFlagByDeviceGuidAndGroupGuid("G1", "D1", 3); },
         "C1/G1/D1/no-C1/1,0,0,0/5/0/0/0/0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM CardStatusTable"));
        // Each neighbour differs from the target row in one part of the key, so an UPDATE that
        // forgot one of its conditions would change a row that must stay.
        StatusRow otherGroup = c.start, otherDevice = c.start, otherCard = c.start;
        otherGroup.group = "G2";
        otherDevice.device = "D2";
        otherCard.card = "C2";
        Store({c.start, otherGroup, otherDevice, otherCard});
        const std::vector<std::string> before = Dump();
        EXPECT_EQ(c.change(), c.result);
        std::vector<std::string> expected;
        // The expected dump is the earlier one with the target's text swapped. Just one row has
        // each key prefix, so the swap cannot disturb the sorted order.
        for (const std::string& row : before) {
            if (row.rfind("C1/G1/D1/", 0) == 0)
                expected.push_back(c.after);
            else if (row.rfind("C2/G1/D1/", 0) == 0 && !c.otherCardAfter.empty())
                expected.push_back(c.otherCardAfter);
            else
                expected.push_back(row);
        }
        EXPECT_EQ(Dump(), expected);
    }
}

TEST_F(CardStatusTableSessionTest, GroupWideChangesCoverEveryDeviceOfTheGroup)
{
    // G1 has a row on each of two devices, and G2 shares D1 with it, so the changes must go by
    // group and not by device.
    Store({{"C1", "G1", {1}, 5, 0, 0, 0, 0, "D1"},
           {"C2", "G1", {2}, 5, 1, 0, 0, 0, "D2"},
           {"C3", "G2", {3}, 5, 0, 0, 0, 0, "D1"}});
    ASSERT_TRUE(CardStatusTableSession::ModifyDownStatusAndPlanIndexByGroupGuid("G1", 8));
    // As with single rows, 4 only raises the remove flag: C3 keeps down status 0. The call with 0
    // further down is written into the down status.
    ASSERT_TRUE(CardStatusTableSession::ModifyGroupStatus("G2", 4));
    EXPECT_EQ(Dump(), (std::vector<std::string>{"C1/G1/D1/no-C1/1,0,0,0/8/3/0/0/0", "C2/G1/D2/no-C2/2,0,0,0/8/3/0/0/0",
                                                "C3/G2/D1/no-C3/4,0,0,0/5/0/0/0/1"}));
    ASSERT_TRUE(CardStatusTableSession::ModifyGroupStatus("G1", 0));
    EXPECT_EQ(CountRows("CardStatusTable", "GroupGuid = 'G1' AND DownStatus = 0"), 2);

    std::vector<std::string> devices(1, "kept");
    EXPECT_TRUE(CardStatusTableSession::QueryDevicesByGroupGuid("G1", devices));
    // The device order is not fixed, so the new names are sorted; the entry that was there before
    // stays in front and shows that the call appends.
    std::sort(devices.begin() + 1, devices.end());
    EXPECT_EQ(devices, (std::vector<std::string>{"kept", "D1", "D2"}));
    devices.clear();
    // Here an empty result gives false, the same answer as a failed query.
    EXPECT_FALSE(CardStatusTableSession::QueryDevicesByGroupGuid("G9", devices)) << "a group without rows";
    EXPECT_TRUE(devices.empty());
}

TEST_F(CardStatusTableSessionTest, ResultsOfADownloadAreWrittenForEveryCardEvenWhenOneFails)
{
    Store({{"C1", "G1", {1}, 5, 2, 2, 2},
           {"C2", "G1", {2}, 5, 2, 2, 2},
           {"C3", "G1", {3}, 5, 2, 2, 2},
           {"C4", "G1", {4}, 5, 2, 2, 2},
           {"C1", "G2", {1}, 5, 2, 2, 2}});
    // After the card come the down, finger and face results. C3 reports 4, which raises its remove
    // flag and leaves its three states at 2.
    const std::vector<CardDownStatusItem> items = {{"C1", 0, 0, 0}, {"C2", 1, 0, 1}, {"C3", 4, 0, 0}, {"C4", 0, 1, 0}};
    // Makes the database refuse the update of C2, the second of four, so that there are cards both
    // before and after the failure.
    RefuseRowsWhere("CardStatusTable", "UPDATE", "OLD.CardGuid = 'C2'");
    EXPECT_FALSE(CardStatusTableSession::ModifyDownStatus("G1", "D1", items)) << "one card's result was not written";
    EXPECT_EQ(Dump(), (std::vector<std::string>{"C1/G1/D1/no-C1/1,0,0,0/5/0/0/0/0", "C1/G2/D1/no-C1/1,0,0,0/5/2/2/2/0",
                                                "C2/G1/D1/no-C2/2,0,0,0/5/2/2/2/0", "C3/G1/D1/no-C3/4,0,0,0/5/2/2/2/1",
                                                "C4/G1/D1/no-C4/8,0,0,0/5/0/1/0/0"}));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_UPDATE_CardStatusTable"));
    // The same list can be given again: the results already written are written once more with the
    // same values, and C2 now gets its own.
    EXPECT_TRUE(CardStatusTableSession::ModifyDownStatus("G1", "D1", items));
    EXPECT_EQ(
        CountRows("CardStatusTable", "CardGuid = 'C2' AND GroupGuid = 'G1' AND DownStatus = 1 AND FaceDownStatus = 1"),
        1);
}

TEST_F(CardStatusTableSessionTest, DeletesTakeOnlyTheirRows)
{
    namespace S = CardStatusTableSession;
    // C1 is repeated in another group and on another device, and the flags and down statuses vary,
    // so each delete has rows that match all but one of its conditions.
    const std::vector<StatusRow> rows = {
        {"C1", "G1", {1}, 5, 0, 0, 0, 1}, {"C2", "G1", {2}, 5, 1, 0, 0, 0},       {"C3", "G1", {3}, 5, 0, 0, 0, 1},
        {"C1", "G2", {1}, 5, 1, 0, 0, 1}, {"C1", "G1", {1}, 5, 1, 0, 0, 1, "D2"},
    };
    struct Case {
        const char* name;
        std::function<bool()> remove;
        std::vector<std::string> gone; // card/group/device of the rows taken
        bool result = true;
    };
    // The confirmed removal names C1, C2 and C9, but only C1 has remove flag 1; C2 stays, and the
    // unknown C9 is no failure. In the delete by flag, 4 selects rows by remove flag 1 and so
    // takes C1 and C3, while 1 is compared with the down status and takes only C2.
    const std::vector<Case> cases = {
        {"confirmed removals of listed cards",
         [] {
             return S::DeleteCardStatusByCardGuidAndDeviceGuidAndGroupGuidAndRemoveFlag("G1", "D1", {"C1", "C2", "C9"});
         },
         {"C1/G1/D1"}},
        {"removal rows of the group on the device",
         [] { return S::DeleteCardStatusByDeviceGuidAndGroupGuidAndFlag("G1", "D1", 4); },
         {"C1/G1/D1", "C3/G1/D1"}},
        {"rows of one state",
         [] { return S::DeleteCardStatusByDeviceGuidAndGroupGuidAndFlag("G1", "D1", 1); },
         {"C2/G1/D1"}},
        {"group on device",
         [] { return S::DeleteCardStatusByDeviceGuidAndGroupGuid("G1", "D1"); },
         {"C1/G1/D1", "C2/G1/D1", "C3/G1/D1"}},
        {"group",
         [] { return S::DeleteCardStatusByGroupGuid("G1"); },
         {"C1/G1/D1", "C2/G1/D1", "C3/G1/D1", "C1/G1/D2"}},
        {"device", [] { return S::DeleteCardStatusByDeviceGuid("D2"); }, {"C1/G1/D2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM CardStatusTable"));
        Store(rows);
        std::vector<std::string> expected;
        for (const std::string& row : Dump()) {
            // The slash added to the key ends the device name, so a key for D1 could not match a
            // longer name that begins with D1.
            const bool gone = std::any_of(c.gone.begin(), c.gone.end(),
                                          [&](const std::string& key) { return row.rfind(key + "/", 0) == 0; });
            if (!gone)
                expected.push_back(row);
        }
        EXPECT_EQ(c.remove(), c.result);
        EXPECT_EQ(Dump(), expected);
    }

    ASSERT_TRUE(Raw().Execute("DELETE FROM CardStatusTable"));
    Store(rows);
    // Set up after the table was emptied and refilled, because the refusal would also hit a DELETE
    // that clears the table.
    RefuseRowsWhere("CardStatusTable", "DELETE", "OLD.CardGuid = 'C1'");
    EXPECT_FALSE(S::DeleteCardStatusByCardGuidAndDeviceGuidAndGroupGuidAndRemoveFlag("G1", "D1", {"C1", "C3"}));
    EXPECT_EQ(CountRows("CardStatusTable", "CardGuid = 'C3'"), 0) << "the cards after the failing one are deleted";
    // Of the five rows only C3 is gone; the refused C1 keeps all three of its rows.
    EXPECT_EQ(CountRows("CardStatusTable"), 4);
}

// ---- the planners --------------------------------------------------------------------------
// The rows of each case are stored in (group, card) order, which is also the order of the
// device index, so the order they are read in is the same whichever way the engine reads them.

struct FullPlanCase {
    const char* name;
    std::vector<StatusRow> rows;
    std::vector<std::string> groups;
    std::vector<std::string> download;
};

// Unlike the full plan, the incremental one also yields a removal list, so both lists are expected
// for each case.
struct PlanCase {
    const char* name;
    std::vector<StatusRow> rows;
    std::vector<std::string> groups;
    std::vector<std::string> download;
    std::vector<std::string> removal;
};

// A right of a listed group goes in whatever its down status, as long as its remove flag is 0. A
// right of another group goes in only if the device may already have it: status 3 is taken, status
// 2 is not.
TEST_F(CardStatusTableSessionTest, FullPlanMergesEveryKeptRightPerCard)
{
    // The first row met for a card supplies the plan index and the down status; later rows add
    // doors and plans. In the first case C1 brings door 1 under plan 5 and door 2 under plan 7, so
    // the mask is 1 + 2 = 3. The finger and face states of 3 are not carried over and show as 0. A
    // plan is listed once per door, while two different plans for one door are both kept, as in
    // 1:5/7.
    const std::vector<FullPlanCase> cases = {
        {"two listed groups give one entry per card",
         {{"C1", "G1", {1}, 5, 2, 3, 3}, {"C2", "G1", {2}, 5, 0}, {"C1", "G2", {2}, 7, 2}},
         {"G1", "G2"},
         {"C1 p5 2/0/0 3,0,0,0 {1:5 2:7}", "C2 p5 0/0/0 2,0,0,0 {2:5}"}},
        {"the same door under the same plan again adds nothing",
         {{"C1", "G1", {1}, 5, 2}, {"C1", "G2", {2}, 7, 2}, {"C1", "G3", {1}, 5, 0}},
         {"G1", "G2"},
         {"C1 p5 2/0/0 3,0,0,0 {1:5 2:7}"}},
        {"one door under two plans",
         {{"C1", "G1", {1, 2}, 5, 2}, {"C1", "G2", {1}, 7, 3}},
         {"G1", "G2"},
         {"C1 p5 2/0/0 3,0,0,0 {1:5/7 2:5}"}},
        {"doors 1, 33 and 128",
         {{"C1", "G1", {1, 33, 128}, 2, 2}},
         {"G1"},
         {"C1 p2 2/0/0 1,1,0,2147483648 {1:2 33:2 128:2}"}},
        {"lost cards, removals and never-sent rights of other groups are left out",
         {{"C1", "G1", {1}, 1, 5, 0, 0, 2},
          {"C2", "G1", {2}, 1, 0, 0, 0, 1},
          {"C5", "G1", {5}, 1, 2},
          {"C3", "G2", {1}, 2, 1, 0, 0, 1},
          {"C3", "G9", {3}, 9, 2},
          {"C4", "G9", {4}, 9, 3}},
         {"G1"},
         {"C5 p1 2/0/0 16,0,0,0 {5:1}", "C4 p9 3/0/0 8,0,0,0 {4:9}"}},
        {"rows of other devices are not read", {{"C1", "G1", {1}, 1, 2, 0, 0, 0, "D2"}}, {"G1"}, {}},
    };
    for (const FullPlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM CardStatusTable"));
        Store(c.rows);
        std::vector<CardStatusInfo> download;
        // The result tells whether there is anything to download, so the case without rows on D1
        // gives false although no query failed.
        EXPECT_EQ(CardStatusTableSession::QueryFullCardStatusByDeviceGuid(c.groups, "D1", download),
                  !c.download.empty());
        EXPECT_EQ(Texts(download), c.download);
    }
}

TEST_F(CardStatusTableSessionTest, FullPlanFirstDeletesTheListedGroupsRemovalRowsOfTheDevice)
{
    // C1 is the only row that meets all conditions for deletion: group G1, device D1 and remove
    // flag 1. The others miss one each, by flag, group or device.
    Store({{"C1", "G1", {1}, 1, 0, 0, 0, 1},
           {"C2", "G1", {1}, 1, 0, 0, 0, 2},
           {"C3", "G2", {1}, 1, 0, 0, 0, 1},
           {"C4", "G1", {1}, 1, 0, 0, 0, 1, "D2"},
           {"C5", "G1", {1}, 1, 2, 0, 0, 0}});
    std::vector<CardStatusInfo> download;
    // This query also writes: the removal rows go first, and the plan is built from what remains.
    EXPECT_TRUE(CardStatusTableSession::QueryFullCardStatusByDeviceGuid({"G1"}, "D1", download));
    EXPECT_EQ(Texts(download), std::vector<std::string>{"C5 p1 2/0/0 1,0,0,0 {1:1}"});
    EXPECT_EQ(CountRows("CardStatusTable", "CardGuid = 'C1'"), 0);
    EXPECT_EQ(CountRows("CardStatusTable"), 4) << "lost cards, other groups and other devices keep their rows";
}

// In a listed group, a row with remove flag 0 is sent if its down, finger or face status is not 0,
// and a row with flag 1 or 2 starts as a removal. Rows of other groups plan nothing by themselves.
// They only add rights to a card already being handled, and only with down status 0 and flag 0;
// the full plan accepts status 3 there as well.
TEST_F(CardStatusTableSessionTest, IncrementalPlanSendsWhatChangedWithEveryRightTheCardKeeps)
{
    // A removal turns into a download when the card keeps a right elsewhere. C1 loses door 1 and
    // keeps door 3, so it is sent with mask 4 and {3:9}, holding the kept right alone but the plan
    // index and states of the removal row. If the card also has a change, the kept right joins
    // that entry, doors 2 and 3 giving 2 + 4 = 6, and the removal is dropped. Without a kept
    // right, the change and the removal both stay.
    const std::vector<PlanCase> cases = {
        {"changed rows of listed groups merge per card",
         {{"C1", "G1", {1}, 5, 3}, {"C1", "G2", {2}, 7, 0, 3}},
         {"G1", "G2"},
         {"C1 p5 3/0/0 3,0,0,0 {1:5 2:7}"},
         {}},
        {"rows of listed groups that are done are left out", {{"C1", "G1", {1}, 5, 0}}, {"G1"}, {}, {}},
        {"a face or finger change alone is sent",
         {{"C1", "G1", {1}, 5, 0, 0, 1}},
         {"G1"},
         {"C1 p5 0/0/1 1,0,0,0 {1:5}"},
         {}},
        {"rights the device holds through other groups go with the card",
         {{"C1", "G1", {1}, 5, 2, 2, 2}, {"C9", "G8", {6}, 8, 0}, {"C1", "G9", {3}, 9, 0}},
         {"G1"},
         {"C1 p5 2/2/2 5,0,0,0 {1:5 3:9}"},
         {}},
        {"pending or removed rights of other groups do not go with it",
         {{"C1", "G1", {1}, 5, 2}, {"C1", "G8", {4}, 8, 0, 0, 0, 1}, {"C1", "G9", {3}, 9, 3}},
         {"G1"},
         {"C1 p5 2/0/0 1,0,0,0 {1:5}"},
         {}},
        {"a card that keeps nothing else stays a removal",
         {{"C2", "G1", {2}, 5, 0, 0, 0, 1}, {"C3", "G1", {3}, 5, 5, 0, 0, 2}},
         {"G1"},
         {},
         {"C2 p5 0/0/0 2,0,0,0 {}", "C3 p5 5/0/0 4,0,0,0 {}"}},
        {"a removal whose card keeps a downloaded right elsewhere is sent with that right",
         {{"C1", "G1", {1}, 5, 0, 1, 0, 1}, {"C2", "G1", {2}, 5, 0, 0, 0, 1}, {"C1", "G9", {3}, 9, 0}},
         {"G1"},
         {"C1 p5 0/1/0 4,0,0,0 {3:9}"},
         {"C2 p5 0/0/0 2,0,0,0 {}"}},
        {"every right kept elsewhere comes back, not only the first one met",
         {{"C1", "G1", {1}, 5, 0, 0, 0, 1}, {"C1", "G7", {3}, 7, 0}, {"C1", "G8", {3}, 8, 0}, {"C1", "G9", {4}, 9, 0}},
         {"G1"},
         {"C1 p5 0/0/0 12,0,0,0 {3:7/8 4:9}"},
         {}},
        {"a removal and a change of one card both stand when it keeps nothing elsewhere",
         {{"C1", "G1", {1}, 5, 0, 0, 0, 1}, {"C1", "G2", {2}, 7, 3}},
         {"G1", "G2"},
         {"C1 p7 3/0/0 2,0,0,0 {2:7}"},
         {"C1 p5 0/0/0 1,0,0,0 {}"}},
        {"a change carries the kept rights and the removal is dropped",
         {{"C1", "G1", {1}, 5, 0, 0, 0, 1}, {"C1", "G2", {2}, 7, 3}, {"C1", "G9", {3}, 9, 0}},
         {"G1", "G2"},
         {"C1 p7 3/0/0 6,0,0,0 {2:7 3:9}"},
         {}},
        {"rows of unlisted groups alone plan nothing",
         {{"C1", "G9", {3}, 9, 0}, {"C2", "G9", {3}, 9, 3}},
         {"G1"},
         {},
         {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM CardStatusTable"));
        Store(c.rows);
        std::vector<CardStatusInfo> download, removal;
        // True if either list received an entry, so a plan of removals alone also counts as work
        // to do.
        EXPECT_EQ(CardStatusTableSession::QueryCardStatusByDeviceGuid(c.groups, "D1", download, removal),
                  !c.download.empty() || !c.removal.empty());
        EXPECT_EQ(Texts(download), c.download);
        EXPECT_EQ(Texts(removal), c.removal);
        EXPECT_EQ(CountRows("CardStatusTable"), static_cast<int>(c.rows.size())) << "the plan deletes nothing";
    }
}

TEST_F(CardStatusTableSessionTest, PlansAddToTheEntriesTheCallerHandsIn)
{
    // Door 9 is bit 8 of the first mask, hence 256. Plan index and states stay at 0, which will
    // show whether a merge overwrites them.
    CardStatusInfo earlier;
    earlier.CardGuid = "C1";
    earlier.DoorRight[0] = 256; // door 9
    earlier.DoorPlans[9] = {1};
    CardStatusInfo earlierRemoval;
    earlierRemoval.CardGuid = "C2";
    Store({{"C1", "G1", {1}, 5, 2}, {"C2", "G9", {4}, 9, 0}});
    struct Case {
        const char* name;
        std::function<bool(std::vector<CardStatusInfo>&, std::vector<CardStatusInfo>&)> plan;
        std::vector<std::string> download, removal;
    };
    // C1's new door 1 joins the entry handed in, 256 + 1 = 257, and that entry keeps its own plan
    // index and states. C2 has a right only in the unlisted G9, but since the caller listed the
    // card, door 4 is added to it. The incremental plan also drops the earlier removal of C2,
    // which now keeps a right; the full plan is not given the removal list, so the entry stays.
    const std::vector<Case> cases = {
        {"full",
         [](auto& d, auto&) { return CardStatusTableSession::QueryFullCardStatusByDeviceGuid({"G1"}, "D1", d); },
         {"C1 p0 0/0/0 257,0,0,0 {1:5 9:1}", "C2 p6 0/0/0 8,0,0,0 {4:9}"},
         {"C2 p0 0/0/0 0,0,0,0 {}"}},
        {"incremental",
         [](auto& d, auto& r) { return CardStatusTableSession::QueryCardStatusByDeviceGuid({"G1"}, "D1", d, r); },
         {"C1 p0 0/0/0 257,0,0,0 {1:5 9:1}", "C2 p6 0/0/0 8,0,0,0 {4:9}"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardStatusInfo second; // a card the caller already listed with no right
        second.CardGuid = "C2";
        second.PlanIndex = 6;
        // Built afresh for each case, because the plans change the lists they are given.
        std::vector<CardStatusInfo> download = {earlier, second}, removal = {earlierRemoval};
        EXPECT_TRUE(c.plan(download, removal));
        EXPECT_EQ(Texts(download), c.download);
        EXPECT_EQ(Texts(removal), c.removal);
    }
}

TEST_F(CardStatusTableSessionTest, GroupReadSelectsRowsOneEntryEach)
{
    // C2 has two rows in the group, to show that they are not merged. C6 and C7 match only the
    // device or only the group and must not appear.
    Store({{"C1", "G1", {1}, 5, 0},
           {"C2", "G1", {2}, 5, 3},
           {"C2", "G1", {6}, 5, 2},
           {"C3", "G1", {3}, 5, 0, 0, 0, 1},
           {"C4", "G1", {4}, 5, 5, 0, 0, 2},
           {"C5", "G1", {5}, 5, 0, 0, 1},
           {"C6", "G2", {1}, 5, 2},
           {"C7", "G1", {1}, 5, 2, 0, 0, 0, "D2"}});
    struct Case {
        const char* name;
        bool all;
        std::vector<std::string> download, removal;
    };
    // Entries here have masks but no door plans, hence the empty braces. With all set to false,
    // rows that are done, such as C1, are passed over and flagged rows go to the removal list.
    // With true, every unflagged row is returned and the removal list stays empty.
    const std::vector<Case> cases = {
        {"changes only",
         false,
         {"C2 p5 3/0/0 2,0,0,0 {}", "C2 p5 2/0/0 32,0,0,0 {}", "C5 p5 0/0/1 16,0,0,0 {}"},
         {"C3 p5 0/0/0 4,0,0,0 {}", "C4 p5 5/0/0 8,0,0,0 {}"}},
        {"all",
         true,
         {"C1 p5 0/0/0 1,0,0,0 {}", "C2 p5 3/0/0 2,0,0,0 {}", "C2 p5 2/0/0 32,0,0,0 {}", "C5 p5 0/0/1 16,0,0,0 {}"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CardStatusInfo> download, removal;
        EXPECT_TRUE(
            CardStatusTableSession::QueryCardStatusByDeviceGuidAndGroupGuid("G1", "D1", download, removal, c.all));
        EXPECT_EQ(Texts(download), c.download);
        EXPECT_EQ(Texts(removal), c.removal);
    }
    std::vector<CardStatusInfo> download, removal;
    // Unlike the two planners above, this read gives true for an empty result, so false is left to
    // mean a failed query.
    EXPECT_TRUE(CardStatusTableSession::QueryCardStatusByDeviceGuidAndGroupGuid("G9", "D1", download, removal, true))
        << "no rows is not a failure";
}

TEST_F(CardStatusTableSessionTest, FailedPlanningQueryLeavesTheListsAsTheyWere)
{
    ASSERT_TRUE(Raw().Execute("DROP TABLE CardStatusTable"));
    CardStatusInfo old;
    old.CardGuid = "old";
    // Each list starts with one entry, so a failing call that cleared it or added to it would be
    // caught by the comparisons at the end.
    std::vector<CardStatusInfo> download = {old}, removal = {old};
    std::vector<std::string> devices = {"old"};
    // For the two plans false also means that there is nothing to send, so a caller cannot
    // recognise a failure by the result alone.
    EXPECT_FALSE(CardStatusTableSession::QueryCardStatusByDeviceGuid({"G1"}, "D1", download, removal));
    EXPECT_FALSE(CardStatusTableSession::QueryFullCardStatusByDeviceGuid({"G1"}, "D1", download));
    EXPECT_FALSE(CardStatusTableSession::QueryCardStatusByDeviceGuidAndGroupGuid("G1", "D1", download, removal, true));
    EXPECT_FALSE(CardStatusTableSession::QueryDevicesByGroupGuid("G1", devices));
    EXPECT_FALSE(CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid("G1", "D1", "C1"));
    EXPECT_FALSE(CardStatusTableSession::AddCardStatus("G1", "D1", Info("C1", "1", 2)));
    EXPECT_EQ(Texts(download), std::vector<std::string>{"old p0 0/0/0 0,0,0,0 {}"});
    EXPECT_EQ(Texts(removal), std::vector<std::string>{"old p0 0/0/0 0,0,0,0 {}"});
    EXPECT_EQ(devices, std::vector<std::string>{"old"});
}

} // namespace
