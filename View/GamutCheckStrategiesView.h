// The upper pane of the gamut check: the colour strategies being compared,
// with their statistics over the tool's inks, the buttons that add and
// remove strategies, and the tolerance. The owner listens to the three
// signals and feeds its ink list and two-dimensional viewer from the view.
#pragma once

#include "View/TwoDViewerEntries.h"
#include "AppServices/Signals.h"

#include <QColor>
#include <QLabel>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class GamutCheckStrategiesActionButton;
class GamutCheckStrategiesListModel;
class GamutCheckStrategiesListView;
class GamutCheckStrategyModel;
class ListQtModel;
class QLineEdit;
class StrategyModel;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

class GamutCheckStrategiesView : public QLabel
{
public:
    boost::signals2::signal<void()> toleranceChanged;
    boost::signals2::signal<void()> strategiesChanged;
    boost::signals2::signal<void()> displayedStrategiesChanged;

    GamutCheckStrategiesView(const std::vector<StrategyModelPtr>& strategies, QWidget* parent);
    ~GamutCheckStrategiesView() override;

    // Fills the rows' statistics from the ink list (delta E by formula, the
    // tolerance from the editor) and marks the best row.
    void computeStatistics(const boost::shared_ptr<ListQtModel>& inks, int formula, bool repaint);
    static int bestStrategyIndex(double tolerance, const std::vector<std::vector<double>>& deltaEs,
                                 const std::vector<int>& separationsUsed, const std::vector<int>& surpluses);

    boost::shared_ptr<GamutCheckStrategyModel> selectedItem() const;
    // The selected row's strategy; the placeholder strategy without one.
    StrategyModelPtr currentStrategy() const;
    std::vector<StrategyModelPtr> strategies() const;
    // The checked rows' strategies, then the selected row's when unchecked.
    std::vector<StrategyModelPtr> displayedStrategies() const;
    std::vector<ProfilesViewerStruct> viewerEntries() const;
    void setShowUpdating(bool on) { m_showUpdating = on; }

    double tolerance() const { return m_tolerance; }
    const std::vector<QColor>& profilePalette() const { return m_palette; }
    boost::shared_ptr<GamutCheckStrategiesListModel> listModel() const { return m_model; }
    GamutCheckStrategiesListView* listView() const { return m_listView; }
    GamutCheckStrategiesActionButton* actionButton() const { return m_actionButton; }
    QLineEdit* toleranceEditor() const { return m_toleranceEditor; }

    void onToleranceEdited();
    void refreshDisplayed();
    void chooseStrategies();
    void addStrategiesByDestinationProfile();
    void addStrategies(const std::vector<StrategyModelPtr>& strategies);
    void removeSelected();
    void clearStrategies();
    void appendDropped(const std::vector<StrategyModelPtr>& strategies);
    void assignColors();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets pending events run (through the updating guard) before the
    // owner's reaction when the owner asked for it.
    void passUpdating() const;
    int selectedRow() const;
    void selectRow(int row);
    boost::shared_ptr<GamutCheckStrategyModel> rowItem(int row) const;
    void updateMinusButton();
    void repaintList();

    double m_tolerance = 2.0;
    // The editor's last text that read as a number, put back over one that does not.
    QString m_readableToleranceText;
    boost::shared_ptr<GamutCheckStrategiesListModel> m_model;
    GamutCheckStrategiesListView* m_listView;
    GamutCheckStrategiesActionButton* m_actionButton;
    QWidget* m_minusButton;
    QLineEdit* m_toleranceEditor;
    std::vector<QColor> m_palette;
    bool m_showUpdating = false;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
