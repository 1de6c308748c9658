#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace orvane {

// Watches one person. Notices arrive on the notification loop's thread.
class IPersonelObserver : public IBaseObserver {
public:
    enum ChangeType {
        PersonelModified = 1, // the row was rewritten; strValue: the name
        GenderChanged = 2,
        OrgnizationChanged = 3, // strValue: the new organisation id
        CardsChanged = 4,       // strValue: the name
        CardAdded = 5,          // strValue: the CardID
        CardRemoved = 6,        // strValue: the CardID
        FingerprintsChanged = 7,
        NameChanged = 8, // strValue: the new name
        FaceChanged = 9,
        RoomNoChanged = 12,
    };

    struct Param {
        int32_t iChangeType = 0;
        std::string strValue;
        std::string strPersonelID;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IPersonelObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::IPersonelObserver::Param)
