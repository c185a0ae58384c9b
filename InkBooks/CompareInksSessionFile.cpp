// Reading and writing compare-inks session files, and their file dialogs.
#include "InkBooks/CompareInksSessionFile.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CacheFiles.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/RecordBaseShared/ItemValues.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <memory>

namespace {

// An ink's values are spread over keys of up to ten each: 25 values in slot 0 go to Value_0_0 and
// Value_0_1 with ten each and Value_0_2 with five. Saving and loading both split by this number,
// so changing it makes existing files unreadable.
constexpr int kValuesPerKey = 10;
// Names are stored up to 255 bytes; longer ones written by other builds
// still read, into buffers far above that.
constexpr int kNameCapacity = 4096;
constexpr int kValueTextCapacity = 256;

// A key or topic of the file: its form with each "%d" filled in turn.
std::string fillNumbers(std::string form, std::initializer_list<int> numbers)
{
    // The search goes on behind the text just inserted. "Value_%d_%d" with 1 and 0 becomes
    // "Value_1_0"; numbers without a placeholder are ignored.
    std::size_t at = 0;
    for (const int n : numbers) {
        at = form.find("%d", at);
        if (at == std::string::npos)
            break;
        const std::string text = std::to_string(n);
        form.replace(at, 2, text);
        at += text.size();
    }
    return form;
}

std::string key(const char* form, int n) { return fillNumbers(form, {n}); }

std::string valueKey(int slot, int k) { return fillNumbers("Value_%d_%d", {slot, k}); }

struct StoreCloser
{
    // unique_ptr calls this only for a pointer that is not null, so a store that failed to open
    // needs no extra care, and early returns close the store too.
    void operator()(TCacheFile* store) const { TCMS_CacheFileKill(store); }
};
using Store = std::unique_ptr<TCacheFile, StoreCloser>;

void writeSlot(TCacheFile* store, const std::string& topic, int slot, const InksCompareInkEntry& entry)
{
    // An entry without an ink is written as well, with empty texts and a count of 0. Loading
    // depends on this: a missing Ink key ends the session, while an empty book only marks an empty
    // slot.
    std::string name, book, definition;
    double values[kMaxSourceValues] = {};
    int count = 0;
    if (entry.ink) {
        name = entry.hasName ? entry.name : entry.ink->displayName();
        book = entry.ink->bookDisplayName();
        char kind[kMaxStoredNameBytes + 1] = {};
        // A result of 0 means success. The number of values is not returned here, so it is taken
        // from the definition; if this step fails, count stays 0 and the check below logs it.
        if (entry.ink->tinkHandle() && TInk_GetSrcValue(entry.ink->tinkHandle(), values, kind) == 0) {
            definition = kind;
            count = TCMSDB_ProcGetNrs(colorLibrary(), kind);
        }
        // Values the file cannot hold are not written: the ink is then
        // found again by its name only.
        if (count <= 0 || count > kMaxSourceValues) {
            logErrorStream() << "Ink '" << name << "' is saved without its values (" << count << ")\n";
            count = 0;
        }
    }
    TCMS_CacheFileChangeString(store, topic.c_str(), key("Ink_%d", slot).c_str(), name.c_str(), false, true);
    TCMS_CacheFileChangeString(store, topic.c_str(), key("Book_%d", slot).c_str(), book.c_str(), false, true);
    TCMS_CacheFileChangeString(store, topic.c_str(), key("Definition_%d", slot).c_str(), definition.c_str(), false,
                               true);
    TCMS_CacheFileChangeInt(store, topic.c_str(), key("NrValues_%d", slot).c_str(), count);
    // A count of 0 writes no value keys at all. Otherwise n is ten except for the last key, which
    // takes the rest.
    for (int k = 0; k * kValuesPerKey < count; ++k) {
        char text[2048];
        const int n = std::min(kValuesPerKey, count - k * kValuesPerKey);
        if (str_itemstr_from_double(values + k * kValuesPerKey, n, text) == 0)
            TCMS_CacheFileChangeString(store, topic.c_str(), valueKey(slot, k).c_str(), text, false, false);
    }
    TCMS_CacheFileChangeInt(store, topic.c_str(), key("IsMeasured_%d", slot).c_str(), entry.measured ? 1 : 0);
}

// The ink of the database that the stored names give; null when none.
InkModelPtr findStoredInk(const std::string& book, const std::string& ink)
{
    char storedBook[kNameCapacity] = {};
    char storedInk[kNameCapacity] = {};
    // The file holds display names, while findInk takes the names used in the database. The book
    // has to be converted first because the ink's conversion needs the converted book. Both
    // buffers start empty, so one left untouched counts as not found.
    TIDB_GUINameToZQNameOfBook(colorLibrary(), book.c_str(), storedBook, 0);
    TIDB_GUINameToZQNameOfInk(colorLibrary(), storedBook, ink.c_str(), storedInk);
    if (!*storedBook || !*storedInk)
        return nullptr;
    return findInk(storedBook, storedInk);
}

// The ink made again from its stored definition and values; null (logged)
// when they are unusable.
InkModelPtr rebuildStoredInk(TCacheFile* store, const std::string& topic, int slot, const std::string& name)
{
    char definition[kNameCapacity] = {};
    int count = 0;
    // Both the definition and the count are required, and 0 means that a key was found. The name
    // serves the log messages and becomes the name of the ink made at the end.
    if (TCMS_CacheFileSearchString(store, topic.c_str(), key("Definition_%d", slot).c_str(), definition, kNameCapacity,
                                   false, true)
            != 0
        || TCMS_CacheFileSearchInt(store, topic.c_str(), key("NrValues_%d", slot).c_str(), &count) != 0) {
        logErrorStream() << "Compare session: no definition for ink '" << name << "' in " << topic << '\n';
        return nullptr;
    }
    // The count comes from the file: it must be what the definition takes.
    const int expected = TCMSDB_ProcGetNrs(colorLibrary(), definition);
    // Comparing with the definition alone would not do: the upper limit also keeps the loop below
    // within the fixed array. A definition that takes 3 values refuses a stored count of 31, for
    // example.
    if (count <= 0 || count > kMaxSourceValues || count != expected) {
        logErrorStream() << "Compare session: " << count << " values do not fit definition '" << definition
                         << "' of ink '" << name << "' in " << topic << '\n';
        return nullptr;
    }
    double values[kMaxSourceValues] = {};
    for (int k = 0; k * kValuesPerKey < count; ++k) {
        char text[kValueTextCapacity] = {};
        const int n = std::min(kValuesPerKey, count - k * kValuesPerKey);
        // Reads the groups in the layout that writeSlot gives them. One missing or unreadable
        // group gives up the whole ink, since a colour made from partly zero values would look
        // valid but be wrong.
        if (TCMS_CacheFileSearchString(store, topic.c_str(), valueKey(slot, k).c_str(), text, kValueTextCapacity, false,
                                       false)
                != 0
            || str_double_from_itemstr(text, n, values + k * kValuesPerKey) != 0) {
            logErrorStream() << "Compare session: bad values " << valueKey(slot, k) << " in " << topic << '\n';
            return nullptr;
        }
    }
    const char* stored = nullptr;
    TInk* handle = TIDB_GetColorInk(colorLibrary(), definition, values, 0.0, nullptr, &stored);
    return handle ? inkModelFromHandle(handle, name) : nullptr;
}

QString filter() { return translateToQString("COMPARE INKS SESSION (*.cis)"); }

} // namespace

