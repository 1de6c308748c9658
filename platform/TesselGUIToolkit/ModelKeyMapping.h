#pragma once

namespace TesselGUIToolkit {

// A mixin of the toolkit's standard models; it adds nothing the pages use.
class CModelKeyMapping {
public:
    virtual ~CModelKeyMapping() = default;
};

} // namespace TesselGUIToolkit
