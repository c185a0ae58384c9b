// Runs the desktop program's real start-up on the demo world with its main
// window, in a child process of this executable, and does what a user does
// from the library: selects an object of a section, starts a verb from the
// menu bar or the object's context menu, and goes through the wizard or the
// dialogs it opens to their end. Each test reads back the pages visited, the
// texts and figures shown, and checks the files the run wrote.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InksCompareListView.h"
#include "InkBooks/InksCompareWidget.h"
#include "Models/ColorObjectModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Strategies/StrategyGamutCheckController.h"
#include "Strategies/StrategyGamutCheckWidget.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategiesView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/MeasureSampleDialog.h"
#include "View/tests/ShownWhole.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/PreferencesDialog.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/LibraryFlowScenarios.h"
#include "tests/e2e/WizardDriver.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QWizard>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kRunOption = "--library-run";
constexpr const char* kProofServerUser = "e2e-library";
constexpr const char* kProofServerDigest = "2233445566778899aabbccddeeff0011";
constexpr int kChildLimitMs = 240000;

// ---- Inside the program -----------------------------------------------------------

// The folder exported files go to, under the run's home.
QString exportFolder() { return QDir::homePath() + "/exported"; }

// A save dialog answered with the file name given, in the export folder;
// what the dialog asked is reported.
std::function<void(QWidget*)> answerFileDialog(const QString& name)
{
    return [name](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return;
        e2e::report("FILE-DIALOG", QString("%1 mode %2 accept %3")
                                       .arg(dialog->windowTitle())
                                       .arg(int(dialog->fileMode()))
                                       .arg(int(dialog->acceptMode())));
        // The dialog lists its folder in the background: it is answered on
        // every tick until it takes the name.
        QDir().mkpath(exportFolder());
        if (QDir(dialog->directory()).canonicalPath() != QDir(exportFolder()).canonicalPath())
            dialog->setDirectory(exportFolder());
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible())
                edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

// The menu bar's entry of the text, as the user finds it in the menu.
QAction* menuBarAction(WindowController* window, const QString& text)
{
    for (QMenuBar* bar : window->mainWindow()->findChildren<QMenuBar*>())
        for (QAction* top : bar->actions())
            if (QMenu* menu = top->menu()) {
                Q_EMIT menu->aboutToShow();
                for (QAction* action : menu->actions())
                    if (action->text().remove('&') == text)
                        return action;
            }
    return nullptr;
}

// Exports the selected profile through the File menu.
e2e::LibraryFlow exportFromMenuFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "export-menu";
    f.section = ProfilesSection;
    f.object = "Offset CMYK";
    f.start = [](WindowController* w) {
        QAction* action = menuBarAction(w, "Export...");
        e2e::report("MENU-EXPORT", !action ? "missing" : action->isEnabled() ? "enabled" : "disabled");
        if (action && action->isEnabled())
            QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
    };
    f.scenario.dialogs["QFileDialog"] = answerFileDialog("Offset CMYK.icc");
    return f;
}

// Exports the selected profile through its context menu.
e2e::LibraryFlow exportFromContextMenuFlow()
{
    e2e::LibraryFlow f = exportFromMenuFlow();
    f.scenario.name = "export-context";
    f.start = [](WindowController* w) {
        ExplorerController* explorer = w->libraryController()->sectionExplorer(ProfilesSection);
        new e2e::MenuReader(explorer->contextMenu(), [](QMenu* menu) {
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().remove('&') == "Export...")
                    chosen = a;
            e2e::report("CONTEXT-EXPORT", !chosen ? "missing" : chosen->isEnabled() ? "enabled" : "disabled");
            if (chosen && chosen->isEnabled())
                e2e::clickMenuEntry(menu, chosen);
            else
                menu->close();
        });
        QMetaObject::invokeMethod(
            explorer, [explorer] { explorer->onContextMenuRequested(QPoint()); }, Qt::QueuedConnection);
    };
    return f;
}

// An object of each section that has a Duplicate verb, duplicated twice
// from its original.
struct Duplicated
{
    int section;
    const char* original;
};
const Duplicated kDuplicated[] = {
    {InkBooksSection, "Designer Colours"}, {StrategiesSection, "Offset Simulation"},  {ProfilesSection, "Offset CMYK"},
    {LayoutsSection, "Demo CMYK Chart"},   {InkLimitationsSection, "Demo Gloss 320"},
};

// The names the section's list shows, one level into groups.
QStringList namesInSection(LibraryController* library, int section)
{
    library->setSection(section);
    ExplorerController* explorer = library->sectionExplorer(section);
    QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
    QStringList names;
    if (!view || !view->model())
        return names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (const auto object = explorer->colorObjectAt(index))
            names << QString::fromStdString(object->name());
        for (int inner = 0; inner < model->rowCount(index); ++inner)
            if (const auto object = explorer->colorObjectAt(model->index(inner, 0, index)))
                names << QString::fromStdString(object->name());
    }
    return names;
}

// Reports the names of every section duplicated in (E2E-NAMES <section> |
// <name> | ...).
void reportDuplicatedSections(LibraryController* library)
{
    for (const Duplicated& d : kDuplicated)
        e2e::report("NAMES", QString::number(d.section) + " | " + namesInSection(library, d.section).join(" | "));
}

// Each original is selected and duplicated from the Edit menu's verb, twice;
// the name editor the copy opens is left as the user leaves it, by choosing
// the next row.
e2e::LibraryFlow duplicateTwiceFlow()
{
    static int step = 0;
    static bool finished = false;
    e2e::LibraryFlow f;
    f.scenario.name = "duplicate-twice";
    f.section = kDuplicated[0].section;
    f.object = kDuplicated[0].original;
    f.start = [](WindowController* w) {
        auto* stepper = new QTimer(w->mainWindow());
        QObject::connect(stepper, &QTimer::timeout, stepper, [w, stepper] {
            // A copy is saved behind a progress window with an event loop
            // of its own: no step starts while one runs.
            static bool inStep = false;
            if (inStep || QApplication::activeModalWidget())
                return;
            LibraryController* library = w->libraryController();
            const int n = int(std::size(kDuplicated));
            if (step >= 2 * n) {
                stepper->stop();
                reportDuplicatedSections(library);
                finished = true;
                return;
            }
            const Duplicated& d = kDuplicated[step / 2];
            ++step;
            if (!e2e::selectObject(library, w, d.section, d.original))
                return;
            QAction* duplicate = menuBarAction(w, "Duplicate");
            e2e::report("MENU-DUPLICATE", QString("%1 %2")
                                              .arg(d.original)
                                              .arg(!duplicate               ? "missing"
                                                   : duplicate->isEnabled() ? "enabled"
                                                                            : "disabled"));
            if (duplicate && duplicate->isEnabled()) {
                inStep = true;
                duplicate->trigger();
                inStep = false;
            }
        });
        stepper->start(200);
    };
    f.running = [] { return !finished; };
    return f;
}

// The next start: the names the sections list.
e2e::LibraryFlow listDuplicatedSectionsFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "list-duplicated";
    f.section = kDuplicated[0].section;
    f.object = kDuplicated[0].original;
    f.start = [](WindowController* w) { reportDuplicatedSections(w->libraryController()); };
    return f;
}

// Preferences, Spectrophotometer: the simulated instrument unticked, the row
// of the instrument chosen, the simulated one ticked again, OK. What the
// pane shows before OK is reported (E2E-PANE <row> | <enabled|disabled>).
e2e::LibraryFlow preferInstrumentFlow(const QString& row)
{
    static QString chosen;
    chosen = row;
    e2e::LibraryFlow f;
    f.scenario.name = "prefer-instrument";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    f.start = [](WindowController* w) { e2e::triggerLater(w, ActionId::Preferences); };
    f.scenario.dialogs["CplPreferencesDialog"] = [](QWidget* widget) {
        static int ticks = 0;
        auto* dialog = dynamic_cast<PreferencesDialog*>(widget);
        if (!dialog || ++ticks != 3)
            return;
        dialog->setCurrentPane(dialog->paneById(SpectrophotometerPaneId));
        auto* dummy = dialog->findChild<QCheckBox*>("USE DUMMY SPECTRO");
        auto* combo = dialog->findChild<QComboBox*>("PREFERRED SPECTRO COMBOBOX");
        if (!dummy || !combo || combo->findText(chosen) < 0) {
            e2e::report("FAIL", "no instrument row " + chosen + ": " + e2e::textsIn(dialog));
            dialog->reject();
            return;
        }
        if (dummy->isChecked())
            dummy->click();
        combo->setCurrentIndex(combo->findText(chosen));
        dummy->click();
        e2e::report("PANE", combo->currentText() + " | " + (combo->isEnabled() ? "enabled" : "disabled"));
        if (!e2e::clickButtonIn(dialog, "OK"))
            dialog->accept();
    };
    return f;
}

// The instrument the start prepared: the preferred type and the type the
// simulated instrument stands in for (E2E-METER <preferred> | <simulated>).
e2e::LibraryFlow reportInstrumentFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "report-instrument";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    f.start = [](WindowController*) {
        const Measure::Meter& meter = *Measure::Meter::instance();
        e2e::report("METER", QString::fromStdString(Measure::Meter::meterName(meter.preferredMeter())) + " | "
                                 + QString::fromStdString(Measure::Meter::meterName(meter.getDummy())));
    };
    return f;
}

// Preferences, Database: the location of the colour settings changed (the
// other of "On local computer" and "On remote computer:"), OK, then
// "Restart now" in the question that follows. The process's id is reported
// first (E2E-PID <pid>).
e2e::LibraryFlow restartFromPreferencesFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "restart-from-preferences";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    f.start = [](WindowController* w) {
        e2e::report("PID", QString::number(QCoreApplication::applicationPid()));
        e2e::triggerLater(w, ActionId::Preferences);
    };
    f.scenario.dialogs["CplPreferencesDialog"] = [](QWidget* widget) {
        static bool done = false;
        auto* dialog = dynamic_cast<PreferencesDialog*>(widget);
        if (!dialog || done)
            return;
        // A pane switch asked for while the dialog still animates its height
        // is not taken: asked again on the next tick.
        PreferencesPane* database = dialog->paneById(DatabasePaneId);
        if (!database) {
            e2e::report("FAIL", "no Database pane: " + e2e::textsIn(dialog));
            dialog->reject();
            return;
        }
        if (dialog->currentPane() != database) {
            dialog->setCurrentPane(database);
            return;
        }
        done = true;
        // The proof-server pane has controls of the same names.
        auto* local = database->findChild<QRadioButton*>("ON LOCAL COMPUTER");
        auto* remote = database->findChild<QRadioButton*>("ON REMOTE COMPUTER:");
        auto* machine = database->findChild<QLineEdit*>("REMOTE COMPUTER EDIT");
        if (!local || !remote || !machine) {
            e2e::report("FAIL", "no colour-settings location: " + e2e::textsIn(dialog));
            dialog->reject();
            return;
        }
        if (local->isChecked()) {
            remote->click();
            machine->setText("localhost");
            Q_EMIT machine->editingFinished();
        } else {
            local->click();
        }
        if (!e2e::clickButtonIn(dialog, "OK"))
            dialog->accept();
    };
    // The question's default is "Restart later": the user picks the other.
    f.scenario.answerBox = [](QMessageBox*) { return QString("Restart now"); };
    return f;
}

// The program as the restart started it again: it reports its process's id
// (E2E-RESTARTED <pid>) and ends as a failed run does, with 255, so that the
// code its starter gets tells it apart from the first program's.
e2e::LibraryFlow restartedFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "restarted";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    f.start = [](WindowController*) {
        e2e::report("RESTARTED", QString::number(QCoreApplication::applicationPid()));
        QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
    };
    return f;
}

// Imports a profile file of the folder "to-import" through the File menu.
// A whole file must be importable; of one that is not, what the dialog
// offers is reported and Import all is pressed only when it can be.
e2e::LibraryFlow importFlow(const QString& file = "Press Proof.icc", bool whole = true)
{
    e2e::LibraryFlow f;
    f.scenario.name = "import";
    f.section = ProfilesSection;
    f.object = "Offset CMYK";
    f.start = [](WindowController* w) {
        QAction* action = menuBarAction(w, "Import...");
        e2e::report("MENU-IMPORT", !action ? "missing" : action->isEnabled() ? "enabled" : "disabled");
        if (action && action->isEnabled())
            QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
    };
    f.scenario.dialogs["QFileDialog"] = [file](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return;
        // The dialog lists its folder in the background: it is answered
        // on every tick until it takes the file.
        const QString folder = QDir::homePath() + "/to-import";
        if (QDir(dialog->directory()).canonicalPath() != QDir(folder).canonicalPath())
            dialog->setDirectory(folder);
        // Typed as a user types one name of several: quoted.
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible())
                edit->setText("\"" + file + "\"");
        e2e::report("FILE-DIALOG", dialog->windowTitle() + " " + dialog->selectedFiles().join(", "));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
    // Imports every file listed, then closes the dialog once it is done.
    f.scenario.dialogs["ImportDialog"] = [whole](QWidget* dialog) {
        static int ticks = 0;
        static QString last;
        ++ticks;
        const QString texts = e2e::textsIn(dialog);
        if (texts != last)
            e2e::report("IMPORT-TEXTS", last = texts);
        if (ticks == 3) {
            if (!whole)
                e2e::report("IMPORT-BUTTONS", e2e::buttonsIn(dialog));
            if (!e2e::clickButtonIn(dialog, "Import all") && whole)
                e2e::report("FAIL", "the import cannot start: " + e2e::buttonsIn(dialog));
        }
        if (ticks > 5 && !texts.contains("Ready for import") && !texts.contains("Importing")
            && e2e::clickButtonIn(dialog, "Close"))
            ticks = -1000;
    };
    return f;
}

// The compare windows open now.
QList<InksCompareWidget*> compareWindows()
{
    QList<InksCompareWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* compare = dynamic_cast<InksCompareWidget*>(widget); compare && compare->isVisible())
            windows.append(compare);
    return windows;
}

// What a compare window shows: its title, its formula, and per row of its
// list the text a screen reader gets (name, kind, Lab, RGB and the pair's
// delta E, which the list paints in the pair's bubble).
void reportCompareWindow(const char* what, InksCompareWidget* window)
{
    InksCompareListView* list = window->listView();
    list->grab(); // the bubbles' figures are those of the last paint
    QStringList rows;
    QAbstractItemModel* model = list->QListView::model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data(Qt::WhatsThisRole).toString();
    e2e::report(what, window->windowTitle() + " | formula " + window->formulaComboBox()->currentText() + " | rows "
                          + rows.join(" ; "));
}

// Opens an ink book, selects four of its inks, compares them, then saves
// the comparison and loads it back into a second window.
e2e::LibraryFlow compareInksFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "compare-inks";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    static int step = 0;
    static QPointer<InksCompareWidget> first;
    f.running = [] { return step > 0 && step < 100; };
    f.start = [](WindowController* w) {
        step = 1;
        e2e::triggerLater(w, ActionId::Open);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper] {
            if (QApplication::activeModalWidget())
                return;
            auto* book = dynamic_cast<ExplorerController*>(w->currentContext());
            if (step == 1) {
                if (!book || book->title() != "Designer Colours")
                    return;
                QAbstractItemView* view = book->itemView();
                view->setFocus(Qt::MouseFocusReason);
                view->selectionModel()->clearSelection();
                for (const char* name : {"Warm Sand", "Dusty Rose"}) {
                    const QModelIndex index = e2e::rowOf(book, name);
                    if (!index.isValid()) {
                        e2e::report("FAIL", QString("no ink %1 in the book: %2").arg(name, e2e::textsIn(view)));
                        step = 100;
                        return;
                    }
                    view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                }
                QApplication::processEvents();
                w->updateActions();
                e2e::report("BOOK", QString::fromStdString(book->title()));
                step = 2;
                e2e::triggerLater(w, ActionId::CompareInks);
            } else if (step == 2) {
                const QList<InksCompareWidget*> windows = compareWindows();
                if (windows.isEmpty())
                    return;
                // One more tick, so that a second window would show too.
                step = 3;
            } else if (step == 3) {
                const QList<InksCompareWidget*> windows = compareWindows();
                e2e::report("COMPARE-WINDOWS", QString::number(windows.size()));
                first = windows.first();
                reportCompareWindow("COMPARE", first);
                step = 4;
                QMetaObject::invokeMethod(first->command(InksCompareWidget::Save), "trigger", Qt::QueuedConnection);
            } else if (step == 4) {
                if (!first) {
                    e2e::report("FAIL", "the compare window closed");
                    step = 100;
                    return;
                }
                // The title follows the save once its dialog has closed; a
                // tick may come before the queued save has even begun.
                static int waited = 0;
                if (first->windowTitle().startsWith("Compare Inks") && ++waited < 100)
                    return;
                e2e::report("SAVED-TITLE", first->windowTitle());
                step = 5;
                QMetaObject::invokeMethod(first->command(InksCompareWidget::Load), "trigger", Qt::QueuedConnection);
            } else if (step >= 5 && step < 8) {
                ++step; // the loaded session's window shows
            } else if (step == 8) {
                const QList<InksCompareWidget*> windows = compareWindows();
                e2e::report("COMPARE-WINDOWS", QString::number(windows.size()));
                for (InksCompareWidget* window : windows)
                    if (window != first)
                        reportCompareWindow("LOADED", window);
                for (InksCompareWidget* window : windows)
                    window->close();
                step = 100;
                stepper->stop();
            }
        });
        stepper->start(100);
    };
    f.scenario.dialogs["QFileDialog"] = answerFileDialog("Designer Pairs.cis");
    return f;
}

// What the sample dialog does not show whole with its reading, as the user
// sees it: "whole" when all shows.
void reportShownWhole(QWidget* dialog)
{
    const QStringList faults = ShownWhole::faultsOf(dialog);
    e2e::report("SAMPLE-DIALOG-SHOWN", faults.isEmpty() ? QString("whole") : faults.join("; "));
}

// Opens an ink book, compares one of its inks, and measures a sample beside
// it with ADD NEW MEASUREMENT: the simulated instrument reads the dialog's
// reference, which is kept with OK.
e2e::LibraryFlow compareInksMeasureFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "compare-inks-measure";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    static int step = 0;
    static QPointer<InksCompareWidget> window;
    f.running = [] { return step > 0 && step < 100; };
    f.start = [](WindowController* w) {
        step = 1;
        e2e::triggerLater(w, ActionId::Open);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper] {
            if (QApplication::activeModalWidget())
                return;
            auto* book = dynamic_cast<ExplorerController*>(w->currentContext());
            if (step == 1) {
                if (!book || book->title() != "Designer Colours")
                    return;
                QAbstractItemView* view = book->itemView();
                view->setFocus(Qt::MouseFocusReason);
                view->selectionModel()->clearSelection();
                const QModelIndex index = e2e::rowOf(book, "Dusty Rose");
                if (!index.isValid()) {
                    e2e::report("FAIL", "no ink Dusty Rose in the book: " + e2e::textsIn(view));
                    step = 100;
                    return;
                }
                view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                QApplication::processEvents();
                w->updateActions();
                step = 2;
                e2e::triggerLater(w, ActionId::CompareInks);
            } else if (step == 2) {
                const QList<InksCompareWidget*> windows = compareWindows();
                if (windows.isEmpty())
                    return;
                window = windows.first();
                // The measurement goes beside the ink, into its pair.
                InksCompareListView* list = window->listView();
                list->selectionModel()->select(list->QListView::model()->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect);
                step = 3;
                QMetaObject::invokeMethod(window->command(InksCompareWidget::AddNewMeasurement), "trigger",
                                          Qt::QueuedConnection);
            } else if (step >= 4 && step < 7) {
                ++step; // the list shows the measured ink
            } else if (step == 7) {
                if (window) {
                    reportCompareWindow("MEASURED", window);
                    window->close();
                } else {
                    e2e::report("FAIL", "the compare window closed");
                }
                step = 100;
                stepper->stop();
            }
        });
        stepper->start(100);
    };
    f.scenario.dialogs["MeasureSampleDialog"] = [](QWidget* widget) {
        auto* dialog = dynamic_cast<MeasureSampleDialog*>(widget);
        static int ticks = 0;
        if (!dialog || ++ticks < 2)
            return;
        if (ticks == 2) {
            e2e::report("SAMPLE-DIALOG", dialog->windowTitle() + " | " + e2e::textsIn(dialog));
            if (!e2e::clickButtonIn(dialog, "Simulate measurement"))
                e2e::report("FAIL", "the sample cannot be measured: " + e2e::buttonsIn(dialog));
            return;
        }
        if (!dialog->measurement().lab().isEmpty() && dialog->okButton()->isEnabled()) {
            reportShownWhole(dialog);
            step = 4;
            e2e::clickButtonIn(dialog, "OK");
            ticks = -1000;
        } else if (ticks == 40) {
            e2e::report("FAIL", "the sample dialog read nothing: " + e2e::textsIn(dialog));
            step = 100;
            e2e::clickButtonIn(dialog, "Cancel");
        }
    };
    return f;
}

// The steps of the remeasure-ink flow: 1 the book opens, 2 the ink is being
// measured, 3 the reading was kept, 100 the end.
int g_remeasureStep = 0;