bool saveCompareInksSession(const InksComparePairEntries& entries, const std::string& path, int* systemError)
{
    Store store(TCMS_CacheFileNew(path.c_str(), 1));
    // systemError is left untouched on this path, so a caller that reads it after a failure has to
    // set it beforehand.
    if (!store) {
        logErrorStream() << "Could not save compare session: " << error_get() << '\n';
        return false;
    }
    for (std::size_t n = 0; n < entries.size(); ++n) {
        // Topics are numbered from 0 without gaps. Loading has no stored count to go by and stops
        // at the first number it cannot find.
        const std::string topic = key("InkPair_%d", int(n));
        TCMS_CacheFileCreateTopic(store.get(), topic.c_str());
        writeSlot(store.get(), topic, 0, entries[n].first);
        writeSlot(store.get(), topic, 1, entries[n].second);
    }
    // Flushed explicitly so that a failed write can be reported; the deleter that closes the store
    // returns nothing.
    if (TCMS_CacheFileFlush(store.get()) != 0) {
        // Copied at once, because the logging that follows may change errno.
        const int error = errno;
        logErrorStream() << "Could not save compare session: " << error_get() << '\n';
        if (systemError)
            *systemError = error;
        return false;
    }
    return true;
}

InksComparePairEntries loadCompareInksSession(const std::string& path)
{
    InksComparePairEntries entries;
    Store store(TCMS_CacheFileNew(path.c_str(), 0));
    if (!store) {
        logErrorStream() << "Could not read compare session: " << error_get() << '\n';
        return entries;
    }
    // Runs until a pair lacks an Ink key. Each round ends in one of three ways: the pair is kept,
    // it is dropped because both slots are empty, or the loop stops.
    for (int n = 0;; ++n) {
        const std::string topic = key("InkPair_%d", int(n));
        InksComparePairEntry entry;
        InksCompareInkEntry* slots[2] = {&entry.first, &entry.second};
        bool stop = false;
        for (int i = 0; i < 2 && !stop; ++i) {
            char ink[kNameCapacity] = {};
            if (TCMS_CacheFileSearchString(store.get(), topic.c_str(), key("Ink_%d", i).c_str(), ink, kNameCapacity,
                                           false, true)
                != 0) {
                // When this happens at the second slot, the first may already hold an ink; the
                // pair is then still added below before the outer loop ends.
                stop = true;
                break;
            }
            char book[kNameCapacity] = {};
            TCMS_CacheFileSearchString(store.get(), topic.c_str(), key("Book_%d", i).c_str(), book, kNameCapacity,
                                       false, true);
            // The slot was saved without an ink. It stays null while the other slot of the pair is
            // still read.
            if (!*book)
                continue;
            // This book name skips the database, so such an ink is made from its stored values
            // only.
            if (std::string(book) != "nonsaveable") {
                // An ink found in the database wins over the values in the file, so a session
                // shows the ink as the database has it now. The stored values and the measured
                // mark are not read on this path.
                if (InkModelPtr found = findStoredInk(book, ink)) {
                    slots[i]->ink = found;
                    continue;
                }
            }
            int measured = 0;
            TCMS_CacheFileSearchInt(store.get(), topic.c_str(), key("IsMeasured_%d", i).c_str(), &measured);
            slots[i]->ink = rebuildStoredInk(store.get(), topic, i, ink);
            // The mark is set only for an ink that could be rebuilt. If the key is missing,
            // measured keeps its 0 and the ink counts as not measured.
            slots[i]->measured = slots[i]->ink && measured > 0;
        }
        if (entry.first.ink || entry.second.ink)
            entries.push_back(entry);
        if (stop)
            break;
    }
    return entries;
}

