#include "Win32/SoundCard.h"

#include <pulse/pulseaudio.h>

#include <cmath>

namespace Win32 {

namespace {

// One threaded main loop and context per card; every request waits for its answer.
class CPulseSoundCard : public ISoundCard {
public:
    ~CPulseSoundCard() override
    {
        if (m_loop)
            pa_threaded_mainloop_stop(m_loop);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
    }

    bool Connect()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Doorward intercom volume");
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &CPulseSoundCard::OnState, this);
        // No autospawn: a desktop without a server has no card.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            pa_threaded_mainloop_unlock(m_loop);
            return false;
        }
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state)) {
                pa_threaded_mainloop_unlock(m_loop);
                return false;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return true;
    }

    bool HasDevice(AudioSide side) override
    {
        Info info;
        return Read(side, info);
    }
    bool IsActive(AudioSide side) override
    {
        Info info;
        return Read(side, info) && !info.suspended;
    }
    bool GetLevel(AudioSide side, float& level) override
    {
        Info info;
        if (!Read(side, info))
            return false;
        level = static_cast<float>(pa_sw_volume_to_linear(pa_cvolume_avg(&info.volume)));
        return true;
    }
    bool SetLevel(AudioSide side, float level) override
    {
        Info info;
        if (level < 0.0f || level > 1.0f || !Read(side, info))
            return false;
        pa_cvolume volume;
        pa_cvolume_set(&volume, info.volume.channels, pa_sw_volume_from_linear(level));
        pa_threaded_mainloop_lock(m_loop);
        m_bDone = false;
        m_bOk = false;
        pa_operation* op = side == AudioSide::kSpeaker
                               ? pa_context_set_sink_volume_by_name(m_context, "@DEFAULT_SINK@", &volume,
                                                                    &CPulseSoundCard::OnSuccess, this)
                               : pa_context_set_source_volume_by_name(m_context, "@DEFAULT_SOURCE@", &volume,
                                                                      &CPulseSoundCard::OnSuccess, this);
        const bool ok = Wait(op);
        pa_threaded_mainloop_unlock(m_loop);
        return ok && m_bOk;
    }
    bool GetMute(AudioSide side, bool& mute) override
    {
        Info info;
        if (!Read(side, info))
            return false;
        mute = info.mute;
        return true;
    }

private:
    struct Info {
        bool found = false;
        pa_cvolume volume{};
        bool mute = false;
        bool suspended = false;
    };

    static void OnState(pa_context*, void* user)
    {
        pa_threaded_mainloop_signal(static_cast<CPulseSoundCard*>(user)->m_loop, 0);
    }
    static void OnSuccess(pa_context*, int success, void* user)
    {
        auto* self = static_cast<CPulseSoundCard*>(user);
        self->m_bOk = success != 0;
        self->m_bDone = true;
        pa_threaded_mainloop_signal(self->m_loop, 0);
    }
    static void OnSink(pa_context*, const pa_sink_info* info, int eol, void* user)
    {
        auto* self = static_cast<CPulseSoundCard*>(user);
        if (eol == 0 && info) {
            self->m_info.found = true;
            self->m_info.volume = info->volume;
            self->m_info.mute = info->mute != 0;
            self->m_info.suspended = info->state == PA_SINK_SUSPENDED;
        }
        if (eol != 0) {
            self->m_bDone = true;
            pa_threaded_mainloop_signal(self->m_loop, 0);
        }
    }
    static void OnSource(pa_context*, const pa_source_info* info, int eol, void* user)
    {
        auto* self = static_cast<CPulseSoundCard*>(user);
        if (eol == 0 && info) {
            self->m_info.found = true;
            self->m_info.volume = info->volume;
            self->m_info.mute = info->mute != 0;
            self->m_info.suspended = info->state == PA_SOURCE_SUSPENDED;
        }
        if (eol != 0) {
            self->m_bDone = true;
            pa_threaded_mainloop_signal(self->m_loop, 0);
        }
    }

    // With the loop locked: waits for the operation's callback.
    bool Wait(pa_operation* op)
    {
        if (!op)
            return false;
        while (!m_bDone && pa_operation_get_state(op) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(m_loop);
        pa_operation_unref(op);
        return m_bDone;
    }

    bool Read(AudioSide side, Info& out)
    {
        pa_threaded_mainloop_lock(m_loop);
        m_info = Info();
        m_bDone = false;
        pa_operation* op =
            side == AudioSide::kSpeaker
                ? pa_context_get_sink_info_by_name(m_context, "@DEFAULT_SINK@", &CPulseSoundCard::OnSink, this)
                : pa_context_get_source_info_by_name(m_context, "@DEFAULT_SOURCE@", &CPulseSoundCard::OnSource, this);
        const bool ok = Wait(op);
        out = m_info;
        pa_threaded_mainloop_unlock(m_loop);
        return ok && out.found;
    }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    Info m_info;
    bool m_bDone = false;
    bool m_bOk = false;
};

} // namespace

std::unique_ptr<ISoundCard> CreatePulseSoundCard()
{
    std::unique_ptr<CPulseSoundCard> card(new CPulseSoundCard());
    if (!card->Connect())
        return nullptr;
    return card;
}

} // namespace Win32
