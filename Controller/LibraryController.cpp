// Library controller: sections and their explorers, the shared library
// actions and models, and the navigator's section lists.
#include "Controller/LibraryController.h"

#include "Controller/Actions.h"
#include "Controller/ActionIds.h"
#include "Controller/NavigatorArea.h"
#include "Controller/SectionExplorers.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/LiveInkBookModel.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/MainWindow.h"
#include "View/NavigatorSectionViews.h"
#include "View/TranslatedTexts.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace {

// One row per shared action, read once by createActions(). The visible text is not stored here but
// looked up from the id.
struct LibraryActionSpec
{
    int id;
    const char* statusTipKey; // null: none
    const char* iconPath;     // null: none
    bool checkable;           // checkable and checked
};

// The order of creation.
// clang-format off
const LibraryActionSpec kLibraryActions[] = {
    {ActionId::AddKeywords,      "ASSIGN KEYWORDS TIP",    nullptr,                                  false},
    {ActionId::RemoveKeywords,   "UNASSIGN KEYWORDS TIP",  nullptr,                                  false},
    {ActionId::FlagAsUsed,       "FLAG AS USED",           nullptr,                                  false},
    {ActionId::Name,             nullptr,                  nullptr,                                  true},
    {ActionId::Keywords,         nullptr,                  nullptr,                                  true},
    {ActionId::Description,      nullptr,                  nullptr,                                  true},
    {ActionId::InkSet,           nullptr,                  nullptr,                                  true},
    {ActionId::GamutView,        "OPEN GAMUT VIEWER",      ":/ToolIconColorSettings.png",            false},
    {ActionId::GamutCheck,       nullptr,                  ":/ToolIconColorSettings.png",            false},
    {ActionId::CheckGamut,       nullptr,                  ":/ToolIconColorSettings.png",            false},
    {ActionId::CompareInks,      "OPEN NEW COMPARE INKS SESSION", ":/CompareInksToolIcon.png",       false},
    {ActionId::PrintInkBook,     "PRINT INK BOOK (TIP)",   ":/PrintInkBookToolIcon.png",             false},
    {ActionId::ViewMeasurements, "MEASUREMENT VIEW (TIP)", ":/show_tables.png",                      false},
    {ActionId::ShrinkGamut,      "SHRINK GAMUT (TIP)",     ":/show_tables.png",                      false},
    {ActionId::Linearize,        "LINEARIZES THE PROFILE ALONG THE AXES", ":/show_tables.png",       false},
    {ActionId::Standardize,      "CHANGES THE VERSION NUMBER TO 12.2",    ":/show_tables.png",       false},
    {ActionId::OpenSections,     "VIEW AND EDIT SECTION DATA OF THIS OCTAVANE PROFILE",
                                                           ":/ToolIconOctavaneProfileSections.png",  false},
};
// clang-format on

// The explorers are made in this order ...
constexpr int kMakingOrder[] = {InkBooksSection, ProfilesSection,       DeviceLinksSection,    StrategiesSection,
                                ProofersSection, InkLimitationsSection, DigitalPressesSection, CurvesSection,
                                LayoutsSection,  LiveInkBooksSection};
// ... and create their actions and initialise in this one.
constexpr int kTreeOrder[] = {InkBooksSection,       ProfilesSection,       DeviceLinksSection,  StrategiesSection,
                              ProofersSection,       DigitalPressesSection, LiveInkBooksSection, CurvesSection,
                              InkLimitationsSection, LayoutsSection};

// The presses, loaded on first use; empty without the database.
int numDigitalPresses()
{
    // Both the database and its press list may be null, and each is tested before the count is
    // asked for.
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    return database && database->digitalPresses() ? database->digitalPresses()->numChildren() : 0;
}

bool anyPressSupportsInkLimitation()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database || !database->digitalPresses())
        return false;
    DigitalPressesModel& presses = *database->digitalPresses();
    const int n = presses.numChildren();
    // The search stops at the first press that qualifies and skips null entries: with three
    // presses of which only the second supports ink limitation, it returns true at i = 1 and never
    // asks for the third.
    for (int i = 0; i < n; ++i)
        if (const DigitalPressModelPtr press = presses.press(i); press && press->supportsInkLimitation())
            return true;
    return false;
}

} // namespace

