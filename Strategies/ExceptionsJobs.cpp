// The jobs of the exceptions tab that add, assign, delete, recalculate and
// change exceptions, and the choice of extra output inks for custom values.
#include "Strategies/ExceptionsJobs.h"
#include "Strategies/ExceptionsWidget.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyEditorModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QMessageBox>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
constexpr int kInkNameColumn = 1;
// The library's recalculation modes.
constexpr int kRecalculateOutputProfile = 1;
constexpr int kRecalculateWithValues = 2;

InkModelPtr inkOf(const ColorObjectModelPtr& object)
{
    if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
        return entry->ink();
    return boost::dynamic_pointer_cast<InkModel>(object);
}

// Inks already used are offered, but cannot be chosen.
ColorObjectItemFilter usedInkFilter(const ExceptionsWidget::Inks& used)
{
    return [used](const ColorObjectModelPtr& object) {
        const InkModelPtr ink = inkOf(object);
        return ink && std::any_of(used.begin(), used.end(), [&ink](const InkModelPtr& other) {
                   return other && other->isSameObject(*ink);
               });
    };
}

// The exception rows the view shows, add row left out, in view order.
QList<QModelIndex> shownExceptionRows(ExceptionsListView* view)
{
    QList<QModelIndex> rows;
    const QAbstractItemModel* shown = view->QTableView::model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(index);
        if (item && !item->isAddRow)
            rows.push_back(index);
    }
    return rows;
}

void warnRecalculationFailed(QWidget* parent)
{
    QMessageBox::warning(parent, translateToQString("CHROMAPLAN"),
                         translateToQString("THERE WAS AN ERROR WHEN RECALCULATING THE EXCEPTIONS."), QMessageBox::Ok,
                         QMessageBox::NoButton);
}
} // namespace

void ExceptionsJobs::warnModifyingFailed()
{
    QMessageBox::warning(
        &m_widget, translateToQString("MESSAGE"),
        translateToQString("ERROR MODIFYING EXCEPTION: %1").arg(QString::fromStdString(lastErrorText())),
        QMessageBox::Ok);
}

void ExceptionsJobs::reloadItemAsJob(const ExceptionItemPtr& item, int index, const char* text)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    if (text)
        progress.setText(localizeKey(text));
    ExceptionReading reading;
    runWithProgressDialog(&m_widget, &progress,
                          std::function<void()>([&] { reading = item->readFromStrategy(index, &progress); }), false,
                          false, nullptr, 1000);
    item->apply(reading);
}

void ExceptionsJobs::addInk()
{
    ColorObjectsSelectorDialog dialog(&m_widget);
    dialog.setMessageText(translateToQString("SELECT AN INK TO ADD AS AN EXCEPTION:"));
    dialog.setItemFilter(usedInkFilter(m_widget.selection().usedInks()));
    const Inks inks = selectColorObjects<InkModel>(&dialog, m_inkSelectorContext);
    if (!inks.empty())
        m_widget.createExceptions(inks);
}

void ExceptionsJobs::addInkByName()
{
    // The add row always passes the search filter: map it rather than count
    // rows, which a search would shift.
    const QModelIndex addRow =
        m_listView->proxy()->mapFromSource(m_listModel->index(std::max(0, m_listModel->size() - 1), kInkNameColumn));
    if (!addRow.isValid())
        return;
    m_listView->scrollTo(addRow, QAbstractItemView::EnsureVisible);
    m_listView->edit(addRow);
}

void ExceptionsJobs::addInkBook()
{
    ColorObjectsSelectorDialog dialog(&m_widget);
    dialog.setMessageText(translateToQString("SELECT AN INK BOOK TO ADD EXCEPTIONS FOR:"));
    if (const InkBookModelPtr book = selectColorObject<InkBookModel>(&dialog, nullptr))
        m_widget.createExceptionsForInkBook(book);
}

void ExceptionsJobs::assignInk()
{
    const QModelIndexList rows = m_widget.selection().selectedRows();
    if (rows.size() != 1)
        return;
    const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(rows.front());
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!item || !strategy)
        return;
    ColorObjectsSelectorDialog dialog(&m_widget);
    dialog.setMessageText(translateToQString("SELECT AN INK TO ASSIGN TO THIS EXCEPTION:"));
    dialog.setItemFilter(usedInkFilter(m_widget.selection().usedInks()));
    if (const InkModelPtr newInk = selectColorObject<InkModel>(&dialog, nullptr))
        assignInkTo(item, newInk);
}

void ExceptionsJobs::assignInkTo(const ExceptionItemPtr& item, const InkModelPtr& newInk)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!item || !newInk || !strategy)
        return;
    const int old = strategy->exceptionInkIndex(item->ink());
    if (old >= 0) {
        bool ok = false;
        int index = old;
        const bool removed = strategy->removeException(old);
        if (removed) {
            index = strategy->addException(newInk);
            if (index >= 0) {
                const std::vector<double> values = item->conversionValues();
                ok = strategy->setException(newInk, values.empty() ? nullptr : values.data(), item->type(), nullptr);
            }
        }
        // Without an exception left to read, the row is read again whole.
        if (index >= 0)
            reloadItemAsJob(item, index, nullptr);
        else
            m_widget.loadExceptions();
        m_widget.rebuildColumns();
        if (removed)
            m_editorModel->setModified(true);
        if (ok)
            return;
    }
    warnModifyingFailed();
}

