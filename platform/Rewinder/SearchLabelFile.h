#pragma once

#include "Rewinder/RewinderRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace Rewinder {

// Searches, inserts, renames and deletes the tags of a camera's recordings on the simulated
// recorder. Searches report on the library's search thread; tag changes answer at once.
class CSearchLabelFile {
public:
    CSearchLabelFile();
    ~CSearchLabelFile();
    CSearchLabelFile(const CSearchLabelFile&) = delete;
    CSearchLabelFile& operator=(const CSearchLabelFile&) = delete;

    void RegisterObserver(CSearchObserver* observer);
    void SyncUnregisterObserver(CSearchObserver* observer);
    // Tags inside the record files whose name contains text (all for an empty text).
    bool SearchLabelFiles(const orvane::ICamera* camera, std::vector<CPlaybackFile*> recordFiles,
                          const std::string& text);
    // Each tag is a file of begin = end = its time; its kind is the tag's index.
    bool GetFiles(std::vector<CPlaybackFile*>& files);
    void ClearFiles();
    void InterruptSearch();
    // Indexes are places in the list GetFiles gives (tags in time order). The new tag's index,
    // or 0xFFFFFFFF (no camera searched yet, unknown camera).
    uint32_t InsertLabelFile(int64_t t, int streamHandle, std::string name);
    bool ModifyLabelFile(unsigned index, const std::string& name);
    bool DeleteLabelFiles(unsigned index);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace Rewinder
