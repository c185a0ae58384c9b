// The library of a main window: the sections of colour objects the window
// browses (ink books, profiles, strategies ...), one explorer per section,
// the actions several explorers share, the models the explorers and the
// tool bar share (selected object, view type, search text), and the
// navigator's section lists, which it keeps in step with the explorer on
// screen.
#pragma once

#include "Controller/Controller.h"
#include "View/LibrarySectionLists.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <array>
#include <vector>

class ExplorerController;
class NavigatorView;
class SearchTermModel;
class SelectedColorObjectModel;
class ViewTypeSelectorModel;

class LibraryController : public Controller, public LibrarySectionHost
{
    Q_OBJECT
public:
    static constexpr int kSectionCount = 10;

    explicit LibraryController(Controller* parent);
    ~LibraryController() override;

    // Shows the section's explorer; a refusal puts the lists back on the
    // section still on screen.
    void setSection(int section);
    void highlightSection(int section);
    int currentSectionNumber() const { return m_currentSection; }
    // Null for a number outside 0 to 9.
    ExplorerController* sectionExplorer(int section) const;
    NavigatorView* navigatorView() const { return m_navigatorView; }

    boost::shared_ptr<SelectedColorObjectModel> selectedColorObjectModel() const { return m_selectionModel; }
    boost::shared_ptr<ViewTypeSelectorModel> viewTypeSelectorModel() const { return m_viewTypeModel; }
    boost::shared_ptr<SearchTermModel> searchTermModel() const { return m_searchTermModel; }
    const std::vector<LibrarySectionSource*>& sectionSources() const { return m_sources; }

    // The window controller announces the end of the window's construction.
    // The list that shows the section selects it; then the lists take the
    // keyboard.
    void announceWindowBuilt();
    // The browser asked to fall back to the profiles.
    void onBrowserRequestedProfiles();

    // The section the library opens on: digital presses when there is a
    // press, else proofers when a proof server is set, else profiles.
    static int initialSection();

    void createActions(Actions* actions) override;
    void initialize() override;
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;

    // The navigator's side.
    void addSectionSource(LibrarySectionSource* source) override;
    void unregisterSource(LibrarySectionSource* source) override;
    void setSection(LibrarySection section) override { setSection(static_cast<int>(section)); }
    LibrarySection currentSection() const override { return static_cast<LibrarySection>(m_currentSection); }
    bool isSectionAvailable(LibrarySection section) const override;
    QObject* mainWindowObject() const override;
    boost::signals2::connection connectWindowBuilt(const std::function<void()>& slot) override;
    bool isProofServerInitialized() const override;
    boost::signals2::connection connectProofServerInitialized(const std::function<void(bool)>& slot) override;

private:
    NavigatorView* m_navigatorView = nullptr;
    int m_currentSection = NoSection;
    bool m_settingSection = false;
    boost::shared_ptr<SelectedColorObjectModel> m_selectionModel;
    boost::shared_ptr<ViewTypeSelectorModel> m_viewTypeModel;
    boost::shared_ptr<SearchTermModel> m_searchTermModel;
    std::vector<LibrarySectionSource*> m_sources;
    std::array<boost::shared_ptr<ExplorerController>, kSectionCount> m_explorers;
    boost::signals2::signal<void()> m_windowBuilt;
    boost::signals2::scoped_connection m_fallbackConnection;
};

// Whether the navigator offers the section: proofers with a proof server,
// digital presses with a press, ink limitations with a press that supports
// them; live ink books never; everything else always.
bool isLibrarySectionAvailable(int section);
