// The "EXCEPTIONS" tab of the convert-spot-colours section: the list of the
// strategy's exceptions with its search field, total and delta-E formula,
// the menus of every action on exceptions, and the jobs behind them, whose
// library work runs on a worker thread.
#pragma once

#include "Strategies/ExceptionsList.h"

#include <QRect>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <set>
#include <string>
#include <vector>

struct ColorObjectsSelectorContext;
class DeltaEFormulaComboBox;
class ElidingLabel;
class InkBookModel;
class PopupMenu;
class QAction;
class QHeaderView;
class QMenu;
class QMouseEvent;
struct RefineSpotColorsResult;
class QLabel;
class ScopedConnection;
class SearchWidget;
class StrategyEditorModel;

class ExceptionsWidget : public QWidget
{
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;
    using Connections = std::vector<boost::shared_ptr<ScopedConnection>>;

    // Where the floating "CONVERSION VALUES" title goes.
    struct TitlePlacement
    {
        QRect geometry;
        Qt::TextElideMode elideMode = Qt::ElideNone;
        bool visible = false;
    };

    ExceptionsWidget(QWidget* parent, const boost::shared_ptr<StrategyEditorModel>& editorModel,
                     const boost::shared_ptr<ConvertSpotColorsModel>& convertModel);
    ~ExceptionsWidget() override;

    void activate();
    void rebuildColumns();
    void updateTotal();
    void onStrategyChanged();
    void onDeltaEFormulaChanged();
    void onSearchTextChanged(const QString& text);
    void arrangeByIndex();

    // Creating and loading.
    void loadExceptions();
    void createExceptions(const Inks& inks);
    void createExceptionsForInkBook(const boost::shared_ptr<InkBookModel>& book);
    void addCreatedItems(const std::vector<ExceptionItemPtr>& items);
    // Reads the values of the given rows again.
    void loadConversionValues(const QList<QModelIndex>& rows);
    // Lists the exceptions of inks that got one, before the add row.
    void appendExceptionsForInks(const Inks& inks);
    // Repaints the rows of the inks.
    void refreshInkRows(const Inks& inks);
    // The ink-name setter of the list; never reports the value as set.
    bool addOrChangeInkByName(const QModelIndex& index, const QVariant& value);

    // Queries over the list and its selection.
    QModelIndexList selectedRows() const;
    bool hasEditableSelection() const;
    bool canAssignInk() const;
    bool hasExceptions() const;
    bool containsTypeThreeOrMinusOne() const;
    bool selectionHasConversionValues() const;
    QList<QModelIndex> rowsWithoutValues(const QModelIndexList& rows) const;
    bool hasRowsWithoutValues(const QModelIndexList& rows) const;
    // Every item's ink, then the inks of the source and destination profile.
    Inks usedInks() const;
    std::vector<boost::shared_ptr<InkBookModel>> inkBooksOfferingInk(const boost::shared_ptr<InkModel>& ink) const;

    // Menus: the fill functions build a menu as it is shown, the show
    // functions fill and run it.
    void updateActions();
    // Button 0 adds chosen inks, button 1 deletes the selected exceptions,
    // button 2 shows the action menu.
    void onActionButtonClicked(int index);
    void fillActionMenu();
    void showActionMenu();
    void fillContextMenu();
    void showContextMenu(const QPoint& position);
    void onColumnInkToggled(const boost::shared_ptr<InkModel>& ink, bool checked);
    // The drop-down menus of the ink-book and type cells; false when the
    // cell offers none.
    bool fillInkBookMenu(const QModelIndex& index);
    bool fillTypeMenu(const QModelIndex& index);
    void onCellPressed(const QModelIndex& index, QMouseEvent* event);
    void onCellReleased(const QModelIndex& index, QMouseEvent* event);

    // The floating title over the channel columns.
    void placeConversionValuesLabel();
    // x the first channel column's left edge, size the title's size hint,
    // top its top edge, searchRight and totalLeft the neighbours' edges.
    static TitlePlacement conversionValuesPlacement(int x, const QSize& size, int top, int searchRight, int totalLeft);

    // Adding, assigning, deleting and refining.
    void addInk();
    void addInkByName();
    void addInkBook();
    void assignInk();
    // Gives the item's exception the ink, keeping its type and values.
    void assignInkTo(const ExceptionItemPtr& item, const boost::shared_ptr<InkModel>& newInk);
    void deleteSelected();
    void quickRefine();
    void refine();
    void applyRefinementResult(const RefineSpotColorsResult& result);
    void loadSelectedConversionValues();
    void recalculateSelected();

