#include "tests/e2e/LibraryFlowScenarios.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Models/ColorObjectModel.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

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

std::function<void(QWidget*, const QString&)>& screenReader()
{
    static std::function<void(QWidget*, const QString&)> reader;
    return reader;
}

} // namespace

void setScreenReader(std::function<void(QWidget*, const QString&)> reader) { screenReader() = std::move(reader); }

void readScreen(QWidget* window, const QString& name)
{
    if (screenReader())
        screenReader()(window, name);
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

LibraryFlow refineSpotColoursOnDemoGloss(const std::string& name, const QStringList& inks)
{
    LibraryFlow f;
    f.scenario.name = name;
    f.section = DigitalPressesSection;
    f.object = "Demo Gloss - Demo Press (demo-press-server)";
    f.start = [](WindowController* w) { triggerLater(w, ActionId::RefineSpotColors); };
    f.scenario.pages["RSCSelectSpotColorsPage"] = [inks](PageContext& c) {
        if (c.ticks == 2)
            c.clickToolButton("PlusMinusButton", 0);
        else if (c.ticks > 5 && c.texts().contains(inks.last()) && c.next())
            c.done = true;
    };
    f.scenario.dialogs["ColorObjectsSelectorDialog"] = [inks](QWidget* d) { chooseInks(d, "Designer Colours", inks); };
    return f;
}

LibraryFlow refineSpotColoursFlow()
{
    // A spot colour the press prints and one far outside its gamut.
    LibraryFlow f = refineSpotColoursOnDemoGloss("refine-spot-colours", {"Dusty Rose", "Neon Green"});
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

namespace {

// Where the layouts' measure wizard saves its measurements.
QString measuredFolder() { return QDir::homePath() + "/measured"; }

} // namespace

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
    // The measurements are saved as a file, then the wizard is finished once
    // the file is there.
    f.scenario.pages["MWSaveDataPage"] = [chart](PageContext& c) {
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
        if (QFileInfo(measuredFolder() + "/" + chart + ".txt").size() > 0 && c.finish())
            c.done = true;
    };
    f.scenario.dialogs["QFileDialog"] = [chart](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return;
        const QString folder = measuredFolder();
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

// ---- Refining a spot colour by hand -------------------------------------------------

namespace {

// The demo press, its gloss configuration, and the spot colour refined: the
// ink book's Lab of "Dusty Rose".
constexpr const char* kManualPress = "DEMO-PRESS";
constexpr const char* kManualInk = "Dusty Rose";
constexpr std::array<double, 3> kManualTarget = {75.0, 8.0, 0.0};
// The variation the user prints beside the swatch, per channel, in percent.
constexpr double kManualStep = 4.0;

double colourDifference(const printworld::Lab& a, const std::array<double, 3>& b)
{
    return std::sqrt((a.L - b[0]) * (a.L - b[0]) + (a.a - b[1]) * (a.a - b[1]) + (a.b - b[2]) * (a.b - b[2]));
}

// The cells of a conversion list: the row of the spot colour's values of
// the kind (its row on the method page, where kind is empty; the row of
// "Previous values" or "New values" in the table of the manual page) and
// the columns of its channels ("% C", ...).
struct ConversionCells
{
    QAbstractItemView* view = nullptr;
    int row = -1;
    std::vector<int> channels;
    QStringList inks;

    explicit operator bool() const { return view && row >= 0 && !channels.empty(); }
    std::vector<double> values() const
    {
        std::vector<double> v;
        // The cells show the user's number form ("26,3").
        for (int column : channels)
            v.push_back(QLocale().toDouble(view->model()->index(row, column).data(Qt::DisplayRole).toString()));
        return v;
    }
};

ConversionCells conversionCells(QWidget* page, const char* viewName, const QString& ink, const QString& kind)
{
    ConversionCells cells;
    for (auto* view : page->findChildren<QAbstractItemView*>(QLatin1String(viewName)))
        if (view->isVisible() && view->model())
            cells.view = view;
    if (!cells.view)
        return cells;
    QAbstractItemModel* model = cells.view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.startsWith("% ")) {
            cells.channels.push_back(column);
            cells.inks << title.mid(2);
        }
    }
    for (int row = 0; row < model->rowCount() && cells.row < 0; ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data(Qt::DisplayRole).toString() == (kind.isEmpty() ? ink : kind))
                cells.row = row;
    return cells;
}

QString valuesText(const std::vector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 1);
    return parts.join(' ');
}

// What the user does between cycles: prints a swatch of the values on the
// press with one variation per channel, measures the sheet, and works out
// from the measured variations how far to move each channel, half of the
// way at a time. The difference the swatch measured is reported.
std::vector<double> measureAndCorrect(int cycle, const QStringList& inks, const std::vector<double>& values)
{
    printworld::World world;
    printworld::ChartTable chart;
    chart.id = "manual-swatch-" + std::to_string(cycle) + "-" + printworld::newChartId();
    for (const QString& ink : inks)
        chart.inks.push_back(ink.toStdString());
    chart.samples.push_back("swatch");
    chart.values.push_back(values);
    std::vector<double> steps;
    for (std::size_t c = 0; c < values.size(); ++c) {
        std::vector<double> varied = values;
        steps.push_back(values[c] + kManualStep <= 100.0 ? kManualStep : -kManualStep);
        varied[c] += steps.back();
        chart.samples.push_back("variation " + std::to_string(c));
        chart.values.push_back(varied);
    }
    std::string error;
    const auto sheet = printworld::printChart(world, kManualPress, chart, &error);
    if (!sheet) {
        report("FAIL", QString::fromStdString("the swatch did not print: " + error));
        return values;
    }
    const printworld::Lab swatch = world.measure(*sheet, "swatch");
    report("MANUAL-MEASURED", QString("cycle %1 inks %7 values %2 Lab %3 %4 %5 difference %6")
                                  .arg(cycle)
                                  .arg(valuesText(values))
                                  .arg(swatch.L, 0, 'f', 2)
                                  .arg(swatch.a, 0, 'f', 2)
                                  .arg(swatch.b, 0, 'f', 2)
                                  .arg(colourDifference(swatch, kManualTarget), 0, 'f', 2)
                                  .arg(inks.join(',')));
    // J (3 x n) from the variations; the smallest move d with J d = half
    // the way to the target: d = J^T (J J^T)^-1 r.
    const std::size_t n = values.size();
    std::vector<std::array<double, 3>> j(n);
    for (std::size_t c = 0; c < n; ++c) {
        const printworld::Lab v = world.measure(*sheet, "variation " + std::to_string(c));
        j[c] = {(v.L - swatch.L) / steps[c], (v.a - swatch.a) / steps[c], (v.b - swatch.b) / steps[c]};
    }
    const std::array<double, 3> r = {0.5 * (kManualTarget[0] - swatch.L), 0.5 * (kManualTarget[1] - swatch.a),
                                     0.5 * (kManualTarget[2] - swatch.b)};
    double m[3][3] = {};
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            for (std::size_t c = 0; c < n; ++c)
                m[p][q] += j[c][std::size_t(p)] * j[c][std::size_t(q)];
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-12)
        return values;
    double inv[3][3];
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
            const int p1 = (q + 1) % 3, p2 = (q + 2) % 3, q1 = (p + 1) % 3, q2 = (p + 2) % 3;
            inv[p][q] = (m[p1][q1] * m[p2][q2] - m[p1][q2] * m[p2][q1]) / det;
        }
    std::array<double, 3> y = {};
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            y[std::size_t(p)] += inv[p][q] * r[std::size_t(q)];
    std::vector<double> corrected = values;
    for (std::size_t c = 0; c < n; ++c) {
        const double move = j[c][0] * y[0] + j[c][1] * y[1] + j[c][2] * y[2];
        // As the table takes them: tenths of a percent, 0 to 100.
        corrected[c] = std::round(std::clamp(values[c] + move, 0.0, 100.0) * 10.0) / 10.0;
    }
    return corrected;
}