void reportLab(const char* what, const std::array<double, 3>& lab)
{
    e2e::report(what, QString("%1 %2 %3").arg(lab[0], 0, 'f', 4).arg(lab[1], 0, 'f', 4).arg(lab[2], 0, 'f', 4));
}

// Opens the demo's ink book, selects its single-measurement ink "Lime",
// remeasures it from the menu bar's verb: the question is answered Yes, the
// ink is measured with the simulated instrument and the reading kept with
// OK.
e2e::LibraryFlow remeasureInkFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "remeasure-ink";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    f.running = [] { return g_remeasureStep > 0 && g_remeasureStep < 100; };
    f.start = [](WindowController* w) {
        g_remeasureStep = 1;
        e2e::triggerLater(w, ActionId::Open);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper] {
            if (QApplication::activeModalWidget())
                return;
            auto* book = dynamic_cast<InkBookExplorerController*>(w->currentContext());
            if (g_remeasureStep == 1) {
                if (!book || book->title() != "Designer Colours" || !book->inkBook())
                    return;
                QAbstractItemView* view = book->itemView();
                view->setFocus(Qt::MouseFocusReason);
                view->selectionModel()->clearSelection();
                const QModelIndex index = e2e::rowOf(book, "Lime");
                const InkModelPtr ink = book->inkBook()->inkByName("Lime");
                if (!index.isValid() || !ink) {
                    e2e::report("FAIL", "no ink Lime in the book: " + e2e::textsIn(view));
                    g_remeasureStep = 100;
                    return;
                }
                view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
                QApplication::processEvents();
                w->updateActions();
                reportLab("STATED", ink->lab());
                e2e::report("REMEASURE-ENABLED",
                            w->actions()->action(ActionId::RemeasureInk)->isEnabled() ? "yes" : "no");
                g_remeasureStep = 2;
                e2e::triggerLater(w, ActionId::RemeasureInk);
            } else if (g_remeasureStep == 3) {
                const InkModelPtr ink = book && book->inkBook() ? book->inkBook()->inkByName("Lime") : InkModelPtr();
                if (ink) {
                    reportLab("STORED", ink->lab());
                    e2e::report("STORED-DEFINITION", QString::number(ink->definitionType()));
                } else {
                    e2e::report("FAIL", "the ink Lime is gone from the book");
                }
                g_remeasureStep = 100;
                stepper->stop();
            }
        });
        stepper->start(100);
    };
    f.scenario.dialogs["MeasureSampleDialog"] = [](QWidget* widget) {
        auto* dialog = dynamic_cast<MeasureSampleDialog*>(widget);
        static int ticks = 0;
        if (!dialog || ++ticks < 2)
            return;
        if (ticks == 2) {
            e2e::report("SAMPLE-DIALOG", dialog->windowTitle() + " | " + e2e::textsIn(dialog));
            if (!e2e::clickButtonIn(dialog, "Simulate measurement"))
                e2e::report("FAIL", "the ink cannot be measured: " + e2e::buttonsIn(dialog));
            return;
        }
        const Measure::LabValue lab = dialog->measurement().lab();
        if (!lab.isEmpty() && dialog->okButton()->isEnabled()) {
            reportShownWhole(dialog);
            reportLab("READ", {lab.l(), lab.a(), lab.b()});
            g_remeasureStep = 3;
            e2e::clickButtonIn(dialog, "OK");
            ticks = -1000;
        } else if (ticks == 40) {
            e2e::report("FAIL", "the sample dialog read nothing: " + e2e::textsIn(dialog));
            e2e::clickButtonIn(dialog, "Cancel");
        }
    };
    return f;
}

// Opens the measurements of a demo profile from its viewer, as VIEW
// MEASUREMENTS does: the patches the profile was made from are listed; the
// first patch is selected and its values read; with repair, the fifth
// patch is repaired and the tool bar then offers to save or revert. The
// changes are thrown away when the program ends.
e2e::LibraryFlow viewMeasurementsFlow(const QString& profile, bool repair)
{
    e2e::LibraryFlow f;
    f.scenario.name = repair ? "view-measurements-repair" : "view-measurements";
    f.section = ProfilesSection;
    f.object = profile;
    static int step = 0;
    f.running = [] { return step > 0 && step < 100; };
    f.scenario.answerBox = [](QMessageBox* box) {
        return box->text().contains("has been modified") ? QString("Discard") : QString();
    };
    f.start = [repair](WindowController* w) {
        step = 1;
        e2e::triggerLater(w, ActionId::Open);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper, repair] {
            static int ticks = 0;
            ++ticks;
            if (QApplication::activeModalWidget())
                return;
            QWidget* main = w->mainWindow();
            auto stop = [stepper](const QString& failure) {
                if (!failure.isEmpty())
                    e2e::report("FAIL", failure);
                step = 100;
                stepper->stop();
            };
            if (step == 1) {
                const QString buttons = e2e::buttonsIn(main);
                if (e2e::clickButtonIn(main, "View Measurements")) {
                    e2e::report("VIEWER-BUTTONS", buttons);
                    step = 2;
                } else if (ticks > 100) {
                    stop("the profile's measurements cannot be opened: " + e2e::buttonsIn(main));
                }
                return;
            }
            Measure::View* view = nullptr;
            // The view is no QObject of its own kind: found among the scroll areas.
            for (QAbstractScrollArea* area : main->findChildren<QAbstractScrollArea*>())
                if (auto* shown = dynamic_cast<Measure::View*>(area); shown && shown->isVisible())
                    view = shown;
            if (step == 2) {
                if (view && view->isVisible() && view->model()) {
                    const auto model = view->model();
                    e2e::report("MEASUREMENTS",
                                QString("%1 patches on %2 pages").arg(model->nrSamples()).arg(model->nrPages(1)));
                    view->selectSample(0, false, true);
                    step = 3;
                } else if (ticks > 150) {
                    stop("the measurement view shows no patches: " + e2e::textsIn(main));
                }
                return;
            }
            auto* group = main->findChild<QWidget*>("CHECK MEASUREMENT VALUES GROUP");
            if (step == 3) {
                e2e::report("PATCH-VALUES", group ? e2e::textsIn(group) : QString("none"));
                if (!repair)
                    return stop(QString());
                view->selectSample(4, false, true);
                step = 4;
                return;
            }
            if (step == 4) {
                auto* button = main->findChild<QPushButton*>("REPAIR SELECTED PATCH");
                e2e::report("REPAIR", !button ? "missing" : button->isEnabled() ? "enabled" : "disabled");
                if (!button || !button->isEnabled())
                    return stop("the patch cannot be repaired");
                button->click();
                step = 5;
                return;
            }
            if (step == 5) {
                e2e::report("REPAIRED-VALUES", group ? e2e::textsIn(group) : QString("none"));
                e2e::report("TOOL-BAR", e2e::buttonsIn(main));
                stop(QString());
            }
        });
        stepper->start(100);
    };
    return f;
}

// The section measuring flow of a user who forgets to print the chart: the
// chart is chosen and measured straight away, the check page is left with
// Next, which keeps the user there with the check's warning, and the wizard
// is then cancelled.
e2e::LibraryFlow unprintedSectionMeasuringFlow()
{
    e2e::LibraryFlow f = e2e::sectionMeasuringFlow();
    f.scenario.name = "section-measuring-unprinted";
    f.scenario.pages["MWChooseLayoutPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 2)
            for (QComboBox* box : c.page->findChildren<QComboBox*>())
                if (const int index = box->findText("Octavane Layout (legacy)"); index >= 0 && box->isVisible())
                    box->setCurrentIndex(index);
        if (c.ticks > 4 && c.next())
            c.done = true;
    };
    f.scenario.pages["MWMeasurementResultsPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 3)
            c.next();
        if (c.ticks == 10) {
            e2e::report("CHECK-KEPT", QString::number(c.wizard->currentId()));
            QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            c.done = true;
        }
    };
    return f;
}

// The section measuring flow of a user who takes the chart the wizard
// offers: the chart is reported as the page first shows it and measured
// unprinted, and the wizard is then cancelled at the check.
e2e::LibraryFlow offeredSectionChartFlow()
{
    e2e::LibraryFlow f = unprintedSectionMeasuringFlow();
    f.scenario.name = "section-measuring-offered";
    f.scenario.pages["MWChooseLayoutPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 2)
            for (QComboBox* box : c.page->findChildren<QComboBox*>())
                if (box->isVisible() && box->findText("Octavane Layout (legacy)") >= 0)
                    e2e::report("CHART-OFFERED", box->currentText());
        if (c.ticks > 4 && c.next())
            c.done = true;
    };
    return f;
}

// A new overprint chart made through the section's dialog: named, laid
// out 8 by 2 for the table instrument and saved; then found in the list,
// selected and measured with the layouts' measure wizard, its measurements
// saved as "Flow Chart.txt". With byDefault, the chart keeps the dialog's
// instrument and grid, is saved as "Default Chart" and only listed.
e2e::LibraryFlow newOverprintChartFlow(bool byDefault)
{
    const QString chart = byDefault ? QStringLiteral("Default Chart") : QStringLiteral("Flow Chart");
    e2e::LibraryFlow f = e2e::layoutsMeasureFlow(chart);
    f.scenario.name = byDefault ? "new-overprint-chart-by-default" : "new-overprint-chart";
    f.object = "Demo CMYK Chart";
    static int step = 0;
    f.running = [] { return step > 0 && step < 100; };
    f.scenario.dialogs["CreateOverprintChartDialog"] = [byDefault, chart](QWidget* dialog) {
        static int ticks = 0;
        ++ticks;
        if (ticks == 2 && !byDefault) {
            auto* instrument = dialog->findChild<QComboBox*>("SPECTROPHOTOMETER COMBO");
            const int table = instrument ? instrument->findText("Table spectrophotometer") : -1;
            if (table < 0)
                e2e::report("FAIL", "no table instrument: " + e2e::textsIn(dialog));
            else
                instrument->setCurrentIndex(table);
        }
        if (ticks == 3) {
            e2e::report("CHART-DEFAULT", e2e::textsIn(dialog));
            if (!byDefault)
                for (const auto& [name, value] : {std::pair{"COLUMNS EDIT", 8}, std::pair{"ROWS EDIT", 2}})
                    if (auto* box = dialog->findChild<QSpinBox*>(name))
                        box->setValue(value);
            if (auto* edit = dialog->findChild<QLineEdit*>("CHART NAME EDIT"))
                edit->setText(chart);
        }
        if (ticks == 4) {
            e2e::report("CHART-SET", e2e::textsIn(dialog));
            // The page the grid needs, as the disabled page fields show it.
            QStringList page;
            for (const char* name : {"PAGE WIDTH EDIT", "PAGE HEIGHT EDIT"})
                if (auto* box = dialog->findChild<QDoubleSpinBox*>(name))
                    page << box->text();
            e2e::report("CHART-PAGE", page.join(" x "));
        }
        if (ticks == 5 && !e2e::clickButtonIn(dialog, "Save"))
            e2e::report("FAIL", "the chart cannot be saved: " + e2e::buttonsIn(dialog));
        if (ticks == 40) {
            e2e::report("FAIL", "the chart dialog stayed open: " + e2e::textsIn(dialog));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    };
    f.start = [byDefault, chart](WindowController* w) {
        step = 1;
        e2e::triggerLater(w, ActionId::NewOverprintChart);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper, byDefault, chart] {
            static int waited = 0;
            if (QApplication::activeModalWidget() || step >= 100)
                return;
            // Back in the list once the dialog has closed: the new chart is
            // there, and is measured.
            if (++waited < 5)
                return;
            LibraryController* library = w->libraryController();
            if (!e2e::selectObject(library, w, LayoutsSection, chart)) {
                e2e::report("FAIL", "the new chart is not listed");
            } else {
                // The row as the list shows it, cell by cell.
                ExplorerController* explorer = library->sectionExplorer(LayoutsSection);
                const QModelIndex row = e2e::rowOf(explorer, chart);
                QStringList cells;
                for (int column = 0; row.isValid() && column < row.model()->columnCount(row.parent()); ++column)
                    cells << row.sibling(row.row(), column).data(Qt::DisplayRole).toString();
                e2e::report("LISTED", chart + " | " + cells.join(" | "));
                if (!byDefault)
                    e2e::triggerLater(w, ActionId::MeasureOverprintChart);
            }
            step = 100;
            stepper->stop();
        });
        stepper->start(100);
    };
    return f;
}

// The layouts' measure wizard on colour settings without an overprint
// chart of the CMYK ink set for the connected table instrument: the chart
// selected, of the strip instrument, is refused with a word, and the chart
// page, with nothing to default to, opens the new-overprint-chart dialog as
// it is entered. The user cancels it, finds no chart chosen and Next
// disabled, picks the new-chart entry again, makes "Table Chart" there with
// the dialog's instrument and finds it chosen; the wizard is then cancelled.
e2e::LibraryFlow newChartOnEnteringFlow()
{
    e2e::LibraryFlow f = e2e::layoutsMeasureFlow("Demo CMYK Chart");
    f.scenario.name = "layouts-measure-new-chart-on-entry";
    static int dialogs = 0;
    // The chart page's selector and the wizard's Next, as the user sees them.
    static const auto pageState = [](QWidget* page, QWizard* wizard) {
        auto* box = page ? page->findChild<QComboBox*>("OVERPRINT CHART COMBOBOX") : nullptr;
        QAbstractButton* next = wizard ? wizard->button(QWizard::NextButton) : nullptr;
        if (!box || !next)
            return QString("no chart selector or Next");
        return QString("%1 | %2 | Next %3")
            .arg(box->currentIndex())
            .arg(box->currentText(), next->isEnabled() ? "enabled" : "disabled");
    };
    f.scenario.dialogs["CreateOverprintChartDialog"] = [](QWidget* dialog) {
        if (!dialog->property("e2e-number").isValid()) {
            dialog->setProperty("e2e-number", ++dialogs);
            auto* box = dialog->parentWidget()
                            ? dialog->parentWidget()->findChild<QComboBox*>("OVERPRINT CHART COMBOBOX")
                            : nullptr;
            e2e::report("CHART-DIALOG", QString("%1 | %2").arg(dialogs).arg(box ? box->currentText() : "no page"));
        }
        // One click each: the dialog closes on it, after a question.
        if (dialog->property("e2e-clicked").toBool())
            return;
        if (dialog->property("e2e-number").toInt() == 1) {
            // The user did not ask for a new chart: Cancel, and Yes to the
            // question whether the chart is to go unsaved.
            dialog->setProperty("e2e-clicked", e2e::clickButtonIn(dialog, "Cancel"));
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>("CHART NAME EDIT");
        auto* instrument = dialog->findChild<QComboBox*>("SPECTROPHOTOMETER COMBO");
        if (!name || !instrument) {
            e2e::report("FAIL", "the chart dialog has no name or instrument: " + e2e::textsIn(dialog));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        if (name->text() != "Table Chart") {
            e2e::report("CHART-INSTRUMENT", instrument->currentText());
            name->setText("Table Chart");
            return;
        }
        dialog->setProperty("e2e-clicked", e2e::clickButtonIn(dialog, "Save"));
        if (!dialog->property("e2e-clicked").toBool())
            e2e::report("FAIL", "the chart cannot be saved: " + e2e::buttonsIn(dialog));
    };
    f.scenario.pages["MWChooseLayoutPage"] = [](e2e::PageContext& c) {
        static bool picked = false;
        if (dialogs == 0) {
            e2e::report("FAIL", "the chart page opened no dialog: " + pageState(c.page, c.wizard));
        } else if (dialogs == 1) {
            if (picked)
                return;
            picked = true;
            e2e::report("AFTER-CANCEL", pageState(c.page, c.wizard));
            // The user picks the new-chart entry from the list again; its
            // dialog runs once the driver has looked.
            auto* box = c.page->findChild<QComboBox*>("OVERPRINT CHART COMBOBOX");
            if (box)
                QMetaObject::invokeMethod(
                    box, [box] { box->setCurrentIndex(0); }, Qt::QueuedConnection);
            return;
        } else {
            e2e::report("AFTER-CREATE", pageState(c.page, c.wizard));
        }
        QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
        c.done = true;
    };
    return f;
}

// The demo's extended-gamut strategies are kept out of the Colour strategies
// list; a user finds them where the gamut check chooses its strategies: an
// ink book's Check Gamut, both chosen, and the book's inks checked with them.
e2e::LibraryFlow gamutCheckOfExtendedGamutStrategiesFlow()
{
    e2e::LibraryFlow f;
    f.scenario.name = "gamut-check-extended-gamut";
    f.section = InkBooksSection;
    f.object = "Designer Colours";
    static int step = 0;
    f.running = [] { return step > 0 && step < 100; };
    f.scenario.dialogs["ColorObjectsSelectorDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        ++ticks;
        if (ticks == 2)
            e2e::report("CHOOSER", e2e::textsIn(dialog));
        if (ticks == 3
            && !e2e::selectRowsNamed(dialog, {"Spot to Proof", "Spot to SP24"}, "SELECTOR DIALOG ITEM LIST VIEW"))
            e2e::report("FAIL", "the extended-gamut strategies are not offered: " + e2e::textsIn(dialog));
        if (ticks == 5) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QAbstractButton* accept = nullptr;
            for (QAbstractButton* b : buttons ? buttons->buttons() : QList<QAbstractButton*>())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accept = b;
            if (!accept || !accept->isEnabled())
                e2e::report("FAIL", "the chooser cannot accept: " + e2e::buttonsIn(dialog));
            else
                e2e::clickButtonIn(dialog, accept->text().remove('&'));
        }
        if (ticks == 40) {
            e2e::report("FAIL", "the chooser stayed open: " + e2e::textsIn(dialog));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    };
    f.start = [](WindowController* w) {
        step = 1;
        e2e::triggerLater(w, ActionId::CheckGamut);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper] {
            static int waited = 0;
            if (QApplication::activeModalWidget() || step >= 100)
                return;
            auto* check = dynamic_cast<StrategyGamutCheckController*>(w->currentContext());
            StrategyGamutCheckWidget* tool = check ? check->tool() : nullptr;
            // The statistics are there once the check has run over the inks.
            const bool ready = tool && tool->isInitialized() && !tool->progressBar()->isVisible()
                               && tool->strategiesView()->listModel()->rowCount() > 0;
            if (!ready && ++waited < 200)
                return;
            if (!ready) {
                e2e::report("FAIL", "no gamut check opened");
            } else {
                e2e::report("GAMUT-TITLE", QString::fromStdString(check->title()));
                e2e::report("GAMUT-STRATEGIES", e2e::textsIn(tool->strategiesView()->listView()));
                // What the user sees of the strategies list: its visible
                // height, and the rows it holds in it.
                QAbstractItemView* list = tool->strategiesView()->listView();
                const QRect shown = list->visibleRegion().boundingRect();
                e2e::report("GAMUT-LIST-SHOWN", QString("%1 x %2, rows of %3 px")
                                                    .arg(shown.width())
                                                    .arg(shown.height())
                                                    .arg(list->sizeHintForRow(0)));
                e2e::report("GAMUT-INKS", e2e::textsIn(tool->conversionTable()));
            }
            step = 100;
            stepper->stop();
        });
        stepper->start(100);
    };
    return f;
}

// The press calibration with the press's hot folder away on the first
// print: Next all the same, the unprinted first page measured and refused,
// Back to print once the folder is back, then the main road.
e2e::LibraryFlow pressCalibrationWithTheHotFolderAwayFlow()
{
    e2e::LibraryFlow f = e2e::pressCalibrationFlow();
    f.scenario.name = "press-calibration-hot-folder-away";
    const QString hot = qEnvironmentVariable("E2E_PRESS_HOT_FOLDER");
    f.scenario.pages["DPCPrintOverprintChartPage"] = [hot](e2e::PageContext& c) {
        const bool away = c.visit == 1;
        if (c.ticks == 1 && !(away ? QDir().rename(hot, hot + ".away") : QDir().rename(hot + ".away", hot)))
            e2e::report("FAIL", "the hot folder cannot be moved: " + hot);
        if (c.ticks == 3 && !c.click("Print overprint chart"))
            e2e::report("FAIL", "no print button: " + e2e::buttonsIn(c.wizard));
        if (c.ticks <= 3)
            return;
        const QString texts = c.texts();
        const char* const outcome = away ? "cannot be reached" : "The chart went to the press.";
        if (texts.contains(outcome)) {
            e2e::report(away ? "PRINT-FAILED" : "PRINT-DONE", texts);
            c.done = c.next();
        } else if (!away && texts.contains("cannot be reached")) {
            e2e::report("FAIL", "the print failed with the hot folder back: " + texts);
            c.done = true;
        }
    };
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [since](e2e::PageContext& c) {
        e2e::measureWithSimulatedInstrument(c);
        if (c.visit > 1 || !c.page->title().startsWith("Measure page 1 ")
            || !c.texts().contains("The sheet reads as blank paper"))
            return;
        if (*since < 0)
            *since = c.ticks;
        // The page is left a while to show that it waits.
        if (c.ticks - *since == 10) {
            e2e::report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            if (!c.click("< Back") && !c.click("Back"))
                e2e::report("FAIL", "no way back to print: " + e2e::buttonsIn(c.wizard));
            c.done = true;
        }
    };
    return f;
}

