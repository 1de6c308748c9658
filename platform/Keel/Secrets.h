#pragma once

#include <string>

// Per-installation secrets. They are settings, never constants in code: created once in the
// key file "doorward.keys" of the data folder (mode 0600) on first use, or taken from the
// environment (tests). None of them is ever logged.
//
// A key file that exists but cannot be used (empty, a folder, a line that is not one of its
// settings, readable by others, removed or changed while the module runs) never reads as
// "no key": every operation below then fails with a reason that names the file (and the line).
// Plain, unkeyed database files are used only when a setting asks for them: "db=none" in the
// key file, or DOORWARD_DB_KEY set and empty.
//
// Key file lines: "db=" 64 hex digits (or "none"), "field=" 128 hex digits, "maintain=" the
// secret of the copies in "maintain/" (may be empty), optionally "usblogin=" the login password
// of the USB smart-card issuers (their factory password when absent); blank lines and lines starting with "#"
// are allowed.
namespace Keel {
namespace Secrets {

// The key file's path in the current data folder.
std::string KeyFilePath();

// Removes the temporary files ("doorward.keys." and six characters) that a start killed while
// it wrote a fresh key file left in the current data folder. Only for the holder of the data
// folder: no other start is writing one then. The number removed.
int RemoveKeyFileLeftovers();

// Reads (or, in a folder that has none, creates) the key file and checks it: true when the
// installation's keys can be used, else false with the reason, which names the file and what to
// do. The environment overrides count as usable keys.
bool CheckKeys(std::string& reason);

// True when the key file still holds the keys handed out (or none were taken from it): a
// cheap look at the file (no read unless it changed), for writers before they code anything.
// False with the reason when it was removed, changed or damaged.
bool KeysStillHeld(std::string& reason);

// Key of the module's SQLite files, in the form the engine takes: a key file's key as the raw
// 256-bit key "x'<64 hex digits>'" (the engine uses it as it is, with no passphrase
// stretching). Empty with true means plain files, chosen by a setting.
// Environment override: DOORWARD_DB_KEY, taken as it is (set and empty selects plain files).
bool DatabaseKey(std::string& key, std::string& reason);

// The earlier form of a key file's database key (its hex text taken as a passphrase), for
// moving files keyed that way to the raw key. False when there is none (environment key,
// plain setting, unusable key file).
bool LegacyDatabaseKey(std::string& key);

// 64-byte key of field encryption (AES-256-SIV). Environment override: DOORWARD_FIELD_KEY,
// 128 hex digits. Empty when unavailable (coding then fails); the reason is logged once.
std::string GetFieldKey();

// Secret of the database copies in "maintain/"; empty by default (plain copies).
// Environment override: DOORWARD_MAINTAIN_SECRET.
std::string GetMaintainSecret();

// Login password of the USB smart-card issuers: the key file's "usblogin=" line, else the
// issuers' factory password. Environment override: DOORWARD_USB_LOGIN_PASSWORD.
std::string GetUsbLoginPassword();

} // namespace Secrets
} // namespace Keel
