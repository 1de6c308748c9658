#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The doors of a controller with a check column per door right.
class CACCDoorModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kDoorNoRole = 2260;
    explicit CACCDoorModel(QObject* parent = nullptr);
    ~CACCDoorModel() override;
};

} // namespace Doorward
