#include "InkBooks/InkBookCommands.h"

#include "InkBooks/CreateLabInkDialog.h"
#include "Keywords/ObjectMetaData.h"
#include "AppServices/TextLookup.h"
#include "Controller/ActionBroker.h"
#include "AppServices/FolderArchive.h"
#include "Controller/WindowController.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "InkBooks/InkBookActions.h"
#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkBookPagesView.h"
#include "InkBooks/InkBooksGamutCheck.h"
#include "InkBooks/InkBooksViews.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintInkBookDialog.h"
#include "InkBooks/PrintSelection.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksOfBookViews.h"
#include "Keywords/ObjectMetaData.h"
#include "Models/ContextContents.h"
#include "Models/InkBookModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/PlaceholderModels.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectClipboard.h"
#include "View/ColorObjectItem.h"
#include "View/GamutActionButton.h"
#include "View/ColorObjectKeys.h"
#include "View/CompareActionButton.h"
#include "View/MeasureSampleDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/SearchModel.h"
#include <QActionGroup>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <boost/make_shared.hpp>
#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Runs the measuring dialog; null when nothing usable was measured.
std::unique_ptr<TOneMeasurement> measureInk(QWidget* parent, const char* titleKey, const InkModelPtr& ink = nullptr)
{
    MeasureSampleDialog dialog(parent, Qt::Sheet, -1);
    dialog.setWindowTitle(translateToQString(titleKey));
    dialog.setReferenceValues(50, 20, -15);
    // An ink of a book is remeasured on its maker's drawdown, which the
    // simulated world holds as a physical sample; a new ink's sample is
    // nothing the world knows, and reads as paper.
    if (ink) {
        const std::string drawdown = ink->bookName() + "/" + ink->inkName();
        const std::array<double, 3> stated = ink->lab();
        dialog.setSimulatedReader([drawdown, stated] {
            std::array<double, 3> lab{0.0, 0.0, 0.0};
            if (Measure::simulatedDrawdownReading(drawdown, stated.data(), lab.data()))
                return std::optional<std::array<double, 3>>(lab);
            return std::optional<std::array<double, 3>>();
        });
    }
    if (!dialog.measure())
        return nullptr;
    return storedMeasurementOf(Measure::Measurement(dialog.measurement()));
}

} // namespace

InkModelPtr InkBookCommands::inkOf(const ColorObjectModelPtr& object)
{
    if (!object)
        return InkModelPtr();
    if (object->isInk())
        return boost::dynamic_pointer_cast<InkModel>(object);
    if (object->isInkBookEntry())
        if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
            return entry->ink();
    return InkModelPtr();
}

InkBookCommands::InkBookCommands(InkBookCommandsHost& explorer) : m_explorer(explorer) {}

void InkBookCommands::editOnlySelectedRow(bool scroll)
{
    QAbstractItemView* view = m_explorer.itemView();
    const QModelIndexList rows = selectedRowsOf(view);
    if (!view || rows.size() != 1)
        return;
    if (scroll)
        view->scrollTo(rows.front());
    view->edit(rows.front());
}

void InkBookCommands::addNewInk(const ColorObjectModelPtr& ink, const std::string& name, bool scroll)
{
    const InkBookModelPtr book = m_explorer.inkBook();
    if (!book || !ink)
        return;
    boost::shared_ptr<InkBookEntryModel> slot;
    const QModelIndexList rows = selectedRowsOf(m_explorer.itemView());
    if (m_explorer.itemView() == m_explorer.pagesView() && rows.size() == 1)
        slot = boost::dynamic_pointer_cast<InkBookEntryModel>(colorObjectFromIndex(rows.front()));
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("ADDING INK..."));
    std::string stored;
    runWithProgressDialog(
        m_explorer.itemView(), &progress,
        [&] {
            stored = slot && slot->isEmpty()
                         ? book->addInkAt(ink, slot->page(), slot->column(), slot->row(), true, name, &progress)
                         : book->addInkAtFreePosition(ink, true, name, &progress);
        },
        false, false, nullptr, 1000);
    if (!stored.empty())
        if (const InkModelPtr added = book->syncInk(stored)) {
            m_explorer.refreshAndFocus();
            if (m_explorer.itemView() && m_explorer.itemView()->selectionModel())
                m_explorer.itemView()->selectionModel()->clearSelection();
            m_explorer.selectInks({added});
            m_explorer.noteAddedInk(stored);
            editOnlySelectedRow(scroll);
        }
}

void InkBookCommands::addLabColor()
{
    CreateLabInkDialog dialog(m_explorer.currentContextWidget());
    if (dialog.exec() == QDialog::Accepted)
        addNewInk(dialog.labInk(), translateToQString("UNTITLED INK").toStdString(), true);
    m_explorer.integrityTail();
}

