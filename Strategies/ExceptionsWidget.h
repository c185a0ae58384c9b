// The "EXCEPTIONS" tab of the convert-spot-colours section: the list of the
// strategy's exceptions with its search field, total and delta-E formula.
// What the actions may do comes from the selection; the menus, the
// floating title and the jobs behind the actions (ExceptionsJobs) are
// their own parts.
#pragma once

#include "Strategies/ConversionValuesTitle.h"
#include "Strategies/ExceptionsJobs.h"
#include "Strategies/ExceptionsList.h"
#include "Strategies/ExceptionsMenus.h"
#include "Strategies/ExceptionsSelection.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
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
    void loadConversionValues(const QList<QModelIndex>& rows) { m_jobs->loadConversionValues(rows); }
    // Lists the exceptions of inks that got one, before the add row.
    void appendExceptionsForInks(const Inks& inks) { m_jobs->appendExceptionsForInks(inks); }
    // Repaints the rows of the inks.
    void refreshInkRows(const Inks& inks);
    // The ink-name setter of the list; never reports the value as set.
    bool addOrChangeInkByName(const QModelIndex& index, const QVariant& value);

    // The parts.
    const ExceptionsSelection& selection() const { return *m_selection; }
    ExceptionsMenus& menus() const { return *m_menus; }
    ConversionValuesTitle& conversionValuesTitle() const { return *m_title; }
    ExceptionsJobs& jobs() const { return *m_jobs; }

    // Adding, assigning, deleting and refining (ExceptionsJobs).
    void addInk() { m_jobs->addInk(); }
    void addInkByName() { m_jobs->addInkByName(); }
    void addInkBook() { m_jobs->addInkBook(); }
    void assignInk() { m_jobs->assignInk(); }
    void assignInkTo(const ExceptionItemPtr& item, const boost::shared_ptr<InkModel>& newInk)
    {
        m_jobs->assignInkTo(item, newInk);
    }
    void deleteSelected() { m_jobs->deleteSelected(); }
    void quickRefine() { m_jobs->quickRefine(); }
    void refine() { m_jobs->refine(); }
    void applyRefinementResult(const RefineSpotColorsResult& result) { m_jobs->applyRefinementResult(result); }
    void loadSelectedConversionValues() { m_jobs->loadSelectedConversionValues(); }
    void recalculateSelected() { m_jobs->recalculateSelected(); }

    // Modifying, removing and recalculating (ExceptionsJobs).
    void recalculateExceptions(const QList<QModelIndex>& rows, bool all) { m_jobs->recalculateExceptions(rows, all); }
    void recalculateAllWithConversionValues() { m_jobs->recalculateAllWithConversionValues(); }
    void recalculateOutputProfileExceptions() { m_jobs->recalculateOutputProfileExceptions(); }
    void removeExceptions(const Inks& inks) { m_jobs->removeExceptions(inks); }
    std::vector<int> removeExceptionsOfInks(const Inks& inks, Progress* progress)
    {
        return m_jobs->removeExceptionsOfInks(inks, progress);
    }
    void changeExceptionInk(const ExceptionItemPtr& item, const boost::shared_ptr<InkModel>& newInk);
    void changeExceptionInkBook(const QModelIndex& index, const boost::shared_ptr<InkBookModel>& book)
    {
        m_jobs->changeExceptionInkBook(index, book);
    }
    void changeExceptionOption(const QModelIndex& index, const std::string& option)
    {
        m_jobs->changeExceptionOption(index, option);
    }
    void setExtraInkForCustomValues(const boost::shared_ptr<InkModel>& ink, bool use)
    {
        m_jobs->setExtraInkForCustomValues(ink, use);
    }

    // Writes the listed exceptions to a CSV file that the user chooses.
    void exportToCsv();
    // The CSV text of the listed exceptions, lines ended by CR LF.
    std::string exceptionsCsv() const;

    ExceptionsListView* listView() const { return m_listView; }
    boost::shared_ptr<ExceptionsListModel> listModel() const { return m_listModel; }
    QLabel* totalLabel() const { return m_totalLabel; }
    DeltaEFormulaComboBox* deltaEFormulaComboBox() const { return m_deltaEFormula; }
    SearchWidget* searchField() const { return m_searchField; }
    ConversionActionButton* actionButton() const { return m_actionButton; }
    ElidingLabel* conversionValuesLabel() const { return m_title->label(); }
    bool isReloadPending() const { return m_reloadPending; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DeltaEFormulaComboBox* m_deltaEFormula;
    SearchWidget* m_searchField;
    QLabel* m_totalLabel;
    ExceptionsListView* m_listView;
    ConversionActionButton* m_actionButton;
    QHeaderView* m_header;
    Inks m_columnInks;
    std::set<boost::shared_ptr<InkModel>> m_columnMcInks;
    bool m_columnsBuilt = false;
    bool m_reloadPending = true;
    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    boost::shared_ptr<ConvertSpotColorsModel> m_convertModel;
    boost::shared_ptr<ExceptionsListModel> m_listModel;
    boost::shared_ptr<ExceptionItemFilterDelegate> m_filter;
    boost::shared_ptr<ColorObjectsSelectorContext> m_inkSelectorContext;
    std::unique_ptr<ExceptionsSelection> m_selection;
    std::unique_ptr<ExceptionsJobs> m_jobs;
    std::unique_ptr<ExceptionsMenus> m_menus;
    std::unique_ptr<ConversionValuesTitle> m_title;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
