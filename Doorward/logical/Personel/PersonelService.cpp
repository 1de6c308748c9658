#include "logical/Personel/PersonelService.h"

#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/UnitSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Singleton.h"

#include <QDate>

#include <algorithm>
#include <set>

namespace Doorward {

namespace {

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

CRefPtr<COrgnization> OrgOf(const std::string& orgId)
{
    return Orgs()->FindOrgnization(orgId, std::string());
}

// The devices of the group's doors followed by its whole devices.
std::vector<std::string> DevicesOf(const CRefPtr<CAcessGroup>& group)
{
    std::vector<std::string> doors, devices;
    group->GetDeviceIDs(doors, devices);
    doors.insert(doors.end(), devices.begin(), devices.end());
    return doors;
}

// A step of a unit failed: what the unit wrote before it must not be committed by the bracket's
// end. Always false.
bool Doom()
{
    DoomStoreTransaction();
    return false;
}

void JoinGroups(const std::string& personelId, const std::vector<std::string>& groupIds)
{
    for (const std::string& g : groupIds) {
        if (CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(g))
            group->AddPersonel(personelId, true, false);
    }
}

} // namespace

bool CPersonelService::DeletePersonel(const std::string& personelId)
{
    std::string orgId;
    {
        CStoreTransaction tx;
        const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(personelId);
        if (!person)
            return false;
        // The person's face goes with it or stays with it.
        if (!FaceTableSession::FollowStoreTransaction())
            return Doom();
        std::vector<std::string> cardIds;
        person->GetCardIDs(cardIds);
        std::vector<CRefPtr<CAcessGroup>> groups;
        Groups()->GetAcessGroupsByPersonel(groups, personelId);
        // The removal marks first: once the person is out of its groups nothing else would tell
        // their devices to drop its cards.
        for (const CRefPtr<CAcessGroup>& g : groups) {
            for (const std::string& cardId : cardIds) {
                if (!Cards()->GetCardByID(cardId))
                    continue;
                for (const std::string& device : DevicesOf(g))
                    CardStatusTableSession::ModifyRemoveFlag(g->GetAcessGroupID(), device, cardId, kCardRemove);
            }
        }
        orgId = person->GetPersonelOrgID();
        if (!Personels()->DeletePersonel(personelId))
            return Doom(); // the marks and the face go back with the bracket
        for (const CRefPtr<CAcessGroup>& g : groups) {
            g->RemovePersonel(personelId, true);
            if (!cardIds.empty())
                g->SetDownloadStatus(kGroupModified);
        }
        if (!person->DeleteAllFingerprints())
            return Doom();
        person->ClearCards();
        Cards()->DeleteCardsByHolderID(personelId);
        if (!tx.Commit())
            return false;
    }
    if (CRefPtr<COrgnization> org = OrgOf(orgId))
        org->RemovePersonelID(personelId);
    return true;
}

int CPersonelService::DeletePersonels(const std::vector<std::string>& ids, std::vector<std::string>* failedNames)
{
    int deleted = 0;
    for (const std::string& id : ids) {
        const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(id);
        if (!person)
            continue;
        const std::string name = person->GetPersonelName();
        if (DeletePersonel(id))
            ++deleted;
        else if (failedNames)
            failedNames->push_back(name);
    }
    return deleted;
}

int CPersonelService::MovePersonels(const std::vector<std::string>& ids, const std::string& targetOrgId)
{
    const CRefPtr<COrgnization> target = OrgOf(targetOrgId);
    if (!target)
        return 0;
    OrgnizationInfo info;
    target->GetOrgnizationInfo(info);
    int moved = 0;
    for (const std::string& id : ids) {
        std::string oldOrgId;
        {
            CStoreTransaction tx;
            const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(id);
            if (!person || person->GetPersonelOrgID() == targetOrgId)
                continue;
            oldOrgId = person->GetPersonelOrgID();
            if (!person->SetOrgnization(targetOrgId, info.ID) || !tx.Commit())
                continue;
        }
        // The member lists follow only a move that held.
        if (CRefPtr<COrgnization> old = OrgOf(oldOrgId))
            old->RemovePersonelID(id);
        target->AddPersonelID(id);
        ++moved;
    }
    return moved;
}

CPersonelService::BatchTemplate CPersonelService::TemplateOf(const std::string& personelId)
{
    BatchTemplate t;
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(personelId);
    if (!person)
        return t;
    person->GetPersonelInfo(t.info);
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByPersonel(groups, personelId);
    for (const CRefPtr<CAcessGroup>& g : groups)
        t.groups.push_back(g->GetAcessGroupID());
    t.orgId = person->GetPersonelOrgID();
    t.orgNumber = person->GetORGID();
    t.personelIndex = person->GetPersonelIndex();
    t.present = true;
    return t;
}

CPersonelService::BatchAddResult CPersonelService::BatchAddPersonels(const std::vector<std::string>& codes,
                                                                     const std::vector<int>& fields,
                                                                     const BatchTemplate& t)
{
    BatchAddResult result;
    const auto chosen = [&fields](int no) { return std::find(fields.begin(), fields.end(), no) != fields.end(); };
    int remaining = Personels()->GetPersonelLimit() - Personels()->GetPersonelCount();
    const CRefPtr<COrgnization> templateOrg = OrgOf(t.orgId);
    const QDate today = QDate::currentDate();
    for (const std::string& code : codes) {
        bool existing = false;
        std::string id, leftOrgId;
        bool joinsTemplateOrg = false;
        {
            CStoreTransaction tx;
            CRefPtr<CPersonel> person = Personels()->GetPersonelByCode(code);
            existing = static_cast<bool>(person);
            PersonelInfo info;
            if (existing) {
                person->GetPersonelInfo(info);
            } else {
                info.PersonelIndex = t.personelIndex;
                DBSessionUtil::CopyFixedText(info.PersonelOrgID, t.orgId);
                info.ORGID = t.orgNumber;
                DBSessionUtil::CopyFixedText(info.PersonelName, code);
                DBSessionUtil::CopyFixedText(info.PersonelCode, code);
                DBSessionUtil::CopyFixedText(info.PersonelBirthDate,
                                             today.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
                info.HiredStartDate = today.startOfDay().toSecsSinceEpoch();
                info.HiredEndDate = today.addYears(10).startOfDay().toSecsSinceEpoch();
                if (Personels()->GetPersonelByName(code) || remaining <= 0) {
                    ++result.skipped;
                    continue;
                }
                person = Personels()->AddPersonel(info);
                if (!person) {
                    ++result.skipped;
                    continue;
                }
                person->GetPersonelInfo(info);
                joinsTemplateOrg = true;
            }
            id = person->GetPersonelID();
            if (t.present) {
                const PersonelInfo& from = t.info;
                if (chosen(kBatchOrgnization) && existing && person->GetPersonelOrgID() != t.orgId) {
                    // The organisation is the whole move: id, number and membership together.
                    if (person->SetOrgnization(t.orgId, t.orgNumber)) {
                        leftOrgId = FixedText(info.PersonelOrgID);
                        joinsTemplateOrg = true;
                    }
                    person->SetPersonelIndex(t.personelIndex);
                }
                if (chosen(kBatchAccessGroup))
                    JoinGroups(id, t.groups);
                if (chosen(kBatchGender))
                    info.PersonelGender = from.PersonelGender;
                if (chosen(kBatchCredential))
                    info.Credentials = from.Credentials;
                if (chosen(kBatchJobTitle))
                    info.PersonelPost = from.PersonelPost;
                if (chosen(kBatchCountry))
                    info.Country = from.Country;
                if (chosen(kBatchCity))
                    info.City = from.City;
                if (chosen(kBatchEducation))
                    info.Education = from.Education;
                if (chosen(kBatchDeviceRole))
                    info.RightInDev = from.RightInDev;
                if (chosen(kBatchAttendance)) {
                    info.JoinAttendance = from.JoinAttendance;
                    info.OrgnizationShift = from.OrgnizationShift;
                }
                if (chosen(kBatchHireStart))
                    info.HiredStartDate = from.HiredStartDate;
                if (chosen(kBatchHireEnd))
                    info.HiredEndDate = from.HiredEndDate;
                person->ModifyPersonel(info);
            }
            if (!tx.Commit()) {
                // Nothing of this code stands: a new person is gone again and frees its place.
                ++result.skipped;
                continue;
            }
        }
        if (!existing)
            --remaining;
        if (!leftOrgId.empty()) {
            if (CRefPtr<COrgnization> old = OrgOf(leftOrgId))
                old->RemovePersonelID(id);
        }
        if (joinsTemplateOrg && templateOrg)
            templateOrg->AddPersonelID(id);
        if (existing)
            ++result.updated;
        else
            ++result.added;
    }
    return result;
}

CPersonelService::IssueResult CPersonelService::IssueBatchCards(std::vector<CardInfo> cards)
{
    IssueResult result;
    for (CardInfo& card : cards) {
        const std::string no = FixedText(card.CardNo);
        CStoreTransaction tx;
        if (Cards()->GetCardByCardNo(no)) {
            result.occupied.push_back(no);
            continue;
        }
        int32_t error = 0;
        const CRefPtr<CCard> added = Cards()->AddCard(card, error);
        if (!added || !tx.Commit()) {
            result.refused.push_back(no);
            continue;
        }
        if (CRefPtr<CPersonel> holder = Personels()->GetPersonelByID(FixedText(card.CardHolderID)))
            holder->AddCard(added->GetCardID());
    }
    return result;
}

std::string CPersonelService::AddPersonel(const std::string& orgId, const PersonelEdit& edit,
                                          std::vector<std::string>* refusedCards)
{
    std::vector<std::string> refused;
    const CRefPtr<CPersonel> person = AddPersonelUnit(edit, refused);
    if (!person)
        return std::string();
    const std::string id = person->GetPersonelID();
    if (CRefPtr<COrgnization> org = OrgOf(orgId))
        org->AddPersonelID(id);
    if (edit.face)
        person->PostFaceChanged();
    if (refusedCards)
        refusedCards->insert(refusedCards->end(), refused.begin(), refused.end());
    return id;
}

CRefPtr<CPersonel> CPersonelService::AddPersonelUnit(const PersonelEdit& edit, std::vector<std::string>& refused)
{
    CStoreTransaction tx;
    // A person half added is no person: every step below fails the whole add.
    const auto fail = [] {
        Doom();
        return CRefPtr<CPersonel>();
    };
    if (!FaceTableSession::FollowStoreTransaction())
        return fail();
    PersonelInfo info = edit.info;
    const CRefPtr<CPersonel> person = Personels()->AddPersonel(info);
    if (!person)
        return fail();
    const std::string id = person->GetPersonelID();
    if (!person->SetPrivateData(edit.privateData) || !person->SetPhoto(edit.photo))
        return fail();
    for (CardInfo c : edit.cards) {
        DBSessionUtil::CopyFixedText(c.CardHolderID, id);
        DBSessionUtil::CopyFixedText(c.CardID, Keel::GuidUtil::CreateGuid());
        int32_t error = 0;
        if (CRefPtr<CCard> added = Cards()->AddCard(c, error))
            person->AddCard(added->GetCardID());
        else if (error == CCardManager::kAddCardWriteFailed)
            return fail();
        else
            refused.push_back(FixedText(c.CardNo));
    }
    if (!person->ModifyFingerprints(edit.fingers))
        return fail();
    if (edit.face) {
        FaceTableRecord face = *edit.face;
        if (face.Template1Size || face.Template2Size || face.ImageSize)
            face.HolderID = id;
        // Its notice waits for the commit.
        if (!person->StoreFaceInfo(face))
            return fail();
    }
    for (const std::string& g : edit.groups) {
        const CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(g);
        if (group && !group->HasPersonel(id) && !group->AddPersonel(id, true, false))
            return fail();
    }
    return tx.Commit() ? person : CRefPtr<CPersonel>();
}

bool CPersonelService::ModifyPersonel(const std::string& personelId, const PersonelEdit& edit,
                                      std::vector<std::string>* refusedCards)
{
    std::string oldName;
    bool renamed = false;
    CRefPtr<CPersonel> person;
    std::vector<std::string> refused;
    const bool stood = ModifyPersonelUnit(personelId, edit, person, oldName, renamed, refused);
    if (!stood) {
        // The name was announced before the rewrite: whoever took it shows the kept one again.
        if (renamed)
            Personels()->NotifyPersonelNameKept(personelId, oldName);
        return false;
    }
    if (edit.face)
        person->PostFaceChanged();
    if (refusedCards)
        refusedCards->insert(refusedCards->end(), refused.begin(), refused.end());
    return true;
}

bool CPersonelService::ModifyPersonelUnit(const std::string& personelId, const PersonelEdit& edit,
                                          CRefPtr<CPersonel>& person, std::string& oldName, bool& renamed,
                                          std::vector<std::string>& refused)
{
    CStoreTransaction tx;
    person = Personels()->GetPersonelByID(personelId);
    if (!person)
        return false;
    // The old face comes back when the modify does not stand.
    if (!FaceTableSession::FollowStoreTransaction())
        return Doom();
    oldName = person->GetPersonelName();
    const std::string newName = FixedText(edit.info.PersonelName);
    if (newName != oldName)
        renamed = Personels()->NotifyPersonelNameChanged(personelId, newName);
    person->ModifyPersonel(edit.info);
    person->SetPrivateData(edit.privateData);
    if (!person->SetPhoto(edit.photo))
        return Doom();

    // Cards that went away or got another number.
    struct CardChange {
        std::string id;
        std::string oldNo;
        bool removed;
    };
    std::vector<CardChange> changes;
    std::vector<std::string> held;
    person->GetCardIDs(held);
    for (const std::string& cardId : held) {
        const CRefPtr<CCard> card = Cards()->GetCardByID(cardId);
        const std::string oldNo = card ? card->GetCardNo() : std::string();
        bool unchanged = false, kept = false;
        for (const CardInfo& c : edit.cards) {
            if (FixedText(c.CardID) != cardId)
                continue;
            if (FixedText(c.CardNo) == oldNo)
                unchanged = true;
            else
                kept = true;
        }
        if (unchanged)
            continue;
        changes.push_back({kept ? Keel::GuidUtil::CreateGuid() : cardId, oldNo, !kept});
    }
    for (CardInfo c : edit.cards) {
        if (FixedText(c.CardID).empty()) {
            DBSessionUtil::CopyFixedText(c.CardHolderID, personelId);
            DBSessionUtil::CopyFixedText(c.CardID, Keel::GuidUtil::CreateGuid());
            int32_t error = 0;
            if (CRefPtr<CCard> added = Cards()->AddCard(c, error))
                person->AddCard(added->GetCardID());
            else
                refused.push_back(FixedText(c.CardNo));
            continue;
        }
        if (CRefPtr<CCard> card = Cards()->GetCardByID(FixedText(c.CardID))) {
            if (card->GetCardNo() != FixedText(c.CardNo) &&
                !Cards()->ModifyCardNo(FixedText(c.CardID), FixedText(c.CardNo)))
                refused.push_back(FixedText(c.CardNo));
            card->ModifyCard(c);
            person->AddCard(FixedText(c.CardID));
        }
    }
    if (!person->ModifyFingerprints(edit.fingers))
        return Doom();
    if (edit.face) {
        FaceTableRecord face = *edit.face;
        if (face.HolderID.empty())
            face.HolderID = personelId;
        // Its notice waits for the commit.
        if (!person->StoreFaceInfo(face))
            return Doom();
    }

    const std::set<std::string> newSet(edit.groups.begin(), edit.groups.end());
    std::vector<CRefPtr<CAcessGroup>> oldGroups, leaving;
    Groups()->GetAcessGroupsByPersonel(oldGroups, personelId);
    for (const CRefPtr<CAcessGroup>& g : oldGroups) {
        if (!newSet.count(g->GetAcessGroupID()))
            leaving.push_back(g);
    }
    JoinGroups(personelId, edit.groups);
    for (const CardChange& change : changes) {
        if (change.removed) {
            // Once the card is gone and the person out of the group, nothing would tell that
            // group's devices to drop it: mark its rows there first.
            for (const CRefPtr<CAcessGroup>& g : leaving) {
                for (const std::string& device : DevicesOf(g)) {
                    if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(g->GetAcessGroupID(),
                                                                                                   device, change.id))
                        CardStatusTableSession::ModifyRemoveFlag(g->GetAcessGroupID(), device, change.id, kCardRemove);
                }
            }
            // The person's list is memory only: it follows the row, so a refused delete leaves
            // nothing to repair even when the bracket wrote no row.
            if (Cards()->DeleteCard(change.id))
                person->RemoveCard(change.id);
            continue;
        }
        // A renumbered card: its old number leaves the devices under a removal row of its own.
        CardStatusInfo row;
        row.CardGuid = change.id;
        row.CardNo = change.oldNo;
        row.DownStatus = kCardRemove;
        row.PlanIndex = 0;
        for (const std::string& g : edit.groups) {
            const CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(g);
            if (!group)
                continue;
            for (const std::string& device : DevicesOf(group)) {
                if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(g, device, change.id))
                    CardStatusTableSession::ModifyRemoveFlag(g, device, change.id, kCardRemove);
                else
                    CardStatusTableSession::AddCardStatus(g, device, row);
            }
        }
        person->NotifyModified();
    }
    for (const CRefPtr<CAcessGroup>& g : leaving)
        g->RemovePersonel(personelId, true);
    return tx.Commit();
}

