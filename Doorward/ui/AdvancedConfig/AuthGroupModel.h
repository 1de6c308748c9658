#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The authentication groups of a door.
class CAuthGroupModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CAuthGroupModel(QObject* parent = nullptr);
    ~CAuthGroupModel() override;
};

} // namespace Doorward
