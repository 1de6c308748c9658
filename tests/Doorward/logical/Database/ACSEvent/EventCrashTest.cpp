// A process killed in the middle of a batched event insert leaves a sound file that holds
// every batch it committed, each batch whole or not at all.
#include "EventDBTestSupport.h"

#include "logical/Database/ACSEvent/EventDBSession.h"

#include <QFile>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

extern char** environ;

using namespace Doorward;
using DoorwardTest::CEventDBTest;

namespace {

// The child and its two pipes; the child is killed and reaped whatever happens to the test.
class CChild {
public:
    CChild(int batchSize, int holdOpen)
    {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        const std::string size = std::to_string(batchSize);
        const std::string hold = std::to_string(holdOpen);
        char* argv[] = {const_cast<char*>(EVENT_CRASH_CHILD), const_cast<char*>(size.c_str()),
                        const_cast<char*>(hold.c_str()), nullptr};
        if (posix_spawn(&m_pid, EVENT_CRASH_CHILD, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        m_out = fdopen(out[0], "r");
        m_in = in[1];
    }
    ~CChild()
    {
        Kill();
        if (m_out)
            fclose(m_out);
        if (m_in >= 0)
            close(m_in);
    }

    bool Started() const { return m_pid > 0 && m_out; }
    // The next line the child wrote; "" when it ended.
    std::string ReadLine()
    {
        char buf[256];
        if (!fgets(buf, sizeof buf, m_out))
            return std::string();
        std::string line(buf);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return line;
    }
    // SIGKILL; true when the child died of it.
    bool Kill()
    {
        if (m_pid <= 0)
            return false;
        kill(m_pid, SIGKILL);
        int status = 0;
        const pid_t reaped = waitpid(m_pid, &status, 0);
        m_pid = -1;
        return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    int m_in = -1;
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
                const std::string line = child.ReadLine();
                ASSERT_FALSE(line.empty()) << "the child ended before it was killed";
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
