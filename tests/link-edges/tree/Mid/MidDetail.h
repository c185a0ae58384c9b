#pragma once

#include "Extra/Extra.h"

int midDetail();
