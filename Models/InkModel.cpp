/*
 * Models one ink by a key of book and ink name plus an optional library handle, which the model
 * owns and kills when it goes. With a handle, names, type and colour come from the colour library;
 * without one the model is a placeholder that answers from its key, or from a fixed table for the
 * RGB process inks. The free functions choose which kind of model a caller gets, and the later
 * methods change the library's book first and bring the model into line afterwards. The display
 * name cache is dropped whenever the handle changes.
 */
#include "AppServices/TextLookup.h"
#include "Models/InkModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkBookModel.h"
#include "Models/ModelTexts.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextUtilities.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"

#include <mutex>
#include <stdexcept>

namespace {

const char kUnknown[] = "<unknown>";
const char kUnregistered[] = "<unregistered>";

// The fixed colours of the RGB process inks by their names; false for
// another name.
bool rgbProcessColour(const std::string& name, std::array<double, 3>& lab, std::array<double, 3>& rgb)
{
    // clang-format off
    static const struct { const char* names[2]; std::array<double, 3> lab, rgb; } kPrimaries[] = {
        {{"R ph", "R"}, {54, 81, 70},   {1, 0, 0}},
        {{"G ph", "G"}, {88, -79, 81},  {0, 1, 0}},
        {{"B ph", "B"}, {30, 68, -112}, {0, 0, 1}},
    };
    // clang-format on
    for (const auto& p : kPrimaries)
        if (name == p.names[0] || name == p.names[1]) {
            lab = p.lab;
            rgb = p.rgb;
            return true;
        }
    return false;
}

} // namespace

// The class path carries the kind of book and the object path the book and ink: ink "X" of live
// book "B" becomes Ink/PantoneLive and B/X. doTypeName() reads the kind back from the class path,
// and bookName() the first element of the object path. A type of neither kind is logged and gives
// an empty key.
Keywords::ObjectKey inkKey(const std::string& bookName, const std::string& inkName, int bookType)
{
    const char* kind = bookType == TCMS::MakerInkBook  ? "Vantrel"
                       : bookType == TCMS::LiveInkBook ? "PantoneLive"
                                                       : nullptr;
    if (!kind) {
        logErrorStream() << "Unrecognised ink book type = " << bookType << '\n';
        return Keywords::ObjectKey();
    }
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"Ink", kind}, Keywords::ObjectKeyPath{bookName, inkName});
}

// Returns an empty string when the library cannot translate the name; doName() relies on that to
// fall back to the ink name of the key.
std::string inkDisplayName(const std::string& bookName, const std::string& inkName)
{
    char buffer[1024] = {};
    if (TIDB_ZQNameToGUINameOfInk(colorLibrary(), bookName.c_str(), inkName.c_str(), buffer) != 0) {
        logErrorStream() << "Could not translate ink name: " << bookName << ' ' << inkName << '\n';
        buffer[0] = 0;
    }
    return buffer;
}

// The book must be exactly "rgb" and the names match by case. These six names are the ones
// rgbProcessColour() knows; a name added only here would pass as a process ink and get no colour
// there.
bool isRgbProcessInk(const std::string& bookName, const std::string& inkName)
{
    if (bookName != "rgb")
        return false;
    for (const char* n : {"R ph", "G ph", "B ph", "R", "G", "B"})
        if (inkName == n)
            return true;
    return false;
}

// Null when the book is unknown, and otherwise whatever the book answers for the name.
InkModelPtr findInk(const std::string& bookName, const std::string& inkName)
{
    InkBookModelPtr book = findInkBook(bookName);
    return book ? book->inkByName(inkName) : InkModelPtr();
}

// The placeholder has no handle but does point to its book, so protection and copyability follow
// that book. Empty names are replaced in the key, yet the Missing flag is set only when a book and
// both names were really given.
InkModelPtr missingInkInBook(const InkBookModelPtr& book, const std::string& inkName)
{
    const std::string bookName = book ? book->bookName() : kUnknown;
    InkModelPtr model(new InkModel(book.get(), inkKey(bookName, inkName.empty() ? kUnknown : inkName, 1), nullptr));
    if (book && !bookName.empty() && !inkName.empty())
        model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    return model;
}

