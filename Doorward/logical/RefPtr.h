#pragma once

#include "Keel/ScopedRefptr.h"

namespace Doorward {

// The counted reference the module hands entities around with.
template <class T> using CRefPtr = Keel::CScopedRefptr<T>;

} // namespace Doorward
