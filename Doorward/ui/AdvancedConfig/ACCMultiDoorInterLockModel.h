#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The interlock configurations of a controller: serial number, type and the doors' names.
class CACCMultiDoorInterLockModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kInterLockIdRole = 3256;
    explicit CACCMultiDoorInterLockModel(QObject* parent = nullptr);
    ~CACCMultiDoorInterLockModel() override;
};

} // namespace Doorward
