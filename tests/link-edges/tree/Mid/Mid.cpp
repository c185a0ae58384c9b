#include "Mid/Mid.h"

#include <QWidget>

#include "Mid/MidDetail.h"
#include "Mid/MidTool.h"

int midDetail() { return extra(); }
int midTool(sqlite3*) { return base(); }
MidName mid() { return QWidget().objectName(); }
