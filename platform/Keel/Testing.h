#pragma once

// Test hooks of the foundation layer. Only tests and the stand-in host include this;
// the module's own code never does.
#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"
