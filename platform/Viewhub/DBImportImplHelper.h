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
    // whose Unit name is dbName, whose version is one this build knows and not newer than the
    // current layout's, and whose coded values decode under this installation's field key.
    // A clean copy (a fresh file of the schema holding its declared tables' rows by column
    // name, never its triggers, views or unknown objects), keyed with the maintenance secret or
    // else the installation's key and readable by its owner only, goes to "maintain/<dbName>",
    // where the next start-up check restores it. False with the reason in msg (and in
    // LastImportMessage); nothing is written then. Runs on the caller's thread.
    bool ImportSingleDB2x(QString& msg, const QString& path, const QString& dbName);

public:
    // The reason of the last refused import of this process ("" after one that was taken),
    // for the host to show.
    static QString LastImportMessage();
};

} // namespace Viewhub
