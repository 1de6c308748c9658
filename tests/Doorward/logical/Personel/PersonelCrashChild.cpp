// Helper process of the person crash test: opens the data folder as the module does at start
// (the database, the face files' settling, the stores) and runs one person operation, killing
// itself with SIGKILL right after its chosen wrapper call of that operation.
//
//   PersonelCrashChild <delete|batch-add|add|modify> <call to die after, 0 for none>
//
// Run to its end, it writes "done <calls>" on stdout: the number of wrapper calls the operation
// made on its thread.
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelService.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Rowvault/Testing.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Doorward::CPersonelService;

void Report(const std::string& line)
{
    const std::string text = line + "\n";
    if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::_Exit(3);
}

Doorward::FaceTableRecord Face(const std::string& picture)
{
    Doorward::FaceTableRecord face;
    face.CollectionMode = 1;
    face.SetFaceImage(picture.data(), static_cast<int32_t>(picture.size()));
    return face;
}

Doorward::PersonelInfo NewPersonInfo(const std::string& name, const std::string& code, const std::string& orgId)
{
    Doorward::PersonelInfo info = CPersonelService::NewPersonelInfo(orgId);
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, name);
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelCode, code);
    return info;
}

bool Run(const std::string& op)
{
    auto* persons = Keel::CSingleton<Doorward::CPersonelManager>::Instance();
    if (op == "delete") {
        std::vector<std::string> failed;
        return CPersonelService::DeletePersonels({"p-1", "p-2", "p-3"}, &failed) >= 0;
    }
    if (op == "batch-add") {
        const CPersonelService::BatchTemplate t = CPersonelService::TemplateOf("p-3");
        if (!t.present)
            return false;
        const std::vector<int> fields{CPersonelService::kBatchOrgnization, CPersonelService::kBatchGender};
        CPersonelService::BatchAddPersonels({"N-1", "N-2", "N-3"}, fields, t);
        return true;
    }
    if (op == "add") {
        const Doorward::CRefPtr<Doorward::CPersonel> p3 = persons->GetPersonelByID("p-3");
        if (!p3)
            return false;
        CPersonelService::PersonelEdit edit;
        edit.info = NewPersonInfo("Anna", "A-7", p3->GetPersonelOrgID());
        edit.face = Face("face of Anna");
        std::vector<std::string> refused;
        CPersonelService::AddPersonel(p3->GetPersonelOrgID(), edit, &refused);
        return true;
    }
    if (op == "modify") {
        const Doorward::CRefPtr<Doorward::CPersonel> p1 = persons->GetPersonelByID("p-1");
        if (!p1)
            return false;
        CPersonelService::PersonelEdit edit;
        p1->GetPersonelInfo(edit.info);
        Doorward::DBSessionUtil::CopyFixedText(edit.info.PersonelName, "Renamed");
        edit.face = Face("new face of Ann");
        std::vector<std::string> refused;
        CPersonelService::ModifyPersonel("p-1", edit, &refused);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string op = argv[1];
    const int killAfter = std::atoi(argv[2]);
    // The start: the database, the face files settled, then the stores in the module's order.
    Doorward::CAccessControllerDBConn::Instance();
    if (!Doorward::FaceTableSession::RecoverInterruptedBlock())
        return 4;
    Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CPersonelManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CAcessGroupManager>::Instance()->Init();

    // Only the operation's own calls count: the notification loop may read beside it.
    const std::thread::id self = std::this_thread::get_id();
    auto calls = std::make_shared<std::atomic<int>>(0);
    Rowvault::Testing::SetCallHook([self, calls, killAfter](const Rowvault::Testing::StatementRecord& r) {
        if (r.thread != self)
            return;
        if (++*calls == killAfter)
            kill(getpid(), SIGKILL);
    });
    const bool ran = Run(op);
    Rowvault::Testing::SetCallHook(nullptr);
    if (!ran)
        return 5;
    Report("done " + std::to_string(calls->load()));
    // The stores' work is committed; the process ends without tearing the singletons down.
    Keel::CMessageLoopForNotify::Instance()->Flush(30000);
    std::_Exit(0);
}
