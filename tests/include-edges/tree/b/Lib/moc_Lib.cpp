// Generated into a build folder inside the tree: no include edge of the sources.
#include "Lib/Lib.h"
