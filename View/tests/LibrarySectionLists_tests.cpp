/*
 * Checks the list of library sections from the bottom up: a model that maps rows to sections, a
 * filter that hides some of them, and a view that emits a section when a single row is selected.
 * Row numbers asked of the view count visible rows only, while those of the model count all rows,
 * so the two differ once a section is hidden. The last test covers sources that register with a
 * host while they live and pass the user's choice on to it.
 */
#include "View/LibrarySectionLists.h"

#include "Widgets/ListQtModel.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

LibrarySectionItemPtr row(LibrarySection section, const char* text)
{
    return LibrarySectionItemPtr(new LibrarySectionItem(section, QString::fromLatin1(text)));
}

// The sections stand in rows 0 to 2 in this order. CurvesSection and LayoutsSection are left out,
// and tests use them as sections without a row.
boost::shared_ptr<LibrarySectionSourceListModel> threeRows()
{
    boost::shared_ptr<LibrarySectionSourceListModel> model(new LibrarySectionSourceListModel);
    model->append(row(InkBooksSection, "INK BOOKS"));
    model->append(row(ProfilesSection, "PROFILES"));
    model->append(row(StrategiesSection, "STRATEGIES"));
    return model;
}

struct ListFixture
{
    ListFixture() : list(nullptr, QStringLiteral("LIBRARY"), false), model(threeRows())
    {
        list.setModel(model);
        // Connected after setModel(), so emitted records only what happens once the list is
        // filled.
        connection = list.sectionSelected.connect([this](LibrarySection s) { emitted.push_back(s); });
    }
    // Fetched anew on each call, because setModel() gives the view another selection model.
    QItemSelectionModel* selection() const { return list.itemView()->selectionModel(); }
    // The row counts in the view's filtered model, so it shifts when a section above it is hidden.
    QModelIndex shown(int r) const { return list.itemView()->model()->index(r, 0); }

    LibrarySectionSourceListView list;
    boost::shared_ptr<LibrarySectionSourceListModel> model;
    std::vector<LibrarySection> emitted;
    // Declared last and therefore destroyed first: the slot writes to emitted through this, so it
    // must be disconnected while emitted still exists.
    boost::signals2::scoped_connection connection;
};

TEST(LibrarySection, KeepsTheValuesOfTheLibraryController)
{
    // clang-format off
    const std::pair<LibrarySection, int> values[] = {
        {InkBooksSection, 0}, {ProfilesSection, 1}, {DeviceLinksSection, 2}, {StrategiesSection, 3},
        {ProofersSection, 4}, {DigitalPressesSection, 5}, {CurvesSection, 6}, {InkLimitationsSection, 7},
        {LiveInkBooksSection, 8}, {LayoutsSection, 9}, {NoSection, 11},
    };
    // clang-format on
    for (const auto& [section, value] : values)
        EXPECT_EQ(int(section), value);
}

TEST(LibrarySectionSourceListModel, FindsRowsAndSectionsInAppendOrder)
{
    const auto model = threeRows();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->sectionAt(0), InkBooksSection);
    EXPECT_EQ(model->sectionAt(2), StrategiesSection);
    EXPECT_EQ(model->sectionAt(-1), NoSection);
    EXPECT_EQ(model->sectionAt(3), NoSection);
    EXPECT_EQ(model->rowOfSection(ProfilesSection), 1);
    EXPECT_EQ(model->rowOfSection(CurvesSection), -1);
    EXPECT_EQ(model->sectionItem(1)->text, QStringLiteral("PROFILES"));
    EXPECT_FALSE(model->sectionItem(5));
    // The row's item is what any list reaches through the item role.
    EXPECT_EQ(itemModelFromIndex(model->index(2, 1)), ItemModelPtr(model->sectionItem(2)));
}

TEST(LibrarySectionFilterDelegate, HidesOnlyTheListedSections)
{
    const auto model = threeRows();
    LibrarySectionFilterDelegate filter;
    // With nothing hidden the filter reports itself inactive. Inserting into hiddenSections is
    // enough to change that, with no further call.
    EXPECT_TRUE(filter.isInactive());
    filter.hiddenSections.insert(ProfilesSection);
    EXPECT_FALSE(filter.isInactive());
    const bool accepted[] = {true, false, true};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(filter.acceptsRow(model.get(), r, QModelIndex()), accepted[r]) << r;
    // Rows of other models are not the filter's business.
    QStandardItemModel plain(1, 1);
    EXPECT_TRUE(filter.acceptsRow(&plain, 0, QModelIndex()));
}