// The press calibration printing its pages alone: the print settings set
// to one page per sheet and page 2, printed, and measured from page 1,
// which reads as paper; Back to print page 1 alone, then pages 1 and 2
// measured; page 3, never printed, reads as paper, and the wizard is quit
// to go on later.
e2e::LibraryFlow pressCalibrationPagesAloneFlow()
{
    e2e::LibraryFlow f = e2e::pressCalibrationFlow();
    f.scenario.name = "press-calibration-pages-alone";
    auto chosen = std::make_shared<QString>();
    auto set = std::make_shared<bool>(false);
    f.scenario.dialogs["DevicePreferencesWidget"] = [chosen, set](QWidget* dialog) {
        static QPointer<QWidget> seen;
        static int ticks = 0;
        if (dialog != seen) {
            seen = dialog;
            ticks = 0;
        }
        ++ticks;
        if (ticks == 2 && !e2e::clickButtonIn(dialog, "One page per sheet:"))
            e2e::report("FAIL", "no page layout to choose: " + e2e::buttonsIn(dialog));
        if (ticks == 4)
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->isVisible() && box->text().remove('&') == "All pages" && box->isChecked())
                    box->click();
        if (ticks == 6) {
            auto* edit = dialog->findChild<QLineEdit*>("DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
            if (!edit || !edit->isEnabled()) {
                e2e::report("FAIL", "no page range to type: " + e2e::textsIn(dialog));
            } else {
                edit->setFocus();
                edit->selectAll();
                edit->setText(*chosen);
                Q_EMIT edit->editingFinished();
            }
        }
        if (ticks == 8) {
            e2e::report("PRINT-SETTINGS", "page " + *chosen + " | " + e2e::textsIn(dialog));
            *set = true;
            if (!e2e::clickButtonIn(dialog, "OK"))
                e2e::report("FAIL", "the settings cannot be taken: " + e2e::buttonsIn(dialog));
        }
        if (ticks == 40) {
            e2e::report("FAIL", "the print settings stayed open: " + e2e::textsIn(dialog));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    };
    auto printedAt = std::make_shared<int>(-1);
    f.scenario.pages["DPCPrintOverprintChartPage"] = [chosen, set, printedAt](e2e::PageContext& c) {
        if (c.ticks == 1) {
            *chosen = c.visit == 1 ? "2" : "1";
            *set = false;
            *printedAt = -1;
        }
        if (c.ticks == 3) {
            // The print control's "Settings..." link, as a click on it.
            QLabel* link = nullptr;
            for (QLabel* label : c.page->findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains("Settings..."))
                    link = label;
            if (!link)
                e2e::report("FAIL", "no print settings link: " + c.texts());
            else
                QMetaObject::invokeMethod(
                    link, [link] { Q_EMIT link->linkActivated(QStringLiteral("settings")); }, Qt::QueuedConnection);
        }
        if (!*set) {
            if (c.ticks == 80) {
                e2e::report("FAIL", "the print settings never opened: " + c.texts());
                c.done = true;
            }
            return;
        }
        if (*printedAt < 0) {
            if (c.click("Print overprint chart"))
                *printedAt = c.ticks;
            return;
        }
        if (c.ticks > *printedAt + 1 && c.texts().contains("The chart went to the press.")) {
            e2e::report("PRINT-DONE", "page " + *chosen + " | " + c.texts());
            c.done = c.next();
        }
    };
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [since](e2e::PageContext& c) {
        if (c.ticks == 1)
            *since = -1;
        e2e::measureWithSimulatedInstrument(c);
        if (!c.texts().contains("The sheet reads as blank paper"))
            return;
        if (*since < 0)
            *since = c.ticks;
        if (c.ticks - *since == 10) {
            e2e::report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            if (c.page->title().startsWith("Measure page 1 ")) {
                if (!c.click("< Back") && !c.click("Back"))
                    e2e::report("FAIL", "no way back to print: " + e2e::buttonsIn(c.wizard));
                c.done = true;
            } else {
                c.done = c.click("Quit now and continue later");
                if (!c.done)
                    e2e::report("FAIL", "no way to quit: " + e2e::buttonsIn(c.wizard));
            }
        }
    };
    return f;
}

// The press calibration's first page measured before the chart was
// printed, then left with "Quit now and continue later" once refused.
e2e::LibraryFlow pressCalibrationQuitOnABlankSheetFlow()
{
    e2e::LibraryFlow f = e2e::pressCalibrationFlow();
    f.scenario.name = "press-calibration-quit-on-blank";
    f.scenario.pages["DPCPrintOverprintChartPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 3)
            c.done = c.next();
    };
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [since](e2e::PageContext& c) {
        e2e::measureWithSimulatedInstrument(c);
        if (!c.texts().contains("The sheet reads as blank paper"))
            return;
        if (*since < 0)
            *since = c.ticks;
        if (c.ticks - *since == 10) {
            e2e::report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            c.done = c.click("Quit now and continue later");
            if (!c.done)
                e2e::report("FAIL", "no way to quit: " + e2e::buttonsIn(c.wizard));
        }
    };
    return f;
}

// The quit calibration resumed: its first page waits with nothing read, is
// refused again as the chart is still not printed, and Back to print goes
// on to the profile.
e2e::LibraryFlow pressCalibrationResumedAfterABlankSheetFlow()
{
    e2e::LibraryFlow f = e2e::pressCalibrationFlow();
    f.scenario.name = "press-calibration-resumed-after-blank";
    f.scenario.dialogs["DigitalPressChooseProfileDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        if (++ticks == 4 && !e2e::clickButtonIn(dialog, "Continue"))
            e2e::report("FAIL", "the resume cannot go on: " + e2e::buttonsIn(dialog));
    };
    auto refused = std::make_shared<bool>(false);
    const e2e::PageHandler print = e2e::printThenNext("Print overprint chart");
    f.scenario.pages["DPCPrintOverprintChartPage"] = [refused, print](e2e::PageContext& c) {
        if (*refused)
            print(c);
        else if (c.ticks == 3)
            c.done = c.next();
    };
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [refused, since](e2e::PageContext& c) {
        e2e::measureWithSimulatedInstrument(c);
        if (*refused || !c.texts().contains("The sheet reads as blank paper"))
            return;
        if (*since < 0)
            *since = c.ticks;
        if (c.ticks - *since == 10) {
            e2e::report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            *refused = true;
            if (!c.click("< Back") && !c.click("Back"))
                e2e::report("FAIL", "no way back to print: " + e2e::buttonsIn(c.wizard));
            c.done = true;
        }
    };
    return f;
}

// The press calibration's chart printed, then left with "Quit now and
// continue later" on its first measure page before measuring.
e2e::LibraryFlow pressCalibrationQuitAfterPrintFlow()
{
    e2e::LibraryFlow f = e2e::pressCalibrationFlow();
    f.scenario.name = "press-calibration-quit-after-print";
    f.scenario.pages["MeasurePageWizardPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 5) {
            e2e::report("QUIT-PAGE", c.page->title());
            c.done = c.click("Quit now and continue later");
            if (!c.done)
                e2e::report("FAIL", "no way to quit: " + e2e::buttonsIn(c.wizard));
        }
    };
    return f;
}

// The quit calibration resumed: it stops on the page it was quit on, of the
// chart it printed, and is measured to the profile. The chart page is
// replayed hidden; shown, the resume stopped there.
e2e::LibraryFlow pressCalibrationResumedAfterPrintFlow()
{
    e2e::LibraryFlow f = e2e::pressCalibrationFlow();
    f.scenario.name = "press-calibration-resumed-after-print";
    f.scenario.dialogs["DigitalPressChooseProfileDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        if (++ticks == 4 && !e2e::clickButtonIn(dialog, "Continue"))
            e2e::report("FAIL", "the resume cannot go on: " + e2e::buttonsIn(dialog));
    };
    f.scenario.pages["DPCSelectOverprintChartPage"] = [](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        e2e::report("FAIL", "the resume stopped on the chart page: " + c.texts());
        QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
        c.done = true;
    };
    return f;
}

e2e::LibraryFlow flowNamed(const std::string& name)
{
    if (name == "section-measuring-offered")
        return offeredSectionChartFlow();
    if (name == "section-measuring-unprinted")
        return unprintedSectionMeasuringFlow();
    if (name == "section-measuring")
        return e2e::sectionMeasuringFlow();
    if (name == "section-measuring-orange")
        return e2e::sectionMeasuringFlow(e2e::SectionToMeasure{1, "Orange", "Sim Proofer 6"});
    if (name == "section-measuring-violet")
        return e2e::sectionMeasuringFlow(e2e::SectionToMeasure{3, "Violet", "Sim Proofer 6"});
    if (name == "view-measurements")
        return viewMeasurementsFlow("Proof Paper", false);
    if (name == "view-measurements-repair")
        return viewMeasurementsFlow("Gloss Proof Paper", true);
    if (name == "view-measurements-octavane")
        return viewMeasurementsFlow("Octavane Press", false);
    if (name == "compare-inks")
        return compareInksFlow();
    if (name == "compare-inks-measure")
        return compareInksMeasureFlow();
    if (name == "remeasure-ink")
        return remeasureInkFlow();
    if (name == "import")
        return importFlow();
    if (name == "import-damaged")
        return importFlow("Damaged.icc", false);
    if (name == "prefer-strip-instrument")
        return preferInstrumentFlow("Strip-reading spectrophotometer");
    if (name == "prefer-table-instrument")
        return preferInstrumentFlow("Table spectrophotometer");
    if (name == "report-instrument")
        return reportInstrumentFlow();
    if (name == "restart-from-preferences")
        return restartFromPreferencesFlow();
    if (name == "restarted")
        return restartedFlow();
    if (name == "duplicate-twice")
        return duplicateTwiceFlow();
    if (name == "list-duplicated")
        return listDuplicatedSectionsFlow();
    if (name == "export-menu")
        return exportFromMenuFlow();
    if (name == "export-context")
        return exportFromContextMenuFlow();
    if (name == "press-calibration")
        return e2e::pressCalibrationFlow();
    if (name == "press-calibration-hot-folder-away")
        return pressCalibrationWithTheHotFolderAwayFlow();
    if (name == "press-calibration-quit-on-blank")
        return pressCalibrationQuitOnABlankSheetFlow();
    if (name == "press-calibration-resumed-after-blank")
        return pressCalibrationResumedAfterABlankSheetFlow();
    if (name == "press-calibration-quit-after-print")
        return pressCalibrationQuitAfterPrintFlow();
    if (name == "press-calibration-resumed-after-print")
        return pressCalibrationResumedAfterPrintFlow();
    if (name == "press-calibration-demo-gloss")
        return e2e::pressCalibrationOnDemoGlossFlow();
    if (name == "refine-spot-colours")
        return e2e::refineSpotColoursFlow();
    if (name == "refine-spot-colours-unprinted")
        return e2e::refineSpotColoursUnprintedFlow();
    if (name == "refine-spot-colours-killed")
        return e2e::refineSpotColoursKilledFlow();
    if (name == "refine-spot-colours-quit-on-blank")
        return e2e::refineSpotColoursQuitOnABlankSheetFlow();
    if (name == "refine-spot-colours-resumed-after-blank")
        return e2e::refineSpotColoursResumedAfterABlankSheetFlow();
    if (name == "refine-spot-colours-quit-after-print")
        return e2e::refineSpotColoursQuitAfterPrintFlow();
    if (name == "refine-spot-colours-resumed-and-quit-again")
        return e2e::refineSpotColoursResumedAndQuitAgainFlow();
    if (name == "refine-spot-colours-resumed-after-print")
        return e2e::refineSpotColoursResumedAfterPrintFlow();
    if (name == "overprint-charts-list")
        return e2e::overprintChartsListFlow();
    if (name == "duplicate-overprint-io")
        return e2e::duplicateOverprintIoFlow();
    if (name == "gamut-check-gloss-spots")
        return e2e::glossSpotsGamutCheckFlow();
    if (name == "layouts-measure")
        return e2e::layoutsMeasureFlow();
    if (name == "layouts-measure-unprinted")
        return e2e::layoutsMeasureFlow("Demo Overprint IO");
    if (name == "gamut-check-extended-gamut")
        return gamutCheckOfExtendedGamutStrategiesFlow();
    if (name == "new-overprint-chart")
        return newOverprintChartFlow(false);
    if (name == "new-overprint-chart-by-default")
        return newOverprintChartFlow(true);
    if (name == "layouts-measure-new-chart-on-entry")
        return newChartOnEnteringFlow();
    if (name == "refine-spot-colours-manually")
        return e2e::refineSpotColoursManuallyFlow();
    if (name == "refine-spot-colours-by-keyboard")
        return e2e::refineSpotColoursByKeyboardFlow();
    if (name == "press-calibration-pages-alone")
        return pressCalibrationPagesAloneFlow();
    if (name == "refine-spot-colours-manually-then-automatically")
        return e2e::refineSpotColoursManuallyThenAutomaticallyFlow();
    if (name == "refine-spot-colours-manually-then-quit")
        return e2e::refineSpotColoursManuallyThenQuitFlow();
    if (name == "refine-spot-colours-resumed-after-a-manual-cycle")
        return e2e::refineSpotColoursResumedAfterAManualCycleFlow();
    if (name == "refine-spot-colours-by-sample")
        return e2e::refineSpotColoursBySampleFlow();
    if (name == "check-and-recalibrate")
        return e2e::checkAndRecalibrateFlow();
    if (name == "refine-spot-colours-visually")
        return e2e::refineSpotColoursVisuallyFlow();
    if (name == "refine-spot-colours-visually-unprinted")
        return e2e::refineSpotColoursVisuallyUnprintedFlow();
    e2e::LibraryFlow none;
    none.scenario.name = name;
    none.start = [](WindowController*) { e2e::report("FAIL", "no such flow"); };
    return none;
}

// ---- The tests ----------------------------------------------------------------------

// A section whose solid of one ink is checked.
struct SectionSolid
{
    const char* scenario;
    const char* section;
    const char* exported;
    const char* ink;
    std::vector<std::string> inks;
    double hueLow, hueHigh, chroma;
};

class LibraryFlows : public e2e::DrivenRunTest
{
protected:
    LibraryFlows() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startTheDemoAsRunShDoes());
    }

    // The flow from the main window of the demo settings, to its end, with
    // the environment's changes given.
    e2e::WizardLog run(const std::string& flow, QString* errOut = nullptr,
                       const std::map<QString, QString>& environment = {})
    {
        QString err;
        e2e::WizardLog log = DrivenRunTest::run(flow, {writeDemoSettings(1), kMainWindowOption}, environment, &err);
        EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
        if (errOut)
            *errOut = err;
        return log;
    }

    // The section's chart printed, measured and saved, its solid of the ink
    // read in the ink's hue.
    void measuresTheSection(const SectionSolid& c);

    static QString readText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The file of the profile store whose name, decoded, is the given one.
QString storedFile(const QString& folder, const QString& name, const QString& suffix)
{
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*" + suffix}, QDir::Files))
        if (QUrl::fromPercentEncoding(f.completeBaseName().toUtf8()) == name || f.fileName() == name + suffix)
            return f.filePath();
    return QString();
}

// ---- The same flows in a locale whose numbers have a decimal comma ------------------

// One flow on a fresh demo of its own, in the locale given: two of them in
// one test compare the flow in two locales.
class DemoFlow : public LibraryFlows
{
public:
    void TestBody() override {}

    // Every decimal figure the pages given showed, each in the C form (a page
    // in a decimal-comma locale shows 16,35 where the C locale shows 16.35),
    // with the pages' texts; the print world's sheets' device values.
    struct Figures
    {
        QStringList shown;
        QString text;
        QStringList sheets;
        int result = -1000;
    };
    Figures runIn(const QString& locale, const std::string& flow, const std::vector<std::string>& pages,
                  const std::vector<std::string>& charts)
    {
        Figures out;
        SetUp();
        if (::testing::Test::HasFatalFailure())
            return out;
        const e2e::WizardLog log = run(flow, nullptr, {{"LC_ALL", locale}, {"LANG", locale}});
        out.result = log.result;
        for (const std::string& page : pages)
            for (int visit = 0; visit < log.visits(page); ++visit)
                out.text += QString::fromStdString(page) + ": " + log.textsOf(page, visit) + "\n";
        QRegularExpressionMatchIterator it = QRegularExpression("-?\\d+[.,]\\d+").globalMatch(out.text);
        while (it.hasNext())
            out.shown << it.next().captured(0).replace(',', '.');
        printworld::World world;
        for (const std::string& chart : charts)
            for (const printworld::PrintedSheet& sheet : world.sheets(chart)) {
                QStringList values;
                for (const auto& patch : sheet.values)
                    for (double v : patch)
                        values << QString::number(v, 'g', 17);
                out.sheets << QString::fromStdString(chart) + ": " + values.join(' ');
            }
        TearDown();
        return out;
    }
};

class LibraryFlowsInADecimalCommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        comma = QString::fromStdString(e2e::decimalCommaLocale());
        ASSERT_FALSE(comma.isEmpty()) << "no locale with a decimal comma is installed (scripts/install-deps makes "
                                         "de_DE.UTF-8): these flows cannot be checked in one";
    }

    void expectTheSameFigures(const std::string& flow, const std::vector<std::string>& pages,
                              const std::vector<std::string>& charts)
    {
        DemoFlow inC;
        const DemoFlow::Figures c = inC.runIn("C.UTF-8", flow, pages, charts);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        DemoFlow inComma;
        const DemoFlow::Figures withCommas = inComma.runIn(comma, flow, pages, charts);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::fprintf(stderr, "E2E-LOCALE-FIGURES %s C: %s\nE2E-LOCALE-FIGURES %s %s: %s\n", flow.c_str(),
                     c.shown.join(' ').toUtf8().constData(), flow.c_str(), comma.toUtf8().constData(),
                     withCommas.shown.join(' ').toUtf8().constData());
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(withCommas.result, 0);
        ASSERT_FALSE(c.shown.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(withCommas.shown.join(' ').toStdString(), c.shown.join(' ').toStdString())
            << "C:\n"
            << c.text.toStdString() << "\n"
            << comma.toStdString() << ":\n"
            << withCommas.text.toStdString();
        EXPECT_EQ(c.sheets.isEmpty(), charts.empty()) << "the sheets of the charts were printed";
        // The same sheets, patch for patch; the press's own curves age with the
        // time of the run, a few ten-thousandths of a percent between runs.
        ASSERT_EQ(withCommas.sheets.size(), c.sheets.size()) << withCommas.sheets.join('\n').toStdString();
        for (qsizetype i = 0; i < c.sheets.size(); ++i) {
            const QStringList a = c.sheets[i].split(' '), b = withCommas.sheets[i].split(' ');
            ASSERT_EQ(a.size(), b.size()) << i;
            EXPECT_EQ(a.front(), b.front()) << i;
            for (qsizetype k = 1; k < a.size(); ++k)
                EXPECT_NEAR(b[k].toDouble(), a[k].toDouble(), 0.01)
                    << c.sheets[i].section(':', 0, 0).toStdString() << " value " << k;
        }
    }

    QString comma;
};

// Press calibration prints its chart, reads the printed sheet and builds its
// profile: the same figures and sheets as in C.
TEST_F(LibraryFlowsInADecimalCommaLocale, PressCalibrationGivesTheFiguresOfTheCLocale)
{
    expectTheSameFigures("press-calibration", {"CheckMeasurementsPage", "DPCSummaryPage"}, {"Demo Press Chart"});
}

// Refine spot colours runs its iterations to its summary as in C.
TEST_F(LibraryFlowsInADecimalCommaLocale, RefineSpotColoursGivesTheFiguresOfTheCLocale)
{
    expectTheSameFigures("refine-spot-colours", {"RSCIterationResultPage", "RSCSummaryPage"}, {});
}

// The manual refinement's "New values" typed into the table's cells in the
// user's number form: each editor opens at the value shown, takes what is
// typed, and the cycles give the figures of C.
TEST_F(LibraryFlowsInADecimalCommaLocale, RefineSpotColoursManuallyTakesTheValuesTypedAsInTheCLocale)
{
    expectTheSameFigures("refine-spot-colours-manually", {"RSCRefineManuallyPage", "RSCSummaryPage"}, {});
}

