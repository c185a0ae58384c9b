// The ink books of a colour-settings database: idb/idb_<name>_col.res holds
// the book's type and page layout and one line per ink with its position,
// definition and colour. Inks opened from a book, and colour inks made from
// a profile's channels, are TInk handles (InkModel.h) released with
// TInk_Kill. Every change is written to the book's file at once, through a
// temporary file.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>
#include <vector>

struct TInk;

namespace TCMS {

// Book types as TIDB_GetTypeOfBook answers them.
enum InkBookType {
    NoInkBook = 0,
    MakerInkBook = 1,
    LiveInkBook = 2
};

// Who uses an ink: colour strategies, then profiles.
struct InkReferences
{
    std::vector<std::string> strategies;
    std::vector<std::string> profiles;
};

struct InkInfo
{
    std::string inkName;
    std::string bookName;
    int number = 0;
    bool IsEmpty() const { return inkName.empty() && bookName.empty(); }
    void Set(const std::string& book, const std::string& ink)
    {
        bookName = book;
        inkName = ink;
    }
};

// One ink of the numbered process inks (0 cyan, 1 magenta, 2 yellow,
// 3 black, 4 red, 5 orange, 6 green, 7 blue, 8 violet) that ink sets are
// made of.
struct InkSetInk
{
    int ink = -1;
};

} // namespace TCMS

// How an ink is defined, as the ink tests below answer it.
enum TInkDefinition {
    TInkLab = 0,
    TInkRgb = 1,
    TInkSingleMeasurement = 2,
    TInkSolidAndSubstrate = 3,
    TInkLive = 4,
    TInkProfiled = 5
};

// The names of the books of the database, stored order.
std::vector<std::string> TIDB_GetBookNames(const TCMSLibraryPtr& library);
// The next book name after *cursor (start at 0), or null at the end; the
// text lives until the next call on the same thread.
const char* TIDB_ListAllBooks(const TCMSLibraryPtr& library, int* cursor);
int TIDB_BookExists(const TCMSLibraryPtr& library, const char* book);
int TIDB_GetTypeOfBook(const TCMSLibraryPtr& library, const char* book);
int TIDB_BookIsWriteProt(const TCMSLibraryPtr& library, const char* book);
int TIDB_GetNrOfPagesInBook(const TCMSLibraryPtr& library, const char* book);
int TIDB_GetNrOfRowsInBook(const TCMSLibraryPtr& library, const char* book);
int TIDB_GetNrOfColumnsInBook(const TCMSLibraryPtr& library, const char* book);
// The ink at a position (page, column, row from 0), or null for a free one.
TInk* TIDB_GetInkAtPos(const TCMSLibraryPtr& library, const char* book, int page, int column, int row);
// A handle of its own on the same ink; null for no ink.
TInk* TIDB_GetInkCopy(const TInk* ink);
int TIDB_GetNumberOfInks(const TCMSLibraryPtr& library, const char* book);
// An ink of a book by its name (both without regard to case), or null.
TInk* TIDB_GetInk(const TCMSLibraryPtr& library, const char* book, const char* ink);
// 0 and the position of the ink (page, column, row: the book's entries run
// down each column first), non-zero when there is none.
int TIDB_GetPositionOfInk(const TCMSLibraryPtr& library, const char* book, int* page, int* column, int* row,
                          const char* ink);
// The names the views show, into a buffer of 1024 bytes; 0 on success.
int TIDB_ZQNameToGUINameOfInk(const TCMSLibraryPtr& library, const char* book, const char* ink, char* buffer);
int TIDB_BGNameToGUINameOfBook(const TCMSLibraryPtr& library, const char* book, char* buffer);
// Changes of a book; 0 on success. Write-protected books refuse them.
int TIDB_ChangeInkName(const TCMSLibraryPtr& library, const char* book, const char* oldName, const char* newName);
int TIDB_RemoveInkFromBookAtPos(const TCMSLibraryPtr& library, const char* book, int page, int row, int column);
// Stores the ink's definition under name at a free position of the pages;
// the handle stays the caller's. 0 on success.
int TIDB_AddInk(const TCMSLibraryPtr& library, const char* book, int page, int column, int row, const TInk* ink,
                const char* name, bool replace);
