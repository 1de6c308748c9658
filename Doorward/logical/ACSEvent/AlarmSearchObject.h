#pragma once

#include "logical/ACSEvent/AlarmDisplayRecord.h"
#include "logical/ACSEvent/AlarmManagerObserver.h"
#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include "Keel/TimeUtil.h"

#include <QObject>
#include <QString>

#include <map>
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

namespace Doorward {

// Turns events into display records. One made for a run of events (a backup, a page of
// results) looks each translation up once and converts each recurring name (doors, holders,
// cards, devices) once, its records sharing that text; the records equal those converted one by
// one. For one run on one thread: a translator or zone set anew meanwhile is seen by the next run.
class CAlarmDisplayConverter {
public:
    // deviceEvents: events straight from a device search, whose major and minor are still the
    // device's. forRun false converts without remembering anything (a single event).
    explicit CAlarmDisplayConverter(bool deviceEvents, bool forRun = true);

    void Convert(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event);

    // Benches only: the names' hash without its final mixing, so that a bench can tell what the
    // mixing is worth on names alike at one end.
    static void SetUnmixedNameHashForBench(bool unmixed);

private:
    enum TextKind { kReaderType, kDirection, kCardType };
    // The converted texts of one kind of name: an open table found by a hash of a name's length
    // and its first and last eight bytes (names of a kind differ at an end), confirmed by
    // comparing the name; at most kSharedTextsAtMost names, past which a name is converted each
    // time it comes.
    class CRecurringTexts {
    public:
        // The shared text of name (not empty), converting it on its first coming.
        QString Of(const std::string& name, bool local);

    private:
        struct Entry {
            uint64_t hash = 0;
            std::string name;
            QString text;
            bool used = false;
        };
        void Grow();

        std::vector<Entry> m_entries;
        size_t m_nUsed = 0;
    };
    QString Shared(CRecurringTexts& known, const std::string& text, bool local);
    template <class Make> QString Translated(TextKind kind, int value, Make make);

    bool m_bDevice;
    bool m_bRun;
    // One table for each kind of name, so that each holds only its own.
    CRecurringTexts m_personIds;
    CRecurringTexts m_holders;
    CRecurringTexts m_cardNos;
    CRecurringTexts m_sources;
    CRecurringTexts m_macs;
    std::map<std::pair<int, int>, QString> m_translated;
    Keel::TimeUtil::CLocalOffsetRun m_offsets;
};

// Between the Access Event tab and the alarm manager: starts page-mode searches, turns the
// manager's notices into signals on the GUI thread and converts the events found into display
// records. Keeps no search state: the results stay in the manager.
class CAlarmSearchObject : public QObject, public IAlarmManagerObserver {
    Q_OBJECT

public:
    explicit CAlarmSearchObject(QObject* parent = nullptr);
    ~CAlarmSearchObject() override;

    // Notification loop: hands the notice to the GUI thread.
    void OnNotify(const IAlarmManagerObserver::Param& param) override;

    // False, starting nothing, while a search of this object still runs.
    bool StartSearch(const ACCAlarmSearchParamStruct& param);
    bool IsSearching() const { return m_bSearching; }
    // Gives the running search up: the busy mark is cleared and its late answers are dropped.
    void AbandonSearch();
    // The event-database results; false, out empty, while no result is ready.
    static bool GetSearchResult(std::vector<AlarmDisplayRecord>& out, int& total, int& page);
    // One page (100 records) of the device-search results.
    static bool GetSearchResultPage(std::vector<AlarmDisplayRecord>& out, int& total, int page);

    // For events read from the event database.
    static void ConvertAlarmInfoToDisplay(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event);
    // For events straight from a device search, whose major and minor are still the device's.
    static void ConvertDeviceAlarmToDisplay(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event);
    static QString GetCardTypeText(int cardType);

signals:
    void SignalAlarmSearchSuccess(int ierror);
    void SignalAlarmSearchFail();
    void SignalUpdateAlarmManagerState(Doorward::IAlarmManagerObserver::Param struParam);

public slots:
    void OnUpdateLogManagerState(Doorward::IAlarmManagerObserver::Param struParam);

private:
    bool m_bSearching = false;
};

} // namespace Doorward