TEST_F(LibraryFlows, PressCalibrationBuildsAProfileThatPredictsThePress)
{
    const e2e::WizardLog log = run("press-calibration");
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {
        "DPCSelectOverprintChartPage", "DPCPrintOverprintChartPage", "MeasurePageWizardPage",
        "MeasurePageWizardPage",       "MeasurePageWizardPage",      "CheckMeasurementsPage",
        "SelectProfileNamePage",       "CreateStrategyPage",         "DPCSummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    // The demo's chart of the orange ink set on the table instrument, printed.
    ASSERT_GE(log.pages.size(), 2u);
    EXPECT_EQ(log.pages[1].title, "Print the overprint chart Demo Press Chart");
    EXPECT_TRUE(log.textsOf("DPCSelectOverprintChartPage").contains("Spectral"));
    const QString summary = log.textsOf("DPCSummaryPage");
    EXPECT_TRUE(
        summary.startsWith("Congratulations! Your digital press has been set up for the substrate 'Demo Matte'"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("A profile 'Demo Matte Calibrated' was measured successfully"))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains("Error")) << summary.toStdString();

    // The press printed the chart's one page, every patch of it.
    printworld::World world;
    const auto sheet = world.latestSheet("Demo Press Chart");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, "DEMO-PRESS");
    EXPECT_EQ(sheet->samples.size(), 1875u);
    EXPECT_EQ(world.device("DEMO-PRESS").inks,
              (std::vector<std::string>{"process/cyan", "process/magenta", "process/yellow", "process/black",
                                        "process/orange"}));

    // The profile is stored and assigned, the assignment is in the device
    // history, and the strategy that prints through it is made.
    const QString icc = storedFile(cms() + "/profiles", "Demo Matte Calibrated", ".icc");
    ASSERT_FALSE(icc.isEmpty()) << QDir(cms() + "/profiles").entryList().join(", ").toStdString();
    const QString frontEnd = readText(cms() + "/dfe/frontend.ini");
    EXPECT_TRUE(frontEnd.contains(
        QRegularExpression("\\[configuration DEMO-PRESS 2\\][^\\[]*profile = Demo Matte Calibrated\\n")))
        << frontEnd.toStdString();
    EXPECT_TRUE(readText(cms() + "/devices/tdm-0.ini").contains("Demo Matte Calibrated"));
    EXPECT_FALSE(storedFile(cms() + "/strategies", "Demo Matte Calibrated_CMYK + orange", ".ini").isEmpty())
        << QDir(cms() + "/strategies").entryList().join(", ").toStdString();

    // What the profile predicts between the chart's levels, against what the
    // press prints now.
    cmsHPROFILE profile = cmsOpenProfileFromFile(icc.toUtf8().constData(), "r");
    ASSERT_TRUE(profile);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM forward =
        cmsCreateTransform(profile, COLORSPACE_SH(PT_MCH5) | CHANNELS_SH(5) | BYTES_SH(0) | FLOAT_SH(1), lab,
                           TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    ASSERT_TRUE(forward);
    double sum = 0.0, worst = 0.0;
    int n = 0;
    for (double c : {10.0, 60.0})
        for (double m : {15.0, 85.0})
            for (double y : {35.0, 90.0})
                for (double k : {0.0, 40.0})
                    for (double o : {0.0, 30.0, 80.0}) {
                        double device[5] = {c, m, y, k, o};
                        cmsCIELab made;
                        cmsDoTransform(forward, device, &made, 1);
                        const printworld::Lab printed = world.predict("DEMO-PRESS", {c, m, y, k, o});
                        const cmsCIELab expected{printed.L, printed.a, printed.b};
                        const double dE = cmsCIE2000DeltaE(&made, &expected, 1, 1, 1);
                        sum += dE;
                        worst = std::max(worst, dE);
                        ++n;
                    }
    std::printf("press calibration on Demo Matte: mean dE00 %.2f, worst %.2f over %d colours\n", sum / n, worst, n);
    EXPECT_LT(sum / n, 2.0);
    expectNoErrorLinesInTheLog();
    cmsDeleteTransform(forward);
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
}

// The mean CIEDE2000 between what a press profile predicts and what the
// press prints now, on colours between the demo chart's levels; -1 when
// the profile cannot be read.
double profileErrorAgainstThePress(const QString& icc, printworld::World& world)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(icc.toUtf8().constData(), "r");
    if (!profile)
        return -1.0;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM forward =
        cmsCreateTransform(profile, COLORSPACE_SH(PT_MCH5) | CHANNELS_SH(5) | BYTES_SH(0) | FLOAT_SH(1), lab,
                           TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    double sum = 0.0;
    int n = 0;
    if (forward)
        for (double c : {10.0, 60.0})
            for (double m : {15.0, 85.0})
                for (double y : {35.0, 90.0})
                    for (double k : {0.0, 40.0})
                        for (double o : {0.0, 30.0, 80.0}) {
                            double device[5] = {c, m, y, k, o};
                            cmsCIELab made;
                            cmsDoTransform(forward, device, &made, 1);
                            const printworld::Lab printed = world.predict("DEMO-PRESS", {c, m, y, k, o});
                            const cmsCIELab expected{printed.L, printed.a, printed.b};
                            sum += cmsCIE2000DeltaE(&made, &expected, 1, 1, 1);
                            ++n;
                        }
    if (forward)
        cmsDeleteTransform(forward);
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
    return n ? sum / n : -1.0;
}

// The press's hot folder away on the first print: the print says so, the
// unprinted first page is refused and keeps nothing, and once the chart is
// printed the profile is made from the printed sheet alone.
TEST_F(LibraryFlows, PressCalibrationRefusesTheSheetItCouldNotPrintAndProfilesThePrintedOne)
{
    const QString frontEnd = readText(cms() + "/dfe/frontend.ini");
    const QString hot =
        QUrl(QRegularExpression("\\nhotfolder = (file://[^\\n]*)\\n").match(frontEnd).captured(1)).toLocalFile();
    ASSERT_TRUE(QDir(hot).exists()) << frontEnd.toStdString();
    QString err;
    const e2e::WizardLog log =
        DrivenRunTest::run("press-calibration-hot-folder-away", {writeDemoSettings(1), kMainWindowOption},
                           {{"E2E_PRESS_HOT_FOLDER", hot}}, &err);
    EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(QDir(hot).exists());
    const std::vector<std::string> pages = {"DPCSelectOverprintChartPage",
                                            "DPCPrintOverprintChartPage",
                                            "MeasurePageWizardPage",
                                            "DPCPrintOverprintChartPage",
                                            "MeasurePageWizardPage",
                                            "MeasurePageWizardPage",
                                            "MeasurePageWizardPage",
                                            "CheckMeasurementsPage",
                                            "SelectProfileNamePage",
                                            "CreateStrategyPage",
                                            "DPCSummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    auto reported = [&err](const char* what) {
        return QRegularExpression(QString("E2E-%1 ([^\\n]*)").arg(what)).match(err).captured(1);
    };
    const QString failed = reported("PRINT-FAILED");
    EXPECT_TRUE(failed.contains("The press's hot folder " + hot + " cannot be reached.")) << failed.toStdString();
    EXPECT_FALSE(failed.contains("The chart went to the press.")) << failed.toStdString();
    EXPECT_TRUE(reported("PRINT-DONE").contains("The chart went to the press.")) << err.right(3000).toStdString();
    // The unprinted page is refused where it stands, headed with the chart.
    const QString blank = reported("BLANK-PAGE");
    EXPECT_TRUE(blank.startsWith("Measure page 1 of chart 'Demo Press Chart' | ")) << blank.toStdString();
    EXPECT_TRUE(blank.contains("The sheet reads as blank paper: the chart is not printed on it. To print the chart, "
                               "click Back."))
        << blank.toStdString();
    EXPECT_FALSE(blank.contains("Page is measured")) << blank.toStdString();
    ASSERT_GE(log.pages.size(), 7u);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(log.pages[std::size_t(page + 3)].title,
                  QString("Measure page %1 of chart 'Demo Press Chart'").arg(page));

    // One sheet printed, and the profile is the printed sheet's.
    printworld::World world;
    EXPECT_EQ(world.sheets("Demo Press Chart").size(), 1u);
    const QString summary = log.textsOf("DPCSummaryPage");
    EXPECT_TRUE(summary.contains("A profile 'Demo Matte Calibrated' was measured successfully"))
        << summary.toStdString();
    const QString icc = storedFile(cms() + "/profiles", "Demo Matte Calibrated", ".icc");
    ASSERT_FALSE(icc.isEmpty()) << QDir(cms() + "/profiles").entryList().join(", ").toStdString();
    const double error = profileErrorAgainstThePress(icc, world);
    std::printf("press calibration after a refused blank sheet: mean dE00 %.2f\n", error);
    EXPECT_GE(error, 0.0);
    EXPECT_LT(error, 2.0);
}

// A calibration quit on its refused first page keeps nothing of that sheet:
// resumed, the page waits with nothing read, and once the chart is printed
// the profile is the printed sheet's.
TEST_F(LibraryFlows, PressCalibrationQuitOnARefusedSheetResumesWithoutIt)
{
    // The quit page is left by closing the wizard, not measured to its end:
    // the driven run less its check that every measure page was.
    const QString err =
        runChild(QCoreApplication::applicationFilePath(),
                 {kRunOption, "press-calibration-quit-on-blank", writeDemoSettings(1), kMainWindowOption},
                 kChildLimitMs, {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}})
            .err;
    std::fputs(err.toUtf8().constData(), stderr);
    expectNoSanitizerReport(err, false);
    EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
    const e2e::WizardLog quit(err);
    EXPECT_TRUE(quit.failures.isEmpty()) << quit.failures.join('\n').toStdString();
    EXPECT_EQ(quit.result, 0);
    EXPECT_EQ(quit.visits("MeasurePageWizardPage"), 1);
    EXPECT_TRUE(quit.textsOf("MeasurePageWizardPage").contains("The sheet reads as blank paper"))
        << quit.textsOf("MeasurePageWizardPage").toStdString();
    EXPECT_EQ(quit.boxes.filter("This will save your work").size(), 1) << quit.boxes.join('\n').toStdString();

    // Every measure page of the resumed run waited with nothing read (the
    // driven run checks it), the first one twice.
    const e2e::WizardLog resumed = run("press-calibration-resumed-after-blank");
    EXPECT_EQ(resumed.result, 0);
    // The resume replays the pages before, hidden, and shows the page it was
    // quit on first.
    const std::vector<std::string> pages = {
        "MeasurePageWizardPage", "DPCPrintOverprintChartPage", "MeasurePageWizardPage",
        "MeasurePageWizardPage", "MeasurePageWizardPage",      "CheckMeasurementsPage",
        "SelectProfileNamePage", "CreateStrategyPage",         "DPCSummaryPage"};
    EXPECT_EQ(resumed.classesVisited(), pages);
    ASSERT_GE(resumed.pages.size(), 1u);
    EXPECT_EQ(resumed.pages[0].title.toStdString(), "Measure page 1 of chart 'Demo Press Chart'");
    EXPECT_EQ(resumed.pages[0].readWhileWaiting, 0);
    EXPECT_TRUE(resumed.textsOf("MeasurePageWizardPage").contains("The sheet reads as blank paper"))
        << resumed.textsOf("MeasurePageWizardPage").toStdString();
    printworld::World world;
    EXPECT_EQ(world.sheets("Demo Press Chart").size(), 1u);
    const QString icc = storedFile(cms() + "/profiles", "Demo Matte Calibrated", ".icc");
    ASSERT_FALSE(icc.isEmpty()) << QDir(cms() + "/profiles").entryList().join(", ").toStdString();
    const double error = profileErrorAgainstThePress(icc, world);
    std::printf("press calibration resumed after a refused blank sheet: mean dE00 %.2f\n", error);
    EXPECT_GE(error, 0.0);
    EXPECT_LT(error, 2.0);
}

// A calibration quit after its chart was printed, with the table instrument
// its chart is laid out for, and resumed with a strip instrument: the resume
// stops on the page it was quit on, of that chart, and the profile is of
// the sheet printed before the quit.
TEST_F(LibraryFlows, PressCalibrationResumedWithAnotherInstrumentMeasuresTheChartItPrinted)
{
    ASSERT_TRUE(preferInstrument(3)); // table
    const QString err =
        runChild(QCoreApplication::applicationFilePath(),
                 {kRunOption, "press-calibration-quit-after-print", writeDemoSettings(1), kMainWindowOption},
                 kChildLimitMs, {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}})
            .err;
    std::fputs(err.toUtf8().constData(), stderr);
    expectNoSanitizerReport(err, false);
    EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
    const e2e::WizardLog quit(err);
    EXPECT_TRUE(quit.failures.isEmpty()) << quit.failures.join('\n').toStdString();
    EXPECT_EQ(quit.visits("MeasurePageWizardPage"), 1);
    EXPECT_EQ(quit.boxes.filter("This will save your work").size(), 1) << quit.boxes.join('\n').toStdString();
    printworld::World world;
    ASSERT_EQ(world.sheets("Demo Press Chart").size(), 1u);

    ASSERT_TRUE(preferInstrument(2)); // strip
    const e2e::WizardLog resumed = run("press-calibration-resumed-after-print");
    EXPECT_EQ(resumed.result, 0);
    EXPECT_EQ(resumed.boxes.filter("not available").size(), 0) << resumed.boxes.join('\n').toStdString();
    const std::vector<std::string> pages = {"MeasurePageWizardPage", "MeasurePageWizardPage", "MeasurePageWizardPage",
                                            "CheckMeasurementsPage", "SelectProfileNamePage", "CreateStrategyPage",
                                            "DPCSummaryPage"};
    EXPECT_EQ(resumed.classesVisited(), pages);
    ASSERT_GE(resumed.pages.size(), 1u);
    EXPECT_EQ(resumed.pages[0].title.toStdString(), "Measure page 1 of chart 'Demo Press Chart'");
    // Nothing was printed again: the profile is of the sheet printed before
    // the quit.
    EXPECT_EQ(world.sheets("Demo Press Chart").size(), 1u);
    const QString icc = storedFile(cms() + "/profiles", "Demo Matte Calibrated", ".icc");
    ASSERT_FALSE(icc.isEmpty()) << QDir(cms() + "/profiles").entryList().join(", ").toStdString();
    const double error = profileErrorAgainstThePress(icc, world);
    std::printf("press calibration resumed with another instrument: mean dE00 %.2f\n", error);
    EXPECT_GE(error, 0.0);
    EXPECT_LT(error, 2.0);
}

// The cells of the first list row of the texts that starts with the given
// cells, without the "row:" mark; empty when there is none.
QStringList rowStarting(const QString& texts, const QString& start)
{
    for (const QString& part : texts.split(" | "))
        if (part.startsWith("row: ") && part.mid(5).startsWith(start))
            return part.mid(5).split(" ; ");
    return {};
}

TEST_F(LibraryFlows, RefineSpotColoursMeasuresTheGlossConfigurationOnTarget)
{
    const e2e::WizardLog log = run("refine-spot-colours");
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = log.classesVisited();
    const std::vector<std::string> first = {"RSCSelectSpotColorsPage", "RSCSelectStrategyAndInkSetPage",
                                            "RSCSelectRefiningMethodPage", "RSCSelectOutOfGamutColorsPage",
                                            "RSCChooseNumberOfChartPagesPage"};
    ASSERT_GT(pages.size(), first.size() + 2);
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 5), first);
    // Each iteration prints, measures and shows its result, until the
    // in-gamut colour is on target; then the cycle's end and the summary.
    const int iterations = log.visits("RSCIterationResultPage");
    EXPECT_GE(iterations, 1);
    EXPECT_LE(iterations, 4);
    for (int i = 0; i < iterations; ++i) {
        const std::vector<std::string> cycle = {"RSCPrintTargetPage", "MeasurePageWizardPage",
                                                "RSCIterationResultPage"};
        EXPECT_EQ(std::vector<std::string>(pages.begin() + 5 + 3 * i, pages.begin() + 8 + 3 * i), cycle) << i;
    }
    EXPECT_EQ(pages.size(), std::size_t(5 + 3 * iterations + 2));
    EXPECT_EQ(pages[pages.size() - 2], "RSCSelectRefiningMethodPage");
    EXPECT_EQ(pages.back(), "RSCSummaryPage");
    EXPECT_TRUE(log.textsOf("RSCPrintTargetPage").contains("Chart size: "));
    // A print the press took says so, as the press calibration's does.
    EXPECT_TRUE(log.textsOf("RSCPrintTargetPage").contains("The chart went to the press."))
        << log.textsOf("RSCPrintTargetPage").toStdString();

    // The colour outside the press's gamut is named with its distance.
    const QStringList outside = rowStarting(log.textsOf("RSCSelectOutOfGamutColorsPage"), " ; ");
    ASSERT_EQ(outside.size(), 3) << log.textsOf("RSCSelectOutOfGamutColorsPage").toStdString();
    EXPECT_EQ(outside[2], "Neon Green");
    EXPECT_GT(outside[1].toDouble(), 20.0);

    // The measured delta E of the in-gamut colour falls each iteration and
    // ends on target; the drifted press prints the strategy's recipe off by
    // more than the instrument's noise.
    double previous = 1e9;
    std::printf("refine spot colours, Dusty Rose on Demo Gloss:");
    for (int i = 0; i < iterations; ++i) {
        const QStringList row = rowStarting(log.textsOf("RSCIterationResultPage", i), " ; Dusty Rose ; ");
        ASSERT_GE(row.size(), 6) << log.textsOf("RSCIterationResultPage", i).toStdString();
        const double current = row[row.size() - 2].toDouble();
        std::printf(" %.2f", current);
        EXPECT_LT(current, previous) << i;
        previous = current;
        if (i + 1 < iterations)
            EXPECT_EQ(row.last(), "Could be improved") << i;
        else
            EXPECT_EQ(row.last(), "On target");
    }
    std::printf("\n");
    const QRegularExpressionMatch initial =
        QRegularExpression("\\| ([0-9.]+) \\| [0-9.]+ \\| (?:Previous|Initial) average")
            .match(log.textsOf("RSCIterationResultPage"));
    ASSERT_TRUE(initial.hasMatch()) << log.textsOf("RSCIterationResultPage").toStdString();
    std::printf("refine spot colours: first measured average delta E %s\n", qPrintable(initial.captured(1)));
    EXPECT_GT(initial.captured(1).toDouble(), 0.5);

    const QString summary = log.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.startsWith("Congratulations! Your spot colors have been refined successfully!"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("The color strategy 'Gloss Spots' has been updated.")) << summary.toStdString();

    // The strategy holds the refined values the cycle's end showed.
    const QStringList refined = rowStarting(log.textsOf("RSCSelectRefiningMethodPage", 1), " ; Dusty Rose ; ");
    ASSERT_GE(refined.size(), 6);
    const QString strategy = readText(cms() + "/strategies/Gloss Spots.ini");
    const QRegularExpressionMatch stored =
        QRegularExpression("^exception\\.\\d+=\\d+\\|[^|]*\\|Dusty Rose\\|(\\S+) (\\S+) (\\S+) (\\S+)",
                           QRegularExpression::MultilineOption)
            .match(strategy);
    ASSERT_TRUE(stored.hasMatch()) << strategy.toStdString();
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_NEAR(stored.captured(channel).toDouble(), refined[1 + channel].toDouble(), 0.051) << channel;

    // Every iteration's chart was printed on the press.
    printworld::World world;
    EXPECT_GE(world.prints("DEMO-PRESS"), iterations);
}

// The reports of one kind the run wrote, in order, without their mark.
QStringList reportsOf(const QString& err, const QString& what)
{
    QStringList found;
    const QString mark = "E2E-" + what + " ";
    for (const QString& line : err.split('\n'))
        if (line.startsWith(mark))
            found << line.mid(mark.size());
    return found;
}

// The figures of a report after the word, up to the next word.
std::vector<double> figuresAfter(const QString& report, const QString& word)
{
    std::vector<double> figures;
    const QStringList parts = report.split(' ');
    for (qsizetype i = parts.indexOf(word) + 1; i > 0 && i < parts.size(); ++i) {
        bool ok = false;
        const double v = parts[i].toDouble(&ok);
        if (!ok)
            break;
        figures.push_back(v);
    }
    return figures;
}

// The wizard's on-target delta E: the default of its preference.
constexpr double kSpotOnTarget = 1.5;

// The colour differences of the cycles fall to the wizard's target: the
// drifted press starts the spot colour off target, each cycle is closer than
// the one before until one is on target, which the later ones stay.
void expectFallingToTarget(const std::vector<double>& differences)
{
    ASSERT_FALSE(differences.empty());
    EXPECT_GT(differences.front(), kSpotOnTarget);
    for (std::size_t i = 1; i < differences.size(); ++i)
        if (differences[i - 1] > kSpotOnTarget)
            EXPECT_LT(differences[i], differences[i - 1]) << i;
        else
            EXPECT_LE(differences[i], kSpotOnTarget) << i;
    EXPECT_LE(differences.back(), kSpotOnTarget);
}

// The demo press prints as its gloss configuration's profile says, whichever
// way it was first printed on.
void expectPressPrintsWithItsProfile(const QString& cms)
{
    printworld::World world;
    ASSERT_TRUE(world.hasDevice("DEMO-PRESS"));
    const QString profile = QString::fromStdString(world.device("DEMO-PRESS").profile);
    EXPECT_FALSE(profile.isEmpty());
    EXPECT_EQ(QFileInfo(profile).canonicalFilePath(),
              QFileInfo(storedFile(cms + "/profiles", "Offset CMYK", ".icc")).canonicalFilePath());
}

