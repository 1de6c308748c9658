// Helper process of the crash test: stores batches of events into one weekly file, each batch
// in one transaction of the current connection as the alarm manager does, and reports every
// committed batch on stdout. It runs until it is killed.
//
//   EventCrashChild <batch size> <batch to hold open, or -1>
//
// With a batch to hold open it reports "open <n>" halfway through that batch and then waits
// on stdin, so the parent kills it inside an open transaction.
#include "logical/Database/ACSEvent/ACSEventRecords.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/Singleton.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Report(const std::string& line)
{
    const std::string text = line + "\n";
    if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::_Exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int batchSize = std::atoi(argv[1]);
    const int holdOpen = std::atoi(argv[2]);
    // A fixed week, made current as at start-up.
    const time_t t = 1710316800; // 2024-03-13 08:00:00 UTC
    const std::string name = Doorward::CEventDBConn::DBNameOf(t);
    Doorward::CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<Doorward::CDatabaseEventQueryOperate>::Instance();
    if (!Keel::CSingleton<Doorward::CEventDBConn>::Instance()->CreateEventDB(Doorward::CEventDBConn::WeekOf(t), true) ||
        !dbs.SetCurrentDB(name))
        return 4;
    dbs.AddDBName(name);
    for (int batch = 0;; ++batch) {
        if (!dbs.BeginTransaction())
            return 5;
        for (int i = 0; i < batchSize; ++i) {
            Doorward::ACCAlarmInfoStruct e;
            e.Id = "b" + std::to_string(batch) + "-" + std::to_string(i);
            e.IdAlarm = batch;
            e.tmTime = t + i;
            e.iMajor = 3;
            e.iMinor = 2;
            e.iEventCode = 0x30002;
            e.IdHost = "0F7C2B44-5E1A-4C8B-9B7A-2D3E4F5A6B7C";
            e.HostName = "Controller " + std::to_string(batch % 7);
            e.CardNo = std::to_string(1000000 + i);
            e.CardHolder = "Holder " + std::to_string(i);
            e.SerialNo = static_cast<uint32_t>(batch * batchSize + i);
            if (!Doorward::EventDBSession::AddEvent(e))
                return 6;
            if (batch == holdOpen && i == batchSize / 2) {
                Report("open " + std::to_string(batch));
                char c;
                while (read(STDIN_FILENO, &c, 1) > 0) {
                }
                return 7; // the parent closed stdin without killing
            }
        }
        if (!dbs.CommitTransaction())
            return 8;
        Report("committed " + std::to_string(batch));
    }
}
