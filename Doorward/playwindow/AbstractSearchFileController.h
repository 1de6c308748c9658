#pragma once

#include "playwindow/SearchFileEvent.h"

#include "Rewinder/RewinderRecords.h"

#include <QObject>
#include <QString>

#include <vector>

namespace TesselPlayWindow {

// The common base of the file-search controllers: library reports come on the library's
// thread and are handled on the GUI thread.
class CAbstractSearchFileController : public QObject, public Rewinder::CSearchObserver {
    Q_OBJECT

public:
    explicit CAbstractSearchFileController(QObject* parent = nullptr);

    virtual void InterruptSearch() = 0;
    virtual void ClearFiles() = 0;
    virtual bool GetFiles(std::vector<Rewinder::CPlaybackFile*>& files) = 0;
    virtual void ClearSearch() = 0;
    virtual uint64_t CalculateTotalSizeByTime(int64_t begin, int64_t end) = 0;
    virtual QString GetFailedText() = 0;

    void OnNotify(const Rewinder::CSearchObserver::Param& param) override { OnNotifySearch(param); }
    void OnNotifySearch(const Rewinder::CSearchObserver::Param& param);
    bool IsSearching() const { return m_bSearching; }

signals:
    void SignalAboutToClearSearch();
    void SignalClearSearch();
    void SignalSearchFileStart();
    void SignalSearchFileFailed();
    void SignalSearchFileSucc();
    void SignalSearchFileInterrupt();
    void SignalSearchFileComplete();
    void SignalNimboPlay(int, int, int);
    void SignalSearchFileEvent(CSearchFileEvent eventSearchFile);

public slots:
    void OnSearchFileEvent(CSearchFileEvent eventSearchFile);

protected:
    bool m_bSearching = false;
};

} // namespace TesselPlayWindow
