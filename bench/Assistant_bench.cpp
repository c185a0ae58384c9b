// The desktop program itself on a large generated library (MakeLargeLibrary:
// 50 ink books of 10,000 inks, 2,000 profiles, 500 strategies; the proof
// server with 100 proofers), started offscreen as a user starts it:
//   - start to the first page of the refine-inks wizard;
//   - each page change of that wizard up to its print page and back, without
//     printing or measuring, the inks added through the wizard's ink chooser
//     as a user adds them (a book opened, all its inks selected, then ten);
//   - opening each library section's explorer in the main window;
//   - each keystroke of a search typed into the ink-book explorer, from the
//     key to the filtered list;
//   - selecting 1,000 inks.
// Each figure is printed against its goal; a ratio above 1 misses the goal.
//
//   Assistant_bench [--library <folder of MakeLargeLibrary>] [--runs N]
//
// The program runs in child processes of this one (it makes its application
// object itself and runs once a process); the proof server runs here.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "Controller/Application.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/VynConnectionModel.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Peers/ProofServer/ProofServer.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/SelectorSectionListView.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/SearchWidget.h"
#include "WizardParts/SelectInksPage.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildOption = "--bench-child";
constexpr const char* kUser = "bench";
constexpr const char* kDigest = "0123456789abcdef0123456789abcdef";
constexpr int kProofers = 100;
constexpr int kSelectedInks = 1000;
// The inks the wizard refines, out of the chooser's book of that name.
constexpr int kRefinedInks = 10;
constexpr const char* kChooserBook = "Bench Book 07";

// Goals, in milliseconds.
constexpr double kStartGoal = 1500;
constexpr double kPageGoal = 150;
constexpr double kExplorerGoal = 300;
constexpr double kKeystrokeGoal = 50;
// The search field waits this long after the last key before it searches,
// so a whole keystroke is judged against the pause plus the search's goal.
constexpr double kTypingPauseMs = 500;
constexpr double kSelectionGoal = 300;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double msSince(int64_t startNs) { return double(nowNs() - startNs) / 1e6; }

// ---- Inside the program ------------------------------------------------------

struct ChildRun
{
    std::string mode; // "wizard" or "library"
    int64_t startNs = 0;
    std::string results;
    std::ofstream out;
    bool busy = false;
    bool done = false;
    bool instrumentSeen = false;
    // The ink chooser of the wizard: when its button was clicked, whether
    // it is being answered, and when its ADD was clicked (0: not yet).
    int64_t chooserClickNs = 0;
    int64_t chooserAcceptNs = 0;
    bool inChooser = false;
    bool chooserDone = false;
    // A check of what the program showed failed: the run's figures do not count.
    bool failed = false;
};

ChildRun& child()
{
    static ChildRun run;
    return run;
}

void record(const std::string& name, double ms, double goal)
{
    child().out << name << '\t' << ms << '\t' << goal << '\n';
    child().out.flush();
}

// Lets the program do everything it has queued, then paints the window, as
// the user sees it when the program is ready for the next input.
void settle(QWidget* window)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 2000; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
    if (window)
        window->repaint();
}

