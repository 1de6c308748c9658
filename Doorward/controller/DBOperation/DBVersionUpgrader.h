#pragma once

#include "logical/Database/DBVersion.h"

#include "Keel/Singleton.h"

#include <cstdint>
#include <set>
#include <string>

namespace Doorward {

// The data migrations that some version steps of the access-control database need after the
// start-up check has brought the file to the current layout. Each is known by the version of
// its test: "2.6.1.1" builds the card download states from the access groups, "2.6.2.0" turns
// the groups' download states from bit values into ordinal values, "2.7.0.3" numbers the
// organisations and their persons.
//
// A test passes on the version the file had before the check, or when an earlier start-up
// left the migration pending: the tests that pass are stored in the database ("Unit" row
// "PendingMigrations") before any migration runs, and each migration removes itself in its
// own transaction. So a migration is done whole or not at all, and one that was cut short or
// failed runs again at the next start-up, although the file's version no longer asks for it.
//
// Runs on the GUI thread inside the plugin's start-up, before the stores load and before any
// other thread uses the database. Reached as Keel::CSingleton<CDBVersionUpgrader>::Instance().
class CDBVersionUpgrader : public Keel::CSingleton<CDBVersionUpgrader> {
    friend class Keel::CSingleton<CDBVersionUpgrader>;

public:
    // The migration ids, in the order they run.
    static const char* const kV2611;
    static const char* const kV2620;
    static const char* const kV2703;
    // The Unit row that lists the migrations still to run, joined by ','.
    static const char* const kPendingUnitKey;

    // The version found before the check ("" when unknown) and the database name; also reads
    // what an earlier start-up left pending.
    void SetDBInfo(const std::string& version, const std::string& dbName);
    // Stores every migration whose test passes as pending, before the first one runs. False
    // (logged) when that cannot be stored; the migrations still run.
    bool RecordPendingMigrations();

    bool NeedUpgradeV2611();
    bool NeedUpgradeV2620();
    bool NeedUpgradeV2703();

    // Each runs in one transaction that also takes it off the pending list. False when its
    // first read finds no rows (nothing to migrate: it is no longer pending either) or when
    // it failed (rolled back, logged, still pending).
    bool UpgradeV2611();
    bool UpgradeV2620();
    bool UpgradeV2703();

    // The pending list an upgrade from `before` to `now` leaves in the upgraded file, joined
    // by ',': what the older file still had pending (its "PendingMigrations" text) and every
    // migration whose version test passes. The check stores it in the new file before that
    // file replaces the old one, so no moment exists in which a kill loses the migrations.
    static std::string PendingAfterUpgrade(const std::string& pendingBefore, const CDBVersion& before,
                                           const CDBVersion& now);

    // The version tests on their own. Invalid versions pass no test.
    static bool VersionNeedsV2611(const CDBVersion& before, const CDBVersion& now);
    static bool VersionNeedsV2620(const CDBVersion& before);
    static bool VersionNeedsV2703(const CDBVersion& before);

    // A group's download state as the state of its cards' rows ("2.6.1.1").
    static int CardDownStatusOf(int groupDownloadStatus);
    // A group's download state from the bit value to the ordinal value ("2.6.2.0"). A state
    // that is not a bit value but already a valid ordinal is kept.
    static int OrdinalDownloadStatusOf(int oldDownloadStatus);
    // Sets the bit of door doorNo (1 to 128) in the four masks; other numbers set nothing.
    static void SetDoorBit(uint32_t (&mask)[4], int doorNo);

    // The migrations still pending, as the database last stored them.
    std::set<std::string> GetPendingMigrations() const { return m_pending; }

private:
    CDBVersionUpgrader() = default;

    bool IsPending(const char* id) const { return m_pending.count(id) != 0; }
    // Inside the caller's transaction: the list without id.
    bool StoreWithout(const char* id);
    // Nothing to migrate: takes id off the list in a transaction of its own.
    void Retire(const char* id);
    // Ends the migration's transaction; logs and keeps it pending when it failed.
    bool Finish(const char* id, bool ok);

    std::string m_strVersion;
    std::string m_strDBName;
    std::set<std::string> m_pending;
};

} // namespace Doorward