// Types the text into the editor key by key, as a keyboard gives it.
void typeText(QWidget* editor, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &release);
    }
}

// Types the values into the cells of the row, one cell after the other, as
// a user does: the cell's editor opens at the value the cell shows, takes
// the value typed in the user's number form, and closes.
bool typeValues(const ConversionCells& cells, const std::vector<double>& values)
{
    for (std::size_t c = 0; c < cells.channels.size() && c < values.size(); ++c) {
        const QModelIndex index = cells.view->model()->index(cells.row, cells.channels[c]);
        cells.view->setCurrentIndex(index);
        cells.view->edit(index);
        QDoubleSpinBox* editor = nullptr;
        for (auto* box : cells.view->viewport()->findChildren<QDoubleSpinBox*>())
            if (box->isVisible())
                editor = box;
        if (!editor)
            return false;
        const QString shown = index.data(Qt::DisplayRole).toString();
        if (std::fabs(editor->value() - QLocale().toDouble(shown)) > 1e-9) {
            report("FAIL", "the editor opened at \"" + editor->text() + "\", the cell shows \"" + shown + "\"");
            return false;
        }
        editor->selectAll();
        typeText(editor, QLocale().toString(values[c], 'f', 1));
        cells.view->setCurrentIndex(QModelIndex());
        if (std::fabs(QLocale().toDouble(index.data(Qt::DisplayRole).toString()) - values[c]) > 1e-9) {
            report("FAIL", "typed " + QLocale().toString(values[c], 'f', 1) + ", the cell shows "
                               + index.data(Qt::DisplayRole).toString());
            return false;
        }
    }
    return true;
}

} // namespace

