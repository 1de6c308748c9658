#pragma once

#include "logical/NetWork/AccessDownLoadMgr.h"

#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/IPersonelObserver.h"

#include <QObject>

namespace Doorward {

// Turns the download manager's and the person store's notices into queued Qt signals, so a
// widget receives them on the GUI thread without being an observer itself. The person face is
// registered by users that want one person's notices; they remove it before the bridge goes.
class CAdvancedFunctionsObserver : public QObject,
                                   public CDoorAccessDownloadMgrObserver,
                                   public orvane::IPersonelManagerObserver,
                                   public orvane::IPersonelObserver {
    Q_OBJECT

public:
    CAdvancedFunctionsObserver();
    ~CAdvancedFunctionsObserver() override;

    void OnNotify(const CDoorAccessDownloadMgrObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelObserver::Param& param) override;

signals:
    void SignalDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& struParam);
    void SignalPersonelManagerState(const IPersonelManagerObserver::Param& struParam);
    void SignalPersonelState(const IPersonelObserver::Param& struParam);
};

} // namespace Doorward
