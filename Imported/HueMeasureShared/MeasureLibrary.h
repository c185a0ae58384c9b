// Start and end of the measurement library that keeps chart layouts. The
// colour-management library it works on is shared with its caller.
#pragma once

#include <memory>

class TCMSLibrary;

// 0 when the library is ready; it may be started again after an end.
int TCMS_MeasureInit(const std::shared_ptr<TCMSLibrary>& library);
// Ends the library; harmless when it was never started.
void TCMS_MeasureEnd();
bool TCMS_MeasureIsInitialized();
