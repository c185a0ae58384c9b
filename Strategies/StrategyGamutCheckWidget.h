// The gamut check tool: how several colour strategies convert a set of
// inks. The right pane holds the strategies with their statistics above
// the conversion table; the left pane the plane viewer with the selected
// inks marked and the details of the first selected ink.
#pragma once

#include "Widgets/ListView.h"
#include "Widgets/PseudoSegmentedButton.h"

#include <QLabel>
#include <QSplitter>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class ContextArea;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class DeltaEFormulaComboBox;
class GamutCheckItemModel;
class GamutCheckListModel;
class GamutCheckStrategiesView;
class InkModel;
class InkBookModel;
class Progress;
class PopupMenu;
class QAction;
class QModelIndex;
class QProgressBar;
class StrategyModel;
class TwoDViewer;

// Below the conversion table: add colours, delete the selected rows, and
// a menu to add an ink book, the inks of PDF files, or clear the table.
class GamutCheckMappingActionButton : public PseudoSegmentedButton
{
public:
    boost::signals2::signal<void()> addInkBookRequested;
    boost::signals2::signal<void()> clearAllRequested;
    boost::signals2::signal<void()> addInksFromPdfRequested;
    boost::signals2::signal<void()> addColorsRequested;
    boost::signals2::signal<void()> deleteInksRequested;

    explicit GamutCheckMappingActionButton(QWidget* parent);
    ~GamutCheckMappingActionButton() override;

    QAction* addInkBookAction() const { return m_addInkBookAction; }
    QAction* addInksFromPdfAction() const { return m_addInksFromPdfAction; }
    QAction* clearAllAction() const { return m_clearAllAction; }
    PopupMenu* actionsMenu() const { return m_actionsMenu; }
    // Rebuilds the menu; shows it below button 2 when asked.
    void fillActionsMenu();

private:
    void onClicked(int index);

    QAction* m_addInkBookAction;
    QAction* m_addInksFromPdfAction;
    QAction* m_clearAllAction;
    PopupMenu* m_actionsMenu;
};

// The conversion table: inks and ink books dropped on it become rows.
class GamutCheckListView : public ListView
{
public:
    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)> inksDropped;

    explicit GamutCheckListView(QWidget* parent);
    ~GamutCheckListView() override;

    // The inks the objects stand for: an ink itself, an ink book all its
    // entries in entry order; other objects none.
    static std::vector<boost::shared_ptr<InkModel>>
    inksOf(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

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
    void deleteSelectedInks();
    void clearAllInks();
    // The ink actions of the mapping button.
    void addSelectedColors();
    void addInkBook();
    void addInksFromPdf();
    // Reads the inks of the files (each ink and book once), remembering the
    // folder of each; throws what reading throws.
    static std::vector<boost::shared_ptr<InkModel>> inksOfPdfFiles(const QStringList& files);

    // Where the PDF files come from: a file dialog unless replaced (tests).
    using PdfFileChooser = boost::function<QStringList(QWidget* parent, const QString& folder)>;
    static void setPdfFileChooser(const PdfFileChooser& chooser);

    GamutCheckListView* conversionTable() const { return m_conversionTable; }
    GamutCheckMappingActionButton* mappingButton() const { return m_mappingButton; }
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
    // The least size that shows every pane whole: the labels holding the
    // viewer take their layouts' minimum only once these have run.
    QSize neededSize();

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
    GamutCheckListView* m_conversionTable = nullptr;
    boost::shared_ptr<GamutCheckListModel> m_listModel;
    GamutCheckDetailsView* m_detailsView = nullptr;
    GamutCheckStrategiesView* m_strategiesView = nullptr;
    GamutCheckMappingActionButton* m_mappingButton = nullptr;
    ContextArea* m_contextArea;
    TwoDViewer* m_viewer = nullptr;
    // The layouts of the viewer's frame and panel, innermost first.
    std::vector<QLayout*> m_viewerLayouts;
    PopupMenu* m_contextMenu = nullptr;
    QAction* m_jumpToPlaneAction = nullptr;
    boost::shared_ptr<GamutCheckItemModel> m_jumpItem;
    QProgressBar* m_progressBar = nullptr;
    QWidget* m_progressPage = nullptr;
    boost::shared_ptr<struct ColorObjectsSelectorContext> m_inkSelectorContext;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    bool m_initialized = false;
};

// Shows the conversion warning of the gamut check.
void showGamutCheckConversionWarning(QWidget* parent);
