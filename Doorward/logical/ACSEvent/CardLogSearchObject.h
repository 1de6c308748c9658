#pragma once

#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/IPersonelManager.h"

#include <boost/thread/shared_mutex.hpp>

#include <QObject>

#include <vector>

namespace Doorward {

// Serves the host's card-log search: the swipes of a span are found at once, kept, and handed
// out in batches of at most 1,000 with an attendance kind each.
class CCardLogSearchObject : public QObject, public TesselGUIToolkit::CObjectSingleton<CCardLogSearchObject> {
    Q_OBJECT

public:
    static constexpr size_t kBatchSize = 1000;

    explicit CCardLogSearchObject(QObject* parent = nullptr);
    ~CCardLogSearchObject() override;

    // Replaces the kept hits with those of the request's span and card-log kind and tells the
    // host that the search finished. False in every case: the host reads the hits afterwards.
    bool StartSearch(const ACCAlarmSearchParamStruct& param);
    // Appends up to 1,000 kept hits, in search order, and forgets them; more tells whether
    // others wait. False, more false, when nothing waits.
    bool GetSearchResult(std::vector<orvane::CardLogRecord>& out, bool& more);
    void ClearResult();

    // The attendance kind of a card-reader event's index; 0 when the index has none.
    static int GetCardLogKind(int minor);

signals:
    void SignalFinished();

public slots:
    void OnSearchFileComplete();

private:
    void ClearLocked();

    std::vector<CardLogRow*> m_vecCardLog;
    boost::shared_mutex m_mutexCardLog;
};

} // namespace Doorward
