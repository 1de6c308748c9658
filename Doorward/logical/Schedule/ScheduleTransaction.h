#pragma once

#include "logical/StoreTransaction.h"

#include <optional>

namespace Doorward {

// One change of the schedule tables as one store transaction (CStoreTransaction) begun late:
// either every statement of the change is kept or none is. Leaving the scope without a
// successful Commit rolls the whole change back.
//
// Between Begin and the end the connection's lock is held, so the caller takes no manager
// lock in that span.
class CScheduleTransaction {
public:
    CScheduleTransaction() = default;
    ~CScheduleTransaction();
    CScheduleTransaction(const CScheduleTransaction&) = delete;
    CScheduleTransaction& operator=(const CScheduleTransaction&) = delete;

    bool Begin();
    // True when the statement this thread ran last changed exactly one row; an update or a
    // delete of a record that has no row then fails the change instead of passing unnoticed.
    bool ChangedOneRow();
    // True once everything is kept; false when a statement failed or the commit failed, and
    // then nothing is kept.
    bool Commit();

private:
    std::optional<CStoreTransaction> m_tx;
    bool m_bOpen = false;
};

} // namespace Doorward