// Same rule as above without a book: two empty names give the key <unknown>/<unknown> but no
// Missing flag, whereas unknownInkModel() passes the literal texts and so does get it.
InkModelPtr missingInkModel(const std::string& bookName, const std::string& inkName)
{
    InkModelPtr model(new InkModel(
        nullptr, inkKey(bookName.empty() ? kUnknown : bookName, inkName.empty() ? kUnknown : inkName, 1), nullptr));
    if (!bookName.empty() && !inkName.empty())
        model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    return model;
}

// All callers share this one model, so a change made through one pointer shows everywhere.
InkModelPtr unknownInkModel()
{
    // A function-local static: made once even when threads ask together.
    static const InkModelPtr unknown = missingInkModel(kUnknown, kUnknown);
    return unknown;
}

InkModelPtr findOrCreateInkModel(const std::string& bookName, const std::string& inkName, bool asProfileInk)
{
    const bool rgb = isRgbProcessInk(bookName, inkName);
    const std::uint32_t rgbFlags = ColorObjectModel::WriteProtected | ColorObjectModel::RgbProcessInk;
    if (InkBookModelPtr book = findInkBook(bookName)) {
        InkModelPtr model = book->inkByName(inkName);
        // For a profile, a process ink is replaced by a placeholder even when the book has it:
        // only a model without a handle lets lab() and rgb() use the fixed colours. "rgb" / "G"
        // with asProfileInk thus yields rgb 0, 1, 0.
        if (!model || (rgb && asProfileInk)) {
            model = missingInkInBook(book, inkName);
            if (rgb)
                model->setFlags(rgbFlags);
        }
        return model;
    }
    InkModelPtr model = missingInkModel(bookName, inkName);
    if (rgb && asProfileInk)
        model->setFlags(rgbFlags);
    return model;
}

// Ownership of the handle passes to the new model. A given name wins over the library's; with
// neither, the ink is called <unknown>.
InkModelPtr inkModelFromHandle(TInk* handle, const std::string& name)
{
    if (!handle)
        return InkModelPtr();
    std::string inkName = name;
    if (inkName.empty()) {
        inkName = kUnknown;
        const char* book = nullptr;
        const char* ink = nullptr;
        if (TInk_GetName(handle, &book, &ink) == 0 && ink)
            inkName = ink;
    }
    return InkModelPtr(new InkModel(nullptr, inkKey(kUnregistered, inkName, 1), handle));
}

// The handle serves only to look the ink up and is not taken over: a placeholder returned from
// here has no handle. A null or nameless handle gives the shared unknown model.
InkModelPtr inkModelForHandle(TInk* handle)
{
    const char* book = nullptr;
    const char* ink = nullptr;
    if (!handle || TInk_GetName(handle, &book, &ink) != 0)
        return unknownInkModel();
    const std::string bookName = book ? book : "", inkName = ink ? ink : "";
    InkModelPtr model;
    if (InkBookModelPtr bookModel = findInkBook(bookName))
        model = bookModel->inkByHandle(handle);
    return model ? model : missingInkModel(bookName, inkName);
}

InkModel::InkModel(InkBookModel* book, const Keywords::ObjectKey& key, TInk* handle)
    : ColorObjectModel(key), m_book(book), m_handle(handle)
{}

InkModel::~InkModel() { closeHandle(); }

// Can be called repeatedly, because the pointer is cleared after the kill. The cached names go
// too, since they were asked for the closed ink.
void InkModel::closeHandle()
{
    if (m_handle)
        TInk_Kill(m_handle);
    m_handle = nullptr;
    forgetDisplayNames();
}

void InkModel::setTinkHandle(TInk* handle)
{
    m_handle = handle;
    forgetDisplayNames();
}

