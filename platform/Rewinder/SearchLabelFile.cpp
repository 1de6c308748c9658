/*
 * Finds a camera's tags on the search thread and edits them directly on the caller's thread. A
 * search filters the recorder's tags by time span and name into the found list, which GetFiles
 * turns into file objects. Insert, modify and delete change the recorder first and then mirror the
 * change in that list, so positions stay usable without another search. They need the camera id
 * that an accepted search leaves behind. One mutex guards the id and both lists, while a
 * generation counter marks overtaken jobs.
 */
#include "Rewinder/SearchLabelFile.h"

#include <algorithm>

#include "Rewinder/LibraryThreads.h"
#include "Rewinder/SearchReporter.h"

#include "Keel/Error.h"
#include "Site/Dispatcher.h"
#include "Site/Recorder.h"

#include <atomic>
#include <mutex>

namespace Rewinder {

struct CSearchLabelFile::Shared {
    CSearchReporter reporter;
    std::mutex mutex; // the fields below
    std::string cameraId;
    std::vector<Site::RecordTagEntry> found;
    std::vector<std::unique_ptr<CPlaybackFile>> files;
    std::atomic<int> generation{0};
};

CSearchLabelFile::CSearchLabelFile() : m_shared(std::make_shared<Shared>()) {}

CSearchLabelFile::~CSearchLabelFile()
{
    m_shared->reporter.Set(nullptr);
    // A job may outlive this object through its own reference to the shared state; the new number
    // stops it at its next check.
    ++m_shared->generation;
}

void CSearchLabelFile::RegisterObserver(CSearchObserver* observer)
{
    m_shared->reporter.Set(observer);
}
void CSearchLabelFile::SyncUnregisterObserver(CSearchObserver* observer)
{
    m_shared->reporter.Unset(observer);
}

bool CSearchLabelFile::SearchLabelFiles(const orvane::ICamera* camera, std::vector<CPlaybackFile*> recordFiles,
                                        const std::string& text)
{
    Site::RecorderCamera rc;
    if (!camera || !Site::CRecorder::Instance().Find(camera->GetCameraStruct().strCameraId, rc)) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return false;
    }
    if (rc.faults.bRefuseSearch) {
        Keel::Error::SetLastError(kErrorSource, kErrSearchRefused);
        return false;
    }
    // The times are copied out now because the job runs later, when the search that owns these
    // file objects may have cleared them.
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const CPlaybackFile* f : recordFiles)
        spans.emplace_back(f->GetFileBegTime(), f->GetFileEndTime());
    const orvane::CameraStruct cs = camera->GetCameraStruct();
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // Set as soon as the search is accepted, so a tag can be inserted before the job has run
        // or even if it fails.
        m_shared->cameraId = cs.strCameraId;
    }
    const int gen = ++m_shared->generation;
    std::shared_ptr<Shared> shared = m_shared;
    SearchThread().Post([shared, gen, cs, spans, text]() {
        if (shared->generation.load() != gen)
            return;
        shared->reporter.Report(0, cs);
        Site::RecorderCamera now;
        // The camera is looked up again so that the job sees the tags as they are when it runs,
        // not as they were at the call.
        if (!Site::CRecorder::Instance().Find(cs.strCameraId, now) || now.faults.bFailSearchLater) {
            shared->reporter.Report(2, cs, kErrorSource, kErrSearchFailed);
            return;
        }
        std::vector<Site::RecordTagEntry> found;
        for (const Site::RecordTagEntry& t : now.tags) {
            bool inside = false;
            // Both ends belong to a span: with a file from 100 to 200, tags at 100 and 200 count
            // and one at 201 does not. Without record files no tag matches, and the search still
            // ends with report 3.
            for (const auto& s : spans)
                inside = inside || (t.i64TimeSec >= s.first && t.i64TimeSec <= s.second);
            if (inside && (text.empty() || t.strName.find(text) != std::string::npos))
                found.push_back(t);
        }
        // Checked before the result is stored, so an interrupt during the filtering leaves the
        // earlier list in place.
        if (shared->generation.load() != gen) {
            shared->reporter.Report(1, cs);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->found = std::move(found);
        }
        shared->reporter.Report(3, cs);
    });
    return true;
}

bool CSearchLabelFile::GetFiles(std::vector<CPlaybackFile*>& files)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->files.clear();
    files.clear();
    for (const Site::RecordTagEntry& t : m_shared->found) {
        // The kind carries the recorder's own number for the tag, which can differ from the list
        // position that ModifyLabelFile and DeleteLabelFiles take.
        m_shared->files.push_back(
            std::make_unique<CPlaybackFile>(t.i64TimeSec, t.i64TimeSec, t.strName, 0, static_cast<int>(t.uIndex)));
        files.push_back(m_shared->files.back().get());
    }
    return true;
}

void CSearchLabelFile::ClearFiles()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->files.clear();
    // With the list empty, every index is refused until a search or an insert fills it. The camera
    // id stays, so inserting still works.
    m_shared->found.clear();
}

void CSearchLabelFile::InterruptSearch()
{
    ++m_shared->generation;
}

uint32_t CSearchLabelFile::InsertLabelFile(int64_t t, int /*streamHandle*/, std::string name)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->cameraId.empty()) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return 0xFFFFFFFFu;
    }
    const uint32_t id = Site::CRecorder::Instance().InsertTag(m_shared->cameraId, t, name);
    if (id == 0xFFFFFFFFu) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return id;
    }
    // The new tag joins the list found in time order; its place there is its index.
    auto at = std::find_if(m_shared->found.begin(), m_shared->found.end(),
                           [t](const Site::RecordTagEntry& e) { return e.i64TimeSec > t; });
    Site::RecordTagEntry entry;
    entry.uIndex = id;
    entry.i64TimeSec = t;
    entry.strName = std::move(name);
    // The new tag goes before the first later one, hence after those of equal time: inserting 20
    // into 10, 20, 30 returns 2, and the tag at 30 moves to 3.
    at = m_shared->found.insert(at, entry);
    return static_cast<uint32_t>(at - m_shared->found.begin());
}

bool CSearchLabelFile::ModifyLabelFile(unsigned index, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // The bounds test must come first, as the second operand reads the entry. The lock is held
    // across the recorder call so that the index keeps meaning the same tag.
    if (index >= m_shared->found.size() ||
        !Site::CRecorder::Instance().ModifyTag(m_shared->cameraId, m_shared->found[index].uIndex, name)) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return false;
    }
    m_shared->found[index].strName = name;
    return true;
}

bool CSearchLabelFile::DeleteLabelFiles(unsigned index)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (index >= m_shared->found.size() ||
        !Site::CRecorder::Instance().DeleteTag(m_shared->cameraId, m_shared->found[index].uIndex)) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return false;
    }
    // Later tags move down one place: after deleting 1, the former 2 is 1. Delete several from the
    // highest index to the lowest.
    m_shared->found.erase(m_shared->found.begin() + index);
    return true;
}

} // namespace Rewinder
