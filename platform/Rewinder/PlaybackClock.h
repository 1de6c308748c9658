#pragma once

#include <cstdint>
#include <vector>

namespace Site {
class IClock;
}

namespace Rewinder {

// Where a playback stands in a camera's recordings, moved on by the site's clock at the
// speed level's rate (factor 2 to the level, -4 .. 4), forwards or backwards. It plays
// across the files in order, skipping the gaps between them. Each call returns the report
// kinds it raised: 1 and 2 on a start, 4 on entering another file, 5 on a stop, 6 when the
// last (or in reverse the first) file ends, 8 paused, 10 resumed, 11 speed changed,
// 12 single frame, 13 playing again. Not thread-safe: its owner holds the lock.
class CPlaybackClock {
public:
    struct Span {
        int64_t i64BegMs;
        int64_t i64EndMs;
    };
    static constexpr int kFrameMs = 40; // 25 frames per record second

    explicit CPlaybackClock(const Site::IClock* clock) : m_pClock(clock) {}

    void SetFiles(std::vector<Span> files);
    // False (no reports) when there is nothing to play. A start before the first file plays
    // from its start, in a gap from the file after it, beyond the last file from its end.
    bool Start(int64_t startMs, bool reverse, bool paused, std::vector<int>& reports);
    bool Stop(std::vector<int>& reports);
    bool Pause(bool on, std::vector<int>& reports);
    bool Frame(std::vector<int>& reports);
    bool Normal(std::vector<int>& reports);
    bool Fast(std::vector<int>& reports);
    bool Slow(std::vector<int>& reports);
    bool Seek(int64_t ms, std::vector<int>& reports);
    // Brings the position up to the clock's now.
    void Advance(std::vector<int>& reports);

    int64_t PositionMs() const { return m_i64Pos; }
    int CurrentFile() const { return m_iFile; }
    int Speed() const { return m_iLevel; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsReverse() const { return m_bReverse; }
    bool IsPause() const { return m_bPause; }
    bool IsFrame() const { return m_bFrame; }

private:
    bool Running() const { return m_bPlaying && !m_bPause && !m_bFrame; }
    // Brings the position up to now; false when nothing plays (any more).
    bool Live(std::vector<int>& reports);
    void Anchor();
    int64_t Scaled(int64_t elapsedMs) const;
    // Moves the position by delta record ms in the playing direction, across files.
    void Move(int64_t delta, std::vector<int>& reports);
    int Locate(int64_t ms, bool reverse, int64_t& at) const;

    const Site::IClock* m_pClock;
    std::vector<Span> m_files;
    int64_t m_i64Pos = 0;
    int64_t m_i64AnchorNow = 0;
    int64_t m_i64Remainder = 0; // elapsed ms not yet turned into record ms at slow speeds
    int m_iFile = -1;
    int m_iLevel = 0;
    bool m_bPlaying = false;
    bool m_bReverse = false;
    bool m_bPause = false;
    bool m_bFrame = false;
};

} // namespace Rewinder