void InkModel::forgetDisplayNames()
{
    m_displayNameKnown = m_bookDisplayNameKnown = false;
    m_displayName.clear();
    m_bookDisplayName.clear();
}

// Both names share this path, and book picks which cache and which flag are used. On failure name
// is left as it was and nothing is marked known.
bool InkModel::libraryDisplayName(bool book, std::string& name) const
{
    bool& known = book ? m_bookDisplayNameKnown : m_displayNameKnown;
    std::string& cache = book ? m_bookDisplayName : m_displayName;
    if (!known) {
        // The book model may answer only while its name equals the one in this ink's key;
        // otherwise the name of a different book would be cached.
        if (book && m_book && m_book->bookName() == bookName()) {
            // One answer for every ink of the book.
            if (!m_book->libraryDisplayName(cache))
                return false;
        } else {
            char buffer[1024] = {};
            const int failed =
                book ? TIDB_BGNameToGUINameOfBook(colorLibrary(), bookName().c_str(), buffer)
                     : TIDB_ZQNameToGUINameOfInk(colorLibrary(), bookName().c_str(), inkName().c_str(), buffer);
            if (failed != 0)
                return false; // asked again next time: the book may come
            // Ends the text even if the library filled all 1024 bytes.
            buffer[sizeof buffer - 1] = 0;
            cache = buffer;
        }
        known = true;
    }
    name = cache;
    return true;
}

bool InkModel::isInk() const { return true; }
void InkModel::releaseHandle() { closeHandle(); }

// m_book is a plain pointer; going through shared_from_this() gives the caller a share in the
// book's existing ownership instead of a second, separate count.
InkBookModelPtr InkModel::inkBook() const
{
    return m_book ? boost::static_pointer_cast<InkBookModel>(m_book->shared_from_this()) : InkBookModelPtr();
}

bool InkModel::isInUnsaveableBook() const
{
    const std::string book = bookName();
    return strcmp_ci(book.c_str(), "nonsaveable") == 0 || book == kUnregistered;
}

bool InkModel::isRgbProcessInkModel() const { return testFlag(RgbProcessInk) && bookName() == "rgb"; }

// Without a book model, a named placeholder is protected and an unregistered ink is editable.
bool InkModel::doIsWriteProtected() const { return m_book ? m_book->isWriteProtected() : !isInUnsaveableBook(); }

bool InkModel::doIsDisabled() const { return isInUnsaveableBook() ? false : testFlag(Disabled); }
bool InkModel::doIsCopyable() const { return m_book ? m_book->isCopyable() : m_handle != nullptr; }
bool InkModel::doIsSelectable() const { return doIsCopyable(); }
// The null second argument asks for a bare yes or no; referencingObjects() passes a structure to
// have the names filled in.
bool InkModel::doIsReferenced() const { return m_handle && TInk_IsReferenced(m_handle, nullptr) != 0; }

std::string InkModel::doName() const
{
    if (!m_handle)
        return inkName();
    std::string name;
    if (libraryDisplayName(false, name))
        return name;
    // A colour ink of no book (read from a job, made of a measurement) has
    // no shown name but its own.
    if (isInUnsaveableBook())
        return inkName();
    // Reached when the library had no name for an ink of a real book. Asking through
    // inkDisplayName() logs the failure, which the cached lookup does not, and then the key's name
    // stands in.
    name = inkDisplayName(bookName(), inkName());
    return name.empty() ? inkName() : name;
}

std::string InkModel::doTypeName() const
{
    const std::string kind = key().classPath().lastElement();
    if (kind == "PantoneLive")
        return localizeKey("PANTONE LIVE INK");
    if (kind == "Vantrel")
        return localizeKey("VANTREL INK");
    return std::string();
}

std::string InkModel::displayName() const
{
    std::string name;
    return m_handle && libraryDisplayName(false, name) ? name : inkName();
}

std::string InkModel::bookDisplayName() const
{
    if (isInUnsaveableBook())
        return localizeKey("<UNREGISTERED>");
    std::string name;
    return m_handle && libraryDisplayName(true, name) ? name : bookName();
}

