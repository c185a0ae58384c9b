#pragma once

#include <sqlite3.h>

int midTool(sqlite3* db);