// The ink chooser the inks page opens (modal, so this runs from a timer
// inside its loop): the bench book's section opened, every ink of it
// selected, then the first ten only, and ADD.
void answerInkChooser()
{
    ChildRun& run = child();
    if (run.inChooser || run.chooserDone || !run.chooserClickNs)
        return;
    ColorObjectsSelectorDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<ColorObjectsSelectorDialog*>(w); d && d->isVisible())
            dialog = d;
    if (!dialog)
        return;
    run.inChooser = true;
    settle(dialog);
    record("open the ink chooser", msSince(run.chooserClickNs), kExplorerGoal);
    ColorObjectsSelectorView* view = dialog->selectorView();
    SelectorSectionListView* sections = view->sectionList();
    QModelIndex book;
    for (int row = 0; sections->model() && row < sections->model()->rowCount() && !book.isValid(); ++row)
        if (const QModelIndex index = sections->model()->index(row, 0); index.data().toString() == kChooserBook)
            book = index;
    if (book.isValid()) {
        const int64_t t0 = nowNs();
        sections->setCurrentIndex(book);
        sections->selectionModel()->select(book, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle(dialog);
        record("ink chooser: open a book of 200 inks", msSince(t0), kExplorerGoal);
    } else {
        std::printf("the ink chooser has no section %s\n", kChooserBook);
    }
    QAbstractItemView* list = view->itemList();
    QAbstractItemModel* model = list->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows > 0) {
        list->setFocus();
        // All of the book, as Ctrl+A selects it ...
        int64_t t0 = nowNs();
        list->selectAll();
        settle(dialog);
        record("ink chooser: select every ink of the book", msSince(t0), kSelectionGoal);
        std::printf("ink chooser: %d inks in %s, %lld selected\n", rows, kChooserBook,
                    static_cast<long long>(list->selectionModel()->selectedRows().size()));
        // ... then the first ten, a click and a shift-click.
        t0 = nowNs();
        const int last = std::min(rows, kRefinedInks) - 1;
        list->setCurrentIndex(model->index(0, 0));
        list->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(last, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle(dialog);
        record("ink chooser: select ten inks", msSince(t0), kSelectionGoal);
    }
    run.chooserDone = true;
    run.inChooser = false;
    if (dialog->acceptButton()->isEnabled()) {
        run.chooserAcceptNs = nowNs();
        dialog->acceptButton()->click();
    } else {
        std::printf("the ink chooser's ADD is not enabled\n");
        dialog->reject();
    }
}

// Message boxes a page opens are answered with their default button; the
// instrument check goes on with the simulated instrument's Next as soon as
// it can.
void answerBoxes()
{
    answerInkChooser();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->inherits("DetectSpectroDialog")) {
        if (!child().instrumentSeen) {
            child().instrumentSeen = true;
            record("start to the instrument check", msSince(child().startNs), kStartGoal);
        }
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text() == QStringLiteral("Next")) {
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                break;
            }
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            // The answer that goes on: a yes or accepting button first.
            QAbstractButton* button = nullptr;
            for (const auto role : {QMessageBox::YesRole, QMessageBox::AcceptRole})
                for (QAbstractButton* b : box->buttons())
                    if (!button && box->buttonRole(b) == role)
                        button = b;
            for (auto b : {QMessageBox::Ok, QMessageBox::Close, QMessageBox::No})
                if (!button)
                    button = box->button(b);
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        }
}

QWizard* visibleWizard()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wizard = qobject_cast<QWizard*>(w); wizard && wizard->isVisible() && wizard->currentPage())
            return wizard;
    return nullptr;
}

// The page's number and title, as its class may not be known to Qt's
// meta-object system.
QString pageName(QWizard* wizard)
{
    QWizardPage* page = wizard->currentPage();
    if (!page)
        return QString("none");
    const QString title = page->title().section(':', 0, 0).left(40);
    return QString("%1 (%2)").arg(wizard->currentId()).arg(title.isEmpty() ? page->objectName() : title);
}

bool onPrintPage(QWizard* wizard)
{
    QWizardPage* page = wizard->currentPage();
    if (!page)
        return false;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text().remove('&') == QStringLiteral("Proof test chart"))
            return true;
    return page->inherits("RIPrintTargetPage");
}

bool onProoferPage(QWizard* wizard)
{
    QWizardPage* page = wizard->currentPage();
    return page && (page->inherits("RISelectProoferPage") || page->title().contains("proofer", Qt::CaseInsensitive));
}

bool nextEnabled(QWizard* wizard);

// The proofer rows of the page in the order they are tried: the demo's
// proofer first, as the generated ones have no workflow.
std::vector<QModelIndex> prooferRows(QWizard* wizard)
{
    std::vector<QModelIndex> first, rest;
    for (QAbstractItemView* view : wizard->currentPage()->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model() || !view->selectionModel())
            continue;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            (index.data().toString().startsWith("Sim Proofer") ? first : rest).push_back(index);
        }
    }
    if (rest.size() > 10)
        rest.resize(10);
    first.insert(first.end(), rest.begin(), rest.end());
    std::printf("proofer page lists %zu proofers to try\n", first.size());
    return first;
}

