// Runs the desktop program's real start-up, with every module initialised,
// in a child process of this executable and drives it from inside: the main
// window's library sections one by one (each with its module's explorer, the
// first object selected, its context menu's actions run), and each wizard type
// the settings file allows, cancelled. The run must end by itself, with no
// sanitizer report.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "Controller/Application.h"
#include "Models/ProoferModel.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "Proofers/InlineCheckAndRecalibrateDialog.h"
#include "Proofers/ProoferRecalibrationSession.h"
#include "Proofers/RIData.h"
#include "Proofers/RIWizard.h"
#include "Controller/Actions.h"
#include "Controller/ActionIds.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PopupMenu.h"
#include "tests/e2e/E2ESupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kRunOption = "--assistant-run";
// The driver's own option, not passed on to the program.
constexpr const char* kInspectProofersOption = "--inspect-proofers";
constexpr const char* kSetProfileOption = "--set-profile";
constexpr const char* kSavePreferencesOption = "--save-preferences";
constexpr const char* kProofServerUser = "e2e-assistant";
constexpr const char* kProofServerDigest = "112233445566778899aabbccddeeff00";
constexpr int kDriverLimitMs = 300000;

// ---- The driver inside the child process ---------------------------------

struct Driver
{
    bool mainWindow = false;
    bool inspectProofers = false;
    bool setProfile = false;
    bool savePreferences = false;
    bool preferencesSaved = false;
    int modalsClosed = 0;
    int section = -1;
};
Driver g_driver;

void report(const char* what, const std::string& text) { std::fprintf(stderr, "E2E-%s %s\n", what, text.c_str()); }

std::string describe(QWidget* w)
{
    return std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\" ("
           + w->objectName().toStdString() + ")";
}

// The first page of refine inks on the demo strategy: which proofers it
// offers, and whether choosing the matching one lets the user go on.
void reportProoferChoice(QWizard* wizard)
{
    QWizardPage* page = wizard->currentPage();
    if (!page || page->title() != translateToQString("SELECT PROOFER"))
        return;
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model || !view->selectionModel())
            continue;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                if (!text.startsWith("Sim Proofer") && !text.startsWith("LFUV"))
                    continue;
                const bool enabled = model->flags(index).testFlag(Qt::ItemIsEnabled);
                report("PROOFER", text.toStdString() + (enabled ? " enabled" : " disabled"));
                if (enabled && text == "Sim Proofer 6") {
                    view->selectionModel()->select(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    QApplication::processEvents();
                    QAbstractButton* next = wizard->button(QWizard::NextButton);
                    report("NEXT", next && next->isEnabled() ? "enabled" : "disabled");
                }
            }
    }
}

// The general preferences saved while the wizard runs, as parts of a run
// do (adding inks from a PDF file keeps its folder); first what the run
// itself works with.
void saveThePreferencesDuringTheRun(QWidget* modal)
{
    if (auto* wizard = dynamic_cast<RIWizard*>(modal))
        report("RUN", "refine inks out of gamut " + QString::number(wizard->data()->outOfGamutThreshold()).toStdString()
                          + " on target " + QString::number(wizard->data()->secondDeltaELimit()).toStdString());
    if (auto* dialog = dynamic_cast<InlineCheckAndRecalibrateDialog*>(modal))
        if (const auto session = dialog->recalibration())
            report("RUN", "inline average " + QString::number(session->tolerances().averageDE).toStdString()
                              + " cycles " + std::to_string(session->tolerances().maxNrInlineCycli));
    GeneralPreferences::save();
    g_driver.preferencesSaved = true;
}

