#include "Viewhub/DBVersion.h"

#include <vector>

namespace Viewhub {

namespace {

// False for anything but 1 to 5 decimal digits with a value up to 65535.
bool ParsePart(const std::string& piece, uint16_t& out)
{
    out = 0;
    if (piece.empty() || piece.size() > 5)
        return false;
    uint32_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0xFFFF)
        return false;
    out = static_cast<uint16_t>(value);
    return true;
}

std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c != '.') {
            piece += c;
        } else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

} // namespace

CDBVersion::CDBVersion(const std::string& text)
{
    const std::vector<std::string> pieces = Pieces(text);
    if (pieces.size() != 4)
        return;
    for (size_t i = 0; i < 4; ++i)
        ParsePart(pieces[i], m_parts[i]);
}

bool CDBVersion::Parse(const std::string& text, CDBVersion& out)
{
    out = CDBVersion();
    const std::vector<std::string> pieces = Pieces(text);
    if (pieces.size() != 4)
        return false;
    CDBVersion parsed;
    for (size_t i = 0; i < 4; ++i) {
        if (!ParsePart(pieces[i], parsed.m_parts[i]))
            return false;
    }
    out = parsed;
    return true;
}

CDBVersion::CDBVersion(uint16_t major, uint16_t minor, uint16_t revision, uint16_t build)
    : m_parts{{major, minor, revision, build}}
{
}

bool CDBVersion::IsValid() const
{
    return m_parts[0] != 0 || m_parts[1] != 0 || m_parts[2] != 0 || m_parts[3] != 0;
}

std::string CDBVersion::ToString() const
{
    return std::to_string(m_parts[0]) + "." + std::to_string(m_parts[1]) + "." + std::to_string(m_parts[2]) + "." +
           std::to_string(m_parts[3]);
}

} // namespace Viewhub