void selectRow(QWizard* wizard, const QModelIndex& index)
{
    for (QAbstractItemView* view : wizard->currentPage()->findChildren<QAbstractItemView*>())
        if (view->model() == index.model()) {
            view->setCurrentIndex(index);
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    settle(wizard);
}

bool nextEnabled(QWizard* wizard)
{
    QAbstractButton* next = wizard->button(QWizard::NextButton);
    return next && next->isVisible() && next->isEnabled();
}

// The inks page's add button, as a user clicks it: the chooser runs inside
// the click (answerInkChooser) and the inks it adds are listed when the
// click returns.
void addInksThroughTheChooser(QWizard* wizard, SelectInksPage* page)
{
    QToolButton* plus = page->plusMinusButton() ? page->plusMinusButton()->buttonAt(0) : nullptr;
    if (!plus || !plus->isVisible() || !plus->isEnabled()) {
        std::printf("the inks page has no add button to click\n");
        return;
    }
    child().chooserClickNs = nowNs();
    plus->click();
    settle(wizard);
    if (child().chooserAcceptNs)
        record("ink chooser: add the selected inks to the page", msSince(child().chooserAcceptNs), kPageGoal);
    std::printf("the inks page lists %zu inks\n", page->inks().size());
}

void driveWizard(QWizard* wizard)
{
    settle(wizard);
    record("start to the first wizard page", msSince(child().startNs), kStartGoal);
    std::printf("first page %s\n", qPrintable(pageName(wizard)));
    std::vector<QString> forward{pageName(wizard)};
    // Forward to the print page, then back to the first.
    for (int step = 0; step < 12; ++step) {
        const QString from = pageName(wizard);
        const int fromId = wizard->currentId();
        if (onPrintPage(wizard))
            break;
        // The proofer page is left with the first proofer the wizard takes.
        std::vector<QModelIndex> candidates;
        if (onProoferPage(wizard))
            candidates = prooferRows(wizard);
        for (std::size_t c = 0; c + 1 < candidates.size(); ++c) {
            selectRow(wizard, candidates[c]);
            if (!nextEnabled(wizard))
                continue;
            const int64_t t0 = nowNs();
            wizard->button(QWizard::NextButton)->click();
            settle(wizard);
            const double ms = msSince(t0);
            if (wizard->currentId() != fromId) {
                record(("page change " + from + " > " + pageName(wizard)).toStdString(), ms, kPageGoal);
                break;
            }
        }
        if (!candidates.empty() && wizard->currentId() == fromId)
            selectRow(wizard, candidates.back());
        if (wizard->currentId() != fromId) {
            forward.push_back(pageName(wizard));
            continue;
        }
        if (auto* inksPage = dynamic_cast<SelectInksPage*>(wizard->currentPage());
            inksPage && inksPage->inks().empty() && !child().chooserClickNs) {
            addInksThroughTheChooser(wizard, inksPage);
            if (inksPage->inks().empty())
                break;
        }
        if (!nextEnabled(wizard)) {
            std::printf("Next is not enabled on %s\n", qPrintable(from));
            break;
        }
        const int64_t t0 = nowNs();
        wizard->button(QWizard::NextButton)->click();
        settle(wizard);
        const double ms = msSince(t0);
        const QString to = pageName(wizard);
        if (wizard->currentId() == fromId) {
            // The page kept the wizard: what it says, for the reader.
            for (QLabel* label : wizard->currentPage()->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    std::printf("  %s says: %s\n", qPrintable(from), qPrintable(label->text().left(120)));
            break;
        }
        record(("page change " + from + " > " + to).toStdString(), ms, kPageGoal);
        forward.push_back(to);
    }
    while (wizard->currentId() != wizard->startId() && forward.size() > 1) {
        const QString from = pageName(wizard);
        const int fromId = wizard->currentId();
        QAbstractButton* backButton = wizard->button(QWizard::BackButton);
        if (!backButton || !backButton->isVisible() || !backButton->isEnabled())
            break;
        const int64_t t0 = nowNs();
        backButton->click();
        settle(wizard);
        const double ms = msSince(t0);
        const QString to = pageName(wizard);
        record(("page change back " + from + " > " + to).toStdString(), ms, kPageGoal);
        if (wizard->currentId() == fromId)
            break;
        forward.pop_back();
    }
    child().done = true;
    QMetaObject::invokeMethod(wizard, "reject", Qt::QueuedConnection);
}

// Every index under parent (depth first) whose row is an ink of a book, up
// to the count.
void collectObjects(ExplorerController* explorer, QAbstractItemModel* model, const QModelIndex& parent,
                    std::vector<QModelIndex>& out, std::size_t count)
{
    for (int row = 0; row < model->rowCount(parent) && out.size() < count; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->rowCount(index) > 0)
            collectObjects(explorer, model, index, out, count);
        else if (explorer->colorObjectAt(index))
            out.push_back(index);
    }
}

int countRows(QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    int n = 0;
    for (int row = 0; row < model->rowCount(parent); ++row)
        n += 1 + countRows(model, model->index(row, 0, parent));
    return n;
}

// Waits until the model announces a change (at most limitMs), then settles.
// Returns false when nothing changed in time.
bool waitForChange(QAbstractItemModel* model, QWidget* window, int limitMs)
{
    bool changed = false;
    std::vector<QMetaObject::Connection> connections;
    auto mark = [&changed] { changed = true; };
    connections.push_back(QObject::connect(model, &QAbstractItemModel::modelReset, mark));
    connections.push_back(QObject::connect(model, &QAbstractItemModel::layoutChanged, mark));
    connections.push_back(QObject::connect(model, &QAbstractItemModel::rowsInserted, mark));
    connections.push_back(QObject::connect(model, &QAbstractItemModel::rowsRemoved, mark));
    const int64_t t0 = nowNs();
    while (!changed && msSince(t0) < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    for (const auto& c : connections)
        QObject::disconnect(c);
    settle(window);
    return changed;
}

// The proofers' explorer lists every proofer the server was seeded with,
// each with the settings the seed gave it, as read through the connection.
void checkProofers(ExplorerController* explorer, QAbstractItemModel* model)
{
    std::vector<std::string> shown;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (const auto object = explorer->colorObjectAt(index))
                shown.push_back(object->name());
            walk(index);
        }
    };
    walk(QModelIndex());
    const VynConnectionModelPtr connection = VynConnectionModel::instance();
    int wrong = 0;
    for (int i = 0; i < kProofers; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Bench Proofer %03d", i + 1);
        std::string problem;
        if (std::find(shown.begin(), shown.end(), name) == shown.end())
            problem = "not listed";
        else if (!connection)
            problem = "no connection";
        else if (connection->vantrelId(name) != 1000 + i)
            problem = "device id " + std::to_string(connection->vantrelId(name));
        else if (connection->outputProfileName(name) != "SP24 Semimatte")
            problem = "profile \"" + connection->outputProfileName(name) + "\"";
        else if (connection->qlfFileName(name) != "Semimatte_1440.qlf")
            problem = "linearization file \"" + connection->qlfFileName(name) + "\"";
        else if (connection->inkSet(name) < 0)
            problem = "no ink set";
        if (!problem.empty() && ++wrong <= 5)
            std::printf("the proofers' explorer: %s: %s\n", name, problem.c_str());
    }
    if (wrong) {
        std::printf("the proofers' explorer shows %d of %d proofers wrongly\n", wrong, kProofers);
        child().failed = true;
    }
}

