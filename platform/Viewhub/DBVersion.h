#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Viewhub {

// A database version as its Unit table states it: four unsigned 16-bit numbers, the most
// significant first, compared part by part. The default is 0.0.0.0, which is not valid and
// stands for "unknown" (a file without a readable version).
class CDBVersion {
public:
    CDBVersion() = default;
    // "2.7.1.0". Empty pieces are dropped ("2..7.1.0" reads as 2.7.1.0); anything but exactly
    // four pieces gives 0.0.0.0; a piece that is not an unsigned 16-bit decimal number reads
    // as 0 ("2.x.1.0" is 2.0.1.0).
    explicit CDBVersion(const std::string& text);
    CDBVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t build);
    // The strict reading of a stored version text: true with out set only when the text is
    // exactly four unsigned 16-bit decimal numbers (empty pieces dropped as above). A text
    // that fails ("99999.0.0.0", "3.0", five parts, garbage) is no version this build knows;
    // callers refuse it as they refuse a newer file instead of taking it for 0.0.0.0.
    static bool Parse(const std::string& text, CDBVersion& out);

    bool IsValid() const;
    // "%d.%d.%d.%d".
    std::string ToString() const;

    uint16_t GetMajor() const { return m_parts[0]; }
    uint16_t GetMinor() const { return m_parts[1]; }
    uint16_t GetRevision() const { return m_parts[2]; }
    uint16_t GetBuild() const { return m_parts[3]; }

    bool operator==(const CDBVersion& other) const { return m_parts == other.m_parts; }
    bool operator!=(const CDBVersion& other) const { return m_parts != other.m_parts; }
    bool operator<(const CDBVersion& other) const { return m_parts < other.m_parts; }
    bool operator<=(const CDBVersion& other) const { return m_parts <= other.m_parts; }
    bool operator>(const CDBVersion& other) const { return m_parts > other.m_parts; }
    bool operator>=(const CDBVersion& other) const { return m_parts >= other.m_parts; }

private:
    std::array<uint16_t, 4> m_parts{{0, 0, 0, 0}};
};

} // namespace Viewhub
