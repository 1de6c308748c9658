#pragma once

// The access-control data set of the store benchmarks: at the host's limits 10,000 persons,
// 50,000 cards, 1,000 organisations and 128 access groups with persons and doors; a divisor
// makes it smaller (and a small run of the bench, BenchSize.h).
#include "BenchSize.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DataBaseOperator.h"
#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"

#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Viewhub/DBSchema.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace DoorwardBench {
namespace Stores {

using namespace Doorward;

inline const int kPersons = Sized(10000, 10);
constexpr int kCardsPerPerson = 5;
inline const int kOrgnizations = Sized(1000, 2);
inline const int kGroups = Sized(128);
constexpr int kDoorsPerGroup = 8;

inline std::string Guid(char kind, int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c%07X-5E1A-4C8B-9B7A-%012X", kind, n, n);
    return text;
}

template <size_t N> void Fill(char (&field)[N], const std::string& text)
{
    DBSessionUtil::CopyFixedText(field, text);
}

inline void Fill(std::string& field, const std::string& text)
{
    field = text;
}

inline void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The organisation tree of that many organisations: a root, ten departments under it and the
// rest under the departments; every fiftieth one bound to a device when asked.
inline void PopulateOrgnizations(int orgs, bool bindDevices)
{
    for (int i = 0; i < orgs; ++i) {
        OrgnizationRowInfo row;
        Fill(row.OrgID, Guid('O', i));
        Fill(row.OrgParentID, i == 0 ? std::string() : Guid('O', i <= 10 ? 0 : 1 + i % 10));
        Fill(row.OrgName, "Organisation " + std::to_string(i));
        row.OrgLevel = i == 0 ? 1 : (i <= 10 ? 2 : 3);
        row.OrgIndex = i + 1;
        row.ID = i + 1;
        Check(OrgnizationSession::AddOrgnization(row), "organisation");
        if (bindDevices && i % 50 == 1)
            Check(OrgnizationBindDevTableSession::AddOrgnizationBindDev(Guid('O', i), Guid('X', i)), "bind");
    }
}

// The stores and the database connection dropped, once their notices are delivered.
inline void ResetStoreSingletons()
{
    Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
    Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
    Keel::Testing::ResetSingleton<Doorward::CCardManager>();
    Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
    Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
}

// The singletons that keep paths of a data folder dropped, once their notices are delivered, so
// the next start opens the folder DOORWARD_HOME names then.
inline void ForgetDataFolder()
{
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ResetSingleton<Doorward::CDataBaseOperator>();
    Keel::Testing::ResetSingleton<Doorward::CDatabaseEventQueryOperate>();
    Keel::Testing::ResetSingleton<Doorward::CEventDBConn>();
    Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
}

// The stores loaded from the database, as start-up loads them.
inline void InitStores()
{
    Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
    Keel::CSingleton<Doorward::CPersonelManager>::Instance()->Init();
}

// How many of each the data set holds; every person has kCardsPerPerson cards.
struct Sizes {
    int persons = kPersons;
    int orgs = kOrgnizations;
    int groups = kGroups;
};

// Writes the tree, persons, cards and groups of those sizes into the module's database (its
// tables made here unless the database has them already).
inline void Populate(const Sizes& sizes, bool createSchema = true)
{
    const int orgs = sizes.orgs;
    const int persons = sizes.persons;
    const int groups = sizes.groups;
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    if (createSchema) {
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            Check(conn.Execute(decl.createSql), "schema");
    }
    Check(conn.Begin(), "begin");
    PopulateOrgnizations(orgs, true);
    for (int p = 0; p < persons; ++p) {
        PersonelInfo info;
        Fill(info.PersonelID, Guid('P', p));
        Fill(info.PersonelOrgID, Guid('O', p % orgs));
        Fill(info.PersonelName, "Person " + std::to_string(p));
        Fill(info.PersonelCode, std::to_string(p + 1));
        Fill(info.CredentialsNo, "11010519491231" + std::to_string(1000 + p % 9000));
        Fill(info.PersonelPhone, "1380000" + std::to_string(1000 + p % 9000));
        Fill(info.PersonelEmail, "person" + std::to_string(p) + "@example.org");
        info.ORGID = p % orgs + 1;
        Check(PersonelSession::AddPersonel(info), "person");
        for (int c = 0; c < kCardsPerPerson; ++c) {
            const int n = p * kCardsPerPerson + c;
            CardInfo card;
            Fill(card.CardID, Guid('C', n));
            Fill(card.CardHolderID, Guid('P', p));
            Fill(card.CardNo, std::to_string(3000000000LL + n));
            Fill(card.CardPassword, std::to_string(100000 + n % 900000));
            card.EffectiveDate = 1704038400;
            card.ExpireDate = 2019571200;
            Check(CardTableSession::AddCard(card), "card");
        }
    }
    for (int g = 0; g < groups; ++g) {
        const std::string id = Guid('G', g);
        Check(AccessGroupSession::AddAccessGroup(id, "Group " + std::to_string(g), Guid('T', g % 8), "", Guid('O', g)),
              "group");
        for (int d = 0; d < kDoorsPerGroup; ++d) {
            AccessGroupObjectInfo object;
            Fill(object.AccessGroupID, id);
            object.DoorID = g * kDoorsPerGroup + d;
            Fill(object.DeviceID, Guid('D', (g + d) % 16));
            object.ObjectType = 1;
            Check(AccessGroupObjectSession::AddAccessGroupObject(object), "object");
        }
        for (int p = g; p < persons; p += groups)
            Check(AccessGroupPersonelSession::AddAccessGroupPersonel(Guid('P', p), id), "member");
    }
    Check(conn.Commit(), "commit");
}

// The data set at the host's limits divided by divisor.
inline void Populate(int divisor, bool createSchema = true)
{
    Sizes sizes;
    sizes.orgs = std::max(1, kOrgnizations / divisor);
    sizes.persons = std::max(1, kPersons / divisor);
    sizes.groups = std::max(1, kGroups / divisor);
    Populate(sizes, createSchema);
}

} // namespace Stores
} // namespace DoorwardBench
