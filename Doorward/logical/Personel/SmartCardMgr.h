#pragma once

#include "Keel/Singleton.h"

#include <cstdint>
#include <string>

namespace Swipedesk {
// The identity-card reader models belong to the enrolment-reader library, which gives the
// values their names; the settings only store the number.
enum IdentificationReaderType : int32_t;
} // namespace Swipedesk

namespace Doorward {

// What is collected with a smart card.
enum CardMode : int32_t {
    CardAndFinger = 0,
    CardAndIdentification = 1,
    CardAndFingerAndIdentification = 2,
};
// Models of the desktop enrolment devices; only the numbers are kept here.
enum CardSenderType : int32_t {};
enum FingerReaderType : int32_t {};

// The operator's choice of enrolment devices for collecting smart-card data: one ParamsConfig
// row of kind 7 whose content is "mode|sender|finger|idReader". Created and read (Init) at
// start-up, and used on the GUI thread only, so it takes no lock.
class CSmartCardMgr {
    friend class Keel::CSingleton<CSmartCardMgr>;

public:
    static constexpr int32_t kParamsType = 7;
    static constexpr int32_t kDefaultCardSender = 2;
    // No row read yet: the first finger-reader model the pages offer.
    static constexpr int32_t kDefaultFingerReader = 4;
    static constexpr int32_t kDefaultIdReader = 6;

    // Reads the stored row; a failed read or no row keeps the defaults.
    void Init();
    // Stores a new choice: changes the row when one exists, else adds it. On failure the
    // previous values stay.
    bool SetCollectDevConfig(CardMode mode, CardSenderType sender, FingerReaderType finger,
                             Swipedesk::IdentificationReaderType idReader);

    CardMode GetCardMode() const { return m_eCardMode; }
    CardSenderType GetCardSenderType() const { return m_eCardSender; }
    FingerReaderType GetFingerReaderType() const { return m_eFingerReader; }
    Swipedesk::IdentificationReaderType GetIdentificationReaderType() const { return m_eIdReader; }

private:
    CSmartCardMgr();
    ~CSmartCardMgr() = default;
    CSmartCardMgr(const CSmartCardMgr&) = delete;
    CSmartCardMgr& operator=(const CSmartCardMgr&) = delete;

    bool m_bStored = false;
    CardMode m_eCardMode = CardAndFinger;
    CardSenderType m_eCardSender = static_cast<CardSenderType>(kDefaultCardSender);
    FingerReaderType m_eFingerReader = static_cast<FingerReaderType>(kDefaultFingerReader);
    Swipedesk::IdentificationReaderType m_eIdReader =
        static_cast<Swipedesk::IdentificationReaderType>(kDefaultIdReader);
};

} // namespace Doorward
