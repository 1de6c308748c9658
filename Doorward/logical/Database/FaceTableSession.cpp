#include "logical/Database/FaceTableSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Database/UnitSession.h"

#include "Keel/Guid.h"

namespace Doorward {
namespace FaceTableSession {

namespace {

// The face files' block as a part of the store transaction. Only the thread holding that
// transaction reaches it, so one object serves every thread in turn.
class CFaceFilesPart : public CAccessControllerDBConn::ITransactionPart {
public:
    bool Prepare() override { return CFaceDBManager::Instance()->CommitBlock(); }
    void Finish(bool committed) override { CFaceDBManager::Instance()->EndBlock(committed); }
};

CFaceFilesPart& FaceFilesPart()
{
    static CFaceFilesPart part;
    return part;
}

// A file chosen for its room may be filled by another thread before the save reaches it; the
// save then looks again, a few times at most.
const int kMaxSaveAttempts = 3;

} // namespace

bool SavePersonelFace(const std::string& personelId, const FaceTableRecord& face)
{
    CFaceDBManager* manager = CFaceDBManager::Instance();
    // Updating the row where it already is keeps one row per person; a file with room would
    // otherwise get a second row and the old one would stay behind.
    const std::string ownDBName = PersonelSession::QueryFaceDBNameByPersonelID(personelId);
    if (!ownDBName.empty() && manager->HasFace(personelId, ownDBName))
        return manager->SaveFace(personelId, ownDBName, face) &&
               PersonelSession::ModifyFaceDBName(personelId, ownDBName);

    for (int attempt = 0; attempt < kMaxSaveAttempts; ++attempt) {
        const std::string faceDBName = manager->GetFreeFaceDB();
        if (faceDBName.empty())
            return false;
        if (manager->SaveFace(personelId, faceDBName, face)) {
            if (PersonelSession::ModifyFaceDBName(personelId, faceDBName))
                return true;
            // The person does not point at the new row: drop it, or an export would still find
            // a face the person does not have.
            manager->DeleteFaceByHolderID(personelId, faceDBName);
            return false;
        }
        int count = 0;
        manager->GetFaceCount(faceDBName, count);
        if (count < CFaceDBManager::kMaxFacesPerDB)
            return false; // failed for a reason other than room
    }
    return false;
}

bool FollowStoreTransaction()
{
    CAccessControllerDBConn* conn = CAccessControllerDBConn::Instance();
    CFaceFilesPart& part = FaceFilesPart();
    if (!conn->InOwnTransaction())
        return false;
    if (conn->HasTransactionPart(&part))
        return true;
    if (!BeginBlockWithStore())
        return false;
    if (conn->JoinTransaction(&part))
        return true;
    CFaceDBManager::Instance()->EndBlock(false);
    return false;
}

bool BeginBlockWithStore()
{
    if (!CAccessControllerDBConn::Instance()->InOwnTransaction())
        return false;
    const std::string mark = Keel::GuidUtil::CreateGuid();
    return UnitSession::WriteValue(kFaceBlockMarkKey, mark) && CFaceDBManager::Instance()->BeginBlock(mark);
}

bool RecoverInterruptedBlock()
{
    return CFaceDBManager::Instance()->RecoverBlockJournal([](const std::string& mark, bool& stood) {
        std::string stored;
        if (!UnitSession::QueryValue(kFaceBlockMarkKey, stored))
            return false;
        stood = stored == mark;
        return true;
    });
}

bool QueryPersonelFace(const std::string& personelId, FaceTableRecord& face)
{
    const std::string faceDBName = PersonelSession::QueryFaceDBNameByPersonelID(personelId);
    if (faceDBName.empty())
        return false;
    return CFaceDBManager::Instance()->QueryFaceByHolderID(personelId, faceDBName, face);
}

} // namespace FaceTableSession
} // namespace Doorward
