#pragma once

#include "logical/ACSEvent/AlarmDisplayRecord.h"
#include "logical/ACSEvent/AlarmManagerObserver.h"
#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include <QObject>
#include <QString>

#include <vector>

namespace Doorward {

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
    static void Convert(AlarmDisplayRecord& out, const ACCAlarmInfoStruct& event, bool deviceEvent);
};

} // namespace Doorward