// A page printed alone is recorded as the sheet of that page, and its page
// is measured from it: page 2 printed alone, page 1 refused as paper, page 1
// printed alone, then pages 1 and 2 both read as printed; page 3, never
// printed, is refused as paper. The hot folder got exactly the pages chosen.
TEST_F(LibraryFlows, PressCalibrationMeasuresThePagesItPrintedAlone)
{
    // The last page is left with "Quit now and continue later", not measured
    // to its end: the driven run less its check that every measure page was.
    const QString err = runChild(QCoreApplication::applicationFilePath(),
                                 {kRunOption, "press-calibration-pages-alone", writeDemoSettings(1), kMainWindowOption},
                                 kChildLimitMs, {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}})
                            .err;
    expectNoSanitizerReport(err, false);
    EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
    const e2e::WizardLog log(err);
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
    EXPECT_EQ(log.result, 0);
    const QStringList done = reportsOf(err, "PRINT-DONE");
    ASSERT_EQ(done.size(), 2) << err.right(3000).toStdString();
    EXPECT_TRUE(done[0].startsWith("page 2 | ")) << done[0].toStdString();
    EXPECT_TRUE(done[1].startsWith("page 1 | ")) << done[1].toStdString();
    const QStringList blank = reportsOf(err, "BLANK-PAGE");
    ASSERT_EQ(blank.size(), 2) << err.right(3000).toStdString();
    EXPECT_TRUE(blank[0].startsWith("Measure page 1 of chart 'Demo Press Chart' | ")) << blank[0].toStdString();
    EXPECT_TRUE(blank[1].startsWith("Measure page 3 of chart 'Demo Press Chart' | ")) << blank[1].toStdString();
    QStringList titles;
    for (const auto& page : log.pages)
        if (page.title.startsWith("Measure page"))
            titles << page.title.section(' ', 0, 2);
    EXPECT_EQ(titles, (QStringList{"Measure page 1", "Measure page 1", "Measure page 2", "Measure page 3"}))
        << titles.join(", ").toStdString();

    // The press was sent the pages chosen, each alone.
    const QStringList sent = QDir(home.path() + "/hotfolder/pdf").entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(sent.size(), 2) << sent.join(", ").toStdString();
    EXPECT_TRUE(sent[0].startsWith("Demo Press Chart (page 1) ")) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].startsWith("Demo Press Chart (page 2) ")) << sent[1].toStdString();
    // Each print is the sheet of its page, with that page's patches.
    printworld::World world;
    const std::vector<printworld::PrintedSheet> sheets = world.sheets("Demo Press Chart");
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].page, 2);
    EXPECT_EQ(sheets[1].page, 1);
    for (const auto& sheet : sheets)
        EXPECT_EQ(sheet.samples.size(), 625u) << sheet.page;
    ASSERT_FALSE(sheets[0].samples.empty());
    EXPECT_EQ(sheets[0].samples.front(), "626");
    EXPECT_EQ(sheets[1].samples.front(), "1");
    // What the instrument reads on page 2: the printed patches, not paper.
    printworld::ChartReader reader(world, "Demo Press Chart");
    double farthest = 0.0, nearest = 1e9;
    for (const std::string& sample : sheets[0].samples) {
        const double d = printworld::deltaE76(reader.read(sample), printworld::blankPaper());
        farthest = std::max(farthest, d);
        nearest = std::min(nearest, d);
    }
    std::printf("press calibration, page 2 printed alone: its 625 patches read %.1f to %.1f dE76 from paper\n", nearest,
                farthest);
    EXPECT_GT(farthest, 40.0);
}

// The test charts the press was sent, oldest first: the chart reference
// the front end printed beside each page in the press's hot folder.
std::vector<printworld::ChartTable> testChartsSent(const QString& home)
{
    std::vector<printworld::ChartTable> charts;
    QFileInfoList files = QDir(home + "/hotfolder/pdf")
                              .entryInfoList({"Refine Spot Colors Iteration Chart*.it8"}, QDir::Files, QDir::Name);
    // The names end in the time they were sent.
    for (const QFileInfo& file : files)
        if (auto chart = printworld::readChartFile(file.filePath().toStdString(), nullptr))
            charts.push_back(*chart);
    return charts;
}

// The values of a chart's patch and the inks they are of, for the inks
// given that the chart prints (device fields "CMYK_C", ... or the inks' own
// names), in their order.
struct PatchValues
{
    QStringList inks;
    std::vector<double> values;
};
PatchValues patchValues(const printworld::ChartTable& chart, std::size_t patch, const QStringList& inks)
{
    PatchValues out;
    if (patch >= chart.values.size())
        return out;
    for (const QString& ink : inks) {
        const auto at = std::find_if(chart.inks.begin(), chart.inks.end(), [&](const std::string& name) {
            return name == ink.toStdString() || name == "CMYK_" + ink.toStdString();
        });
        if (at == chart.inks.end())
            continue;
        out.inks << ink;
        out.values.push_back(chart.values[patch][std::size_t(at - chart.inks.begin())]);
    }
    return out;
}

// What the user checks of a manual cycle followed by an automatic one: the
// magenta typed is shown as the previous value on the next method page, and
// the automatic cycle's first chart prints the typed recipe as its first
// patch. The figures are printed.
void expectTheTypedRecipeStartsTheTestCharts(const QString& err, const QString& home, const char* what)
{
    const QStringList typed = reportsOf(err, "MANUAL-TYPED");
    ASSERT_EQ(typed.size(), 1) << err.right(3000).toStdString();
    const QStringList inks = QRegularExpression("inks (\\S+)").match(typed[0]).captured(1).split(',');
    const std::vector<double> entered = figuresAfter(typed[0], "values");
    ASSERT_EQ(std::size_t(inks.size()), entered.size()) << typed[0].toStdString();
    const qsizetype magenta = inks.indexOf("M");
    ASSERT_GE(magenta, 0) << typed[0].toStdString();
    EXPECT_DOUBLE_EQ(entered[std::size_t(magenta)], 30.5);
    const QStringList shown = reportsOf(err, "METHOD-PAGE");
    ASSERT_FALSE(shown.isEmpty()) << err.right(3000).toStdString();
    EXPECT_EQ(figuresAfter(shown.last(), "values"), entered) << shown.last().toStdString();

    const std::vector<printworld::ChartTable> charts = testChartsSent(home);
    ASSERT_FALSE(charts.empty()) << QDir(home + "/hotfolder/pdf").entryList().join(", ").toStdString();
    const PatchValues first = patchValues(charts.front(), 0, inks);
    ASSERT_TRUE(first.inks.contains("M")) << ::testing::PrintToString(charts.front().inks);
    std::printf("%s: typed %s; the first test chart's patch 1:", what, qPrintable(typed[0]));
    for (qsizetype i = 0; i < first.inks.size(); ++i)
        std::printf(" %s %.2f", qPrintable(first.inks[i]), first.values[std::size_t(i)]);
    std::printf("\n");
    for (qsizetype i = 0; i < first.inks.size(); ++i)
        EXPECT_NEAR(first.values[std::size_t(i)], entered[std::size_t(inks.indexOf(first.inks[i]))], 0.051)
            << first.inks[i].toStdString();
    // The press printed it.
    EXPECT_FALSE(printworld::World().sheets(charts.front().id).empty()) << charts.front().id;
}

// A value typed in a manual cycle is where the automatic cycle after it
// starts: its first test chart prints the typed recipe, and the refined
// values the strategy keeps come from there.
TEST_F(LibraryFlows, TheAutomaticCycleAfterAManualOneStartsFromTheValuesTyped)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-manually-then-automatically", &err);
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = log.classesVisited();
    const std::vector<std::string> first = {"RSCSelectSpotColorsPage",     "RSCSelectStrategyAndInkSetPage",
                                            "RSCSelectRefiningMethodPage", "RSCRefineManuallyPage",
                                            "RSCSelectRefiningMethodPage", "RSCChooseNumberOfChartPagesPage",
                                            "RSCPrintTargetPage"};
    ASSERT_GE(pages.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + std::ptrdiff_t(first.size())), first);
    EXPECT_EQ(pages.back(), "RSCSummaryPage");
    ASSERT_NO_FATAL_FAILURE(expectTheTypedRecipeStartsTheTestCharts(err, home.path(), "manual then automatic"));
    // The iterations' delta E.
    std::printf("manual then automatic, Dusty Rose:");
    for (int i = 0; i < log.visits("RSCIterationResultPage"); ++i) {
        const QStringList row = rowStarting(log.textsOf("RSCIterationResultPage", i), " ; Dusty Rose ; ");
        if (row.size() >= 6)
            std::printf(" %s", qPrintable(row[row.size() - 2]));
    }
    std::printf("\n");
    const QRegularExpressionMatch initial =
        QRegularExpression("\\| ([0-9.]+) \\| [0-9.]+ \\| (?:Previous|Initial) average")
            .match(log.textsOf("RSCIterationResultPage"));
    if (initial.hasMatch())
        std::printf("manual then automatic: first measured average delta E %s\n", qPrintable(initial.captured(1)));
    const QString summary = log.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.contains("The color strategy 'Gloss Spots' has been updated.")) << summary.toStdString();
}

// The same quit on the automatic cycle's first page (the spot colour lies in
// the press's gamut: the number of chart pages) and resumed: the task
// keeps the value typed, and the resumed cycle starts from it.
TEST_F(LibraryFlows, AResumedAutomaticCycleAfterAManualOneStartsFromTheValuesTyped)
{
    QString err;
    const e2e::WizardLog quit = run("refine-spot-colours-manually-then-quit", &err);
    const std::vector<std::string> until = {"RSCSelectSpotColorsPage",     "RSCSelectStrategyAndInkSetPage",
                                            "RSCSelectRefiningMethodPage", "RSCRefineManuallyPage",
                                            "RSCSelectRefiningMethodPage", "RSCChooseNumberOfChartPagesPage"};
    EXPECT_EQ(quit.classesVisited(), until);
    EXPECT_TRUE(testChartsSent(home.path()).empty());
    QString resumedErr;
    const e2e::WizardLog resumed = run("refine-spot-colours-resumed-after-a-manual-cycle", &resumedErr);
    EXPECT_EQ(resumed.result, 0);
    EXPECT_EQ(resumed.classesVisited().back(), "RSCSummaryPage");
    EXPECT_GE(resumed.visits("RSCPrintTargetPage"), 1);
    // The resumed task goes on in the cycle it was quit in, the second.
    ASSERT_FALSE(resumed.pages.empty());
    EXPECT_EQ(resumed.pages[0].className, "RSCChooseNumberOfChartPagesPage");
    EXPECT_EQ(resumed.pages[0].title.toStdString().rfind("Cycle 2: ", 0), 0u) << resumed.pages[0].title.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTheTypedRecipeStartsTheTestCharts(err, home.path(), "manual, quit, resumed"));
}

TEST_F(LibraryFlows, RefineSpotColoursManuallyBringsTheSwatchCloserEachCycle)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-manually", &err);
    EXPECT_EQ(log.result, 0);
    // Three manual cycles, each from the method page, then the summary.
    const std::vector<std::string> pages = {
        "RSCSelectSpotColorsPage",     "RSCSelectStrategyAndInkSetPage", "RSCSelectRefiningMethodPage",
        "RSCRefineManuallyPage",       "RSCSelectRefiningMethodPage",    "RSCRefineManuallyPage",
        "RSCSelectRefiningMethodPage", "RSCRefineManuallyPage",          "RSCSummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    ASSERT_GE(log.pages.size(), 4u);
    EXPECT_EQ(log.pages[3].title.toStdString().rfind("Cycle 1: Refine manually", 0), 0u)
        << log.pages[3].title.toStdString();

    // What the user measured on the swatch of each cycle's values, and typed.
    const QStringList measured = reportsOf(err, "MANUAL-MEASURED");
    const QStringList typed = reportsOf(err, "MANUAL-TYPED");
    const QStringList shown = reportsOf(err, "MANUAL-METHOD-PAGE");
    ASSERT_EQ(measured.size(), 3) << err.right(3000).toStdString();
    ASSERT_EQ(typed.size(), 3);
    ASSERT_EQ(shown.size(), 3);
    std::vector<double> differences;
    std::printf("refine spot colours by hand, Dusty Rose on Demo Gloss:");
    for (const QString& m : measured) {
        const std::vector<double> d = figuresAfter(m, "difference");
        ASSERT_EQ(d.size(), 1u) << m.toStdString();
        differences.push_back(d[0]);
        std::printf(" %.2f", d[0]);
    }
    // The program's own conversion starts it off on the drifted press; the
    // cycles bring it on target.
    expectFallingToTarget(differences);
    expectPressPrintsWithItsProfile(cms());

    // Each cycle starts from the values typed in the one before: the method
    // page and the swatch printed show them.
    for (int cycle = 1; cycle < 3; ++cycle) {
        const std::vector<double> entered = figuresAfter(typed[cycle - 1], "values");
        ASSERT_FALSE(entered.empty()) << typed[cycle - 1].toStdString();
        EXPECT_EQ(figuresAfter(shown[cycle], "values"), entered) << cycle;
        EXPECT_EQ(figuresAfter(measured[cycle], "values"), entered) << cycle;
    }

    // The values typed last were never printed and measured: no success.
    const QString summary = log.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.startsWith("The values of 1 of 1 refined spot colors have not been printed and measured "
                                   "since they last changed."))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("The color strategy 'Gloss Spots' has been updated.")) << summary.toStdString();

    // The strategy holds the last values typed, as custom values (the
    // library's option 4).
    const std::vector<double> last = figuresAfter(typed[2], "values");
    ASSERT_FALSE(last.empty());
    const QString strategy = readText(cms() + "/strategies/Gloss Spots.ini");
    const QRegularExpressionMatch stored =
        QRegularExpression("^exception\\.\\d+=(\\d+)\\|[^|]*\\|Dusty Rose\\|([^|\\n]+)",
                           QRegularExpression::MultilineOption)
            .match(strategy);
    ASSERT_TRUE(stored.hasMatch()) << strategy.toStdString();
    EXPECT_EQ(stored.captured(1), "4");
    std::vector<double> values;
    for (const QString& v : stored.captured(2).split(' ', Qt::SkipEmptyParts))
        values.push_back(v.toDouble());
    ASSERT_EQ(values.size(), last.size()) << stored.captured(0).toStdString();
    for (std::size_t channel = 0; channel < values.size(); ++channel)
        EXPECT_NEAR(values[channel], last[channel], 0.051) << channel;

    // What the press prints of the stored conversion now is closer still.
    printworld::World world;
    printworld::ChartTable swatch;
    swatch.id = "manual-swatch-stored";
    const qsizetype inks = measured[2].indexOf(" inks ");
    ASSERT_GE(inks, 0);
    for (const QString& ink : measured[2].mid(inks + 6).section(' ', 0, 0).split(','))
        swatch.inks.push_back(ink.toStdString());
    swatch.samples = {"swatch"};
    swatch.values = {values};
    std::string error;
    const auto sheet = printworld::printChart(world, "DEMO-PRESS", swatch, &error);
    ASSERT_TRUE(sheet) << error;
    const printworld::Lab lab = world.measure(*sheet, "swatch");
    const double final = std::sqrt((lab.L - 75.0) * (lab.L - 75.0) + (lab.a - 8.0) * (lab.a - 8.0) + lab.b * lab.b);
    std::printf(" stored %.2f\n", final);
    EXPECT_LT(final, differences.back());
    EXPECT_LE(final, kSpotOnTarget);
}

// The manual table of a cycle after an earlier one, in the program on the
// demo, typed into by a user: every cell reached by a click and by the
// arrow keys, "28" typed, left by Tab and by Return. A key on a channel's
// cell of any row is that channel's new value, the whole number typed; a
// key on another column changes nothing and says why; Return commits the
// cell and the wizard stays on the page. An emptied cell keeps its value and
// says so. The method pages of the later cycles offer Finish.
TEST_F(LibraryFlows, EveryKeyTypedIntoTheManualTableIsItsChannelsNewValueOrSaysWhyNot)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-by-keyboard", &err);
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {"RSCSelectSpotColorsPage",     "RSCSelectStrategyAndInkSetPage",
                                            "RSCSelectRefiningMethodPage", "RSCRefineManuallyPage",
                                            "RSCSelectRefiningMethodPage", "RSCRefineManuallyPage",
                                            "RSCSelectRefiningMethodPage", "RSCSummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    EXPECT_EQ(reportsOf(err, "KEYBOARD-METHOD-PAGE"),
              (QStringList{"visit 1 finish none", "visit 2 finish shown", "visit 3 finish shown"}));

    const QStringList table = reportsOf(err, "KEYBOARD-TABLE");
    ASSERT_EQ(table.size(), 1) << err.right(3000).toStdString();
    const QStringList cells = reportsOf(err, "KEYBOARD-CELL");
    ASSERT_FALSE(cells.isEmpty());
    const QString why = "To refine a spot color manually, click a value in the row 'New values' and change it.";
    QStringList channels;
    int typedInto = 0, toldWhy = 0;
    for (const QString& line : cells) {
        SCOPED_TRACE(line.toStdString());
        const QStringList f = line.split(" | ");
        ASSERT_EQ(f.size(), 7);
        const QString column = f[2].mid(QString("column ").size());
        QStringList before = f[3].mid(QString("before ").size()).split(' ');
        const QStringList now = f[4].mid(QString("new ").size()).split(' ');
        EXPECT_EQ(f[6], "page RSCRefineManuallyPage") << "the wizard stays on the page";
        if (column.startsWith("% ")) {
            if (!channels.contains(column))
                channels << column;
            const qsizetype at = channels.indexOf(column);
            ASSERT_LT(at, before.size());
            before[at] = "28.0";
            EXPECT_EQ(now.join(' ').toStdString(), before.join(' ').toStdString()) << "only the channel typed into";
            ++typedInto;
        } else {
            EXPECT_EQ(now.join(' ').toStdString(), before.join(' ').toStdString()) << "nothing changes";
            EXPECT_EQ(f[5].toStdString(), ("told " + why).toStdString());
            ++toldWhy;
        }
    }
    // Three rows, two ways to reach a cell, two ways to leave it.
    const int rows = 3;
    ASSERT_GE(channels.size(), 4);
    EXPECT_EQ(typedInto, 4 * rows * int(channels.size()));
    EXPECT_GE(toldWhy, 4 * rows * 2) << "the values and delta E columns at least";

    const QStringList emptied = reportsOf(err, "KEYBOARD-EMPTIED");
    ASSERT_EQ(emptied.size(), 1);
    const QStringList e = emptied[0].split(" | ");
    ASSERT_EQ(e.size(), 4) << emptied[0].toStdString();
    EXPECT_EQ(e[0].mid(QString("before ").size()), e[1].mid(QString("new ").size())) << "the cell keeps its value";
    EXPECT_EQ(e[2].toStdString(), "told No number typed: the cell keeps its value.");
    std::printf("manual table by keyboard: %d cells typed into, %d told why; emptied cell: %s\n", typedInto, toldWhy,
                qPrintable(emptied[0]));
}

// Delta E 76 within which the two automatic methods read one printed recipe:
// the simulated instrument's noise on two sheets.
constexpr double kMethodsAgree = 0.5;

// The values the automatic method refined, refined again by a printed
// sample: the sample of each cycle is read as the press printed those
// values, as the test chart's patch of them read, never moved towards the
// profile's prediction of the refined values.
TEST_F(LibraryFlows, RefiningByAPrintedSampleAfterTheTestChartsReadsTheRecipeAsTheChartsDid)
{
    const e2e::WizardLog automatic = run("refine-spot-colours");
    const int iterations = automatic.visits("RSCIterationResultPage");
    ASSERT_GE(iterations, 1);
    const QStringList result =
        rowStarting(automatic.textsOf("RSCIterationResultPage", iterations - 1), " ; Dusty Rose ; ");
    ASSERT_GE(result.size(), 6) << automatic.textsOf("RSCIterationResultPage", iterations - 1).toStdString();
    EXPECT_EQ(result.last(), "On target");

    QString err;
    run("refine-spot-colours-by-sample", &err);
    const QStringList measured = reportsOf(err, "SAMPLE-MEASURED");
    ASSERT_EQ(measured.size(), 3) << err.right(3000).toStdString();
    std::vector<double> differences;
    for (const QString& m : measured) {
        const std::vector<double> d = figuresAfter(m, "difference");
        ASSERT_EQ(d.size(), 1u) << m.toStdString();
        differences.push_back(d[0]);
    }
    std::printf("refine spot colours by a printed sample after the test charts (last chart's delta E %s):",
                qPrintable(result[result.size() - 2]));
    for (const double d : differences)
        std::printf(" %.2f", d);
    std::printf("\n");
    // The sample of the recipe the test charts refined reads as its patch on
    // the last chart did, within the instrument's noise; each cycle corrects
    // it by what it misses of the spot colour, so no cycle moves the colour
    // away, and one that misses by more than the noise comes closer.
    const double lastChart = result[result.size() - 2].toDouble();
    ASSERT_FALSE(differences.empty());
    EXPECT_NEAR(differences[0], lastChart, kMethodsAgree);
    for (std::size_t i = 1; i < differences.size(); ++i) {
        EXPECT_LE(differences[i], differences[i - 1] + 0.05) << i;
        if (differences[i - 1] > 0.5)
            EXPECT_LT(differences[i], differences[i - 1]) << i;
    }
}