const char* sectionName(int section)
{
    static const std::map<int, const char*> names = {
        {InkBooksSection, "ink books"},
        {ProfilesSection, "profiles"},
        {DeviceLinksSection, "device links"},
        {StrategiesSection, "strategies"},
        {ProofersSection, "proofers"},
        {DigitalPressesSection, "digital presses"},
        {CurvesSection, "curves"},
        {InkLimitationsSection, "ink limitations"},
        {LiveInkBooksSection, "live ink books"},
        {LayoutsSection, "layouts"},
    };
    const auto it = names.find(section);
    return it == names.end() ? "?" : it->second;
}

void driveLibrary(WindowController* window)
{
    QWidget* mainWindow = window->mainWindow();
    LibraryController* library = window->libraryController();
    settle(mainWindow);
    record("start to the main window", msSince(child().startNs), kStartGoal);
    std::printf("main window opened on section %d\n", library->currentSectionNumber());

    // Each section once, the one the window opened on last.
    const int opened = library->currentSectionNumber();
    std::vector<int> sections;
    for (int section = InkBooksSection; section <= LayoutsSection; ++section)
        if (section != opened && library->isSectionAvailable(static_cast<LibrarySection>(section)))
            sections.push_back(section);
    for (int section : sections) {
        const int64_t t0 = nowNs();
        library->setSection(section);
        settle(mainWindow);
        const double ms = msSince(t0);
        ExplorerController* explorer = library->sectionExplorer(section);
        QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
        std::printf("section %-16s %8.1f ms, %d rows\n", sectionName(section), ms,
                    view && view->model() ? countRows(view->model()) : -1);
        if (section == ProofersSection) {
            if (view && view->model()) {
                checkProofers(explorer, view->model());
            } else {
                std::printf("no proofers' explorer\n");
                child().failed = true;
            }
        }
        record(std::string("open the explorer of ") + sectionName(section), ms, kExplorerGoal);
    }
    // The section the window opened on, whose explorer the start made and
    // showed, opened again after the others: what showing it costs without
    // the start around it (its objects are loaded by now).
    {
        const int64_t t0 = nowNs();
        library->setSection(opened);
        settle(mainWindow);
        const double ms = msSince(t0);
        ExplorerController* explorer = library->sectionExplorer(opened);
        QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
        std::printf("section %-16s %8.1f ms, %d rows (opened at start, shown again)\n", sectionName(opened), ms,
                    view && view->model() ? countRows(view->model()) : -1);
        record(std::string("open the explorer of ") + sectionName(opened) + " again (opened at start)", ms,
               kExplorerGoal);
    }

    // Every ink of the library, grouped by book: the view the search and the
    // selection work on.
    library->setSection(InkBooksSection);
    settle(mainWindow);
    int64_t t0 = nowNs();
    library->viewTypeSelectorModel()->setCurrentViewType(ViewType::GroupedList);
    settle(mainWindow);
    double shownMs = msSince(t0);
    ExplorerController* explorer = library->sectionExplorer(InkBooksSection);
    QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
    std::printf("every ink grouped %8.1f ms, %d rows\n", shownMs,
                view && view->model() ? countRows(view->model()) : -1);
    record("show every ink grouped by book", shownMs, kExplorerGoal);
    auto* main = dynamic_cast<MainWindow*>(mainWindow);
    SearchWidget* search = main ? main->searchWidget() : nullptr;
    QLineEdit* field = search ? search->findChild<QLineEdit*>() : nullptr;
    if (view && view->model() && field) {
        field->setFocus();
        settle(mainWindow);
        // Each keystroke narrows the list of inks: "Tone 0", then the books
        // 01 to 09, then book 07, then its inks 070 to 079 ...
        const QString typed = "Tone 07-07";
        for (int i = 0; i < typed.size(); ++i) {
            const QString key = typed.mid(i, 1);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
            t0 = nowNs();
            int64_t delivered = 0;
            // First in line, so the pause ends here and the search itself
            // counts as work after it.
            boost::signals2::scoped_connection delivery = search->searchTextChanged.connect(
                [&delivered](const QString&) { delivered = nowNs(); }, boost::signals2::at_front);
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
            const bool changed = waitForChange(view->model(), mainWindow, 3000);
            const double ms = msSince(t0);
            const double workMs = delivered ? msSince(delivered) : ms;
            if (changed)
                record("search keystroke \"" + typed.left(i + 1).toStdString() + "\", after the typing pause", workMs,
                       kKeystrokeGoal);
            std::printf("search \"%s\" %8.1f ms (%.1f ms after the typing pause), %d rows%s\n",
                        qPrintable(typed.left(i + 1)), ms, workMs, countRows(view->model()),
                        changed ? "" : " (list unchanged)");
            if (changed)
                record("search keystroke \"" + typed.left(i + 1).toStdString() + "\", with the typing pause", ms,
                       kTypingPauseMs + kKeystrokeGoal);
        }
        for (int i = 0; i < typed.size(); ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
        for (int wait = 0; wait < 50 && countRows(view->model()) < kSelectedInks; ++wait)
            waitForChange(view->model(), mainWindow, 200);
    } else {
        std::printf("no ink-book explorer or search field\n");
    }

    if (view && view->model() && view->selectionModel()) {
        std::vector<QModelIndex> inks;
        collectObjects(explorer, view->model(), QModelIndex(), inks, kSelectedInks);
        QItemSelection selection;
        for (const QModelIndex& index : inks)
            selection.select(index, index);
        t0 = nowNs();
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle(mainWindow);
        const double ms = msSince(t0);
        std::printf("selected %zu objects %8.1f ms\n", inks.size(), ms);
        if (inks.size() == std::size_t(kSelectedInks))
            record("select 1,000 inks", ms, kSelectionGoal);
    }
    // The next run opens the ink books as this one did.
    library->viewTypeSelectorModel()->setCurrentViewType(ViewType::List);
    settle(mainWindow);
    child().done = true;
    Application::instance()->closeAllMainWindows();
}

void tick()
{
    ChildRun& run = child();
    if (run.busy || run.done)
        return;
    answerBoxes();
    run.busy = true;
    if (run.mode == "wizard") {
        if (QWizard* wizard = visibleWizard())
            driveWizard(wizard);
    } else if (Application* app = Application::instance(); app && app->windowCount() > 0) {
        WindowController* window = app->window(0);
        if (window && window->mainWindow() && window->mainWindow()->isVisible())
            driveLibrary(window);
    }
    run.busy = false;
}

void startDriver()
{
    auto* ticker = new QTimer(QCoreApplication::instance());
    QObject::connect(ticker, &QTimer::timeout, [] {
        if (child().busy || child().done)
            answerBoxes();
        tick();
    });
    ticker->start(2);
    // A box a page opens while the driver waits in its click: the ticker
    // cannot fire again until the click returns, this one can.
    auto* answerer = new QTimer(QCoreApplication::instance());
    QObject::connect(answerer, &QTimer::timeout, [] {
        if (child().busy)
            answerBoxes();
    });
    answerer->start(5);
    auto* watchdog = new QTimer(QCoreApplication::instance());
    watchdog->setSingleShot(true);
    QObject::connect(watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "Assistant_bench: the run did not end in time\n");
        std::_Exit(3);
    });
    watchdog->start(300000);
}