LibraryFlow refineSpotColoursManuallyFlow()
{
    LibraryFlow f = refineSpotColoursOnDemoGloss("refine-spot-colours-manually", {kManualInk});
    // Three manual cycles: the method is chosen once and kept.
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.visit == 1 && c.ticks == 2 && !c.click("Manually"))
            report("FAIL", "no manual method: " + buttonsIn(c.page));
        else if (c.ticks > 4) {
            if (const ConversionCells cells = conversionCells(c.page, "SPOT COLORS LIST VIEW", kManualInk, QString());
                cells)
                report("MANUAL-METHOD-PAGE",
                       QString("visit %1 values %2").arg(c.visit).arg(valuesText(cells.values())));
            if (c.next())
                c.done = true;
        }
    };
    f.scenario.pages["RSCRefineManuallyPage"] = [](PageContext& c) {
        if (c.ticks == 3) {
            // The table shows the previous values once a cycle has changed them.
            const char* table = "SPOT CONVERSION LIST VIEW";
            ConversionCells current = conversionCells(c.page, table, kManualInk, "Previous values");
            if (!current)
                current = conversionCells(c.page, table, kManualInk, "Original values");
            const ConversionCells typed = conversionCells(c.page, table, kManualInk, "New values");
            if (!current || !typed) {
                report("FAIL", "no conversion of " + QString(kManualInk) + ": " + c.texts());
                c.done = true;
                return;
            }
            const std::vector<double> values = measureAndCorrect(c.visit, current.inks, current.values());
            if (!typeValues(typed, values))
                report("FAIL", "the new values cannot be typed: " + c.texts());
            report("MANUAL-TYPED", QString("cycle %1 values %2").arg(c.visit).arg(valuesText(typed.values())));
        }
        // Two cycles go on with Next, the third ends with the page's Finish.
        if (c.ticks > 5)
            c.done = c.visit < 3 ? c.next() : c.click("Finish");
    };
    f.scenario.pages["RSCSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.finish())
            c.done = true;
    };
    return f;
}

// ---- A manual cycle, then an automatic one ------------------------------------------

namespace {

// The magenta the user types for the spot colour in the manual cycle.
constexpr double kTypedMagenta = 30.5;

// The answers to the wizard's questions: the quit saved, the unfinished
// refinement resumed, no report.
QString saveResumeOrNoReport(QMessageBox* box)
{
    for (QAbstractButton* b : box->buttons())
        for (const char* wanted : {"Save and quit", "Resume"})
            if (QString(b->text()).remove('&').compare(wanted, Qt::CaseInsensitive) == 0)
                return QString(wanted);
    return box->text().contains("save a report") ? QString("No") : QString();
}

// The method page of the first two cycles: the manual method, then the
// automatic one with the values the manual cycle gave reported; after that
// the wizard's finish.
void manualThenAutomaticMethods(PageContext& c)
{
    if (c.visit > 2) {
        if (c.ticks > 3)
            c.done = c.click("Finish");
        return;
    }
    if (c.ticks == 2 && !c.click(c.visit == 1 ? "Manually" : "Automatically, by measuring test chart iterations"))
        report("FAIL", "no such method: " + buttonsIn(c.page));
    if (c.ticks <= 4)
        return;
    if (const ConversionCells cells = conversionCells(c.page, "SPOT COLORS LIST VIEW", kManualInk, QString()); cells)
        report("METHOD-PAGE", QString("visit %1 inks %2 values %3")
                                  .arg(c.visit)
                                  .arg(cells.inks.join(','))
                                  .arg(valuesText(cells.values())));
    if (c.next())
        c.done = true;
}

// The manual cycle: the spot colour's magenta set to 30.5, the other values
// as they are.
void typeTheMagenta(PageContext& c)
{
    if (c.ticks == 3) {
        const char* table = "SPOT CONVERSION LIST VIEW";
        ConversionCells current = conversionCells(c.page, table, kManualInk, "Previous values");
        if (!current)
            current = conversionCells(c.page, table, kManualInk, "Original values");
        const ConversionCells typed = conversionCells(c.page, table, kManualInk, "New values");
        const int magenta = int(current.inks.indexOf("M"));
        if (!current || !typed || magenta < 0) {
            report("FAIL", "no conversion of " + QString(kManualInk) + " with magenta: " + c.texts());
            c.done = true;
            return;
        }
        std::vector<double> values = current.values();
        values[std::size_t(magenta)] = kTypedMagenta;
        if (!typeValues(typed, values))
            report("FAIL", "the new values cannot be typed: " + c.texts());
        report("MANUAL-TYPED", QString("inks %1 values %2").arg(typed.inks.join(',')).arg(valuesText(typed.values())));
    }
    if (c.ticks > 5 && c.next())
        c.done = true;
}

} // namespace

