#pragma once

#include <memory>

// The one sound-card interface under the Windows audio calls of this layer: the default
// playback (speaker) and recording (microphone) device, each with a scalar level 0..1 and a
// mute flag. Two back ends: a simulated card (the default, for tests) and the desktop's
// PulseAudio server (default sink and source), chosen with SetSoundCard.
namespace Win32 {

enum class AudioSide { kSpeaker, kMicrophone };

class ISoundCard {
public:
    virtual ~ISoundCard() {}
    // False when the side's default device is missing.
    virtual bool HasDevice(AudioSide side) = 0;
    virtual bool IsActive(AudioSide side) = 0;
    virtual bool GetLevel(AudioSide side, float& level) = 0;
    virtual bool SetLevel(AudioSide side, float level) = 0;
    virtual bool GetMute(AudioSide side, bool& mute) = 0;
};

// A simulated card: both devices present, active, level 0.5, not muted.
class CSimulatedSoundCard : public ISoundCard {
public:
    struct Device {
        bool present = true;
        bool active = true;
        float level = 0.5f;
        bool mute = false;
        bool failCalls = false; // every level and mute call fails
    };
    bool HasDevice(AudioSide side) override { return Of(side).present; }
    bool IsActive(AudioSide side) override { return Of(side).present && Of(side).active; }
    bool GetLevel(AudioSide side, float& level) override;
    bool SetLevel(AudioSide side, float level) override;
    bool GetMute(AudioSide side, bool& mute) override;
    Device& Of(AudioSide side) { return side == AudioSide::kSpeaker ? m_speaker : m_microphone; }

private:
    Device m_speaker;
    Device m_microphone;
};

// PulseAudio's default sink and source (PipeWire desktops serve the same interface). Null when
// no server answers.
std::unique_ptr<ISoundCard> CreatePulseSoundCard();

// The card the Windows audio calls use; the simulated one until another is set. Set null to
// return to a fresh simulated card.
void SetSoundCard(std::unique_ptr<ISoundCard> card);
ISoundCard& SoundCard();
// The simulated card, or null while another back end is set.
CSimulatedSoundCard* SimulatedSoundCard();

} // namespace Win32
