#pragma once

#include "logical/Database/PersonelSession.h"

#include <map>
#include <string>
#include <vector>

namespace Doorward {

// One person row of the person information file.
struct StaffInfoRecord {
    PersonelInfo Info;
    std::string CardNos;                                                  // the card numbers joined by ";"
    std::string OrgPath;                                                  // the organisation path, names joined by "/"
    std::vector<std::string> Fingerprints = std::vector<std::string>(10); // by finger 0 to 9
    std::vector<std::string> FingerCards = std::vector<std::string>(10);  // card number bound to each finger
};

// The parsed rows by their 1-based line number in the file.
using StaffRows = std::map<int, StaffInfoRecord>;

} // namespace Doorward