// ---- The manual table by keyboard -------------------------------------------------

namespace {

// The visible table of the manual page.
QAbstractItemView* manualTable(QWidget* page)
{
    for (auto* view : page->findChildren<QAbstractItemView*>(QStringLiteral("SPOT CONVERSION LIST VIEW")))
        if (view->isVisible() && view->model())
            return view;
    return nullptr;
}

int rowLabelled(QAbstractItemView* view, const QString& label)
{
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->model()->index(row, 0).data(Qt::DisplayRole).toString() == label)
            return row;
    return -1;
}

// The channel values of the row with the label, wherever the table sorts it.
QString rowText(QAbstractItemView* view, const QString& label)
{
    const int row = rowLabelled(view, label);
    QStringList cells;
    for (int column = 1; column < view->model()->columnCount(); ++column)
        if (view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().startsWith("% "))
            cells << view->model()->index(row, column).data(Qt::DisplayRole).toString();
    return cells.join(' ');
}

QDoubleSpinBox* openCellEditor(QAbstractItemView* view)
{
    for (auto* box : view->viewport()->findChildren<QDoubleSpinBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

// A key as the keyboard gives it: to the widget with the focus.
void press(Qt::Key key)
{
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, key);
}

void clickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex cell = view->model()->index(row, column);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
}

// The text of each tool tip shown while it lives, as the user reads it.
class ToolTipWatcher : public QObject
{
public:
    ToolTipWatcher() { qApp->installEventFilter(this); }
    ~ToolTipWatcher() override { qApp->removeEventFilter(this); }
    QString shown;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->inherits("QTipLabel"))
            if (auto* label = qobject_cast<QLabel*>(object))
                shown = label->text();
        return false;
    }
};

// Each cell of the table reached by a click or by the arrow keys, "28"
// typed key by key, the cell left by Tab or Return: one report a cell with
// the new values after it, the word shown while typing and the page the
// wizard then shows.
void typeIntoEveryCell(PageContext& c)
{
    QAbstractItemView* view = manualTable(c.page);
    if (!view) {
        report("FAIL", "no manual table: " + c.texts());
        return;
    }
    const int newRow = rowLabelled(view, "New values");
    const QString newValues = "New values";
    if (newRow < 0 || rowLabelled(view, "Previous values") < 0) {
        report("FAIL", "the table of a later cycle shows previous and new values: " + c.texts());
        return;
    }
    // The keyboard types into the window the user works in.
    c.wizard->activateWindow();
    QApplication::setActiveWindow(c.wizard);
    report("KEYBOARD-TABLE", QString("rows %1 columns %2 previous %3")
                                 .arg(view->model()->rowCount())
                                 .arg(view->model()->columnCount())
                                 .arg(rowText(view, "Previous values")));
    ToolTipWatcher tips;
    for (const bool byArrows : {false, true})
        for (const bool byReturn : {false, true})
            for (int row = 0; row < view->model()->rowCount(); ++row)
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    if (QDoubleSpinBox* open = openCellEditor(view))
                        QTest::keyClick(open, Qt::Key_Escape);
                    // Each cell starts from the previous values, reset as a user
                    // does, at once.
                    if (QAbstractButton* reset = c.button("Reset to previous values"))
                        QTest::mouseClick(reset, Qt::LeftButton);
                    else
                        report("FAIL", "no reset: " + buttonsIn(c.page));
                    const QString before = rowText(view, newValues);
                    const QString label = view->model()->index(row, 0).data(Qt::DisplayRole).toString();
                    if (byArrows) {
                        clickCell(view, row, 0);
                        for (int k = 1; k <= column; ++k) {
                            if (openCellEditor(view))
                                press(Qt::Key_Escape);
                            press(Qt::Key_Right);
                        }
                    } else {
                        clickCell(view, row, column);
                    }
                    tips.shown.clear();
                    for (const char ch : {'2', '8'})
                        if (QWidget* focus = QApplication::focusWidget())
                            QTest::keyClick(focus, ch);
                    const QString told = tips.shown;
                    press(byReturn ? Qt::Key_Return : Qt::Key_Tab);
                    // Return commits its cell once the key is handled.
                    QCoreApplication::sendPostedEvents();
                    const QString title = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                    report("KEYBOARD-CELL",
                           QString("by %1 then %2 | row %3 | column %4 | before %5 | new %6 | told %7 | page %8")
                               .arg(byArrows ? "arrows" : "click", byReturn ? "Return" : "Tab", label,
                                    title.isEmpty() ? QString::number(column) : title, before, rowText(view, newValues),
                                    told, classNameOf(c.wizard->currentPage())));
                }
    // An emptied cell: cleared key by key, then Tab.
    const int emptiedRow = rowLabelled(view, newValues);
    const QModelIndex first = view->model()->index(emptiedRow, 1);
    clickCell(view, emptiedRow, 1);
    const QString before = rowText(view, newValues);
    tips.shown.clear();
    if (QDoubleSpinBox* box = openCellEditor(view)) {
        QTest::keyClick(box, Qt::Key_End);
        while (!box->text().isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    report("KEYBOARD-EMPTIED",
           QString("before %1 | new %2 | told %3 | cell %4")
               .arg(before, rowText(view, newValues), tips.shown, first.data(Qt::DisplayRole).toString()));
}

} // namespace

