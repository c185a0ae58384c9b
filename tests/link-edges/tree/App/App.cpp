#include "Lib/Lib.h"
#include "Plug/Table.h"
#include <sqlite3.h>
#ifdef APP_WITH_EXTRA
#include "Extra/Extra.h"
#endif

int main() { return lib(); }
