// The exceptions tab's refinement of spot colours and the reloads after it:
// the values of listed exceptions and the rows of newly excepted inks.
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

QList<QModelIndex> loadConversionValuesTask(const QList<QModelIndex>& rows, ProgressQObject* progress)
{
    QList<QModelIndex> handled;
    const double n = static_cast<double>(rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        if (progress->isCancelled())
            return handled;
        if (const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(rows[k])) {
            ProgressQObject child(progress, k / n * 100.0, (k + 1) / n * 100.0, true);
            item->reload(&child);
        }
        handled.push_back(rows[k]);
    }
    return handled;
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

void ExceptionsWidget::quickRefine()
{
    RefineSpotColorsResult result;
    runManualRefineSpotColors(result, this, m_editorModel->strategy(), selectedInks(m_listView));
    applyRefinementResult(result);
}

void ExceptionsWidget::refine()
{
    RefineSpotColorsResult result;
    runRefineSpotColorsWizard(result, this, m_editorModel->strategy(), selectedInks(m_listView));
    applyRefinementResult(result);
}

void ExceptionsWidget::applyRefinementResult(const RefineSpotColorsResult& result)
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
        if (!found)
            missing.push_back(ink);
    }
    loadConversionValues(rows);
    appendExceptionsForInks(missing);
    m_editorModel->setModified(true);
}

void ExceptionsWidget::loadConversionValues(const QList<QModelIndex>& rows)
{
    rebuildColumns();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("LOADING EXCEPTIONS..."));
    runWithProgressDialog(this, &progress,
                          std::function<void()>([&rows, &progress] { loadConversionValuesTask(rows, &progress); }),
                          true, false, nullptr, 1000);
    const int count = m_listModel->rowCount();
    if (count > 0)
        Q_EMIT m_listModel->dataChanged(m_listModel->index(0, 0),
                                        m_listModel->index(count - 1, m_listModel->columnCount() - 1));
}

void ExceptionsWidget::appendExceptionsForInks(const Inks& inks)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    // A reload is due anyway; it will list these exceptions.
    if (!strategy || m_reloadPending || inks.empty())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    std::vector<ExceptionItemPtr> items;
    const auto model = m_convertModel;
    try {
        runWithProgressDialog(this, &progress, std::function<void()>([&] {
                                  items = appendExceptionsForInksTask(model, strategy, inks, &progress);
                              }),
                              true, false, nullptr, 1000);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("ERROR LOADING EXCEPTIONS: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
        return;
    }
    if (!items.empty())
        m_listModel->insertItems(std::max(0, m_listModel->size() - 1),
                                 std::vector<ItemModelPtr>(items.begin(), items.end()));
}