LibraryFlow refineSpotColoursByKeyboardFlow()
{
    LibraryFlow f = refineSpotColoursOnDemoGloss("refine-spot-colours-by-keyboard", {kManualInk});
    // Two manual cycles, then the method page's Finish.
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.visit == 1 && c.ticks == 2 && !c.click("Manually"))
            report("FAIL", "no manual method: " + buttonsIn(c.page));
        else if (c.ticks > 4) {
            report("KEYBOARD-METHOD-PAGE",
                   QString("visit %1 finish %2").arg(c.visit).arg(c.button("Finish") ? "shown" : "none"));
            c.done = c.visit < 3 ? c.next() : c.click("Finish");
        }
    };
    f.scenario.pages["RSCRefineManuallyPage"] = [](PageContext& c) {
        // The walk may let the driver tick again meanwhile: that tick waits.
        static bool walking = false;
        if (walking)
            return;
        if (c.ticks == 3) {
            walking = true;
            if (c.visit == 1) {
                // The first cycle changes the magenta, so that the second
                // shows previous values beside the original ones.
                QAbstractItemView* view = manualTable(c.page);
                const ConversionCells typed =
                    conversionCells(c.page, "SPOT CONVERSION LIST VIEW", kManualInk, "New values");
                const int magenta = int(typed.inks.indexOf("M"));
                if (!view || !typed || magenta < 0) {
                    report("FAIL", "no magenta in the table: " + c.texts());
                } else {
                    std::vector<double> values = typed.values();
                    values[std::size_t(magenta)] = kTypedMagenta;
                    if (!typeValues(typed, values))
                        report("FAIL", "the first cycle's values cannot be typed: " + c.texts());
                }
            } else {
                typeIntoEveryCell(c);
            }
            walking = false;
        }
        if (c.ticks > 5)
            c.done = c.next();
    };
    f.scenario.pages["RSCSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.finish())
            c.done = true;
    };
    return f;
}

LibraryFlow refineSpotColoursManuallyThenAutomaticallyFlow()
{
    LibraryFlow f = refineSpotColoursOnDemoGloss("refine-spot-colours-manually-then-automatically", {kManualInk});
    f.scenario.answerBox = saveResumeOrNoReport;
    f.scenario.pages["RSCSelectRefiningMethodPage"] = manualThenAutomaticMethods;
    f.scenario.pages["RSCRefineManuallyPage"] = typeTheMagenta;
    f.scenario.pages["RSCPrintTargetPage"] = printThenNext("Print test chart");
    f.scenario.pages["RSCIterationResultPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.next())
            c.done = true;
    };
    f.scenario.pages["RSCSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.finish())
            c.done = true;
    };
    return f;
}

LibraryFlow refineSpotColoursManuallyThenQuitFlow()
{
    LibraryFlow f = refineSpotColoursManuallyThenAutomaticallyFlow();
    f.scenario.name = "refine-spot-colours-manually-then-quit";
    // The automatic cycle's first page (no colour is out of gamut): quit and
    // continue later.
    f.scenario.pages["RSCChooseNumberOfChartPagesPage"] = [](PageContext& c) {
        if (c.ticks != 4)
            return;
        c.done = c.click("Quit now and continue later");
        if (!c.done)
            report("FAIL", "no way to quit: " + buttonsIn(c.wizard));
    };
    return f;
}

LibraryFlow refineSpotColoursResumedAfterAManualCycleFlow()
{
    LibraryFlow f = refineSpotColoursManuallyThenAutomaticallyFlow();
    f.scenario.name = "refine-spot-colours-resumed-after-a-manual-cycle";
    // The resume replays the cycles done: the method page the user sees is
    // the automatic cycle's end.
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.ticks > 3)
            c.done = c.click("Finish");
    };
    return f;
}

// ---- Refining a spot colour by measuring a printed sample ----------------------------

namespace {

// The Lab the summary page shows of the sample measured this cycle, as its
// labels read (one decimal); empty when the page shows no sample.
std::vector<double> shownSampleLab(QWidget* page)
{
    std::vector<double> lab;
    for (const char* channel : {" L VALUE", " A VALUE", " B VALUE"}) {
        auto* label = page->findChild<QLabel*>(QStringLiteral("SAMPLE LAB VALUES") + QLatin1String(channel));
        bool ok = false;
        const double v = label && label->isVisible() ? label->text().toDouble(&ok) : 0.0;
        if (!ok)
            return {};
        lab.push_back(v);
    }
    return lab;
}

} // namespace

