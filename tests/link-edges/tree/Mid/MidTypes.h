#pragma once

#include <QString>

#include "Base/Base.h"

using MidName = QString;