PersonelInfo CPersonelService::NewPersonelInfo(const std::string& orgId)
{
    PersonelInfo info;
    DBSessionUtil::CopyFixedText(info.PersonelCode, std::to_string(Personels()->GetMaxPersonelCode() + 1));
    const QDate today = QDate::currentDate();
    info.HiredStartDate = today.startOfDay().toSecsSinceEpoch();
    info.HiredEndDate = today.addYears(10).startOfDay().toSecsSinceEpoch();
    DBSessionUtil::CopyFixedText(info.PersonelBirthDate, today.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    DBSessionUtil::CopyFixedText(info.PersonelOrgID, orgId);
    return info;
}

CPersonelService::FirstOrgnizationResult
CPersonelService::MakeFirstOrgnization(const std::string& orgName, const std::vector<FirstPersonel>& persons,
                                       const std::string& markKey)
{
    bool passed = false;
    std::vector<std::string> added;
    CRefPtr<COrgnization> org;
    const bool done = InStoreTransaction([&] {
        bool marked = false;
        if (!UnitSession::HasKey(markKey, marked))
            return false;
        OrgnizationInfo root;
        if (marked || Orgs()->GetRootOrgnizationInfo(root)) {
            passed = true;
            return true;
        }
        org = Orgs()->AddOrgnization(orgName, std::string(), std::string(), 1, true);
        if (!org)
            return false;
        OrgnizationInfo made;
        org->GetOrgnizationInfo(made);
        for (const FirstPersonel& person : persons) {
            PersonelInfo info = NewPersonelInfo(org->GetOrgID());
            info.PersonelName = person.name;
            info.PersonelIndex = org->GetOrgIndex();
            info.ORGID = made.ID;
            info.BindDeviceType = person.bindDeviceType;
            DBSessionUtil::CopyFixedText(info.BindDeviceID, person.bindDeviceId);
            const CRefPtr<CPersonel> personel = Personels()->AddPersonel(info);
            if (!personel)
                return false;
            added.push_back(personel->GetPersonelID());
        }
        return UnitSession::InsertValue(markKey, "1");
    });
    if (!done)
        return kFirstOrgnizationFailed;
    if (passed)
        return kFirstOrgnizationPassed;
    // The member list is memory only: it follows once the whole of it stands.
    for (const std::string& id : added)
        org->AddPersonelID(id);
    return kFirstOrgnizationMade;
}

} // namespace Doorward
