// Picks a digital-press configuration: a press in the combo box, its
// configurations in the list; with a strategy, configurations whose profile
// is not the strategy's can be hidden.
#pragma once

#include "View/SelectAssociateColorObjectDialog.h"

class StrategyModel;

class SelectCalibrationDialog : public SelectAssociateColorObjectDialog
{
public:
    // first and second are kept for callers that pass them; they change
    // nothing here.
    SelectCalibrationDialog(const boost::shared_ptr<StrategyModel>& strategy, int first, int second, QWidget* parent,
                            Qt::WindowFlags flags = Qt::WindowFlags());
    ~SelectCalibrationDialog() override;
};
