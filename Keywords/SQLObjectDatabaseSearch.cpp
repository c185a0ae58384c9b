// Search statements: a fixed head, the criteria as a WHERE clause of bound
// values (alternatives within a list, every non-empty list required), a
// fixed tail.
#include "Keywords/SQLObjectDatabase.h"

#include "Keywords/KeyPathCodec.h"

#include <functional>

namespace Keywords {

namespace {

using Token = SQLStatement::Token;
using TermWriter = std::function<void(SQLStatement&)>;

// A literal or, with an unescaped wild card, a LIKE pattern with "$" escapes.
TermWriter textTerm(const char* column, const std::string& pattern)
{
    // The closure runs later, when appendSearchCondition writes the clause, so it holds its own
    // copy of the pattern. The column is kept as a bare pointer and must outlive the closure; the
    // callers here pass string literals.
    return [column, pattern](SQLStatement& s) {
        s.appendName(column);
        // Without a live wild card the escapes are taken out and the text is compared by equality,
        // so "50$%" matches exactly "50%". With one, the pattern goes in unchanged, because the
        // ESCAPE clause makes the engine read the "$" escapes itself.
        if (hasUnescapedWildcard(pattern))
            s.appendToken(SQLStatement::Like).appendText(pattern).appendToken(SQLStatement::Escape).appendName("'$'");
        else
            s.appendToken(SQLStatement::Equal).appendText(unescapeLikePattern(pattern));
    };
}

// Names and paths are compared in their stored form, built from the
// unescaped elements.
TermWriter storedTerm(const char* column, const std::string& stored, bool wildcard)
{
    // The text arrives already encoded and is written as it stands. The caller decides about the
    // wild card, since that can only be judged on the pattern before unescaping.
    return [column, stored, wildcard](SQLStatement& s) {
        s.appendName(column);
        if (wildcard)
            s.appendToken(SQLStatement::Like).appendText(stored).appendToken(SQLStatement::Escape).appendName("'$'");
        else
            s.appendToken(SQLStatement::Equal).appendText(stored);
    };
}

// Turns a whole path into one comparison against the encoded path column. The elements are
// unescaped one by one and then encoded together, so the text has the same form as a stored path.
TermWriter pathTerm(const char* column, const ObjectKeyPath& path)
{
    bool wildcard = false;
    ObjectKeyPath unescaped;
    for (const auto& element : path) {
        // One element with a live wild card switches the comparison of the entire path to LIKE.
        // The test must look at the raw element: after unescaping, an escaped wild card can no
        // longer be told from a live one.
        wildcard = wildcard || hasUnescapedWildcard(element);
        unescaped.push_back(unescapeLikePattern(element));
    }
    return storedTerm(column, encodeKeyPath(unescaped), wildcard);
}

// Compares dates as text, which works only as long as the storage strings sort in the order of
// time. Both ends are inclusive.
TermWriter dateTerm(const char* column, const DateRange& range)
{
    // An open end is replaced by an extreme date, so the term always has the same shape with two
    // bounds. A range with only an upper end runs from the text of DateTime(0, 0, 0, 0) up to that
    // end.
    const std::string from =
        range.from().isNull() ? DateTime(0, 0, 0, 0).toStorageString() : range.from().toStorageString();
    const std::string to =
        range.to().isNull() ? DateTime(9999, 12, 31, 0).toStorageString() : range.to().toStorageString();
    return [column, from, to](SQLStatement& s) {
        // The first condition keeps out rows whose date column is empty text, whatever the two
        // bounds are.
        s.appendToken(SQLStatement::OpenParenthesis)
            .appendName(column)
            .appendToken(SQLStatement::NotEqual)
            .appendText(std::string())
            .appendToken(SQLStatement::And)
            .appendName(column)
            .appendToken(SQLStatement::GreaterOrEqual)
            .appendText(from)
            .appendToken(SQLStatement::And)
            .appendName(column)
            .appendToken(SQLStatement::LessOrEqual)
            .appendText(to)
            .appendToken(SQLStatement::CloseParenthesis);
    };
}

// Gives one term per pattern in list order. An empty list gives an empty vector, which
// appendSearchCondition takes as no restriction.
std::vector<TermWriter> textTerms(const char* column, const std::vector<std::string>& patterns)
{
    std::vector<TermWriter> terms;
    for (const auto& p : patterns)
        terms.push_back(textTerm(column, p));
    return terms;
}

std::vector<TermWriter> pathTerms(const char* column, const std::vector<ObjectKeyPath>& paths)
{
    std::vector<TermWriter> terms;
    for (const auto& p : paths)
        terms.push_back(pathTerm(column, p));
    return terms;
}

std::vector<TermWriter> dateTerms(const char* column, const std::vector<DateRange>& ranges)
{
    // A range open at both ends selects nothing by itself and gives no term;
    // a list of only such ranges gives no group at all.
    std::vector<TermWriter> terms;
    for (const auto& r : ranges)
        if (!r.isEmpty())
            terms.push_back(dateTerm(column, r));
    return terms;
}

} // namespace

// The clause names columns of Objects, Classes, Containers, Keywords and Collections, so the
// statement must already have joined all five. Call it after the joins and before GROUP BY.
void SQLObjectDatabase::appendSearchCondition(SQLStatement& statement, const SearchCriteria& criteria) const
{
    if (criteria.isEmpty())
        return;
    // An object name is encoded as a single path element to match its stored form, while the wild
    // card test still sees the raw pattern.
    std::vector<TermWriter> names;
    for (const auto& n : criteria.names())
        names.push_back(
            storedTerm("Objects.Name", encodeKeyPathElement(unescapeLikePattern(n)), hasUnescapedWildcard(n)));
    // The order of the groups fixes the order in which the values are added to the statement.
    // Keywords, collections and descriptions are compared as plain text, the paths and object
    // names in encoded form.
    const std::vector<std::vector<TermWriter>> groups = {
        textTerms("Keywords.Name", criteria.keywords()),
        textTerms("Collections.Name", criteria.collections()),
        pathTerms("Classes.Path", criteria.classPaths()),
        pathTerms("Containers.Path", criteria.containerPaths()),
        names,
        dateTerms("Objects.CreationDate", criteria.creationDateRanges()),
        dateTerms("Objects.ModificationDate", criteria.modificationDateRanges()),
        textTerms("Objects.Description", criteria.descriptions()),
    };
    // Stays true until a group is really written, so WHERE appears once and only if there is
    // something to restrict. Criteria that yield no terms leave the statement without a clause.
    bool first = true;
    for (const auto& group : groups) {
        if (group.empty())
            continue;
        statement.appendToken(first ? SQLStatement::Where : SQLStatement::And);
        first = false;
        // AND binds tighter than OR, so without the parentheses the alternatives of one list would
        // mix with the next group. Keywords a and b with collection c give WHERE (keyword a OR
        // keyword b) AND (collection c).
        statement.appendToken(SQLStatement::OpenParenthesis);
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0)
                statement.appendToken(SQLStatement::Or);
            group[i](statement);
        }
        statement.appendToken(SQLStatement::CloseParenthesis);
    }
}