TEST_F(LibraryFlows, RefineSpotColoursByAPrintedSampleBringsTheSampleCloserEachCycle)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-by-sample", &err);
    EXPECT_EQ(log.result, 0);
    // Three cycles, each from the method page through the sample dialog to
    // the cycle's summary, then the wizard's summary.
    const std::vector<std::string> pages = {
        "RSCSelectSpotColorsPage",     "RSCSelectStrategyAndInkSetPage", "RSCSelectRefiningMethodPage",
        "RSCMeasureSampleSummaryPage", "RSCSelectRefiningMethodPage",    "RSCMeasureSampleSummaryPage",
        "RSCSelectRefiningMethodPage", "RSCMeasureSampleSummaryPage",    "RSCSummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    ASSERT_GE(log.pages.size(), 8u);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        const e2e::PageSeen& page = log.pages[std::size_t(1 + 2 * cycle)];
        EXPECT_EQ(
            page.title.toStdString().rfind(
                QString("Cycle %1: Refine automatically by measuring a printed sample").arg(cycle).toStdString(), 0),
            0u)
            << page.title.toStdString();
        const QString texts = log.textsOf("RSCMeasureSampleSummaryPage", cycle - 1);
        for (const QString& text :
             {QString("Refining cycle %1 has been completed.").arg(cycle),
              QString("The refined values of the spot colors are:"), QString("To start another refining cycle click ")})
            EXPECT_TRUE(texts.contains(text)) << cycle << " " << text.toStdString() << ": " << texts.toStdString();
    }

    // The dialog asked for the sample of the spot colour once a cycle.
    const QStringList dialogs = reportsOf(err, "SAMPLE-DIALOG");
    ASSERT_EQ(dialogs.size(), 3) << err.right(3000).toStdString();
    for (const QString& d : dialogs)
        EXPECT_TRUE(d.contains("the sample of spot color") && d.contains("'Dusty Rose'")) << d.toStdString();
    // Each cycle's dialog speaks of the same instrument, the demo's table
    // instrument, the first one too.
    for (const QString& d : dialogs) {
        EXPECT_EQ(d, dialogs.front());
        EXPECT_TRUE(d.startsWith("Place the sample of spot color") && d.contains("on the measurement table"))
            << d.toStdString();
    }

    // What the simulated instrument read of each cycle's sample, against the
    // spot colour's target; each cycle prints the values the one before
    // refined.
    const QStringList measured = reportsOf(err, "SAMPLE-MEASURED");
    ASSERT_EQ(measured.size(), 3) << err.right(3000).toStdString();
    std::vector<double> differences;
    std::printf("refine spot colours by a printed sample, Dusty Rose on Demo Gloss:");
    for (const QString& m : measured) {
        const std::vector<double> d = figuresAfter(m, "difference");
        ASSERT_EQ(d.size(), 1u) << m.toStdString();
        const std::vector<double> lab = figuresAfter(m, "Lab");
        ASSERT_EQ(lab.size(), 3u) << m.toStdString();
        EXPECT_NEAR(d[0],
                    std::sqrt((lab[0] - 75.0) * (lab[0] - 75.0) + (lab[1] - 8.0) * (lab[1] - 8.0) + lab[2] * lab[2]),
                    0.01);
        differences.push_back(d[0]);
        std::printf(" %.2f", d[0]);
    }
    // The program's own conversion starts it off on the drifted press; the
    // cycles bring it on target.
    expectFallingToTarget(differences);
    expectPressPrintsWithItsProfile(cms());
    for (int i = 1; i < int(differences.size()); ++i) {
        const std::vector<double> refined = figuresAfter(measured[i - 1], "refined");
        ASSERT_FALSE(refined.empty()) << measured[i - 1].toStdString();
        EXPECT_NE(figuresAfter(measured[i - 1], "printed"), refined) << i;
        EXPECT_EQ(figuresAfter(measured[i], "printed"), refined) << i;
    }

    // The values the last sample refined were never printed and measured.
    const QString summary = log.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.startsWith("The values of 1 of 1 refined spot colors have not been printed and measured "
                                   "since they last changed."))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("The color strategy 'Gloss Spots' has been updated.")) << summary.toStdString();

    // The strategy holds the values the last cycle refined, as refined
    // values (the program's option 2, the library's 10).
    const std::vector<double> last = figuresAfter(measured[2], "refined");
    ASSERT_FALSE(last.empty());
    const QString strategy = readText(cms() + "/strategies/Gloss Spots.ini");
    const QRegularExpressionMatch stored =
        QRegularExpression("^exception\\.\\d+=(\\d+)\\|[^|]*\\|Dusty Rose\\|([^|\\n]+)",
                           QRegularExpression::MultilineOption)
            .match(strategy);
    ASSERT_TRUE(stored.hasMatch()) << strategy.toStdString();
    EXPECT_EQ(stored.captured(1), "10");
    std::vector<double> values;
    for (const QString& v : stored.captured(2).split(' ', Qt::SkipEmptyParts))
        values.push_back(v.toDouble());
    ASSERT_EQ(values.size(), last.size()) << stored.captured(0).toStdString();
    for (std::size_t channel = 0; channel < values.size(); ++channel)
        EXPECT_NEAR(values[channel], last[channel], 0.051) << channel;

    // Each cycle's sample was printed on the press; what it prints of the
    // stored values now is closer than what it printed of the conversion the
    // wizard started from.
    printworld::World world;
    EXPECT_GE(world.prints("DEMO-PRESS"), 3);
    printworld::ChartTable swatch;
    swatch.id = "sample-stored";
    const qsizetype inks = measured[2].indexOf(" inks ");
    ASSERT_GE(inks, 0);
    for (const QString& ink : measured[2].mid(inks + 6).section(' ', 0, 0).split(','))
        swatch.inks.push_back(ink.toStdString());
    swatch.samples = {"swatch"};
    swatch.values = {values};
    std::string error;
    const auto sheet = printworld::printChart(world, "DEMO-PRESS", swatch, &error);
    ASSERT_TRUE(sheet) << error;
    const printworld::Lab lab = world.measure(*sheet, "swatch");
    const double final = std::sqrt((lab.L - 75.0) * (lab.L - 75.0) + (lab.a - 8.0) * (lab.a - 8.0) + lab.b * lab.b);
    std::printf(" stored %.2f\n", final);
    EXPECT_LT(final, differences.front());
    EXPECT_LE(final, kSpotOnTarget);
}

// Preferences, Spectrophotometer, each instrument of the list chosen with the
// simulated one ticked again: the next start simulates that instrument.
TEST_F(LibraryFlows, TheInstrumentChosenInPreferencesIsTheOneTheNextStartUses)
{
    // clang-format off
    const struct { const char* flow; const char* row; const char* meter; int stored; } cases[] = {
        {"prefer-strip-instrument", "Strip-reading spectrophotometer", "STRIP SPECTROPHOTOMETER", 2},
        {"prefer-table-instrument", "Table spectrophotometer",         "TABLE SPECTROPHOTOMETER", 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow);
        QString err;
        const e2e::WizardLog log = run(c.flow, &err);
        EXPECT_EQ(log.result, 0);
        EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(3000).toStdString();
        EXPECT_TRUE(err.contains(QString("E2E-PANE %1 | disabled").arg(c.row))) << err.right(3000).toStdString();
        QSettings stored(home.path() + "/config/Vantrel/Chromaplan.ini", QSettings::IniFormat);
        EXPECT_EQ(stored.value("PreferredSpectro").toInt(), c.stored);
        // The demo's settings file chooses the simulated instrument for its
        // runs: the user's own choice, never made here, stays unset.
        EXPECT_FALSE(stored.value("UseDummySpectro").toBool());

        QString next;
        run("report-instrument", &next);
        EXPECT_TRUE(next.contains(QString("E2E-METER %1 | %1").arg(c.meter))) << next.right(3000).toStdString();
    }
}