void InkBookCommands::addMeasuredInk()
{
    if (const std::unique_ptr<TOneMeasurement> measurement =
            measureInk(m_explorer.currentContextWidget(), "MEASURE INK FOR INKBOOK"))
        addNewInk(inkModelFromMeasurement(*measurement, std::string()),
                  translateToQString("UNTITLED INK").toStdString(), false);
    m_explorer.integrityTail();
}

void InkBookCommands::remeasureInk()
{
    const std::vector<InkModelPtr> inks = m_explorer.selectedInks();
    const InkBookModelPtr book = m_explorer.inkBook();
    if (inks.size() != 1 || !book) {
        m_explorer.integrityTail();
        return;
    }
    const InkModelPtr ink = inks.front();
    if (QMessageBox::question(
            m_explorer.itemView(), translateToQString("CHROMAPLAN"),
            translateToQString("THE PREVIOUS MEASUREMENT WILL BE LOST, DO YOU WANT TO CONTINUE REMEASURING?"),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        m_explorer.integrityTail();
        return;
    }
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("REMEASURE INK FOR INKBOOK"));
    progress.setText(localizeKey("CHECKING FOR LINKS TO THIS INK"));
    const std::function<bool()> linkCheck = [ink] { return ink->isReferenced(); };
    const bool linked = runWithProgressDialog(m_explorer.itemView(), &progress, linkCheck, false, false, nullptr, 1000);
    if (linked) {
        QMessageBox::warning(m_explorer.itemView(), translateToQString("CHROMAPLAN"),
                             translateToQString("THERE WERE LINKS TO THIS INK AND IT CANNOT BE REMEASURED."),
                             QMessageBox::Ok);
        m_explorer.integrityTail();
        return;
    }
    if (const std::unique_ptr<TOneMeasurement> measurement =
            measureInk(m_explorer.currentContextWidget(), "REMEASURE INK FOR INKBOOK", ink))
        book->redefineSingleMeasurementInk(ink, *measurement, nullptr);
    m_explorer.integrityTail();
}

void InkBookCommands::openNewCompareSession(bool addSelection)
{
    InksCompareControl* control = InksCompareControl::instance();
    const InksCompareSessionPtr session = control ? control->newSession() : InksCompareSessionPtr();
    if (!session)
        return;
    if (addSelection) {
        const std::vector<InkModelPtr> inks = m_explorer.selectedInks();
        session->addInks(std::vector<ColorObjectModelPtr>(inks.begin(), inks.end()));
    }
    session->show();
}

void InkBookCommands::openCompareSession(int sessionId, bool addSelection)
{
    InksCompareControl* control = InksCompareControl::instance();
    const InksCompareSessionPtr session = control ? control->getSession(sessionId) : InksCompareSessionPtr();
    if (!session)
        return;
    if (addSelection) {
        const std::vector<InkModelPtr> inks = m_explorer.selectedInks();
        session->addInks(std::vector<ColorObjectModelPtr>(inks.begin(), inks.end()));
    }
    session->show();
}

void InkBookCommands::gamutCheck()
{
    chooseStrategiesForInkBooksGamutCheck(m_explorer.commandController(), m_explorer.itemView(),
                                          m_explorer.selectedInks());
}

void InkBookCommands::gamutCheckDroppedStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies)
{
    startInkBooksGamutCheck(m_explorer.commandController(), strategies, {});
}

void InkBookCommands::gamutCheckDroppedInks(const std::vector<InkModelPtr>& inks)
{
    chooseStrategiesForInkBooksGamutCheck(m_explorer.commandController(), m_explorer.itemView(), inks);
}

void InkBookCommands::compareDroppedInks(const std::vector<InkModelPtr>& inks) { compareInksInNewSession(inks); }

