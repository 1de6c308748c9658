#pragma once

#include <QVector>

#include <string>
#include <vector>

namespace Featurebook {

// One resolution a device can convert playback to, with its frame-rate and bit-rate codes.
struct VideoResolutionEntryOfPlayConvert {
    int iResolution = 0;
    std::string strResolutionName; // the device's text
    // Bit rates as a list of codes, or (bBitRateList false) a free value in a range.
    bool bBitRateList = true;
    std::vector<int> vecBitRate;
    int iMinBitRate = 0;
    int iMaxBitRate = 0;
    int iDefaultBitRate = 0;
    std::vector<int> vecFrameRate;
};

// The device's record abilities. The text constructor takes the capability document; an
// empty text gives the defaults.
struct RecordAbility {
    explicit RecordAbility(const std::string& = std::string()) {}
    bool bTagAbility = false;
    bool bPlayConvert = false;
    QVector<VideoResolutionEntryOfPlayConvert> vecPlayConvertEntry;
};

// What one channel of the device can do.
struct ChannelInfoAbility {
    explicit ChannelInfoAbility(const std::string& = std::string()) {}
    bool bPanoramicView = false;
};

// The device's network capabilities; bCheckInfo: it can check a stream key.
struct NetworkCap {
    explicit NetworkCap(const std::string& = std::string()) {}
    bool bCheckInfo = false;
};

// A stream-key check: the challenge text (its first 32 characters count) and the digest of
// challenge and key.
struct CheckInfoCfg {
    explicit CheckInfoCfg(const std::string& = std::string()) {}
    std::string strChallenge;
    std::string strDigest;
};

struct ResponseStatus {
    explicit ResponseStatus(const std::string& = std::string()) {}
    int iStatusCode = 0; // 1 OK
    std::string strStatusString;
};

// The device network library's error for a stream key the device rejects.
constexpr int kErrStreamKeyMismatch = 1111;
// For devices that are not logged in or unknown.
constexpr int kErrNotLoggedIn = 7;
// For a device that offers no such capability.
constexpr int kErrNotSupported = 23;

// Reads and writes capability records of the device behind a login handle. A failure
// returns false, gives its code in the error/status out value and sets the device network
// library's last error (LastNetworkError).
class ConfigCapXML {
public:
    static bool GetRecordAbility(RecordAbility& record, int& error, int loginHandle);
    static bool GetChannelInfoAbility(ChannelInfoAbility& record, int& error, int loginHandle, int channel,
                                      const std::string& extra);
    static bool GetCheckInfoCfg(NetworkCap& record, int& status, int loginHandle);
    // Compares the digest with SHA-256 of challenge and the device's key (hex, lower case);
    // a mismatch fails with 1111.
    static bool SetCheckInfoCfg(const CheckInfoCfg& check, ResponseStatus& response, int& status, int loginHandle);
};

// The device network library's last error of the calling thread, which this library's
// failures set.
int LastNetworkError();
void SetLastNetworkError(int code);

} // namespace Featurebook
