#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The doors of a controller offered for a new interlock configuration.
class CACCAddMultiDoorInterLockModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kDoorGuidRole = 849;
    explicit CACCAddMultiDoorInterLockModel(QObject* parent = nullptr);
    ~CACCAddMultiDoorInterLockModel() override;
};

} // namespace Doorward
