// Reserved and taken overprint-chart names.
#include "Models/LayoutNames.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutsModel.h"

namespace {

constexpr const char* kLegacyName = "Octavane Layout (legacy)";
constexpr const char* kEciClassicName = "ECI 2002, Classic layout (patch measurement only)";

} // namespace

const char* legacyLayoutName() { return kLegacyName; }

bool isLegacyLayoutName(const std::string& name) { return name == kLegacyName; }

bool isEciClassicLayoutName(const std::string& name) { return name == kEciClassicName; }

bool isReservedLayoutName(const std::string& name) { return isLegacyLayoutName(name) || isEciClassicLayoutName(name); }

bool isLayoutNameTaken(const std::string& name, const std::string& renamed)
{
    // The two reserved layouts live in the library but not in the collection:
    // a chart taking one of their names would replace a hidden layout.
    if (isReservedLayoutName(name))
        return true;
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database)
        return false;
    LayoutsModel& layouts = *database->layouts();
    const int n = layouts.numLayouts();
    for (int i = 0; i < n; ++i) {
        const LayoutModelPtr layout = layouts.layout(i);
        if (!layout || (!renamed.empty() && layout->layoutName() == renamed))
            continue;
        // A shown name leads back to the first chart showing it, so no chart
        // may take a name another shows.
        if (layout->layoutName() == name || layout->name() == name)
            return true;
    }
    return false;
}
