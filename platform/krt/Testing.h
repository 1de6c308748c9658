#pragma once

// Fault injection of the portable runtime. Only tests include this.
namespace krt {
namespace Testing {

enum class Op { OpenFile, WriteFile, ReadFile, MakeDir, GetCurExePath };

// The next count calls of op fail as the real call would (null handle or -1) without
// touching any file; 0 cancels.
void FailNext(Op op, int count = 1);
// Cancels every pending failure.
void ClearFaults();

} // namespace Testing
} // namespace krt