// Preferences, Database, the colour settings' location changed, "Restart
// now": the program starts again in the same process, so its starter (run.sh,
// here the test) waits for the restarted program and gets its exit code,
// instead of seeing the program end while the restarted one runs on.
TEST_F(LibraryFlows, ARestartFromThePreferencesGoesOnInTheSameProcessAndEndsWithTheRestartedProgramsCode)
{
    QString err;
    const e2e::WizardLog log = DrivenRunTest::run("restart-from-preferences", {writeDemoSettings(1), kMainWindowOption},
                                                  {{"E2E_AFTER_RESTART", "restarted"}}, &err);
    EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(3000).toStdString();
    const QRegularExpression first("^E2E-PID (\\d+)$", QRegularExpression::MultilineOption);
    const QRegularExpression again("^E2E-RESTARTED (\\d+)$", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch firstPid = first.match(err);
    const QRegularExpressionMatch restartedPid = again.match(err);
    ASSERT_TRUE(firstPid.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(log.boxes.join('\n').contains("restart now?")) << log.boxes.join('\n').toStdString();
    ASSERT_TRUE(restartedPid.hasMatch()) << "the child ended before the restarted program: "
                                         << err.right(3000).toStdString();
    EXPECT_EQ(restartedPid.captured(1), firstPid.captured(1));
    // The restarted program's end (-1, which its process ends with as 255),
    // not the 0 of the first one's closed window, which never returned.
    EXPECT_EQ(log.result, -1);
    EXPECT_EQ(err.count("E2E-RESULT "), 1) << err.right(3000).toStdString();
    const QString programLog = readText(logs() + "/Chromaplan.log");
    EXPECT_TRUE(programLog.contains("The program starts again: ")) << programLog.right(3000).toStdString();
    EXPECT_EQ(programLog.count("ChromacoreAssistant starts with "), 2) << programLog.right(3000).toStdString();
}

// The names each section listed (E2E-NAMES), by section.
std::map<int, QStringList> reportedNames(const QString& err)
{
    std::map<int, QStringList> names;
    const QRegularExpression line("^E2E-NAMES (\\d+) \\| (.*)$", QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(err); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        names[m.captured(1).toInt()] = m.captured(2).split(" | ");
    }
    return names;
}

// Duplicate from the Edit menu, twice on the same original, in every section
// that offers it: each copy is listed under the original's name with the
// next number, no name is listed twice, and the next start lists the same.
TEST_F(LibraryFlows, EachDuplicateIsNamedApartAndKeepsItsNameAfterARestart)
{
    QString err;
    const e2e::WizardLog log = run("duplicate-twice", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(3000).toStdString();
    EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join('\n').toStdString();
    const std::map<int, QStringList> duplicated = reportedNames(err);
    for (const Duplicated& d : kDuplicated) {
        SCOPED_TRACE(d.original);
        EXPECT_TRUE(err.contains(QString("E2E-MENU-DUPLICATE %1 enabled").arg(d.original)))
            << err.right(3000).toStdString();
        ASSERT_TRUE(duplicated.count(d.section)) << err.right(3000).toStdString();
        const QStringList& names = duplicated.at(d.section);
        for (const QString& expected :
             {QString(d.original), QString(d.original) + "_(2)", QString(d.original) + "_(3)"})
            EXPECT_EQ(names.count(expected), 1) << expected.toStdString() << " in " << names.join(", ").toStdString();
        QStringList folded;
        for (const QString& name : names)
            folded << name.toCaseFolded();
        folded.removeDuplicates();
        EXPECT_EQ(folded.size(), names.size()) << names.join(", ").toStdString();
    }

    // A duplicated chart prints as its original does: each copy records a
    // print file of its own in the library, with the original's pages.
    const auto printFiles = [this](const QString& layout) {
        QFile file(cms() + "/layouts/" + layout + ".layout");
        QStringList files;
        QString folder;
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
                if (line.startsWith("pdffolder = "))
                    folder = line.mid(12).trimmed();
                else if (line.startsWith("pdf = "))
                    files << line.mid(6).trimmed();
            }
        for (QString& name : files)
            name = folder + "/" + name;
        return files;
    };
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QStringList original = printFiles("Demo CMYK Chart");
    ASSERT_EQ(original.size(), 1);
    for (const char* copy : {"Demo CMYK Chart_(2)", "Demo CMYK Chart_(3)"}) {
        const QStringList copied = printFiles(copy);
        ASSERT_EQ(copied.size(), 1) << copy;
        EXPECT_NE(copied.first(), original.first()) << copy;
        EXPECT_EQ(QFileInfo(copied.first()).absolutePath(), QFileInfo(cms() + "/layouts/pdf").absoluteFilePath())
            << copied.first().toStdString();
        const QByteArray bytes = bytesOf(copied.first());
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << copied.first().toStdString();
        EXPECT_EQ(bytes, bytesOf(original.first())) << copy;
    }

    QString after;
    run("list-duplicated", &after);
    EXPECT_EQ(reportedNames(after), duplicated) << after.right(3000).toStdString();
}

// The profile selected in the list is exported from the File menu and from
// its context menu alike, as an ICC file with the profile's bytes.
TEST_F(LibraryFlows, ExportOfTheSelectedProfileFromTheMenuAndTheContextMenu)
{
    const QByteArray original = [&] {
        QFile f(storedFile(cms() + "/profiles", "Offset CMYK", ".icc"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(original.isEmpty());
    for (const char* flow : {"export-menu", "export-context"}) {
        SCOPED_TRACE(flow);
        QDir(home.path() + "/exported").removeRecursively();
        QString err;
        const e2e::WizardLog log = run(flow, &err);
        EXPECT_EQ(log.result, 0);
        EXPECT_TRUE(err.contains("E2E-SELECTED Offset CMYK (focused)"));
        EXPECT_TRUE(err.contains(std::strcmp(flow, "export-menu") == 0 ? "E2E-MENU-EXPORT enabled"
                                                                       : "E2E-CONTEXT-EXPORT enabled"))
            << err.right(3000).toStdString();
        EXPECT_TRUE(err.contains("E2E-FILE-DIALOG")) << err.right(3000).toStdString();
        const QStringList written = QDir(home.path() + "/exported").entryList(QDir::Files);
        ASSERT_EQ(written.size(), 1) << written.join(", ").toStdString();
        EXPECT_EQ(written.first(), "Offset CMYK.icc");
        QFile f(home.path() + "/exported/" + written.first());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_GE(bytes.size(), 128);
        EXPECT_EQ(bytes.mid(36, 4), QByteArray("acsp"));
        EXPECT_TRUE(log.boxes.filter("cannot be exported").isEmpty()) << log.boxes.join('\n').toStdString();
    }
}

// The demo's profiles of the library's own format open their measurements
// with the patches they were made from, read through the profile; one that
// nothing in the library refers to has a patch repaired, after which the
// tool bar offers to save or revert.
TEST_F(LibraryFlows, ViewMeasurementsOfTheDemosProfilesListsThePatchesTheyWereMadeFrom)
{
    struct Case
    {
        const char* flow;
        std::vector<const char*> reports;
    };
    const Case cases[] = {
        // The first patch, 10 % cyan, with the Lab the profile gives it.
        {"view-measurements",
         {"E2E-SELECTED Proof Paper", "E2E-MEASUREMENTS 46 patches on 1 pages",
          "E2E-PATCH-VALUES Move the pointer over a patch to display its values.",
          "C: | 10.0 | % | M: | 0.0 | % | Y: | 0.0 | % | K: | 0.0 | % | O: | 0.0 | % | G: | 0.0 | % | L: | 92.2 | a: | "
          "-1.4 | b: | -5.0"}},
        // The cyan solid repaired: the session is modified and leaving asks.
        {"view-measurements-repair",
         {"E2E-SELECTED Gloss Proof Paper", "E2E-MEASUREMENTS 27 patches on 1 pages", "E2E-REPAIR enabled",
          "E2E-REPAIRED-VALUES Move the pointer",
          "| C: | 100.0 | % | M: | 0.0 | % | Y: | 0.0 | % | K: | 0.0 | % | L: |",
          "E2E-TOOL-BAR Revert (enabled), Save and Close (enabled)", "E2E-BOX | The profile has been modified."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow);
        QString err;
        const e2e::WizardLog log = run(c.flow, &err);
        EXPECT_EQ(log.result, 0);
        for (const char* report : c.reports)
            EXPECT_TRUE(err.contains(report)) << report << "\n" << err.right(3000).toStdString();
        EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(3000).toStdString();
    }
}

// The demo's extended-gamut profile of the library's own format opens as a
// user's own does: its task record is there, so no box says it cannot be
// restored; the viewer shows it and its measurements, and its sections can
// be opened.
TEST_F(LibraryFlows, TheDemosOctavanePressOpensWithoutAnErrorBox)
{
    QString err;
    const e2e::WizardLog log = run("view-measurements-octavane", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join("\n").toStdString();
    for (const char* report : {"E2E-SELECTED Octavane Press", "E2E-VIEWER-BUTTONS Open Sections (enabled)",
                               "E2E-MEASUREMENTS 27 patches on 1 pages"})
        EXPECT_TRUE(err.contains(report)) << report << "\n" << err.right(3000).toStdString();
    EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(3000).toStdString();
    EXPECT_FALSE(err.contains("octavane profile record")) << err.right(3000).toStdString();
}

// A profile file imported from the File menu becomes a profile of the
// library under its name without the file's extension.
TEST_F(LibraryFlows, ImportOfAProfileFileFromTheMenu)
{
    QDir().mkpath(home.path() + "/to-import");
    ASSERT_TRUE(QFile::copy(storedFile(cms() + "/profiles", "Offset CMYK", ".icc"),
                            home.path() + "/to-import/Press Proof.icc"));
    QString err;
    const e2e::WizardLog log = run("import", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(err.contains("E2E-MENU-IMPORT enabled")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-FILE-DIALOG")) << err.right(3000).toStdString();
    // The dialog listed the file as an ICC profile ready for import, with
    // its channels' inks found, and then as imported.
    const QRegularExpression ready("E2E-IMPORT-TEXTS row: Press Proof\\.icc ; ICC profile ; Press Proof\\.icc ; "
                                   "Ready for import .*row: cyan ; Process Colours");
    EXPECT_TRUE(err.contains(ready)) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains(QRegularExpression("E2E-IMPORT-TEXTS row: Press Proof\\.icc ; ICC profile ; "
                                                "Press Proof\\.icc ; Imported")))
        << err.right(3000).toStdString();
    EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join('\n').toStdString();
    // ICC profiles keep their extension in their name, and the store's file
    // carries it once.
    const QStringList stored = QDir(cms() + "/profiles").entryList({"Press Proof*"}, QDir::Files, QDir::Name);
    EXPECT_EQ(stored.join(", ").toStdString(), "Press Proof.icc, Press Proof.icc.ini");
    EXPECT_TRUE(QDir(cms() + "/profiles").entryList({"*.icc.icc"}, QDir::Files).isEmpty())
        << QDir(cms() + "/profiles").entryList().join(", ").toStdString();
    QFile source(home.path() + "/to-import/Press Proof.icc"), copy(cms() + "/profiles/Press Proof.icc");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
    EXPECT_TRUE(readText(cms() + "/profiles/Press Proof.icc.ini")
                    .contains("inks=process/cyan;process/magenta;process/yellow;process/black"));
    const QString logText = readText(logs() + "/Chromaplan.log");
    EXPECT_FALSE(logText.contains("Failed to find profile")) << logText.right(2000).toStdString();
}

// A profile file cut short (its first 20,000 bytes) is refused in the
// import list with the reason, and the library stays byte for byte as it
// was: nothing of the file is stored or listed.
TEST_F(LibraryFlows, AProfileFileCutShortIsRefusedWithItsReason)
{
    QDir().mkpath(home.path() + "/to-import");
    QFile whole(storedFile(cms() + "/profiles", "Offset CMYK", ".icc"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    ASSERT_EQ(bytes.size(), 541008);
    QFile damaged(home.path() + "/to-import/Damaged.icc");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes.left(20000));
    damaged.close();
    const auto library = [this] {
        std::map<QString, QByteArray> files;
        QDirIterator it(cms() + "/profiles", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            files[it.filePath()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
        return files;
    };
    const std::map<QString, QByteArray> before = library();
    QString err;
    const e2e::WizardLog log = run("import-damaged", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(err.contains("E2E-FILE-DIALOG")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-IMPORT-TEXTS row: Damaged.icc ; ICC profile ; Damaged.icc ; Cannot import (error "
                             "loading profile) The file holds 20000 bytes, but its header gives 541008: it is cut "
                             "short or damaged."))
        << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("It was not possible to load the ICC profile. It cannot be imported. The file holds 20000 "
                             "bytes, but its header gives 541008: it is cut short or damaged."))
        << err.right(3000).toStdString();
    EXPECT_FALSE(err.contains(QRegularExpression("row: Damaged\\.icc ; ICC profile ; Damaged\\.icc ; (Ready for "
                                                 "import|Imported)")))
        << err.right(3000).toStdString();
    EXPECT_TRUE(library() == before) << "the library's profiles changed";
    EXPECT_TRUE(QDir(cms() + "/profiles").entryList({"Damaged*"}, QDir::Files).isEmpty());
}

// The figures of one row of a compare window: the ink's name and kind, its
// Lab values and its pair's delta E.
struct CompareRow
{
    QString nameAndKind;
    double lab[3] = {0, 0, 0};
    double deltaE = -1;
};

std::vector<CompareRow> compareRowsOf(const QString& err, const QString& what)
{
    std::vector<CompareRow> rows;
    const QRegularExpressionMatch line = QRegularExpression("E2E-" + what + " [^\\n]*\\| rows ([^\\n]*)").match(err);
    if (!line.hasMatch())
        return rows;
    const QRegularExpression cell("^(.*) Lab \\{ (\\S+), (\\S+), (\\S+)\\} RGB \\{[^}]*\\} (\\S+)$");
    for (const QString& text : line.captured(1).split(" ; ")) {
        const QRegularExpressionMatch m = cell.match(text);
        if (!m.hasMatch())
            continue;
        CompareRow row;
        row.nameAndKind = m.captured(1);
        for (int i = 0; i < 3; ++i)
            row.lab[i] = m.captured(2 + i).toDouble();
        row.deltaE = m.captured(5).toDouble();
        rows.push_back(row);
    }
    return rows;
}

// Four inks of an open book compared from the main window: one window, the
// inks in two pairs with the delta E each pair shows, saved as a session
// file and loaded back into a second window that shows the same figures.
TEST_F(LibraryFlows, CompareInksOfAnOpenBookShowsThePairsDeltaEAndSavesTheSession)
{
    QString err;
    const e2e::WizardLog log = run("compare-inks", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(err.contains("E2E-SELECTED Designer Colours")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-BOOK Designer Colours")) << err.right(3000).toStdString();
    // One window for the one click, then a second for the session loaded.
    QStringList counts;
    for (auto it = QRegularExpression("E2E-COMPARE-WINDOWS (\\d+)").globalMatch(err); it.hasNext();)
        counts << it.next().captured(1);
    EXPECT_EQ(counts, (QStringList{"1", "2"}));
    EXPECT_TRUE(err.contains("E2E-COMPARE Compare Inks (1) | formula dE 2000 |")) << err.right(3000).toStdString();

    // Two inks make one pair, then the list's empty pair; both inks of the
    // pair show its delta E 2000, which is that of their Lab values.
    cmsCIELab sand{70, 9, 25}, rose{75, 8, 0};
    const double expected = cmsCIE2000DeltaE(&sand, &rose, 1, 1, 1);
    for (const char* what : {"COMPARE", "LOADED"}) {
        SCOPED_TRACE(what);
        const std::vector<CompareRow> rows = compareRowsOf(err, what);
        ASSERT_EQ(rows.size(), 4u) << err.right(3000).toStdString();
        const QString kind = std::strcmp(what, "COMPARE") == 0 ? " Designer Colours" : " Lab ink";
        EXPECT_EQ(rows[0].nameAndKind, "Warm Sand" + kind);
        EXPECT_EQ(rows[1].nameAndKind, "Dusty Rose" + kind);
        EXPECT_EQ(std::vector<double>(rows[0].lab, rows[0].lab + 3), (std::vector<double>{70, 9, 25}));
        EXPECT_EQ(std::vector<double>(rows[1].lab, rows[1].lab + 3), (std::vector<double>{75, 8, 0}));
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(rows[i].deltaE, expected, 0.01) << i;
            // As the pair's bubble shows it.
            EXPECT_EQ(QString::number(rows[i].deltaE, 'f', 1), "17.9") << i;
        }
        for (int i = 2; i < 4; ++i) {
            EXPECT_TRUE(rows[i].nameAndKind.trimmed().isEmpty()) << i;
            EXPECT_EQ(rows[i].deltaE, -1) << i;
        }
    }
    std::printf("compare inks, Warm Sand against Dusty Rose: dE 2000 %.4f shown as DE: 17.9\n", expected);

    // The session was saved under the name given, which became the window's
    // title, and loaded back from that file.
    EXPECT_TRUE(err.contains("E2E-FILE-DIALOG Save Session mode 0 accept 1")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-SAVED-TITLE Designer Pairs")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-FILE-DIALOG Load mode 1 accept 0")) << err.right(3000).toStdString();
    const QStringList written = QDir(home.path() + "/exported").entryList(QDir::Files);
    EXPECT_EQ(written, QStringList{"Designer Pairs.cis"});
    const QString session = readText(home.path() + "/exported/Designer Pairs.cis");
    EXPECT_TRUE(session.contains("Warm Sand") && session.contains("Dusty Rose")) << session.toStdString();
    EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join('\n').toStdString();
}

// The Lab values a run reported under the word, or none.
std::optional<printworld::Lab> reportedLab(const QString& err, const QString& what)
{
    const QRegularExpressionMatch m =
        QRegularExpression("E2E-" + what + " (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)\\n").match(err);
    if (!m.hasMatch())
        return std::nullopt;
    return printworld::Lab{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()};
}

// A sample measured beside a book ink in a compare window: the dialog
// offers "Simulate measurement"; the sample is nothing the world printed or
// holds, so the instrument reads blank paper (not the dialog's reference
// Lab 50, 20, -15) into the pair beside the ink, named as a new
// measurement, with the pair's delta E.
TEST_F(LibraryFlows, CompareInksMeasuresASampleBesideABookInk)
{
    QString err;
    const e2e::WizardLog log = run("compare-inks-measure", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_FALSE(err.contains("E2E-FAIL")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-SAMPLE-DIALOG Add New Measurement |")) << err.right(3000).toStdString();
    // The reading shows whole: heading, rows and title, on a 1024 x 768 screen.
    EXPECT_TRUE(err.contains("E2E-SAMPLE-DIALOG-SHOWN whole\n")) << err.right(3000).toStdString();
    const std::vector<CompareRow> rows = compareRowsOf(err, "MEASURED");
    ASSERT_GE(rows.size(), 2u) << err.right(3000).toStdString();
    EXPECT_EQ(rows[0].nameAndKind, "Dusty Rose Designer Colours");
    EXPECT_TRUE(rows[1].nameAndKind.startsWith("Untitled Measurement")) << rows[1].nameAndKind.toStdString();
    const printworld::Lab paper = printworld::blankPaper();
    EXPECT_NEAR(rows[1].lab[0], paper.L, 0.5);
    EXPECT_NEAR(rows[1].lab[1], paper.a, 0.5);
    EXPECT_NEAR(rows[1].lab[2], paper.b, 0.5);
    cmsCIELab rose{75, 8, 0}, measured{rows[1].lab[0], rows[1].lab[1], rows[1].lab[2]};
    EXPECT_NEAR(rows[0].deltaE, cmsCIE2000DeltaE(&rose, &measured, 1, 1, 1), 0.1);
}

// The demo book's single-measurement ink remeasured from the main window:
// "Simulate measurement" reads the ink maker's drawdown the print world
// holds, within the maker's printing variation of the stated colour; the
// book keeps the reading under the ink's name, in memory and in its file.
TEST_F(LibraryFlows, RemeasuringAnInkStoresTheReadingOfItsDrawdown)
{
    QString err;
    const e2e::WizardLog log = DrivenRunTest::run("remeasure-ink", {writeDemoSettings(1), kMainWindowOption}, {}, &err);
    EXPECT_EQ(log.result, 0);
    ASSERT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-REMEASURE-ENABLED yes")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-SAMPLE-DIALOG Remeasure Ink for Ink Book |")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-SAMPLE-DIALOG-SHOWN whole\n")) << err.right(3000).toStdString();
    EXPECT_EQ(log.boxes, QStringList{"Chromaplan | The previous measurement will be lost. Do you want to continue "
                                     "remeasuring?"});
    const std::optional<printworld::Lab> stated = reportedLab(err, "STATED");
    const std::optional<printworld::Lab> read = reportedLab(err, "READ");
    const std::optional<printworld::Lab> stored = reportedLab(err, "STORED");
    ASSERT_TRUE(stated && read && stored) << err.right(3000).toStdString();
    EXPECT_NEAR(stated->L, 80, 1e-3);
    EXPECT_NEAR(stated->a, -40, 1e-3);
    EXPECT_NEAR(stated->b, 70, 1e-3);
    // Not the dialog's reference: the drawdown, 1 to 3 delta E from the
    // stated colour, with the instrument's repeatability.
    const double off = printworld::deltaE76(*read, *stated);
    EXPECT_GT(off, 0.5);
    EXPECT_LT(off, 3.5);

    // The book holds the reading, still as a single-measurement ink.
    EXPECT_LT(printworld::deltaE76(*stored, *read), 0.05);
    EXPECT_TRUE(err.contains("E2E-STORED-DEFINITION 2")) << err.right(3000).toStdString();
    const QString book = readText(home.path() + "/cms/idb/idb_designer_col.res");
    const QRegularExpressionMatch line =
        QRegularExpression("\\|Lime\\|single\\|LI\\|(\\S+) (\\S+) (\\S+)\\n").match(book);
    ASSERT_TRUE(line.hasMatch()) << book.toStdString();
    const printworld::Lab filed{line.captured(1).toDouble(), line.captured(2).toDouble(), line.captured(3).toDouble()};
    EXPECT_LT(printworld::deltaE76(filed, *read), 0.05);
    std::printf("remeasure Lime: stated {%.2f, %.2f, %.2f}, read {%.2f, %.2f, %.2f}, filed {%.2f, %.2f, %.2f}\n",
                stated->L, stated->a, stated->b, read->L, read->a, read->b, filed.L, filed.a, filed.b);
}

// The rows of a CGATS file of measurements: device values and Lab by
// sample id.
struct MeasuredPatch
{
    std::vector<double> device;
    printworld::Lab lab;
};
std::map<std::string, MeasuredPatch> measuredPatches(const QString& path)
{
    std::map<std::string, MeasuredPatch> patches;
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.toUtf8().constData());
    if (!it8)
        return patches;
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    for (int row = 0; row < cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"); ++row) {
        MeasuredPatch patch;
        for (int f = 0; f < fields; ++f) {
            const std::string field = names[f];
            const double value = cmsIT8GetDataRowColDbl(it8, row, f);
            if (field == "LAB_L")
                patch.lab.L = value;
            else if (field == "LAB_A")
                patch.lab.a = value;
            else if (field == "LAB_B")
                patch.lab.b = value;
            else if (field != "SAMPLE_ID")
                patch.device.push_back(value);
        }
        patches[cmsIT8GetDataRowCol(it8, row, 0)] = patch;
    }
    cmsIT8Free(it8);
    return patches;
}

TEST_F(LibraryFlows, LayoutsMeasureWizardMeasuresTheOverprintChartThePressPrinted)
{
    // The chart goes to paper the one way the program prints an overprint
    // chart: the press calibration's print page.
    run("press-calibration");
    printworld::World world;
    const auto printed = world.latestSheet("Demo Press Chart");
    ASSERT_TRUE(printed);

    QString err;
    const e2e::WizardLog log = run("layouts-measure", &err);
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {"MWChooseLayoutPage",       "MeasurePageWizardPage",
                                            "MeasurePageWizardPage",    "MeasurePageWizardPage",
                                            "MWMeasurementResultsPage", "MWSaveDataPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    // The selected chart is the one measured, without a warning about the
    // instrument: the simulated table instrument measures it.
    EXPECT_TRUE(log.boxes.isEmpty()) << log.boxes.join('\n').toStdString();
    ASSERT_EQ(log.pages.size(), pages.size());
    EXPECT_EQ(log.pages[0].title, "Select overprint chart");
    // The chart's facts: three pages of 25.4 by 24.8 cm, spectral data.
    const QString chosen = QRegularExpression("E2E-CHOSEN ([^\n]*)").match(err).captured(1);
    EXPECT_TRUE(chosen.startsWith("3 | 25.4 cm | 24.8 cm | Automatic | Spectral |")) << chosen.toStdString();
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(log.pages[std::size_t(page)].title, QString("Measure page %1 of chart 'Demo Press Chart'").arg(page));
    EXPECT_EQ(log.pages[4].title, "Check measurements");
    EXPECT_EQ(log.pages[5].title, "Summary");
    EXPECT_TRUE(log.textsOf("MWSaveDataPage")
                    .startsWith("Please click 'Save Measurements...' to save the measurements as a CGATS file."))
        << log.textsOf("MWSaveDataPage").toStdString();
    EXPECT_TRUE(err.contains("E2E-FILE-DIALOG Save Measurements...")) << err.right(3000).toStdString();

    // Measuring printed nothing: the sheet read is the one the press printed.
    const auto latest = world.latestSheet("Demo Press Chart");
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->stamp, printed->stamp);
    const std::map<std::string, MeasuredPatch> patches =
        measuredPatches(home.path() + "/measured/Demo Press Chart.txt");
    ASSERT_EQ(patches.size(), latest->samples.size());
    // The file names the program that wrote it.
    const QString saved = readText(home.path() + "/measured/Demo Press Chart.txt");
    EXPECT_TRUE(saved.contains("\nORIGINATOR \"Chromaplan\"\n")) << saved.left(400).toStdString();
    double darkest = 100.0, mostBlue = 0.0, sumFromPredicted = 0.0;
    int inked = 0;
    for (std::size_t i = 0; i < latest->samples.size(); ++i) {
        const std::string& id = latest->samples[i];
        const auto patch = patches.find(id);
        ASSERT_NE(patch, patches.end()) << id;
        ASSERT_EQ(patch->second.device.size(), 5u) << id;
        // What the instrument reads on that sheet, to the file's digits.
        const printworld::Lab read = world.measure(*latest, id);
        EXPECT_NEAR(patch->second.lab.L, read.L, 2e-4) << id;
        EXPECT_NEAR(patch->second.lab.a, read.a, 2e-4) << id;
        EXPECT_NEAR(patch->second.lab.b, read.b, 2e-4) << id;
        if (printworld::deltaE76(patch->second.lab, printworld::blankPaper()) > 10.0)
            ++inked;
        darkest = std::min(darkest, patch->second.lab.L);
        mostBlue = std::min(mostBlue, patch->second.lab.b);
        sumFromPredicted +=
            printworld::deltaE76(patch->second.lab, world.predict(latest->device, patch->second.device));
    }
    const double meanFromPredicted = sumFromPredicted / double(patches.size());
    std::printf("layouts measure wizard on Demo Press Chart: %zu patches, %d inked, darkest L %.2f, most blue b %.2f, "
                "mean dE76 from the press's model now %.2f\n",
                patches.size(), inked, darkest, mostBlue, meanFromPredicted);
    // Not paper: nearly every patch carries ink, the darkest are near black.
    EXPECT_GT(inked, int(patches.size()) * 9 / 10);
    EXPECT_LT(darkest, 25.0);
    EXPECT_LT(mostBlue, -30.0);
    // Not the model's own values: the instrument's repeatability and the
    // press's drift since the print show, a little.
    EXPECT_GT(meanFromPredicted, 0.05);
    EXPECT_LT(meanFromPredicted, 3.0);
    expectNoErrorLinesInTheLog();
}

TEST_F(LibraryFlows, LayoutsMeasureWizardReadsPaperOnAChartNeverPrinted)
{
    printworld::World world;
    ASSERT_FALSE(world.latestSheet("Demo Overprint IO"));
    const e2e::WizardLog log = run("layouts-measure-unprinted");
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {"MWChooseLayoutPage", "MeasurePageWizardPage", "MWMeasurementResultsPage",
                                            "MWSaveDataPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    const std::map<std::string, MeasuredPatch> patches =
        measuredPatches(home.path() + "/measured/Demo Overprint IO.txt");
    ASSERT_EQ(patches.size(), 27u);
    for (const auto& [id, patch] : patches)
        EXPECT_LT(printworld::deltaE76(patch.lab, printworld::blankPaper()), 1.0) << id;
    // The check page shows the paper's reading on the chart's solids.
    const QRegularExpressionMatch first =
        QRegularExpression("L: \\| ([-0-9.]+) \\| a: \\| ([-0-9.]+) \\| b: \\| ([-0-9.]+)")
            .match(log.textsOf("MWMeasurementResultsPage"));
    ASSERT_TRUE(first.hasMatch()) << log.textsOf("MWMeasurementResultsPage").toStdString();
    EXPECT_NEAR(first.captured(1).toDouble(), printworld::blankPaper().L, 1.0);
}

// The chart the user makes through the dialog is saved as a layout of the
// colour settings, listed, and measured: never printed, it reads as paper.
// The new chart's row in the Overprint charts list shows one page, its 16
// patches and the page the dialog's disabled page fields showed for it.
void expectListedWithTheDialogsPage(const QString& err)
{
    const QRegularExpressionMatch page = QRegularExpression("E2E-CHART-PAGE ([0-9.]+) cm x ([0-9.]+) cm\n").match(err);
    ASSERT_TRUE(page.hasMatch()) << err.right(3000).toStdString();
    EXPECT_GT(page.captured(1).toDouble(), 0.0);
    EXPECT_GT(page.captured(2).toDouble(), 0.0);
    const QString listed = QRegularExpression("E2E-LISTED ([^\n]*)").match(err).captured(1);
    EXPECT_TRUE(listed.contains("| 1 | 16 | " + page.captured(1) + " x " + page.captured(2) + " cm |"))
        << listed.toStdString() << "\n"
        << page.captured(0).toStdString();
}

// A chart page with nothing to default to opens the new-chart dialog as it
// is entered; cancelled, no chart is chosen and Next is disabled; the entry
// picked again and a chart made there, that chart is chosen.
TEST_F(LibraryFlows, AChartPageWithoutAChartForTheInstrumentOpensTheNewChartDialogAsItIsEntered)
{
    // The CMYK charts of the table instrument taken out of the demo's
    // colour settings.
    for (const char* chart : {"Demo Overprint IO", "ECI 2002, EyeOne IO layout"})
        for (const char* suffix : {".layout", ".it8"})
            ASSERT_TRUE(QFile::remove(cms() + "/layouts/" + chart + suffix)) << chart << suffix;
    QString err;
    const e2e::WizardLog log = run("layouts-measure-new-chart-on-entry", &err);
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
    EXPECT_TRUE(err.contains("E2E-CHART-DIALOG 1 | New Overprint Chart...\n")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-AFTER-CANCEL -1 |  | Next disabled\n")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-CHART-DIALOG 2 | New Overprint Chart...\n")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-CHART-INSTRUMENT Table spectrophotometer\n")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-AFTER-CREATE 2 | Table Chart | Next enabled\n")) << err.right(3000).toStdString();
    EXPECT_EQ(log.classesVisited(), (std::vector<std::string>{"MWChooseLayoutPage"}));
    const QString layout = readText(cms() + "/layouts/Table Chart.layout");
    EXPECT_TRUE(layout.contains("TABLE SPECTROPHOTOMETER")) << layout.toStdString();
}

TEST_F(LibraryFlows, ANewOverprintChartIsSavedListedAndMeasured)
{
    QString err;
    const e2e::WizardLog log = run("new-overprint-chart", &err);
    EXPECT_EQ(log.result, 0);
    // The default grid of the table instrument shows its pages before the
    // user sets 8 by 2, which shows one.
    const QString byDefault = QRegularExpression("E2E-CHART-DEFAULT ([^\n]*)").match(err).captured(1);
    EXPECT_TRUE(byDefault.contains(QRegularExpression("\\| 1 page\\(s\\), \\d+ samples per page \\|")))
        << byDefault.toStdString();
    const QString set = QRegularExpression("E2E-CHART-SET ([^\n]*)").match(err).captured(1);
    EXPECT_TRUE(set.contains("| 1 page(s), 16 samples per page |")) << set.toStdString();
    EXPECT_TRUE(QFileInfo::exists(cms() + "/layouts/Flow Chart.it8"));
    EXPECT_TRUE(err.contains("E2E-LISTED Flow Chart")) << err.right(3000).toStdString();
    expectListedWithTheDialogsPage(err);
    const std::vector<std::string> pages = {"MWChooseLayoutPage", "MeasurePageWizardPage", "MWMeasurementResultsPage",
                                            "MWSaveDataPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    const std::map<std::string, MeasuredPatch> patches = measuredPatches(home.path() + "/measured/Flow Chart.txt");
    ASSERT_EQ(patches.size(), 16u);
    for (const auto& [id, patch] : patches) {
        EXPECT_EQ(patch.device.size(), 4u) << id;
        EXPECT_LT(printworld::deltaE76(patch.lab, printworld::blankPaper()), 1.0) << id;
    }
}

// The dialog's own instrument and grid, saved as they stand: the status
// counts the patches a page holds, and the list shows the chart's size.
TEST_F(LibraryFlows, ANewOverprintChartOfTheDefaultGridIsListedWithItsSize)
{
    QString err;
    const e2e::WizardLog log = run("new-overprint-chart-by-default", &err);
    EXPECT_EQ(log.result, 0);
    const QString set = QRegularExpression("E2E-CHART-SET ([^\n]*)").match(err).captured(1);
    EXPECT_TRUE(set.contains("| 1 page(s), 16 samples per page |")) << set.toStdString();
    EXPECT_TRUE(err.contains("E2E-LISTED Default Chart")) << err.right(3000).toStdString();
    expectListedWithTheDialogsPage(err);
}

TEST_F(LibraryFlows, TheExtendedGamutStrategiesOfTheDemoAreChosenAndUsedInTheGamutCheck)
{
    QString err;
    const e2e::WizardLog log = run("gamut-check-extended-gamut", &err);
    EXPECT_EQ(log.result, 0);
    const QString chooser = QRegularExpression("E2E-CHOOSER ([^\n]*)").match(err).captured(1);
    std::printf("chooser: %s\n", qPrintable(chooser));
    for (const char* name : {"Spot to Proof", "Spot to SP24"})
        EXPECT_TRUE(chooser.contains(name)) << name << "\n" << chooser.toStdString();
    // Classic strategies are converted, not checked: the chooser leaves them out.
    EXPECT_FALSE(chooser.contains("Demo strategy")) << chooser.toStdString();
    const QString strategies = QRegularExpression("E2E-GAMUT-STRATEGIES ([^\n]*)").match(err).captured(1);
    const QString inks = QRegularExpression("E2E-GAMUT-INKS ([^\n]*)").match(err).captured(1);
    std::printf("gamut check strategies: %s\ninks: %s\n", qPrintable(strategies), qPrintable(inks));
    // Each strategy with its ink set, tolerance and the average and largest
    // delta E of the book's inks through it.
    for (const char* row : {"row:  ; Spot to Proof ; CMYK \\+ orange \\+ green ; \\d+ % ; \\d+\\.\\d ; \\d+\\.\\d ;",
                            "row:  ; Spot to SP24 ; CMYK ; \\d+ % ; \\d+\\.\\d ; \\d+\\.\\d ;"})
        EXPECT_TRUE(strategies.contains(QRegularExpression(row))) << row << "\n" << strategies.toStdString();
    // The list shows its header and both strategies' rows.
    const QRegularExpressionMatch shown =
        QRegularExpression("E2E-GAMUT-LIST-SHOWN (\\d+) x (\\d+), rows of (\\d+) px").match(err);
    ASSERT_TRUE(shown.hasMatch()) << err.right(3000).toStdString();
    EXPECT_GE(shown.captured(2).toInt(), 3 * shown.captured(3).toInt()) << shown.captured(0).toStdString();
    for (const char* ink : {"Signal Red", "Dusty Rose", "Neon Green"})
        EXPECT_TRUE(inks.contains(QString("row: ") + ink + " ; Designer Colours ; ")) << ink << "\n"
                                                                                      << inks.toStdString();
}

TEST_F(LibraryFlows, SectionMeasuringWizardMeasuresASectionOfTheExtendedGamutProfile)
{
    QString err;
    const e2e::WizardLog log = run("section-measuring", &err);
    EXPECT_EQ(log.result, 0);
    // The new profile's sections, one per ink of its set, none measured.
    EXPECT_TRUE(err.contains("E2E-SECTIONS Ink set: | Synchronization: | CMYK + orange + green + violet | None"))
        << err.right(3000).toStdString();
    for (const char* row : {"row: CMYK ; 0 ; No data", "row: Orange ; 0 ; No data", "row: Green ; 0 ; No data",
                            "row: Violet ; 0 ; No data"})
        EXPECT_TRUE(err.contains(QRegularExpression(QString("E2E-SECTIONS [^\\n]*") + row))) << row;
    // The measuring wizard, then the section wizard on the measured section.
    const std::vector<std::string> pages = {"MWChooseLayoutPage", "MeasurePageWizardPage", "MWMeasurementResultsPage",
                                            "MWSaveDataPage",     "OvInspectSectionPage",  "OvSmoothPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    ASSERT_EQ(log.pages.size(), pages.size());
    EXPECT_EQ(log.pages[1].title, "Measure chart 'Octavane Layout (legacy)'");
    // The section's layout: the table instrument's chart of 81 patches.
    EXPECT_TRUE(log.textsOf("MWChooseLayoutPage").contains("1 | 11.0 cm | 10.4 cm | Automatic | Spectral |"))
        << log.textsOf("MWChooseLayoutPage").toStdString();
    const QRegularExpressionMatch first =
        QRegularExpression("C: \\| ([0-9.]+) \\| % \\| M: \\| ([0-9.]+) \\| % \\| Y: \\| ([0-9.]+) \\| % \\| K: "
                           "\\| ([0-9.]+) \\| % \\| L: \\| ([-0-9.]+) \\| a: \\| ([-0-9.]+) \\| b: \\| ([-0-9.]+)")
            .match(log.textsOf("MWMeasurementResultsPage"));
    ASSERT_TRUE(first.hasMatch()) << log.textsOf("MWMeasurementResultsPage").toStdString();
    std::printf("section measuring, first patch C %s M %s Y %s K %s: L %s a %s b %s\n", qPrintable(first.captured(1)),
                qPrintable(first.captured(2)), qPrintable(first.captured(3)), qPrintable(first.captured(4)),
                qPrintable(first.captured(5)), qPrintable(first.captured(6)), qPrintable(first.captured(7)));
    EXPECT_GT(first.captured(5).toDouble(), 90.0);
    EXPECT_TRUE(log.textsOf("MWSaveDataPage")
                    .startsWith("Measurements for section CMYK made successfully. They will be added to the list "
                                "of measurements for this section."))
        << log.textsOf("MWSaveDataPage").toStdString();

    // The measurements became the CMYK section's first data set.
    const QRegularExpressionMatch after = QRegularExpression("E2E-SECTIONS-AFTER ([^\\n]*)").match(err);
    ASSERT_TRUE(after.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(after.captured(1).contains(QRegularExpression("row: CMYK ; 1 ; "))) << after.captured(1).toStdString();
    EXPECT_TRUE(after.captured(1).contains("CMYK MEASURED") || after.captured(1).contains("CMYK Measured"))
        << after.captured(1).toStdString();

    // The chart was printed on the CMYK proofer through its hot folder
    // before it was chosen, and what was measured is that sheet, not paper.
    const QRegularExpressionMatch printed =
        QRegularExpression("E2E-SHEET (.+) on Sim Proofer 24, 81 patches").match(err);
    ASSERT_TRUE(printed.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-PRINT Octavane Layout (legacy).it8 to Sim Proofer 24 as ")) << err.toStdString();
    const QStringList saved = QDir(home.path() + "/exported").entryList(QDir::Files);
    ASSERT_EQ(saved, QStringList{"CMYK MEASURED.txt"});
    TCgats measured = TCgats::FromText(readText(home.path() + "/exported/CMYK MEASURED.txt").toStdString());
    ASSERT_TRUE(measured.IsValid());
    printworld::World world;
    const auto sheet = world.latestSheet(printed.captured(1).toStdString());
    ASSERT_TRUE(sheet);
    // The file holds the chart's patches in the chart's order, as printed.
    ASSERT_EQ(measured.GetNrSamples(0), 81);
    ASSERT_EQ(sheet->samples.size(), 81u);
    double lightest = 100.0, darkest = 0.0, worst = 0.0;
    for (int i = 0; i < measured.GetNrSamples(0); ++i) {
        double values[3] = {0, 0, 0};
        ASSERT_EQ(measured.GetLab(0, i, values), 0) << i;
        const printworld::Lab lab{values[0], values[1], values[2]};
        const printworld::Lab expected = world.measure(*sheet, sheet->samples[std::size_t(i)]);
        worst = std::max(worst, printworld::deltaE76(lab, expected));
        lightest = std::min(lightest, lab.L);
        darkest = std::max(darkest, printworld::deltaE76(lab, printworld::blankPaper()));
    }
    std::printf("section measuring: darkest patch L %.1f, farthest from paper dE %.1f, largest difference from the "
                "printed sheet dE %.2f\n",
                lightest, darkest, worst);
    EXPECT_LT(worst, 0.5);
    EXPECT_LT(lightest, 30.0);
    EXPECT_GT(darkest, 60.0);

    // The new data set in the larger preview, and the ink set, were looked at.
    EXPECT_TRUE(err.contains("E2E-LOOKED-AT FullPreviewDialog \"Preview and compare measurements\""))
        << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-LOOKED-AT NewOctavaneProfileDialog \"Ink set and desired curves...\""))
        << err.right(3000).toStdString();
    // The measured section was processed from its measurements: averaged,
    // left unsmoothed when asked, and finished.
    const QRegularExpressionMatch processed = QRegularExpression("E2E-SECTIONS-PROCESSED ([^\\n]*)").match(err);
    ASSERT_TRUE(processed.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(processed.captured(1).contains("row: CMYK ; 1 ; Processed")) << processed.captured(1).toStdString();
    EXPECT_TRUE(err.contains("E2E-BOX Message | Your data is currently not smoothed."))
        << err.right(3000).toStdString();
    const QString logText = readText(logs() + "/Chromaplan.log");
    EXPECT_FALSE(err.contains("Error importing temporary profile")) << logText.right(4000).toStdString();
    EXPECT_FALSE(err.contains("Could not save Octavane profile")) << logText.right(4000).toStdString();
    // Saved at the program's end, without a name to ask for: the demo's
    // profile keeps its task record, which now holds the measured data set
    // of the CMYK section.
    EXPECT_TRUE(err.contains("E2E-BOX | The profile has been modified.")) << err.right(3000).toStdString();
    EXPECT_FALSE(err.contains("E2E-MODAL OctavaneRenameDialog")) << err.right(3000).toStdString();
    EXPECT_FALSE(storedFile(cms() + "/profiles", "Demo Extended Gamut", ".ini").isEmpty())
        << QDir(cms() + "/profiles").entryList().join(", ").toStdString();
    QStringList records;
    for (QDirIterator it(cms() + "/w", QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        records << it.next();
    const auto kept = std::find_if(records.begin(), records.end(), [](const QString& f) {
        return f.endsWith("/CMYK/original-measurements/CMYK Measured");
    });
    ASSERT_NE(kept, records.end()) << records.join(", ").toStdString();
    // One task record for each extended-gamut profile of the demo (this one
    // and Octavane Press): the store replaced the saved profile's record.
    EXPECT_EQ(QDir(cms() + "/w/iwr/octavane-profile").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2)
        << records.join(", ").toStdString();
    TCgats keptData = TCgats::FromText(readText(*kept).toStdString());
    ASSERT_TRUE(keptData.IsValid());
    ASSERT_EQ(keptData.GetNrSamples(0), 81);
    for (int i = 0; i < 81; ++i) {
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        ASSERT_EQ(keptData.GetLab(0, i, a), 0);
        ASSERT_EQ(measured.GetLab(0, i, b), 0);
        EXPECT_NEAR(a[0], b[0], 0.01) << i;
    }
    // The section's layout, made from the built-in one for the run (the
    // measure page named its chart file), goes with the sections.
    EXPECT_FALSE(QFileInfo(cms() + "/layouts/Octavane Layout (legacy).it8").exists())
        << QDir(cms() + "/layouts").entryList().join(", ").toStdString();
    expectNoErrorLinesInTheLog();
}

// A section of the same profile, its chart printed on the demo's proofer
// that has the section's ink: the data set is the section's, with the
// section's inks, and its solid of that ink measures in the ink's hue.
void LibraryFlows::measuresTheSection(const SectionSolid& c)
{
    QString err;
    const e2e::WizardLog log = run(c.scenario, &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_EQ(log.classesVisited(), (std::vector<std::string>{"MWChooseLayoutPage", "MeasurePageWizardPage",
                                                              "MWMeasurementResultsPage", "MWSaveDataPage"}));
    EXPECT_TRUE(log.textsOf("MWSaveDataPage")
                    .startsWith(QString("Measurements for section %1 made successfully.").arg(c.section)))
        << log.textsOf("MWSaveDataPage").toStdString();
    const QRegularExpressionMatch after = QRegularExpression("E2E-SECTIONS-AFTER ([^\\n]*)").match(err);
    ASSERT_TRUE(after.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(after.captured(1).contains(QString("row: %1 ; 1 ; ").arg(c.section)))
        << after.captured(1).toStdString();
    EXPECT_TRUE(after.captured(1).contains("row: CMYK ; 0 ; No data")) << after.captured(1).toStdString();
    // No warning on the section or its data set.
    EXPECT_FALSE(err.contains("wrong inks", Qt::CaseInsensitive)) << err.right(3000).toStdString();
    EXPECT_FALSE(err.contains("E2E-TIP ")) << err.right(3000).toStdString();

    const QRegularExpressionMatch printed =
        QRegularExpression("E2E-SHEET (.+) on Sim Proofer 6, 80 patches").match(err);
    ASSERT_TRUE(printed.hasMatch()) << err.right(3000).toStdString();
    const std::string text = readText(home.path() + "/exported/" + c.exported).toStdString();
    const TCgats measured = TCgats::FromText(text);
    ASSERT_TRUE(measured.IsValid()) << text.substr(0, 2000);
    const std::vector<std::string> inks = TCMS_CGATSGetInkNames(&measured);
    EXPECT_EQ(inks, c.inks);
    const auto chart = printworld::readChart(text, c.exported, nullptr);
    ASSERT_TRUE(chart);
    ASSERT_EQ(measured.GetNrSamples(0), 80);
    ASSERT_EQ(chart->values.size(), 80u);
    printworld::World world;
    const auto sheet = world.latestSheet(printed.captured(1).toStdString());
    ASSERT_TRUE(sheet);
    const auto ink = std::find(inks.begin(), inks.end(), c.ink) - inks.begin();
    int solids = 0;
    double worst = 0.0;
    for (int i = 0; i < measured.GetNrSamples(0); ++i) {
        double values[3] = {0, 0, 0};
        ASSERT_EQ(measured.GetLab(0, i, values), 0) << i;
        const printworld::Lab lab{values[0], values[1], values[2]};
        worst = std::max(worst, printworld::deltaE76(lab, world.measure(*sheet, sheet->samples[std::size_t(i)])));
        const std::vector<double>& device = chart->values[std::size_t(i)];
        bool solid = ink < std::ptrdiff_t(device.size());
        for (std::size_t k = 0; k < device.size() && solid; ++k)
            solid = device[k] == (std::ptrdiff_t(k) == ink ? 100.0 : 0.0);
        if (!solid)
            continue;
        ++solids;
        double hue = std::atan2(lab.b, lab.a) * 180.0 / M_PI;
        if (hue < 0)
            hue += 360.0;
        std::printf("%s section, %s solid %s: L %.1f a %.1f b %.1f, hue %.1f\n", c.section, c.ink,
                    chart->samples[std::size_t(i)].c_str(), lab.L, lab.a, lab.b, hue);
        EXPECT_GT(hue, c.hueLow) << i;
        EXPECT_LT(hue, c.hueHigh) << i;
        EXPECT_GT(std::hypot(lab.a, lab.b), c.chroma) << i;
    }
    EXPECT_GT(solids, 0);
    EXPECT_LT(worst, 0.5);
    expectNoErrorLinesInTheLog();
}

TEST_F(LibraryFlows, SectionMeasuringWizardMeasuresTheOrangeSection)
{
    // The demo's six-ink proofer prints what its profile says; here, without
    // the profile on the proof server, its inks are given as solids: the
    // process inks, then orange and green.
    printworld::DeviceSpec proofer;
    proofer.name = "Sim Proofer 6";
    proofer.inks = {"cyan", "magenta", "yellow", "black", "orange", "green"};
    proofer.solids = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}, {64, 52, 72}, {56, -72, 22}};
    ASSERT_TRUE(printworld::World().setDevice(proofer));
    measuresTheSection({"section-measuring-orange",
                        "Orange",
                        "ORANGE MEASURED.txt",
                        "orange",
                        {"orange", "magenta", "yellow", "black"},
                        20.0,
                        70.0,
                        40.0});
}

// The violet section on the same proofer as the demo starts it: its profile
// covers the first six inks, the device list gives its seventh, violet, a
// solid of its own.
TEST_F(LibraryFlows, SectionMeasuringWizardMeasuresTheVioletSection)
{
    measuresTheSection({"section-measuring-violet",
                        "Violet",
                        "VIOLET MEASURED.txt",
                        "violet",
                        {"cyan", "magenta", "violet", "black"},
                        270.0,
                        330.0,
                        25.0});
}

// A chart never printed reads as blank paper: the check page of the section
// measuring wizard says so and keeps the user, and nothing is added.
TEST_F(LibraryFlows, SectionMeasuringWizardReportsAChartThatWasNeverPrinted)
{
    QString err;
    const e2e::WizardLog log = run("section-measuring-unprinted", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_EQ(log.classesVisited(),
              (std::vector<std::string>{"MWChooseLayoutPage", "MeasurePageWizardPage", "MWMeasurementResultsPage"}));
    const QRegularExpressionMatch warned =
        QRegularExpression("E2E-BOX Message \\| Every patch of the chart measures the same color \\(L ([0-9.]+), a "
                           "([-0-9.]+), b ([-0-9.]+)\\)\\. The chart has not been printed, or another sheet was "
                           "measured\\. Print the chart, then measure it again\\.")
            .match(err);
    ASSERT_TRUE(warned.hasMatch()) << err.right(3000).toStdString();
    EXPECT_NEAR(warned.captured(1).toDouble(), printworld::blankPaper().L, 0.6);
    EXPECT_TRUE(err.contains("E2E-CHECK-KEPT 102")) << err.right(3000).toStdString();
    EXPECT_TRUE(err.contains("E2E-BOX Chromaplan | You will not be able to use any measurements"))
        << err.right(3000).toStdString();
    const QRegularExpressionMatch after = QRegularExpression("E2E-SECTIONS-AFTER ([^\\n]*)").match(err);
    ASSERT_TRUE(after.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(after.captured(1).contains("row: CMYK ; 0 ; No data")) << after.captured(1).toStdString();
    printworld::World world;
    EXPECT_FALSE(world.latestSheet("Octavane Layout (legacy)"));
    expectNoErrorLinesInTheLog();
}

// The section measuring wizard starts on the chart "Measure chart..." has
// just written for the section, and that chart stays in the layouts folder,
// where the user takes it to print, until the section has been measured.
TEST_F(LibraryFlows, SectionMeasuringWizardOffersTheSectionsChartAndKeepsItUntilMeasured)
{
    QString err;
    const e2e::WizardLog log = run("section-measuring-offered", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(err.contains("E2E-CHART-OFFERED Octavane Layout (legacy)\n")) << err.right(3000).toStdString();
    ASSERT_GE(log.pages.size(), 2u) << err.right(3000).toStdString();
    EXPECT_EQ(log.pages[1].title.toStdString(), "Measure chart 'Octavane Layout (legacy)'");
    // Cancelled at the check, the section has no measurements yet: its
    // chart is still there after the program has ended.
    EXPECT_TRUE(err.contains("E2E-CHECK-KEPT 102")) << err.right(3000).toStdString();
    for (const char* file : {"Octavane Layout (legacy).it8", "Octavane Layout (legacy).layout"})
        EXPECT_TRUE(QFileInfo(cms() + "/layouts/" + file).exists())
            << file << ": " << QDir(cms() + "/layouts").entryList().join(", ").toStdString();
}

// The check and recalibrate started from the main window runs as the one a
// settings file starts: a chart to print and measure on every cycle, the
// figures of each, and the summary.
TEST_F(LibraryFlows, CheckAndRecalibrateFromTheMainWindowRunsToItsSummary)
{
    QString err;
    const e2e::WizardLog log = run("check-and-recalibrate", &err);
    EXPECT_EQ(log.result, 0);
    // Every box the run showed has a title and a sentence of its own.
    for (const QString& box : log.boxes) {
        const QString title = box.section(" | ", 0, 0).trimmed();
        EXPECT_FALSE(title.isEmpty() || title == QString::fromUtf8("\u2026") || title == "...") << box.toStdString();
        EXPECT_FALSE(box.contains("No cgats")) << box.toStdString();
    }
    const std::vector<std::string> pages = log.classesVisited();
    ASSERT_GE(pages.size(), 4u) << err.right(3000).toStdString();
    const std::vector<std::string> check = {"CRPrintPage", "MeasurePageWizardPage", "CRResultPage"};
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 3), check);
    EXPECT_EQ(pages.back(), "CRSummaryPage");
    const int cycles = log.visits("CRResultPage");
    EXPECT_EQ(log.visits("CRPrintPage"), cycles);
    EXPECT_EQ(log.visits("MeasurePageWizardPage"), cycles);
    // The chart was made: no layout error on the print page.
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const QString print = log.textsOf("CRPrintPage", cycle);
        EXPECT_FALSE(print.contains("Could not create layout")) << print.toStdString();
        EXPECT_TRUE(print.contains("Chart successfully sent to proofer.")) << print.toStdString();
        EXPECT_TRUE(log.textsOf("CRResultPage", cycle).contains("Average delta E"))
            << log.textsOf("CRResultPage", cycle).toStdString();
    }
    // Each measured cycle left its report in the log folder, the check's
    // named as the wizard names it.
    const QDir folder(logs() + "/checkandrecalibrate");
    const QStringList reports = folder.entryList({"Sim Proofer 24 * Check.txt", "Sim Proofer 24 * Cycle *.txt"});
    EXPECT_EQ(reports.size(), cycles) << reports.join(", ").toStdString();
    EXPECT_EQ(folder.entryList({"Sim Proofer 24 * Check.txt"}).size(), 1) << reports.join(", ").toStdString();
    // The proofer's history holds the check.
    QString history;
    for (const QFileInfo& device : QDir(cms() + "/devices").entryInfoList({"tdm-*.ini"}, QDir::Files))
        history += readText(device.filePath());
    EXPECT_TRUE(history.contains(
        QRegularExpression("^item\\|\\d+\\|\\d+\\|Check\\|[^\\n]*Sim Proofer 24", QRegularExpression::MultilineOption)))
        << history.toStdString();
    // The proofers list shows the recalibration at once, not the set-up the
    // proofer had before.
    const QRegularExpressionMatch setup =
        QRegularExpression("E2E-PROOFER-SETUP Sim Proofer 24 \\| ([^\n]*)\n").match(err);
    ASSERT_TRUE(setup.hasMatch()) << err.right(3000).toStdString();
    EXPECT_TRUE(setup.captured(1).startsWith("Recalibrated on: ")) << setup.captured(1).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kRunOption) == 0)
        return e2e::runDrivenProgram(argc, argv,
                                     [](const std::string& name) { e2e::installLibraryFlow(flowNamed(name)); });
    // The program a driven run's restart started again, with the program's
    // own arguments: driven by the flow the run named for it.
    if (const char* after = std::getenv("E2E_AFTER_RESTART"); after && *after && argc > 1) {
        std::string flow = after;
        std::vector<char*> arguments{argv[0], const_cast<char*>(kRunOption), flow.data()};
        for (int i = 1; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        return e2e::runDrivenProgram(static_cast<int>(arguments.size()) - 1, arguments.data(),
                                     [](const std::string& name) { e2e::installLibraryFlow(flowNamed(name)); });
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
