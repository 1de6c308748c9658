#include "Rewinder/PlaybackClock.h"

#include "Site/Clock.h"

#include <algorithm>

namespace Rewinder {

void CPlaybackClock::SetFiles(std::vector<Span> files)
{
    std::sort(files.begin(), files.end(), [](const Span& a, const Span& b) { return a.i64BegMs < b.i64BegMs; });
    m_files = std::move(files);
}

int CPlaybackClock::Locate(int64_t ms, bool reverse, int64_t& at) const
{
    const int n = static_cast<int>(m_files.size());
    if (ms < m_files.front().i64BegMs) {
        at = m_files.front().i64BegMs;
        return 0;
    }
    if (ms >= m_files.back().i64EndMs) {
        at = m_files.back().i64EndMs;
        return n - 1;
    }
    for (int i = 0; i < n; ++i) {
        if (ms < m_files[i].i64BegMs) {
            // In the gap before file i: forward plays on from file i, reverse from the end
            // of the file before.
            if (reverse && i > 0) {
                at = m_files[i - 1].i64EndMs;
                return i - 1;
            }
            at = m_files[i].i64BegMs;
            return i;
        }
        if (ms < m_files[i].i64EndMs) {
            at = ms;
            return i;
        }
    }
    at = m_files.back().i64EndMs;
    return n - 1;
}

bool CPlaybackClock::Start(int64_t startMs, bool reverse, bool paused, std::vector<int>& reports)
{
    if (m_files.empty())
        return false;
    m_bReverse = reverse;
    m_iFile = Locate(startMs, reverse, m_i64Pos);
    m_iLevel = 0;
    m_bPlaying = true;
    m_bPause = paused;
    m_bFrame = false;
    Anchor();
    reports.push_back(1);
    reports.push_back(2);
    if (paused)
        reports.push_back(8);
    return true;
}

bool CPlaybackClock::Stop(std::vector<int>& reports)
{
    if (!m_bPlaying)
        return false;
    Advance(reports);
    if (!m_bPlaying)
        return true; // the end came first
    m_bPlaying = false;
    reports.push_back(5);
    return true;
}

void CPlaybackClock::Anchor()
{
    m_i64AnchorNow = m_pClock->NowMs();
    m_i64Remainder = 0;
}

int64_t CPlaybackClock::Scaled(int64_t elapsedMs) const
{
    if (m_iLevel >= 0)
        return elapsedMs << m_iLevel;
    return elapsedMs >> (-m_iLevel);
}

void CPlaybackClock::Advance(std::vector<int>& reports)
{
    if (!Running())
        return;
    const int64_t now = m_pClock->NowMs();
    int64_t elapsed = now - m_i64AnchorNow + m_i64Remainder;
    m_i64AnchorNow = now;
    if (elapsed <= 0) {
        m_i64Remainder = elapsed > 0 ? elapsed : 0;
        return;
    }
    const int64_t delta = Scaled(elapsed);
    // At slow levels keep the elapsed time that did not yet make a record millisecond.
    m_i64Remainder = m_iLevel < 0 ? elapsed - (delta << (-m_iLevel)) : 0;
    Move(delta, reports);
}

void CPlaybackClock::Move(int64_t delta, std::vector<int>& reports)
{
    const int n = static_cast<int>(m_files.size());
    while (m_bPlaying && delta > 0) {
        const Span& f = m_files[m_iFile];
        if (!m_bReverse) {
            if (m_i64Pos + delta < f.i64EndMs) {
                m_i64Pos += delta;
                return;
            }
            delta -= f.i64EndMs - m_i64Pos;
            if (m_iFile + 1 >= n) {
                m_i64Pos = f.i64EndMs;
                m_bPlaying = false;
                reports.push_back(6);
                return;
            }
            ++m_iFile;
            m_i64Pos = m_files[m_iFile].i64BegMs;
            reports.push_back(4);
        } else {
            if (m_i64Pos - delta > f.i64BegMs) {
                m_i64Pos -= delta;
                return;
            }
            delta -= m_i64Pos - f.i64BegMs;
            if (m_iFile == 0) {
                m_i64Pos = f.i64BegMs;
                m_bPlaying = false;
                reports.push_back(6);
                return;
            }
            --m_iFile;
            m_i64Pos = m_files[m_iFile].i64EndMs;
            reports.push_back(4);
        }
    }
}

bool CPlaybackClock::Live(std::vector<int>& reports)
{
    if (!m_bPlaying)
        return false;
    Advance(reports);
    return m_bPlaying;
}

bool CPlaybackClock::Pause(bool on, std::vector<int>& reports)
{
    if (!Live(reports))
        return false;
    if (on) {
        if (m_bPause)
            return true;
        m_bPause = true;
        reports.push_back(8);
    } else {
        if (!m_bPause && !m_bFrame)
            return true;
        m_bPause = false;
        m_bFrame = false;
        Anchor();
        reports.push_back(10);
    }
    return true;
}

bool CPlaybackClock::Frame(std::vector<int>& reports)
{
    if (!Live(reports))
        return false;
    if (!m_bFrame) {
        // Entering single-frame mode holds the picture where it stands.
        m_bFrame = true;
        m_bPause = false;
        reports.push_back(12);
        return true;
    }
    Move(kFrameMs, reports);
    if (m_bPlaying)
        reports.push_back(12);
    return true;
}

bool CPlaybackClock::Normal(std::vector<int>& reports)
{
    if (!Live(reports))
        return false;
    const bool wasHeld = m_bFrame || m_bPause;
    const bool speedChanged = m_iLevel != 0;
    m_bFrame = false;
    m_bPause = false;
    m_iLevel = 0;
    Anchor();
    if (speedChanged)
        reports.push_back(11);
    if (wasHeld || !speedChanged)
        reports.push_back(13);
    return true;
}

bool CPlaybackClock::Fast(std::vector<int>& reports)
{
    if (m_iLevel >= 4 || !Live(reports))
        return false;
    ++m_iLevel;
    Anchor();
    reports.push_back(11);
    return true;
}

bool CPlaybackClock::Slow(std::vector<int>& reports)
{
    if (m_iLevel <= -4 || !Live(reports))
        return false;
    --m_iLevel;
    Anchor();
    reports.push_back(11);
    return true;
}

bool CPlaybackClock::Seek(int64_t ms, std::vector<int>& reports)
{
    if (!Live(reports))
        return false;
    const int was = m_iFile;
    m_iFile = Locate(ms, m_bReverse, m_i64Pos);
    Anchor();
    if (m_iFile != was)
        reports.push_back(4);
    return true;
}

} // namespace Rewinder