// Delivers one row per matching object. The keyword and collection tables are left-joined so that
// objects with neither are still found.
boost::shared_ptr<SQLStatement> SQLObjectDatabase::searchStatement(const SearchCriteria& criteria) const
{
    auto s = newStatement();
    s->appendToken(SQLStatement::Select)
        .appendToken(SQLStatement::Distinct)
        .appendName("Classes.Path")
        .appendToken(SQLStatement::Comma)
        .appendName("Containers.Path")
        .appendToken(SQLStatement::Comma)
        .appendName("Objects.Name")
        .appendToken(SQLStatement::Comma)
        .appendName("Objects.Description")
        .appendToken(SQLStatement::Comma)
        .appendName("Objects.CreationDate")
        .appendToken(SQLStatement::Comma)
        .appendName("Objects.ModificationDate")
        .appendToken(SQLStatement::From)
        .appendName("Objects")
        .appendToken(SQLStatement::Join)
        .appendName("Classes")
        .appendToken(SQLStatement::On)
        .appendName("Objects.ClassID")
        .appendToken(SQLStatement::Equal)
        .appendName("Classes.ID")
        .appendToken(SQLStatement::Join)
        .appendName("Containers")
        .appendToken(SQLStatement::On)
        .appendName("Objects.ContainerID")
        .appendToken(SQLStatement::Equal)
        .appendName("Containers.ID")
        .appendToken(SQLStatement::LeftJoin)
        .appendName("KeywordMappings")
        .appendToken(SQLStatement::On)
        .appendName("Objects.ID")
        .appendToken(SQLStatement::Equal)
        .appendName("KeywordMappings.ObjectID")
        .appendToken(SQLStatement::LeftJoin)
        .appendName("Keywords")
        .appendToken(SQLStatement::On)
        .appendName("KeywordMappings.KeywordID")
        .appendToken(SQLStatement::Equal)
        .appendName("Keywords.ID")
        .appendToken(SQLStatement::LeftJoin)
        .appendName("CollectionMappings")
        .appendToken(SQLStatement::On)
        .appendName("Objects.ID")
        .appendToken(SQLStatement::Equal)
        .appendName("CollectionMappings.ObjectID")
        .appendToken(SQLStatement::LeftJoin)
        .appendName("Collections")
        .appendToken(SQLStatement::On)
        .appendName("CollectionMappings.CollectionID")
        .appendToken(SQLStatement::Equal)
        .appendName("Collections.ID");
    // A keyword or collection condition drops the unmatched left-joined rows, since a comparison
    // with NULL is not true. Objects without such a name then fall out of the result.
    appendSearchCondition(*s, criteria);
    // The joins multiply rows: an object with 2 keywords in 3 collections appears 6 times, and
    // grouping by its ID folds these into one.
    s->appendToken(SQLStatement::GroupBy).appendName("Objects.ID");
    return s;
}