LibraryFlow refineSpotColoursBySampleFlow()
{
    LibraryFlow f = refineSpotColoursOnDemoGloss("refine-spot-colours-by-sample", {kManualInk});
    // The method is chosen once and kept; each Next measures the sample.
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.visit == 1 && c.ticks == 2 && !c.click("Automatically, by measuring a printed sample"))
            report("FAIL", "no measure-sample method: " + buttonsIn(c.page));
        else if (c.ticks > 4 && c.next())
            c.done = true;
    };
    // The user measures the sample with the simulated instrument: it reads
    // what the press printed of the spot colour's current values.
    f.scenario.dialogs["MeasureSampleDialog"] = [](QWidget* dialog) {
        // Each cycle's dialog may take the place of the one before in memory:
        // a guarded pointer tells them apart.
        static QPointer<QWidget> seen;
        static int ticks = 0;
        if (dialog != seen) {
            seen = dialog;
            ticks = 0;
        }
        ++ticks;
        if (ticks == 2) {
            report("SAMPLE-DIALOG", textsIn(dialog));
            if (!clickButtonIn(dialog, "Simulate measurement"))
                report("FAIL", "the sample cannot be measured: " + buttonsIn(dialog));
        }
        if (ticks == 40) {
            report("FAIL", "the sample dialog stayed open: " + textsIn(dialog));
            clickButtonIn(dialog, "Cancel");
        }
    };
    // Each cycle's summary: the sample measured and the values it printed,
    // then another cycle, and Finish on the third.
    f.scenario.pages["RSCMeasureSampleSummaryPage"] = [](PageContext& c) {
        if (c.ticks == 3) {
            const char* table = "SPOT CONVERSIONS LIST VIEW";
            ConversionCells printed = conversionCells(c.page, table, kManualInk, "Previous values");
            if (!printed)
                printed = conversionCells(c.page, table, kManualInk, "Original values");
            const ConversionCells refined = conversionCells(c.page, table, kManualInk, "New values");
            const std::vector<double> lab = shownSampleLab(c.page);
            if (!printed || !refined || lab.size() != 3) {
                report("FAIL", "no sample of " + QString(kManualInk) + ": " + c.texts());
                c.done = true;
                return;
            }
            const printworld::Lab sample{lab[0], lab[1], lab[2]};
            report("SAMPLE-MEASURED", QString("cycle %1 inks %8 printed %2 Lab %3 %4 %5 difference %6 refined %7")
                                          .arg(c.visit)
                                          .arg(valuesText(printed.values()))
                                          .arg(lab[0], 0, 'f', 1)
                                          .arg(lab[1], 0, 'f', 1)
                                          .arg(lab[2], 0, 'f', 1)
                                          .arg(colourDifference(sample, kManualTarget), 0, 'f', 2)
                                          .arg(valuesText(refined.values()))
                                          .arg(printed.inks.join(',')));
        }
        if (c.ticks > 5)
            c.done = c.visit < 3 ? c.next() : c.click("Finish");
    };
    f.scenario.pages["RSCSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.finish())
            c.done = true;
    };
    return f;
}

void installLibraryFlow(const LibraryFlow& flow)
{
    g_flow = flow;
    installDriver(g_flow.scenario);
    qAddPreRoutine(&startFlow);
}

namespace {

// True when a visible, enabled button under root has the text.
bool clickableButton(QWidget* root, const QString& text)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->text().remove('&') == text)
            return true;
    return false;
}

// The folder a flow's saved files go to, under the run's home.
QString exportFolder() { return QDir::homePath() + "/exported"; }

// What a user does to print a chart on a demo proofer: the chart file is
// copied into the printer's hot folder on the proof server (under a hidden
// name, then renamed, so the server takes it whole). The chart's identity in
// the print world, as the instrument names it.
QString printSectionChart(const QString& chartFile, const QString& printer)
{
    QFile file(chartFile);
    if (!file.open(QIODevice::ReadOnly)) {
        report("FAIL", "no section chart " + chartFile);
        return QString();
    }
    const QByteArray text = file.readAll();
    const QString hot = QDir::homePath() + "/proofserver/hotfolder/" + printer;
    const QString name = QFileInfo(chartFile).fileName();
    QDir().mkpath(hot);
    QFile copy(hot + "/." + name);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size())
        report("FAIL", "the chart cannot be put into the hot folder " + hot);
    copy.close();
    QFile::rename(hot + "/." + name, hot + "/" + name);
    const QString id =
        QString::fromStdString(printworld::chartId(text.toStdString(), QFileInfo(chartFile).filePath().toStdString()));
    report("PRINT", name + " to " + printer + " as " + id);
    return id;
}

