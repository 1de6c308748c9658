#include "Site/Recorder.h"

#include <algorithm>

namespace Site {

CRecorder& CRecorder::Instance()
{
    static CRecorder recorder;
    return recorder;
}

namespace {

RecordFileEntry FileOf(const RecorderCamera& camera, int64_t begSec, int64_t endSec)
{
    RecordFileEntry f;
    f.i64BegSec = begSec;
    f.i64EndSec = endSec;
    f.strName = "ch01_" + std::to_string(camera.files.size() + 1) + ".mp4";
    f.u64Size = CRecorder::SizeOf(endSec - begSec, camera.uBitRateKbps);
    return f;
}

} // namespace

void CRecorder::SetNow(std::function<int64_t()> nowSec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nowSec = std::move(nowSec);
}

void CRecorder::CatchUpLocked(RecorderCamera& c) const
{
    if (!c.bLive || !m_nowSec || c.files.empty() || c.i64FileSec <= 0)
        return;
    const int64_t now = m_nowSec();
    while (c.files.back().i64EndSec < now) {
        RecordFileEntry& last = c.files.back();
        const int64_t full = last.i64BegSec + c.i64FileSec;
        if (last.i64EndSec < full) {
            last.i64EndSec = std::min(full, now);
            last.u64Size = SizeOf(last.i64EndSec - last.i64BegSec, c.uBitRateKbps);
            continue;
        }
        c.files.push_back(FileOf(c, last.i64EndSec, std::min(last.i64EndSec + c.i64FileSec, now)));
    }
}

void CRecorder::Put(const RecorderCamera& camera)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    RecorderCamera& c = m_cameras[camera.strId];
    c = camera;
    std::sort(c.files.begin(), c.files.end(),
              [](const RecordFileEntry& a, const RecordFileEntry& b) { return a.i64BegSec < b.i64BegSec; });
    for (const RecordTagEntry& t : c.tags)
        m_uNextTag = std::max(m_uNextTag, t.uIndex + 1);
}

bool CRecorder::Find(const std::string& id, RecorderCamera& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return false;
    CatchUpLocked(it->second);
    out = it->second;
    return true;
}

std::vector<RecorderCamera> CRecorder::CamerasOfDevice(const std::string& deviceGuid) const
{
    std::vector<RecorderCamera> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& kv : m_cameras) {
        if (!deviceGuid.empty() && kv.second.strDeviceGuid == deviceGuid) {
            CatchUpLocked(kv.second);
            out.push_back(kv.second);
        }
    }
    return out;
}

void CRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cameras.clear();
    m_uNextTag = 1;
}

std::vector<RecordFileEntry> CRecorder::Search(const std::string& id, int64_t begSec, int64_t endSec) const
{
    std::vector<RecordFileEntry> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return out;
    CatchUpLocked(it->second);
    for (const RecordFileEntry& f : it->second.files)
        if (f.i64EndSec > begSec && f.i64BegSec < endSec)
            out.push_back(f);
    return out;
}

uint64_t CRecorder::SizeOf(int64_t seconds, uint32_t bitRateKbps)
{
    return seconds <= 0 ? 0 : static_cast<uint64_t>(seconds) * bitRateKbps * 1000u / 8u;
}

RecorderCamera CRecorder::Recording(const std::string& id, const std::string& name, int64_t fromSec, int64_t toSec,
                                    int64_t fileSec, int64_t gapSec)
{
    RecorderCamera c;
    c.strId = id;
    c.strName = name;
    c.strStreamKey = "";
    c.i64FileSec = fileSec;
    const int64_t middle = fromSec + (toSec - fromSec) / 2;
    const int64_t gapEnd = std::min(toSec, middle + gapSec);
    auto fill = [&](int64_t from, int64_t to) {
        for (int64_t t = from; t < to; t += fileSec)
            c.files.push_back(FileOf(c, t, std::min(to, t + fileSec)));
    };
    fill(fromSec, middle);
    fill(gapEnd, toSec);
    return c;
}

uint32_t CRecorder::InsertTag(const std::string& id, int64_t timeSec, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return 0xFFFFFFFFu;
    RecordTagEntry t;
    t.uIndex = m_uNextTag++;
    t.i64TimeSec = timeSec;
    t.strName = name;
    it->second.tags.push_back(t);
    return t.uIndex;
}

bool CRecorder::ModifyTag(const std::string& id, uint32_t index, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return false;
    for (RecordTagEntry& t : it->second.tags)
        if (t.uIndex == index) {
            t.strName = name;
            return true;
        }
    return false;
}

bool CRecorder::DeleteTag(const std::string& id, uint32_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_cameras.find(id);
    if (it == m_cameras.end())
        return false;
    auto& tags = it->second.tags;
    auto t = std::find_if(tags.begin(), tags.end(), [&](const RecordTagEntry& x) { return x.uIndex == index; });
    if (t == tags.end())
        return false;
    tags.erase(t);
    return true;
}

} // namespace Site
