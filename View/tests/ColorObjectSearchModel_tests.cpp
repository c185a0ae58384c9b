/*
 * Runs text searches and filter entries over a small model of colour objects and compares the
 * names of the rows that pass. The fixture builds six objects that differ in name, keywords,
 * description or kind and puts one in each row; found() then asks the search about each row and
 * collects the names in row order. Several tests address rows by number, so their expected values
 * depend on the order in which SetUp lists the objects. Others question a single text or filter
 * entry directly, without going through the search.
 */
#include "View/ColorObjectSearchModel.h"

#include "ColorObjectTestModels.h"

#include "Models/tests/ModelTestSupport.h"

#include <QAction>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace RowTest;

namespace {

boost::shared_ptr<KindObject> catalogued(const std::string& name, const std::set<std::string>& keywords,
                                         const std::string& description = std::string(),
                                         const std::string& kind = "OUTPUT PROFILE")
{
    boost::shared_ptr<KindObject> o(new KindObject(name, Plain, kind));
    o->setFlags(ColorObjectModel::Catalogued);
    Keywords::ObjectMetaData record;
    record.setKeywords(keywords);
    record.setDescription(description);
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. If
    // storing fails, the test is marked as failed but the object is still returned.
    EXPECT_EQ(o->storeKeywordsAndCollections(record, false), 0);
    return o;
}

// The names of the rows the search lets through.
std::vector<std::string> found(const SearchModel& search, QStandardItemModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        if (search.acceptsRow(&model, row, QModelIndex())) {
            // A row without a colour object gives a null item; the placeholder turns that into a
            // readable mismatch instead of a null dereference.
            const ColorObjectItemPtr item = colorObjectItemFromIndex(model.index(row, 0));
            names.push_back(item ? item->colorObject()->name() : std::string("<no item>"));
        }
    return names;
}

class ColorObjectSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on an
        // unopened bridge.
        ASSERT_TRUE(bridge.ok);
        // Rows 0 to 5 in this order; tests refer to 2 (keywords), 3 (description) and 4 (another
        // kind) by number. The last object has no name, keyword or description, so only a search
        // without text can let it through.
        rows = {catalogued("ISO Coated CMYK", {}),          catalogued("Uncoated", {"CMYK press"}),
                catalogued("Fine art", {"gloss", "matt"}),  catalogued("Newsprint", {}, "for the Daily Gazette"),
                catalogued("Proof", {}, "", "DEVICE LINK"), catalogued("", {})};
        fillRows(model, std::vector<ColorObjectModelPtr>(rows.begin(), rows.end()));
    }

    // Declared first, so it is constructed before the objects and the model and destroyed after
    // them.
    ModelsTest::OpenBridge bridge;
    std::vector<boost::shared_ptr<KindObject>> rows;
    QStandardItemModel model;
};

} // namespace

