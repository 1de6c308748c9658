// Helper process of the upgrade crash test: starts the module over the data folder that
// DOORWARD_HOME names, as the host does, and kills itself with SIGKILL right after the
// wrapper call of the given number, so the parent sees what a kill at that moment leaves.
//
//   UpgradeCrashChild <kill after call n, 0 for never> <database key> [import <file>]
//
// With "import" it does not start the module but hands it the file to import, as the host's
// import road does.
//
// Without a kill it reports "open <n> <path>" for every file opened and "calls <n>" at the
// end, so the parent can choose its kill points, and exits 0 when the start-up succeeded.
#include "Doorward.h"
#include "controller/DBOperation/AbstractDBOperation.h"

#include "Rowvault/Testing.h"
#include "Schemalift/Testing.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/GroupManager.h"

#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

#include <atomic>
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

std::atomic<long> g_calls{0};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "import"))
        return 2;
    QCoreApplication app(argc, argv);
    const long killAfter = std::atol(argv[1]);
    Rowvault::Testing::SetStaticKey(argv[2]);
    Schemalift::Testing::SetMaintainDBSecret("");
    Rowvault::Testing::SetCallHook([killAfter](const Rowvault::Testing::StatementRecord& record) {
        const long n = ++g_calls;
        if (killAfter > 0 && n >= killAfter)
            raise(SIGKILL);
        if (killAfter == 0 && record.op == Rowvault::Testing::Op::Open)
            Report("open " + std::to_string(n) + " " + record.path);
    });
    if (argc == 5) {
        Doorward::CAbstractDBOperation operation;
        const bool imported = operation.ImportDB(QString::fromUtf8(argv[4]));
        Rowvault::Testing::SetCallHook(nullptr);
        Report("calls " + std::to_string(g_calls.load()));
        std::_Exit(imported ? 0 : 1);
    }
    // The host's interfaces as the host hands them over before Init; the card-state
    // migration needs the host's groups.
    Viewhub::CGroupManager groups;
    Viewhub::CClientConfigSource config;
    Doorward::CDoorward plugin;
    plugin.SetGroupManager(static_cast<orvane::IGroupManager*>(&groups));
    plugin.SetHostInterface4(static_cast<orvane::IClientConfigSource*>(&config));
    const bool started = plugin.Init();
    Rowvault::Testing::SetCallHook(nullptr);
    Report("calls " + std::to_string(g_calls.load()));
    plugin.Uninit();
    // The parent reads the files; nothing else of this process matters any more.
    std::_Exit(started ? 0 : 1);
}
