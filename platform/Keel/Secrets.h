#pragma once

#include <string>

// Per-installation secrets. They are settings, never constants in code: created once in the
// key file "doorward.keys" of the data folder (mode 0600) on first use, or taken from the
// environment (tests). None of them is ever logged.
namespace Keel {
namespace Secrets {

// Key of the module's SQLite files. Empty means plain (unkeyed) files.
// Environment override: DOORWARD_DB_KEY (set and empty selects plain files).
std::string GetDatabaseKey();

// 64-byte key of field encryption (AES-256-SIV). Environment override: DOORWARD_FIELD_KEY,
// 128 hex digits.
std::string GetFieldKey();

// Secret of the database copies in "maintain/"; empty by default (plain copies).
// Environment override: DOORWARD_MAINTAIN_SECRET.
std::string GetMaintainSecret();

} // namespace Secrets
} // namespace Keel
