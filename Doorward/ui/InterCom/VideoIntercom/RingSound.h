#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Doorward {

// The looping ring of the call window. QSound by default; tests put a recorder in.
class IRingSound {
public:
    virtual ~IRingSound() = default;
    virtual void Play() = 0; // loops until Stop
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

using RingSoundFactory = std::function<std::unique_ptr<IRingSound>(const QString& file)>;
std::unique_ptr<IRingSound> MakeRingSound(const QString& file);
// Null: back to QSound.
void SetRingSoundFactory(RingSoundFactory factory);

} // namespace Doorward
