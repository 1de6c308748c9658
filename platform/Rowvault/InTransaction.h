#pragma once

#include <functional>

namespace Rowvault {

class CSQLite3Conn;

// Runs body in one transaction of conn: begun first (a refused begin throws its error as a
// CSQlite3Error and body does not run), committed after (a failed commit throws its error),
// rolled back when body throws anything, which then goes on to the caller. Inside a
// transaction already open on conn, body joins it.
void InTransaction(CSQLite3Conn& conn, const std::function<void()>& body);

} // namespace Rowvault
