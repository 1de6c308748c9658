/*
 * Makes the ring through a replaceable factory: MakeRingSound asks the one set by
 * SetRingSoundFactory and, when none is set, falls back to a QSound that loops endlessly.
 */
#include "ui/InterCom/VideoIntercom/RingSound.h"

#include <QSound>

namespace Doorward {
namespace {

class CQtRingSound : public IRingSound {
public:
    explicit CQtRingSound(const QString& file) : m_sound(file) { m_sound.setLoops(QSound::Infinite); }
    void Play() override { m_sound.play(); }
    void Stop() override { m_sound.stop(); }
    bool IsPlaying() const override { return !m_sound.isFinished(); }

private:
    QSound m_sound;
};

// Created on first use, so it is ready even for callers during static initialisation.
RingSoundFactory& Factory()
{
    static RingSoundFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<IRingSound> MakeRingSound(const QString& file)
{
    if (Factory())
        return Factory()(file);
    return std::make_unique<CQtRingSound>(file);
}

void SetRingSoundFactory(RingSoundFactory factory) { Factory() = std::move(factory); }

} // namespace Doorward
