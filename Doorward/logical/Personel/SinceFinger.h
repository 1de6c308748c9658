#pragma once

#include "logical/Entity.h"

#include <string>

namespace Doorward {

// One stored fingerprint as the duplicate check sees it: the holder's PersonelID and the
// finger number; the template is read from the holder when asked for.
class CSinceFinger : public CEntity {
public:
    static constexpr int kTemplateBytes = 512;

    CSinceFinger(const std::string& holderId, int fingerNumber);

    const std::string& GetHolderID() const { return m_strHolderID; }
    int GetFingerNumber() const { return m_nFingerNumber; }
    // The finger's 512-byte template into buffer (all zero when the holder has no such
    // finger); false when the person store does not know the holder.
    bool GetFingerTemplate(unsigned char* buffer) const;

protected:
    ~CSinceFinger() override;

private:
    const std::string m_strHolderID;
    const int m_nFingerNumber;
};

} // namespace Doorward