std::string InkModel::shortName() const
{
    const char* text = nullptr;
    if (m_handle && TInk_GetShortName(m_handle, &text) == 0 && text)
        return text;
    return doName();
}

// The entry set by the book comes first. Otherwise the library is asked, which needs an open
// handle, so remove() calls this before closing it. Null when there is no handle, no position or
// no book model.
InkBookEntryModelPtr InkModel::positionInBook() const
{
    if (m_entry)
        return boost::static_pointer_cast<InkBookEntryModel>(m_entry->shared_from_this());
    if (!m_handle)
        return InkBookEntryModelPtr();
    int page = 0, second = 0, third = 0;
    if (TIDB_GetPositionOfInk(colorLibrary(), bookName().c_str(), &page, &second, &third, inkName().c_str()) != 0) {
        logErrorStream() << "TIDB_GetPositionOfInk() failed for: " << bookName() << ' ' << inkName() << '\n';
        return InkBookEntryModelPtr();
    }
    return m_book ? m_book->entryAtPosition(page, second, third) : InkBookEntryModelPtr();
}

// The result is the index of the first test that holds, so their order decides when several would.
// An ink passing only the third test gets 2, which definitionTypeText() shows as "SOLID". No
// handle, or no match, counts as 0.
int InkModel::definitionType() const
{
    if (m_definitionTypeCache >= 0)
        return m_definitionTypeCache;
    int type = 0;
    if (m_handle) {
        int (*const tests[])(const TInk*) = {
            TInk_IsLabInk,         TInk_IsRGBInk,     TInk_IsSingleMeasurementInk, TInk_IsSolidAndSubstrateInk,
            TInk_IsPantoneLiveInk, TInk_IsProfiledInk};
        type = -1;
        for (int i = 0; i < 6 && type < 0; ++i)
            if (tests[i](m_handle))
                type = i;
        if (type < 0) {
            logErrorStream() << "Unrecognised ink definition type for ink: " << bookName() << ' ' << inkName() << '\n';
            type = 0;
        }
    }
    m_definitionTypeCache = type;
    return type;
}

std::string InkModel::definitionTypeText() const
{
    // In the same order as the tests in definitionType(); the two lists must change together.
    static const char* const kTexts[] = {
        "LAB", "RGB", "SOLID", "SOLID AND SUBSTRATE", "GRADATION", "GRADATION AND OVERPRINTS"};
    static const std::vector<std::string> localized = [] {
        std::vector<std::string> texts;
        for (const char* t : kTexts)
            texts.push_back(localizeKey(t));
        return texts;
    }();
    const int type = definitionType();
    return type >= 0 && type < 6 ? localized[size_t(type)] : std::string();
}

// Without a handle, only a flagged process ink has a colour; other placeholders give 0, 0, 0.
std::array<double, 3> InkModel::lab() const
{
    std::array<double, 3> lab = {0, 0, 0}, rgb;
    if (!m_handle) {
        if (isRgbProcessInkModel())
            rgbProcessColour(inkName(), lab, rgb);
        return lab;
    }
    if (TInk_GetValue(m_handle, "lab", lab.data(), nullptr, 5, nullptr, 0, 0, 0, 0.0, nullptr, 0) != 0)
        logErrorStream() << "Could not get Lab values of ink" << '\n';
    return lab;
}

std::array<double, 3> InkModel::rgb() const
{
    std::array<double, 3> lab, rgb = {0, 0, 0};
    if (m_handle) {
        lab = this->lab();
        ColorLibraryContext::instance().labToRgb(lab.data(), rgb.data(), 1);
    } else if (isRgbProcessInkModel()) {
        rgbProcessColour(inkName(), lab, rgb);
    }
    return rgb;
}

