// The gamut check tool: how several colour strategies convert a set of
// inks. The right pane holds the strategies with their statistics above
// the conversion table; the left pane the plane viewer with the selected
// inks marked and the details of the first selected ink.
#pragma once

#include <QLabel>
#include <QSplitter>

#include <boost/shared_ptr.hpp>

#include <vector>

class ContextArea;
class DeltaEFormulaComboBox;
class GamutCheckItemModel;
class GamutCheckListModel;
class GamutCheckStrategiesView;
class InkModel;
class ListView;
class Progress;
class PopupMenu;
class QAction;
class QModelIndex;
class QProgressBar;
class StrategyModel;
class TwoDViewer;

// The colour of one row of the conversion table as one strategy gives it:
// reference and converted Lab, their delta E and the double-strike notice.
class GamutCheckDetailsView : public QLabel
{
public:
    explicit GamutCheckDetailsView(QWidget* parent);
    ~GamutCheckDetailsView() override;

    void clear();
    void showItem(const QModelIndex& index, const boost::shared_ptr<StrategyModel>& strategy, int formula);

    QLabel* swatch() const { return m_swatch; }
    QLabel* doubleStrikeNotice() const { return m_doubleStrikeNotice; }

private:
    QLabel* m_colorName;
    QLabel* m_deltaE;
    QLabel* m_doubleStrikeNotice;
    QLabel* m_swatch;
    QLabel* m_original[5];
    QLabel* m_converted[5];
};

class StrategyGamutCheckWidget : public QSplitter
{
public:
    // Throws std::runtime_error for an empty strategy list.
    StrategyGamutCheckWidget(ContextArea* contextArea, std::vector<boost::shared_ptr<StrategyModel>> strategies,
                             const std::vector<boost::shared_ptr<InkModel>>& inks);
    ~StrategyGamutCheckWidget() override;

    // Appends a row for every ink the table does not hold yet (same ink and
    // book name) and converts it by the visible strategies.
    void addInks(const std::vector<boost::shared_ptr<InkModel>>& inks);

    ListView* conversionTable() const { return m_conversionTable; }
    boost::shared_ptr<GamutCheckListModel> listModel() const { return m_listModel; }
    GamutCheckDetailsView* detailsView() const { return m_detailsView; }
    GamutCheckStrategiesView* strategiesView() const { return m_strategiesView; }
    DeltaEFormulaComboBox* formulaBox() const { return m_formulaBox; }
    TwoDViewer* viewer() const { return m_viewer; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QAction* jumpToPlaneAction() const { return m_jumpToPlaneAction; }
    PopupMenu* contextMenu() const { return m_contextMenu; }
    const std::vector<boost::shared_ptr<InkModel>>& inks() const { return m_inks; }
    bool isInitialized() const { return m_initialized; }

    // The handlers; public for the tool's callers and tests.
    void onFormulaChanged();
    void onCurrentStrategyChanged();
    void onStrategiesChanged();
    void onSelectionChanged();
    // Fills the context menu for the point of the table; false when it
    // stays empty (and is not shown).
    bool fillContextMenu(const QPoint& position);
    void showContextMenu(const QPoint& position);
    // The hue (degrees) and lightness the viewer jumps to; false when the
    // row cannot be shown.
    bool jumpTarget(bool fromDoubleClick, int& hue, int& lightness);
    void jumpToPlane(bool fromDoubleClick);

private:
    void convertInitialInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    bool convertAllItems(const std::vector<boost::shared_ptr<StrategyModel>>& strategies, Progress* parent);
    void refreshStatistics(bool flag);
    void rebuildInkList();
    void repaintTable();
    void updateViewerData();

    DeltaEFormulaComboBox* m_formulaBox = nullptr;
    ListView* m_conversionTable = nullptr;
    boost::shared_ptr<GamutCheckListModel> m_listModel;
    GamutCheckDetailsView* m_detailsView = nullptr;
    GamutCheckStrategiesView* m_strategiesView = nullptr;
    ContextArea* m_contextArea;
    TwoDViewer* m_viewer = nullptr;
    PopupMenu* m_contextMenu = nullptr;
    QAction* m_jumpToPlaneAction = nullptr;
    boost::shared_ptr<GamutCheckItemModel> m_jumpItem;
    QProgressBar* m_progressBar = nullptr;
    QWidget* m_progressPage = nullptr;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    bool m_initialized = false;
};

// Shows the conversion warning of the gamut check.
void showGamutCheckConversionWarning(QWidget* parent);