// Closes what would block: a popup menu, a modal box. A question is answered
// with its Yes (so that a "cancel the wizard?" question ends the wizard), an
// alert with its OK, any other dialog is rejected.
void closeWhatBlocks()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (!e2e::isBeingRead(popup))
            popup->close();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // The start-up's busy dialog closes by itself; its label is reported once.
    if (modal && modal->inherits("ProgressDialog")) {
        static QPointer<QWidget> reported;
        if (reported != modal)
            if (auto* dialog = qobject_cast<QProgressDialog*>(modal)) {
                reported = modal;
                report("PROGRESS-LABEL", dialog->labelText().toStdString());
            }
        return;
    }
    if (!modal)
        return;
    // The instrument check connects and calibrates the simulated instrument
    // and accepts by itself; it is closed only when that takes too long.
    if (modal->inherits("DetectSpectroDialog")) {
        static QPointer<QWidget> waitingFor;
        static QElapsedTimer waited;
        if (waitingFor != modal) {
            waitingFor = modal;
            waited.start();
            report("MODAL-WAIT", describe(modal));
        }
        // The simulated reference is "measured" by going on, as the user would.
        bool failed = false;
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->isEnabled() && b->text() == QStringLiteral("Next")) {
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                return;
            }
            failed = failed || (b->isVisible() && b->objectName() == QStringLiteral("RETRY"));
        }
        // A failure waits for the user: what it says, then cancelled.
        if (failed) {
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("MESSAGE")))
                report("SPECTRO-FAILED", label->text().toStdString());
        } else if (!waited.hasExpired(30000)) {
            return;
        }
    }
    if (g_driver.inspectProofers)
        if (auto* wizard = qobject_cast<QWizard*>(modal))
            reportProoferChoice(wizard);
    if (g_driver.savePreferences && !g_driver.preferencesSaved && !qobject_cast<QMessageBox*>(modal))
        saveThePreferencesDuringTheRun(modal);
    ++g_driver.modalsClosed;
    report("MODAL", describe(modal));
    // Queued: closing may ask a question, which must not block this timer.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        for (auto button :
             {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Close, QMessageBox::No, QMessageBox::Cancel})
            if (QAbstractButton* b = box->button(button)) {
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                return;
            }
    }
    if (qobject_cast<QDialog*>(modal))
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(modal, "close", Qt::QueuedConnection);
}

LibraryController* libraryOfFirstWindow()
{
    Application* app = Application::instance();
    if (!app || app->windowCount() == 0)
        return nullptr;
    WindowController* window = app->window(0);
    return window ? window->libraryController() : nullptr;
}

// The first row with a colour object, looking one level into groups.
QModelIndex firstObjectIndex(ExplorerController* explorer, QAbstractItemModel* model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        if (explorer->colorObjectAt(top))
            return top;
        for (int child = 0; child < model->rowCount(top); ++child) {
            const QModelIndex inner = model->index(child, 0, top);
            if (explorer->colorObjectAt(inner))
                return inner;
        }
    }
    return {};
}

// The context menu of the first object: its actions, read while it is open.
std::vector<QPointer<QAction>> contextActions(ExplorerController* explorer)
{
    std::vector<QPointer<QAction>> actions;
    e2e::MenuReader reader(explorer->contextMenu(), [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu() && a->isEnabled())
                actions.emplace_back(a);
        menu->close();
    });
    explorer->onContextMenuRequested(QPoint());
    return actions;
}

// For each object of the section (one level into groups), alone selected:
// the window's verbs that are enabled, by number.
void reportVerbs(ExplorerController* explorer, QAbstractItemView* view, const std::string& section)
{
    QAbstractItemModel* model = view->model();
    std::vector<QModelIndex> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        rows.push_back(top);
        for (int child = 0; child < model->rowCount(top); ++child)
            rows.push_back(model->index(child, 0, top));
    }
    WindowController* window = Application::instance()->window(0);
    for (const QModelIndex& index : rows) {
        const auto object = explorer->colorObjectAt(index);
        if (!object)
            continue;
        view->setFocus();
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        window->updateActions();
        std::string enabled;
        for (int id = ActionId::First; id <= ActionId::Last; ++id)
            if (QAction* action = window->actions()->action(id); action && action->isEnabled())
                enabled += " " + std::to_string(id);
        report("VERBS", section + " " + object->name() + ":" + enabled + " ");
    }
}

