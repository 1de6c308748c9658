#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// One row of ParamsConfig: a module setting as text, addressed by (ParamsType, DeviceGUID).
// Kinds in use: 1 card issuer, 2 fingerprint reader, 6 reader authentication modes,
// 7 card-collection device, 8 ID-card reader, 9 switches of the advanced functions.
struct ParamsConfigInfo {
    int32_t ParamsType = 0;
    std::string ParamsContent;
    std::string DeviceGUID; // empty for settings that belong to no device
};

// The module-parameter table. Rows are never deleted; an owner reads first and then either
// changes its row or adds one, since adding does not look for an existing row.
namespace ParamsConfigSession {

bool AddParamsConfig(const ParamsConfigInfo& row);
// Every row for an empty device GUID, else the device's rows; appended to rows (not cleared
// first). True when the query ran, also with no row; on failure nothing is appended.
bool QueryParamsConfig(std::vector<ParamsConfigInfo>& rows, const std::string& deviceGuid);
// Sets the content of the rows of the record's (ParamsType, DeviceGUID); true when the
// statement ran, also when no row matched.
bool ModifyParamsContent(const ParamsConfigInfo& row);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ParamsConfigSession
} // namespace Doorward
