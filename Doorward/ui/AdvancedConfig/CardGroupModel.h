#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The card groups of a controller: name, valid period, members and a detail link.
class CCardGroupModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CCardGroupModel(QObject* parent = nullptr);
    ~CCardGroupModel() override;
};

} // namespace Doorward