void visitSection(LibraryController* library, int section)
{
    const std::string name = std::to_string(section);
    if (!library->isSectionAvailable(static_cast<LibrarySection>(section))) {
        report("SKIPPED", "section " + name + " is not available");
        return;
    }
    library->setSection(section);
    ExplorerController* explorer = library->sectionExplorer(section);
    if (library->currentSectionNumber() != section || !explorer) {
        report("FAIL", "section " + name + " could not be shown");
        return;
    }
    const bool generic = dynamic_cast<CollectionExplorerController*>(explorer) != nullptr;
    report("SECTION", name + " " + explorer->metaObject()->className());
    if (generic && hasSectionExplorerFactory(section))
        report("FAIL", "section " + name + " shows the collection explorer, not its module's");
    QAbstractItemView* view = explorer->itemView();
    if (!view || !view->model()) {
        report("FAIL", "section " + name + " has no item view");
        return;
    }
    const QModelIndex first = firstObjectIndex(explorer, view->model());
    if (!first.isValid()) {
        report("EMPTY", "section " + name);
        return;
    }
    view->setCurrentIndex(first);
    view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    reportVerbs(explorer, view, name);
    view->setCurrentIndex(first);
    view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (const QPointer<QAction>& action : contextActions(explorer)) {
        if (!action || !action->isEnabled())
            continue;
        report("ACTION", name + " " + action->text().toStdString());
        action->trigger();
        // The action may have changed the section or removed the object.
        if (library->currentSectionNumber() != section)
            library->setSection(section);
    }
}

// The text of the proofer's row in its output-profile column.
std::string outputProfileShown(QAbstractItemView* view, ExplorerController* explorer, const ProoferModelPtr& proofer)
{
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (explorer->colorObjectAt(model->index(row, 0)) == proofer)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString header = model->headerData(column, Qt::Horizontal).toString();
                if (header == translateToQString("OUTPUT PROFILE NAME"))
                    return model->index(row, column).data().toString().toStdString();
            }
    return "<no row>";
}

// The user takes the profile off the CMYK proofer and sets it again, the
// proofer staying selected: the list and the verbs follow each change.
void setProfileOnTheSelectedProofer(LibraryController* library)
{
    library->setSection(ProofersSection);
    ExplorerController* explorer = library->sectionExplorer(ProofersSection);
    QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
    const ProoferModelPtr proofer = findProoferByName("Sim Proofer 24");
    const ProfileModelPtr profile = proofer ? proofer->outputProfile() : nullptr;
    if (!view || !proofer || !profile) {
        report("FAIL", "no proofers explorer or no profiled demo proofer");
        return;
    }
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (explorer->colorObjectAt(model->index(row, 0)) == proofer)
            view->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Actions* actions = Application::instance()->window(0)->actions();
    const auto state = [&](const char* step) {
        QApplication::processEvents();
        QAction* refine = actions->action(ActionId::RefineInks);
        report("PROFILE", std::string(step) + " shows " + outputProfileShown(view, explorer, proofer) + ", refine inks "
                              + (refine && refine->isEnabled() ? "on" : "off"));
    };
    state("selected");
    proofer->setOutputProfile(nullptr);
    state("removed");
    proofer->setOutputProfile(profile);
    state("set");
}

void driveMainWindow()
{
    LibraryController* library = libraryOfFirstWindow();
    if (!library)
        return;
    if (g_driver.setProfile) {
        setProfileOnTheSelectedProofer(library);
        report("DONE", "main window");
        Application::instance()->closeAllMainWindows();
        return;
    }
    for (int section = InkBooksSection; section <= LayoutsSection; ++section)
        visitSection(library, section);
    report("DONE", "main window");
    Application::instance()->closeAllMainWindows();
}

void startDriver()
{
    // The main window is driven once it is up, when the run is of it.
    const auto ready = [] { return libraryOfFirstWindow() != nullptr; };
    e2e::startDriverTimers(
        50, [] { closeWhatBlocks(); }, kDriverLimitMs, "the run did not end in time",
        g_driver.mainWindow ? std::function<bool()>(ready) : nullptr, [] { driveMainWindow(); });
}

