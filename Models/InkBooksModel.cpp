/*
 * Keeps one model per listed ink book in step with the colour library. A fill rebuilds the child
 * list, reusing models already there by key, then subscribes to the live ink-book service, whose
 * signals run the fill again. Look-ups walk those children, while a refresh adds or drops a single
 * book without a full fill. The group of all inks is built over this collection, and "nonsaveable"
 * is reached by name after the children have been searched.
 */
#include "AppServices/TextLookup.h"
#include "Models/InkBooksModel.h"

#include "Keywords/SearchCriteria.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"

#include "Models/ColorLibraryContext.h"
#include "Models/HeldGroup.h"
#include "Models/LiveInkBookModel.h"
#include "Models/ModelTexts.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/make_shared.hpp>

AllInksModel::AllInksModel(const ColorObjectWithChildrenModelPtr& books)
    : ColorObjectNextGenerationGroupModel(books, localizeKey("ALL INKS"))
{}

int AllInksModel::childSortMode() const { return 0; }

InkBookModelPtr nonsaveableInkBook()
{
    // A function-local static: made once even when threads ask together.
    static const InkBookModelPtr book(new InkBookModel(makeInkBookKey("nonsaveable", 1), 1));
    return book;
}

InkBooksModel::InkBooksModel() : ColorObjectGroupModel(localizeKey("INK BOOKS")) {}

std::string InkBooksModel::doIconPath() const { return ":/SmallInkBooksIcon.png"; }
double InkBooksModel::loadWeight() const { return 25.0; }

void InkBooksModel::fillChildren(Progress* progress)
{
    const auto library = colorLibrary();
    // Models found by key are carried over, so a pointer held elsewhere still refers to the
    // current child after a refill.
    auto present = childrenByKey();
    ColorObjectModelList books;
    int cursor = 0;
    // The number of books is not known beforehand, so the bar advances by half the previous step
    // for every book kept: 50, 75, 87.5 and so on towards 100.
    double step = 50.0, value = 0.0;
    while (const char* listed = TIDB_ListAllBooks(library, &cursor)) {
        const std::string name = listed;
        const int type = TIDB_GetTypeOfBook(library, name.c_str());
        // Live books belong to the ink-library service: listed while it is
        // connected.
        if (type == TCMS::LiveInkBook && !liveInkBooksModel()->isConnected())
            continue;
        const Keywords::ObjectKey key = makeInkBookKey(name, type);
        auto it = present.find(key);
        books.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new InkBookModel(key, type)));
        if (progress) {
            value += step;
            step *= 0.5;
            progress->setValue(value);
        }
    }
    if (progress)
        progress->setValue(100.0);
    setChildren(books);
    // Switching the service on or off lists the books again; the live
    // books' own changes (a library downloaded) do too.
    const LiveInkBooksModelPtr live = liveInkBooksModel();
    // Assigning destroys the previous scoped_connection, which disconnects its slot, so refills do
    // not pile up subscriptions. The slots capture a bare this; as members, the connections end
    // with the model.
    m_liveBooksChanged = boost::make_shared<boost::signals2::scoped_connection>(
        live->changed.connect([this] { fillChildren(nullptr); }));
    m_liveBooksConnection = boost::make_shared<boost::signals2::scoped_connection>(
        live->connectionChanged.connect([this] { fillChildren(nullptr); }));
}

void InkBooksModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    // The first element is escaped to match literally, while the bare "%" is the LIKE wildcard for
    // the second.
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("InkBook"), "%"});
    removeStaleDatabaseObjects(children(), criteria);
}

int InkBooksModel::numInkBooks() { return numChildren(); }
// The unchecked cast holds because fillChildren and refreshInkBook add nothing but InkBookModel
// objects.
InkBookModelPtr InkBooksModel::inkBook(int index) { return boost::static_pointer_cast<InkBookModel>(child(index)); }

InkBookModelPtr InkBooksModel::findInkBook(const std::string& name)
{
    const int n = numInkBooks();
    for (int i = 0; i < n; ++i) {
        InkBookModelPtr book = inkBook(i);
        if (strcmp_ci(book->bookName().c_str(), name.c_str()) == 0)
            return book;
    }
    if (strcmp_ci(name.c_str(), "nonsaveable") == 0)
        return nonsaveableInkBook();
    // A book the library gained after the last fill ends up here: it is logged, and the result is
    // still null.
    if (TIDB_BookExists(colorLibrary(), name.c_str()))
        logErrorStream() << "Failed to find ink book which exists: " << name << '\n';
    return InkBookModelPtr();
}

InkBookModelPtr InkBooksModel::refreshInkBook(const std::string& name)
{
    const auto library = colorLibrary();
    int index = -1;
    const int n = numInkBooks();
    // Names are compared exactly here, whereas findInkBook ignores case.
    for (int i = 0; i < n && index < 0; ++i)
        if (inkBook(i)->bookName() == name)
            index = i;
    if (!TIDB_BookExists(library, name.c_str())) {
        if (index >= 0)
            removeChild(index);
        return InkBookModelPtr();
    }
    if (index >= 0)
        return inkBook(index);
    const int type = TIDB_GetTypeOfBook(library, name.c_str());
    InkBookModelPtr book(new InkBookModel(makeInkBookKey(name, type), type));
    addChild(book);
    return book;
}

boost::shared_ptr<AllInksModel> InkBooksModel::allInks()
{
    // shared_from_this() needs a shared_ptr to own the collection already, so this cannot be
    // called from the constructor.
    return heldGroup(m_allInks, [this] {
        return new AllInksModel(boost::static_pointer_cast<ColorObjectWithChildrenModel>(shared_from_this()));
    });
}
