#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <string>

namespace orvane {

// Observer of one organisation.
class IOrgnizationExObserver : public IBaseObserver {
public:
    struct Param {
        int nType = 0; // 0 name changed, 1 parent changed
        std::string strOrgID;
        std::string strParentID; // after the change
        std::string strOrgName;  // after the change
        int nOrgLevel = 0;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IOrgnizationExObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::IOrgnizationExObserver::Param)
