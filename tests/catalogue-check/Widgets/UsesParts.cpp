// Another file calls the wrapper by its namespace.
#include "Widgets/Parts_p.h"

void labels() { parts::newLabel("MISSING THROUGH A QUALIFIED CALL", 1); }
