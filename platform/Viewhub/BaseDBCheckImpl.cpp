#include "Viewhub/BaseDBCheckImpl.h"

namespace Viewhub {

// Out of line, so the class's type information lives once, in this library.
CBaseDBCheckImpl::~CBaseDBCheckImpl() = default;

} // namespace Viewhub