// 0 and the first free position, library order (page, column, row).
int TIDB_GetFreePositionInBook(const TCMSLibraryPtr& library, const char* book, int* page, int* column, int* row);
// 0 and the first free position at or after the start, library order.
int TIDB_GetNextFreePositionInBook(const TCMSLibraryPtr& library, const char* book, int startPage, int startColumn,
                                   int startRow, int* page, int* column, int* row, bool wrap);
// Refused when pages holding inks would be dropped.
int TIDB_SetNrOfPagesInBook(const TCMSLibraryPtr& library, const char* book, int pages);
// The ink of that name takes the definition of ink and the new name.
int TIDB_ReplaceInk(const TCMSLibraryPtr& library, const char* book, const char* inkName, const TInk* ink,
                    const char* newName);
// Writes the book's file again (as another book, which must not exist yet),
// reporting percentages to progress; 0 on success.
int TIDB_FlushBook(const TCMSLibraryPtr& library, const char* book, int (*progress)(void*, float), void* context);
int TIDB_FlushBookAs(const TCMSLibraryPtr& library, const char* book, const char* newName, const char* text,
                     int (*progress)(void*, float), void* context);
// Deletes the book's file; refused for a write-protected book.
int TIDB_RemoveBook(const TCMSLibraryPtr& library, const char* book);
// Size of the buffer that receives the path of an integrity log.
constexpr size_t TIDB_LOG_PATH_SIZE = 1024;
// 1 when the book's file cannot be trusted. The library then writes a log
// folder (what it found, and a copy of the file) and puts its path into
// logPath (TIDB_LOG_PATH_SIZE bytes); the path is empty when no log could
// be written.
int TIDB_BookIsCorrupt(const TCMSLibraryPtr& library, const char* book, char* logPath);
int TIDB_BookSetWriteProt(const TCMSLibraryPtr& library, const char* book, bool on);
// Non-zero when a strategy or profile names one of the book's inks.
int TIDB_BookIsReferenced(const TCMSLibraryPtr& library, const char* book);
// The stored name of the book of that type shown as guiName (256 bytes).
int TIDB_GUINameToZQNameOfBook(const TCMSLibraryPtr& library, const char* guiName, char* buffer, int type);
// The file that holds (or would hold) a book; empty for no such name.
std::string TIDB_BookFile(const TCMSLibraryPtr& library, const char* book);

// ---- test control: the calls that change or judge a book are journalled
// (function and book); the n-th next call (1 = the next) of a function
// fails; 0 clears.
std::vector<std::string> TIDB_CallJournal();
void TIDB_ClearCallJournal();
void TIDB_FailCall(const char* function, int n);

// A colour ink of no book named name, by kind: "lab" (values are L, a, b),
// "spec" (36 reflectance values from 380 nm in 10-nm steps), "crom_offs"
// (four CMYK values, 1.0 no ink) and "calibrator" (RGB) as the library's
// own inks take them, or a profile name: the colour that profile prints
// for values (library sense: 1.0 no ink, 0.0 full). *storedName receives
// the ink's name (valid while the handle lives). Null when the profile
// cannot be opened.
TInk* TIDB_GetColorInk(const TCMSLibraryPtr& library, const char* profileName, const double* values, double reserved,
                       const char* name, const char** storedName);
