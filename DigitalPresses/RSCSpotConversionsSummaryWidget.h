// The spot colours of a refining step listed on the left and, beside them,
// a conversion widget (manual or measured sample) showing the conversion of
// the selected spot colour.
#pragma once

#include "Widgets/WidgetHolder.h"

#include <boost/shared_ptr.hpp>

#include <QWidget>

#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class InkRefinementModel;
class ScopedConnection;

// What the summary widget needs of a conversion widget.
class RSCSpotConversionWidget : public QWidget
{
public:
    explicit RSCSpotConversionWidget(QWidget* parent) : QWidget(parent) {}

    virtual void setSpotConversion(const boost::shared_ptr<InkRefinementModel>& conversion) = 0;
};

class RSCSpotConversionsSummaryWidget : public QWidget
{
public:
    explicit RSCSpotConversionsSummaryWidget(QWidget* parent);
    ~RSCSpotConversionsSummaryWidget() override;

    // Takes ownership; the widget held before is deleted.
    void setConversionWidget(RSCSpotConversionWidget* widget);
    RSCSpotConversionWidget* conversionWidget() const { return m_holder->widget(); }
    // Lists the conversions' inks and selects the first.
    void setSpotConversions(const std::vector<boost::shared_ptr<InkRefinementModel>>& conversions);
    const std::vector<boost::shared_ptr<InkRefinementModel>>& spotConversions() const { return m_conversions; }

    void onSelectionChanged();

    ColorObjectListView* listView() const { return m_listView; }

private:
    WidgetHolder<RSCSpotConversionWidget>* m_holder;
    boost::shared_ptr<ColorObjectListQtModel> m_model;
    ColorObjectListView* m_listView;
    std::vector<boost::shared_ptr<InkRefinementModel>> m_conversions;
    boost::shared_ptr<ScopedConnection> m_selectionConnection;
};
