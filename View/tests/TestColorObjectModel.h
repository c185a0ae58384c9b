// The view tests use the real colour-object model (the toolkit below the
// views links it, so a stand-in class of the same name would be a second
// definition in one program): objects told apart by name.
#pragma once

#include "Models/ColorObjectModel.h"

#include <boost/shared_ptr.hpp>

#include <string>

inline boost::shared_ptr<ColorObjectModel> makeNamedColorObject(const std::string& name)
{
    return boost::shared_ptr<ColorObjectModel>(new ColorObjectModel(Keywords::ObjectKey({"Ink"}, {name})));
}
