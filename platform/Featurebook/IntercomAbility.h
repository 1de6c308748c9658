#pragma once

#include <cstdint>
#include <string>

// The intercom records of the capability library, held in the host's capability block of a
// device. Both are built from a capability document text (an empty text gives the record of a
// device that offers nothing) and filled by the host from what the device reports.
namespace Featurebook {

// An indoor station's notice videos: whether it takes them, and the largest in bytes.
struct IntercomNoticeVideoAbility {
    explicit IntercomNoticeVideoAbility(const std::string& text = std::string()) { (void)text; }
    bool bSupport = false;
    uint64_t dwMaxVideoSize = 0;
};

// A video-intercom device's own abilities; the two flags at its head both set: the device
// switches a card-issuing mode (cards swiped at it are reported, not checked).
struct VideoIntercomCapAbility {
    explicit VideoIntercomCapAbility(const std::string& text = std::string()) { (void)text; }
    bool bSupportCardIssue = false;
    bool bSupportCardIssueSwitch = false;
    bool SupportsCardIssueMode() const { return bSupportCardIssue && bSupportCardIssueSwitch; }
};

} // namespace Featurebook
