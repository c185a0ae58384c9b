// The "EXCEPTIONS" tab of the convert-spot-colours section: the list of the
// strategy's exceptions with its search field, total and delta-E formula,
// loaded on a worker thread and extended by dropped or typed inks.
#pragma once

#include "Strategies/ExceptionsList.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <set>
#include <string>
#include <vector>

struct ColorObjectsSelectorContext;
class DeltaEFormulaComboBox;
class QAction;
struct RefineSpotColorsResult;
class QLabel;
class SearchWidget;
class StrategyEditorModel;

class ExceptionsWidget : public QWidget
{
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;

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
    void loadExceptions();
    void createExceptions(const Inks& inks);
    void addCreatedItems(const std::vector<ExceptionItemPtr>& items);
    // The add row's ink-name setter; never reports the value as set.
    bool addOrChangeInkByName(const QModelIndex& index, const QVariant& value);
    // Every item's ink, then the inks of the source and destination profile.
    Inks usedInks() const;
    // Button 0 adds chosen inks, button 1 deletes the selected exceptions,
    // button 2 shows the action menu.
    void onActionButtonClicked(int index);
    void showActionMenu();
    // Refine the selected exceptions' inks, in a quick dialog or the wizard.
    void quickRefine();
    void refine();
    void applyRefinementResult(const RefineSpotColorsResult& result);
    // Reads the values of the given view rows again.
    void loadConversionValues(const QList<QModelIndex>& rows);
    // Lists the exceptions of inks that got one, before the add row.
    void appendExceptionsForInks(const Inks& inks);
    // Writes the listed exceptions to a CSV file that the user chooses.
    void exportToCsv();
    static std::string quoteCsvField(const std::string& text);
    // The CSV text of the listed exceptions, lines ended by CR LF.
    std::string exceptionsCsv() const;
    void updateActions();
    bool hasEditableSelection() const;
    void addInk();
    void deleteSelected();
    void removeExceptions(const Inks& inks);
    // The list rows of the inks whose exception was deleted, in ink order.
    std::vector<int> removeExceptionsOfInks(const Inks& inks, Progress* progress);

    ExceptionsListView* listView() const { return m_listView; }
    boost::shared_ptr<ExceptionsListModel> listModel() const { return m_listModel; }
    QLabel* totalLabel() const { return m_totalLabel; }
    DeltaEFormulaComboBox* deltaEFormulaComboBox() const { return m_deltaEFormula; }
    SearchWidget* searchField() const { return m_searchField; }
    ConversionActionButton* actionButton() const { return m_actionButton; }
    bool isReloadPending() const { return m_reloadPending; }
    QAction* exportToCsvAction() const { return m_exportToCsvAction; }
    QAction* quickRefineAction() const { return m_quickRefineAction; }
    QAction* refineAction() const { return m_refineAction; }

private:
    DeltaEFormulaComboBox* m_deltaEFormula;
    SearchWidget* m_searchField;
    QLabel* m_totalLabel;
    ExceptionsListView* m_listView;
    ConversionActionButton* m_actionButton;
    QAction* m_exportToCsvAction;
    QAction* m_quickRefineAction;
    QAction* m_refineAction;
    Inks m_columnInks;
    std::set<boost::shared_ptr<InkModel>> m_columnMcInks;
    bool m_columnsBuilt = false;
    bool m_reloadPending = true;
    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    boost::shared_ptr<ConvertSpotColorsModel> m_convertModel;
    boost::shared_ptr<ExceptionsListModel> m_listModel;
    boost::shared_ptr<ExceptionItemFilterDelegate> m_filter;
    boost::shared_ptr<ColorObjectsSelectorContext> m_inkSelectorContext;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
