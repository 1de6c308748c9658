#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Test hooks of the intercom part of the device network library: what an intercom device
// reports and holds, and what it was sent. Only tests and the stand-in host include this.
namespace Quillon {
namespace Testing {

// One reply of a station's call script: the command it sends back to the client, that many
// milliseconds of the site clock after the client's command that started the script.
struct StationReply {
    int command = 2;
    int64_t afterMs = 0;
};

struct IntercomStation {
    bool configured = false; // false: the identity read fails with QUIL_ERR_NOT_SUPPORTED
    int kind = 1;            // 1 outdoor ... 6; the identity record's kind byte
    uint16_t numbers[3] = {1, 1, 1};
    uint16_t subIndex = 0;
    bool refuseNotices = false; // 16008 fails with QUIL_ERR_NOT_SUPPORTED
    bool refuseVideoUpload = false;
    // Video uploads: the states polled after the start, the last one repeated (empty: done).
    std::vector<int> uploadStates;
    unsigned voiceRefusal = 0; // non-zero: voice talk fails with this code
    bool refuseRealPlay = false;
    bool refuseCommands = false; // video-call commands fail with QUIL_ERR_SEND
    // What the station does when the client calls it (command 0): answer (2) after n seconds,
    // reject (3), ring out (4), be busy (6) or offline (8), then perhaps hang up (5). Empty: it
    // only rings. A cancel, reject, ring-out or hang-up from the client drops replies not yet sent.
    std::vector<StationReply> onCall;
    // What it does once the client answered its call (command 2), e.g. hang up after n seconds.
    std::vector<StationReply> onAnswered;
};

struct ReceivedNotice {
    std::string number; // the 24-character notice number
    std::string subject, content;
    int infoType = 0;
    std::vector<std::string> pictures; // bytes
};

struct IntercomState {
    std::vector<ReceivedNotice> notices;
    std::vector<uint32_t> videoLengths; // uploaded notice videos
    std::vector<std::string> videoPaths;
    int lockState = -1; // the last door command: 0 close, 1 open, 2 remain open, 3 remain closed
    int unlocks = 0;    // door opens
    std::vector<std::vector<uint8_t>> commands; // video-call command records, in order
    int openRealPlays = 0;
    int openVoiceTalks = 0;
    std::string lastRealPlayWindow; // decimal window handle of the last live video
};

void SetIntercomStation(const std::string& guid, const IntercomStation& station);
IntercomState IntercomStateOf(const std::string& guid);
// Told of every door command that opens a lock (device GUID, lock number).
using UnlockListener = std::function<void(const std::string& guid, int lockNo)>;
void SetUnlockListener(UnlockListener listener);
// Told of every video-call command sent (device GUID, command); runs on the sender's thread.
using CommandListener = std::function<void(const std::string& guid, int command)>;
void SetCommandListener(CommandListener listener);
// The station sends a video-call command to the client on its login's listening handle, with
// the floor and room it calls from (a door station's keypad); delivered on the calling thread.
// False when the device is not logged in, nobody listens on it, or no receiver is set.
bool StationSendCommand(const std::string& guid, int command, int floorNo = 0, int roomNo = 0);
// Live videos painting their test card now (GUI thread).
int PaintingTestCards();
// Every station and its state goes.
void ResetIntercom();
// Listening handles, live videos and voice talks still open.
int OpenIntercomHandles();

} // namespace Testing
} // namespace Quillon
