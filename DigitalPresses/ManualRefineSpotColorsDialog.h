// Refines the spot colours of a strategy by hand, outside the wizard: the
// conversions are shown with their new values editable, and OK writes each
// changed one into the strategy as a custom-values exception. The strategy
// is not saved here; the caller does that.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QDialog>

#include <vector>

class InkModel;
class InkRefinementModel;
class ManualRefineSpotConversionWidget;
class RSCRefineSpotColorsModel;
class RSCSpotConversionsSummaryWidget;
class StrategyModel;

struct ManualRefineSpotColorsOutcome
{
    int result = 0;
    std::vector<boost::shared_ptr<InkModel>> inks;
};

class ManualRefineSpotColorsDialog : public QDialog
{
public:
    using ItemList = std::vector<boost::shared_ptr<InkRefinementModel>>;

    // Converts every ink through the strategy before it returns; raises
    // the conversion's error.
    ManualRefineSpotColorsDialog(const boost::shared_ptr<StrategyModel>& strategy,
                                 const std::vector<boost::shared_ptr<InkModel>>& inks, QWidget* parent,
                                 Qt::WindowFlags flags);
    ~ManualRefineSpotColorsDialog() override;

    void accept() override;
    ManualRefineSpotColorsOutcome outcome() const;

    const ItemList& items() const { return m_items; }
    // The spot colours listed; the selected one's conversion is edited in
    // the conversion widget beside them.
    RSCSpotConversionsSummaryWidget* summaryWidget() const { return m_summary; }
    ManualRefineSpotConversionWidget* conversionWidget() const { return m_conversionWidget; }

private:
    boost::shared_ptr<RSCRefineSpotColorsModel> m_wizardData;
    RSCSpotConversionsSummaryWidget* m_summary = nullptr;
    ManualRefineSpotConversionWidget* m_conversionWidget = nullptr;
    ItemList m_items;
};

// The conversions of the inks through the strategy, one solid item of
// model per ink with all three value sets equal to the conversion.
ManualRefineSpotColorsDialog::ItemList
convertSpotColorsForManualRefinement(RSCRefineSpotColorsModel* model, const boost::shared_ptr<StrategyModel>& strategy,
                                     const std::vector<boost::shared_ptr<InkModel>>& inks);
