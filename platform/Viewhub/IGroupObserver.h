#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

namespace orvane {

// Watches one resource group of the host. Notices arrive on the host's notification thread.
class IGroupObserver : public IBaseObserver {
public:
    enum StateType {
        ResourceRemoved = 21,
    };

    struct Param {
        int nStateType = 0;
        int nRegionInputID = -1; // the door resource's id (DoorID)
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IGroupObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::IGroupObserver::Param)