// Names the database stores hold at most this many bytes; outputs of the
// name functions below need one byte more.
constexpr int kMaxStoredNameBytes = 255;
// Source values an ink definition has at most (a spectrum).
constexpr int kMaxSourceValues = 36;
// The print-ink types of the database as one text for TIDB_CreateInkBook;
// null without a library.
const char* TPITDB_ListPit(const TCMSLibraryPtr& library, int* count);
// A new, empty, writable book of pages x columns x rows slots; 0 when the
// book exists afterwards. Refuses an empty name, a name longer than
// kMaxStoredNameBytes and a name already taken (without regard to case).
int TIDB_CreateInkBook(const TCMSLibraryPtr& library, const char* name, const char* pit, int pages, int rows,
                       int columns, int type);
// The stored name of the ink a book shows as guiName, into buffer (256
// bytes); 0 when found.
int TIDB_GUINameToZQNameOfInk(const TCMSLibraryPtr& library, const char* book, const char* guiName, char* buffer);
// The values an ink was made of and their kind (a definition text for
// TIDB_GetColorInk, into 256 bytes): what TIDB_GetColorInk was given, else
// the ink's Lab as "lab". values needs room for kMaxSourceValues.
int TInk_GetSrcValue(const TInk* ink, double* values, char* definition);
// The number of values a definition text takes: 3 for "lab" and
// "calibrator", 36 for "spec", 4 for "crom_offs", else the channels of the
// profile of that name; -1 when unknown.
int TCMSDB_ProcGetNrs(const TCMSLibraryPtr& library, const char* definition);

// Translates a separation name into the book and ink it names (buffers of
// 256 bytes): an ink whose stored or shown name equals it, or a Pantone
// book's ink named by "PANTONE " and its name. 0 when found.
int TIDB_PSNameToKVNameOfInk(const TCMSLibraryPtr& library, const char* separation, char* book, char* ink);
// The set of process inks whose solids these inks are (each within a
// small colour difference of one process ink), or -1.
int TIDB_GetInkSetNumber(const TCMSLibraryPtr& library, int count, TInk* const* inks, bool standardize);
// The process ink each ink is the solid of, in order; empty when one of
// them is none.
std::vector<TCMS::InkSetInk> TIDB_GetInkSetInks(const TCMSLibraryPtr& library, const std::vector<TInk*>& inks);
// The process inks of a numbered set in the set's order; empty for an
// unknown set.
std::vector<TCMS::InkSetInk> TIDB_GetInkSetInksInInkSet(int inkSet);
// The book ("process") and ink name of an ink-set ink; empty for none.
std::string TIDB_GetInkBookFromInkSetInk(const TCMS::InkSetInk& ink);
std::string TIDB_GetInkNameFromInkSetInk(const TCMS::InkSetInk& ink);
// The ink's letter ("C" for cyan, "K" for black); empty for none.
std::string TIDB_GetInkAbbreviationFromInkSetInk(const TCMS::InkSetInk& ink);
// The ink itself when the library knows it (orange as red, violet as
// blue), else the ink -1.
TCMS::InkSetInk TIDB_StandardizeInkSetInk(const TCMS::InkSetInk& ink);

// 0 and the book and ink names of the handle (valid while it lives).
int TInk_GetName(const TInk* ink, const char** book, const char** name);
// 0 and the short name, non-zero when the ink has none.
int TInk_GetShortName(const TInk* ink, const char** text);
// Non-zero when a strategy or profile of the ink's database names the ink;
// fills references when given.
int TInk_IsReferenced(const TInk* ink, TCMS::InkReferences* references);
int TInk_IsLabInk(const TInk* ink);
int TInk_IsRGBInk(const TInk* ink);
int TInk_IsSingleMeasurementInk(const TInk* ink);
int TInk_IsSolidAndSubstrateInk(const TInk* ink);
int TInk_IsPantoneLiveInk(const TInk* ink);
int TInk_IsProfiledInk(const TInk* ink);
// Values of an ink; kind "lab" gives its solid's L, a, b (D50). 0 on
// success.
int TInk_GetValue(const TInk* ink, const char* kind, double* out, int* count, int intent, const void* illuminant,
                  int gamutMapping, int resolution, int cmykPolicy, double reserved, const char* text, int flags);
