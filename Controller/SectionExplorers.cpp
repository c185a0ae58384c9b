// The registry of the section explorers and the collection explorer that
// stands in for a section no module has registered.
#include "Controller/SectionExplorers.h"

#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurvesModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/LayoutsModel.h"
#include "Models/LiveInkBookModel.h"
#include "Models/ProoferModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "View/TranslatedTexts.h"

#include <QVBoxLayout>

#include <array>

namespace {

// Maps section numbers to explorer factories and supplies a plain list explorer where none is
// usable. Modules register factories at start-up or later; makeSectionExplorer then tries the
// registered one and falls back to CollectionExplorerController. That explorer builds its page in
// initialize and fills it on the first showListView. The array is a function-local static, so it
// is constructed before the first registration, whenever that comes.
std::array<SectionExplorerFactory, LibraryController::kSectionCount>& factories()
{
    static std::array<SectionExplorerFactory, LibraryController::kSectionCount> registered;
    return registered;
}

bool isSection(int section) { return section >= 0 && section < LibraryController::kSectionCount; }

// Rows of the table below are found by section number, so their order must follow the section ids.
// The title key is translated for display; the settings name becomes part of a settings key.
struct SectionNames
{
    const char* titleKey;
    const char* settingsName;
};

// clang-format off
const SectionNames kSectionNames[LibraryController::kSectionCount] = {
    {"INK BOOKS",        "InkBooks"},
    {"PROFILES",         "Profiles"},
    {"DEVICE LINKS",     "DeviceLinks"},
    {"STRATEGIES",       "Strategies"},
    {"PROOFERS",         "Proofers"},
    {"DIGITAL PRESSES",  "DigitalPresses"},
    {"CURVES",           "Curves"},
    {"INK LIMITATIONS",  "InkLimitations"},
    {"PANTONE LIVE",     "LiveInkBooks"},
    {"OVERPRINT CHARTS", "Layouts"},
};
// clang-format on

} // namespace

void registerSectionExplorer(int section, const SectionExplorerFactory& factory)
{
    if (isSection(section))
        factories()[static_cast<std::size_t>(section)] = factory;
}

bool hasSectionExplorerFactory(int section)
{
    // The range check comes first because it guards the array index.
    return isSection(section) && !factories()[static_cast<std::size_t>(section)].empty();
}

boost::shared_ptr<ExplorerController> makeSectionExplorer(int section, LibraryController* library)
{
    if (hasSectionExplorerFactory(section))
        if (boost::shared_ptr<ExplorerController> explorer = factories()[static_cast<std::size_t>(section)](library))
            return explorer;
    return boost::shared_ptr<ExplorerController>(new CollectionExplorerController(library, section));
}

CollectionExplorerController::CollectionExplorerController(LibraryController* library, int section)
    : ExplorerController(library, settingsKeyOf(section)), m_section(section)
{}

CollectionExplorerController::~CollectionExplorerController() = default;

const char* CollectionExplorerController::titleKey(int section)
{
    return isSection(section) ? kSectionNames[section].titleKey : "";
}

std::string CollectionExplorerController::settingsKeyOf(int section)
{
    // Section 0 gives "InkBooks/ViewType", and an unknown section gives "Library/ViewType".
    // Changing a settings name changes the key under which the view type is looked up.
    return std::string(isSection(section) ? kSectionNames[section].settingsName : "Library") + "/ViewType";
}

boost::shared_ptr<ColorObjectWithChildrenModel> CollectionExplorerController::sectionCollection(int section)
{
    // Handled before the database check because this collection does not come from the database
    // and is available without one.
    if (section == LiveInkBooksSection)
        return liveInkBooksModel();
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database)
        return {};
    switch (section) {
    case InkBooksSection: return database->inkBooks();
    case ProfilesSection: return database->profiles();
    case DeviceLinksSection: return database->deviceLinks();
    case StrategiesSection: return database->strategies();
    case ProofersSection: return database->proofers();
    case DigitalPressesSection: return database->digitalPresses();
    case CurvesSection: return database->curves();
    case InkLimitationsSection: return database->inkLimitations();
    case LayoutsSection: return database->layouts();
    // A section without a case yields a null collection, so a new section needs a line here as
    // well as a row in the names table.
    default: return {};
    }
}

bool CollectionExplorerController::isViewTypeSupported(ViewType type) const { return type == ViewType::List; }

std::string CollectionExplorerController::title() const
{
    return translateToQString(titleKey(m_section)).toStdString();
}

void CollectionExplorerController::initialize()
{
    // The base is initialised before the page is built and handed to the context area.
    ExplorerController::initialize();
    m_page = new QWidget();
    m_page->setObjectName(QStringLiteral("SECTION EXPLORER %1").arg(m_section));
    m_listView = new ColorObjectListView(m_page);
    m_listView->setObjectName(QStringLiteral("SECTION EXPLORER LIST VIEW %1").arg(m_section));
    m_listView->setFilter(searchModel());
    auto* layout = new QVBoxLayout(m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listView);
    contextArea()->addWidget(m_page);
    setContextWidget(m_page);
}

// The collection loads the first time the section is shown, not when the
// window opens.
void CollectionExplorerController::showListView()
{
    // Until initialize has made the list view there is nothing to show, so an early call does
    // nothing.
    if (!m_listView)
        return;
    // Runs once per explorer: the columns and the collection are set before the view receives the
    // model, and later calls reuse it.
    if (!m_listModel) {
        m_listModel.reset(new ColorObjectListQtModel(0));
        m_listModel->setColumns(createColorObjectColumnDelegates());
        m_listModel->setParentModel(sectionCollection(m_section));
        m_listView->setListModel(m_listModel);
    }
    // Done on every call, not just the first, so the list becomes the item view again whenever it
    // is shown.
    setItemView(m_listView);
}