void ExceptionsJobs::deleteSelected()
{
    const QModelIndexList rows = m_widget.selection().selectedRows();
    if (rows.isEmpty())
        return;
    const char* question = rows.size() == 1 ? "ARE YOU SURE YOU WANT TO DELETE THE SELECTED EXCEPTION?"
                                            : "ARE YOU SURE YOU WANT TO DELETE THE SELECTED EXCEPTIONS?";
    if (QMessageBox::question(&m_widget, translateToQString("MESSAGE"), translateToQString(question),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Inks inks;
    for (const QModelIndex& row : rows)
        if (const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(row))
            if (!item->isAddRow)
                inks.push_back(item->ink());
    removeExceptions(inks);
}

void ExceptionsJobs::loadSelectedConversionValues()
{
    const QList<QModelIndex> rows = m_widget.selection().rowsWithoutValues(m_widget.selection().selectedRows());
    if (!rows.isEmpty())
        loadConversionValues(rows);
}

void ExceptionsJobs::recalculateSelected()
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    const QModelIndexList rows = m_widget.selection().selectedRows();
    recalculateExceptions(rows, strategy && rows.size() == strategy->numExceptions());
}

void ExceptionsJobs::recalculateExceptions(const QList<QModelIndex>& rows, bool all)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy) {
        warnRecalculationFailed(&m_widget);
        return;
    }
    std::vector<int> indexes;
    if (!all) {
        for (const QModelIndex& row : rows) {
            const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(row);
            if (!item || item->isAddRow)
                continue;
            const int index = strategy->exceptionInkIndex(item->ink());
            if (index == -1) {
                const InkModelPtr ink = item->ink();
                logErrorStream() << "Could not get exception index for ink: " << (ink ? ink->bookName() : "") << " "
                                 << (ink ? ink->inkName() : "") << std::endl;
                continue;
            }
            indexes.push_back(index);
        }
    }
    runRecalculation(rows, [strategy, all, indexes](Progress* progress) {
        return all ? strategy->recalculateAllExceptions(kRecalculateWithValues, progress)
                   : strategy->recalculateExceptions(indexes, kRecalculateWithValues, progress);
    });
}

void ExceptionsJobs::runRecalculation(const QList<QModelIndex>& rows, const std::function<bool(Progress*)>& recalculate)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("RECALCULATING EXCEPTIONS..."));
    bool ok = false;
    try {
        ok = runWithProgressDialog(&m_widget, &progress, std::function<bool()>([&] { return recalculate(&progress); }),
                                   false, false, nullptr, 1000);
    } catch (const std::exception& error) {
        logErrorStream() << error.what() << std::endl;
    }
    if (!ok) {
        warnRecalculationFailed(&m_widget);
        return;
    }
    loadConversionValues(rows);
    m_editorModel->setModified(true);
}

void ExceptionsJobs::recalculateAllWithConversionValues()
{
    const MessageDialogButton proceed("CONTINUE", QMessageBox::AcceptRole);
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    const QString text =
        translateToQString("ALL EXCEPTIONS WITH CONVERSION VALUES WILL BE RECALCULATED, INCLUDING "
                           "THOSE WHICH ARE '%1' AND '%2'.")
            .arg(translateToQString("Custom Values"), translateToQString("Refined Destination Profile Values"))
        + QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO CONTINUE?");
    MessageDialog box(&m_widget, QMessageBox::Question, translateToQString("MESSAGE"), text,
                      makeButtonList(proceed, cancel), proceed, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
    if (!box.clickedButton() || box.clickedButton() != box.findButton(proceed))
        return;
    recalculateExceptions(shownExceptionRows(m_listView), true);
}

void ExceptionsJobs::recalculateOutputProfileExceptions()
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy) {
        warnRecalculationFailed(&m_widget);
        return;
    }
    runRecalculation(shownExceptionRows(m_listView), [strategy](Progress* progress) {
        return strategy->recalculateAllExceptions(kRecalculateOutputProfile, progress);
    });
}

std::vector<int> ExceptionsJobs::removeExceptionsOfInks(const Inks& inks, Progress* progress)
{
    progress->setText(localizeKey("REMOVING EXCEPTIONS..."));
    progress->setValue(0.0);
    std::vector<int> rows;
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return rows;
    for (const InkModelPtr& ink : inks) {
        // Earlier deletions move the indexes: look each one up just before.
        const int index = strategy->exceptionInkIndex(ink);
        if (index < 0 || !strategy->removeException(index))
            continue;
        const int row = m_listModel->rowOfInk(ink);
        if (row >= 0)
            rows.push_back(row);
    }
    return rows;
}

