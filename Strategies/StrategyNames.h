// The rules a colour strategy name must meet. Each check answers 0 when the
// name is accepted, 1 when it was refused and the user pressed OK on the
// warning, 2 when it was refused and the user cancelled the warning, or
// when there was no parent to warn in (no warning then) - the results the
// list views' edit validators expect.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectModel;
class QWidget;

// Refused: an empty name, white space (space, tab, line feed, carriage
// return) at either end, a name a loaded strategy has in any letter case.
int validateNewStrategyName(QWidget* parent, const std::string& name);
// The strategy's own name, byte for byte, passes at once; otherwise the
// rules of a new name (so a change of letter case only is refused).
int validateStrategyRename(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& strategy,
                           const std::string& newName);
