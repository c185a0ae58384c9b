// Module initialisation export of the import and export module: it installs
// the main window's import commands once the controller module is ready.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Transport__();
