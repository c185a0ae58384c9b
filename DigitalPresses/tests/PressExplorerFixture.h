// A main window over the press fixture with the digital-presses module
// started, and small helpers to select rows and read menus of the press
// explorers.
#pragma once

#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/LibrarySectionLists.h"
#include "Models/LibrarySelectionModels.h"
#include "View/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>

#include <vector>

namespace PressSessionsTest {

// Fixture for tests that need a real main window. Call openWindow() before selectObject(),
// enabled() or menuIds(), since these go through window, which is null until then.
class PressWindowTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Read before the assertion below can end SetUp, because TearDown runs even then and
        // writes m_savedOption back.
        m_savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
        QSettings().clear();
    }
    void TearDown() override
    {
        // Closes what is open at indexes 0 to 63, skipping empty ones, and runs events until no
        // window is counted. Only then may the option and the base class's folders go, as an open
        // window could still use them.
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        waitUntil([app] { return app->windowCount() == 0; });
        ProofServerPreferences::instance()->setOption(m_savedOption);
        SessionTest::TearDown();
    }
    DigitalPressesExplorerController* openWindow()
    {
        window = Application::instance()->createWindow();
        // Null when the section's explorer is of another class, though window is set by then.
        return dynamic_cast<DigitalPressesExplorerController*>(
            window->libraryController()->sectionExplorer(DigitalPressesSection));
    }
    // Selects the row (any level) whose object is the wanted one; false
    // when no row holds it.
    bool selectObject(QAbstractItemView* view, const boost::shared_ptr<ColorObjectModel>& wanted)
    {
        // Looks at top-level rows and their direct children, no deeper. A matching child replaces
        // a matching parent, and the last matching child wins. A null wanted matches the first row
        // that holds no object.
        const QAbstractItemModel* shown = view->model();
        QModelIndex target;
        for (int row = 0; row < shown->rowCount() && !target.isValid(); ++row) {
            const QModelIndex index = shown->index(row, 0);
            if (objectAt(index) == wanted)
                target = index;
            for (int child = 0; child < shown->rowCount(index); ++child)
                if (objectAt(shown->index(child, 0, index)) == wanted)
                    target = shown->index(child, 0, index);
        }
        if (target.isValid())
            view->selectionModel()->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Runs even when nothing was found, so that enabled() answers for the selection as it now
        // stands.
        window->updateActions();
        return target.isValid();
    }
    static boost::shared_ptr<ColorObjectModel> objectAt(const QModelIndex& index)
    {
        // A row without the role yields a null item pointer, and so a null object.
        const auto item = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
        return item ? item->colorObject() : nullptr;
    }
    bool enabled(int id) const { return window->actions()->action(id)->isEnabled(); }
    // The menu's entries as action ids: -1 a separator, -2 a submenu, -3 an
    // action of no id asked for.
    std::vector<int> menuIds(QMenu& menu, const std::vector<int>& known) const
    {
        std::vector<int> ids;
        for (QAction* entry : menu.actions()) {
            // A match in known overrides these codes: an action known as 7, a separator and an
            // unlisted action give {7, -1, -3}.
            int id = entry->isSeparator() ? -1 : entry->menu() ? -2 : -3;
            for (const int k : known)
                if (window->actions()->action(k) == entry)
                    id = k;
            ids.push_back(id);
        }
        return ids;
    }

    WindowController* window = nullptr;
    int m_savedOption = 0;
};

} // namespace PressSessionsTest