int runAssistant(int argc, char** argv)
{
    // argv: program --assistant-run settings-file [--main-window]
    g_driver.mainWindow = argc > 3 && std::strcmp(argv[3], kMainWindowOption) == 0;
    g_driver.inspectProofers = argc > 3 && std::strcmp(argv[3], kInspectProofersOption) == 0;
    g_driver.setProfile = argc > 4 && std::strcmp(argv[4], kSetProfileOption) == 0;
    g_driver.savePreferences = argc > 3 && std::strcmp(argv[3], kSavePreferencesOption) == 0;
    g_driver.mainWindow = g_driver.mainWindow || g_driver.setProfile;
    if (g_driver.inspectProofers || g_driver.setProfile || g_driver.savePreferences)
        --argc;
    qAddPreRoutine(&startDriver);
    std::vector<char*> arguments{argv[0]};
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    const int result = chromacoreAssistantMain(static_cast<int>(arguments.size()) - 1, arguments.data());
    std::fprintf(stderr, "E2E-MODALS %d\nE2E-RESULT %d\n", g_driver.modalsClosed, result);
    return result;
}

// ---- The tests in the parent process --------------------------------------

using e2e::ChildRun;

class AssistantRun : public e2e::DemoRunTest
{
protected:
    AssistantRun() : DemoRunTest(kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DemoRunTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startDemo(true));
    }

    // The demo settings file with the given wizard type, the folders of this run.
    QString writeSettings(int type) { return writeDemoSettings(type); }

    ChildRun run(const QStringList& arguments)
    {
        const ChildRun r = runChild(QCoreApplication::applicationFilePath(), QStringList{kRunOption} + arguments,
                                    kDriverLimitMs + 60000, {}, QProcess::ForwardedOutputChannel);
        std::fputs(r.err.toUtf8().constData(), stderr);
        return r;
    }
};

TEST_F(AssistantRun, VisitsEverySectionWithItsModulesExplorerAndClosesCleanly)
{
    const ChildRun r = run({writeSettings(1), QString::fromLatin1(kMainWindowOption)});
    EXPECT_EQ(r.exitCode, 0);
    expectNoSanitizerReport(r.err);
    EXPECT_TRUE(r.err.contains("E2E-DONE main window"));
    // The demo offers every section but the online ink books: its press
    // supports ink limitation.
    for (int section = InkBooksSection; section <= LayoutsSection; ++section)
        if (section == LiveInkBooksSection)
            EXPECT_TRUE(r.err.contains(QString("E2E-SKIPPED section %1 ").arg(section)));
        else
            EXPECT_TRUE(r.err.contains(QString("E2E-SECTION %1 ").arg(section))) << "section " << section;
    // Each of them holds demo objects to work on.
    EXPECT_FALSE(r.err.contains("E2E-EMPTY"));
    // What the demo lets a user start from the main window: refine inks and
    // check and recalibrate on both profiled proofers, the press calibration
    // (SET PROFILE) on the configuration without a profile, refine spot
    // colours on the one with a profile.
    const auto offers = [&](const QString& object, int verb) {
        const qsizetype at = r.err.indexOf("E2E-VERBS " + object + ":");
        const qsizetype end = r.err.indexOf('\n', at);
        return at >= 0 && r.err.mid(at, end - at).contains(QString(" %1 ").arg(verb));
    };
    for (const char* proofer : {"4 Sim Proofer 24", "4 Sim Proofer 6"})
        for (int verb : {ActionId::RefineInks, ActionId::CheckAndRecalibrate, ActionId::SetProoferProfile})
            EXPECT_TRUE(offers(proofer, verb)) << proofer << " " << verb;
    EXPECT_TRUE(offers("5 Demo Matte - Demo Press (demo-press-server)", ActionId::SetProfile));
    EXPECT_TRUE(offers("5 Demo Gloss - Demo Press (demo-press-server)", ActionId::RefineSpotColors));
    EXPECT_FALSE(r.err.contains("CollectionExplorerController"));
}

struct WizardCase
{
    int type;
    const char* shown;     // the wizard the user sees
    const char* preparing; // the start-up dialog's label while it is prepared
};

