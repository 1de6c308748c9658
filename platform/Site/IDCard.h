#pragma once

#include <cstdint>
#include <string>

namespace Site {

// An identity card to hold to the desk's ID-card reader, and the record the reader makes of
// it: a text area of fixed-width UTF-16LE fields padded with blanks (a resident's or a
// foreigner's layout), then the encoded photo and the fingerprint block.
struct IDCard {
    enum Layout { Resident, Foreigner };
    Layout layout = Resident;
    int certificateType = 0;
    std::u16string name;
    char sex = '1';                 // '1' male, '2' female
    std::string birth = "19900101"; // eight digits, year, month, day
    std::u16string address;         // resident layout only
    std::string number;             // 18 characters (resident) or 15 (foreigner)
    std::u16string englishName;     // foreigner layout only
    std::string nationality;        // three letters, foreigner layout only
    // The permit number of the residence permits and its "J" marker (resident layout).
    std::string permitNumber;
    bool permitMarker = false;
    std::string photo;  // encoded photo bytes, at most what the record holds
    std::string finger; // the card's fingerprint block, after the photo
};

// The reader's 2,356-byte record of the card; photo and fingerprint bytes beyond the
// record's data area are cut.
std::string MakeIDCardRecord(const IDCard& card);

} // namespace Site
