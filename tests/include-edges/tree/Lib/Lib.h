// A library over the base and an imported library.
#pragma once

#include "Base/Base.h"
#include "Imported/Thing/Thing.h"
