#pragma once

#include "logical/Database/CardTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Personel/FingerData.h"
#include "logical/RefPtr.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class QDate;

namespace Doorward {

class CPersonel;

// The person operations of the organisation and person page, each one call that decides what
// the stores hold. Each unit of work below (one person's delete, one person's move, one batch
// code, one issued card, one modify) runs in one store transaction taken before any store lock:
// it stands whole or not at all, and after a failed one the stores read their tables again, so
// memory stays as the database is. Inside a caller's batch the units join it, and the batch then
// stands or falls as one; the many-person delete and batch add open such a batch themselves,
// and run it again without a unit that failed in it, so that one refused person does not take
// the others with it. A unit that changes a person's face takes the face files into its
// transaction: they are committed just before it and put back when it does not stand. The
// organisations' member lists are memory only: they follow a unit once it committed.
class CPersonelService {
public:
    // Fields a batch add can copy from its template person.
    enum BatchField {
        kBatchOrgnization = 0,
        kBatchAccessGroup = 1,
        kBatchGender = 2,
        kBatchCredential = 3,
        kBatchJobTitle = 4,
        kBatchCountry = 5,
        kBatchCity = 6,
        kBatchEducation = 7,
        kBatchDeviceRole = 8,
        kBatchAttendance = 9,
        kBatchHireStart = 10,
        kBatchHireEnd = 11,
    };

    // Deletes one person with everything that hangs on it: the removal marks of its cards'
    // rights on its groups' devices, its group memberships, its fingerprints, its cards and its
    // place in its organisation, and its face. False, with the person whole, when any of it
    // failed.
    static bool DeletePersonel(const std::string& personelId);
    // Deletes the persons in order, in one batch of the person manager opened and closed here
    // (one transaction, one pair of batch notices, so that the person table refreshes once):
    // not to be called inside a caller's batch. Each person stays a unit of its own: one whose
    // delete fails is kept whole and named, and the others are deleted all the same. When the
    // batch's commit fails nobody is deleted and every person found is named. The names are
    // appended; returns the number deleted; ids that no person has are passed over.
    static int DeletePersonels(const std::vector<std::string>& ids, std::vector<std::string>* failedNames);

    // Moves the persons to the organisation: the stored id and number, then the member lists.
    // Persons already there, unknown ids and moves that fail are passed over; the number moved.
    static int MovePersonels(const std::vector<std::string>& ids, const std::string& targetOrgId);

    // The template of a batch add: a person's record and groups, or only an organisation.
    struct BatchTemplate {
        PersonelInfo info;
        std::vector<std::string> groups;
        std::string orgId;
        int orgNumber = 0;
        int personelIndex = 0;
        bool present = false;
    };
    // The template taken from a person; not present when there is no such person.
    static BatchTemplate TemplateOf(const std::string& personelId);
    struct BatchAddResult {
        int added = 0;
        int updated = 0;
        int skipped = 0;    // codes whose name was taken, over the limit or refused
        bool stored = true; // false: the batch's commit failed and nothing of it stands
    };
    // One person per code: an existing person takes the chosen template fields, a new one is
    // made from the template's organisation with the code as name and number. In one batch of
    // the person manager as DeletePersonels; a code whose unit is refused is skipped, the others
    // stand. When the batch's commit fails, every code is skipped and stored is false.
    static BatchAddResult BatchAddPersonels(const std::vector<std::string>& codes, const std::vector<int>& fields,
                                            const BatchTemplate& batchTemplate);

    // What became of a batch of issued cards.
    struct IssueResult {
        std::vector<std::string> occupied; // numbers another card holds
        std::vector<std::string> refused;  // numbers the store refused
    };
    // Stores each card with its holder's card list.
    static IssueResult IssueBatchCards(std::vector<CardInfo> cards);

