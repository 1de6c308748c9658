#pragma once

// The loops and their tasks in one include.
#include "Keel/MessageLoopBase.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Task.h"
