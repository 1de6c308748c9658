#pragma once

#include "Keel/DeviceTimeRecords.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Test hooks of the device network library: how a device behaves on its streams, and what it
// holds besides the permission downloads (ID cards, what its camera and reader capture).
// Only tests and the stand-in host include this.
namespace Quillon {
namespace Testing {

struct IdCardEntry {
    std::string name;
    tagQUIL_DATE_ birth{};
    std::string address;
    std::string idNumber;
    tagQUIL_DATE_ validFrom{};
    tagQUIL_DATE_ validTo{};
    bool longTerm = false;
    int sex = 1;
    std::string fingerprint; // bytes; empty: none
    std::string photo;       // bytes; empty: none
};

// What a face capture delivers: progress records before the complete one.
struct FaceCapture {
    std::string template1, template2, picture; // bytes
    int quality1 = 90;
    int quality2 = 85;
    std::vector<int> progressSteps{40, 100}; // one record per step; only 100 carries the data
};

struct FingerCapture {
    std::string data; // bytes
    int quality = 80;
};

struct DeviceScript {
    // Each start of a stream on the device takes the next code and fails with it.
    std::deque<unsigned> startErrors;
    // A stream ends with status 1002 and failCode after this many records (-1: never).
    int failAfterRecords = -1;
    unsigned failCode = 0;
    std::set<unsigned> failCommands;                // the commands the failure applies to; empty: all
    bool offlineOnFailure = false;                  // the device leaves the site's online list as it fails
    bool noFinalStatus = false;                     // streams deliver their records and never end
    bool abnormalCapture = false;                   // a face capture ends with 1003 after its records
    bool holderNameUnsupported = false;             // 2163 fails with 23
    bool corruptLengths = false;                    // fingerprint and face records state lengths far beyond their data
    std::map<std::string, std::string> holderNames; // card number -> name; else the card's own
    std::vector<IdCardEntry> idCards;
    FaceCapture face;                     // empty blocks: a test picture and templates
    std::map<int, FingerCapture> fingers; // by finger number; missing: a template of its own
    // Picture uploads: how many state polls answer "in progress" before the upload is done
    // (-1: it never ends), whether it then fails (state 3), and whether the start is refused.
    int uploadBusyPolls = 0;
    bool uploadFails = false;
    bool uploadRefused = false;
    // Picture downloads report more bytes than the caller's buffer holds (the buffer is filled).
    bool pictureSizeBeyondBuffer = false;
};

void SetScript(const std::string& guid, const DeviceScript& script);
void EditScript(const std::string& guid, const std::function<void(DeviceScript&)>& edit);
// Every script goes; streams still open are ended without a status.
void Reset();
// Streams started and not yet stopped.
int OpenStreams();
// Uploads started and not yet closed.
int OpenUploads();
// Every queued delivery has run; false after the watchdog time.
bool WaitIdle(int timeoutMs = 30000);

// The default captures, so tests can compare.
std::string DefaultFaceTemplate(const std::string& guid, int slot);
std::string DefaultFacePicture();
std::string DefaultFingerTemplate(const std::string& guid, int fingerNo);

} // namespace Testing
} // namespace Quillon