void ExceptionsJobs::removeExceptions(const Inks& inks)
{
    std::vector<int> rows;
    try {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ProgressDialog dialog(&progress, QString(), QString(), &m_widget);
        dialog.setProcessEvents(true);
        rows = removeExceptionsOfInks(inks, &progress);
    } catch (const std::exception& error) {
        QMessageBox::warning(&m_widget, translateToQString("MESSAGE"),
                             QStringLiteral("ERROR REMOVING EXCEPTIONS: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    }
    QModelIndexList indexes;
    for (int row : rows)
        indexes << m_listModel->index(row, 0);
    m_listView->setUpdatesEnabled(false);
    m_listModel->removeIndexes(indexes);
    m_listView->setUpdatesEnabled(true);
    if (rows.size() < inks.size())
        QMessageBox::warning(&m_widget, translateToQString("MESSAGE"),
                             translateToQString("SOME OF THE EXCEPTIONS COULD NOT BE REMOVED"), QMessageBox::Ok);
    m_widget.rebuildColumns();
    m_listView->setFocus(Qt::OtherFocusReason);
    m_editorModel->setModified(true);
}

namespace {
// The row of a view or list-model index in the list model.
int listRowOf(const QModelIndex& index, const ExceptionsListModel* list, const SortFilterProxyQtModel* proxy)
{
    if (!index.isValid())
        return -1;
    if (index.model() == list)
        return index.row();
    return proxy->mapToSource(index).row();
}
} // namespace

void ExceptionsJobs::changeExceptionInkBook(const QModelIndex& index, const InkBookModelPtr& book)
{
    const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(index);
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!item || !book || !strategy || !item->ink())
        return;
    const int row = listRowOf(index, m_listModel.get(), m_listView->proxy());
    const InkModelPtr newInk = book->inkByName(item->ink()->inkName());
    if (newInk && item->ink()->isSameObject(*newInk))
        return;
    int exception = strategy->exceptionInkIndex(item->ink());
    if (!newInk || strategy->exceptionInkIndex(newInk) >= 0 || exception < 0) {
        warnModifyingFailed();
    } else {
        if (strategy->removeException(exception))
            exception = strategy->addException(newInk);
        if (exception >= 0) {
            reloadItemAsJob(item, exception, nullptr);
            m_widget.rebuildColumns();
        } else {
            // The old exception is gone and the new one could not be added:
            // say so, and list what the strategy now holds.
            warnModifyingFailed();
            m_widget.loadExceptions();
        }
        m_editorModel->setModified(true);
    }
    if (row >= 0 && row < m_listModel->rowCount())
        Q_EMIT m_listModel->dataChanged(m_listModel->index(row, 0),
                                        m_listModel->index(row, m_listModel->columnCount() - 1));
    m_listView->setFocus(Qt::OtherFocusReason);
}

void ExceptionsJobs::changeExceptionOption(const QModelIndex& index, const std::string& option)
{
    const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(index);
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!item || !strategy)
        return;
    const int row = listRowOf(index, m_listModel.get(), m_listView->proxy());
    const int exception = strategy->exceptionInkIndex(item->ink());
    if (exception >= 0 && strategy->setExceptionOptionByName(exception, option, nullptr)) {
        reloadItemAsJob(item, exception, "MODIFYING EXCEPTION...");
        m_widget.rebuildColumns();
        m_editorModel->setModified(true);
    } else {
        warnModifyingFailed();
    }
    if (row >= 0 && row < m_listModel->rowCount())
        Q_EMIT m_listModel->dataChanged(m_listModel->index(row, 0),
                                        m_listModel->index(row, m_listModel->columnCount() - 1));
    m_listView->setFocus(Qt::OtherFocusReason);
}

void ExceptionsJobs::setExtraInkForCustomValues(const InkModelPtr& ink, bool use)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    TColTransf* handle = strategy ? strategy->handle() : nullptr;
    int found = -1;
    for (int i = 0; ink && handle && i < TCMS_ColTransfGetNumberOfExtraOutputInks(handle); ++i) {
        char book[256] = {};
        char name[256] = {};
        if (TCMS_ColTransfGetExtraOutputInk(handle, i, book, name) == 0 && ink->bookName() == book
            && ink->inkName() == name) {
            found = i;
            break;
        }
    }
    bool ok = false;
    if (found >= 0)
        ok = use ? TCMS_ColTransfAddExtraOutputInkToCustomValues(handle, found) >= 0
                 : TCMS_ColTransfRemoveExtraOutputInkFromCustomValues(handle, found) == 0;
    if (!ok)
        QMessageBox::warning(
            &m_widget, translateToQString("MESSAGE"),
            QStringLiteral("ERROR CHANGING EXCEPTION INKS: %1").arg(QString::fromStdString(lastErrorText())),
            QMessageBox::Ok);
    m_widget.loadExceptions();
    m_listView->setFocus(Qt::OtherFocusReason);
    if (ok)
        m_editorModel->setModified(true);
}
