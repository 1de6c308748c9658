#pragma once

namespace Doorward {

// How a save of a schedule editor ended; the tree beside an editor takes the editor's stored
// record into its row only after Saved.
enum class ScheduleSaveResult {
    Saved,
    NameEmpty,
    NameDuplicate,
    DateReversed, // a holiday starts after it ends
    DateOverlap,  // two holidays share a day
    NoWeekPlan,   // a template without a chosen, existing week plan
    AddFailed,    // the new record could not be stored
    ModifyFailed, // the record could not be changed
};

} // namespace Doorward