namespace {

// Head of the searches that deliver one row per object and name: the
// mapping table of the names joined first, the other one left-joined.
void appendNamedHead(SQLStatement& s, bool keywords)
{
    // With keywords true the rows start from KeywordMappings, so an object without keywords gives
    // none. The collection tables are still left-joined, which lets criteria on collections work
    // and keeps objects that are in no collection.
    const char* names = keywords ? "Keywords" : "Collections";
    const char* mappings = keywords ? "KeywordMappings" : "CollectionMappings";
    const char* otherNames = keywords ? "Collections" : "Keywords";
    const char* otherMappings = keywords ? "CollectionMappings" : "KeywordMappings";
    const std::string n(names), m(mappings), on(otherNames), om(otherMappings);
    const std::string idColumn = keywords ? ".KeywordID" : ".CollectionID";
    const std::string otherIdColumn = keywords ? ".CollectionID" : ".KeywordID";
    s.appendToken(SQLStatement::Select)
        .appendName("Classes.Path")
        .appendToken(SQLStatement::Comma)
        .appendName("Containers.Path")
        .appendToken(SQLStatement::Comma)
        .appendName("Objects.Name")
        .appendToken(SQLStatement::Comma)
        .appendName((n + ".Name").c_str())
        .appendToken(SQLStatement::From)
        .appendName(mappings)
        .appendToken(SQLStatement::Join)
        .appendName(names)
        .appendToken(SQLStatement::On)
        .appendName((m + idColumn).c_str())
        .appendToken(SQLStatement::Equal)
        .appendName((n + ".ID").c_str())
        .appendToken(SQLStatement::Join)
        .appendName("Objects")
        .appendToken(SQLStatement::On)
        .appendName((m + ".ObjectID").c_str())
        .appendToken(SQLStatement::Equal)
        .appendName("Objects.ID")
        .appendToken(SQLStatement::Join)
        .appendName("Classes")
        .appendToken(SQLStatement::On)
        .appendName("Objects.ClassID")
        .appendToken(SQLStatement::Equal)
        .appendName("Classes.ID")
        .appendToken(SQLStatement::Join)
        .appendName("Containers")
        .appendToken(SQLStatement::On)
        .appendName("Objects.ContainerID")
        .appendToken(SQLStatement::Equal)
        .appendName("Containers.ID")
        .appendToken(SQLStatement::LeftJoin)
        .appendName(otherMappings)
        .appendToken(SQLStatement::On)
        .appendName("Objects.ID")
        .appendToken(SQLStatement::Equal)
        .appendName((om + ".ObjectID").c_str())
        .appendToken(SQLStatement::LeftJoin)
        .appendName(otherNames)
        .appendToken(SQLStatement::On)
        .appendName((om + otherIdColumn).c_str())
        .appendToken(SQLStatement::Equal)
        .appendName((on + ".ID").c_str());
}

} // namespace

boost::shared_ptr<SQLStatement> SQLObjectDatabase::searchWithKeywordsStatement(const SearchCriteria& criteria) const
{
    auto s = newStatement();
    appendNamedHead(*s, true);
    // The condition filters the delivered names too. For an object with keywords a and b, a search
    // for keyword a returns only the row with a; a search by collection returns both.
    appendSearchCondition(*s, criteria);
    // Grouping by both IDs removes the repeats caused by the collection join: 2 keywords in 3
    // collections make 6 joined rows and 2 results. The ordering keeps the rows of one object
    // together.
    s->appendToken(SQLStatement::GroupBy)
        .appendName("Objects.ID")
        .appendToken(SQLStatement::Comma)
        .appendName("Keywords.ID")
        .appendToken(SQLStatement::OrderBy)
        .appendName("Objects.ID");
    return s;
}

boost::shared_ptr<SQLStatement> SQLObjectDatabase::searchWithCollectionsStatement(const SearchCriteria& criteria) const
{
    auto s = newStatement();
    appendNamedHead(*s, false);
    appendSearchCondition(*s, criteria);
    // Here the repeats come from the keyword join, so the collection ID is the second grouping
    // key.
    s->appendToken(SQLStatement::GroupBy)
        .appendName("Objects.ID")
        .appendToken(SQLStatement::Comma)
        .appendName("Collections.ID")
        .appendToken(SQLStatement::OrderBy)
        .appendName("Objects.ID");
    return s;
}

} // namespace Keywords
