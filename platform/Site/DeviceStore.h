#pragma once

#include "Site/Site.h"

#include <set>
#include <string>

namespace Site {

// What a simulated device keeps across a power cut, as a real one keeps it in its flash: its
// cards with their fingers and faces, schedules, plans, holidays and templates, the states set
// on its doors and outputs, its door rules and parameters (advanced state, floor relays and
// first cards among them) and its card-issue mode. One file per device, written whole to a
// temporary file that is then renamed over the old one, so a kill at any point leaves the old
// state or the new one; a check at its end tells a whole file from a damaged one.
namespace DeviceStore {

// The file of the device in the data folder.
std::string FileOf(const std::string& folder, const std::string& guid);
// Writes the state, which holds the device's journal records up to the number journaled;
// false with the reason. The first write of a device's file notes it in the folder's list of
// device files written once ("site-state-files").
bool Save(const std::string& path, const AccessState& state, uint64_t journaled, std::string& reason);
// The paths of the folder's device files that were written once, present or not (the list,
// brought up to date with the files the folder holds).
std::set<std::string> WrittenFiles(const std::string& folder);
// Reads the state and the number of the last journal record it holds (0 in a file kept before
// the journal); false with the reason when the file is missing, damaged or of another format
// (state is then left empty).
bool Load(const std::string& path, AccessState& state, uint64_t& journaled, std::string& reason);

// The device's journal beside its file: a record of each download document the device took
// since the file was last written, each appended whole with its length and a check before the
// device answered the document, numbered on from the records before it.
std::string JournalOf(const std::string& path);
// Appends the record of the edit numbered number: what the entries it touched hold now in
// state. False with the reason.
bool AppendJournal(const std::string& journal, uint64_t number, const AccessState& state, const AccessTouch& touch,
                   int64_t& bytes, std::string& reason);
// Empties the journal once the state file holds its records; false with the reason.
bool ClearJournal(const std::string& journal, std::string& reason);
// What a replay found.
struct JournalRead {
    int replayed = 0;          // records replayed
    uint64_t last = 0;         // the number of the last record that read
    int64_t whole = 0;         // the bytes of the records that read
    int64_t dropped = 0;       // the bytes after them: a record cut short or damaged, and what follows
    uint64_t firstLeftOut = 0; // with dropped bytes: the number the first record left out has
    std::string cutFailure;    // with dropped bytes: why they could not be cut off; empty when cut
};
// Replays the records numbered past `after` onto state, in order (an older record is already
// in the state file: a kill came between its write and the journal emptied). The records end at
// the first one that is cut short or fails its check (a write a kill cut short, or damage); it
// and what follows are cut off the file, so that the next records follow the ones that read (when
// that cut fails, read says why; the records before stay applied). A missing journal is an empty
// one; false with the reason when it cannot be read (nothing is applied then).
bool ReplayJournal(const std::string& journal, uint64_t after, AccessState& state, JournalRead& read,
                   std::string& reason);

namespace Testing {
// A disk that takes no more writes, for tests: while error is not 0, every write of the device
// files (a journal record appended, a journal emptied or cut, a state file and the folder's list
// of them written) fails with that error number and touches no file; 0 ends it.
void FailWrites(int error);
} // namespace Testing

} // namespace DeviceStore
} // namespace Site
