#pragma once

#include <QString>

namespace Viewhub {

// Base of a module's database operation: the host's import of one database file. No virtual
// operations; never deleted through this base.
class CDBImportImplHelper {
protected:
    CDBImportImplHelper() = default;
    ~CDBImportImplHelper() = default;

    // Takes the file at path in as the module's database dbName: the file must be a database
    // whose Unit name is dbName and whose version is not newer than the current layout's.
    // Its copy, keyed with the maintenance secret, goes to "maintain/<dbName>", where the next
    // start-up check restores it. False with the reason in msg; nothing is written then.
    // Runs on the caller's thread.
    bool ImportSingleDB2x(QString& msg, const QString& path, const QString& dbName);
};

} // namespace Viewhub
