#include "logical/Personel/SinceFinger.h"

#include "logical/Personel/FingerData.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"

namespace Doorward {

CSinceFinger::CSinceFinger(const std::string& holderId, int fingerNumber)
    : CEntity(holderId + "_" + std::to_string(fingerNumber)), m_strHolderID(holderId), m_nFingerNumber(fingerNumber)
{
}

CSinceFinger::~CSinceFinger() = default;

bool CSinceFinger::GetFingerTemplate(unsigned char* buffer) const
{
    CRefPtr<CPersonel> holder = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(m_strHolderID);
    if (!holder)
        return false;
    FingerData finger;
    holder->GetFingerprint(m_nFingerNumber, finger);
    HexStringToBytes(buffer, finger.FingerContent);
    return true;
}

} // namespace Doorward
