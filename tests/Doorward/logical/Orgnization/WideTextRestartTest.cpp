#include "StoreTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"

#include <functional>
#include <string>
#include <vector>

using namespace Doorward;

namespace {

CAcessGroupManager& Groups()
{
    return *Keel::CSingleton<CAcessGroupManager>::Instance();
}

COrgnizationManager& Orgs()
{
    return *Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager& Cards()
{
    return *Keel::CSingleton<CCardManager>::Instance();
}

// A text of exactly `units` characters as an editor counts them, almost all of three bytes and
// one of four (two units) at the end, tagged so that texts of different fields differ early.
std::string Wide(int units, char tag)
{
    std::string text(1, tag);
    for (int i = 1; i < units - 2; ++i)
        text += "\xE5\x90\x8D";       // a three-byte character
    return text + "\xF0\x9F\x98\x80"; // a four-byte character, two units
}

// The module as it is after a restart: every store and the connection gone, then loaded again
// from the file.
void Restart()
{
    ASSERT_TRUE(DoorwardTest::FlushNotices());
    Keel::Testing::ResetSingleton<CAcessGroupManager>();
    Keel::Testing::ResetSingleton<COrgnizationManager>();
    Keel::Testing::ResetSingleton<CPersonelManager>();
    Keel::Testing::ResetSingleton<CCardManager>();
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    Cards().Init();
    Personels()->Init();
    Orgs().Init();
    Groups().Init();
}

class WideTextRestartTest : public DoorwardTest::CStoreTest {};

// Every free text the module stores comes back whole after a restart, at the longest the pages
// let the operator enter, where the old fixed widths cut it to fewer bytes.
TEST_F(WideTextRestartTest, EveryFreeTextComesBackWholeAfterARestart)
{
    Cards().Init();
    Personels()->Init();
    Orgs().Init();
    Groups().Init();

    using Info = PersonelInfo;
    struct Field {
        const char* name;
        std::string value;
        std::function<std::string()> read; // after the restart
    };
    namespace L = PersonelTextLimit;
    const std::string groupName = Wide(32, 'g');
    const std::string orgName = Wide(32, 'o');
    const std::string personCode = "4711";
    const auto person = [personCode](std::string Info::*field) {
        return [personCode, field]() -> std::string {
            CRefPtr<CPersonel> p = Personels()->GetPersonelByCode(personCode);
            if (!p)
                return "(no person)";
            Info info;
            p->GetPersonelInfo(info);
            return info.*field;
        };
    };
    const auto group = [](const std::string& name, std::string (CAcessGroup::*get)() const) {
        return [name, get]() -> std::string {
            CRefPtr<CAcessGroup> g = Groups().GetAcessGroupByName(name);
            return g ? ((*g).*get)() : "(no group of that name)";
        };
    };
    const auto org = [](const std::string& name, std::string (COrgnization::*get)() const) {
        return [name, get]() -> std::string {
            CRefPtr<COrgnization> o = Orgs().FindOrgnizationByName(name, std::string());
            return o ? ((*o).*get)() : "(no organisation of that name)";
        };
    };
    // Two group names equal but for their last character stay two groups.
    const std::string twinName = groupName.substr(0, groupName.size() - 4) + "\xE5\x90\x8D\xE5\x90\x8D";
    const std::vector<Field> fields = {
        {"group name", groupName, group(groupName, &CAcessGroup::GetGroupName)},
        {"group remark", Wide(128, 'r'), group(groupName, &CAcessGroup::GetRemark)},
        {"group name differing last", twinName, group(twinName, &CAcessGroup::GetGroupName)},
        {"organisation name", orgName, org(orgName, &COrgnization::GetOrgName)},
        {"organisation remark", Wide(128, 'm'), org(orgName, &COrgnization::GetOrgRemark)},
        {"person name", Wide(L::kName, 'n'), person(&Info::PersonelName)},
        {"person mail", Wide(L::kEmail, 'e'), person(&Info::PersonelEmail)},
        {"person post", Wide(L::kPost, 'p'), person(&Info::PersonelPost)},
        {"person address", Wide(L::kAddress, 'a'), person(&Info::HomeAddress)},
        {"person origin", Wide(L::kOrigin, 'i'), person(&Info::OriginPlace)},
        {"person nation", Wide(L::kNation, 't'), person(&Info::Nation)},
        {"person country", Wide(L::kCountry, 'c'), person(&Info::Country)},
        {"person city", Wide(L::kCity, 'y'), person(&Info::City)},
    };
    const auto value = [&fields](const char* name) {
        for (const Field& f : fields)
            if (std::string(f.name) == name)
                return f.value;
        ADD_FAILURE() << "no field " << name;
        return std::string();
    };

    ASSERT_TRUE(Groups().AddAcessGroup(groupName, "T1", value("group remark"), "", false));
    ASSERT_TRUE(Groups().AddAcessGroup(twinName, "T1", "", "", false));
    const CRefPtr<COrgnization> root = Orgs().AddOrgnization("Root", "", "", 1, true);
    ASSERT_TRUE(root);
    const CRefPtr<COrgnization> hall =
        Orgs().AddOrgnization(orgName, root->GetOrgID(), value("organisation remark"), 2, true);
    ASSERT_TRUE(hall);
    Info info;
    DBSessionUtil::CopyFixedText(info.PersonelCode, personCode);
    DBSessionUtil::CopyFixedText(info.PersonelOrgID, hall->GetOrgID());
    info.PersonelName = value("person name");
    info.PersonelEmail = value("person mail");
    info.PersonelPost = value("person post");
    info.HomeAddress = value("person address");
    info.OriginPlace = value("person origin");
    info.Nation = value("person nation");
    info.Country = value("person country");
    info.City = value("person city");
    ASSERT_TRUE(Personels()->AddPersonel(info));

    Restart();
    for (const Field& f : fields) {
        EXPECT_GT(f.value.size(), 64u) << f.name << ": the case must pass the old widths";
        EXPECT_EQ(f.value, f.read()) << f.name;
    }
    // The stored bytes are what was entered, so the table and memory agree.
    EXPECT_EQ(1, CountRows("AccessGroup", "GroupName = ?", {groupName}));
    EXPECT_EQ(1, CountRows("Personel", "PersonelName = ?", {value("person name")}));
    EXPECT_EQ(1, CountRows("Orgnization", "OrgName = ?", {orgName}));
}

} // namespace
