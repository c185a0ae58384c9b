// The data cells of a CGATS text as written, and the one number form their
// number fields take. Both chart readers (the kernel's and the colour
// library's) check their cells here, so that a file reads alike in both and
// whatever the process's locale is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CgatsCells {

// A decimal number as CGATS writes it: an optional sign, digits with an
// optional decimal point (digits on at least one side of it), an optional
// exponent (e or E, an optional sign, digits), nothing before or after.
// Its value must be finite; one too small for a double reads as 0. No
// decimal comma, group separator, hexadecimal form, INF or NAN.
bool ReadNumber(std::string_view text, double& value);

struct Cell
{
    std::string text; // as written; a quoted text keeps its quotes
    int line = 0;     // counted from 1
};

// BEGIN_DATA_FORMAT .. END_DATA_FORMAT and BEGIN_DATA .. END_DATA of the
// text: the field names and the cells in file order (row by row), separated
// by blanks, a quoted text being one cell; comments (# to the line's end)
// are skipped. A text is quoted with '"' or '\'' and may hold blanks and '#';
// it ends at its own mark or at the line's end. found is false without both
// sections. The words of the header (before the data, outside the data
// format) are kept the same way, for its keywords' values as written.
struct DataCells
{
    bool found = false;
    std::vector<std::string> fields;
    std::vector<int> fieldLines; // the line of each field name
    std::vector<Cell> cells;
    std::vector<Cell> header;

    // The cell of a row and field; null past the cells.
    const Cell* at(std::size_t row, std::size_t field) const;
};

DataCells ReadDataCells(const std::string& text);

// The value of a header keyword as written: the word after the keyword's
// last mention (its name in any case, as the chart library reads keywords)
// on that line, line set to the keyword's line. Nothing without the keyword;
// an empty text when nothing follows it on its line.
struct KeywordValue
{
    bool found = false;
    Cell value;
};
KeywordValue FindKeyword(const DataCells& cells, std::string_view keyword);

// The fields that hold texts rather than numbers.
bool IsTextField(const std::string& field);

// Every row must hold one cell per field, and every cell of a number field
// (every field but the text fields) must read as a number. "" when they do;
// otherwise the first fault, the file named when given:
// "<file> line <n>: the row holds <k> values where the data format has <f>
// fields" for the first row whose cells are not the field count (a row
// short or long shifts every later cell), then
// "<file> line <n>: the value '<cell>' of field <field> is no number", or
// for a number written with a decimal comma "... the value '<cell>' has a
// decimal comma; the numbers of a CGATS file have a decimal point".
std::string FirstBadCell(const DataCells& cells, const std::string& file);

} // namespace CgatsCells
