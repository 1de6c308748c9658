// A process killed at any wrapper call of a person operation that writes the database and the
// face files (a many-person delete, a batch add, an add and a modify with a face) leaves each
// person whole or gone, face included: after the next start, memory, the database and the face
// files hold the person as before the operation or as after it.
#include "ChildProcess.h"
#include "PersonelTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/SQLite3Row.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DoorwardTest {
namespace {

using Doorward::CFaceDBManager;
using Doorward::CRefPtr;

// The operation, and the codes of the persons it touches (a person is found by its code, which
// no operation changes); first, an operation run whole before it, whose block's commit mark the
// database then holds.
struct Operation {
    const char* name;
    std::vector<std::string> codes;
    const char* first = nullptr;
};

std::string OperationName(const testing::TestParamInfo<Operation>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        name += c == '-' ? '_' : c;
    return name;
}

// Ann (code 1, card 1, a face), Bob (code 2, card 2, a face) and Cid (code 3, no card, no face),
// members of organisation A under Root.
class PersonelCrashTest : public CPersonelStoreTest, public testing::WithParamInterface<Operation> {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
        const CRefPtr<Doorward::COrgnization> root =
            Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->AddOrgnization("Root", "", "", 1, true);
        ASSERT_TRUE(root);
        const CRefPtr<Doorward::COrgnization> a =
            Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->AddOrgnization("A", root->GetOrgID(), "", 2,
                                                                                        true);
        ASSERT_TRUE(a);
        InsertPersonelRow("p-1", "Ann", "1", a->GetOrgID());
        InsertPersonelRow("p-2", "Bob", "2", a->GetOrgID());
        InsertPersonelRow("p-3", "Cid", "3", a->GetOrgID());
        InsertCardRow("c-1", "p-1", "1");
        InsertCardRow("c-2", "p-2", "2");
        LoadStores();
        ASSERT_TRUE(Doorward::Personels()->GetPersonelByID("p-1")->SetFaceInfo(Face("face of Ann")));
        ASSERT_TRUE(Doorward::Personels()->GetPersonelByID("p-2")->SetFaceInfo(Face("face of Bob")));
        Close();
        Snapshot();
    }
    // The folder as it is now is what PutBack brings back.
    void Snapshot()
    {
        m_snapshot.clear();
        for (const QString& name : Files())
            m_snapshot[name] = ReadAll(name);
    }
    void TearDown() override
    {
        Close();
        CPersonelStoreTest::TearDown();
    }

    QStringList Files() const { return QDir(m_home.Path()).entryList(QDir::Files); }
    QByteArray ReadAll(const QString& name) const
    {
        QFile file(m_home.Path() + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // Every module object that holds the folder's files goes, as at the end of a process.
    void Close()
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
        Keel::Testing::ResetSingleton<Doorward::CAcessGroupManager>();
        Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
        Keel::Testing::ResetSingleton<Doorward::CCardManager>();
        Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
        Keel::Testing::ResetSingleton<CFaceDBManager>();
        Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
    }
    // The start's order: the database, the face files settled, the stores.
    void Start()
    {
        Doorward::CAccessControllerDBConn::Instance();
        EXPECT_TRUE(Doorward::FaceTableSession::RecoverInterruptedBlock());
        Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
        LoadStores();
        Keel::CSingleton<Doorward::CAcessGroupManager>::Instance()->Init();
    }
    // The folder as before the operation; files written in place, as the raw connection keeps
    // the database open, and every other file (journals, new face files) removed.
    void PutBack()
    {
        for (const QString& name : Files()) {
            if (!m_snapshot.count(name)) {
                ASSERT_TRUE(QFile::remove(m_home.Path() + name)) << name.toStdString();
            }
        }
        for (const auto& file : m_snapshot) {
            QFile out(m_home.Path() + file.first);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.second.size(), out.write(file.second));
        }
    }

    // The pictures of every face file by holder, read through connections of their own.
    std::map<std::string, std::vector<std::string>> FileFaces() const
    {
        std::map<std::string, std::vector<std::string>> faces;
        for (const QString& name : Files()) {
            if (!CFaceDBManager::IsFaceDBName(name.toStdString()))
                continue;
            Rowvault::CSQLite3Conn raw;
            EXPECT_TRUE(raw.Open((m_home.Path() + name).toStdString(), true, ""));
            EXPECT_TRUE(
                raw.QueryRows("SELECT HolderID, FaceImage FROM FaceTable", {}, [&](const Rowvault::CSQLite3Row& r) {
                    faces[r.GetString(0)].push_back(r.GetString(1));
                }));
        }
        return faces;
    }

