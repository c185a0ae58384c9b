// The main window on the demo world driven by keyboard alone, as a user
// without a mouse works it: the navigator takes its own arrow keys and
// shows its titles and rows whole, Tab reaches every command of the
// section's tool band, and press calibration and refine spot colours start
// from the tool band and from the list's context menu (the Menu key and
// Shift+F10). The program runs in a child process of this executable; every
// key goes to the widget with the focus.
#include "Controller/Application.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectModel.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "Widgets/Labels.h"
#include "Widgets/SourceListView.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/KeyboardWalk.h"
#include "tests/e2e/WizardDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWizard>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr const char* kRunOption = "--keyboard-run";
constexpr const char* kProofServerUser = "e2e-keyboard";
constexpr const char* kProofServerDigest = "33445566778899aabbccddeeff001122";
constexpr int kChildLimitMs = 300000;

constexpr const char* kMatte = "Demo Matte - Demo Press (demo-press-server)";
constexpr const char* kGloss = "Demo Gloss - Demo Press (demo-press-server)";

// ---- Inside the program -----------------------------------------------------------

// A key pressed on the widget with the focus, once the event loop runs
// again: what the key opens (a dialog, a menu) runs its own loop, and the
// steps below and the driver go on answering it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTimer::singleShot(0, [key, modifiers] {
        QWidget* focus = QApplication::focusWidget();
        if (QWidget* popup = QApplication::activePopupWidget())
            focus = popup;
        if (!focus)
            focus = QApplication::activeModalWidget();
        if (!focus) {
            e2e::report("FAIL", "no widget has the focus for a key");
            return;
        }
        QTest::keyClick(focus, key, modifiers);
    });
}

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? e2e::keyboardNameOf(focus) : QStringLiteral("none");
}

// The source lists of the navigator: the library's, the devices' and the
// enterprise servers'.
std::vector<SourceListView*> navigatorLists(QWidget* main)
{
    std::vector<SourceListView*> lists;
    for (QWidget* w : main->findChildren<QWidget*>())
        if (auto* list = dynamic_cast<SourceListView*>(w))
            lists.push_back(list);
    return lists;
}

// The navigator list whose rows have the focus; null when none has it.
SourceListView* focusedNavigatorList(QWidget* main)
{
    for (SourceListView* list : navigatorLists(main))
        if (list->itemView()->hasFocus())
            return list;
    return nullptr;
}

QString selectedRowText(SourceListView* list)
{
    const QModelIndexList rows = list->itemView()->selectionModel()->selectedRows(1);
    return rows.size() == 1 ? rows.front().data().toString() : QStringLiteral("(none)");
}

// The row the focus frame is on, where the arrow keys go from.
QString currentRowText(SourceListView* list)
{
    const QModelIndex current = list->itemView()->currentIndex();
    return current.isValid() ? current.siblingAtColumn(1).data().toString() : QStringLiteral("(none)");
}

// Every navigator list's selected row: "title | row" for each list with one.
QStringList selectedNavigatorRows(QWidget* main)
{
    QStringList rows;
    for (SourceListView* list : navigatorLists(main))
        if (list->isVisible() && selectedRowText(list) != "(none)")
            rows << list->titleLabel()->text() + " | " + selectedRowText(list);
    return rows;
}

// Each title and row of the navigator that is not shown whole in the
// navigator's scroll area: cut, or moved out of its left or right edge.
QStringList cutNavigatorTexts(QWidget* main)
{
    QStringList cut;
    auto* scroll = main->findChild<QScrollArea*>(QStringLiteral("NAVIGATOR SCROLL AREA"));
    if (!scroll)
        return {"no navigator scroll area"};
    QWidget* shown = scroll->viewport();
    const auto outside = [shown](QWidget* w, const QRect& local) {
        const QRect r(w->mapTo(shown, local.topLeft()), local.size());
        return r.left() < 0 || r.right() >= shown->width();
    };
    for (SourceListView* list : navigatorLists(main)) {
        if (!list->isVisible())
            continue;
        if (ToolLabel* title = list->titleLabel(); title && title->isVisible()) {
            const int needed = title->fontMetrics().horizontalAdvance(title->text());
            const QRect text(title->contentsRect().topLeft(), QSize(needed, title->height()));
            if (title->contentsRect().width() < needed || outside(title, text))
                cut << QStringLiteral("title \"%1\" (%2 of %3 pixels at %4)")
                           .arg(title->text())
                           .arg(title->contentsRect().width())
                           .arg(needed)
                           .arg(title->mapTo(shown, QPoint()).x());
        }
        QAbstractItemView* rows = list->itemView();
        if (!rows->isVisible())
            continue;
        for (int row = 0; row < rows->model()->rowCount(); ++row) {
            const QModelIndex index = rows->model()->index(row, 1);
            const QString text = index.data().toString();
            const QRect rect = rows->visualRect(index);
            const int needed = rows->fontMetrics().horizontalAdvance(text);
            if (rect.width() < needed || outside(rows->viewport(), rect))
                cut << QStringLiteral("row \"%1\" (%2 of %3 pixels at %4)")
                           .arg(text)
                           .arg(rect.width())
                           .arg(needed)
                           .arg(rows->viewport()->mapTo(shown, rect.topLeft()).x());
        }
    }
    return cut;
}

