#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

namespace orvane {

// Watches the host's set of resource groups. Notices arrive on the host's notification
// thread.
class IGroupManagerObserver : public IBaseObserver {
public:
    enum StateType {
        GroupAdded = 4,
        GroupRemoved = 5,
    };

    struct Param {
        int nStateType = 0;
        int nChildAreaID = -1; // the group's id
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IGroupManagerObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::IGroupManagerObserver::Param)
