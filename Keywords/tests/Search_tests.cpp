/*
 * Checks how search criteria become SQL and what the resulting searches find. One group of tests
 * compares statement text and bound values without running them; the other stores a few objects
 * and searches them through cursors. Criteria of one kind widen a search and criteria of different
 * kinds narrow it, and both groups rely on that. The fixture gives each test a fresh database file
 * and helpers that reduce results to forms that are easy to compare.
 */
#include "Keywords/SQLiteObjectDatabase.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Keywords;
using KeywordsTest::collapseBlanks;
using KeywordsTest::ScratchFolder;

namespace {

// The folder comes first so that it outlives the database opened in it.
struct SearchFixture : ::testing::Test
{
    ScratchFolder folder;
    boost::shared_ptr<SQLiteObjectDatabase> db = SQLiteObjectDatabase::open(folder.file("s.db"), true);

    // The condition's text and its bound values as texts.
    std::pair<std::string, std::vector<std::string>> condition(const SearchCriteria& c) const
    {
        SQLStatement s;
        db->appendSearchCondition(s, c);
        std::vector<std::string> values;
        // std::get throws if a value is not text, so this also checks that dates are bound as
        // strings.
        for (const auto& v : s.values())
            values.push_back(std::get<std::string>(v));
        return {collapseBlanks(s.text()), values};
    }

    // Stores one object. A DateTime made without arguments stands for no date, and the
    // modification date is left unset.
    void add(const ObjectKey& key, const NameSet& keywords, const NameSet& collections, const DateTime& created,
             const std::string& description = std::string())
    {
        ObjectMetaData m;
        m.setKeywords(keywords);
        m.setCollections(collections);
        m.setCreationDate(created);
        m.setDescription(description);
        db->insertObject(key, m);
    }

