/*
 * Runs the advanced access-control sessions against a real SQLite database and checks both what
 * they return and what the tables then hold. A typical test writes through a session class, counts
 * rows with direct SQL, then reads back through the session and compares fields. Failures come
 * from two sources: triggers that refuse chosen rows, which test that multi-row writes are undone,
 * and FailNext, which makes a matching database call report SQLITE_IOERR. Most session calls
 * report success through a bool reference, so the tests look at that flag as well as the answer,
 * because false or zero alone can also mean "no such row". Within a test the steps build on the
 * rows left by earlier ones, so their order matters.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/AdvancedConfig/ACCFirstCardCardRelSession.h"
#include "logical/Database/AdvancedConfig/ACCFirstCardDoorRelSession.h"
#include "logical/Database/AdvancedConfig/ACCMultiAntiBackSession.h"
#include "logical/Database/AdvancedConfig/ACCMultiAuthCardGroupSession.h"
#include "logical/Database/AdvancedConfig/AuthGroupSession.h"
#include "logical/Database/AdvancedConfig/CustomWiegandOutputRuleSession.h"
#include "logical/Database/AdvancedConfig/CustomWiegandSession.h"
#include "logical/Database/AdvancedConfig/FloorRelaySession.h"

#include "Keel/TestingUtil.h"
#include "Keel/TimeUtil.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

using namespace Doorward;
using Rowvault::Testing::FailNext;
using Rowvault::Testing::Op;

// Closes a quoted SQL literal and starts a DROP TABLE statement. The tests store it inside
// ordinary text fields, then check that it reads back unchanged and that CardTable is still listed
// in sqlite_master. Both hold only if the text reaches SQLite as a value and not as part of the
// statement.
const char kHostile[] = "x'); DROP TABLE CardTable; --";

// Adds whole-table snapshots to the shared database fixture, whose Raw() gives direct SQL access
// that bypasses the session classes under test.
class AdvancedTablesTest : public DoorwardTest::CAccessDBTest {
protected:
    // Every stored row of a table as text, in a fixed order, to see that nothing changed.
    std::string TableText(const std::string& table)
    {
        // The sort uses column positions, so the table needs at least three columns; SQLite
        // rejects a position past the last one. Sorting matters because a rewrite that was undone
        // may not return rows in the same natural order.
        Rowvault::CSQLite3Recordset rs;
        // An EXPECT and not an ASSERT, since gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_TRUE(Raw().Query("SELECT * FROM " + table + " ORDER BY 1, 2, 3", {}, rs));
        std::string text;
        for (; !rs.IsEOF(); rs.Next()) {
            // Every field ends in a bar and every row in a newline, so a value that moves to a
            // neighbouring column changes the text.
            for (int c = 0; c < rs.GetFieldCount(); ++c)
                text += rs.GetString(c) + "|";
            text += "\n";
        }
        return text;
    }
};

// ---- custom Wiegand ------------------------------------------------------------------------

CustomWiegandInfo Format(int slot, const std::string& name)
{
    // Builds a fully populated record for one slot. Tests use it both as data to save and as a
    // pre-filled target that shows whether a query overwrote the caller's fields.
    CustomWiegandInfo f;
    f.IDCustomWiegand = slot;
    f.EnableCustomWiegand = 1;
    f.NameCustomWiegand = name;
    // Distinct values, so a swapped column shows.
    f.TotalLength = 26;
    f.CheckType = 1;
    f.OddBeginBit = 2;
    f.OddLength = 3;
    f.EvenBeginBit = 4;
    f.EvenLength = 5;
    f.XorBeginBit = 6;
    f.XorPerLength = 7;
    f.XorTotalLength = 8;
    f.DeviceList = {"DEV-1", "DEV-2", "DEV-3"};
    // Two rules with different values in every position, so rules that come back in the wrong
    // order or with swapped columns are noticed. The second number of each is BeginBit: 0 and 8.
    f.OutputRules = {{1, 0, 8, 3}, {2, 8, 16, 5}};
    return f;
}

TEST_F(AdvancedTablesTest, WiegandSlotsAreSeededOnceAllOrNone)
{
    // A refused fourth slot leaves the table empty, so the next start seeds it whole.
    RefuseRowsWhere("CustomWiegand", "INSERT", "NEW.IDCustomWiegand = 3");
    EXPECT_FALSE(CustomWiegandSession::AddCustomWiegand());
    // Zero and not a partial count: slots accepted before the refused one must be undone too,
    // because seeding skips a table that already holds rows.
    EXPECT_EQ(CountRows("CustomWiegand"), 0);
    // The trigger name is built from the operation and the table. It has to go before the next
    // call, or seeding would be refused again.
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_INSERT_CustomWiegand"));

    EXPECT_TRUE(CustomWiegandSession::AddCustomWiegand());
    EXPECT_EQ(CountRows("CustomWiegand"), 5);
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        // The target starts with slot 9 and non-zero values, so the blanks checked below must come
        // from the stored row and not from a fresh record's defaults.
        CustomWiegandInfo got = Format(9, "stale");
        bool ok = false;
        CustomWiegandSession::QueryCustomWiegandByIDCustomWiegand(slot, got, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(got.IDCustomWiegand, slot);
        EXPECT_EQ(got.EnableCustomWiegand, 0);
        EXPECT_EQ(got.NameCustomWiegand, "");
        // The pre-filled numbers add up to 26+1+2+3+4+5+6+7+8 = 62, so a field the query fails to
        // overwrite leaves a total above zero.
        EXPECT_EQ(got.TotalLength + got.CheckType + got.OddBeginBit + got.OddLength + got.EvenBeginBit +
                      got.EvenLength + got.XorBeginBit + got.XorPerLength + got.XorTotalLength,
                  0);
        EXPECT_TRUE(got.DeviceList.empty());
        EXPECT_TRUE(got.OutputRules.empty());
    }

    // A table with rows is left alone.
    ASSERT_TRUE(Raw().Execute("DELETE FROM CustomWiegand WHERE IDCustomWiegand > 0"));
    EXPECT_TRUE(CustomWiegandSession::AddCustomWiegand());
    // Slot 0 is the one row left, and it stays alone: seeding looks at whether the table has rows
    // and does not top up slots 1 to 4.
    EXPECT_EQ(CountRows("CustomWiegand"), 1);

    // A slot with no row leaves the caller's record as it was.
    CustomWiegandInfo kept = Format(4, "kept");
    // Starts false so that the call has to set it. A missing slot counts as a successful query, so
    // a caller can't tell from ok that nothing was found.
    bool ok = false;
    CustomWiegandSession::QueryCustomWiegandByIDCustomWiegand(4, kept, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kept.NameCustomWiegand, "kept");
    EXPECT_EQ(kept.OutputRules.size(), 2u);
}

// All cases save to the same slot, one after another, so each must clear what the previous one
// stored. The rule count has to go 2, 0, 1; a save that merely added rules would give 2, 2, 3.
TEST_F(AdvancedTablesTest, WiegandSaveRewritesTheSlotAndItsRules)
{
    ASSERT_TRUE(CustomWiegandSession::AddCustomWiegand());
    struct Row {
        const char* name;
        std::vector<std::string> devices;
        std::vector<CustomWiegandOutputRuleInfo> rules;
        // The text expected in the DeviceList column, where the device names are joined with
        // semicolons.
        const char* storedDevices;
    };
    const Row rows[] = {
        {"three devices, two rules", {"DEV-1", "DEV-2", "DEV-3"}, {{1, 0, 8, 3}, {2, 8, 16, 5}}, "DEV-1;DEV-2;DEV-3"},
        {"no device, no rule", {}, {}, ""},
        {"one device, one rule", {"D'X"}, {{4, 1, 2, 3}}, "D'X"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The name carries quotes as well as the DROP TABLE text, and the third case adds a quote
        // in a device name.
        CustomWiegandInfo format = Format(2, std::string("Format 'B' ") + kHostile);
        format.DeviceList = row.devices;
        format.OutputRules = row.rules;
        bool ok = false;
        CustomWiegandSession::ModifyCustomWiegand(format, ok);
        EXPECT_TRUE(ok);
        // Compares the column itself, before the session splits it again. For the case without
        // devices this also requires an empty string, as a NULL would not match the equals sign.
        EXPECT_EQ(CountRows("CustomWiegand", "IDCustomWiegand = 2 AND DeviceList = ?", {row.storedDevices}), 1);
        EXPECT_EQ(CountRows("CustomWiegandOutputRule", "IDCustomWiegand = 2"), static_cast<int>(row.rules.size()));

        // A new record for each read, so values from the previous case can't satisfy the checks.
        CustomWiegandInfo got;
        CustomWiegandSession::QueryCustomWiegandByIDCustomWiegand(2, got, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(got.NameCustomWiegand, format.NameCustomWiegand);
        EXPECT_EQ(got.EnableCustomWiegand, 1);
        EXPECT_EQ(got.TotalLength, 26);
        EXPECT_EQ(got.CheckType, 1);
        EXPECT_EQ(got.OddBeginBit, 2);
        EXPECT_EQ(got.OddLength, 3);
        EXPECT_EQ(got.EvenBeginBit, 4);
        EXPECT_EQ(got.EvenLength, 5);
        EXPECT_EQ(got.XorBeginBit, 6);
        EXPECT_EQ(got.XorPerLength, 7);
        EXPECT_EQ(got.XorTotalLength, 8);
        // For the empty case this means that an empty column gives no devices at all, not a list
        // holding one empty name.
        EXPECT_EQ(got.DeviceList, row.devices);
        // Fatal, because the loop below indexes the result by the expected rule count.
        ASSERT_EQ(got.OutputRules.size(), row.rules.size());
        // Comparing by index requires the rules to come back in the order in which they were
        // saved.
        for (size_t i = 0; i < row.rules.size(); ++i) {
            EXPECT_EQ(got.OutputRules[i].OutputType, row.rules[i].OutputType);
            EXPECT_EQ(got.OutputRules[i].BeginBit, row.rules[i].BeginBit);
            EXPECT_EQ(got.OutputRules[i].RuleLength, row.rules[i].RuleLength);
            EXPECT_EQ(got.OutputRules[i].DecimalDigits, row.rules[i].DecimalDigits);
        }
    }
    // Rules belong to a slot through IDCustomWiegand, so saving slot 2 must not leave rules under
    // another slot.
    EXPECT_EQ(CountRows("CustomWiegandOutputRule", "IDCustomWiegand <> 2"), 0);
    EXPECT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1);
}

// ---- failed rewrites -------------------------------------------------------------------------

TEST_F(AdvancedTablesTest, AFailedRewriteKeepsTheOldRows)
{
    // Stored state every rewrite below starts from.
    ASSERT_TRUE(CustomWiegandSession::AddCustomWiegand());
    // These setup steps are asserted because a missing old row would weaken the cases: a delete
    // trigger fires per row, so with nothing to delete there would be no refusal.
    bool ok = false;
    CustomWiegandSession::ModifyCustomWiegand(Format(1, "old format"), ok);
    ASSERT_TRUE(ok);

    // One configuration with two readers, so a partial rewrite could show in either the parent
    // table or the reader table.
    MultiAntiBackParam oldConfig;
    oldConfig.IDAntiBack = "OLD";
    oldConfig.EnableAntiBack = 1;
    oldConfig.FollowDeviceList = "DEV-1;DEV-2";
    oldConfig.Readers = {{"OLD", "DEV-1", "R1", "R2", 1}, {"OLD", "DEV-2", "R2", "", 1}};
    ACCMultiAntiBackSession::AddMultiAntiBack(oldConfig, ok);
    ASSERT_TRUE(ok);

    AuthGroupInfo oldAuth;
    oldAuth.GUID = "AG-1";
    oldAuth.DeviceGUID = "DEV-1";
    oldAuth.DoorNo = 1;
    oldAuth.GroupNo = "1,2";
    oldAuth.SwipCount = "1,1";
    ASSERT_TRUE(AuthGroupSession::AddAuthGroup(oldAuth));

    MultiAuthCardGroupInfo oldGroup;
    oldGroup.IDMultiAuthCardGroup = "CG-1";
    oldGroup.DeviceGUID = "DEV-1";
    oldGroup.CardGroupName = "old group";
    oldGroup.CardGroupID = 4;
    ASSERT_FALSE(ACCMultiAuthCardGroupSession::AddCardGroup(oldGroup, ok).empty());

    // One failure scenario. The listed tables are compared before and after, the next three fields
    // describe the trigger that refuses a row, and rewrite runs the session call and returns
    // whether it reported success.
    struct Row {
        const char* name;
        std::vector<const char*> tables;
        const char* refusedTable;
        const char* refusedOp;
        const char* condition;
        std::function<bool()> rewrite;
    };
    const Row rows[] = {
        {"a Wiegand rule insert fails",
         {"CustomWiegand", "CustomWiegandOutputRule"},
         "CustomWiegandOutputRule",
         "INSERT",
         "NEW.BeginBit = 99",
         [] {
             // The first new rule is acceptable and the second, with BeginBit 99, is refused.
             // Keeping the old state therefore means undoing the slot's new name and the first
             // rule, not just skipping the bad one.
             CustomWiegandInfo f = Format(1, "new format");
             f.OutputRules = {{1, 0, 8, 3}, {1, 99, 1, 1}};
             // Starts true, so a call that fails without touching the flag would be caught. The
             // other cases using a flag do the same.
             bool done = true;
             CustomWiegandSession::ModifyCustomWiegand(f, done);
             return done;
         }},
        {"a Wiegand rule delete fails",
         {"CustomWiegand", "CustomWiegandOutputRule"},
         "CustomWiegandOutputRule",
         "DELETE",
         "1",
         [] {
             // The condition 1 is true for every row, so deleting either of the slot's two rules
             // is refused. The new name must then not remain on the slot.
             bool done = true;
             CustomWiegandSession::ModifyCustomWiegand(Format(1, "new format"), done);
             return done;
         }},
        {"the second anti-passback reader fails",
         {"ACCMultiAntiBack", "ACCMultiAntiBackReader"},
         "ACCMultiAntiBackReader",
         "INSERT",
         "NEW.ReaderGUID = 'NR2'",
         [] {
             // NR1 can be inserted, NR2 is refused and NR3 follows it. The old configuration and
             // its readers have to survive, with no trace of NEW or NR1.
             MultiAntiBackParam config;
             config.IDAntiBack = "NEW";
             config.Readers = {
                 {"NEW", "DEV-3", "NR1", "", 1}, {"NEW", "DEV-3", "NR2", "", 1}, {"NEW", "DEV-3", "NR3", "", 1}};
             bool done = true;
             ACCMultiAntiBackSession::ReplaceAllMultiAntiBack(config, done);
             return done;
         }},
        {"the anti-passback reader delete fails",
         {"ACCMultiAntiBack", "ACCMultiAntiBackReader"},
         "ACCMultiAntiBackReader",
         "DELETE",
         "1",
         [] {
             // Depends on the case before it: its final, successful run leaves NEW with three
             // readers, which gives the delete trigger rows to fire on.
             bool done = true;
             ACCMultiAntiBackSession::DeleteAllMultiAntiBack(done);
             return done;
         }},
        {"the authentication group insert fails",
         {"AuthGroup"},
         "AuthGroup",
         "INSERT",
         "NEW.DoorNo = 99",
         [] {
             // Uses the GUID of the stored group, so the replace concerns that row. When the
             // insert of door 99 is refused, the row with door 1 must still be there.
             AuthGroupInfo g;
             g.GUID = "AG-1";
             g.DeviceGUID = "DEV-1";
             g.DoorNo = 99;
             return AuthGroupSession::ReplaceAuthGroup(g);
         }},
        {"the card group insert fails",
         {"ACCMultiAuthCardGroup"},
         "ACCMultiAuthCardGroup",
         "INSERT",
         "NEW.CardGroupName = 'refused'",
         [] {
             MultiAuthCardGroupInfo g;
             g.IDMultiAuthCardGroup = "CG-1";
             g.DeviceGUID = "DEV-1";
             g.CardGroupName = "refused";
             g.CardGroupID = 4;
             bool done = true;
             const std::string id = ACCMultiAuthCardGroupSession::ReplaceCardGroup(g, done);
             // Gives false only when both signals agree on failure: the flag is cleared and the
             // returned GUID is empty. Reporting just one of them would fail the check.
             return done || !id.empty();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Taken afresh for each case, because the successful run at the end of the previous case
        // has changed the tables.
        std::vector<std::string> before;
        for (const char* table : row.tables)
            before.push_back(TableText(table));
        // Placed after the snapshot and before the rewrite, so the refusal affects nothing but the
        // call under test.
        RefuseRowsWhere(row.refusedTable, row.refusedOp, row.condition);
        EXPECT_FALSE(row.rewrite());
        for (size_t i = 0; i < row.tables.size(); ++i)
            EXPECT_EQ(TableText(row.tables[i]), before[i]) << row.tables[i];
        // Fatal, since a trigger left in place would also refuse the repeat below and could
        // disturb later cases on the same table.
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_" + std::string(row.refusedOp) + "_" + row.refusedTable));
        // The rewrite itself is sound: without the refusal it succeeds.
        EXPECT_TRUE(row.rewrite());
    }
}

// ---- first card ----------------------------------------------------------------------------

TEST_F(AdvancedTablesTest, FirstCardRelationIsStoredAsAFirstCard)
{
    // An older file whose column defaults to 0: the insert must not rely on the default.
    ASSERT_TRUE(Raw().Execute("DROP TABLE ACCFirstCardCardRel"));
    ASSERT_TRUE(Raw().Execute("CREATE TABLE ACCFirstCardCardRel(IDFirstCardCardRel TEXT NOT NULL PRIMARY KEY, "
                              "DeviceGUID TEXT, CardGUID TEXT, IsFirstCard INTEGER DEFAULT 0)"));
    FirstCardCardRelInfo rel;
    // Both this id and the IsFirstCard value of 0 below are to be ignored: the adder returns a
    // GUID of its own and stores 1.
    rel.IDFirstCardCardRel = "not used";
    rel.DeviceGUID = "DEV-1";
    rel.CardGUID = "CARD-1";
    rel.IsFirstCard = 0;
    bool ok = false;
    const std::string id = ACCFirstCardCardRelSession::AddFirstCardCardRel(rel, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(id.empty());
    EXPECT_NE(id, rel.IDFirstCardCardRel);
    // Checks the stored row directly under the returned GUID, which proves that the GUID names the
    // row and that neither the caller's 0 nor the column default of 0 was used.
    EXPECT_EQ(CountRows("ACCFirstCardCardRel", "IDFirstCardCardRel = ? AND IsFirstCard = 1", {id}), 1);

    // Clearing moves the relation from the first cards to the cleared ones.
    EXPECT_TRUE(
        ACCFirstCardCardRelSession::QueryFirstCardCardRelByDeviceGUIDAndCardGUIDAndIsFirstCard("DEV-1", "CARD-1", ok));
    // Despite the similar name, this lookup answers for cleared relations: false here and true
    // after the change below. It also takes the card before the device, and both are strings, so
    // swapped arguments would still compile.
    EXPECT_FALSE(
        ACCFirstCardCardRelSession::QueryFirstCardCardRelByCardGUIDAndDeviceGUIDAndIsFirstCard("CARD-1", "DEV-1"));
    // Changes the flag on the existing row. The device listing below still finds one relation with
    // the same GUID, now holding 0.
    ACCFirstCardCardRelSession::ModifyIsFirstCard("DEV-1", "CARD-1", 0, ok);
    EXPECT_TRUE(ok);
    std::vector<FirstCardCardRelInfo> firsts;
    ACCFirstCardCardRelSession::QueryFirstCardCardRelByDeviceGUIDAndIsFirstCard(firsts, "DEV-1", ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(firsts.empty());
    EXPECT_TRUE(
        ACCFirstCardCardRelSession::QueryFirstCardCardRelByCardGUIDAndDeviceGUIDAndIsFirstCard("CARD-1", "DEV-1"));
    std::vector<FirstCardCardRelInfo> all;
    ACCFirstCardCardRelSession::QueryFirstCardCardRelByDeviceGUID(all, "DEV-1", ok);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].IDFirstCardCardRel, id);
    EXPECT_EQ(all[0].CardGUID, "CARD-1");
    EXPECT_EQ(all[0].IsFirstCard, 0);
}

// Rows exist throughout, so a false answer here can come only from the injected failure. Callers
// need ok to tell that apart from a real "no".
TEST_F(AdvancedTablesTest, FirstCardFailuresAreNeverAnswers)
{
    FirstCardDoorRelInfo door;
    door.DeviceGUID = "DEV-1";
    door.DoorGUID = "DOOR-1";
    FirstCardCardRelInfo card;
    card.DeviceGUID = "DEV-1";
    card.CardGUID = "CARD-1";
    bool ok = false;
    // Leaves one row in each first-card table; the existence tests look for these and the adder
    // checks count them.
    ASSERT_FALSE(ACCFirstCardDoorRelSession::AddFirstCardDoorRel(door, ok).empty());
    ASSERT_FALSE(ACCFirstCardCardRelSession::AddFirstCardCardRel(card, ok).empty());

    // Every existence test over rows that do exist: a failed query must not read as "exists"
    // any more than as "missing" - it answers false and says so through ok.
    struct Exists {
        // Wraps lookups with different parameters behind one signature, with the flag as the only
        // argument.
        const char* name;
        std::function<bool(bool&)> test;
    };
    const Exists tests[] = {
        {"door",
         [](bool& o) {
             return ACCFirstCardDoorRelSession::IsFirstCardDoorRelExistByDoorGUIDAndDeviceGUID("DOOR-1", "DEV-1", o);
         }},
        {"first card of a device",
         [](bool& o) {
             return ACCFirstCardCardRelSession::QueryFirstCardCardRelByDeviceGUIDAndCardGUIDAndIsFirstCard("DEV-1",
                                                                                                           "CARD-1", o);
         }},
        {"card", [](bool& o) { return ACCFirstCardCardRelSession::QueryFirstCardCardRelByCardGUID("CARD-1", o); }},
    };
    for (const Exists& e : tests) {
        SCOPED_TRACE(e.name);
        // The flag is set to the opposite of the expected result before each call, so a lookup
        // that left it alone would fail in one half or the other.
        ok = false;
        EXPECT_TRUE(e.test(ok));
        EXPECT_TRUE(ok);
        // The failure is used up by one call: the next entry again starts with a query that must
        // succeed.
        FailNext(Op::Query, "ACCFirstCard", SQLITE_IOERR);
        ok = true;
        EXPECT_FALSE(e.test(ok));
        EXPECT_FALSE(ok);
    }

    // Adders whose insert fails give no GUID and store nothing.
    struct Adder {
        const char* name;
        const char* table;
        std::function<std::string(bool&)> add;
    };
    // These capture the two records by reference, so each adder tries to store the same device
    // data a second time.
    const Adder adders[] = {
        {"door", "ACCFirstCardDoorRel",
         [&](bool& o) { return ACCFirstCardDoorRelSession::AddFirstCardDoorRel(door, o); }},
        {"card", "ACCFirstCardCardRel",
         [&](bool& o) { return ACCFirstCardCardRelSession::AddFirstCardCardRel(card, o); }},
    };
    for (const Adder& a : adders) {
        SCOPED_TRACE(a.name);
        FailNext(Op::Execute, std::string("INSERT INTO ") + a.table, SQLITE_IOERR);
        ok = true;
        EXPECT_EQ(a.add(ok), "");
        EXPECT_FALSE(ok);
        // The remaining row is the one stored at the start of the test.
        EXPECT_EQ(CountRows(a.table), 1);
    }
}

TEST_F(AdvancedTablesTest, FirstCardDoorRowsOfADevice)
{
    FirstCardDoorRelInfo door;
    // A new record has a delay of 10. The test then stores 25, so reading 25 back can't be
    // mistaken for the default.
    EXPECT_EQ(door.FirstCardOpenDelay, 10);
    door.IDFirstCard = "not used";
    door.DeviceGUID = "DEV-1";
    door.DoorGUID = "DOOR-1";
    door.EnableFirstCard = 1;
    door.FirstCardOpenDelay = 25;
    door.IsDownLoadFirstCard = 1;
    bool ok = false;
    const std::string id = ACCFirstCardDoorRelSession::AddFirstCardDoorRel(door, ok);
    ASSERT_TRUE(ok);
    EXPECT_NE(id, door.IDFirstCard);
    // The same record is reused with one field changed at a time, giving three rows: DEV-1 with
    // DOOR-1, DEV-1 with DOOR-2, and DEV-2 with DOOR-2.
    door.DoorGUID = "DOOR-2";
    ACCFirstCardDoorRelSession::AddFirstCardDoorRel(door, ok);
    door.DeviceGUID = "DEV-2";
    ACCFirstCardDoorRelSession::AddFirstCardDoorRel(door, ok);

    // Only the looked-up fields are filled.
    FirstCardDoorRelInfo got;
    // The device and door are search keys and are not copied into the result: this text stays, and
    // DoorGUID stays empty although DOOR-1 was asked for.
    got.DeviceGUID = "caller's";
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDoorGUIDAndDeviceGUID(got, "DOOR-1", "DEV-1", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.IDFirstCard, id);
    EXPECT_EQ(got.DeviceGUID, "caller's");
    EXPECT_EQ(got.DoorGUID, "");
    EXPECT_EQ(got.EnableFirstCard, 1);
    EXPECT_EQ(got.FirstCardOpenDelay, 25);
    EXPECT_EQ(got.IsDownLoadFirstCard, 1);

    // Starts with one default element. An unknown device adds nothing and still succeeds, giving
    // 1; DEV-1 then adds its two rows, giving 3.
    std::vector<FirstCardDoorRelInfo> rows(1);
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDeviceGUID(rows, "DEV-NONE", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rows.size(), 1u) << "the caller's list is appended to";
    ACCFirstCardDoorRelSession::QueryFirstCardDoorRelByDeviceGUID(rows, "DEV-1", ok);
    EXPECT_EQ(rows.size(), 3u);

    // Both keys must match: DOOR-2 of DEV-2 remains, so two rows are left. The delete by device
    // then takes DOOR-1 and leaves only the DEV-2 row.
    ACCFirstCardDoorRelSession::DeleteFirstCardDoorRelByDoorGUIDAndDeviceGUID("DOOR-2", "DEV-1", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCFirstCardDoorRel"), 2);
    ACCFirstCardDoorRelSession::DeleteFirstCardDoorRelByDeviceGUID("DEV-1", ok);
    EXPECT_EQ(CountRows("ACCFirstCardDoorRel"), 1);
    EXPECT_EQ(CountRows("ACCFirstCardDoorRel", "DeviceGUID = 'DEV-2'"), 1);
}

// ---- cross-device anti-passback --------------------------------------------------------------

TEST_F(AdvancedTablesTest, AntiPassbackConfigurationComesBackWithItsOwnReaders)
{
    // With no configuration stored, the query succeeds and leaves the caller's record alone, so an
    // unchanged id is the only sign that nothing was found.
    bool ok = false;
    MultiAntiBackParam empty;
    empty.IDAntiBack = "caller's";
    ACCMultiAntiBackSession::QueryAllMultiAntiBack(empty, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(empty.IDAntiBack, "caller's");

    MultiAntiBackParam config;
    config.IDAntiBack = "C1";
    config.EnableAntiBack = 1;
    config.AntiBackMode = 2;
    config.AntiBackRule = 3;
    // A negative value, to check that the sign survives storing and reading.
    config.AntiBackSectorID = -4;
    config.AntiBackServerGUID = std::string("SRV'") + kHostile;
    config.FirstReaderGUID = "R1";
    config.FollowDeviceList = "DEV-1;D'2";
    // The two readers differ in every field but the configuration id: one is enabled with two
    // following readers, the other disabled with none. A mix-up between rows or columns would
    // show.
    config.Readers = {{"C1", "DEV-1", "R1", "R2;R3", 1}, {"C1", "DEV-2", "R2", "", 0}};
    ACCMultiAntiBackSession::ReplaceAllMultiAntiBack(config, ok);
    ASSERT_TRUE(ok);
    // A stray reader of another id must not join the configuration.
    ASSERT_TRUE(Raw().Execute("INSERT INTO ACCMultiAntiBackReader VALUES('C9', 'DEV-9', 'R9', '', 1)"));
    EXPECT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1);

    MultiAntiBackParam got;
    ACCMultiAntiBackSession::QueryAllMultiAntiBack(got, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(got.IDAntiBack, "C1");
    EXPECT_EQ(got.EnableAntiBack, 1);
    EXPECT_EQ(got.AntiBackMode, 2);
    EXPECT_EQ(got.AntiBackRule, 3);
    EXPECT_EQ(got.AntiBackSectorID, -4);
    EXPECT_EQ(got.AntiBackServerGUID, config.AntiBackServerGUID);
    EXPECT_EQ(got.FirstReaderGUID, "R1");
    EXPECT_EQ(got.FollowDeviceList, "DEV-1;D'2");
    // The reader table holds three rows at this point, but only the two stored under C1 belong in
    // the result.
    ASSERT_EQ(got.Readers.size(), 2u);
    EXPECT_EQ(got.Readers[0].ReaderGUID, "R1");
    EXPECT_EQ(got.Readers[0].NextReaderList, "R2;R3");
    EXPECT_EQ(got.Readers[0].EnableAntiBack, 1);
    EXPECT_EQ(got.Readers[1].DeviceGUID, "DEV-2");
    EXPECT_EQ(got.Readers[1].EnableAntiBack, 0);

    // A replace leaves the new configuration only; a configuration without readers is one row.
    MultiAntiBackParam bare;
    // No readers are given. The count of zero below also covers the stray C9 reader, so a replace
    // empties the reader table and does not stop at the old configuration's own rows.
    bare.IDAntiBack = "C2";
    ACCMultiAntiBackSession::ReplaceAllMultiAntiBack(bare, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCMultiAntiBack"), 1);
    EXPECT_EQ(CountRows("ACCMultiAntiBackReader"), 0);

    ACCMultiAntiBackSession::DeleteMultiAntiBackByIDAntiBack("C2", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCMultiAntiBack"), 0);
}

// ---- floor relays ----------------------------------------------------------------------------

TEST_F(AdvancedTablesTest, FloorRelaysOfADevice)
{
    bool ok = false;
    // F1 and F3 share the floor and relay names but belong to different devices, so a lookup that
    // ignored the device would return too many rows.
    for (const auto& [id, device, floor, relay] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"F1", "DEV-1", "FL-1", "RL-1"}, {"F2", "DEV-1", "FL-2", "RL-2"}, {"F3", "DEV-2", "FL-1", "RL-1"}}) {
        FloorRelayInfo r;
        r.ID = id;
        r.DeviceGUID = device;
        r.FloorGUID = floor;
        r.RelayGUID = relay;
        r.RelayType = 2;
        // Unlike the first-card adders, this one keeps the caller's ID and returns an empty string
        // on success, so only ok tells whether the row was stored.
        EXPECT_EQ(FloorRelaySession::AddFloorRelay(r, ok), "");
        EXPECT_TRUE(ok);
    }

    std::vector<FloorRelayInfo> rows;
    FloorRelaySession::QueryFloorRelayByDeviceGUID(rows, "DEV-1", ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].RelayType, 2);
    // Cleared so that the size below counts this lookup's rows alone.
    rows.clear();
    FloorRelaySession::QueryFloorRelayByDeviceGUIDAndFloorGUID(rows, "DEV-1", "FL-1", ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, "F1");
    EXPECT_EQ(rows[0].RelayType, 0) << "this lookup leaves the type out";
    FloorRelayInfo byRelay;
    // A marker value: the lookup by relay fills the ID and floor but does not touch the type, so 7
    // remains although the row stores 2.
    byRelay.RelayType = 7;
    FloorRelaySession::QueryFloorRelayByDeviceGUIDAndRelayGUID(byRelay, "DEV-1", "RL-2", ok);
    EXPECT_EQ(byRelay.ID, "F2");
    EXPECT_EQ(byRelay.FloorGUID, "FL-2");
    EXPECT_EQ(byRelay.RelayType, 7);

    EXPECT_TRUE(FloorRelaySession::IsFloorRelayExistByDeviceGUIDAndFloorGUID("DEV-1", "FL-2", ok));
    // A floor that isn't there gives false with ok true. The injected failure below also gives
    // false, for a floor that was just found, but with ok false.
    EXPECT_FALSE(FloorRelaySession::IsFloorRelayExistByDeviceGUIDAndFloorGUID("DEV-1", "FL-9", ok));
    EXPECT_TRUE(ok);
    FailNext(Op::Query, "FloorRelay", SQLITE_IOERR);
    EXPECT_FALSE(FloorRelaySession::IsFloorRelayExistByDeviceGUIDAndFloorGUID("DEV-1", "FL-2", ok));
    EXPECT_FALSE(ok);

    // A relay shared by two devices' rows is rewritten in both.
    FloorRelayInfo change;
    // The relay is the key and the other fields are the new values. F1 and F3 both use RL-1, so
    // both end up as DEV-3 with FL-3 and type 5.
    change.RelayGUID = "RL-1";
    change.DeviceGUID = "DEV-3";
    change.FloorGUID = "FL-3";
    change.RelayType = 5;
    FloorRelaySession::ModifyFloorRelayByRelayGUID(change, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("FloorRelay", "DeviceGUID = 'DEV-3' AND FloorGUID = 'FL-3' AND RelayType = 5"), 2);
    // Here the device and floor are the keys and the relay is the new value. F2 is the one row
    // that matches, as F1 now belongs to DEV-3.
    FloorRelaySession::ModifyRelayGUID("DEV-1", "FL-2", "RL-9", ok);
    EXPECT_EQ(CountRows("FloorRelay", "ID = 'F2' AND RelayGUID = 'RL-9'"), 1);

    // Removes F1 and F3, which now share device and floor, and leaves F2 for the delete by device.
    FloorRelaySession::DeleteFloorRelayByDeviceGUIDAndFloorGUID("DEV-3", "FL-3", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("FloorRelay"), 1);
    FloorRelaySession::DeleteFloorRelayByDeviceGUID("DEV-1", ok);
    EXPECT_EQ(CountRows("FloorRelay"), 0);
}

// ---- multi-authentication --------------------------------------------------------------------

TEST_F(AdvancedTablesTest, AuthGroupGuidIsWrittenBackSoAReplaceDoesNotDuplicate)
{
    Keel::Testing::SetGuidSequence("AUTH-");
    // The record has no GUID yet; adding it must both store one and put it into this object, which
    // the replaces below rely on to find the row.
    AuthGroupInfo group;
    group.DeviceGUID = "DEV-1";
    group.DoorNo = 2;
    group.Internal = 10;
    group.PlanTemplate = std::string("T'1") + kHostile;
    group.AuthType = 3;
    group.Offline = 1;
    group.GroupNo = "1,2";
    group.SwipCount = "2,1";
    ASSERT_TRUE(AuthGroupSession::AddAuthGroup(group));
    EXPECT_FALSE(group.GUID.empty());
    EXPECT_EQ(CountRows("AuthGroup", "GUID = ?", {group.GUID}), 1);

    group.SwipCount = "3,3";
    ASSERT_TRUE(AuthGroupSession::ReplaceAuthGroup(group));
    // Repeated with the same record on purpose: one row must remain, holding the later counts
    // "3,3". With a GUID that did not match the stored one, the earlier row would stay beside the
    // new one.
    ASSERT_TRUE(AuthGroupSession::ReplaceAuthGroup(group));
    std::vector<AuthGroupInfo> rows;
    ASSERT_TRUE(AuthGroupSession::QueryAuthGroupByDeviceGUID(rows, "DEV-1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GUID, group.GUID);
    EXPECT_EQ(rows[0].DoorNo, 2);
    EXPECT_EQ(rows[0].Internal, 10);
    EXPECT_EQ(rows[0].PlanTemplate, group.PlanTemplate);
    EXPECT_EQ(rows[0].AuthType, 3);
    EXPECT_EQ(rows[0].Offline, 1);
    EXPECT_EQ(rows[0].GroupNo, "1,2");
    EXPECT_EQ(rows[0].SwipCount, "3,3");

    // A new record replaced at once is added, under a GUID it is given.
    AuthGroupInfo fresh = group;
    fresh.GUID.clear();
    ASSERT_TRUE(AuthGroupSession::ReplaceAuthGroup(fresh));
    EXPECT_FALSE(fresh.GUID.empty());
    EXPECT_NE(fresh.GUID, group.GUID);
    EXPECT_EQ(CountRows("AuthGroup"), 2);

    // Failures are reported, and a failed query leaves the list as it was.
    FailNext(Op::Execute, "DELETE FROM AuthGroup", SQLITE_IOERR);
    EXPECT_FALSE(AuthGroupSession::DeleteAuthGroupByGUID(group.GUID));
    FailNext(Op::Query, "AuthGroup", SQLITE_IOERR);
    EXPECT_FALSE(AuthGroupSession::QueryAuthGroupByDeviceGUID(rows, "DEV-1"));
    // The list still holds the single row read earlier, while the table now has two, so the failed
    // query neither cleared nor extended it.
    EXPECT_EQ(rows.size(), 1u);
    // The injected failure applied to one call, so the same delete now goes through and leaves
    // only the fresh group.
    EXPECT_TRUE(AuthGroupSession::DeleteAuthGroupByGUID(group.GUID));
    EXPECT_EQ(CountRows("AuthGroup"), 1);
}

MultiAuthCardGroupInfo CardGroup(const std::string& name, int number, int64_t begin, int64_t end)
{
    // Leaves IDMultiAuthCardGroup unset. Tests fill it in where a record must refer to a stored
    // row.
    MultiAuthCardGroupInfo g;
    g.DeviceGUID = "DEV-1";
    g.CardGroupName = name;
    g.CardGroupID = number;
    g.ValidBeginTime = begin;
    g.ValidEndTime = end;
    return g;
}

TEST_F(AdvancedTablesTest, CardGroupsOfADevice)
{
    const int64_t begin = Keel::TimeUtil::StrDatetime2TimeT("2024-01-01 08:00:00");
    // This is about 2.24 billion seconds after 1970, above the 32-bit signed limit of
    // 2,147,483,647, so the times must be stored and read as 64-bit values.
    const int64_t end = Keel::TimeUtil::StrDatetime2TimeT("2040-12-31 23:59:59");
    bool ok = false;
    std::vector<std::string> ids;
    // Added in the order 3, 1, 2, so sorted output can't be mistaken for insertion order. From
    // here on ids[0] is "third", ids[1] is "Gate 'A'" and ids[2] is "second".
    for (const auto& [name, number] :
         std::vector<std::pair<std::string, int>>{{"third", 3}, {"Gate 'A'", 1}, {"second", 2}}) {
        MultiAuthCardGroupInfo g = CardGroup(name, number, begin, end);
        const std::string id = ACCMultiAuthCardGroupSession::AddCardGroup(g, ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(g.IDMultiAuthCardGroup, id) << "the new GUID is written into the record";
        ids.push_back(id);
    }

    std::vector<MultiAuthCardGroupInfo> groups;
    ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDOrderByCardGroupID(groups, "DEV-1", ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].CardGroupName, "Gate 'A'");
    EXPECT_EQ(groups[1].CardGroupName, "second");
    EXPECT_EQ(groups[2].CardGroupName, "third");
    EXPECT_EQ(groups[0].ValidBeginTime, begin);
    EXPECT_EQ(groups[0].ValidEndTime, end);

    // The lookup goes by device and name: the number and times passed here are zero and still the
    // group is found. The next check drops the quotes from the name and must not match.
    EXPECT_TRUE(
        ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDAndCardGroupName(CardGroup("Gate 'A'", 0, 0, 0), ok));
    EXPECT_FALSE(
        ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDAndCardGroupName(CardGroup("Gate A", 0, 0, 0), ok));
    EXPECT_TRUE(ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDAndIDMultiAuthCardGroup("DEV-1", ids[0], ok));
    // The group exists but belongs to DEV-1, so its id alone is not enough. These misses are
    // answers, not failures, and ok stays true.
    EXPECT_FALSE(ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDAndIDMultiAuthCardGroup("DEV-2", ids[0], ok));
    EXPECT_FALSE(ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUID("DEV-2", ok));
    EXPECT_TRUE(ok);

    // A record to compare with its stored row, whether the query is made to fail, and the answer
    // expected.
    struct Change {
        const char* name;
        MultiAuthCardGroupInfo record;
        bool fail;
        bool changed;
    };
    // Number 99 stands against a stored 3, and the device is changed below as well, yet the record
    // must still count as unchanged.
    MultiAuthCardGroupInfo same = CardGroup("third", 99, begin, end);
    same.IDMultiAuthCardGroup = ids[0];
    same.DeviceGUID = "another device"; // device and number are not compared
    MultiAuthCardGroupInfo laterEnd = same;
    laterEnd.ValidEndTime += 1;
    MultiAuthCardGroupInfo renamed = same;
    // A trailing space is the only difference, so names are compared exactly and not trimmed
    // first.
    renamed.CardGroupName = "third ";
    const Change changes[] = {
        {"equal to the stored row", same, false, false},
        {"only the end differs", laterEnd, false, true},
        {"the name differs in length", renamed, false, true},
        {"the query fails", laterEnd, true, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        if (c.fail)
            FailNext(Op::Query, "ACCMultiAuthCardGroup", SQLITE_IOERR);
        // In the failing case the record does differ, yet the answer is false. Callers must look
        // at ok before they take false to mean "unchanged".
        EXPECT_EQ(ACCMultiAuthCardGroupSession::IsCardGroupChanged(c.record, ok), c.changed);
        EXPECT_EQ(ok, !c.fail);
    }

    ACCMultiAuthCardGroupSession::ModifySwingCardNum(ids[0], 6, ok);
    EXPECT_TRUE(ok);
    // Reads back the 6 written by ModifySwingCardNum, which shows that both calls use the same
    // column.
    EXPECT_EQ(ACCMultiAuthCardGroupSession::QueryCardGroupField6ByIDMultiAuthCardGroup(ids[0], ok), 6);
    EXPECT_EQ(ACCMultiAuthCardGroupSession::CountCardGroupByIDMultiAuthCardGroup(ids[0], ok), 1);
    EXPECT_EQ(ACCMultiAuthCardGroupSession::CountCardGroupByIDMultiAuthCardGroup("none", ok), 0);
    // For an unknown id the field getters give 0 with ok true, just as they would for a stored 0.
    // The count above is what tells a missing group from an empty field.
    EXPECT_EQ(ACCMultiAuthCardGroupSession::QueryCardGroupField3ByIDMultiAuthCardGroup("none", ok), 0);
    EXPECT_EQ(ACCMultiAuthCardGroupSession::QueryCardGroupField7ByIDMultiAuthCardGroup("none", ok), 0);
    EXPECT_TRUE(ok);

    // An edited group is rewritten under its own GUID, replacing the row of its number.
    MultiAuthCardGroupInfo edited = CardGroup("second, renamed", 2, begin, end + 60);
    edited.IDMultiAuthCardGroup = ids[2];
    // The caller's id is kept and returned because it is already set. The count of three below
    // shows that the old "second" row was replaced and not joined by a new one.
    EXPECT_EQ(ACCMultiAuthCardGroupSession::ReplaceCardGroup(edited, ok), ids[2]);
    EXPECT_TRUE(ok);
    MultiAuthCardGroupInfo got;
    ACCMultiAuthCardGroupSession::QueryCardGroupByIDMultiAuthCardGroup(got, ids[2], ok);
    EXPECT_EQ(got.CardGroupName, "second, renamed");
    EXPECT_EQ(got.ValidEndTime, end + 60);
    EXPECT_EQ(CountRows("ACCMultiAuthCardGroup"), 3);

    // Deletes by group number, which removes "Gate 'A'"; the next delete removes "third" by id. Of
    // the three groups only the renamed one is left.
    ACCMultiAuthCardGroupSession::DeleteCardGroupByDeviceGUIDAndCardGroupID("DEV-1", 1, ok);
    EXPECT_TRUE(ok);
    ACCMultiAuthCardGroupSession::DeleteCardGroupByIDMultiAuthCardGroup(ids[0], ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCMultiAuthCardGroup"), 1);
}

} // namespace
