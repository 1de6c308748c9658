#pragma once

#include "TesselGUIToolkit/UiSingleton.h"

#include <cstdint>

// The host's watch over the machine: whether the data folder's disk has room for snapshots
// and recordings. Reached as TesselGUIToolkit::CUiSingleton<CSystemStatusMonitor>::Instance().
class CSystemStatusMonitor {
public:
    CSystemStatusMonitor();
    virtual ~CSystemStatusMonitor();

    bool IsSnapshotSpaceEnough() const;
    bool IsRecordSapceEnough() const;

    // The free bytes each needs (settable, for tests and small disks).
    void SetSnapshotReserve(int64_t bytes) { m_i64SnapshotReserve = bytes; }
    void SetRecordReserve(int64_t bytes) { m_i64RecordReserve = bytes; }

private:
    int64_t m_i64SnapshotReserve;
    int64_t m_i64RecordReserve;
};
