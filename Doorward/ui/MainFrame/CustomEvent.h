#pragma once

#include "TesselGUIToolkit/MultiPairData.h"

#include <QEvent>

namespace Doorward {

// An event carrying key/value pairs. Type 1100 with the key 1356 names the page whose tab the
// main frame makes current.
class CCustomEvent : public QEvent, public TesselGUIToolkit::CMultiPairData {
public:
    static constexpr int kSwitchFrameType = 1100;
    static constexpr int kFrameNameKey = 1356;

    CCustomEvent();
    explicit CCustomEvent(QEvent::Type type);
    CCustomEvent(const CCustomEvent& other);
    ~CCustomEvent() override;
};

} // namespace Doorward
