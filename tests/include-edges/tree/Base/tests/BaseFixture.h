// A fixture that other folders' tests share.
#pragma once

#include "Base/Base.h"
