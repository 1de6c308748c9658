#pragma once

#include "Keel/Singleton.h"
#include "Swipedesk/Swipedesk.h"

namespace Doorward {

// The desktop ID-card reader's settings (ParamsConfig type 8): the reader model and, for the
// model that compares the card's fingerprint, the verification with its time-out and level.
// The members are read directly by the ID-card reading of the person pages.
class CIDCardReadMgr {
    friend class Keel::CSingleton<CIDCardReadMgr>;

public:
    static constexpr int kParamsType = 8;

    void Init();
    bool SetCollectDevConfig(bool fingerVerify, Swipedesk::IdentificationReaderType readerType, int contrastTimeout,
                             int contrastLevel);
    // The settings as the card-reader library takes them.
    void FillReaderInfo(Swipedesk::struCardReaderInfo& info) const;

    bool m_bHasConfig = false;
    bool m_bFingerVerify = false;
    int m_iContrastTimeout = 10;
    int m_iContrastLevel = 3;
    Swipedesk::IdentificationReaderType m_eReaderType = Swipedesk::IDReaderUV;

private:
    CIDCardReadMgr();
};

} // namespace Doorward
