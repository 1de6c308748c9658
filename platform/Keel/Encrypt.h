#pragma once

#include <string>
#include <string_view>

// Field encryption: deterministic authenticated encryption (AES-256-SIV), Base64-coded.
// Equal plain texts give equal codes, so coded columns can be compared; any text that the
// encoder did not produce fails to decode. Keys and plain texts are never logged.
namespace Keel {
namespace Encrypt {

// One AES-256-SIV key in its two halves. The values are keys: never log or show them.
struct AESParams {
    std::string key;    // 32 bytes: the encryption (CTR) half
    std::string macKey; // 32 bytes: the authentication (S2V) half
};

// The installation's parameters, from the field key (see Keel/Secrets.h). Both halves are
// empty when the key is unavailable; coding then fails instead of using any other key.
AESParams GetDefaultAESParams();

// Makes params current on this thread while the object lives; the previous ones come back
// on destruction. Other threads keep their own. Create and destroy it on the same thread.
class CAESParamsSetRAII {
public:
    explicit CAESParamsSetRAII(const AESParams& params);
    ~CAESParamsSetRAII();
    CAESParamsSetRAII(const CAESParamsSetRAII&) = delete;
    CAESParamsSetRAII& operator=(const CAESParamsSetRAII&) = delete;
};

// Fixes this thread's current parameters while the object lives: the installation's key is
// looked up once instead of for every value, for loops that code many values. Inside it,
// CAESParamsSetRAII still makes other parameters current. Create and destroy it on one thread.
class CCurrentParamsHold {
public:
    CCurrentParamsHold();
    ~CCurrentParamsHold();
    CCurrentParamsHold(const CCurrentParamsHold&) = delete;
    CCurrentParamsHold& operator=(const CCurrentParamsHold&) = delete;

private:
    bool m_pushed;
};

// out = standard Base64 (padded, no line breaks) of tag || cipher text under the current
// parameters. "" codes to "". False (out cleared) when the key is unusable or coding fails.
bool Base64AndAESEncode(std::string& out, const std::string& in);

// The inverse. "" decodes to "". Anything that is not strict Base64 of a text coded under
// the current parameters gives false, and out is cleared so no partial text is seen.
bool AESBase64Decode(std::string& out, std::string_view in);

} // namespace Encrypt
} // namespace Keel
