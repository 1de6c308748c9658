#pragma once

#include <string>

namespace Schemalift {

// Merge of a left-over intercom database into the access-control database: the rows of the
// intercom log tables that both files have are added to the target, all in one transaction,
// so that a failed merge leaves the target as it was and can simply be tried again.
class CVideoIntercomUpdate {
public:
    CVideoIntercomUpdate() = default;

    // The translated word "Community" in 8-bit text: the name of any organisation the merge
    // has to create. (The log tables merged so far need none.)
    void SetCommunityTranslation(const std::string& word8bit) { m_community = word8bit; }
    // True when the merge ran to its end; the source is not touched either way.
    bool ImportVideoIntercomDB(const std::string& source, const std::string& target);

private:
    std::string m_community;
};

} // namespace Schemalift
