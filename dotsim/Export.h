// Visibility of the renderer's exports (the plug-in is built with hidden
// symbols by default).
#pragma once

#define DOTSIM_EXPORT __attribute__((visibility("default")))