bool isLibrarySectionAvailable(int section)
{
    // The answer is worked out afresh on each call, so it follows changes to the proof server
    // option and the presses. Asking for the digital presses or ink limitations may load the
    // presses. A number without a case of its own counts as available.
    switch (section) {
    case ProofersSection: return ProofServerPreferences::instance()->option() != ProofServerPreferences::None;
    case DigitalPressesSection: return numDigitalPresses() > 0;
    case InkLimitationsSection: return anyPressSupportsInkLimitation();
    case LiveInkBooksSection: return false;
    default: return true;
    }
}

int LibraryController::initialSection()
{
    // Presses win over a proof server: with two presses and a proof server set, the library opens
    // on the presses. The constructor calls this in its initialiser list, so the presses may be
    // loaded that early.
    if (numDigitalPresses() > 0)
        return DigitalPressesSection;
    if (ProofServerPreferences::instance()->option() != ProofServerPreferences::None)
        return ProofersSection;
    return ProfilesSection;
}

LibraryController::LibraryController(Controller* parent)
    : Controller(parent), m_currentSection(initialSection()), m_selectionModel(new SelectedColorObjectModel),
      m_viewTypeModel(new ViewTypeSelectorModel(ViewType::List)), m_searchTermModel(new SearchTermModel)
{
    // The explorers receive this controller while it is still being constructed. By now the
    // selection, view type and search models exist, but there is no navigator view and no section
    // source yet. Each explorer is stored under its section number, so the order of making does
    // not affect lookup.
    for (const int section : kMakingOrder)
        m_explorers[static_cast<std::size_t>(section)] = makeSectionExplorer(section, this);
}

LibraryController::~LibraryController()
{
    // The browser signal is cut first, so that a fallback request cannot reach this controller
    // while its explorers are going.
    m_fallbackConnection.disconnect();
    // The explorers go in the reverse order of their making.
    for (auto it = std::rbegin(kMakingOrder); it != std::rend(kMakingOrder); ++it)
        m_explorers[static_cast<std::size_t>(*it)].reset();
}

ExplorerController* LibraryController::sectionExplorer(int section) const
{
    // The range test comes before the cast, since -1 would turn into a huge index. Section 9 is
    // the last valid one; 10 gives null.
    return section >= 0 && section < kSectionCount ? m_explorers[static_cast<std::size_t>(section)].get() : nullptr;
}

void LibraryController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    for (const int section : kTreeOrder)
        children.push_back(m_explorers[static_cast<std::size_t>(section)]);
}

void LibraryController::createActions(Actions* actions)
{
    for (const LibraryActionSpec& spec : kLibraryActions) {
        // The action is a child of the Actions object, which therefore deletes it; this controller
        // keeps no pointer to it.
        auto* action = new QAction(translateToQString(ActionId::textKey(spec.id)), actions);
        if (spec.statusTipKey)
            action->setStatusTip(translateToQString(spec.statusTipKey));
        if (spec.iconPath)
            action->setIcon(QIcon(QPixmap(QString::fromLatin1(spec.iconPath))));
        if (spec.checkable) {
            // The action is made checkable first, because a checked state has meaning only for a
            // checkable action.
            action->setCheckable(true);
            action->setChecked(true);
        }
        actions->registerAction(spec.id, action);
    }
}

void LibraryController::initialize()
{
    WindowController* window = windowController();
    NavigatorArea* area = window->navigatorAreaProvider();
    m_navigatorView = new NavigatorView(area, window);
    // The initial section is marked in the list before the view is added to the area and becomes
    // its current one.
    m_navigatorView->libraryView()->selectSection(currentSection());
    area->addView(m_navigatorView);
    area->setCurrentView(m_navigatorView);
    // The connection is stored in a scoped member because the lambda captures this: it must not
    // outlive the controller.
    m_fallbackConnection =
        m_navigatorView->browserView()->fallbackRequested.connect([this] { onBrowserRequestedProfiles(); });
    if (const LiveInkBooksModelPtr live = liveInkBooksModel())
        live->loadChildren(false, nullptr, nullptr);
}