// The selected navigator row, and whether the navigator's scroll area
// shows it whole.
QString selectedRowInSight(QWidget* main)
{
    auto* scroll = main->findChild<QScrollArea*>(QStringLiteral("NAVIGATOR SCROLL AREA"));
    if (!scroll)
        return "no navigator scroll area";
    for (SourceListView* list : navigatorLists(main)) {
        QAbstractItemView* rows = list->itemView();
        if (!list->isVisible() || !rows->isVisible())
            continue;
        const QModelIndexList selected = rows->selectionModel()->selectedRows(1);
        if (selected.isEmpty())
            continue;
        const QRect rect = rows->visualRect(selected.front());
        const QRect shown(rows->viewport()->mapTo(scroll->viewport(), rect.topLeft()), rect.size());
        const bool inSight = scroll->viewport()->rect().contains(shown);
        return selected.front().data().toString()
               + (inSight ? QStringLiteral(" in sight")
                          : QStringLiteral(" out of sight (%1 to %2 of %3 pixels)")
                                .arg(shown.top())
                                .arg(shown.bottom())
                                .arg(scroll->viewport()->height()));
    }
    return "no row selected";
}

QString objectOfCurrentRow(ExplorerController* explorer)
{
    QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
    if (!view)
        return {};
    const auto object = explorer->colorObjectAt(view->currentIndex());
    return object ? QString::fromStdString(object->name()) : QString();
}

// A button of the section's tool band, below the context area's tool area.
bool inToolBand(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (QString::fromLatin1(p->metaObject()->className()) == QLatin1String("ContextToolArea"))
            return true;
    return false;
}

QStringList toolBandButtons(QWidget* main)
{
    QStringList names;
    for (QToolButton* b : main->findChildren<QToolButton*>())
        if (b->isVisible() && b->isEnabled() && inToolBand(b) && !b->text().isEmpty())
            names << e2e::keyboardNameOf(b);
    return names;
}

QStringList menuEntries(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            entries << action->text().remove('&') + (action->isEnabled() ? "" : " (disabled)");
    return entries;
}

// The keyboard user's steps, one a tick, each waiting for the state it needs.
class Steps
{
public:
    void tick();

private:
    // Presses Tab (or Shift+Tab) until reached answers true; fails after
    // a round of the window.
    bool tabUntil(const std::function<bool(QWidget*)>& reached, bool backwards, const char* what);
    // Presses Down (or Up) in the explorer's list until its current row is
    // the object's.
    bool arrowTo(ExplorerController* explorer, const QString& object);

    int m_step = 0;
    int m_ticks = 0;
    int m_tries = 0;
    WindowController* m_window = nullptr;
    QWidget* m_main = nullptr;
    ExplorerController* m_presses = nullptr;
};

bool Steps::tabUntil(const std::function<bool(QWidget*)>& reached, bool backwards, const char* what)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && reached(focus)) {
        m_tries = 0;
        return true;
    }
    if (++m_tries > 60) {
        e2e::report("FAIL", QString("Tab never reaches %1; the focus is on %2").arg(what, focusName()));
        m_step = 1000;
        return false;
    }
    press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return false;
}

bool Steps::arrowTo(ExplorerController* explorer, const QString& object)
{
    if (objectOfCurrentRow(explorer) == object) {
        m_tries = 0;
        return true;
    }
    if (++m_tries > 40) {
        e2e::report("FAIL",
                    "the arrow keys never reach " + object + "; the current row is " + objectOfCurrentRow(explorer));
        m_step = 1000;
        return false;
    }
    press(m_tries > 20 ? Qt::Key_Up : Qt::Key_Down);
    return false;
}

