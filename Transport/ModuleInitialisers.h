// Module initialisation export of the import and export module: it installs
// the main window's import commands once the controller module is ready. Its name
// is the program's own, clear of the reserved leading underscores.
#pragma once

extern "C" __attribute__((visibility("default"))) bool ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport();