std::pair<InksComparePairEntries, std::string> openCompareInksSessionFile(QWidget* parent)
{
    const std::string start = folderOrDocuments(GeneralPreferences::instance()->compareInksFolderPath());
    const QString chosen =
        QFileDialog::getOpenFileName(parent, translateToQString("LOAD"), QString::fromStdString(start), filter());
    // Cancelling returns no entries and an empty name. A file without usable pairs also returns no
    // entries, but after a warning and with its name, so callers can tell the two apart.
    if (chosen.isEmpty())
        return {};
    std::string name;
    fileNameOfPath(chosen.toStdString(), name);
    InksComparePairEntries entries = loadCompareInksSession(chosen.toStdString());
    if (entries.empty())
        QMessageBox::warning(parent, translateToQString("MESSAGE"),
                             translateToQString("NO INK PAIRS WERE FOUND IN FILE."), QMessageBox::Ok);
    return {entries, name};
}

bool saveCompareInksSessionFile(QWidget* parent, const QString& title, const InksComparePairEntries& entries,
                                std::string* chosenName)
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const std::string proposed = pathInFolderOf(preferences->compareInksFolderPath(), title.toStdString() + ".cis");
    const QString chosen = QFileDialog::getSaveFileName(parent, translateToQString("SAVE SESSION"),
                                                        QString::fromStdString(proposed), filter());
    if (chosen.isEmpty())
        return false;
    std::string folder;
    // The folder is remembered before the session is written, so the next dialog starts there even
    // if this save fails.
    if (containingFolder(chosen.toStdString(), folder)) {
        preferences->setCompareInksFolderPath(folder);
        GeneralPreferences::save();
    }
    // Stays 0 when the store cannot even be opened, because saveCompareInksSession sets it only
    // when flushing fails.
    int error = 0;
    if (!saveCompareInksSession(entries, chosen.toStdString(), &error)) {
        QMessageBox::warning(
            parent, translateToQString("MESSAGE"),
            withFileNotWritten(translateReplacingToQString("COULD NOT SAVE THE SESSION TO '%1'.",
                                                           Placeholder("%1", chosen.toStdString()), std::string()),
                               chosen, error),
            QMessageBox::Ok);
        return false;
    }
    // Set only after a successful save; after a cancel or a failure the caller's text is
    // unchanged.
    if (chosenName)
        fileNameOfPath(chosen.toStdString(), *chosenName);
    return true;
}
