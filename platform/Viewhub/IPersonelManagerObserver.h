#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace orvane {

// Watches the set of persons. Notices arrive on the notification loop's thread.
class IPersonelManagerObserver : public IBaseObserver {
public:
    enum ChangeType {
        BatchBegin = 1,
        PersonelAdded = 2,
        PersonelDeleted = 3,
        BatchEnd = 4,
        PersonelNameChanging = 5, // strPersonelName: the coming name
    };

    struct Param {
        int32_t iChangeType = 0;
        std::string strPersonelID;
        std::string strOrgID;
        std::string strPersonelName;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IPersonelManagerObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::IPersonelManagerObserver::Param)
