#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace Doorward {

// The kind of a schedule manager, as GetScheduleType tells it.
enum ScheduleMgrType : int32_t {
    kScheduleMgrWeekPlan = 0,
    kScheduleMgrHolidayGroup = 1,
    kScheduleMgrTemplate = 2,
    kScheduleMgrNone = 3, // a bare base
};

// The common face of the week-plan, holiday-group and template managers, so that the schedule
// pages can handle any of them. A QObject rather than a widget: the managers hold no UI and
// may first be reached from a worker thread.
//
// Each manager keeps its records in memory and in its tables. A change is written to the
// database as one transaction; the list changes only once that transaction has committed,
// and a notice follows on the notification loop. A failed change leaves both as they were and
// posts no notice (a failed addition posts its own notice).
class CScheduleTemplateMgr : public QObject {
    Q_OBJECT

public:
    // SignalDataChanged is passed on to the relay target's signal of the same name.
    explicit CScheduleTemplateMgr(QObject* relayTarget = nullptr);
    ~CScheduleTemplateMgr() override;

    // Creates a record with this name, a new GUID and the lowest free number; the new GUID,
    // or "" when storing failed.
    virtual std::string Add(QString name) = 0;
    // Stores a changed record (identified by its GUID) held by record; extra carries what a
    // manager needs beside it. False when nothing was stored.
    virtual bool Modify(const QVariant& record, const QVariant& extra) = 0;
    // Deletes the record at this list position; false for a position outside the list.
    virtual bool Delete(int row) = 0;
    virtual bool IsInUse(int row) = 0;
    // Copies the record with this GUID (exact text) into record; false, record untouched,
    // when there is none.
    virtual bool FindByGuid(QVariant* record, std::string guid) = 0;
    virtual bool IsEditable(int row) = 0;
    virtual int GetCount() = 0;
    virtual int GetScheduleType();
    // True when no record bears exactly this name (case-sensitive).
    virtual bool IsNameUnique(const QString& name) = 0;
    virtual void Load();

    // The lowest number from 1 up that numbers holds not; numbers below 1 are ignored.
    static int32_t LowestFreeNumber(const std::set<int32_t>& numbers);

signals:
    void SignalDataChanged(int index);

protected:
    // Serialises the changes of all three managers, which touch each other's rows: a change
    // reads positions and numbers, writes its transaction and updates the lists without
    // another change slipping in between its commit and its list update. Lock order, as for
    // every store of the module: the connection (the change's transaction is begun first),
    // then this lock, then a manager's list lock. A manager Instance() that a change needs is
    // fetched before all of them, since a manager's construction uses the connection.
    static std::recursive_mutex& ChangeMutex();

    QObject* m_pRelayTarget;
    int32_t m_nScheduleType = kScheduleMgrNone;
};

} // namespace Doorward