int runChild(int argc, char** argv)
{
    // argv: program --bench-child mode start-ns results settings [program options]
    if (argc < 6)
        return 2;
    ChildRun& run = child();
    run.mode = argv[2];
    run.startNs = std::strtoll(argv[3], nullptr, 10);
    run.out.open(argv[4], std::ios::app);
    qAddPreRoutine(startDriver);
    std::vector<char*> arguments{argv[0]};
    for (int i = 5; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    chromacoreAssistantMain(static_cast<int>(arguments.size()) - 1, arguments.data());
    return run.done && !run.failed ? 0 : 1;
}

// ---- Here --------------------------------------------------------------------

// 100 proofers of the simulated server: output devices of the CMYK proofer
// model, each with its own name and the demo's proofer profile.
std::string prooferSeed()
{
    std::ostringstream out;
    for (int i = 0; i < kProofers; ++i) {
        const int id = 100 + i;
        char name[64];
        std::snprintf(name, sizeof name, "Bench Proofer %03d", i + 1);
        out << "#ticket\t7\t" << id << "\n";
        const std::string prefix = "7\t" + std::to_string(id) + "\t";
        out << prefix << "Output/Prn/Info/Manufacturer/PrnName\t4\t0\t" << name << "\n"
            << prefix << "Output/Prn/Printer/Model\t2\t0\t101\n"
            << prefix << "Output/Prn/Linearization/TvrPath\t4\t0\t$(PAPER)/SimProofer24/Semimatte_1440.qlf\n"
            << prefix << "Output/Prn/Printer/OnlineState\t2\t0\t1\n"
            << prefix << "Output/Prn/Printer/OutputColorModeName\t4\t0\tCMYK\n"
            << prefix << "Output/Prn/Config/vantrelID\t2\t0\t" << 1000 + i << "\n"
            << prefix << "Output/Prn/Config/Profile\t4\t0\tSP24%20Semimatte\n"
            << prefix << "Output/Input/RipResolutionX\t3\t0\t720\n"
            << prefix << "Output/Input/RipResolutionY\t3\t0\t720\n"
            << prefix << "Output/Quality/Name\t4\t0\tStandard\n";
    }
    return out.str();
}

void writeSettings(const fs::path& file, const fs::path& library, const fs::path& work, const std::string& server)
{
    std::ofstream out(file, std::ios::trunc);
    out << "[Wizard]\nType=1\nLogPath=" << (work / "logs").string()
        << "\nPreferredSpectro=dummy\nMonitorProfile=demo-monitor\nDifferenceFunction=2\n\n"
        << "[Paths]\nColorSettings=" << (library / "cms").string() << "\nCurves=" << (library / "dgc").string()
        << "\nProofServer=" << server << "\n\n"
        << "[RefineInks]\nStrategyId=Offset to SP24\nStrategyName=Offset to SP24\nPreferredInkBook=designer\n"
           "InGamutTolerance=1.0\nOutOfGamutTolerance=3.0\nPantoneLiveSupport=false\n\n"
           "[Print]\nRotation=0\nWhiteUnderprint=false\nExtendedFeedback=false\nGeneratePreview=false\n";
}

int runProgram(const std::string& self, const std::string& mode, const fs::path& results, const fs::path& settings,
               bool mainWindow)
{
    const std::string start = std::to_string(nowNs());
    std::vector<std::string> args{self, kChildOption, mode, start, results.string(), settings.string()};
    if (mainWindow)
        args.push_back("--main-window");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(self.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Figure
{
    std::vector<double> ms;
    double goal = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildOption) == 0)
        return runChild(argc, argv);

    const fs::path self = fs::canonical("/proc/self/exe");
    fs::path library = self.parent_path().parent_path() / "bench" / "large-library";
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--library") == 0)
            library = argv[i + 1];
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (!fs::exists(library / "cms" / "idb")) {
        std::fprintf(stderr, "Assistant_bench: no library at %s (MakeLargeLibrary makes it)\n", library.c_str());
        return 2;
    }
    const fs::path work = self.parent_path().parent_path() / "bench" / "assistant-run";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all, fs::perm_options::replace, ec);
    fs::create_directories(work / "proofserver" / "shares" / "127.0.0.1");

    printworld::setFolder((work / "print-world").string());
    proofsim::ServerConfig config;
    config.root = work / "proofserver";
    config.loginUser = kUser;
    config.loginDigest = kDigest;
    config.persist = false;
    proofsim::ProofServer server(config);
    server.start();
    server.seedFile(library / "demo-store.tsv");
    server.seed(prooferSeed());

    const fs::path settings = work / "settings.ini";
    const fs::path results = work / "results.tsv";
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("KRN_LOGIN_USER", kUser, 1);
    setenv("KRN_LOGIN_DIGEST", kDigest, 1);
    setenv("ZQ_PRINT_WORLD", (work / "print-world").c_str(), 1);
    setenv("ZQ_PROOF_SHARES", (work / "proofserver" / "shares").c_str(), 1);
    unsetenv("KRN_LOGIN_FILE");

    // The first start makes the keyword database of the library; it is
    // reported on its own, the later starts find it.
    writeSettings(settings, library, work, server.serverName());
    const fs::path first = work / "first-start.tsv";
    runProgram(self.string(), "wizard", first, settings, false);
    std::map<std::string, Figure> figures;
    std::vector<std::string> order;
    auto read = [&](const fs::path& file, const std::string& prefix) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name, ms, goal;
            if (!std::getline(fields, name, '\t') || !std::getline(fields, ms, '\t') || !std::getline(fields, goal))
                continue;
            Figure& f = figures[prefix + name];
            if (f.ms.empty())
                order.push_back(prefix + name);
            f.ms.push_back(std::atof(ms.c_str()));
            f.goal = std::atof(goal.c_str());
        }
    };
    read(first, "first run: ");
    bool failedRuns = false;
    for (int run = 0; run < runs; ++run) {
        writeSettings(settings, library, work, server.serverName());
        if (runProgram(self.string(), "wizard", results, settings, false) != 0) {
            std::fprintf(stderr, "Assistant_bench: the wizard run %d did not finish\n", run + 1);
            failedRuns = true;
        }
        writeSettings(settings, library, work, server.serverName());
        if (runProgram(self.string(), "library", results, settings, true) != 0) {
            std::fprintf(stderr, "Assistant_bench: the library run %d did not finish, or showed wrong data\n", run + 1);
            failedRuns = true;
        }
    }
    read(results, "");
    server.stop();
    printworld::setFolder(std::string());

    // The median of the runs against the goal, in the ratio reporter's form.
    std::printf("\n%-60s %12s %12s %10s\n", "ours (ms, median)", "goal (ms)", "", "ratio");
    for (const std::string& name : order) {
        Figure& f = figures[name];
        std::sort(f.ms.begin(), f.ms.end());
        const double median = f.ms[f.ms.size() / 2];
        std::printf("%-60s %12.1f %12.1f %10.3f\n", name.c_str(), median, f.goal, median / f.goal);
        std::printf("RATIO\t%s\t%.3f ms\t%.0f ms goal\t%.3f\n", name.c_str(), median, f.goal, median / f.goal);
    }
    return failedRuns ? 1 : 0;
}