    // Modifying, removing and recalculating.
    void recalculateExceptions(const QList<QModelIndex>& rows, bool all);
    void recalculateAllWithConversionValues();
    void recalculateOutputProfileExceptions();
    void removeExceptions(const Inks& inks);
    // The list rows of the inks whose exception was deleted, in ink order.
    std::vector<int> removeExceptionsOfInks(const Inks& inks, Progress* progress);
    void changeExceptionInk(const ExceptionItemPtr& item, const boost::shared_ptr<InkModel>& newInk);
    void changeExceptionInkBook(const QModelIndex& index, const boost::shared_ptr<InkBookModel>& book);
    void changeExceptionOption(const QModelIndex& index, const std::string& option);
    void setExtraInkForCustomValues(const boost::shared_ptr<InkModel>& ink, bool use);

    // Writes the listed exceptions to a CSV file that the user chooses.
    void exportToCsv();
    static std::string quoteCsvField(const std::string& text);
    // The CSV text of the listed exceptions, lines ended by CR LF.
    std::string exceptionsCsv() const;

    ExceptionsListView* listView() const { return m_listView; }
    boost::shared_ptr<ExceptionsListModel> listModel() const { return m_listModel; }
    QLabel* totalLabel() const { return m_totalLabel; }
    DeltaEFormulaComboBox* deltaEFormulaComboBox() const { return m_deltaEFormula; }
    SearchWidget* searchField() const { return m_searchField; }
    ConversionActionButton* actionButton() const { return m_actionButton; }
    ElidingLabel* conversionValuesLabel() const { return m_conversionValuesLabel; }
    bool isReloadPending() const { return m_reloadPending; }
    PopupMenu* actionMenu() const { return m_actionMenu; }
    PopupMenu* contextMenu() const { return m_contextMenu; }
    PopupMenu* inkBookMenu() const { return m_inkBookMenu; }
    PopupMenu* typeMenu() const { return m_typeMenu; }
    QMenu* columnsMenu() const { return m_columnsMenu; }
    QMenu* recalculateMenu() const { return m_recalculateMenu; }
    QAction* addInkBookAction() const { return m_addInkBookAction; }
    QAction* quickRefineAction() const { return m_quickRefineAction; }
    QAction* refineAction() const { return m_refineAction; }
    QAction* exportToCsvAction() const { return m_exportToCsvAction; }
    QAction* addInkByNameAction() const { return m_addInkByNameAction; }
    QAction* addInkAction() const { return m_addInkAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    QAction* assignInkAction() const { return m_assignInkAction; }
    QAction* arrangeByIndexAction() const { return m_arrangeByIndexAction; }
    QAction* recalculateAllAction() const { return m_recalculateAllAction; }
    QAction* recalculateOutputProfileAction() const { return m_recalculateOutputProfileAction; }
    QAction* recalculateSelectedAction() const { return m_recalculateSelectedAction; }
    QAction* loadConversionValuesAction() const { return m_loadConversionValuesAction; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool isEditable() const;
    ExceptionItemPtr itemOfRow(const QModelIndex& index) const;
    // Reads the exception at index into the item off the GUI thread, behind
    // the progress dialog; the item changes on the GUI thread afterwards.
    void reloadItemAsJob(const ExceptionItemPtr& item, int index, const char* text);
    // The warning "ERROR MODIFYING EXCEPTION: %1" with the library's last error.
    void warnModifyingFailed();

    DeltaEFormulaComboBox* m_deltaEFormula;
    SearchWidget* m_searchField;
    QLabel* m_totalLabel;
    ExceptionsListView* m_listView;
    ConversionActionButton* m_actionButton;
    PopupMenu* m_actionMenu;
    QMenu* m_columnsMenu;
    QAction* m_addInkBookAction;
    QAction* m_quickRefineAction;
    QAction* m_refineAction;
    QAction* m_exportToCsvAction;
    QAction* m_addInkByNameAction;
    QAction* m_addInkAction;
    QAction* m_deleteAction;
    QAction* m_assignInkAction;
    QAction* m_arrangeByIndexAction;
    QAction* m_recalculateAllAction;
    QAction* m_recalculateOutputProfileAction;
    QAction* m_recalculateSelectedAction;
    PopupMenu* m_contextMenu;
    QAction* m_loadConversionValuesAction;
    PopupMenu* m_inkBookMenu;
    PopupMenu* m_typeMenu;
    QMenu* m_recalculateMenu;
    QHeaderView* m_header;
    ElidingLabel* m_conversionValuesLabel;
    Inks m_columnInks;
    std::set<boost::shared_ptr<InkModel>> m_columnMcInks;
    Connections m_columnsMenuConnections;
    Connections m_inkBookMenuConnections;
    Connections m_typeMenuConnections;
    bool m_columnsBuilt = false;
    bool m_reloadPending = true;
    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    boost::shared_ptr<ConvertSpotColorsModel> m_convertModel;
    boost::shared_ptr<ExceptionsListModel> m_listModel;
    boost::shared_ptr<ExceptionItemFilterDelegate> m_filter;
    boost::shared_ptr<ColorObjectsSelectorContext> m_inkSelectorContext;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
