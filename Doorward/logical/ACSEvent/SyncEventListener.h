#pragma once

#include <QObject>

namespace Doorward {

// The switch of the daily synchronisation: the host controller's enable and disable signals
// start and stop the synchronisation thread.
class CSyncEventListener : public QObject {
    Q_OBJECT

public:
    explicit CSyncEventListener(QObject* parent = nullptr);

    bool Init();
    // Stops the thread.
    bool UnInit();

private slots:
    void OnEnableSyncEvent();
    void OnDisableSyncEvent();
};

} // namespace Doorward