TEST(LibrarySectionSourceListView, EmitsTheSectionOfTheOneSelectedRow)
{
    ListFixture f;
    f.list.selectSection(ProfilesSection);
    EXPECT_EQ(f.list.selectedSection(), ProfilesSection);
    EXPECT_EQ(f.emitted, std::vector<LibrarySection>{ProfilesSection});
    EXPECT_EQ(f.selection()->selectedRows(0).front().row(), 1);

    // A second row makes the choice ambiguous: nothing is emitted.
    f.selection()->select(f.shown(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Rows 1 and 2 are both selected now, so there is no single section to report.
    EXPECT_EQ(f.list.selectedSection(), NoSection);
    EXPECT_EQ(f.emitted.size(), 1u);
    // Back to one row: its section.
    f.selection()->select(f.shown(1), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    // Row 1 was taken out and row 2 remained, so the signal comes from a removal and not from a
    // newly selected row.
    EXPECT_EQ(f.emitted, (std::vector<LibrarySection>{ProfilesSection, StrategiesSection}));

    // NoSection clears the selection silently.
    f.list.selectSection(NoSection);
    EXPECT_FALSE(f.selection()->hasSelection());
    EXPECT_EQ(f.emitted.size(), 2u);
}

TEST(LibrarySectionSourceListView, LeavesTheSelectionForASectionWithoutVisibleRow)
{
    ListFixture f;
    f.list.selectSection(InkBooksSection);
    f.list.selectSection(CurvesSection);
    EXPECT_EQ(f.list.selectedSection(), InkBooksSection);
    f.list.setSectionVisible(StrategiesSection, false);
    f.list.selectSection(StrategiesSection);
    EXPECT_EQ(f.list.selectedSection(), InkBooksSection);
    EXPECT_EQ(f.emitted, std::vector<LibrarySection>{InkBooksSection});
}

TEST(LibrarySectionSourceListView, HidingSectionsFiltersOnlyTheVisibleRows)
{
    ListFixture f;
    f.list.selectSection(ProfilesSection);
    // Drops the record of the selection just made, so that the check for silence below concerns
    // only the hiding.
    f.emitted.clear();
    f.list.setSectionVisible(ProfilesSection, false);
    EXPECT_EQ(f.list.itemView()->model()->rowCount(), 2);
    // The hidden row was the selected one. It leaves the view's model and with it the selection,
    // without a signal.
    EXPECT_EQ(f.list.selectedSection(), NoSection);
    EXPECT_TRUE(f.emitted.empty());
    // The list sees the visible rows, the model all of them.
    EXPECT_EQ(f.list.rowOfSection(StrategiesSection), 1);
    EXPECT_EQ(f.list.rowOfSection(ProfilesSection), -1);
    EXPECT_EQ(f.list.sectionAtRow(1), StrategiesSection);
    EXPECT_EQ(f.list.sectionAtRow(2), NoSection);
    EXPECT_EQ(f.list.sectionAtRow(-1), NoSection);
    EXPECT_EQ(f.model->rowOfSection(ProfilesSection), 1);
    EXPECT_EQ(f.model->sectionAt(1), ProfilesSection);

    f.list.setSectionVisible(ProfilesSection, true);
    // The row returns to its old place between its neighbours, since the model never lost it.
    EXPECT_EQ(f.list.rowOfSection(ProfilesSection), 1);
}

TEST(LibrarySectionSourceListView, MakingASectionWithoutRowVisibleStillFiltersAgain)
{
    ListFixture f;
    int filtered = 0;
    boost::signals2::scoped_connection c = f.list.proxy()->filter()->changed.connect([&] { ++filtered; });
    // CurvesSection was neither hidden nor present in the model, yet the call must announce one
    // change of the filter. The row count stays at three.
    f.list.setSectionVisible(CurvesSection, true);
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(f.list.itemView()->model()->rowCount(), 3);
}

TEST(LibrarySectionSourceListView, ANewModelIsWatchedInsteadOfTheOldOne)
{
    ListFixture f;
    // Kept only to compare addresses after the model is replaced.
    QItemSelectionModel* old = f.selection();
    boost::shared_ptr<LibrarySectionSourceListModel> other(new LibrarySectionSourceListModel);
    other->append(row(LayoutsSection, "OVERPRINT CHARTS"));
    f.list.setModel(other);
    EXPECT_NE(f.selection(), old);
    f.list.selectSection(LayoutsSection);
    // The fixture is connected to the list's own signal, so its connection survives the change of
    // model and still receives the choice.
    EXPECT_EQ(f.emitted, std::vector<LibrarySection>{LayoutsSection});
    f.list.setModel(boost::shared_ptr<LibrarySectionSourceListModel>());
    // A null model is ignored, and the list keeps the one it had.
    EXPECT_EQ(f.list.sectionModel(), other);
}

// Records what the views ask of the library controller.
class RecordingHost : public LibrarySectionHost
{
public:
    // Keeps bare pointers without owning the sources, so a source has to unregister before it is
    // destroyed.
    void addSectionSource(LibrarySectionSource* s) override { sources.push_back(s); }
    void unregisterSource(LibrarySectionSource* s) override
    {
        sources.erase(std::remove(sources.begin(), sources.end(), s), sources.end());
    }
    void setSection(LibrarySection s) override { sections.push_back(s); }
    LibrarySection currentSection() const override { return NoSection; }
    bool isSectionAvailable(LibrarySection) const override { return true; }
    QObject* mainWindowObject() const override { return nullptr; }
    // Drops the callback and returns an empty connection, so a source is never told that the
    // window was built.
    boost::signals2::connection connectWindowBuilt(const std::function<void()>&) override { return {}; }
    bool isProofServerInitialized() const override { return false; }
    boost::signals2::connection connectProofServerInitialized(const std::function<void(bool)>&) override { return {}; }

    std::vector<LibrarySectionSource*> sources;
    std::vector<LibrarySection> sections;
};

TEST(LibrarySectionSource, RegistersForItsLifeAndForwardsTheChosenSection)
{
    // Declared outside the block so that it outlives the sources, which still call it while they
    // are being destroyed.
    RecordingHost host;
    {
        LibrarySectionSource first(host);
        LibrarySectionSource second(host);
        EXPECT_EQ(host.sources, (std::vector<LibrarySectionSource*>{&first, &second}));
        EXPECT_FALSE(first.handlesSection(ProfilesSection));
        // On a plain source, clearSelection() and selectSection() don't reach the host. Only
        // onSectionSelected() does, so LayoutsSection is the single entry recorded.
        first.clearSelection();
        first.selectSection(ProfilesSection);
        second.onSectionSelected(LayoutsSection);
        EXPECT_EQ(host.sections, std::vector<LibrarySection>{LayoutsSection});
    }
    // Leaving the block destroyed both sources, and each took itself off the list.
    EXPECT_TRUE(host.sources.empty());
}

} // namespace
