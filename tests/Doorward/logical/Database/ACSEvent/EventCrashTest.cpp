// A process killed in the middle of a batched event insert leaves a sound file that holds
// every batch it committed, each batch whole or not at all.
#include "ChildProcess.h"
#include "EventDBTestSupport.h"

#include "logical/Database/ACSEvent/EventDBSession.h"

#include <QFile>

#include <cstdio>
#include <map>

using namespace Doorward;
using DoorwardTest::CEventDBTest;

namespace {

// The child, its standard input held open: the child waits on it inside an open batch until it
// is killed. Killed and reaped whatever happens to the test.
class CChild : public DoorwardTest::CLineChild {
public:
    CChild(int batchSize, int holdOpen)
        : CLineChild(EVENT_CRASH_CHILD, {std::to_string(batchSize), std::to_string(holdOpen)}, true)
    {
    }
};

class EventCrashTest : public CEventDBTest {};

TEST_F(EventCrashTest, KilledMidBatchKeepsEveryCommittedBatch)
{
    struct Row {
        const char* name;
        int batchSize;
        int holdOpen;  // batch killed while open, or -1
        int killAfter; // otherwise: batches committed before the kill
    };
    const Row rows[] = {
        {"killed inside an open batch", 100, 6, 0},
        {"killed inside a batch larger than the page cache", 8000, 2, 0},
        {"killed while batches run", 100, -1, 25},
    };
    const std::string file = CEventDBConn::DBNameOf(1710316800);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetObjects();
        QFile::remove(QString::fromStdString(PathOf(file)));
        QFile::remove(QString::fromStdString(PathOf(file + "-journal")));
        std::set<int> committed;
        int open = -1;
        {
            CChild child(row.batchSize, row.holdOpen);
            ASSERT_TRUE(child.Started());
            for (;;) {
                std::string line;
                ASSERT_TRUE(child.ReadLine(line)) << "the child ended before it was killed";
                int n = -1;
                if (std::sscanf(line.c_str(), "committed %d", &n) == 1) {
                    committed.insert(n);
                    if (row.holdOpen < 0 && static_cast<int>(committed.size()) >= row.killAfter)
                        break;
                } else if (std::sscanf(line.c_str(), "open %d", &n) == 1) {
                    open = n;
                    break;
                }
            }
            ASSERT_TRUE(child.Kill());
        }

        ResetObjects();
        Rowvault::CSQLite3Conn conn;
        Rowvault::CSQLite3Recordset rs;
        conn.Open(PathOf(file), true, std::string());
        conn.Query("PRAGMA integrity_check", rs);
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.GetString(0), "ok");

        std::map<int, int> rowsOfBatch;
        conn.Query("SELECT IdAlarm, COUNT(*) FROM ACCAlarm GROUP BY IdAlarm", rs);
        for (; !rs.IsEOF(); rs.Next())
            rowsOfBatch[rs.GetInt(0)] = rs.GetInt(1);
        for (int batch : committed)
            EXPECT_EQ(rowsOfBatch[batch], row.batchSize) << "committed batch " << batch;
        for (const auto& entry : rowsOfBatch)
            EXPECT_EQ(entry.second, row.batchSize) << "batch " << entry.first << " is partly stored";
        if (row.holdOpen >= 0) {
            EXPECT_EQ(open, row.holdOpen);
            EXPECT_EQ(rowsOfBatch.count(open), 0u);
            EXPECT_EQ(committed.size(), static_cast<size_t>(row.holdOpen));
        }
        conn.Close();

        // The file takes new events again.
        ASSERT_TRUE(EventDBSession::AddEvent(Event("after-" + std::to_string(row.batchSize), 1710316800)));
        EXPECT_EQ(IdsInFile(file).count("after-" + std::to_string(row.batchSize)), 1u);
    }
}

} // namespace