// clang-format off
// The demo file's proofer is one of the demo server's, with an inline
// measuring device: each wizard type opens its wizard.
const WizardCase kWizardCases[] = {
    {1, "QWizard \"Refine inks\"", "Preparing the refine-inks wizard..."}, // the catalogue's text, not the key
    {2, "QWizard \"Check and recalibrate\"", "Preparing the check-and-recalibrate wizard..."},
    {3, "QDialog \"Check and recalibrate Sim Proofer 24\"", "Preparing the check-and-recalibrate wizard..."},
};
// clang-format on

// The recalibration launchers put the file's tolerances into the general
// preferences, where they stay (and are saved with the preferences); the
// refine-inks run keeps its values to itself.
TEST_F(AssistantRun, EachWizardTypeRunsOnTheFilesValuesAndTheRecalibrationsLeaveTheirsInThePreferences)
{
    // The user's own tolerances, none of them the demo file's.
    const QString store = home.path() + "/config/Vantrel/Chromaplan.ini";
    const QString userValues = "[General]\nCRDifferenceFuntion=0\nCRAverageDE=0.75\nCRRelinearizationDeltaH=3.5\n"
                               "MaxNrInlineCycli=9\nRIOutOfGamutDeltaE=6.5\nRIOnTargetDeltaE=0.5\n"
                               "PreferredInkBook=user-book\n";
    // What the preferences hold once each run saved them while its wizard
    // was open: the file's [Recalibration] values for types 2 and 3 (the
    // cycle limit for type 3 only), the user's own for the refine-inks run.
    // clang-format off
    const struct { const char* key; double user; double file2; double file3; } stored[] = {
        {"CRDifferenceFuntion",     0,    2,    2},
        {"CRAverageDE",             0.75, 1.5,  1.5},
        {"CRRelinearizationDeltaH", 3.5,  1.0,  1.0},
        {"MaxNrInlineCycli",        9,    9,    3},
        {"RIOutOfGamutDeltaE",      6.5,  6.5,  6.5},
        {"RIOnTargetDeltaE",        0.5,  0.5,  0.5},
    };
    // What each run works with: the demo file's values.
    const char* used[] = {"E2E-RUN refine inks out of gamut 3 on target 1", nullptr, "E2E-RUN inline average 1.5 cycles 3"};
    // clang-format on
    for (const WizardCase& c : kWizardCases) {
        SCOPED_TRACE(c.type);
        QDir().mkpath(home.path() + "/config/Vantrel");
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(userValues.toUtf8());
        file.close();
        const QString settings = writeSettings(c.type);
        // The preferences are saved while the wizard is open.
        const ChildRun r = run({settings, QString::fromLatin1(kSavePreferencesOption)});
        // Cancelled or refused: the program's failure code; never a crash.
        EXPECT_EQ(r.exitCode, 255);
        expectNoSanitizerReport(r.err);
        EXPECT_TRUE(r.err.contains("E2E-RESULT -1"));
        EXPECT_TRUE(r.err.contains(QString("E2E-MODAL ") + c.shown));
        EXPECT_TRUE(r.err.contains(QString("E2E-PROGRESS-LABEL ") + c.preparing + "\n")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Start-up error: "));
        if (const char* line = used[c.type - 1])
            EXPECT_TRUE(r.err.contains(line)) << r.err.toStdString();
        const QSettings saved(store, QSettings::IniFormat);
        for (const auto& k : stored) {
            const double expected = c.type == 1 ? k.user : c.type == 2 ? k.file2 : k.file3;
            EXPECT_EQ(saved.value(k.key).toDouble(), expected) << k.key;
        }
        EXPECT_EQ(saved.value("PreferredInkBook").toString().toStdString(), "user-book");
        // The file gets the values the run used.
        QFile written(settings);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(text.contains("Average=true,1.5\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("RelinDeltaH=1\n") || text.contains("RelinDeltaH=1.0\n")) << text.toStdString();
    }
}

// A recalibration file without tolerances leaves the user's in the
// preferences, and gets them written back: what the preferences hold is
// what the file gets.
TEST_F(AssistantRun, ARecalibrationFileWithoutTolerancesGetsTheUsersBackAndLeavesThemStored)
{
    const QString store = home.path() + "/config/Vantrel/Chromaplan.ini";
    const QString userValues = "[General]\nCRDifferenceFuntion=1\nCRUseAverageDE=false\nCRAverageDE=0.75\n"
                               "CRRelinearizationDeltaH=3.5\nMaxNrInlineCycli=9\n";
    // clang-format off
    const struct { const char* key; double value; } storedAfter[] = {
        {"CRDifferenceFuntion", 1}, {"CRAverageDE", 0.75}, {"CRRelinearizationDeltaH", 3.5}, {"MaxNrInlineCycli", 9},
    };
    // clang-format on
    for (const WizardCase& c : kWizardCases) {
        if (c.type == 1)
            continue;
        SCOPED_TRACE(c.type);
        QDir().mkpath(home.path() + "/config/Vantrel");
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(userValues.toUtf8());
        file.close();
        const QString settings = writeSettings(c.type);
        QFile demo(settings);
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        QStringList kept;
        for (const QString& line : QString::fromUtf8(demo.readAll()).split('\n'))
            if (!QRegularExpression("^(DifferenceFunction|Average|Maximum|Substrate|Primaries|Grey|RelinDeltaH|"
                                    "RelinDeltaE|MaxCycles)=")
                     .match(line)
                     .hasMatch())
                kept << line;
        demo.close();
        ASSERT_TRUE(demo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        demo.write(kept.join('\n').toUtf8());
        demo.close();
        const ChildRun r = run({settings, QString::fromLatin1(kSavePreferencesOption)});
        EXPECT_EQ(r.exitCode, 255);
        expectNoSanitizerReport(r.err);
        EXPECT_TRUE(r.err.contains(QString("E2E-MODAL ") + c.shown));
        const QSettings saved(store, QSettings::IniFormat);
        for (const auto& k : storedAfter)
            EXPECT_EQ(saved.value(k.key).toDouble(), k.value) << k.key;
        EXPECT_FALSE(saved.value("CRUseAverageDE").toBool());
        QFile written(settings);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        for (const char* line : {"DifferenceFunction=1\n", "Average=false,0.75\n", "RelinDeltaH=3.5\n"})
            EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
        // The cycle limit goes back with the inline run only.
        EXPECT_EQ(text.contains("MaxCycles=9\n"), c.type == 3) << text.toStdString();
    }
}

TEST_F(AssistantRun, RefineInksOnTheDemoStrategyOffersItsProoferAndGoesOn)
{
    const ChildRun r = run({writeSettings(1), QString::fromLatin1(kInspectProofersOption)});
    expectNoSanitizerReport(r.err);
    // The extended-gamut proofer carries the strategy's profile; the CMYK
    // proofers are shown, but not offered.
    EXPECT_TRUE(r.err.contains("E2E-PROOFER Sim Proofer 6 enabled")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("E2E-PROOFER Sim Proofer 24 disabled"));
    EXPECT_TRUE(r.err.contains("E2E-PROOFER LFUV54_0 disabled"));
    EXPECT_TRUE(r.err.contains("E2E-NEXT enabled"));
}

TEST_F(AssistantRun, AProfileSetOnAProoferShowsAtOnceAndOffersRefineInks)
{
    const ChildRun r =
        run({writeSettings(1), QString::fromLatin1(kMainWindowOption), QString::fromLatin1(kSetProfileOption)});
    EXPECT_EQ(r.exitCode, 0);
    expectNoSanitizerReport(r.err);
    for (const char* line :
         {"E2E-PROFILE selected shows SP24 Semimatte, refine inks on",
          "E2E-PROFILE removed shows <None>, refine inks off", "E2E-PROFILE set shows SP24 Semimatte, refine inks on"})
        EXPECT_TRUE(r.err.contains(line)) << line;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kRunOption) == 0)
        return runAssistant(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
