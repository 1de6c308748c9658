#pragma once

#include "Keel/Singleton.h"
#include "Quillon/Quillon.h"

#include <QString>

namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

// The service through which the video-intercom code reaches intercom devices.
class CVideoIntercomSDK : public Keel::CSingleton<CVideoIntercomSDK> {
    friend class Keel::CSingleton<CVideoIntercomSDK>;

public:
    // Writes a call number "a-b-c-r" into the command: the three location numbers, then floor
    // r / 100 and room r % 100. An empty text is valid and writes nothing (calls to a person's
    // own device carry none). False, with nothing written, for any other text that is not four
    // decimal numbers each fitting its 16-bit field.
    bool ParseCallNumber(const QString& callNumber, QUIL_VIDEO_CALL_RECORD& command) const;

    // The host's device manager; null until the host has handed it over, so every user tests it.
    orvane::IAbstractZebDeviceManager* GetDeviceManager();

private:
    CVideoIntercomSDK();
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
};

} // namespace Doorward
