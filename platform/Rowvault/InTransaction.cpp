/*
 * Begin and Commit report failure by returning false, so their stored error is thrown here;
 * Rollback's result is ignored, letting body's exception through.
 */
#include "Rowvault/InTransaction.h"

#include "Rowvault/ConnAccess.h"

namespace Rowvault {

void InTransaction(CSQLite3Conn& conn, const std::function<void()>& body)
{
    if (!conn.Begin())
        throw detail::ConnAccess::LastError(conn);
    try {
        body();
    } catch (...) {
        conn.Rollback();
        throw;
    }
    if (!conn.Commit())
        throw detail::ConnAccess::LastError(conn);
}

} // namespace Rowvault
