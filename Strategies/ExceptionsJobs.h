// The jobs behind the actions of the "EXCEPTIONS" tab: adding, assigning,
// deleting, recalculating, refining and changing exceptions, and the
// reloads after them. Each asks the user what it needs, runs its library
// work on a worker thread behind a progress dialog, and brings the tab's
// list up to date.
#pragma once

#include "Strategies/ExceptionsList.h"

#include <QList>
#include <QModelIndex>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

struct ColorObjectsSelectorContext;
class ExceptionsWidget;
class InkBookModel;
class InkModel;
class Progress;
struct RefineSpotColorsResult;
class StrategyEditorModel;

class ExceptionsJobs
{
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;

    ExceptionsJobs(ExceptionsWidget& widget, const boost::shared_ptr<StrategyEditorModel>& editorModel,
                   const boost::shared_ptr<ConvertSpotColorsModel>& convertModel,
                   const boost::shared_ptr<ExceptionsListModel>& listModel, ExceptionsListView* listView,
                   const boost::shared_ptr<ColorObjectsSelectorContext>& inkSelectorContext)
        : m_widget(widget), m_editorModel(editorModel), m_convertModel(convertModel), m_listModel(listModel),
          m_listView(listView), m_inkSelectorContext(inkSelectorContext)
    {}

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
    // Reads the values of the given rows again.
    void loadConversionValues(const QList<QModelIndex>& rows);
    // Lists the exceptions of inks that got one, before the add row.
    void appendExceptionsForInks(const Inks& inks);

    void recalculateExceptions(const QList<QModelIndex>& rows, bool all);
    void recalculateAllWithConversionValues();
    void recalculateOutputProfileExceptions();
    void removeExceptions(const Inks& inks);
    // The list rows of the inks whose exception was deleted, in ink order.
    std::vector<int> removeExceptionsOfInks(const Inks& inks, Progress* progress);
    void changeExceptionInkBook(const QModelIndex& index, const boost::shared_ptr<InkBookModel>& book);
    void changeExceptionOption(const QModelIndex& index, const std::string& option);
    void setExtraInkForCustomValues(const boost::shared_ptr<InkModel>& ink, bool use);

private:
    // Runs a recalculation of the strategy's exceptions behind the progress
    // dialog, then reads the rows again and marks the strategy modified; a
    // failure (or an exception, logged) gets the recalculation warning.
    void runRecalculation(const QList<QModelIndex>& rows, const std::function<bool(Progress*)>& recalculate);
    // Reads the exception at index into the item off the GUI thread, behind
    // the progress dialog; the item changes on the GUI thread afterwards.
    void reloadItemAsJob(const ExceptionItemPtr& item, int index, const char* text);
    // The warning "ERROR MODIFYING EXCEPTION: %1" with the library's last error.
    void warnModifyingFailed();

    ExceptionsWidget& m_widget;
    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    boost::shared_ptr<ConvertSpotColorsModel> m_convertModel;
    boost::shared_ptr<ExceptionsListModel> m_listModel;
    ExceptionsListView* m_listView;
    boost::shared_ptr<ColorObjectsSelectorContext> m_inkSelectorContext;
};