void Steps::tick()
{
    if (!m_window) {
        Application* app = Application::instance();
        if (!app || app->windowCount() == 0)
            return;
        m_window = app->window(0);
        m_main = m_window ? m_window->mainWindow() : nullptr;
        m_presses = m_window && m_window->libraryController()
                        ? m_window->libraryController()->sectionExplorer(DigitalPressesSection)
                        : nullptr;
        if (!m_main || !m_presses) {
            m_window = nullptr;
            return;
        }
    }
    if (m_step >= 1000) {
        // Done, or a step failed: the program ends.
        if (m_step == 1000) {
            m_step = 1001;
            Application::instance()->closeAllMainWindows();
        }
        return;
    }
    // A menu, a dialog or a wizard is answered by its own steps below.
    const bool modal = QApplication::activeModalWidget() != nullptr;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if ((modal || menu) && m_step != 41 && m_step != 61 && m_step != 62)
        return;
    // A dialog closed: the window manager gives the main window back its
    // activation, and Qt its focus; the offscreen platform leaves it to us.
    if (!modal && !menu && !QApplication::activeWindow()) {
        m_main->activateWindow();
        return;
    }
    ++m_ticks;
    switch (m_step) {
    case 0:
        // The window is up, active, and has settled, at the size it has
        // on a 1024 x 640 screen under a title bar.
        if (m_ticks == 1)
            m_main->resize(1024, 600);
        if (!m_main->isActiveWindow() || m_ticks < 15)
            return;
        e2e::report("NAV-SELECTED", selectedNavigatorRows(m_main).join(", "));
        if (SourceListView* list = focusedNavigatorList(m_main))
            e2e::report("NAV-START", list->titleLabel()->text() + " | " + selectedRowText(list) + " | frame on "
                                         + currentRowText(list));
        else
            e2e::report("NAV-START", "elsewhere " + focusName());
        m_tries = 0;
        m_step = 12;
        return;
    case 12:
        // Back to the library's list, whose rows the arrow keys choose.
        if (tabUntil(
                [this](QWidget* f) {
                    SourceListView* list = focusedNavigatorList(m_main);
                    return list && f == list->itemView() && list->titleLabel()->text() == "Library";
                },
                true, "the library's list"))
            m_step = 13;
        return;
    case 13:
        press(Qt::Key_Down);
        m_step = 1;
        return;
    case 1:
    case 2: {
        SourceListView* list = focusedNavigatorList(m_main);
        e2e::report(m_step == 1 ? "NAV-DOWN" : "NAV-END",
                    list ? list->titleLabel()->text() + " | " + selectedRowText(list) : "elsewhere " + focusName());
        e2e::report("NAV-CUT", cutNavigatorTexts(m_main).join(", "));
        if (m_step == 1)
            press(Qt::Key_End);
        m_step += 1;
        if (m_step == 3)
            m_tries = 0;
        return;
    }
    case 3:
        // On to the devices, and the digital presses there by the keys.
        if (tabUntil(
                [this](QWidget* f) {
                    SourceListView* list = focusedNavigatorList(m_main);
                    return list && f == list->itemView() && list->titleLabel()->text() == "Devices";
                },
                false, "the devices"))
            m_step = 4;
        return;
    case 4:
        press(Qt::Key_End);
        m_step = 5;
        return;
    case 5: {
        SourceListView* list = focusedNavigatorList(m_main);
        e2e::report("NAV-DEVICES",
                    list ? list->titleLabel()->text() + " | " + selectedRowText(list) : "elsewhere " + focusName());
        m_step = 6;
        return;
    }
    case 6:
        if (tabUntil([this](QWidget* f) { return f == m_presses->itemView(); }, false, "the presses' list"))
            m_step = 9;
        return;
    case 9:
        if (arrowTo(m_presses, kMatte))
            m_step = 7;
        return;
    case 7:
        // Every command of the tool band is a Tab stop that shows the focus.
        {
            e2e::report("TOOL-BAND", toolBandButtons(m_main).join(", "));
            e2e::report("NAV-IN-SIGHT", selectedRowInSight(m_main));
            e2e::KeyboardFindings findings;
            e2e::walkTheTabChain(*m_main, findings);
            e2e::report("WALK", findings.text());
            e2e::report("NAV-CUT", cutNavigatorTexts(m_main).join(", "));
            m_step = 8;
        }
        return;
    case 8:
        if (tabUntil([this](QWidget* f) { return f == m_presses->itemView(); }, false, "the presses' list"))
            m_step = 10;
        return;
    case 10:
        if (tabUntil(
                [](QWidget* f) {
                    auto* b = qobject_cast<QToolButton*>(f);
                    return b && inToolBand(b) && b->text().remove('&') == "Set Profile";
                },
                false, "Set Profile"))
            m_step = 11;
        return;
    case 11:
        e2e::report("TOOL-BUTTON", focusName());
        press(Qt::Key_Space);
        m_step = 20;
        return;
    case 20:
        // The dialog and the wizard it opened have been answered.
        e2e::report("BACK", focusName());
        m_step = 30;
        return;
    case 30:
        if (tabUntil([this](QWidget* f) { return f == m_presses->itemView(); }, true, "the presses' list"))
            m_step = 31;
        return;
    case 31:
        if (arrowTo(m_presses, kGloss))
            m_step = 40;
        return;
    case 40:
        // Its details need more room than the matte one's.
        e2e::report("NAV-IN-SIGHT", selectedRowInSight(m_main));
        press(Qt::Key_F10, Qt::ShiftModifier);
        m_ticks = 0;
        m_step = 41;
        return;
    case 41:
        // Shift+F10 opens the list's menu; Escape closes it.
        if (!menu) {
            if (m_ticks > 30) {
                e2e::report("FAIL", "Shift+F10 opened no menu; the focus is on " + focusName());
                m_step = 60;
            }
            return;
        }
        e2e::report("MENU-SHIFT-F10", menuEntries(menu).join(", "));
        press(Qt::Key_Escape);
        m_step = 50;
        return;
    case 50:
        e2e::report("MENU-CLOSED", focusName());
        press(Qt::Key_Menu);
        m_ticks = 0;
        m_step = 61;
        return;
    case 61:
        // The Menu key opens it too; Down to "Refine Spot Colors...", Return.
        if (!menu) {
            if (m_ticks > 30) {
                e2e::report("FAIL", "the Menu key opened no menu; the focus is on " + focusName());
                m_step = 70;
            }
            return;
        }
        e2e::report("MENU-KEY", menuEntries(menu).join(", "));
        m_tries = 0;
        m_step = 62;
        [[fallthrough]];
    case 62:
        if (!menu)
            return;
        if (menu->activeAction() && menu->activeAction()->text().remove('&') == "Refine Spot Colors...") {
            e2e::report("MENU-CHOSEN", menu->activeAction()->text().remove('&'));
            press(Qt::Key_Return);
            m_step = 70;
        } else if (++m_tries > 20) {
            e2e::report("FAIL", "the menu has no Refine Spot Colors...: " + menuEntries(menu).join(", "));
            press(Qt::Key_Escape);
            m_step = 70;
        } else {
            press(Qt::Key_Down);
        }
        return;
    case 70:
        // The wizard has been answered; the same command is on the tool band.
        if (tabUntil(
                [](QWidget* f) {
                    auto* b = qobject_cast<QToolButton*>(f);
                    return b && inToolBand(b) && b->text().remove('&') == "Refine Spot Colors";
                },
                false, "Refine Spot Colors"))
            m_step = 71;
        return;
    case 71:
        e2e::report("TOOL-BUTTON", focusName() + (QApplication::focusWidget()->isEnabled() ? "" : " (disabled)"));
        // The overprint charts' list, for the size it gives the press chart.
        m_window->libraryController()->setSection(LayoutsSection);
        m_ticks = 0;
        m_step = 72;
        return;
    case 72: {
        ExplorerController* layouts = m_window->libraryController()->sectionExplorer(LayoutsSection);
        QAbstractItemView* view = layouts ? layouts->itemView() : nullptr;
        QString size;
        for (int row = 0; view && view->model() && row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, 0).data().toString() != "Demo Press Chart")
                continue;
            for (int column = 0; column < view->model()->columnCount(); ++column)
                if (view->model()->headerData(column, Qt::Horizontal).toString() == "Dimensions")
                    size = view->model()->index(row, column).data().toString();
        }
        if (size.isEmpty() && m_ticks < 50)
            return;
        e2e::report("LAYOUT-SIZE", size);
        // Its instrument names are shown whole.
        QStringList cut;
        int checked = 0;
        for (int column = 0; view && column < view->model()->columnCount(); ++column) {
            if (view->model()->headerData(column, Qt::Horizontal).toString() != "Spectrophotometer")
                continue;
            const int width = static_cast<QTableView*>(view)->columnWidth(column);
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QString text = view->model()->index(row, column).data().toString();
                ++checked;
                if (view->fontMetrics().horizontalAdvance(text) + 8 > width)
                    cut << QStringLiteral("%1 (%2 pixels)").arg(text).arg(width);
            }
        }
        e2e::report("LAYOUT-INSTRUMENTS-CHECKED", QString::number(checked));
        e2e::report("LAYOUT-INSTRUMENTS-CUT", cut.join(", "));
        m_step = 1000;
        e2e::report("DONE", "flow");
        return;
    }
    default: return;
    }
}

