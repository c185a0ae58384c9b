// An explorer of the tests: a list view over rows of colour objects, the
// view types it is told to support, and a journal of the views it showed
// and the objects double-clicked. Registered for a section, it replaces
// the collection explorer in the windows made afterwards.
#pragma once

#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Models/LibrarySelectionModels.h"
#include "View/tests/ColorObjectTestModels.h"

#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <vector>

class TestExplorer : public ExplorerController
{
public:
    static constexpr const char* kKey = "TestExplorer/ViewType";

    TestExplorer(LibraryController* library, int section) : ExplorerController(library, kKey), m_section(section) {}

    std::set<ViewType> supported{ViewType::List, ViewType::GroupedList, ViewType::Icon};
    bool leavable = true;
    std::vector<std::string> shown;
    std::vector<boost::shared_ptr<ColorObjectModel>> doubleClicked;
    QStandardItemModel rows;
    QListView* list = nullptr;

    void initialize() override
    {
        ExplorerController::initialize();
        auto* page = new QWidget;
        list = new QListView(page);
        list->setObjectName("TEST EXPLORER LIST");
        list->setModel(&rows);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        (new QVBoxLayout(page))->addWidget(list);
        contextArea()->addWidget(page);
        setContextWidget(page);
    }
    std::string title() const override { return "TEST EXPLORER"; }
    int librarySection() const override { return m_section; }
    bool canLeave() override { return leavable; }
    bool isViewTypeSupported(ViewType type) const override { return supported.count(type) != 0; }
    void showListView() override { show("list"); }
    void showGroupedListView() override { show("grouped"); }
    void showIconView() override { show("icon"); }
    void showPageView() override { show("page"); }
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override
    {
        doubleClicked.push_back(object);
    }

private:
    void show(const char* kind)
    {
        shown.push_back(kind);
        setItemView(list);
    }

    int m_section;
};

// Registers the test explorer for a section while it lives.
struct ScopedTestExplorer
{
    explicit ScopedTestExplorer(int section) : section(section)
    {
        registerSectionExplorer(section, [section, this](LibraryController* library) {
            auto explorer = boost::shared_ptr<TestExplorer>(new TestExplorer(library, section));
            made.push_back(explorer.get());
            return boost::shared_ptr<ExplorerController>(explorer);
        });
    }
    ~ScopedTestExplorer() { registerSectionExplorer(section, SectionExplorerFactory()); }
    TestExplorer* last() const { return made.empty() ? nullptr : made.back(); }

    int section;
    std::vector<TestExplorer*> made;
};
