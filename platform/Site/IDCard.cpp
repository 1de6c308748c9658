#include "Site/IDCard.h"

#include <algorithm>
#include <cstring>

namespace Site {
namespace {

constexpr size_t kRecordSize = 2356;
constexpr size_t kTextAt = 12;
constexpr size_t kTextSize = 256;
constexpr size_t kDataAt = 268;
constexpr size_t kDataSize = kRecordSize - kDataAt;

void Put16(std::string& record, size_t at, uint16_t value)
{
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>(value >> 8);
}

// A field of width characters at a record offset, padded with blanks as the cards are.
void PutField(std::string& record, size_t at, size_t width, const std::u16string& text)
{
    for (size_t i = 0; i < width; ++i)
        Put16(record, at + 2 * i, i < text.size() ? static_cast<uint16_t>(text[i]) : u' ');
}

void PutAscii(std::string& record, size_t at, size_t width, const std::string& text)
{
    std::u16string wide(text.begin(), text.end());
    PutField(record, at, width, wide);
}

} // namespace

std::string MakeIDCardRecord(const IDCard& card)
{
    std::string record(kRecordSize, '\0');
    record[0] = static_cast<char>(kRecordSize & 0xFF);
    record[1] = static_cast<char>(kRecordSize >> 8);
    record[10] = static_cast<char>(card.certificateType);
    if (card.layout == IDCard::Resident) {
        PutField(record, 12, 15, card.name);
        PutAscii(record, 42, 1, std::string(1, card.sex));
        PutAscii(record, 48, 8, card.birth);
        PutField(record, 64, 35, card.address);
        PutAscii(record, 134, 18, card.number);
        if (!card.permitNumber.empty())
            PutAscii(record, 232, 9, card.permitNumber);
        if (card.permitMarker)
            PutAscii(record, 260, 1, "J");
    } else {
        PutField(record, 12, 60, card.englishName);
        PutAscii(record, 132, 1, std::string(1, card.sex));
        PutAscii(record, 134, 15, card.number);
        PutAscii(record, 164, 3, card.nationality);
        PutField(record, 170, 15, card.name);
        PutAscii(record, 232, 8, card.birth);
    }
    const size_t photo = std::min(card.photo.size(), kDataSize);
    const size_t finger = std::min(card.finger.size(), kDataSize - photo);
    std::memcpy(&record[kDataAt], card.photo.data(), photo);
    std::memcpy(&record[kDataAt + photo], card.finger.data(), finger);
    Put16(record, 4, static_cast<uint16_t>(kTextSize));
    Put16(record, 6, static_cast<uint16_t>(photo));
    Put16(record, 8, static_cast<uint16_t>(finger));
    return record;
}

} // namespace Site
