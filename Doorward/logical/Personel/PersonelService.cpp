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

// The person manager's batch over a run of units: one transaction for all of them and one pair
// of notices, so that the person table refreshes once. Closed however the run ends.
class CPersonelBatch {
public:
    CPersonelBatch() : m_bOpen(Personels()->BatchOperate(true)) {}
    // Reached without Close only when a step threw: what the batch wrote so far must not stand.
    ~CPersonelBatch()
    {
        if (!m_bClosed)
            DoomStoreTransaction();
        Close();
    }
    CPersonelBatch(const CPersonelBatch&) = delete;
    CPersonelBatch& operator=(const CPersonelBatch&) = delete;

    // True while the units join the batch's transaction.
    bool Open() const { return m_bOpen && !m_bClosed; }
    // Rolls back what the batch wrote so far and begins its transaction again; with beginAgain
    // false the units that follow each stand or fall in their own transaction.
    void Restart(bool beginAgain) { m_bOpen = Personels()->RestartBatch(beginAgain) && beginAgain; }
    // True when what the batch wrote stands. A batch whose transaction could not begin wrote
    // nothing itself: its units stood or fell each on its own.
    bool Close()
    {
        if (!m_bClosed) {
            m_bClosed = true;
            m_bStood = Personels()->BatchOperate(false) || !m_bOpen;
        }
        return m_bStood;
    }

private:
    bool m_bOpen;
    bool m_bClosed = false;
    bool m_bStood = false;
};

// How often a batch is rolled back and run again for a failed unit before its remaining units
// run each in its own transaction. Each run again repeats the units before the failure and
// re-reads the stores, so a batch where many units fail (a full disk refuses every row) would
// otherwise grow with the square of its size.
constexpr int kBatchRunsAgain = 2;

// Runs units 0 to count-1 in one person batch; unit(i) is false when unit i failed. A failed unit
// dooms the batch's transaction, which would take every other unit with it: the batch is then
// rolled back and run again from the start (after reset() cleared what the attempt gathered),
// without the units that failed so far; after kBatchRunsAgain such runs the units run each in
// their own transaction, inside the same pair of batch notices. failed marks the failed units.
// True when the batch stood.
template <class Reset, class Unit>
bool RunInPersonelBatch(size_t count, std::vector<bool>& failed, Reset reset, Unit unit)
{
    CPersonelBatch batch;
    failed.assign(count, false);
    for (int runsAgain = 0;; ++runsAgain) {
        reset();
        bool again = false;
        for (size_t i = 0; i < count && !again; ++i) {
            if (failed[i] || unit(i))
                continue;
            failed[i] = true;
            // Outside a batch the unit was its own transaction: the others are not touched.
            again = batch.Open();
        }
        if (!again)
            break;
        batch.Restart(runsAgain < kBatchRunsAgain);
    }
    return batch.Close();
}

} // namespace

bool CPersonelService::DeletePersonel(const std::string& personelId)
{
    std::string orgId;
    if (!DeletePersonelUnit(personelId, orgId))
        return false;
    if (CRefPtr<COrgnization> org = OrgOf(orgId))
        org->RemovePersonelID(personelId);
    return true;
}

bool CPersonelService::DeletePersonelUnit(const std::string& personelId, std::string& orgId)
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
    return tx.Commit();
}