// The driver closes a menu nobody reads; the keyboard user's menus are
// read by the steps, and stay open for their keys.
void keepOpenForTheKeys(QMenu* menu) { new e2e::MenuReader(menu, &keepOpenForTheKeys); }

class MenusForTheKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && !e2e::isBeingRead(menu))
                keepOpenForTheKeys(menu);
        return false;
    }
};

void startSteps()
{
    static Steps steps;
    QCoreApplication::instance()->installEventFilter(new MenusForTheKeys(QCoreApplication::instance()));
    auto* stepper = new QTimer(QCoreApplication::instance());
    QObject::connect(stepper, &QTimer::timeout, stepper, [] { steps.tick(); });
    stepper->start(100);
}

// A wizard's first page: it opened; Escape leaves it.
e2e::PageHandler reportAndEscape()
{
    return [](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        e2e::report("WIZARD", e2e::classNameOf(c.wizard) + " " + e2e::classNameOf(c.page));
        press(Qt::Key_Escape);
        c.done = true;
    };
}

void installKeyboardRun(const std::string& name)
{
    e2e::Scenario s;
    s.name = name;
    // The choice of profile made by keys: Tab to the choices, the arrows to
    // a new profile, Return for the default button.
    s.dialogs["DigitalPressChooseProfileDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        if (++ticks < 3 || QApplication::activeModalWidget() != dialog)
            return;
        auto* radio = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        if (radio && radio->text().remove('&') == "Create new profile" && radio->isChecked()) {
            e2e::report("DIALOG", "new profile chosen by keys; Return");
            press(Qt::Key_Return);
        } else if (ticks > 80) {
            e2e::report("FAIL", "the keys never chose a new profile: " + e2e::buttonsIn(dialog));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        } else {
            press(radio ? Qt::Key_Down : Qt::Key_Tab);
        }
    };
    for (const char* first : {"DPCSelectOverprintChartPage", "DPCPrintOverprintChartPage", "RSCSelectSpotColorsPage",
                              "RSCSelectRefiningMethodPage"})
        s.pages[first] = reportAndEscape();
    e2e::installDriver(s);
    qAddPreRoutine(&startSteps);
}

