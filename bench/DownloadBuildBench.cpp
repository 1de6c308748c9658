// Building the full-download (3001) documents of 50,000 cards with a fingerprint each, spread
// over 10 controllers (5,000 cards, five batches each), against a bare TinyXML build of the
// same documents from records prepared beforehand. The module's side looks every card,
// person, organisation and fingerprint up in its stores, as a download does.
#include "BenchSize.h"
#include "DownloadBenchSupport.h"

#include "logical/HostPointerHolder.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FingerprintSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace Doorward;

namespace {

const int kCards = DoorwardBench::Sized(50000, 100);
constexpr int kDevices = 10;

using DoorwardBench::Check;
using DoorwardBench::Guid;

std::string FingerText(int n)
{
    std::string text(1024, '0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = "0123456789ABCDEF"[(n + i * 7) % 16];
    return text;
}

struct World {
    DoorwardBench::CDownloadBenchSite site{kDevices, [](Site::DeviceLayout& dev) {
                                               dev.online = false; // nothing is sent: only the building is measured
                                               dev.caps.faceDownload = false; // cards with fingerprints, no faces
                                           }};
    std::string group;

    World()
    {
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        Check(conn.Begin(), "begin");
        for (int n = 0; n < kCards; ++n) {
            PersonelInfo p;
            DBSessionUtil::CopyFixedText(p.PersonelID, Guid('P', n));
            DBSessionUtil::CopyFixedText(p.PersonelName, "Person " + std::to_string(n));
            DBSessionUtil::CopyFixedText(p.PersonelCode, std::to_string(n + 1));
            Check(PersonelSession::AddPersonel(p), "person");
            CardInfo c;
            DBSessionUtil::CopyFixedText(c.CardID, Guid('C', n));
            DBSessionUtil::CopyFixedText(c.CardHolderID, Guid('P', n));
            DBSessionUtil::CopyFixedText(c.CardNo, std::to_string(3000000000LL + n));
            DBSessionUtil::CopyFixedText(c.CardPassword, std::to_string(100000 + n));
            c.EffectiveDate = 1700000000;
            c.ExpireDate = 1900000000;
            c.Fingers = 1;
            Check(CardTableSession::AddCard(c), "card");
            FingerprintRecord f;
            DBSessionUtil::CopyFixedText(f.FingerHolderID, Guid('P', n));
            f.FingerNumber = 0;
            f.FingerContent = FingerText(n);
            f.FingerType = 1;
            Check(FingerprintSession::AddFingerprint(f), "finger");
        }
        Check(conn.Commit(), "commit");
        Doorward::CRefPtr<Doorward::CAcessGroup> g = DoorwardBench::StartStoresWithOneGroup();
        group = g->GetAcessGroupID();
        Check(CardStatusTableSession::BeginTransaction(), "begin rows");
        for (int n = 0; n < kCards; ++n) {
            CardStatusInfo row;
            row.CardGuid = Guid('C', n);
            row.CardNo = std::to_string(3000000000LL + n);
            row.DownStatus = row.FingerDownStatus = row.FaceDownStatus = 2;
            row.PlanIndex = 1;
            row.DoorRight[0] = 0x5;
            Check(CardStatusTableSession::AddCardStatus(group, Guid('D', n % kDevices), row), "row");
        }
        Check(CardStatusTableSession::CommitTransaction(), "commit rows");
        // Plan once (every device is offline, so nothing is sent); the benchmarks rebuild the
        // documents from that plan.
        // The plan's run also loads every person's fingerprints once, as any first download does.
        CDoorAccessDownloadMgr::Instance()->StartGroupDownload({group}, false, false);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void ModuleBuild(benchmark::State& state)
{
    World& world = TheWorld();
    CDoorAccessDownloadMgr& mgr = *CDoorAccessDownloadMgr::Instance();
    size_t bytes = 0;
    for (auto _ : state) {
        for (int d = 0; d < kDevices; ++d) {
            const std::string device = Guid('D', d);
            size_t cursor = 0;
            for (int batch = 1; batch <= 5; ++batch) {
                mgr.GetBatchCards(cursor, device);
                std::string text;
                if (mgr.BuildDownloadDocument(text, device, {world.group}, batch) != 0)
                    state.SkipWithError("build failed");
                bytes += text.size();
                benchmark::DoNotOptimize(text.data());
            }
        }
    }
    state.counters["bytes_per_run"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// The same documents from records holding every attribute text already.
struct Prepared {
    std::string id, cardNo, passwd, begin, end, name, code, finger;
};

void BareTinyXmlBuild(benchmark::State& state)
{
    std::vector<std::vector<Prepared>> perDevice(kDevices);
    for (int n = 0; n < kCards; ++n) {
        Prepared p{Guid('C', n),
                   std::to_string(3000000000LL + n),
                   std::to_string(100000 + n),
                   Keel::TimeUtil::TimeT2StrDatetime(1700000000),
                   Keel::TimeUtil::TimeT2StrDatetime(1900000000),
                   "Person " + std::to_string(n),
                   std::to_string(n + 1),
                   FingerText(n)};
        perDevice[n % kDevices].push_back(p);
    }
    const std::string group = TheWorld().group;
    size_t bytes = 0;
    for (auto _ : state) {
        for (int d = 0; d < kDevices; ++d) {
            const std::vector<Prepared>& cards = perDevice[d];
            for (size_t from = 0; from < cards.size(); from += 1000) {
                const size_t to = std::min(cards.size(), from + 1000);
                TiXmlDocument doc;
                doc.LinkEndChild(new TiXmlElement("?xml version=\"1.0\" encoding=\"UTF - 8\"?"));
                auto* table = static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement("table")));
                auto add = [](TiXmlElement* parent, const char* name) {
                    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
                };
                TiXmlElement* head = add(table, "head");
                head->SetAttribute("version", "1.0");
                head->SetAttribute("charset", "utf - 8");
                add(table, "params")->SetAttribute("configCmd", "3001");
                TiXmlElement* data = add(table, "data");
                TiXmlElement* batch = add(data, "batchIndex");
                batch->SetAttribute("id", static_cast<int>(from / 1000 + 1));
                batch->SetAttribute("userData", group.c_str());
                add(data, "sourceIndex")->SetAttribute("id", 1);
                TiXmlElement* auths = add(add(data, "cardAuthorities"), "addAuthorities");
                for (size_t i = from; i < to; ++i) {
                    const Prepared& p = cards[i];
                    TiXmlElement* a = add(auths, "auth");
                    a->SetAttribute("id", p.id.c_str());
                    a->SetAttribute("cardNo", p.cardNo.c_str());
                    a->SetAttribute("planIndex", "1,;,;1,;");
                    a->SetAttribute("doorStrRight", "1,3,");
                    a->SetAttribute("passwd", p.passwd.c_str());
                    a->SetAttribute("cardType", 1);
                    a->SetAttribute("role", "");
                    a->SetAttribute("beginTime", p.begin.c_str());
                    a->SetAttribute("endTime", p.end.c_str());
                    a->SetAttribute("enableFstCard", 0);
                    a->SetAttribute("maxSwipeTime", 0);
                    a->SetAttribute("userName", p.name.c_str());
                    a->SetAttribute("employeeNo", p.code.c_str());
                    a->SetAttribute("departmentNo", 0);
                    a->SetAttribute("schedulePlanNo", 0);
                    a->SetAttribute("schedulePlanType", 2);
                    a->SetAttribute("simPhoneNo", "");
                    a->SetAttribute("roomNo", 0);
                    a->SetAttribute("floorNo", 0);
                }
                TiXmlElement* fingers = add(add(data, "fingerInfo"), "fingers");
                for (size_t i = from; i < to; ++i) {
                    const Prepared& p = cards[i];
                    TiXmlElement* f = add(fingers, "finger");
                    f->SetAttribute("id", p.id.c_str());
                    f->SetAttribute("cardNo", p.cardNo.c_str());
                    f->SetAttribute("f1", p.finger.c_str());
                    for (const char* k : {"f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10"})
                        f->SetAttribute(k, "");
                    f->SetAttribute("status", 1);
                }
                TiXmlPrinter printer;
                doc.Accept(&printer);
                bytes += printer.Size();
                benchmark::DoNotOptimize(printer.CStr());
            }
        }
    }
    state.counters["bytes_per_run"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

BENCHMARK(BareTinyXmlBuild)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3));
BENCHMARK(ModuleBuild)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3));

} // namespace

BENCHMARK_MAIN();
