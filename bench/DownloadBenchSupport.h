#pragma once

// Shared pieces of the permission-download benchmarks: numbered GUIDs, a simulated site of
// controllers behind the host's managers, and the schema of a fresh database.

#include "BenchSize.h"
#include "EventBenchSupport.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace DoorwardBench {

inline std::string Guid(char kind, int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c%07X-5E1A-4C8B-9B7A-%012X", kind, n, n);
    return text;
}

inline void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Persons P0.. with two cards each (C<2p> and C<2p+1>, numbers from 3,000,000,000 and
// passwords from 100,000), in one transaction.
inline void WritePersonsWithTwoCards(int persons)
{
    Doorward::CAccessControllerDBConn& conn = *Doorward::CAccessControllerDBConn::Instance();
    Check(conn.Begin(), "begin");
    for (int p = 0; p < persons; ++p) {
        Doorward::PersonelInfo info;
        Doorward::DBSessionUtil::CopyFixedText(info.PersonelID, Guid('P', p));
        Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, "Person " + std::to_string(p));
        Check(Doorward::PersonelSession::AddPersonel(info), "person");
        for (int k = 0; k < 2; ++k) {
            const int n = p * 2 + k;
            Doorward::CardInfo c;
            Doorward::DBSessionUtil::CopyFixedText(c.CardID, Guid('C', n));
            Doorward::DBSessionUtil::CopyFixedText(c.CardHolderID, Guid('P', p));
            Doorward::DBSessionUtil::CopyFixedText(c.CardNo, std::to_string(3000000000LL + n));
            Doorward::DBSessionUtil::CopyFixedText(c.CardPassword, std::to_string(100000 + n));
            Check(Doorward::CardTableSession::AddCard(c), "card");
        }
    }
    Check(conn.Commit(), "commit");
}

// Loads the stores and schedules from the rows just written and adds the one access group
// the download runs over.
inline Doorward::CRefPtr<Doorward::CAcessGroup> StartStoresWithOneGroup()
{
    Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CPersonelManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CWeekPlanMgr>::Instance()->Init();
    Keel::CSingleton<Doorward::CHolidayGroupMgr>::Instance()->Init();
    Keel::CSingleton<Doorward::CSchedulePublicMgr>::Instance()->Init();
    Doorward::CRefPtr<Doorward::CAcessGroup> g =
        Keel::CSingleton<Doorward::CAcessGroupManager>::Instance()->AddAcessGroup("All", "", "", "", false);
    Check(g, "group");
    return g;
}

// A data folder, controllers D0.. with four doors each (adjusted by tune), the host's device
// and group managers handed to the module, and the tables of a fresh database.
struct CDownloadBenchSite {
    CBenchHome home;
    std::unique_ptr<Viewhub::CSiteDeviceManager> devices;
    std::unique_ptr<Viewhub::CGroupManager> groups;

    // keepState: the devices keep their state in files of the data folder, as the host's do.
    CDownloadBenchSite(int controllers, const std::function<void(Site::DeviceLayout&)>& tune, bool keepState = false)
    {
        Site::SiteLayout spec;
        for (int d = 0; d < controllers; ++d) {
            Site::DeviceLayout dev = Site::MakeDevice(Guid('D', d), "Controller", "AccessController");
            Site::AddDoors(dev, 4);
            tune(dev);
            spec.devices.push_back(dev);
        }
        Site::CSite::Instance().Load(spec, keepState ? home.Path() : std::string());
        devices.reset(new Viewhub::CSiteDeviceManager);
        groups.reset(new Viewhub::CGroupManager);
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(devices.get());
        Doorward::CHostPointerHolder::Instance()->SetGroupManager(static_cast<orvane::IGroupManager*>(groups.get()));
        Doorward::CAccessControllerDBConn& conn = *Doorward::CAccessControllerDBConn::Instance();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            Check(conn.Execute(decl.createSql), "schema");
    }
};

} // namespace DoorwardBench
