// The table in which the manual refinement edits spot conversions: per
// conversion its original, previous and new values, the new ones editable.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectListView;
class InkRefinementModel;
class QWidget;
class RSCSpotConversionListModel;
class StrategyModel;

// A list view over model, sized to its columns.
ColorObjectListView* makeConversionTable(QWidget* parent, const boost::shared_ptr<RSCSpotConversionListModel>& model);
// Replaces the rows: three per item, in item order.
void showConversions(ColorObjectListView* view, RSCSpotConversionListModel& model,
                     const boost::shared_ptr<StrategyModel>& strategy,
                     const std::vector<boost::shared_ptr<InkRefinementModel>>& items);
// Ends an open cell editor of the table.
void endConversionEditing(ColorObjectListView* view);
