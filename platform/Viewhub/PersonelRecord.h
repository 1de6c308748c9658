#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// One person as the host receives it. The lists leave PersonelPost empty; only the lookups of
// a single person fill it.
struct PersonelRecord {
    std::string PersonelID;
    std::string PersonelName;
    std::string PersonelOrgID;
    std::string PersonelCode;
    int PersonelGender = 0;
    std::string PersonelBirthDate;
    int Credentials = 0;
    std::string CredentialsNo;
    int Education = 0;
    std::string Country;
    std::string City;
    std::string PersonelPhone;
    std::string PersonelEmail;
    std::string HomeAddress;
    int64_t HiredStartDate = 0;
    bool JoinAttendance = false;
    bool OrgnizationShift = false;
    std::string PersonelPost;
};

} // namespace orvane
