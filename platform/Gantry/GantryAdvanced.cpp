/*
 * Turns a parsed door-rule or reader document into one edit of a device's advanced access state.
 * Each command works in two phases: the XML is read into local containers, where a missing element
 * or a bad number ends the call with kNotUnderstood, and then a single EditAccess call copies
 * those containers into state.advanced. A document rejected in the first phase has therefore
 * changed nothing. Door and reader numbers can only be checked against the device's layout inside
 * the edit, which 4001, 4002 and 4007 do. The outcome of EditAccess becomes the return code
 * through Kept.
 */
#include "Gantry/GantryAdvanced.h"

#include "Site/Site.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace Gantry {
namespace {

// Attribute names of a weekSchedule element, in storage order: index 0 of a stored week is Monday,
// index 6 Sunday. Changing the order would shift the days in doorPeriods and readerPlans.
const char* const kDays[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// Accepts text only if strtol consumes it to the end, so "12" gives 12 while "12a" fails. On
// failure out keeps its old value.
bool ToInt(const std::string& text, int& out)
{
    // strtol on empty text stops at the terminator at once and yields 0, which the end check below
    // would take for a valid number.
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    out = static_cast<int>(v);
    return true;
}

// The week of days that the plan of this index uses: planIndex -> planTemplate@weekplan ->
// weekSchedule@weekIndex.
bool WeekOfPlan(const Site::XmlNode& data, const std::string& planIndex, std::array<std::string, 7>& days)
{
    const Site::XmlNode* templates = data.Child("planTemplates");
    const Site::XmlNode* weeks = data.Child("weekSchedules");
    if (!templates || !weeks)
        return false;
    std::string weekplan;
    bool found = false;
    // Indexes are compared as text, so "1" and "01" are different plans. The first template with
    // the index wins.
    for (const Site::XmlNode* t : templates->Children("planTemplate")) {
        if (t->Attr("planIndex") == planIndex) {
            weekplan = t->Attr("weekplan");
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    for (const Site::XmlNode* w : weeks->Children("weekSchedule")) {
        if (w->Attr("weekIndex") != weekplan)
            continue;
        // days is written only once the matching week is found; on the failure paths the caller's
        // array stays as it was.
        for (int d = 0; d < 7; ++d)
            days[d] = w->Attr(kDays[d]);
        return true;
    }
    // The plan exists but names a week the document does not carry. The caller treats this like an
    // unknown plan.
    return false;
}

// (number, week) of every setting element: doorstg@doorNo or readerVerifyPlan@readerNo.
bool PlanSettings(const Site::XmlNode& data, const char* listName, const char* itemName, const char* numberName,
                  std::vector<std::pair<int, std::array<std::string, 7>>>& out)
{
    // A missing list is an error, but a list without items succeeds and leaves out empty.
    const Site::XmlNode* list = data.Child(listName);
    if (!list)
        return false;
    for (const Site::XmlNode* item : list->Children(itemName)) {
        std::pair<int, std::array<std::string, 7>> entry;
        // One setting without a proper number or a resolvable plan fails the whole list. out may
        // then hold the earlier entries, so a caller must not use it after false.
        if (!ToInt(item->Attr(numberName), entry.first) || !WeekOfPlan(data, item->Attr("planIndex"), entry.second))
            return false;
        out.push_back(entry);
    }
    return true;
}

// A document the device could not keep is answered as failed in the call.
int Kept(bool kept)
{
    return kept ? kOk : kNotKept;
}

} // namespace

// note is filled before the edit runs, so it can hold counts even when the call ends in kNotKept,
// or in kNotUnderstood because of an unknown door or reader.
int ApplyAdvancedDocument(const std::string& guid, int command, const Site::XmlNode& table, std::string& note)
{
    const Site::XmlNode* data = table.Child("data");
    if (!data)
        return kNotUnderstood;
    Site::CSite& site = Site::CSite::Instance();
    switch (command) {
    // Status periods for doors and verify plans for readers have the same shape; only the element
    // names, the layout list to check against and the target map differ, and doors selects among
    // them.
    case 4001:
    case 4002: {
        std::vector<std::pair<int, std::array<std::string, 7>>> settings;
        const bool doors = command == 4001;
        if (!PlanSettings(*data, doors ? "doorstgs" : "readerVerifyPlans", doors ? "doorstg" : "readerVerifyPlan",
                          doors ? "doorNo" : "readerNo", settings))
            return kNotUnderstood;
        // Set by the edit callback and read after EditAccess returns. It carries the refusal out
        // of the callback, which has no return value for it.
        bool known = true;
        const bool edited = site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout& spec) {
            // A door or reader the controller does not have refuses the whole document.
            for (const auto& s : settings) {
                const bool has = doors ? std::any_of(spec.doors.begin(), spec.doors.end(),
                                                     [&](const Site::DoorLayout& d) { return d.number == s.first; })
                                       : std::any_of(spec.readers.begin(), spec.readers.end(),
                                                     [&](const Site::ReaderLayout& r) { return r.number == s.first; });
                // Every number is checked before the first one is stored. With doors 1 and 2 in
                // the layout and settings for 1 and 5, known turns false at 5 and door 1 is not
                // changed either.
                known = known && has;
            }
            if (!known)
                return;
            auto& store = doors ? state.advanced.doorPeriods : state.advanced.readerPlans;
            // Merges by number: doors or readers the document does not name keep their weeks, and
            // a number given twice ends with the later one.
            for (const auto& s : settings)
                store[s.first] = s.second;
        });
        note = std::to_string(settings.size()) + (doors ? " doors" : " readers");
        // Tested before the edit's own result, so an unknown number is reported as kNotUnderstood
        // whatever EditAccess returned.
        if (!known)
            return kNotUnderstood;
        return Kept(edited);
    }
    case 4003: {
        const Site::XmlNode* info = data->Child("antiInfo");
        const Site::XmlNode* paths = data->Child("antiPaths");
        int enabled = 0, first = 0;
        // The || chain stops at the first failure, so info is dereferenced only after both
        // elements are known to exist.
        if (!info || !paths || !ToInt(info->Attr("enabled"), enabled) || !ToInt(info->Attr("firstReaderId"), first))
            return kNotUnderstood;
        std::vector<std::pair<int, std::string>> route;
        for (const Site::XmlNode* p : paths->Children("antiPath")) {
            int reader = 0;
            if (!ToInt(p->Attr("readerId"), reader))
                return kNotUnderstood;
            // Only readerId has to be a number. followReaderIds is stored as the text given, and
            // the order of the paths is kept.
            route.emplace_back(reader, p->Attr("followReaderIds"));
        }
        note = std::to_string(route.size()) + " paths";
        // The route is replaced as a whole: an antiPaths element without entries leaves the device
        // with an empty route.
        return Kept(site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.antiPassbackEnabled = enabled != 0;
            state.advanced.antiPassbackFirstReader = first;
            state.advanced.antiPassbackPaths = route;
        }));
    }
    case 4004: {
        const Site::XmlNode* info = data->Child("multiDoorLockInfo");
        const Site::XmlNode* locks = data->Child("multiDoorLocks");
        int enabled = 0;
        if (!info || !locks || !ToInt(info->Attr("enabled"), enabled))
            return kNotUnderstood;
        std::vector<std::string> groups;
        // The door list of a group stays unparsed text, so its content cannot make the document
        // fail here.
        for (const Site::XmlNode* l : locks->Children("multiDoorLock"))
            groups.push_back(l->Attr("doorIds"));
        note = std::to_string(groups.size()) + " groups";
        // Switch and groups are set in the same edit, and the earlier groups are dropped even when
        // enabled is 0.
        return Kept(site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.interlockEnabled = enabled != 0;
            state.advanced.interlockGroups = groups;
        }));
    }
    case 4014: {
        const Site::XmlNode* list = data->Child("phoneDoors");
        if (!list)
            return kNotUnderstood;
        // The position in this table is the position in the stored entry: the phone number is at
        // index 0, the disarm list at index 6. Code that reads phoneWhiteList depends on this
        // order.
        static const char* const kFields[7] = {"phoneNo",      "openDoors",   "closeDoors",    "normalOpens",
                                               "normalCloses", "armAlarmIns", "disarmAlarmIns"};
        std::vector<std::array<std::string, 7>> entries;
        for (const Site::XmlNode* e : list->Children("phoneDoor")) {
            std::array<std::string, 7> entry;
            for (int i = 0; i < 7; ++i)
                entry[i] = e->Attr(kFields[i]);
            entries.push_back(entry);
        }
        note = std::to_string(entries.size()) + " numbers";
        return Kept(site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.phoneWhiteList = entries;
        }));
    }
    case 4013: {
        const Site::XmlNode* cfg = data->Child("cardPwdCfg");
        const Site::XmlNode* list = data->Child("cardPwds");
        int check = 0;
        if (!cfg || !list || !ToInt(cfg->Attr("isCheck"), check))
            return kNotUnderstood;
        std::vector<Site::AdvancedState::CardPassword> cards;
        for (const Site::XmlNode* c : list->Children("cardPwd")) {
            Site::AdvancedState::CardPassword card;
            card.cardNo = c->Attr("cardNo");
            card.password = c->Attr("passwd");
            // One card with a non-numeric isValid rejects the document, and the cards already
            // collected are discarded with the local vector.
            if (!ToInt(c->Attr("isValid"), card.isValid))
                return kNotUnderstood;
            cards.push_back(card);
        }
        note = std::to_string(cards.size()) + " cards";
        // Replaces the full password list, so a card absent from the document loses its entry.
        return Kept(site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.cardPasswordCheck = check != 0;
            state.advanced.cardPasswords = cards;
        }));
    }
    case 4007: {
        const Site::XmlNode* list = data->Child("doorParams");
        if (!list)
            return kNotUnderstood;
        std::vector<std::array<int, 3>> doors; // id, enabled, open delay
        for (const Site::XmlNode* d : list->Children("doorParam")) {
            std::array<int, 3> door{};
            if (!ToInt(d->Attr("id"), door[0]) || !ToInt(d->Attr("enabled"), door[1]) ||
                !ToInt(d->Attr("fstCardOpenDelay"), door[2]))
                return kNotUnderstood;
            doors.push_back(door);
        }
        // Counts the doors the document names, including those the edit below passes over, so it
        // can exceed the number stored.
        note = std::to_string(doors.size()) + " doors";
        return Kept(site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout& spec) {
            // A door the controller does not have is passed over.
            for (const auto& door : doors) {
                // Writes into the existing map rather than replacing it: a door left out of the
                // document keeps its first-card setting.
                if (std::any_of(spec.doors.begin(), spec.doors.end(),
                                [&](const Site::DoorLayout& d) { return d.number == door[0]; }))
                    state.advanced.firstCardDoors[door[0]] = {door[1], door[2]};
            }
        }));
    }
    case 4006: {
        const Site::XmlNode* periods = data->Child("rolePeriods");
        const Site::XmlNode* verify = data->Child("multiVerifyInfo");
        // cardRoles has to be present for the document to be accepted, though nothing inside it is
        // read here.
        if (!data->Child("cardRoles") || !periods || !verify)
            return kNotUnderstood;
        std::vector<Site::AdvancedState::RolePeriod> roles;
        for (const Site::XmlNode* p : periods->Children("rolePeriod")) {
            Site::AdvancedState::RolePeriod role;
            if (!ToInt(p->Attr("roleId"), role.roleId))
                return kNotUnderstood;
            role.begin = p->Attr("beginTime");
            role.end = p->Attr("endTime");
            roles.push_back(role);
        }
        // Keyed by door id, so a door described twice keeps the later description and counts once
        // in note.
        std::map<int, Site::AdvancedState::DoorVerify> doors;
        for (const Site::XmlNode* v : verify->Children("doorVerifyInfo")) {
            const Site::XmlNode* door = v->Child("doorParam");
            const Site::XmlNode* teams = v->Child("multiTeams");
            int id = 0, enabled = 0;
            Site::AdvancedState::DoorVerify entry;
            if (!door || !teams || !ToInt(door->Attr("id"), id) || !ToInt(door->Attr("enabled"), enabled) ||
                !ToInt(door->Attr("swipeTimeout"), entry.swipeTimeout))
                return kNotUnderstood;
            entry.enabled = enabled != 0;
            // Teams nest in a door and roles in a team. A bad number at any depth returns before
            // the edit, so no door is stored with half of its teams.
            for (const Site::XmlNode* t : teams->Children("roleTeam")) {
                Site::AdvancedState::RoleTeam team;
                if (!ToInt(t->Attr("planIndex"), team.planIndex) || !ToInt(t->Attr("isOffline"), team.offline))
                    return kNotUnderstood;
                for (const Site::XmlNode* r : t->Children("roleParam")) {
                    Site::AdvancedState::RoleParam role;
                    if (!ToInt(r->Attr("id"), role.id) || !ToInt(r->Attr("memberNum"), role.memberNum) ||
                        !ToInt(r->Attr("swipeNo"), role.swipeNo))
                        return kNotUnderstood;
                    team.roles.push_back(role);
                }
                entry.teams.push_back(team);
            }
            doors[id] = entry;
        }
        note = std::to_string(roles.size()) + " roles, " + std::to_string(doors.size()) + " doors";
        return Kept(site.EditAccess(guid, [&](Site::AccessState& state, const Site::DeviceLayout&) {
            // Set by every accepted 4006 document, even one with no periods and no doors.
            state.advanced.hasMultiAuth = true;
            state.advanced.rolePeriods = roles;
            state.advanced.doorVerify = doors;
        }));
    }
    case 4221: {
        std::vector<std::pair<int, std::string>> floors;
        for (const Site::XmlNode* p : data->Children("devparam")) {
            const std::string key = p->Attr("cfgKey");
            int floor = 0;
            // "floor_12" passes the prefix test and gives floor 12; "floor_" fails because ToInt
            // refuses empty text. A key shorter than six characters differs from the prefix, and
            // the || then skips substr(6), which would throw beyond the end.
            if (key.compare(0, 6, "floor_") != 0 || !ToInt(key.substr(6), floor))
                return kNotUnderstood;
            floors.emplace_back(floor, p->Attr("cfgValue"));
        }
        note = std::to_string(floors.size()) + " floors";
        // The relay list is replaced whole, in document order; a floor given twice stays in it
        // twice.
        return Kept(site.EditAccess(
            guid, [&](Site::AccessState& state, const Site::DeviceLayout&) { state.advanced.floorRelays = floors; }));
    }
    default:
        return kNotUnderstood;
    }
}

} // namespace Gantry
