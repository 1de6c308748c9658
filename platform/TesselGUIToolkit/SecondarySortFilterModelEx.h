/*
 * Gives the two-test filter a second class name and inherits its behaviour unchanged.
 */
#pragma once

#include "TesselGUIToolkit/SecondarySortFilterModel.h"

namespace TesselGUIToolkit {

class CSecondarySortFilterModelEx : public CSecondarySortFilterModel {
    Q_OBJECT

public:
    using CSecondarySortFilterModel::CSecondarySortFilterModel;
};

} // namespace TesselGUIToolkit
