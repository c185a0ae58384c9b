// Where the explorers of the library sections come from. The controllers
// never know the modules that define the explorers: a module registers a
// factory for its section when the program starts, and the library makes
// its explorers through this registry. A section without a registered
// factory gets the collection explorer below, which lists the section's
// colour objects in a plain list, searchable, with the library's
// selection and keyword actions, but without the module's own tools.
#pragma once

#include "Controller/ExplorerController.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ColorObjectListView;
class ColorObjectListQtModel;
class ColorObjectWithChildrenModel;
class LibraryController;

using SectionExplorerFactory = boost::function<boost::shared_ptr<ExplorerController>(LibraryController* library)>;

// Sections 0 to 9; a later registration replaces an earlier one, an empty
// factory brings the collection explorer back. Windows made afterwards use it.
void registerSectionExplorer(int section, const SectionExplorerFactory& factory);
bool hasSectionExplorerFactory(int section);
// The registered explorer of the section, else a collection explorer.
boost::shared_ptr<ExplorerController> makeSectionExplorer(int section, LibraryController* library);

// The explorer of a section no module has taken yet.
class CollectionExplorerController : public ExplorerController
{
    Q_OBJECT
public:
    CollectionExplorerController(LibraryController* library, int section);
    ~CollectionExplorerController() override;

    // The translation key of the section's name, and its settings key.
    static const char* titleKey(int section);
    static std::string settingsKeyOf(int section);
    // The section's collection in the colour-object database; null while
    // the database is not there.
    static boost::shared_ptr<ColorObjectWithChildrenModel> sectionCollection(int section);

    ColorObjectListView* listView() const { return m_listView; }

    std::string title() const override;
    int librarySection() const override { return m_section; }
    // The plain list only.
    bool isViewTypeSupported(ViewType type) const override;
    void initialize() override;
    void showListView() override;

private:
    int m_section;
    QWidget* m_page = nullptr;
    ColorObjectListView* m_listView = nullptr;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
};