// ---- The tests ----------------------------------------------------------------------

QStringList reportsOf(const QString& err, const QString& what)
{
    QStringList found;
    const QRegularExpression line("E2E-" + QRegularExpression::escape(what) + " ?([^\n]*)");
    for (auto it = line.globalMatch(err); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

class MainWindowKeyboard : public e2e::DrivenRunTest
{
protected:
    MainWindowKeyboard() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startTheDemoAsRunShDoes());
    }
};

TEST_F(MainWindowKeyboard, EveryCommandOfThePressesToolBandStartsByKeysAndTheNavigatorTakesItsOwnKeys)
{
    QString err;
    const e2e::WizardLog log = run("keyboard", {writeDemoSettings(1), "--main-window"}, {}, &err);
    EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();

    // The window opens on the digital presses with the keyboard in the
    // navigator's list that shows them, the focus frame on their row; in the
    // library's list, Down and End choose, and the keyboard stays there.
    EXPECT_EQ(reportsOf(err, "NAV-SELECTED"), QStringList{"Devices | Digital presses"});
    EXPECT_EQ(reportsOf(err, "NAV-START"), QStringList{"Devices | Digital presses | frame on Digital presses"});
    const QStringList down = reportsOf(err, "NAV-DOWN");
    ASSERT_EQ(down.size(), 1);
    EXPECT_TRUE(down[0].startsWith("Library | ") && !down[0].endsWith("(none)")) << down[0].toStdString();
    EXPECT_EQ(reportsOf(err, "NAV-END"), QStringList{"Library | Ink limitations"});
    EXPECT_EQ(reportsOf(err, "NAV-DEVICES"), QStringList{"Devices | Digital presses"});
    // Its titles and rows are shown whole, also after Tab went round the
    // whole window.
    const QStringList cut = reportsOf(err, "NAV-CUT");
    EXPECT_EQ(cut.size(), 3);
    for (const QString& found : cut)
        EXPECT_TRUE(found.isEmpty()) << found.toStdString();

    // The selected row stays in sight while the selected-object area below
    // grows with the press configuration it shows.
    EXPECT_EQ(reportsOf(err, "NAV-IN-SIGHT"), QStringList({"Digital presses in sight", "Digital presses in sight"}));

    // Tab reaches each command of the presses' tool band, with the focus shown.
    const QStringList band = reportsOf(err, "TOOL-BAND");
    ASSERT_EQ(band.size(), 1);
    for (const char* command : {"Set Ink Limits", "Set Profile"})
        EXPECT_TRUE(band[0].contains(QString("QToolButton \"%1\"").arg(command))) << band[0].toStdString();
    const QStringList walk = reportsOf(err, "WALK");
    ASSERT_EQ(walk.size(), 1);
    for (const QString& button : band[0].split(", "))
        EXPECT_FALSE(walk[0].contains(button)) << walk[0].toStdString();
    // The first round already reaches every control, and each stop shows it.
    EXPECT_EQ(walk[0].toStdString(), "");
    std::printf("the main window's walk by Tab: %s\n", qPrintable(walk[0]));

    // Set Profile, by Space on its tool button, asks for the profile, and a
    // new one chosen by keys opens the press calibration wizard.
    EXPECT_EQ(reportsOf(err, "TOOL-BUTTON").value(0), "QToolButton \"Set Profile\"");
    EXPECT_EQ(reportsOf(err, "DIALOG"), QStringList{"new profile chosen by keys; Return"});
    const QStringList wizards = reportsOf(err, "WIZARD");
    ASSERT_EQ(wizards.size(), 2) << err.right(3000).toStdString();
    EXPECT_TRUE(wizards[0].startsWith("DigitalPressCalibrateWizard ")) << wizards[0].toStdString();
    // Its chart, the demo's press chart, has the size the overprint charts'
    // list gives it.
    const QStringList pageTexts = reportsOf(err, "TEXTS");
    ASSERT_FALSE(pageTexts.isEmpty());
    const QRegularExpression size("^3 \\| ([0-9.]+) cm \\| ([0-9.]+) cm \\|");
    const QRegularExpressionMatch onThePage = size.match(pageTexts.front());
    ASSERT_TRUE(onThePage.hasMatch()) << pageTexts.front().toStdString();
    EXPECT_GT(reportsOf(err, "LAYOUT-INSTRUMENTS-CHECKED").value(0).toInt(), 0);
    EXPECT_EQ(reportsOf(err, "LAYOUT-INSTRUMENTS-CUT"), QStringList{""});
    EXPECT_EQ(reportsOf(err, "LAYOUT-SIZE"),
              QStringList{onThePage.captured(1) + " x " + onThePage.captured(2) + " cm"});
    // Left by Escape, it gives the keyboard back where the user was.
    EXPECT_EQ(reportsOf(err, "BACK"), QStringList{"QToolButton \"Set Profile\""});

    // Shift+F10 and the Menu key open the list's menu with the commands of
    // the tool band; Return on "Refine Spot Colors..." opens its wizard.
    for (const char* key : {"MENU-SHIFT-F10", "MENU-KEY"}) {
        const QStringList menu = reportsOf(err, key);
        ASSERT_EQ(menu.size(), 1) << key;
        EXPECT_TRUE(menu[0].contains("Set Profile...")) << menu[0].toStdString();
        EXPECT_TRUE(menu[0].contains("Refine Spot Colors...")) << menu[0].toStdString();
    }
    EXPECT_EQ(reportsOf(err, "MENU-CHOSEN"), QStringList{"Refine Spot Colors..."});
    EXPECT_TRUE(wizards[1].startsWith("DigitalPressRefineSpotColorsWizard ")) << wizards[1].toStdString();
    EXPECT_EQ(reportsOf(err, "TOOL-BUTTON").value(1), "QToolButton \"Refine Spot Colors\"");
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kRunOption) == 0)
        return e2e::runDrivenProgram(argc, argv, &installKeyboardRun);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