// Lists profiles first, then strategies. Each name goes through a lookup with a placeholder, so a
// referencing object that has no model is still listed.
ColorObjectModelList InkModel::referencingObjects() const
{
    ColorObjectModelList result;
    TCMS::InkReferences references;
    if (!m_handle || !TInk_IsReferenced(m_handle, &references))
        return result;
    for (const auto& name : references.profiles)
        result.push_back(findProfileOrPlaceholder(name));
    for (const auto& name : references.strategies)
        result.push_back(findStrategyOrPlaceholder(name));
    return result;
}

// Null means reopening the ink under its present key, which leaves the handle null if the library
// no longer has it. A given handle is taken over only when it belongs to this model's book; then
// the key is rebuilt from the names and book type the library reports.
void InkModel::setHandle(TInk* handle)
{
    closeHandle();
    if (!handle) {
        m_handle = TIDB_GetInk(colorLibrary(), bookName().c_str(), inkName().c_str());
        return;
    }
    const char* book = nullptr;
    const char* ink = nullptr;
    TInk_GetName(handle, &book, &ink);
    if (!book || !ink || strcmp_ci(book, bookName().c_str()) != 0) {
        TInk_Kill(handle); // not taken, so not leaked either
        return;
    }
    const Keywords::ObjectKey newKey = inkKey(book, ink, TIDB_GetTypeOfBook(colorLibrary(), book));
    m_handle = handle;
    setKey(newKey);
}

// A refusal by the library throws before anything in the model has changed. A failed flush is only
// logged, as the new name already holds in memory.
void InkModel::rename(const std::string& newName, Progress* progress)
{
    const std::string book = bookName(), old = inkName();
    const auto library = colorLibrary();
    if (TIDB_ChangeInkName(library, book.c_str(), old.c_str(), newName.c_str()) != 0)
        throw std::runtime_error(lastErrorText());
    // The book keeps the new name in memory; its next flush writes it.
    if (m_book && !m_book->flush(progress))
        logErrorStream() << "Could not flush ink book: " << lastErrorText() << '\n';
    // The ink is fetched under its new name before the old handle is closed. If that yields
    // nothing, the model keeps its old key and has no handle.
    TInk* handle = TIDB_GetInk(library, book.c_str(), newName.c_str());
    closeHandle();
    if (handle) {
        const char* storedBook = nullptr;
        const char* storedInk = nullptr;
        TInk_GetName(handle, &storedBook, &storedInk);
        // The record moves inside the database's own transaction.
        renameInDatabase(inkKey(storedBook, storedInk, TIDB_GetTypeOfBook(library, storedBook)));
        m_handle = handle;
    }
}

// Removal goes by position rather than by name, so without an entry nothing is touched and the
// call throws.
void InkModel::remove(bool noFlush, bool keepInBookModel, Progress* progress)
{
    InkBookEntryModelPtr entry = positionInBook();
    if (!entry)
        throw std::runtime_error("Could not get ink book entry");
    closeHandle();
    const auto library = colorLibrary();
    if (TIDB_RemoveInkFromBookAtPos(library, bookName().c_str(), entry->page(), entry->row(), entry->column()) != 0) {
        // The reason is copied first because reopening the ink calls the library again before the
        // throw. After a refusal the model has tried to restore its handle and still belongs to
        // its book.
        const std::string reason = lastErrorText();
        logErrorStream() << "Could not delete ink: " << reason << '\n';
        setHandle(nullptr);
        throw std::runtime_error(reason);
    }
    InkBookModel* book = m_book;
    // The ink is gone from the library's book whether or not the book could
    // be written now: the models follow the library.
    if (!noFlush && book && !book->flush(progress))
        logErrorStream() << "Error flushing ink book: " << lastErrorText() << '\n';
    if (!keepInBookModel && book) {
        // The book may still hold the ink at another position: then it stays
        // the book's child there, open again; else the child and its position
        // go.
        setHandle(nullptr);
        book->syncInk(inkName());
        // A handle here means the ink was found again under its name, so the model stays attached.
        // With one ink on two positions, the first removal ends here and the second goes on to
        // detach the model.
        if (m_handle)
            return;
    }
    m_book = nullptr;
}
