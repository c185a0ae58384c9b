// The exceptions jobs' refinement of spot colours and the reloads after it:
// the values of listed exceptions and the rows of newly excepted inks.
#include "Strategies/ExceptionsJobs.h"
#include "Strategies/ExceptionsWidget.h"
#include "Strategies/RefineSpotColorsRunners.h"

#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyEditorModel.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"

#include <QItemSelectionModel>
#include <QMessageBox>

#include <stdexcept>

namespace {
RefineSpotColorsRunner& manualRunner()
{
    static RefineSpotColorsRunner runner;
    return runner;
}

RefineSpotColorsRunner& wizardRunner()
{
    static RefineSpotColorsRunner runner;
    return runner;
}

void runRefinement(const RefineSpotColorsRunner& runner, RefineSpotColorsResult& result, QWidget* parent,
                   const StrategyModelPtr& strategy, const std::vector<InkModelPtr>& inks)
{
    result = RefineSpotColorsResult();
    if (runner)
        runner(result, parent, strategy, inks);
}

// Reads the exceptions of the items again, in order; the items themselves
// change on the GUI thread afterwards (apply), so that the list may paint
// them meanwhile. Stops at a cancel: the readings so far come back.
std::vector<ExceptionReading> loadConversionValuesTask(const std::vector<ExceptionItemPtr>& items,
                                                       ProgressQObject* progress)
{
    std::vector<ExceptionReading> readings;
    const double n = static_cast<double>(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (progress->isCancelled())
            return readings;
        ProgressQObject child(progress, k / n * 100.0, (k + 1) / n * 100.0, true);
        const int index = items[k] ? items[k]->exceptionIndex() : -1;
        if (index < 0)
            child.setValue(100.0);
        readings.push_back(index < 0 ? ExceptionReading() : items[k]->readFromStrategy(index, &child));
    }
    return readings;
}

std::vector<ExceptionItemPtr> appendExceptionsForInksTask(const boost::shared_ptr<ConvertSpotColorsModel>& model,
                                                          const StrategyModelPtr& strategy,
                                                          const ExceptionsWidget::Inks& inks, Progress* progress)
{
    std::vector<ExceptionItemPtr> items;
    std::vector<double> buffer(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
    for (const InkModelPtr& ink : inks) {
        const int index = strategy->exceptionInkIndex(ink);
        if (index < 0)
            continue;
        std::fill(buffer.begin(), buffer.end(), 0.0);
        const bool read = buffer.empty() || strategy->exceptionValues(index, buffer.data(), progress);
        if (!read && ink && !ink->isMissing())
            throw std::runtime_error(lastErrorText());
        if (!read)
            std::fill(buffer.begin(), buffer.end(), 0.0);
        const ExceptionMeasuredLab lab = read ? strategy->exceptionMeasuredLab(index) : ExceptionMeasuredLab();
        items.push_back(ExceptionItemPtr(new ExceptionItem(model, ink, strategy->exceptionOption(index),
                                                           strategy->exceptionOptionName(index), buffer, true, lab)));
    }
    return items;
}
} // namespace

void setManualRefineSpotColorsRunner(RefineSpotColorsRunner runner) { manualRunner() = std::move(runner); }

void setRefineSpotColorsWizardRunner(RefineSpotColorsRunner runner) { wizardRunner() = std::move(runner); }

void runManualRefineSpotColors(RefineSpotColorsResult& result, QWidget* parent, const StrategyModelPtr& strategy,
                               const std::vector<InkModelPtr>& inks)
{
    runRefinement(manualRunner(), result, parent, strategy, inks);
}

void runRefineSpotColorsWizard(RefineSpotColorsResult& result, QWidget* parent, const StrategyModelPtr& strategy,
                               const std::vector<InkModelPtr>& inks)
{
    runRefinement(wizardRunner(), result, parent, strategy, inks);
}

namespace {
ExceptionsWidget::Inks selectedInks(ExceptionsListView* view)
{
    ExceptionsWidget::Inks inks;
    if (!view->selectionModel())
        return inks;
    for (const QModelIndex& row : view->selectionModel()->selectedRows())
        if (const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(row))
            inks.push_back(item->ink());
    return inks;
}
} // namespace

void ExceptionsJobs::quickRefine()
{
    RefineSpotColorsResult result;
    runManualRefineSpotColors(result, &m_widget, m_editorModel->strategy(), selectedInks(m_listView));
    applyRefinementResult(result);
}

void ExceptionsJobs::refine()
{
    RefineSpotColorsResult result;
    runRefineSpotColorsWizard(result, &m_widget, m_editorModel->strategy(), selectedInks(m_listView));
    applyRefinementResult(result);
}

void ExceptionsJobs::applyRefinementResult(const RefineSpotColorsResult& result)
{
    if (result.status != 1)
        return;
    QList<QModelIndex> rows;
    Inks missing;
    QAbstractItemModel* shown = m_listView->QTableView::model();
    for (const InkModelPtr& ink : result.inks) {
        bool found = false;
        for (int row = 0; row < shown->rowCount() && !found; ++row) {
            const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(shown->index(row, 0));
            if (item && !item->isAddRow && ink && item->ink() && item->ink()->isSameObject(*ink)) {
                rows.push_back(shown->index(row, 0));
                found = true;
            }
        }
        // A row the search hides is listed all the same: reload it rather
        // than list its exception twice.
        const int hidden = found ? -1 : m_listModel->rowOfInk(ink);
        if (hidden >= 0)
            rows.push_back(m_listModel->index(hidden, 0));
        else if (!found)
            missing.push_back(ink);
    }
    loadConversionValues(rows);
    appendExceptionsForInks(missing);
    m_editorModel->setModified(true);
}

void ExceptionsJobs::loadConversionValues(const QList<QModelIndex>& rows)
{
    m_widget.rebuildColumns();
    std::vector<ExceptionItemPtr> items;
    for (const QModelIndex& row : rows)
        items.push_back(ExceptionItemColumnDelegate::itemOf(row));
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("LOADING EXCEPTIONS..."));
    std::vector<ExceptionReading> readings;
    try {
        runWithProgressDialog(&m_widget, &progress, std::function<void()>([&items, &readings, &progress] {
            readings = loadConversionValuesTask(items, &progress);
        }),
                              true, false, nullptr, 1000);
    } catch (const std::exception& error) {
        QMessageBox::warning(&m_widget, translateToQString("MESSAGE"),
                             translateToQString("ERROR LOADING EXCEPTIONS: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    }
    for (std::size_t k = 0; k < readings.size() && k < items.size(); ++k)
        if (items[k])
            items[k]->apply(readings[k]);
    const int count = m_listModel->rowCount();
    if (count > 0)
        Q_EMIT m_listModel->dataChanged(m_listModel->index(0, 0),
                                        m_listModel->index(count - 1, m_listModel->columnCount() - 1));
}

void ExceptionsJobs::appendExceptionsForInks(const Inks& inks)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    // A reload is due anyway; it will list these exceptions.
    if (!strategy || m_widget.isReloadPending() || inks.empty())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    std::vector<ExceptionItemPtr> items;
    const auto model = m_convertModel;
    try {
        runWithProgressDialog(&m_widget, &progress, std::function<void()>([&] {
            items = appendExceptionsForInksTask(model, strategy, inks, &progress);
        }),
                              true, false, nullptr, 1000);
    } catch (const std::exception& error) {
        QMessageBox::warning(&m_widget, translateToQString("MESSAGE"),
                             translateToQString("ERROR LOADING EXCEPTIONS: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
        return;
    }
    if (!items.empty())
        m_listModel->insertItems(std::max(0, m_listModel->size() - 1),
                                 std::vector<ItemModelPtr>(items.begin(), items.end()));
}
