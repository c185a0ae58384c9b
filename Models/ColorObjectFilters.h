// Colour-object filters: predicates over colour-object models that decide
// which objects choosers, groups, explorers and wizard pages show or
// accept. Each is made by a factory binding its arguments; filters combine
// with and, or and not. An empty filter accepts everything.
#pragma once

#include "Models/ColorObjectModel.h"

// inkSetsContainedIn, which the filters use, is the application core's.
#include "AppServices/InkSetNames.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

class DigitalPressCalibrationModel;
class ProfileModel;
class ProoferModel;
class StrategyModel;

using ColorObjectFilter = boost::function<bool(const ColorObjectModelPtr&)>;

// True for an empty filter, else the filter's answer.
bool applyFilter(const ColorObjectFilter& filter, const ColorObjectModelPtr& model);
// g is asked only when f accepts; an empty filter accepts.
ColorObjectFilter andFilter(ColorObjectFilter f, ColorObjectFilter g);
// An empty f accepts at once; an empty g accepts.
ColorObjectFilter orFilter(ColorObjectFilter f, ColorObjectFilter g);
// Rejects what f accepts; the negation of an empty filter rejects everything.
ColorObjectFilter notFilter(ColorObjectFilter f);

ColorObjectFilter isProfileFilter();
ColorObjectFilter isPrintProfileFilter();
ColorObjectFilter isProofProfileFilter();
ColorObjectFilter isCompleteProfileFilter();
ColorObjectFilter hasVersionProfileFilter();
ColorObjectFilter profileInkSetFilter(int inkSet, bool standardize);
ColorObjectFilter profileQlfNameFilter(const std::string& fileName);
ColorObjectFilter
profileMatchesConfigurationFilter(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
ColorObjectFilter isStrategyFilter();
ColorObjectFilter strategyInkSetFilter(int inkSet, bool standardize, bool useStrategyInks);
ColorObjectFilter strategyFitsConfigurationFilter(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
ColorObjectFilter configurationFitsStrategyFilter(const boost::shared_ptr<StrategyModel>& strategy);
ColorObjectFilter configurationWithoutProfileFilter();
ColorObjectFilter configurationSupportsInkLimitationFilter();
// Proofers whose output profile has the profile's name.
ColorObjectFilter prooferWithOutputProfileFilter(const boost::shared_ptr<ProfileModel>& profile);
ColorObjectFilter prooferInkSetFilter(int inkSet, bool standardize);
ColorObjectFilter sameObjectFilter(const ColorObjectModelPtr& model);
ColorObjectFilter notSameObjectFilter(const ColorObjectModelPtr& model);
ColorObjectFilter inListFilter(const ColorObjectModelList& models);
ColorObjectFilter notInListFilter(const ColorObjectModelList& models);
ColorObjectFilter makeStrategySectionFilter();

bool sameScreeningAndInkType(const boost::shared_ptr<ProfileModel>& a, const boost::shared_ptr<ProfileModel>& b);