int CPersonelService::DeletePersonels(const std::vector<std::string>& ids, std::vector<std::string>* failedNames)
{
    struct Unit {
        std::string name; // as the person was found
        bool deleted = false;
        std::string orgId; // the organisation it left
    };
    std::vector<Unit> units(ids.size());
    std::vector<bool> failed;
    const bool stood = RunInPersonelBatch(
        ids.size(), failed,
        [&] {
            for (Unit& u : units)
                u.deleted = false;
        },
        [&](size_t i) {
            const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(ids[i]);
            if (!person)
                return true; // passed over
            units[i].name = person->GetPersonelName();
            units[i].deleted = DeletePersonelUnit(ids[i], units[i].orgId);
            return units[i].deleted;
        });
    int deleted = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A batch that did not stand deleted nobody: every person it took is still there.
        if (failed[i] || (units[i].deleted && !stood)) {
            if (failedNames)
                failedNames->push_back(units[i].name);
        } else if (units[i].deleted) {
            ++deleted;
            // The member lists are memory only: they follow once the batch stood.
            if (CRefPtr<COrgnization> org = OrgOf(units[i].orgId))
                org->RemovePersonelID(ids[i]);
        }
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
    const CRefPtr<COrgnization> templateOrg = OrgOf(t.orgId);
    const QDate today = QDate::currentDate();
    BatchAddResult result;
    int remaining = 0;
    // The member lists are memory only: the moves of the units that stood, applied once the
    // batch stood.
    std::vector<BatchMemberMove> moves;
    std::vector<bool> failed;
    const bool stood = RunInPersonelBatch(
        codes.size(), failed,
        [&] {
            result = BatchAddResult();
            // A batch run again starts from what the stores hold after the rollback.
            remaining = Personels()->GetPersonelLimit() - Personels()->GetPersonelCount();
            moves.clear();
        },
        [&](size_t i) {
            BatchMemberMove move;
            switch (BatchAddUnit(codes[i], fields, t, today, remaining, move)) {
            case kBatchUnitFailed:
                return false;
            case kBatchUnitPassed:
                ++result.skipped;
                return true;
            case kBatchUnitAdded:
                --remaining;
                ++result.added;
                break;
            case kBatchUnitUpdated:
                ++result.updated;
                break;
            }
            moves.push_back(move);
            return true;
        });
    if (!stood) {
        // Nothing of the batch stands.
        BatchAddResult none;
        none.skipped = static_cast<int>(codes.size());
        none.stored = false;
        return none;
    }
    result.skipped += static_cast<int>(std::count(failed.begin(), failed.end(), true));
    for (const BatchMemberMove& move : moves) {
        if (!move.leftOrgId.empty()) {
            if (CRefPtr<COrgnization> old = OrgOf(move.leftOrgId))
                old->RemovePersonelID(move.id);
        }
        if (move.joinsTemplateOrg && templateOrg)
            templateOrg->AddPersonelID(move.id);
    }
    return result;
}

CPersonelService::BatchUnit CPersonelService::BatchAddUnit(const std::string& code, const std::vector<int>& fields,
                                                           const BatchTemplate& t, const QDate& today, int remaining,
                                                           BatchMemberMove& move)
{
    const auto chosen = [&fields](int no) { return std::find(fields.begin(), fields.end(), no) != fields.end(); };
    CStoreTransaction tx;
    CRefPtr<CPersonel> person = Personels()->GetPersonelByCode(code);
    const bool existing = static_cast<bool>(person);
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
        if (Personels()->GetPersonelByName(code) || remaining <= 0)
            return kBatchUnitPassed;
        person = Personels()->AddPersonel(info);
        if (!person)
            return kBatchUnitFailed;
        person->GetPersonelInfo(info);
        move.joinsTemplateOrg = true;
    }
    move.id = person->GetPersonelID();
    if (t.present) {
        const PersonelInfo& from = t.info;
        if (chosen(kBatchOrgnization) && existing && person->GetPersonelOrgID() != t.orgId) {
            // The organisation is the whole move: id, number and membership together.
            if (person->SetOrgnization(t.orgId, t.orgNumber)) {
                move.leftOrgId = FixedText(info.PersonelOrgID);
                move.joinsTemplateOrg = true;
            }
            person->SetPersonelIndex(t.personelIndex);
        }
        if (chosen(kBatchAccessGroup))
            JoinGroups(move.id, t.groups);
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
    // Nothing of this code stands when the commit fails: a new person is gone again.
    if (!tx.Commit())
        return kBatchUnitFailed;
    return existing ? kBatchUnitUpdated : kBatchUnitAdded;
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
    DBSessionUtil::CopyFixedText(info.PersonelCode, Personels()->GetNextPersonelCode());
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