TEST_F(ColorObjectSearchTest, MatchesNameKeywordsAndDescriptionWithoutRegardToCase)
{
    ColorObjectSearchModel search;
    // clang-format off
    const struct { const char* text; std::vector<std::string> names; } cases[] = {
        {"cmyk",        {"ISO Coated CMYK", "Uncoated"}},
        {"CmYk",        {"ISO Coated CMYK", "Uncoated"}},
        {"gloss",       {"Fine art"}},
        {"mat",         {"Fine art"}},
        // Keywords are matched one by one, never joined.
        {"gloss, matt", {}},
        {"daily gaz",   {"Newsprint"}},
        // The kind text is no text of this model.
        {"device",      {}},
        {"coated cmyk", {"ISO Coated CMYK"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each text replaces the one before. "cmyk" hits row 0 by its name and row 1 by its
        // keyword "CMYK press", while "coated cmyk" hits row 0 alone: row 1 has both words, but in
        // two separate texts.
        search.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(found(search, model), c.names) << c.text;
    }
}

TEST_F(ColorObjectSearchTest, EmptySearchShowsEveryRowEvenWithoutTexts)
{
    ColorObjectSearchModel search;
    EXPECT_TRUE(search.isInactive());
    EXPECT_EQ(found(search, model).size(), rows.size());
    // Going back from "x" to no text must bring back all six rows, the one without texts included.
    search.setText("x");
    search.setText("");
    EXPECT_EQ(found(search, model).size(), rows.size());
}

TEST_F(ColorObjectSearchTest, RegistersNameKeywordsAndDescriptionAlwaysOn)
{
    ColorObjectSearchModel search;
    const auto& items = search.matchAgainstItems()->items;
    // Fatal, because the entries are indexed below; their order is name, keywords, description.
    ASSERT_EQ(items.size(), 3u);
    const QModelIndex index = model.index(2, 0);
    EXPECT_EQ(items[0]->texts(index), std::vector<QString>{"Fine art"});
    EXPECT_EQ(items[1]->texts(index), (std::vector<QString>{"gloss", "matt"}));
    EXPECT_EQ(items[2]->texts(model.index(3, 0)), std::vector<QString>{"for the Daily Gazette"});
    for (const auto& item : items) {
        // An entry without an action has nothing to switch it off, so it counts as on.
        EXPECT_EQ(item->action(), nullptr);
        EXPECT_TRUE(item->isOn());
    }
}

TEST_F(ColorObjectSearchTest, KindTextMatchesOnceAddedAndSwitchedOn)
{
    ColorObjectSearchModel search;
    QAction kindAction("KIND", nullptr);
    kindAction.setCheckable(true);
    search.addMatchAgainstItem(createColorObjectMatchAgainstTextItem(&kindAction));
    search.setText("device");
    EXPECT_TRUE(found(search, model).empty());
    // Checking the action after the text was set is enough: the next acceptsRow call takes the new
    // state into account.
    kindAction.setChecked(true);
    EXPECT_EQ(found(search, model), std::vector<std::string>{"Proof"});
    EXPECT_EQ(createColorObjectMatchAgainstTextItem(nullptr)->texts(model.index(4, 0)),
              std::vector<QString>{"DEVICE LINK"});
}

TEST_F(ColorObjectSearchTest, FilterEntryKeepsWhatItsPredicateAccepts)
{
    ColorObjectSearchModel search;
    boost::shared_ptr<FilterByItemSection> section(new FilterByItemSection("KIND"));
    QAction linksOnly("DEVICE LINK", nullptr), nothing("EMPTY", nullptr);
    linksOnly.setCheckable(true);
    nothing.setCheckable(true);
    section->addItem(createColorObjectFilterByItem(
        section.get(), &linksOnly, [](const ColorObjectModelPtr& o) { return o->typeName() == "DEVICE LINK"; }));
    // An entry without predicate accepts nothing.
    section->addItem(createColorObjectFilterByItem(section.get(), &nothing, ColorObjectFilterByItem::Predicate()));
    search.addFilterSection(section);

    linksOnly.trigger();
    EXPECT_EQ(found(search, model), std::vector<std::string>{"Proof"});
    // Text and filter must both agree. "coated" matches rows 0 and 1, which are no links, and row
    // 4 passes the filter but lacks the text.
    search.setText("coated");
    EXPECT_TRUE(found(search, model).empty());
    search.setText("");
    // With the text gone, the result comes from the filter alone: row 4 now fails although the
    // first entry's predicate accepts it.
    nothing.trigger();
    EXPECT_TRUE(found(search, model).empty());
}

TEST_F(ColorObjectSearchTest, RowsWithoutItemHaveNoTextsAndPassNoFilterEntry)
{
    QStandardItemModel bare(1, 1);
    // The display text would match "cmyk", so the refusal shows that the search reads the colour
    // object's item and not the cell's text.
    bare.setData(bare.index(0, 0), "ISO Coated CMYK");
    ColorObjectSearchModel search;
    search.setText("cmyk");
    EXPECT_FALSE(search.acceptsRow(&bare, 0, QModelIndex()));
    // The predicate accepts whatever it gets, so a refusal can only come from the missing item.
    const auto entry = createColorObjectFilterByItem(nullptr, nullptr, [](const ColorObjectModelPtr&) { return true; });
    EXPECT_FALSE(entry->accepts(bare.index(0, 0)));
    EXPECT_TRUE(entry->accepts(model.index(0, 0)));
    // An empty text function is never called.
    const auto none = createColorObjectMatchAgainstTextItem(ColorObjectMatchAgainstTextItem::TextFunction(), nullptr);
    EXPECT_TRUE(none->texts(model.index(0, 0)).empty());
}

TEST(ColorObjectSearch, ObjectsOutsideTheKeywordDatabaseAreFoundByNameOnly)
{
    const auto o = object("Coated");
    QStandardItemModel model;
    fillRows(model, {o});
    ColorObjectSearchModel search;
    search.setText("coat");
    EXPECT_TRUE(search.acceptsRow(&model, 0, QModelIndex()));
    EXPECT_TRUE(createKeywordsMatchAgainstTextItem(nullptr)->texts(model.index(0, 0)).empty());
}
