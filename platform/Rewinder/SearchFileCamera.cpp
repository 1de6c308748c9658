/*
 * Runs a camera's record search as a job on the search thread and keeps the outcome for later
 * calls. SearchRecordFiles turns down a bad request at once; otherwise it posts a job that reports
 * the start, fills the found list and reports the end. GetFiles and CalculateTotalSizeByTime then
 * read that list, so callers wait for report 3 first. Job and owner share one state block, and its
 * generation counter tells a job that it was overtaken.
 */
#include "Rewinder/SearchFileCamera.h"

#include "Rewinder/LibraryThreads.h"
#include "Rewinder/SearchReporter.h"

#include "Keel/Error.h"
#include "Site/Dispatcher.h"
#include "Site/Recorder.h"

#include <algorithm>

namespace Rewinder {

// What the search thread and the owner share; the thread holds it alive past the owner.
struct CSearchFileCamera::Shared {
    CSearchReporter reporter;
    std::mutex filesMutex;
    std::vector<std::unique_ptr<CPlaybackFile>> files;
    std::vector<Site::RecordFileEntry> found;
    uint32_t bitRate = 0;
    std::atomic<int> generation{0}; // an interrupt or a new search makes older jobs stale
    std::string session;
};

CSearchFileCamera::CSearchFileCamera() : m_shared(std::make_shared<Shared>()) {}

CSearchFileCamera::~CSearchFileCamera()
{
    // Clearing the observer waits for a report in flight; raising the generation then makes a job
    // still queued return at its first check.
    m_shared->reporter.Set(nullptr);
    ++m_shared->generation;
}

void CSearchFileCamera::RegisterObserver(CSearchObserver* observer)
{
    m_shared->reporter.Set(observer);
}

void CSearchFileCamera::SyncUnregisterObserver(CSearchObserver* observer)
{
    m_shared->reporter.Unset(observer);
}

bool CSearchFileCamera::SearchRecordFiles(const SearchCameraRecordFilesParam& param)
{
    if (!param.pCamera) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return false;
    }
    const orvane::CameraStruct camera = param.pCamera->GetCameraStruct();
    Site::RecorderCamera rc;
    if (!Site::CRecorder::Instance().Find(camera.strCameraId, rc)) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return false;
    }
    if (rc.faults.bRefuseSearch) {
        Keel::Error::SetLastError(kErrorSource, kErrSearchRefused);
        return false;
    }
    if (camera.iDeviceCategory == 100) {
        // A camera behind the cloud video service: its session opens with the search.
        std::lock_guard<std::mutex> lock(m_shared->filesMutex);
        m_shared->session = "session-" + camera.strCameraId;
    }
    // The job carries the number of its own search. If searches 4 and 5 are posted back to back, a
    // job 4 that has not begun finds the counter at 5 and returns without any report.
    const int gen = ++m_shared->generation;
    std::shared_ptr<Shared> shared = m_shared;
    const int64_t begin = param.i64Begin;
    const int64_t end = param.i64End;
    SearchThread().Post([shared, gen, camera, rc, begin, end]() {
        if (shared->generation.load() != gen)
            return;
        shared->reporter.Report(0, camera);
        if (rc.faults.iCloudNotice >= 12 && rc.faults.iCloudNotice <= 14) {
            {
                // The session is stored before the notice goes out, so an observer can fetch it
                // from inside OnNotify; the mutex is free again by then, as GetNimboSession needs
                // it.
                std::lock_guard<std::mutex> lock(shared->filesMutex);
                shared->session = "session-" + camera.strCameraId;
            }
            shared->reporter.Report(rc.faults.iCloudNotice, camera);
        }
        // Overtaken after the start was reported, so the observer is still owed an end. The found
        // list keeps its earlier entries.
        if (shared->generation.load() != gen) {
            shared->reporter.Report(1, camera);
            return;
        }
        if (rc.faults.bFailSearchLater) {
            shared->reporter.Report(2, camera, kErrorSource, kErrSearchFailed);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(shared->filesMutex);
            shared->found = Site::CRecorder::Instance().Search(camera.strCameraId, begin, end);
            shared->bitRate = rc.uBitRateKbps;
        }
        shared->reporter.Report(3, camera);
    });
    return true;
}

bool CSearchFileCamera::GetFiles(std::vector<CPlaybackFile*>& files)
{
    std::lock_guard<std::mutex> lock(m_shared->filesMutex);
    // The pointers handed out last until the next GetFiles or ClearFiles, or until the shared
    // state goes. A new search replaces the found list but leaves these objects alive.
    m_shared->files.clear();
    files.clear();
    for (const Site::RecordFileEntry& f : m_shared->found) {
        m_shared->files.push_back(
            std::make_unique<CPlaybackFile>(f.i64BegSec, f.i64EndSec, f.strName, f.u64Size, f.iKind));
        files.push_back(m_shared->files.back().get());
    }
    return true;
}

void CSearchFileCamera::ClearFiles()
{
    std::lock_guard<std::mutex> lock(m_shared->filesMutex);
    m_shared->files.clear();
    m_shared->found.clear();
}

void CSearchFileCamera::InterruptSearch()
{
    ++m_shared->generation;
}

uint64_t CSearchFileCamera::CalculateTotalSizeByTime(int64_t begin, int64_t end)
{
    std::lock_guard<std::mutex> lock(m_shared->filesMutex);
    uint64_t total = 0;
    for (const Site::RecordFileEntry& f : m_shared->found) {
        // Clips the file to the asked range: of a file from 100 to 200 s, a range of 150 to 300 s
        // counts 50 s, at the bit rate the last completed search stored.
        const int64_t b = std::max(begin, f.i64BegSec);
        const int64_t e = std::min(end, f.i64EndSec);
        total += Site::CRecorder::SizeOf(e - b, m_shared->bitRate);
    }
    return total;
}

void CSearchFileCamera::GetNimboSession(std::string& session)
{
    std::lock_guard<std::mutex> lock(m_shared->filesMutex);
    session = m_shared->session;
}

void CSearchFileCamera::FreeSession()
{
    std::lock_guard<std::mutex> lock(m_shared->filesMutex);
    // An empty session is not counted, so two calls in a row raise the count once.
    if (m_shared->session.empty())
        return;
    m_shared->session.clear();
    ++m_iFreed;
}

} // namespace Rewinder
