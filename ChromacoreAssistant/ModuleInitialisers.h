// Module initialisers: each module exports one, named after the module,
// that runs once and first asks the modules it depends on.
#pragma once

using ModuleInitialiser = bool (*)();

// Calls the dependencies in order, stopping at the first that fails; a null
// entry is a module that is not linked into the program and counts as
// ready. Remembers success in initialised; a failure is tried again next time.
bool runModuleInitialisers(bool& initialised, const ModuleInitialiser* dependencies, int count);

extern "C" {
__attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__();
}