void InkBookCommands::exportInkBook()
{
    const InkBookModelPtr book = m_explorer.inkBook();
    InkBookExportService* service = inkBookExportService();
    if (!book || !service)
        return;
    if (QMessageBox::question(m_explorer.itemView(), translateToQString("CHROMAPLAN"),
                              translateToQString("IT IS NOT POSSIBLE TO EXPORT INDIVIDUAL INKS. DO YOU WANT TO "
                                                 "EXPORT THE WHOLE INK BOOK?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    std::string error;
    const boost::shared_ptr<void> exporter = service->makeExporter(book, error);
    if (!exporter) {
        QMessageBox::warning(m_explorer.itemView(), translateToQString("CHROMAPLAN"),
                             translateToQString("FAILED TO EXPORT INK BOOK: %1").arg(QString::fromStdString(error)),
                             QMessageBox::Ok);
        return;
    }
    service->exportAll(m_explorer.itemView(), {exporter});
}

void InkBookCommands::copySelectedInks()
{
    ColorObjectClipboard::ObjectList objects;
    for (const InkModelPtr& ink : m_explorer.selectedInks())
        if (ink->isSelectable())
            objects.push_back(ink);
    if (!objects.empty())
        ColorObjectClipboard::instance()->setObjects(objects);
}

void InkBookCommands::pasteInks()
{
    const InkBookModelPtr book = m_explorer.inkBook();
    const ColorObjectKeyArrayMimeData* data = ColorObjectClipboard::instance()->mimeData();
    std::vector<InkModelPtr> inks;
    std::vector<std::string> names;
    if (data)
        for (const ColorObjectKeyPtr& key : data->keys()) {
            const InkModelPtr ink = InkBookCommands::inkOf(key ? key->colorObject() : ColorObjectModelPtr());
            if (!ink || !ink->isCopyable())
                continue;
            const QVariant hint = key->value(0);
            names.push_back(hint.isValid() ? hint.toString().toStdString() : std::string());
            inks.push_back(ink);
        }
    std::vector<InkModelPtr> copies;
    const std::vector<boost::shared_ptr<InkBookEntryModel>> entries = m_explorer.selectedEntries();
    if (book && m_explorer.itemView() == m_explorer.pagesView() && !entries.empty() && entries.front()->isEmpty()) {
        const auto& at = entries.front();
        copies = copyInksIntoInkBookAt(m_explorer.itemView(), book, inks, &names, at->page(), at->column(), at->row());
    } else if (book) {
        copies = copyInksIntoInkBook(m_explorer.itemView(), book, inks, &names);
    }
    m_explorer.updateWindowActions();
    m_explorer.selectInks(copies);
    m_explorer.integrityTail();
}

void InkBookCommands::printInkBook()
{
    const InkBookModelPtr book = m_explorer.inkBook();
    if (!book)
        return;
    const std::vector<boost::shared_ptr<InkBookEntryModel>> selected = m_explorer.selectedEntries();
    const int total =
        m_explorer.currentContextWidget() == m_explorer.iconView() ? book->numOccupiedPositions() : book->numEntries();
    const bool entire = selected.empty() || static_cast<int>(selected.size()) == total;
    PrintInkBookData::Entries entries = entire ? book->occupiedEntries() : selected;
    // The dialog prints inks: empty slots of the page view have none.
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const auto& entry) { return !entry || entry->isEmpty(); }),
        entries.end());
    PrintInkBookDialog dialog(PrintInkBookRequest::fromInkBooks({book}, entries, entire ? EntireInkBook : InkSelection),
                              m_explorer.currentContextWidget());
    dialog.exec();
}

void InkBookCommands::printDroppedInkBooks(const std::vector<InkBookModelPtr>& books)
{
    printSelectedInkBooks(m_explorer.currentContextWidget(), books);
}

void InkBookCommands::printDroppedInks(const std::vector<InkModelPtr>& inks)
{
    printSelectedInks(m_explorer.currentContextWidget(), inks);
}

void InkBookCommands::printDroppedEntries(const std::vector<boost::shared_ptr<InkBookEntryModel>>& entries)
{
    printSelectedInkBookEntries(m_explorer.currentContextWidget(), entries);
}

void InkBookCommands::deleteSelectedInks()
{
    deleteInks(m_explorer.itemView(), m_explorer.selectedInks());
    m_explorer.updateWindowActions();
    m_explorer.integrityTail();
}

void InkBookCommands::duplicateSelectedInk()
{
    const std::vector<InkModelPtr> inks = m_explorer.selectedInks();
    const InkBookModelPtr book = m_explorer.inkBook();
    if (inks.size() == 1 && book) {
        const InkModelPtr& source = inks.front();
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("ADDING INK..."));
        std::string stored;
        runWithProgressDialog(
            m_explorer.itemView(), &progress,
            [&] { stored = book->addInkAtFreePosition(source, true, std::string(), &progress); }, false, false, nullptr,
            1000);
        const InkModelPtr copy = stored.empty() ? InkModelPtr() : book->syncInk(stored);
        if (copy) {
            copy->storeKeywordsAndCollections(source->databaseRecord(), true);
            m_explorer.selectInks({copy});
            const QModelIndexList rows = selectedRowsOf(m_explorer.itemView());
            const InkModelPtr shown = rows.size() == 1 ? m_explorer.inkAt(rows.front()) : InkModelPtr();
            if (shown && shown->isSameObject(*copy)) {
                m_explorer.noteAddedInk(copy->inkName());
                editOnlySelectedRow(false);
            }
        }
    }
    m_explorer.integrityTail();
}

void InkBookCommands::renameSelectedInk()
{
    editOnlySelectedRow(false);
    m_explorer.integrityTail();
}
