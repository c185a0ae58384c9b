// The chooser of a press configuration to print on. The digital-presses
// module, which sits above this one, registers the factory at start-up.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>

class QWidget;
class SelectAssociateColorObjectDialog;
class StrategyModel;

using CalibrationChooserFactory = std::function<std::unique_ptr<SelectAssociateColorObjectDialog>(
    const boost::shared_ptr<StrategyModel>& strategy, bool hideFilterOption, int mode, QWidget* parent)>;

void registerCalibrationChooserFactory(const CalibrationChooserFactory& factory);
// Null while no module has registered a factory.
std::unique_ptr<SelectAssociateColorObjectDialog>
createCalibrationChooser(const boost::shared_ptr<StrategyModel>& strategy, bool hideFilterOption, int mode,
                         QWidget* parent);