    // What the person dialog hands over for a modify.
    struct PersonelEdit {
        PersonelInfo info;
        std::map<int, std::string> privateData;
        std::string photo;
        std::vector<CardInfo> cards;
        std::map<int, FingerData> fingers;
        std::optional<FaceTableRecord> face; // only when the face was changed
        std::vector<std::string> groups;
    };
    // Adds a person as the person dialog left it, in one store transaction with the face files:
    // the record (its organisation fields as the caller set them), private data, photo, cards,
    // fingerprints, face and group memberships, then its place in the organisation orgId. The
    // new person's id; empty when the person could not be added or any of it failed, and then
    // nothing of the person is kept. refusedCards gets the numbers of the cards the card store
    // refused (a number in use, the card limit); the person is added without them.
    static std::string AddPersonel(const std::string& orgId, const PersonelEdit& edit,
                                   std::vector<std::string>* refusedCards);
    // Rewrites the person as the dialog left it: the record, private data, photo, cards (new
    // ones added, changed numbers rewritten, dropped ones deleted with their rights marked for
    // removal on the groups' devices), fingerprints, face and group memberships, in one store
    // transaction. False when there is no such person, the photo, fingerprints or face could not
    // be stored, or the transaction did not stand: the stores and the face file then hold what
    // they held before, and a new name announced before the rewrite is announced back. The
    // face's notice is posted once the modify stood. refusedCards gets the numbers of the cards
    // that were not added or renumbered.
    static bool ModifyPersonel(const std::string& personelId, const PersonelEdit& edit,
                               std::vector<std::string>* refusedCards);

    // The record of a new person of the organisation as the person dialog starts it: the next
    // person number, born today, hired from the start of today to the start of the same day ten
    // years on.
    static PersonelInfo NewPersonelInfo(const std::string& orgId);

    // A person of a first organisation, bound to a device of its own.
    struct FirstPersonel {
        std::string name;
        int bindDeviceType = 0;
        std::string bindDeviceId;
    };
    enum FirstOrgnizationResult {
        kFirstOrgnizationFailed = -1,
        kFirstOrgnizationPassed = 0,
        kFirstOrgnizationMade = 1
    };
    // On a database that holds no organisation and no row markKey in its Unit table: the root
    // organisation orgName with these persons (each with the defaults of a new person), and the
    // row markKey, all in one store transaction, so that the database holds all of it or none.
    // Passed (nothing written) when the mark or an organisation is there; failed when the
    // transaction did not stand (the stores then hold what they held before).
    static FirstOrgnizationResult MakeFirstOrgnization(const std::string& orgName,
                                                       const std::vector<FirstPersonel>& persons,
                                                       const std::string& markKey);

private:
    // The store transaction of a delete; orgId gets the organisation the person left.
    static bool DeletePersonelUnit(const std::string& personelId, std::string& orgId);
    // What became of one code of a batch add.
    enum BatchUnit { kBatchUnitFailed, kBatchUnitPassed, kBatchUnitAdded, kBatchUnitUpdated };
    // How the organisations' member lists follow a code that stood.
    struct BatchMemberMove {
        std::string id;
        std::string leftOrgId;
        bool joinsTemplateOrg = false;
    };
    // The store transaction of one code, with room for remaining more persons.
    static BatchUnit BatchAddUnit(const std::string& code, const std::vector<int>& fields,
                                  const BatchTemplate& batchTemplate, const QDate& today, int remaining,
                                  BatchMemberMove& move);
    // The store transaction of an add; the new person, or null when it did not stand.
    static CRefPtr<CPersonel> AddPersonelUnit(const PersonelEdit& edit, std::vector<std::string>& refused);
    // The store transaction of a modify; the person, its name before and whether a new name was
    // announced come back for what follows the transaction.
    static bool ModifyPersonelUnit(const std::string& personelId, const PersonelEdit& edit, CRefPtr<CPersonel>& person,
                                   std::string& oldName, bool& renamed, std::vector<std::string>& refused);
};

} // namespace Doorward
