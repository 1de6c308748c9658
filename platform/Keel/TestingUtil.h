#pragma once

#include <string>

// Test hooks of the foundation layer's utilities. Only tests and the stand-in host use them.
namespace Keel {
namespace Testing {

// Points the executable folder at a test's own folder; an empty text restores the lookup.
void SetExeDir(const std::string& dir);

// From now on CreateGuid returns prefix followed by 1, 2, 3 ..., the number zero-padded so
// that the text has 36 characters (no padding when the prefix leaves no room).
// "00000000-0000-0000-0000-" gives "00000000-0000-0000-0000-000000000001" first.
void SetGuidSequence(const std::string& prefix);
// Back to random identifiers.
void ClearGuidSequence();

// The next count calls fail (return false and change nothing); 0 cancels.
void FailNextDeleteDir(int count = 1);
void FailNextEncode(int count = 1);
void FailNextDecode(int count = 1);

// Clears every hook above: random identifiers, no pending failures, normal folder lookup.
void ResetUtilHooks();

} // namespace Testing
} // namespace Keel
