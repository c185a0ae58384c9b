// The inks of a set follow from its ink letters.
#include "Imported/HueCoreShared/InkSetInks.h"

#include "Imported/HueCoreShared/InkSets.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Turns the letters of an ink set into tables of ink names and book names, one entry per letter in
// the same order. A set's tables are built on the first request for it and kept in a map guarded
// by a mutex; later calls return pointers to the same tables.
const char* inkOfLetter(char letter)
{
    switch (letter) {
    case 'C': return "Cyan";
    case 'M': return "Magenta";
    case 'Y': return "Yellow";
    case 'K': return "Black";
    case 'R': return "Red";
    case 'O': return "Orange";
    case 'G': return "Green";
    case 'B': return "Blue";
    case 'V': return "Violet";
    default: return "";
    }
}

struct Tables
{
    std::vector<const char*> names, books;
};

const Tables* tablesOf(int inkSet)
{
    static std::mutex lock;
    static std::map<int, Tables> made;
    const char* letters = TIDB_GetInkAbbreviationsInInkSet(inkSet);
    if (!letters || !*letters)
        return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // Map nodes do not move when other sets are added, and an entry is filled just once under the
    // lock, so the pointers handed out stay good after the lock is released.
    auto [it, fresh] = made.try_emplace(inkSet);
    if (fresh)
        for (const char* l = letters; *l; ++l) {
            it->second.names.push_back(inkOfLetter(*l));
            it->second.books.push_back("Process");
        }
    return &it->second;
}

} // namespace

int TIDB_GetNrInksInInkSet(int inkSet)
{
    const char* letters = TIDB_GetInkAbbreviationsInInkSet(inkSet);
    return letters ? static_cast<int>(std::strlen(letters)) : 0;
}

int TIDB_GetInksInInkSet(int inkSet, int* count, const char* const** names, const char* const** books)
{
    const Tables* t = tablesOf(inkSet);
    if (count)
        *count = t ? static_cast<int>(t->names.size()) : 0;
    if (names)
        *names = t ? t->names.data() : nullptr;
    if (books)
        *books = t ? t->books.data() : nullptr;
    return t ? 1 : 0;
}
