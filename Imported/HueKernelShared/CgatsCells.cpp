// Cell reading of CGATS texts, without the C library's locale or its wider
// number forms.
#include "Imported/HueKernelShared/CgatsCells.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace CgatsCells {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A text is quoted with either mark and ends at the same mark or at the
// line's end; inside it blanks and '#' are its own. A mark in a bare word
// ends the word and opens a text, as Little CMS reads it.
bool isQuote(char c) { return c == '"' || c == '\''; }

// Where the number form ends at text[i]: after the digits (and point) and
// the exponent; npos when no digits stand there.
std::size_t numberEnd(std::string_view text, std::size_t i)
{
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::string_view::npos;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t first = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == first)
            return std::string_view::npos;
    }
    return i;
}

// One of "95,0683" or "-3,25": a number whose decimal point is a comma.
bool hasDecimalComma(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || !isDigit(text[comma - 1]))
        return false;
    std::string joined(text);
    joined[comma] = '.';
    return numberEnd(joined, 0) == joined.size();
}

} // namespace

bool ReadNumber(std::string_view text, double& value)
{
    value = 0.0;
    if (text.empty() || numberEnd(text, 0) != text.size())
        return false;
    // The form is checked: strtod in the C locale reads exactly it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string copy(text);
    errno = 0;
    const double read = strtod_l(copy.c_str(), nullptr, c);
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

const Cell* DataCells::at(std::size_t row, std::size_t field) const
{
    if (field >= fields.size())
        return nullptr;
    const std::size_t index = row * fields.size() + field;
    return index < cells.size() ? &cells[index] : nullptr;
}

DataCells ReadDataCells(const std::string& text)
{
    DataCells result;
    enum class Section {
        Header,
        Format,
        Data,
        Done
    } section = Section::Header;
    bool formatRead = false;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && section != Section::Done) {
        const char ch = text[i];
        if (ch == '\n') {
            ++line, ++i;
            continue;
        }
        if (isBlank(ch)) {
            ++i;
            continue;
        }
        if (ch == '#') {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        const std::size_t start = i;
        const int startLine = line;
        if (isQuote(ch)) {
            ++i;
            while (i < n && text[i] != ch && text[i] != '\n')
                ++i;
            if (i < n && text[i] == ch)
                ++i;
        } else {
            while (i < n && !isBlank(text[i]) && text[i] != '#' && !isQuote(text[i]))
                ++i;
        }
        const std::string token = text.substr(start, i - start);
        switch (section) {
        case Section::Header:
            if (token == "BEGIN_DATA_FORMAT" && !formatRead)
                section = Section::Format;
            else if (token == "BEGIN_DATA" && formatRead)
                section = Section::Data;
            else
                result.header.push_back({token, startLine});
            break;
        case Section::Format:
            if (token == "END_DATA_FORMAT") {
                formatRead = true;
                section = Section::Header;
            } else {
                result.fields.push_back(token);
                result.fieldLines.push_back(startLine);
            }
            break;
        case Section::Data:
            if (token == "END_DATA") {
                result.found = true;
                section = Section::Done;
            } else {
                result.cells.push_back({token, startLine});
            }
            break;
        case Section::Done: break;
        }
    }
    return result;
}

KeywordValue FindKeyword(const DataCells& cells, std::string_view keyword)
{
    const auto sameName = [&](const std::string& word) {
        if (word.size() != keyword.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
            if (upper(word[i]) != upper(keyword[i]))
                return false;
        }
        return true;
    };
    KeywordValue found;
    const std::vector<Cell>& words = cells.header;
    for (std::size_t i = words.size(); i-- > 0;) {
        if (!sameName(words[i].text))
            continue;
        found.found = true;
        found.value.line = words[i].line;
        if (i + 1 < words.size() && words[i + 1].line == words[i].line)
            found.value.text = words[i + 1].text;
        break;
    }
    return found;
}

bool IsTextField(const std::string& field) { return field == "SAMPLE_ID" || field == "SAMPLE_NAME"; }

namespace {

std::string lineOf(const std::string& file, int line)
{
    return (file.empty() ? std::string() : file + " ") + "line " + std::to_string(line);
}

// Rows are read as a stream of cells, so a row one cell short or long moves
// every later cell into the next field without a word. Rows stand one to a
// line, several to a line or wrapped over lines; in each of these a row that
// begins inside a line follows a row that began on that same line. A row
// that begins inside a line its predecessor reached from an earlier line
// shows the predecessor's lines to hold a count of cells that is not the
// field count. So does a last row that is not whole.
std::string firstBadRow(const DataCells& cells, const std::string& file)
{
    const std::size_t fields = cells.fields.size();
    const std::vector<Cell>& c = cells.cells;
    const auto badRow = [&](std::size_t first, std::size_t end) {
        return lineOf(file, c[first].line) + ": the row holds " + std::to_string(end - first)
               + " values where the data format has " + std::to_string(fields) + " fields";
    };
    for (std::size_t start = fields; start < c.size(); start += fields) {
        const std::size_t previous = start - fields;
        if (c[start - 1].line != c[start].line || c[previous].line == c[start].line)
            continue;
        // The lines from the previous row's to the one this row begins in.
        std::size_t first = previous;
        while (first > 0 && c[first - 1].line == c[previous].line)
            --first;
        std::size_t end = start;
        while (c[end - 1].line == c[start].line)
            --end;
        return badRow(first, end);
    }
    if (const std::size_t partial = c.size() % fields)
        return badRow(c.size() - partial, c.size());
    return std::string();
}

} // namespace

std::string FirstBadCell(const DataCells& cells, const std::string& file)
{
    if (cells.fields.empty())
        return std::string();
    if (std::string bad = firstBadRow(cells, file); !bad.empty())
        return bad;
    for (std::size_t k = 0; k < cells.cells.size(); ++k) {
        const std::string& field = cells.fields[k % cells.fields.size()];
        if (IsTextField(field))
            continue;
        const Cell& cell = cells.cells[k];
        double value = 0.0;
        if (ReadNumber(cell.text, value))
            continue;
        const std::string where = lineOf(file, cell.line) + ": the value '" + cell.text.substr(0, 40) + "'";
        if (hasDecimalComma(cell.text))
            return where + " has a decimal comma; the numbers of a CGATS file have a decimal point";
        return where + " of field " + field + " is no number";
    }
    return std::string();
}

} // namespace CgatsCells
