#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <string>

namespace orvane {

// Observer of the organisation tree as a whole.
class IOrgnizationManagerExObserver : public IBaseObserver {
public:
    struct Param {
        int nType = 0; // 0 added, 1 deleted, 2/3/4 bulk-change states
        std::string strOrgID;
        std::string strParentID;
        std::string strOrgName;
        int nOrgLevel = 0;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IOrgnizationManagerExObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::IOrgnizationManagerExObserver::Param)
