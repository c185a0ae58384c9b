#include "Lib/Lib.h"

#include <QString>

int lib() { return base() + QString("a").size(); }
