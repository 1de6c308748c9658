#pragma once

#include "../Personel/PersonelTestSupport.h"
#include "DownloadTestSupport.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>

#include <string>

namespace DoorwardTest {

// One way for a step of a write to fail, set up just before the write runs: a refused row or a
// failed commit.
struct StepFault {
    const char* name;
    const char* table = nullptr; // refuse rows of this table ...
    const char* op = nullptr;    // ... for this statement kind ...
    const char* where = nullptr; // ... where this holds
    bool failCommit = false;     // or the engine refuses the first real commit
    bool stands = false;         // the write is expected to stand
    // Faults of the face files beside the database, for the tests of writes that reach them:
    const char* faceOp = nullptr;     // the face files refuse every statement of this kind
    bool failStoreCommitLast = false; // the database's commit fails after the face files' commits
};

inline std::string StepFaultName(const testing::TestParamInfo<StepFault>& info)
{
    return info.param.name;
}

// A download test whose cases are rows of faults.
class CStepFaultTest : public CDownloadTest, public testing::WithParamInterface<StepFault> {
protected:
    void TearDown() override
    {
        Rowvault::Testing::ClearFailures();
        CDownloadTest::TearDown();
    }

    void Arm(const StepFault& fault)
    {
        if (fault.table)
            RefuseRowsWhere(fault.table, fault.op, fault.where);
        if (fault.failCommit)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
    }
    // The refusals end before the results are read again.
    void Disarm(const StepFault& fault)
    {
        Rowvault::Testing::ClearFailures();
        if (fault.table) {
            ASSERT_TRUE(Raw().Execute(std::string("DROP TRIGGER refuse_") + fault.op + "_" + fault.table));
        }
    }

    // What the stores hold now and what a fresh start reads must be the same.
    void ExpectMemoryAsReloaded(const char* row)
    {
        Settle();
        const std::string memory = StoresText();
        EXPECT_EQ(memory, ReloadedStoresText()) << row << ": memory and the database disagree";
    }
};

} // namespace DoorwardTest