// Opens the demo's extended-gamut profile from the Profiles section and its
// sections from the profile viewer, then measures the section's chart with
// the section's measuring wizard. Only the CMYK section goes on to be
// processed.
LibraryFlow measureSection(const SectionToMeasure& what, const SectionsPageSteps& then)
{
    const bool cmyk = what.row == 0;
    static SectionToMeasure section;
    section = what;
    LibraryFlow f;
    f.scenario.name = cmyk ? "section-measuring" : "section-measuring-" + what.name.toLower().toStdString();
    f.section = ProfilesSection;
    f.object = "Demo Extended Gamut";
    static int step = 0;
    f.running = [] { return step > 0 && step < 100; };
    // The user picks an existing chart: no one asked for the chart dialog of
    // the page's "new chart" entry, so its showing up is a failure.
    f.scenario.dialogs["CreateOverprintChartDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        if (++ticks == 2) {
            report("FAIL", "the new-chart dialog opened unasked");
            clickButtonIn(dialog, "Cancel");
        }
    };
    // Before the chart is chosen the user prints it: the section's chart
    // file goes into the hot folder of the section's proofer on the proof
    // server, and the sheet comes out.
    f.scenario.pages["MWChooseLayoutPage"] = [](PageContext& c) {
        static QString chart;
        if (c.ticks == 1) {
            chart = printSectionChart(QDir::homePath() + "/cms/layouts/Octavane Layout (legacy).it8", section.printer);
            return;
        }
        static int printedAt = 0;
        if (!printedAt) {
            printworld::World world;
            if (const auto sheet = world.latestSheet(chart.toStdString())) {
                printedAt = c.ticks;
                report("SHEET", QString("%1 on %2, %3 patches")
                                    .arg(chart, QString::fromStdString(sheet->device))
                                    .arg(sheet->samples.size()));
            } else if (c.ticks > 300) {
                report("FAIL", "the section chart did not print");
                printedAt = c.ticks;
            }
            return;
        }
        if (c.ticks == printedAt + 2) {
            bool chosen = false;
            for (QComboBox* box : c.page->findChildren<QComboBox*>())
                if (const int index = box->findText("Octavane Layout (legacy)"); index >= 0 && box->isVisible()) {
                    box->setCurrentIndex(index);
                    chosen = true;
                }
            if (!chosen)
                report("FAIL", "no section layout to choose: " + c.texts());
        }
        if (c.ticks > printedAt + 4 && c.next())
            c.done = true;
    };
    // The program's end leaves the sections: the changed profile is saved.
    f.scenario.answerBox = [](QMessageBox* box) {
        return box->text().contains("has been modified") || box->text().contains("has not been saved yet")
                   ? QString("Save")
                   : QString();
    };
    f.scenario.dialogs["OctavaneRenameDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        if (++ticks == 2)
            report("RENAME", textsIn(dialog) + " / " + buttonsIn(dialog));
        if (ticks == 3)
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                if (edit->isVisible() && edit->text().isEmpty())
                    edit->setText("Demo Octavane");
        if (ticks == 4 && !clickButtonIn(dialog, "Save")) {
            report("FAIL", "the profile cannot be named: " + buttonsIn(dialog));
            // Left open, the dialog would keep the program from ending.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    };
    // The summary saves the measurements to a file, then finishes.
    f.scenario.pages["MWSaveDataPage"] = [](PageContext& c) {
        if (c.ticks == 2)
            report("SUMMARY-BUTTONS", buttonsIn(c.page));
        if (c.ticks == 3 && !c.click("Save Measurements..."))
            report("FAIL", "the measurements cannot be saved: " + buttonsIn(c.page));
        if (c.ticks > 8 && QFileInfo::exists(exportFolder() + "/" + section.name.toUpper() + " MEASURED.txt")
            && c.finish())
            c.done = true;
    };
    // The save dialog takes the name in the run's export folder.
    f.scenario.dialogs["QFileDialog"] = [](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return;
        QDir().mkpath(exportFolder());
        if (QDir(dialog->directory()).canonicalPath() != QDir(exportFolder()).canonicalPath())
            dialog->setDirectory(exportFolder());
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible())
                edit->setText(section.name.toUpper() + " MEASURED.txt");
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
    // The larger preview and the ink-set dialog are read and left as they are.
    for (const char* dialog : {"FullPreviewDialog", "NewOctavaneProfileDialog"})
        f.scenario.dialogs[dialog] = [](QWidget* dialog) {
            static std::map<QWidget*, int> ticks;
            if (++ticks[dialog] == 3) {
                report("LOOKED-AT", classNameOf(dialog) + " \"" + dialog->windowTitle() + "\" " + textsIn(dialog));
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        };
    // The section wizard's steps: Next on each, Finish on the last.
    for (const char* page : {"OvInspectSectionPage", "OvSmoothPage", "OvSynchronizePage"})
        f.scenario.pages[page] = [](PageContext& c) {
            if (c.ticks > 4 && (c.next() || c.finish()))
                c.done = true;
        };
    f.start = [then, cmyk](WindowController* w) {
        step = 1;
        triggerLater(w, ActionId::Open);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper, then, cmyk] {
            static int ticks = 0;
            ++ticks;
            if (QApplication::activeModalWidget())
                return;
            QWidget* main = w->mainWindow();
            // The viewer of a profile not set up yet offers its sections.
            if (step == 1) {
                static bool read = false;
                if (!read && clickableButton(main, "Open Sections")) {
                    read = true;
                    readScreen(main, "profile-viewer");
                }
                if (clickButtonIn(main, "Open Sections"))
                    step = 2;
                else if (ticks > 100) {
                    report("FAIL", "the profile's sections cannot be opened: " + textsIn(main));
                    step = 100;
                    stepper->stop();
                }
                return;
            }
            QAbstractItemView* sections = main->findChild<QAbstractItemView*>("SectionsList");
            if (step == 2 && ticks > 150) {
                report("FAIL", "no sections shown: " + textsIn(main));
                step = 100;
                stepper->stop();
                return;
            }
            if (step == 2) {
                if (!sections || !sections->isVisible())
                    return;
                QWidget* widget = sections->parentWidget();
                report("SECTIONS", textsIn(widget));
                readScreen(main, "sections");
                const QModelIndex first = sections->model()->index(section.row, 0);
                sections->setCurrentIndex(first);
                sections->selectionModel()->select(first,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                step = 3;
            } else if (step == 3) {
                QWidget* widget = sections->parentWidget();
                report("SECTION-SELECTED", buttonsIn(widget));
                step = 4;
                QMetaObject::invokeMethod(
                    widget, [widget] { clickButtonIn(widget, "Measure Chart..."); }, Qt::QueuedConnection);
            } else if (step >= 4 && step < 10) {
                ++step;
            } else if (step == 10) {
                QWidget* widget = sections->parentWidget();
                report("SECTIONS-AFTER", textsIn(widget));
                // Warnings show as tool tips of the lists' rows.
                for (const char* list : {"SectionsList", "DataSetList"})
                    if (auto* view = widget->findChild<QAbstractItemView*>(list))
                        for (int r = 0; r < view->model()->rowCount(); ++r)
                            for (int c = 0; c < view->model()->columnCount(); ++c)
                                if (const QString tip = view->model()->index(r, c).data(Qt::ToolTipRole).toString();
                                    !tip.isEmpty())
                                    report("TIP", QString("%1 %2 %3: %4").arg(list).arg(r).arg(c).arg(tip));
                readScreen(main, "sections-measured");
                if (!cmyk) {
                    step = 100;
                    stepper->stop();
                    return;
                }
                // The larger preview of the new data set, then the ink set
                // and desired curves, each looked at and left.
                step = 11;
                if (auto* link = widget->findChild<QLabel*>("FullPreview"); link && link->isEnabled())
                    QMetaObject::invokeMethod(
                        link, [link] { Q_EMIT link->linkActivated(QStringLiteral("FullPreview")); },
                        Qt::QueuedConnection);
                else
                    report("NO-PREVIEW", "no data set to look at");
            } else if (step == 14) {
                QWidget* widget = sections->parentWidget();
                step = 15;
                if (auto* link = widget->findChild<QLabel*>("InkSetDialog"))
                    QMetaObject::invokeMethod(
                        link, [link] { Q_EMIT link->linkActivated(QStringLiteral("InkSetDialog")); },
                        Qt::QueuedConnection);
                else
                    report("FAIL", "no ink set link: " + textsIn(widget));
            } else if (step == 18) {
                // The measured section is processed in the section wizard.
                QWidget* widget = sections->parentWidget();
                step = 19;
                QMetaObject::invokeMethod(
                    widget, [widget] { clickButtonIn(widget, "Process section..."); }, Qt::QueuedConnection);
            } else if ((step >= 11 && step < 14) || (step >= 15 && step < 18) || (step >= 19 && step < 23)) {
                ++step;
            } else if (step == 23) {
                QWidget* widget = sections->parentWidget();
                report("SECTIONS-PROCESSED", textsIn(widget));
                readScreen(main, "sections-processed");
                step = then ? 24 : 100;
                if (!then)
                    stepper->stop();
            } else if (step == 24 && then(main, sections->parentWidget())) {
                step = 100;
                stepper->stop();
            }
        });
        stepper->start(100);
    };
    return f;
}

} // namespace

LibraryFlow sectionMeasuringFlow(const SectionsPageSteps& then) { return measureSection(SectionToMeasure(), then); }

LibraryFlow sectionMeasuringFlow(const SectionToMeasure& section) { return measureSection(section, {}); }

} // namespace e2e
