// Helper process of the event-upgrade crash test: runs the start-up maintenance of the event
// files in the data folder (DOORWARD_HOME) once, every wrapper call slowed down so that the
// parent's kill lands anywhere in it, and prints "done" when it has finished.
//
//   EventUpgradeChild <module key> <milliseconds per wrapper call>
#include "logical/Database/DataBaseOperator.h"

#include "Rowvault/Testing.h"

#include <QDate>

#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Rowvault::Testing::SetStaticKey(argv[1]);
    Rowvault::Testing::SetLatency(std::atoi(argv[2]));
    Doorward::CDataBaseOperator* op = Doorward::CDataBaseOperator::Instance();
    op->SetDateSource([] { return QDate(2026, 12, 15); });
    op->Init();
    const char done[] = "done\n";
    if (write(STDOUT_FILENO, done, sizeof done - 1) != static_cast<ssize_t>(sizeof done - 1))
        return 3;
    return 0;
}
