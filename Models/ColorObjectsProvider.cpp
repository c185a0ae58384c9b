// Colour-object providers.
#include "Models/ColorObjectsProvider.h"

// Wraps a fixed model or a function in the common provider pointer, so callers can ask for a model
// without knowing where it comes from.
ColorObjectsProvider::~ColorObjectsProvider() = default;

ColorObjectsProviderPtr makeColorObjectsProviderFromFunction(const ColorObjectsProviderFromFunction::Function& f)
{
    return ColorObjectsProviderPtr(new ColorObjectsProviderFromFunction(f));
}

ColorObjectsProviderPtr makeColorObjectsProviderFromColorObjects(const ColorObjectModelPtr& model)
{
    return ColorObjectsProviderPtr(new ColorObjectsProviderFromColorObjects(model));
}
