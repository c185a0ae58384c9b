#pragma once

#include "Mid/MidTypes.h"

MidName mid();
