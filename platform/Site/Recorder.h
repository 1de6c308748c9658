#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Site {

struct RecordFileEntry {
    int64_t i64BegSec = 0;
    int64_t i64EndSec = 0;
    std::string strName;
    uint64_t u64Size = 0; // from the camera's nominal bit rate
    int iKind = 0;
};

struct RecordTagEntry {
    uint32_t uIndex = 0;
    int64_t i64TimeSec = 0;
    std::string strName;
};

// Faults a test can script on one camera.
struct RecorderFaults {
    bool bRefuseSearch = false;    // the search call itself fails
    bool bFailSearchLater = false; // the search starts, then reports failure
    bool bRefuseStart = false;
    bool bEncrypted = false; // the stream reports itself encrypted
    int iCloudNotice = 0;    // 12, 13 or 14: a cloud-play notice during the search
};

struct RecorderCamera {
    std::string strId;
    std::string strName;
    std::string strDeviceGuid; // the site device that records the camera, when it has one
    int iChannel = 1;
    // What the recording device answers about playback.
    bool bTagAbility = true;
    bool bConvertPlay = false;
    bool bPanoramicView = false;
    bool bCheckStreamKey = true;        // the device can check a stream key
    std::vector<RecordFileEntry> files; // in time order
    // Records on: its last file grows up to the recorder's now, and a new file follows each
    // time one reaches fileSec seconds.
    bool bLive = false;
    int64_t i64FileSec = 600;
    std::vector<RecordTagEntry> tags;
    std::string strStreamKey;
    int iCategory = 0;
    int iMode = 0;
    bool bThermal = false;
    bool bFishEye = false;
    uint32_t uBitRateKbps = 2048;
    RecorderFaults faults;
    // Thermal cameras: the thermometry block delivered with each frame, and the reading at
    // any point of the picture.
    std::vector<unsigned char> thermalBlock;
    float fPointTemperature = 0;
    // A camera of large pictures: its snapshot files are filled up to this many bytes after
    // the picture's end (readers ignore what follows it); 0 keeps them as encoded.
    uint64_t u64SnapshotBytes = 0;
};

// The recorder of the simulated site: per camera its record files, tags and stream key.
// Every call copies under the recorder's lock, so library threads and tests may call it.
// Cameras that record on have their files brought up to now whenever they are read.
class CRecorder {
public:
    static CRecorder& Instance();

    // Where "now" comes from for cameras that record on: seconds since 1970. Called under the
    // recorder's lock; without one they keep the files they were given.
    void SetNow(std::function<int64_t()> nowSec);

    void Put(const RecorderCamera& camera);
    bool Find(const std::string& id, RecorderCamera& out) const;
    // The cameras recorded by one site device, in id order.
    std::vector<RecorderCamera> CamerasOfDevice(const std::string& deviceGuid) const;
    void Clear();
    // Files that overlap [begSec, endSec).
    std::vector<RecordFileEntry> Search(const std::string& id, int64_t begSec, int64_t endSec) const;
    // A camera that has recorded from fromSec to toSec in files of fileSec seconds, with one gap
    // of gapSec seconds at its middle.
    static RecorderCamera Recording(const std::string& id, const std::string& name, int64_t fromSec, int64_t toSec,
                                    int64_t fileSec = 600, int64_t gapSec = 60);
    static uint64_t SizeOf(int64_t seconds, uint32_t bitRateKbps);

    // Tags: the new index, or 0xFFFFFFFF for an unknown camera.
    uint32_t InsertTag(const std::string& id, int64_t timeSec, const std::string& name);
    bool ModifyTag(const std::string& id, uint32_t index, const std::string& name);
    bool DeleteTag(const std::string& id, uint32_t index);

private:
    void CatchUpLocked(RecorderCamera& camera) const;

    mutable std::mutex m_mutex;
    std::function<int64_t()> m_nowSec;
    // Mutable: recording goes on while the cameras are read.
    mutable std::map<std::string, RecorderCamera> m_cameras;
    uint32_t m_uNextTag = 1;
};

} // namespace Site
