// Start and end of the measurement library that keeps chart layouts. The
// colour-management library it works on is shared with its caller.
#pragma once

#include "Imported/HueCoreShared/Library.h"

// 0 when the library is ready; it may be started again after an end. The
// chart layouts live in the "layouts" folder of the library's colour settings.
int TCMS_MeasureInit(const TCMSLibraryPtr& library);
// Ends the library; harmless when it was never started.
void TCMS_MeasureEnd();
bool TCMS_MeasureIsInitialized();
