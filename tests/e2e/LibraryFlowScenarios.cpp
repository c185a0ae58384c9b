#include "tests/e2e/LibraryFlowScenarios.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectModel.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>

namespace e2e {

LibraryController* libraryOfFirstWindow(WindowController** window)
{
    Application* app = Application::instance();
    if (!app || app->windowCount() == 0)
        return nullptr;
    WindowController* first = app->window(0);
    if (window)
        *window = first;
    return first ? first->libraryController() : nullptr;
}

// The row of the object in the section's list, one level into groups.
QModelIndex rowOf(ExplorerController* explorer, const QString& name)
{
    QAbstractItemModel* model = explorer->itemView()->model();
    std::function<QModelIndex(const QModelIndex&, int)> walk = [&](const QModelIndex& parent,
                                                                   int depth) -> QModelIndex {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (const auto object = explorer->colorObjectAt(index);
                object && QString::fromStdString(object->name()) == name)
                return index;
            if (depth < 1)
                if (const QModelIndex inner = walk(index, depth + 1); inner.isValid())
                    return inner;
        }
        return {};
    };
    return walk(QModelIndex(), 0);
}

// Selects the object as a click does: the list has the focus, the window
// is active, the row alone is selected.
bool selectObject(LibraryController* library, WindowController* window, int section, const QString& name)
{
    library->setSection(section);
    ExplorerController* explorer = library->sectionExplorer(section);
    QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
    if (!view || !view->model()) {
        report("FAIL", QString("section %1 has no list").arg(section));
        return false;
    }
    const QModelIndex index = rowOf(explorer, name);
    if (!index.isValid()) {
        report("FAIL", "no " + name + " in section " + QString::number(section) + ": " + textsIn(view));
        return false;
    }
    QWidget* main = window->mainWindow();
    main->activateWindow();
    view->setFocus(Qt::MouseFocusReason);
    view->setCurrentIndex(index);
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
    window->updateActions();
    report("SELECTED", name + (view->hasFocus() ? " (focused)" : " (not focused)"));
    return true;
}

// Starts the window's verb, as its menu-bar entry does, once the event
// loop runs again (the wizard it opens runs its own loop).
void triggerLater(WindowController* window, int id)
{
    QAction* action = window->actions()->action(id);
    if (!action || !action->isEnabled()) {
        report("FAIL", QString("the verb %1 is not offered").arg(id));
        return;
    }
    report("VERB", action->text().remove('&'));
    QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
}

namespace {

LibraryFlow g_flow;

void startFlow()
{
    auto* stepper = new QTimer(QCoreApplication::instance());
    QObject::connect(stepper, &QTimer::timeout, stepper, [stepper] {
        static bool started = false;
        static int idle = 0;
        WindowController* window = nullptr;
        LibraryController* library = libraryOfFirstWindow(&window);
        if (!library || !window)
            return;
        const bool busy = QApplication::activeModalWidget() != nullptr;
        if (!started) {
            if (busy)
                return;
            started = true;
            if (selectObject(library, window, g_flow.section, g_flow.object))
                g_flow.start(window);
            return;
        }
        // The flow has ended when nothing modal has been open for a while.
        idle = busy || (g_flow.running && g_flow.running()) ? 0 : idle + 1;
        if (idle < 15)
            return;
        stepper->stop();
        report("DONE", "flow");
        Application::instance()->closeAllMainWindows();
    });
    stepper->start(100);
}

} // namespace

// ---- The flows --------------------------------------------------------------------

// Prints with the page's print button once it is there, then goes on once
// the chart has gone to the press.
PageHandler printThenNext(const QString& button)
{
    return [button](PageContext& c) {
        static bool printed = false;
        if (c.ticks == 1)
            printed = false;
        if (!printed) {
            printed = c.ticks > 2 && c.click(button);
            if (c.ticks > 40 && !printed) {
                report("FAIL", "no print button " + button + ": " + buttonsIn(c.wizard));
                c.done = true;
            }
            return;
        }
        if (!c.texts().contains("Printing") && c.next())
            c.done = true;
    };
}

