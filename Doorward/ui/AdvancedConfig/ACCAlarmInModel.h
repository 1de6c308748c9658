#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The alarm inputs (zones) of a controller with an arm and a disarm check column.
class CACCAlarmInModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kAlarmInNoRole = 2261;
    explicit CACCAlarmInModel(QObject* parent = nullptr);
    ~CACCAlarmInModel() override;
};

} // namespace Doorward