void LibraryController::onBrowserRequestedProfiles()
{
    // The list is moved first, then the switch is requested explicitly, so the window changes even
    // if there is no navigator view or its list does not report the selection.
    if (m_navigatorView)
        m_navigatorView->libraryView()->selectSection(ProfilesSection);
    // The cast picks the int overload, which does the work; the LibrarySection overload only
    // forwards to it.
    setSection(static_cast<int>(ProfilesSection));
}

void LibraryController::setSection(int section)
{
    // The lists report the selection this very call makes: nothing to do.
    if (m_settingSection)
        return;
    m_settingSection = true;
    // The guard lowers the flag on every way out, including the early return after a refusal and
    // an exception. A flag left raised would make all later section changes return at once.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } const reset{m_settingSection};

    const int old = m_currentSection;
    // The current section is updated only after the window accepts. If profiles are on screen and
    // a switch to proofers is refused, m_currentSection still names the profiles and the lists are
    // put back on them.
    if (!windowController()->showLibraryContext(sectionExplorer(section))) {
        highlightSection(old);
        return;
    }
    m_currentSection = section;
    // The list that shows the section was told to select it by the switch;
    // the others let go of theirs.
    const auto shown = static_cast<LibrarySection>(section);
    // The loop runs over a copy, so a source that registers or unregisters during clearSelection()
    // does not invalidate the iteration.
    for (LibrarySectionSource* source : std::vector<LibrarySectionSource*>(m_sources))
        if (!source->handlesSection(shown))
            source->clearSelection();
}

void LibraryController::highlightSection(int section)
{
    const auto wanted = static_cast<LibrarySection>(section);
    // Sources are searched in the order they registered, and the first that handles the section is
    // chosen. If none does, the method returns before clearing anything, so existing selections
    // stay.
    const auto found = std::find_if(m_sources.begin(), m_sources.end(),
                                    [wanted](LibrarySectionSource* s) { return s->handlesSection(wanted); });
    if (found == m_sources.end())
        return;
    LibrarySectionSource* chosen = *found;
    // The lists report the selection made here as a choice of the user:
    // that report must not switch the window again.
    const bool wasSetting = m_settingSection;
    m_settingSection = true;
    // The old value is restored rather than false. Called from setSection() after a refusal, the
    // flag was already true and must stay so until that call ends; called from
    // announceWindowBuilt(), it normally returns to false.
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } const restore{m_settingSection, wasSetting};
    // The other lists let go first and the chosen one selects last, so two lists do not end up
    // showing a selection.
    for (LibrarySectionSource* source : std::vector<LibrarySectionSource*>(m_sources))
        if (source != chosen)
            source->clearSelection();
    chosen->selectSection(wanted);
}

// The pointer is borrowed, so a source must be unregistered before it is destroyed; setSection()
// and highlightSection() call through every entry.
void LibraryController::addSectionSource(LibrarySectionSource* source) { m_sources.push_back(source); }

void LibraryController::unregisterSource(LibrarySectionSource* source)
{
    // This removes every occurrence of the pointer and does nothing if it was not registered.
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

bool LibraryController::isSectionAvailable(LibrarySection section) const
{
    return isLibrarySectionAvailable(static_cast<int>(section));
}

QObject* LibraryController::mainWindowObject() const
{
    WindowController* window = windowController();
    return window ? window->mainWindow() : nullptr;
}

void LibraryController::announceWindowBuilt()
{
    // The selection is made before the signal is sent, so the slots already find the right list
    // row selected.
    highlightSection(m_currentSection);
    m_windowBuilt();
}

boost::signals2::connection LibraryController::connectWindowBuilt(const std::function<void()>& slot)
{
    // The returned connection does not disconnect by itself when it is destroyed. A caller whose
    // slot refers to a shorter-lived object must disconnect it or keep it in a scoped connection.
    return m_windowBuilt.connect(slot);
}

bool LibraryController::isProofServerInitialized() const { return VynConnectControl::isInitialized(); }

boost::signals2::connection LibraryController::connectProofServerInitialized(const std::function<void(bool)>& slot)
{
    return connectProofServerConnected(slot);
}
