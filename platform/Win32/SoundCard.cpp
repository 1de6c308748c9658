#include "Win32/SoundCard.h"

#include <algorithm>
#include <mutex>

namespace Win32 {

namespace {

std::mutex g_mutex;
std::unique_ptr<ISoundCard>& Card()
{
    static std::unique_ptr<ISoundCard> card(new CSimulatedSoundCard());
    return card;
}

} // namespace

bool CSimulatedSoundCard::GetLevel(AudioSide side, float& level)
{
    const Device& d = Of(side);
    if (!d.present || d.failCalls)
        return false;
    level = d.level;
    return true;
}

bool CSimulatedSoundCard::SetLevel(AudioSide side, float level)
{
    Device& d = Of(side);
    if (!d.present || d.failCalls || level < 0.0f || level > 1.0f)
        return false;
    d.level = level;
    return true;
}

bool CSimulatedSoundCard::GetMute(AudioSide side, bool& mute)
{
    const Device& d = Of(side);
    if (!d.present || d.failCalls)
        return false;
    mute = d.mute;
    return true;
}

void SetSoundCard(std::unique_ptr<ISoundCard> card)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Card() = card ? std::move(card) : std::unique_ptr<ISoundCard>(new CSimulatedSoundCard());
}

ISoundCard& SoundCard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return *Card();
}

CSimulatedSoundCard* SimulatedSoundCard()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return dynamic_cast<CSimulatedSoundCard*>(Card().get());
}

} // namespace Win32
