#pragma once

#include "TesselGUIToolkit/CombinationModel.h"

namespace Doorward {

// The fixed head of the indoor-device chooser: "Clear" and the analog indoor station, each
// with its untranslated key under Qt::UserRole + 1; the chooser appends its devices after them.
class CCombinationDevModel : public TesselGUIToolkit::CCombination_Model {
    Q_OBJECT

public:
    static constexpr int kKeyRole = Qt::UserRole + 1;
    static constexpr char kClearKey[] = "Clear";
    static constexpr char kAnalogKey[] = "Aanalog Device";
    explicit CCombinationDevModel(QObject* parent = nullptr);
};

} // namespace Doorward