    // Each person of the codes as one text, after a start: what memory holds, checked against
    // what the database and the face files hold.
    std::map<std::string, std::string> States(const std::vector<std::string>& codes)
    {
        const std::map<std::string, std::vector<std::string>> faces = FileFaces();
        std::map<std::string, std::string> states;
        std::set<std::string> stored;
        Rowvault::CSQLite3Recordset all;
        EXPECT_TRUE(Raw().Query("SELECT PersonelID FROM Personel", all));
        for (; !all.IsEOF(); all.Next())
            stored.insert(all.GetString(0));
        for (const auto& face : faces) {
            EXPECT_TRUE(stored.count(face.first)) << "a face row of no person: " << face.first;
            EXPECT_EQ(1u, face.second.size()) << "faces of one person: " << face.first;
        }
        for (const std::string& code : codes) {
            Rowvault::CSQLite3Recordset rs;
            EXPECT_TRUE(
                Raw().Query("SELECT PersonelID, PersonelName FROM Personel WHERE PersonelCode = ?", {code}, rs));
            std::string db = "gone";
            std::string id;
            if (!rs.IsEOF()) {
                id = rs.GetString(0);
                const auto face = faces.find(id);
                db = rs.GetString(1) + ", cards " + std::to_string(CountRows("CardTable", "CardHolderID = ?", {id})) +
                     ", face " + (face == faces.end() ? std::string("none") : face->second.front());
            }
            std::string memory = "gone";
            if (const CRefPtr<Doorward::CPersonel> person = Doorward::Personels()->GetPersonelByCode(code)) {
                Doorward::FaceTableRecord face;
                const bool read = person->GetFaceInfo(face);
                memory = person->GetPersonelName() + ", cards " + std::to_string(person->GetCardCount()) + ", face " +
                         (read && face.FaceImage ? std::string(reinterpret_cast<const char*>(face.FaceImage),
                                                               static_cast<size_t>(face.ImageSize))
                                                 : std::string("none"));
            }
            EXPECT_EQ(db, memory) << "code " << code << ": memory and the stores differ";
            states[code] = db;
        }
        return states;
    }

    // The helper process over the data folder; calls is what it reported when it ran to its end.
    ChildRun RunOperation(const std::string& op, int killAfter, int& calls)
    {
        const ChildRun run =
            RunChild(PERSONEL_CRASH_CHILD, {op, std::to_string(killAfter)},
                     QDir::tempPath().toStdString() + "/personel-crash-" + std::to_string(getpid()) + ".out");
        calls = -1;
        for (const std::string& line : run.lines)
            std::sscanf(line.c_str(), "done %d", &calls);
        return run;
    }

    std::map<QString, QByteArray> m_snapshot;
};

TEST_P(PersonelCrashTest, AKillAtAnyCallLeavesEachPersonWholeOrGone)
{
    const Operation& op = GetParam();
    if (op.first) {
        // The killed block must be judged by its own mark, not by the earlier block's.
        int calls = 0;
        ASSERT_EQ(0, RunOperation(op.first, 0, calls).exitCode) << op.first;
        Rowvault::CSQLite3Recordset rs;
        ASSERT_TRUE(
            Raw().Query("SELECT Value FROM Unit WHERE Key = ?", {Doorward::FaceTableSession::kFaceBlockMarkKey}, rs));
        ASSERT_FALSE(rs.IsEOF() || rs.GetString(0).empty()) << op.first << " stored no commit mark";
        ASSERT_FALSE(QFile::exists(m_home.Path() + CFaceDBManager::kUndoJournalName));
        Snapshot();
    }
    Start();
    const std::map<std::string, std::string> before = States(op.codes);
    Close();

    int calls = 0;
    const ChildRun whole = RunOperation(op.name, 0, calls);
    ASSERT_EQ(0, whole.exitCode);
    ASSERT_GT(calls, 0);
    Start();
    const std::map<std::string, std::string> after = States(op.codes);
    Close();
    ASSERT_NE(before, after) << "the operation changed nothing";

    for (int call = 1; call <= calls; ++call) {
        SCOPED_TRACE("killed after call " + std::to_string(call) + " of " + std::to_string(calls));
        PutBack();
        int ignored = 0;
        const ChildRun run = RunOperation(op.name, call, ignored);
        ASSERT_TRUE(run.killed) << "exit code " << run.exitCode;
        Start();
        const std::map<std::string, std::string> now = States(op.codes);
        for (const std::string& code : op.codes) {
            const std::string& state = now.at(code);
            EXPECT_TRUE(state == before.at(code) || state == after.at(code))
                << "code " << code << " is split: " << state << " (before: " << before.at(code)
                << "; after: " << after.at(code) << ")";
        }
        EXPECT_FALSE(QFile::exists(m_home.Path() + CFaceDBManager::kUndoJournalName)) << "settled at the start";
        Rowvault::CSQLite3Recordset rs;
        ASSERT_TRUE(Raw().Query("PRAGMA integrity_check", rs));
        EXPECT_EQ("ok", rs.GetString(0));
        Close();
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, PersonelCrashTest,
                         testing::Values(Operation{"delete", {"1", "2", "3"}},
                                         Operation{"batch-add", {"N-1", "N-2", "N-3", "3"}},
                                         Operation{"add", {"A-7", "3"}}, Operation{"modify", {"1", "2"}}),
                         OperationName);
INSTANTIATE_TEST_SUITE_P(AfterAnEarlierBlock, PersonelCrashTest,
                         testing::Values(Operation{"delete", {"1", "2", "3"}, "add"},
                                         Operation{"modify", {"1", "2"}, "add"}),
                         OperationName);

} // namespace
} // namespace DoorwardTest