LibraryFlow pressCalibrationFlow()
{
    LibraryFlow f;
    f.scenario.name = "press-calibration";
    f.section = DigitalPressesSection;
    f.object = "Demo Matte - Demo Press (demo-press-server)";
    f.start = [](WindowController* w) { triggerLater(w, ActionId::SetProfile); };
    // A new profile, measured with the calibration wizard.
    f.scenario.dialogs["DigitalPressChooseProfileDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        ++ticks;
        if (ticks == 2 && !clickButtonIn(dialog, "Create new profile"))
            report("FAIL", "no new profile to choose: " + buttonsIn(dialog));
        if (ticks == 4 && !clickButtonIn(dialog, "Continue"))
            report("FAIL", "the choice cannot go on: " + buttonsIn(dialog));
    };
    f.scenario.pages["DPCPrintOverprintChartPage"] = printThenNext("Print overprint chart");
    f.scenario.pages["SelectProfileNamePage"] = [](PageContext& c) {
        if (c.ticks == 2)
            for (QLineEdit* edit : c.page->findChildren<QLineEdit*>())
                if (edit->isVisible() && edit->isEnabled()) {
                    edit->setText("Demo Matte Calibrated");
                    break;
                }
        if (c.ticks > 3 && c.next())
            c.done = true;
    };
    f.scenario.pages["DPCSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.finish())
            c.done = true;
    };
    return f;
}

LibraryFlow refineSpotColoursFlow()
{
    LibraryFlow f;
    f.scenario.name = "refine-spot-colours";
    f.section = DigitalPressesSection;
    f.object = "Demo Gloss - Demo Press (demo-press-server)";
    f.start = [](WindowController* w) { triggerLater(w, ActionId::RefineSpotColors); };
    // A spot colour the press prints and one far outside its gamut.
    f.scenario.pages["RSCSelectSpotColorsPage"] = [](PageContext& c) {
        if (c.ticks == 2)
            c.clickToolButton("PlusMinusButton", 0);
        else if (c.ticks > 5 && c.texts().contains("Neon Green") && c.next())
            c.done = true;
    };
    f.scenario.dialogs["ColorObjectsSelectorDialog"] = [](QWidget* d) {
        chooseInks(d, "Designer Colours", {"Dusty Rose", "Neon Green"});
    };
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        // One automatic cycle, then the wizard's finish.
        if (c.visit > 1) {
            if (c.ticks > 3)
                c.done = c.click("Finish");
            return;
        }
        if (c.ticks == 2 && !c.click("Automatically, by measuring test chart iterations"))
            report("FAIL", "no automatic method: " + buttonsIn(c.page));
        else if (c.ticks > 4 && c.next())
            c.done = true;
    };
    f.scenario.answerBox = [](QMessageBox* box) {
        return box->text().contains("save a report") ? QString("No") : QString();
    };
    f.scenario.pages["RSCSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.finish())
            c.done = true;
    };
    f.scenario.pages["RSCPrintTargetPage"] = printThenNext("Print test chart");
    f.scenario.pages["RSCIterationResultPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.next())
            c.done = true;
    };
    return f;
}

LibraryFlow layoutsMeasureFlow(const QString& chart)
{
    LibraryFlow f;
    f.scenario.name = "layouts-measure";
    f.section = LayoutsSection;
    f.object = chart;
    f.start = [](WindowController* w) { triggerLater(w, ActionId::MeasureOverprintChart); };
    f.scenario.pages["MWChooseLayoutPage"] = [](PageContext& c) {
        if (c.ticks == 2)
            report("CHOSEN", textsIn(c.page));
        if (c.ticks > 4 && c.next())
            c.done = true;
    };
    // The measurements are saved as a file, then the wizard is finished.
    f.scenario.pages["MWSaveDataPage"] = [](PageContext& c) {
        static bool asked = false;
        if (c.ticks == 1)
            asked = false;
        if (!asked) {
            asked = c.ticks > 2 && c.click("Save Measurements...");
            if (c.ticks > 40 && !asked) {
                report("FAIL", "no save button: " + buttonsIn(c.page));
                c.done = true;
            }
            return;
        }
        if (c.ticks > 6 && c.finish())
            c.done = true;
    };
    f.scenario.dialogs["QFileDialog"] = [chart](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return;
        const QString folder = QDir::homePath() + "/measured";
        QDir().mkpath(folder);
        report("FILE-DIALOG", dialog->windowTitle());
        // The dialog lists its folder in the background: it is answered on
        // every tick until it takes the name.
        if (QDir(dialog->directory()).canonicalPath() != QDir(folder).canonicalPath())
            dialog->setDirectory(folder);
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible())
                edit->setText(chart + ".txt");
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
    return f;
}

void installLibraryFlow(const LibraryFlow& flow)
{
    g_flow = flow;
    installDriver(g_flow.scenario);
    qAddPreRoutine(&startFlow);
}

} // namespace e2e