    // Gives the last path element of each object found. The names are sorted because the search
    // statement sets no order, and duplicates are kept, so an object delivered twice would show
    // up.
    std::vector<std::string> names(const SearchCriteria& c)
    {
        std::vector<std::string> out;
        for (auto cursor = db->searchObjects(c); !cursor->isAtEnd(); cursor->next())
            out.push_back(cursor->key().name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

TEST_F(SearchFixture, BuildsConditionsWithBoundValues)
{
    struct Case
    {
        SearchCriteria criteria;
        std::string text;
        std::vector<std::string> values;
    };
    std::vector<Case> cases;
    {
        // Two criteria of the same kind are joined with OR inside one group.
        Case c;
        c.criteria.addKeyword("red");
        c.criteria.addKeyword("blue");
        c.text = "WHERE ( Keywords.Name = ? OR Keywords.Name = ? )";
        c.values = {"red", "blue"};
        cases.push_back(c);
    }
    {
        // A bare % is a wildcard and leads to LIKE. In '50$%' the $ makes the % literal, so no
        // wildcard is left and the condition becomes a plain comparison with '50%', the escape
        // removed.
        Case c;
        c.criteria.addKeyword("re%");
        c.criteria.addKeyword("50$%");
        c.text = "WHERE ( Keywords.Name LIKE ? ESCAPE '$' OR Keywords.Name = ? )";
        c.values = {"re%", "50%"};
        cases.push_back(c);
    }
    {
        // Object names are compared in their stored form, where a digit is preceded by #: '50$%'
        // loses its escape and becomes '#5#0%'. Keywords, as in the case before, are bound without
        // this change.
        Case c;
        c.criteria.addName("50$%");
        c.criteria.addName("a%");
        c.text = "WHERE ( Objects.Name = ? OR Objects.Name LIKE ? ESCAPE '$' )";
        c.values = {"#5#0%", "a%"};
        cases.push_back(c);
    }
    {
        // The groups come in a set order, not in the order of the calls: the date was added first
        // but stands last. The missing end is replaced by '9999 12 31 0', and the comparison with
        // an empty string leaves out objects without a date.
        Case c;
        c.criteria.addCreationDateRange(DateRange(DateTime(2013, 1, 1, 0), DateTime()));
        c.criteria.addKeyword("red");
        c.criteria.addCollection("Proofing");
        c.text = "WHERE ( Keywords.Name = ? ) AND ( Collections.Name = ? ) AND ( ( Objects.CreationDate != ? AND "
                 "Objects.CreationDate >= ? AND Objects.CreationDate <= ? ) )";
        c.values = {"red", "Proofing", "", "2013 01 01 0", "9999 12 31 0"};
        cases.push_back(c);
    }
    {
        // Path elements are joined with '^0' before they are bound, and a wildcard in the last one
        // turns the whole path into a LIKE pattern. Class, container and name follow in that order
        // although the name was added first.
        Case c;
        c.criteria.addName("n");
        c.criteria.addContainerPath({"Book", "x%"});
        c.criteria.addClassPath({"Ink"});
        c.text = "WHERE ( Classes.Path = ? ) AND ( Containers.Path LIKE ? ESCAPE '$' ) AND ( Objects.Name = ? )";
        c.values = {"Ink", "Book^0x%", "n"};
        cases.push_back(c);
    }
    {
        // Here the start is missing and becomes '0000 00 00 0'. The quote in the description needs
        // no doubling because it is bound.
        Case c;
        c.criteria.addModificationDateRange(DateRange(DateTime(), DateTime(2014, 2, 3, 4)));
        c.criteria.addDescription("it's");
        c.text = "WHERE ( ( Objects.ModificationDate != ? AND Objects.ModificationDate >= ? AND "
                 "Objects.ModificationDate <= ? ) ) AND ( Objects.Description = ? )";
        c.values = {"", "0000 00 00 0", "2014 02 03 4", "it's"};
        cases.push_back(c);
    }
    {
        Case c; // ranges open at both ends give no group, and no bare WHERE
        c.criteria.addCreationDateRange(DateRange());
        c.text = "";
        cases.push_back(c);
    }
    cases.push_back(Case{}); // empty criteria: no WHERE
    for (const auto& c : cases) {
        const auto built = condition(c.criteria);
        EXPECT_EQ(built.first, c.text);
        EXPECT_EQ(built.second, c.values) << c.text;
    }
}

TEST_F(SearchFixture, PutsTheConditionBetweenFixedHeadAndTail)
{
    SearchCriteria c;
    c.addKeyword("red");
    EXPECT_EQ(collapseBlanks(db->searchStatement(c)->text()),
              "SELECT DISTINCT Classes.Path , Containers.Path , Objects.Name , Objects.Description , "
              "Objects.CreationDate , Objects.ModificationDate FROM Objects JOIN Classes ON Objects.ClassID = "
              "Classes.ID JOIN Containers ON Objects.ContainerID = Containers.ID LEFT JOIN KeywordMappings ON "
              "Objects.ID = KeywordMappings.ObjectID LEFT JOIN Keywords ON KeywordMappings.KeywordID = Keywords.ID "
              "LEFT JOIN CollectionMappings ON Objects.ID = CollectionMappings.ObjectID LEFT JOIN Collections ON "
              "CollectionMappings.CollectionID = Collections.ID WHERE ( Keywords.Name = ? ) GROUP BY Objects.ID");
    // This statement starts from the mappings, so objects without a keyword do not appear.
    // Ordering by Objects.ID keeps the rows of one object together, so that a cursor can gather
    // its keywords in one pass.
    EXPECT_EQ(collapseBlanks(db->searchWithKeywordsStatement(SearchCriteria())->text()),
              "SELECT Classes.Path , Containers.Path , Objects.Name , Keywords.Name FROM KeywordMappings JOIN "
              "Keywords ON KeywordMappings.KeywordID = Keywords.ID JOIN Objects ON KeywordMappings.ObjectID = "
              "Objects.ID JOIN Classes ON Objects.ClassID = Classes.ID JOIN Containers ON Objects.ContainerID = "
              "Containers.ID LEFT JOIN CollectionMappings ON Objects.ID = CollectionMappings.ObjectID LEFT JOIN "
              "Collections ON CollectionMappings.CollectionID = Collections.ID GROUP BY Objects.ID , Keywords.ID "
              "ORDER BY Objects.ID");
    // The same shape with the roles exchanged: collections are delivered and keywords are joined
    // loosely, for use in conditions.
    EXPECT_EQ(collapseBlanks(db->searchWithCollectionsStatement(SearchCriteria())->text()),
              "SELECT Classes.Path , Containers.Path , Objects.Name , Collections.Name FROM CollectionMappings JOIN "
              "Collections ON CollectionMappings.CollectionID = Collections.ID JOIN Objects ON "
              "CollectionMappings.ObjectID = Objects.ID JOIN Classes ON Objects.ClassID = Classes.ID JOIN "
              "Containers ON Objects.ContainerID = Containers.ID LEFT JOIN KeywordMappings ON Objects.ID = "
              "KeywordMappings.ObjectID LEFT JOIN Keywords ON KeywordMappings.KeywordID = Keywords.ID GROUP BY "
              "Objects.ID , Collections.ID ORDER BY Objects.ID");
}

TEST_F(SearchFixture, FindsObjectsByEveryKindOfCriterion)
{
    // The three objects differ so that each criterion below picks its own subset. The last one has
    // no keyword, date or description, which tests the loose joins and the date condition.
    add(ObjectKey({"Ink"}, {"Book", "Red 50%"}), {"red", "warm"}, {"Proofing"}, DateTime(2013, 4, 5, 0), "hot");
    add(ObjectKey({"Ink"}, {"Book", "Blue"}), {"blue"}, {}, DateTime(2014, 4, 5, 0));
    add(ObjectKey({"Profile"}, {"Reddish"}), {}, {"Proofing"}, DateTime());
    SearchCriteria all;
    // Empty criteria give no WHERE, so all objects are found, 'Reddish' without any keyword
    // included.
    EXPECT_EQ(names(all), (std::vector<std::string>{"Blue", "Red 50%", "Reddish"}));
    SearchCriteria byKeyword;
    byKeyword.addKeyword("red");
    byKeyword.addKeyword("blue");
    EXPECT_EQ(names(byKeyword), (std::vector<std::string>{"Blue", "Red 50%"}));
    SearchCriteria byName;
    byName.addName("Red%");
    EXPECT_EQ(names(byName), (std::vector<std::string>{"Red 50%", "Reddish"}));
    SearchCriteria literalPercent;
    // Escaped, the name matches itself alone. Its digits also show that the criterion and the
    // stored name are encoded alike.
    literalPercent.addName(escapeLikePattern("Red 50%"));
    EXPECT_EQ(names(literalPercent), std::vector<std::string>{"Red 50%"});
    SearchCriteria byClassAndCollection;
    // Different kinds must all hold: 'Blue' has the class but not the collection, 'Reddish' the
    // collection but not the class.
    byClassAndCollection.addClassPath({"Ink"});
    byClassAndCollection.addCollection("Proofing");
    EXPECT_EQ(names(byClassAndCollection), std::vector<std::string>{"Red 50%"});
    SearchCriteria byContainer;
    // The container path is the key's path without the object's own name, so 'Book' holds two
    // objects and 'Reddish' lies in none.
    byContainer.addContainerPath({"Book"});
    EXPECT_EQ(names(byContainer).size(), 2u);
    SearchCriteria byDate;
    // 'Red 50%' is from 2013 and too early. 'Reddish' has no date and is left out even though the
    // range has no end.
    byDate.addCreationDateRange(DateRange(DateTime(2014, 1, 1, 0), DateTime()));
    EXPECT_EQ(names(byDate), std::vector<std::string>{"Blue"});
    SearchCriteria byDescription;
    byDescription.addDescription("h%");
    EXPECT_EQ(names(byDescription), std::vector<std::string>{"Red 50%"});
    SearchCriteria hostile;
    // Spliced into the statement this would be true for every row; bound, it is a name that no
    // object has.
    hostile.addName("x' OR '1'='1");
    EXPECT_TRUE(names(hostile).empty());
}

// The condition works on joined rows, not on whole objects, so a search for 'red' delivers that
// keyword and not 'warm', although the object has both. Callers who need all keywords cannot take
// them from such a search.
TEST_F(SearchFixture, DeliversOnlyTheMatchingKeywordsWithEachObject)
{
    add(ObjectKey({"Ink"}, {"A"}), {"red", "warm"}, {"C1", "C2"}, DateTime());
    SearchCriteria c;
    c.addKeyword("red");
    auto cursor = db->searchObjectsWithKeywords(c);
    ASSERT_FALSE(cursor->isAtEnd());
    EXPECT_EQ(cursor->values(), NameSet{"red"});
    // Without criteria both collections arrive, and the object's two keywords do not repeat them.
    auto collections = db->searchObjectsWithCollections(SearchCriteria());
    ASSERT_FALSE(collections->isAtEnd());
    EXPECT_EQ(collections->values(), (NameSet{"C1", "C2"}));
}

// The result tells whether at least one object changed. In the first call A already has 'red' but
// B gains it, so it is true; repeating the call changes nothing and gives false. P has another
// class and must stay untouched.
TEST_F(SearchFixture, ChangesEveryFoundObjectOneByOne)
{
    add(ObjectKey({"Ink"}, {"A"}), {"red"}, {}, DateTime());
    add(ObjectKey({"Ink"}, {"B"}), {}, {}, DateTime());
    add(ObjectKey({"Profile"}, {"P"}), {}, {}, DateTime());
    SearchCriteria inks;
    inks.addClassPath({"Ink"});
    EXPECT_TRUE(db->addKeywordToObjects(inks, "red"));
    EXPECT_FALSE(db->addKeywordToObjects(inks, "red"));
    EXPECT_TRUE(db->objectHasKeyword(ObjectKey({"Ink"}, {"B"}), "red"));
    EXPECT_FALSE(db->hasKeywords(ObjectKey({"Profile"}, {"P"})));
    EXPECT_TRUE(db->addObjectsToCollection(inks, "Col"));
    EXPECT_TRUE(db->removeObjectsFromCollection(inks, "Col"));
    EXPECT_TRUE(db->removeKeywordFromObjects(inks, "red"));
    // Removing the keyword from A and B leaves no object with it, as P never had it.
    EXPECT_FALSE(db->isKeywordUsed("red"));
}
