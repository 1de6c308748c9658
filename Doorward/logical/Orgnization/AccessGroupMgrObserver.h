#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <string>

namespace Doorward {

// Observer of the access-group store.
class CAccessGroupMgrObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int nType = 0; // 1 group added, 2 group deleted
        std::string strGroupID;
        std::string strGroupName; // empty when deleted
        bool bFromGuide = false;  // added by the access-group guide
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~CAccessGroupMgrObserver() = default;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::CAccessGroupMgrObserver::Param)
