#include "Plug/Table.h"

static int run() { return 0; }
PlugTable plugTable = {run};
