// The tests' waits on the event loop, for the folders whose tests reach them
// through the widgets' test support.
#pragma once

#include "AppServices/tests/EventLoop.h"
