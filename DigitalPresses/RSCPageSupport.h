// What the refine-spot-colours wizard's pages have in common outside their
// base class: the cycle title every page and measure page carries.
#pragma once

#include <QString>

// The title of every page of the wizard: "CYCLE n: title", with an optional
// subtitle lined up under the title text.
QString cycleTitle(int cycle, const QString& title, const QString& subtitle);
