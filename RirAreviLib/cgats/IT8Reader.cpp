// IT8/CGATS reader: fills an IT8Data record line by line, from the first
// line to END_DATA. Keywords, the data format, the spot and process colour
// declarations and the data block are handled here; nothing after END_DATA
// is read.

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8ByteStream.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/IT8Numbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using RirAreviLib::it8::parseInteger;
using RirAreviLib::it8::parseNumber;

namespace {

// Fills a record from a byte stream in one forward pass. readFile and readText open the stream and
// meet in readOpenStream, which fetches normalized lines, gives header lines to handleLine and
// enters readDataBlock at BEGIN_DATA. The header has to supply the data format and the number of
// sets by then, because rows are checked against both. Row tokens are views into a reused line
// buffer, so a row is copied into blocks owned by the record before the next line is read.
// Structural errors leave as exceptions, and a guard closes the stream.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// substr clamps to the text's length, so a text shorter than the prefix compares unequal and does
// not throw.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Maps in the whole pages of a stretch of a row block about to be filled, in
// one call where the kernel can: a large file's rows need fresh memory, and
// taking it one page fault at a time costs more. Pages the allocator kept
// from an earlier read are already there and cost only the check.
void populate(void* block, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    // Rounds the start up and the end down, so only whole pages inside the stretch are touched.
    // With 4096-byte pages, 0x3000 bytes at 0x1100 give 0x2000 to 0x4000; the cut pages at both
    // ends fault in on first write.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
    // The result is ignored because this only saves time: pages that were not mapped here are
    // still faulted in when written.
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

// Closes the stream on every exit of a read.
struct StreamCloser
{
    // Held by reference, so the stream must outlive the guard.
    RirAreviLib::it8::ByteStream& stream;
    ~StreamCloser() { stream.close(); }
};

} // namespace

// ---------------------------------------------------------------------------
// Lines and tokens

std::string IT8Data::readLine()
{
    // Form for header lines; the data block calls readLineInto itself to reuse one buffer.
    std::string line;
    readLineInto(line);
    return line;
}

namespace {

// Bytes the line reader must look at one by one; every other byte is copied
// as it is, in runs.
struct SpecialBytes
{
    // Must name the same bytes as the SSE2 test in ordinaryRun. Lower-case letters belong here
    // because readLineInto may have to raise them, and the comma because it becomes a point.
    bool table[256] = {};
    SpecialBytes()
    {
        for (unsigned char c : {'"', '\n', '\r', '\0', ','})
            table[c] = true;
        for (int c = 'a'; c <= 'z'; ++c)
            table[c] = true;
    }
};

const SpecialBytes kSpecial;

// Length of the leading run of bytes that are not special.
std::size_t ordinaryRun(const char* block, std::size_t count)
{
    // A result of 0 means that the first byte is special, which sends readLineInto to its
    // single-byte path; count means that the whole block can be copied.
    std::size_t run = 0;
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128(), comma = _mm_set1_epi8(',');
    // Adding 0x80 - 'a' moves exactly 'a'..'z' to the 26 lowest signed bytes.
    const __m128i lowerShift = _mm_set1_epi8(char(0x80 - 'a')), lowerLimit = _mm_set1_epi8(char(0x80 + 26));
    // Only full groups of 16 are loaded, so nothing past count is read; the table loop takes the
    // rest.
    for (; run + 16 <= count; run += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + run));
        // The letter test is a signed comparison: 'a' (0x61) moves to 0x80 and 'z' to 0x99, both
        // below the limit 0x9A, while '{' lands on 0x9A and 'Z' on the positive 0x79, so neither
        // matches.
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, lf)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, nul))),
            _mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmplt_epi8(_mm_add_epi8(v, lowerShift), lowerLimit)));
        // One bit per byte, lowest first, so the trailing zero count is the index of the first
        // special byte. It is undefined for 0, hence the test.
        const int mask = _mm_movemask_epi8(marks);
        if (mask != 0)
            return run + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    while (run < count && !kSpecial.table[static_cast<unsigned char>(block[run])])
        ++run;
    return run;
}

} // namespace

// Normalizes while reading: commas become points and letters outside double quotes become upper
// case, while the quotes stay in the text. A line end counts only once the line holds something,
// so blank lines vanish and CR LF acts as one end: CR closes the line and LF is skipped by the
// next call. An empty result therefore means that the stream gave no more bytes.
void IT8Data::readLineInto(std::string& line)
{
    line.clear();
    // Local to the call, so an unclosed quote affects no more than the rest of its own line.
    bool inQuotes = false;
    for (;;) {
        std::size_t count = 0;
        const char* block = stream->available(count);
        if (count == 0)
            return;
        const std::size_t run = ordinaryRun(block, count);
        if (run > 0) {
            // Copied before consume, so nothing uses the block pointer once the stream has moved
            // on.
            line.append(block, run);
            stream->consume(run);
            continue;
        }
        char c = block[0];
        stream->consume(1);
        if (c == '"')
            inQuotes = !inQuotes;
        // CR and LF end a line even inside quotes; a NUL does so only outside them.
        if (!line.empty() && (c == '\n' || c == '\r' || (c == '\0' && !inQuotes)))
            return;
        // Turns a decimal comma into the point that parseNumber expects, so "12,5" reads as 12.5.
        // Quoted text is changed as well.
        if (c == ',')
            c = '.';
        if (line.empty() && (c == '\n' || c == '\r'))
            continue;
        if (!inQuotes && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        line.push_back(c);
    }
}

// Owning form of splitInto: the tokens are copies and do not depend on the line's lifetime.
std::vector<std::string> IT8Data::splitLine(std::string_view line)
{
    std::vector<std::string_view> views;
    splitInto(line, views);
    return std::vector<std::string>(views.begin(), views.end());
}

// The tokens point into the line's memory and are valid only while that text is unchanged. Just
// blanks and tabs separate, so a quoted text with a blank inside gives two tokens.
void IT8Data::splitInto(std::string_view line, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    const char* text = line.data();
    const std::size_t n = line.size();
    std::size_t i = 0, start = 0;
    bool inToken = false;
#ifdef __SSE2__
    // Sixteen bytes at a time: token starts and ends are where the mask of
    // blanks changes.
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned blank =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab))));
        const unsigned word = ~blank & 0xFFFFu;
        // Bit k tells whether the byte before k belonged to a token; bit 0 comes from the
        // preceding group, so a token may run across groups. For "AB" and 14 blanks, word is
        // 0x0003, previous 0x0006 and changes 0x0005: a start at 0 and an end at 2.
        const unsigned previous = ((word << 1) | (inToken ? 1u : 0u)) & 0xFFFFu;
        unsigned changes = (word & ~previous) | (~word & previous & 0xFFFFu);
        while (changes != 0) {
            const std::size_t at = i + std::size_t(__builtin_ctz(changes));
            if (inToken)
                tokens.emplace_back(text + start, at - start);
            else
                start = at;
            // Starts and ends alternate, so flipping once per change leaves inToken right for the
            // last byte of the group, as the next group and the tail loop need it.
            inToken = !inToken;
            changes &= changes - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        const bool blank = isBlank(text[i]);
        if (inToken && blank)
            tokens.emplace_back(text + start, i - start);
        else if (!inToken && !blank)
            start = i;
        inToken = !blank;
    }
    // A token that reaches the end of the line has no blank after it to close it.
    if (inToken)
        tokens.emplace_back(text + start, n - start);
}

namespace {

// Key and value of a keyword line, as views into the line.
std::pair<std::string_view, std::string_view> keyValueViews(std::string_view line)
{
    // The key is the first word and the value is all the rest, with outer blanks removed and inner
    // ones kept, which splitting into tokens would lose. A line with only a key gives an empty
    // value.
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    const std::size_t keyStart = i;
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    const std::string_view key = line.substr(keyStart, i - keyStart);
    while (i < line.size() && isBlank(line[i]))
        ++i;
    std::size_t end = line.size();
    while (end > i && isBlank(line[end - 1]))
        --end;
    return {key, line.substr(i, end - i)};
}

} // namespace

std::pair<std::string, std::string> IT8Data::splitKeyValue(std::string_view line)
{
    const auto [key, value] = keyValueViews(line);
    return {std::string(key), std::string(value)};
}

std::string IT8Data::trimLeft(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isTrimmed(text[i]))
        ++i;
    return std::string(text.substr(i));
}

std::string IT8Data::trimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && isTrimmed(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

namespace {

// Common steps of the two spot declarations: after the leading word, a
// double quote, the identifier up to a blank or tab, then the name, optionally
// between apostrophes.
std::pair<std::string, std::string> parseSpotDeclaration(std::string_view line, std::string_view word)
{
    // For SPOT_ID "12 'Warm Red'" the steps leave 12 as identifier and Warm Red as name. Without
    // apostrophes the name runs to the closing double quote. A wrong leading word or a missing
    // opening quote gives two empty strings.
    std::string rest = IT8Data::trimLeft(IT8Data::trimRight(line));
    if (!startsWith(rest, word))
        return {};
    rest = IT8Data::trimLeft(std::string_view(rest).substr(word.size()));
    if (rest.empty() || rest.front() != '"')
        return {};
    std::string_view view(rest);
    view.remove_prefix(1);
    std::size_t i = 0;
    while (i < view.size() && !isBlank(view[i]))
        ++i;
    std::string identifier(view.substr(0, i));
    std::string after = IT8Data::trimLeft(view.substr(i));
    std::string_view nameView(after);
    if (!nameView.empty() && nameView.front() == '\'')
        nameView.remove_prefix(1);
    std::size_t j = 0;
    while (j < nameView.size() && nameView[j] != '\'' && nameView[j] != '"')
        ++j;
    return {std::move(identifier), std::string(nameView.substr(0, j))};
}

} // namespace

std::pair<std::string, std::string> IT8Data::parseSpotKeyword(std::string_view line)
{
    return parseSpotDeclaration(line, "KEYWORD");
}

std::pair<std::string, std::string> IT8Data::parseSpotId(std::string_view line)
{
    auto result = parseSpotDeclaration(line, "SPOT_ID");
    // The prefix is added only when something was found, so an empty pair still signals failure.
    // An identifier 12 becomes SPOT_12.
    if (result.first.empty() && result.second.empty())
        return result;
    result.first = "SPOT_" + result.first;
    return result;
}

std::size_t IT8Data::spectralPrefixLength(std::string_view name)
{
    // The first match wins, so "SPECTRAL_NM_" has to stand before "SPECTRAL_": otherwise
    // "SPECTRAL_NM_400" would leave "NM_400" and not "400".
    for (std::string_view prefix : {"SP_", "SPECTRAL_NM_", "NM", "SPECTRAL_"}) {
        if (startsWith(name, prefix))
            return prefix.size();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The file

void IT8Data::resetForRead()
{
    measureOrientation = 0;
    useRandomizedReferenceFile = 0;
    // -1 stands for a value that the file has not given; readDataBlock relies on it for the number
    // of sets.
    numberOfCols = numberOfFields = numberOfSets = numberOfStrips = -1;
    borderPatches = patchesPerPage = device = verticalMeas = -1;
    patchSizeX = patchSizeY = gapSize = -1;
    uvCutMode = zebraRulerMode = lowRes = isisXlFormat = -1;
    apertureSize = randomizedPatches = printerId = -1;
    fieldNames.clear();
    // Rows hold bare pointers into the row blocks, so they go before the blocks are freed.
    sets.clear();
    rowBlocks.clear();
    // With no free bytes recorded, the next rowMemory call has to allocate before it looks at the
    // last block.
    rowBlockSize = rowBlockFree = rowBlockPopulated = 0;
    deviceNCmyk.clear();
    processColorNames.clear();
    fieldColumn.clear();
    wavelengthColumn.clear();
    spotColorFormat.clear();
    fields.clear();
    spectralFields.clear();
    targetId.clear();
    target.clear();
    layoutId.clear();
    if (stream)
        stream->close();
}

int IT8Data::readFile(const char* path)
{
    // Done before opening, so a failed open does not leave the rows of an earlier read in place.
    resetForRead();
    if (!stream)
        stream = std::make_unique<RirAreviLib::it8::ByteStream>();
    if (!stream->open(path))
        throw eCannotOpenData;
    return readOpenStream();
}

int IT8Data::readText(std::string_view bytes)
{
    resetForRead();
    if (!stream)
        stream = std::make_unique<RirAreviLib::it8::ByteStream>();
    if (!stream->openMemory(bytes))
        throw eCannotOpenData;
    return readOpenStream();
}

int IT8Data::readOpenStream()
{
    StreamCloser closer{*stream};

    // handleLine indexes both lists by colour number 1 to 8 without checking their size, so they
    // need eight entries before the first line is read.
    deviceNCmyk.assign(8, {-1, -1, -1, -1});
    processColorNames.assign(8, std::string());

    for (;;) {
        const std::string line = readLine();
        if (line.size() >= 2) {
            const std::vector<std::string> tokens = splitLine(line);
            if (!tokens.empty()) {
                if (tokens[0] == "BEGIN_DATA") {
                    // Checked before the data block, which divides by the number of columns.
                    if (fieldColumn.empty())
                        throw eNoDataFormat;
                    readDataBlock();
                    return 0;
                }
                handleLine(line, tokens);
            }
        }
        // Tested after the line was handled, so a last line without a line end still counts. A
        // line that starts with byte 0xFF is also taken as the end of input.
        if (stream->atEnd() || (!line.empty() && static_cast<unsigned char>(line[0]) == 0xFF))
            throw eBeginDataNotFound;
    }
}

void IT8Data::skipSection(std::string_view endToken)
{
    // Lines in between are dropped unread, so keywords inside the section cannot set fields. If
    // the end token never comes, the search uses up the input, and the error is the same as for a
    // missing BEGIN_DATA.
    for (;;) {
        const std::string line = readLine();
        if (line.size() >= 2) {
            const std::vector<std::string> tokens = splitLine(line);
            if (!tokens.empty() && tokens[0] == endToken)
                return;
        }
        if (stream->atEnd())
            throw eBeginDataNotFound;
    }
}

// Expects at least one token. Keywords with their own syntax come first, then those with a plain
// value; an unknown keyword is ignored.
void IT8Data::handleLine(const std::string& line, const std::vector<std::string>& t)
{
    const std::size_t n = t.size();
    const std::string& key = t[0];

    if (key == "PROOFJOB") {
        if (n >= 2) {
            proofJobFound = true;
            // Taken from the line and not from the tokens, so that runs of blanks inside the name
            // survive. The size test below keeps a lone quote from being counted as both opening
            // and closing.
            std::string_view view = keyValueViews(line).second;
            if (view.size() >= 2 && view.front() == '"' && view.back() == '"')
                view = view.substr(1, view.size() - 2);
            proofJob.assign(view);
        }
        return;
    }
    if (key == "KEYWORD") {
        if (n >= 3 && startsWith(t[1], "\"SPOT_")) {
            auto [id, name] = parseSpotKeyword(line);
            // Identifier and name are pushed together, so equal positions in the two lists belong
            // to the same spot colour.
            spotIds.push_back(std::move(id));
            spotNames.push_back(std::move(name));
        }
        return;
    }
    if (key == "SPOT_ID") {
        if (n >= 2) {
            auto [id, name] = parseSpotId(line);
            spotIds.push_back(std::move(id));
            spotNames.push_back(std::move(name));
        }
        return;
    }
    if (key == "BEGIN_TARGET_FORMAT") {
        skipSection("END_TARGET_FORMAT");
        return;
    }
    if (key == "BEGIN_REPORTING_FORMAT") {
        skipSection("END_REPORTING_FORMAT");
        return;
    }
    if (startsWith(key, "DEVICEN_CMYK_CLR_")) {
        for (int k = 1; k <= 8; ++k) {
            if (key != "DEVICEN_CMYK_CLR_" + std::to_string(k) || n < 5)
                continue;
            std::array<int, 4>& entry = deviceNCmyk[std::size_t(k - 1)];
            // The file's four values are stored in reverse: 10 20 30 40 becomes {40, 30, 20, 10}.
            for (int i = 0; i < 4; ++i)
                entry[std::size_t(i)] = RirAreviLib::it8::truncateToInt(parseNumber(t[std::size_t(4 - i)]));
            if (n == 6) {
                std::string name = t[5];
                // Starts at 1 to keep the capital: readLineInto has raised an unquoted name to
                // "ORANGE", and this makes it "Orange".
                for (std::size_t i = 1; i < name.size(); ++i) {
                    if (name[i] >= 'A' && name[i] <= 'Z')
                        name[i] = char(name[i] - 'A' + 'a');
                }
                processColorNames[std::size_t(k - 1)] = std::move(name);
            }
        }
        return;
    }
    if (key == "PROCESSCOLOR_ID") {
        // Files in the wild always carry the id in the third token; a shorter
        // line is malformed and reported as the standard range error.
        if (n < 3)
            throw std::out_of_range("PROCESSCOLOR_ID line without an identifier");
        for (int k = 1; k <= 8; ++k) {
            if (n == 4 && t[2] == std::to_string(k)) {
                const std::string& name = t[3];
                // When the quoted text ends with the name, as in PROCESSCOLOR_ID "X 2 Cyan", the
                // last token is Cyan with the quote attached, and dropping one character removes
                // it. Tokens are never empty, so the length cannot wrap.
                processColorNames[std::size_t(k - 1)] = name.substr(0, name.size() - 1);
            }
        }
        return;
    }

    if (key == "BEGIN_DATA_FORMAT") {
        readDataFormat();
        return;
    }
    if (key == "BEGIN_SPOTCOLOR_FORMAT") {
        spotColorFormat = splitLine(readLine());
        return;
    }
    // Everything below reads t[1]. The section keywords stand above this test because they may be
    // alone on their line.
    if (n < 2)
        return;

    struct IntKeyword
    {
        const char* name;
        int IT8Data::*field;
    };
    static const IntKeyword kIntKeywords[] = {
        {"UV_CUT_MODE", &IT8Data::uvCutMode},
        {"ZEBRA_RULER_MODE", &IT8Data::zebraRulerMode},
        {"LOWRES", &IT8Data::lowRes},
        {"ISIS_XL_FORMAT", &IT8Data::isisXlFormat},
        {"PRINTERID", &IT8Data::printerId},
        {"USE_RANDOMIZED_REFERENCEFILE", &IT8Data::useRandomizedReferenceFile},
        {"APERTURESIZE", &IT8Data::apertureSize},
        {"RANDOMIZED_PATCHES", &IT8Data::randomizedPatches},
        {"NUMBER_OF_STRIPS", &IT8Data::numberOfStrips},
        {"NUMBER_OF_COLS", &IT8Data::numberOfCols},
        {"NUMBER_OF_SETS", &IT8Data::numberOfSets},
        {"PATCHES_PER_PAGE", &IT8Data::patchesPerPage},
        {"DEVICE", &IT8Data::device},
        {"BORDER_PATCHES", &IT8Data::borderPatches},
        {"VERTICAL_MEAS", &IT8Data::verticalMeas},
        {"PATCH_SIZE_X", &IT8Data::patchSizeX},
        {"PATCH_SIZE_Y", &IT8Data::patchSizeY},
        {"GAP_SIZE", &IT8Data::gapSize},
        {"MEASURE_ORIENTATION", &IT8Data::measureOrientation},
    };
    for (const IntKeyword& keyword : kIntKeywords) {
        if (key == keyword.name) {
            this->*keyword.field = parseInteger(t[1]);
            // Text without digits also parses as 0 and is refused here. A negative count passes
            // and is refused in readDataBlock.
            if (keyword.field == &IT8Data::numberOfSets && numberOfSets == 0)
                throw eNumberOfSetsZero;
            return;
        }
    }
    // The target keeps its text from the seventh character on, separating blank included: "TARGET
    // A B" gives " A B".
    if (key == "TARGET_ID")
        targetId = t[1];
    else if (key == "TARGET")
        target = line.size() > 6 ? line.substr(6) : std::string();
    else if (key == "LAYOUT_ID")
        layoutId = t[1];
}

// ---------------------------------------------------------------------------
// Data format

void IT8Data::classifyField(const std::string& name, int column)
{
    // Alternative names for one column slot. Unused places in names are null, so the loop tests
    // for that before comparing.
    struct Group
    {
        const char* names[8];
        int channel;   // 1..8 in channelColumn, 0 for none
        int cmykIndex; // 0..3 in cmykColumn, -1 for none
    };
    static const Group kChannelGroups[] = {
        {{"CMYK_C", "CMY_C"}, 1, 0},
        {{"CMYK_M", "CMY_M"}, 2, 1},
        {{"CMYK_Y", "CMY_Y"}, 3, 2},
        {{"CMYK_K"}, 4, 3},
        {{"5CLR_1", "6CLR_1", "7CLR_1", "8CLR_1", "PC8_1", "PC7_1", "PC6_1", "PC5_1"}, 1, -1},
        {{"5CLR_2", "6CLR_2", "7CLR_2", "8CLR_2", "PC8_2", "PC7_2", "PC6_2", "PC5_2"}, 2, -1},
        {{"5CLR_3", "6CLR_3", "7CLR_3", "8CLR_3", "PC8_3", "PC7_3", "PC6_3", "PC5_3"}, 3, -1},
        {{"5CLR_4", "6CLR_4", "7CLR_4", "8CLR_4", "PC8_4", "PC7_4", "PC6_4", "PC5_4"}, 4, -1},
        {{"5CLR_5", "6CLR_5", "7CLR_5", "8CLR_5", "PC8_5", "PC7_5", "PC6_5", "PC5_5"}, 5, -1},
        {{"6CLR_6", "7CLR_6", "8CLR_6", "PC8_6", "PC7_6", "PC6_6"}, 6, -1},
        {{"7CLR_7", "8CLR_7", "PC8_7", "PC7_7"}, 7, -1},
        {{"8CLR_8", "PC8_8"}, 8, -1},
        {{"ORANGE"}, 5, -1},
        {{"GREEN"}, 6, -1},
        {{"BLUE"}, 7, -1},
    };
    for (const Group& group : kChannelGroups) {
        for (const char* groupName : group.names) {
            if (groupName != nullptr && name == groupName) {
                // Channels count from 1 and the array from 0: CMYK_Y in column 5 sets
                // channelColumn[2] and cmykColumn[2] to 5, while PC5_3 sets only the channel.
                channelColumn[std::size_t(group.channel - 1)] = column;
                if (group.cmykIndex >= 0)
                    cmykColumn[std::size_t(group.cmykIndex)] = column;
                return;
            }
        }
    }
    struct Triple
    {
        const char* names[4];
        int* columns;
        int count;
    };
    // Not static, unlike the table above, because its pointers lead into this record's own arrays.
    // The count keeps the null fourth name of the shorter rows out of the comparison.
    const Triple kTriples[] = {
        {{"D_RED", "D_GREEN", "D_BLUE", "D_VIS"}, densityColumn.data(), 4},
        {{"XYZ_X", "XYZ_Y", "XYZ_Z"}, xyzColumn.data(), 3},
        {{"LAB_L", "LAB_A", "LAB_B"}, labColumn.data(), 3},
        {{"RGB_R", "RGB_G", "RGB_B"}, rgbColumn.data(), 3},
    };
    for (const Triple& triple : kTriples) {
        for (int i = 0; i < triple.count; ++i) {
            if (name == triple.names[i]) {
                triple.columns[i] = column;
                return;
            }
        }
    }
    // RED is the fifth channel and also resets the first four to the CMYK columns known so far,
    // replacing what a name such as PC5_1 may have put there.
    if (name == "RED") {
        channelColumn[4] = column;
        for (std::size_t i = 0; i < 4; ++i)
            channelColumn[i] = cmykColumn[i];
    } else if (name == "DRGB") {
        drgbColumn = column;
    }
}

void IT8Data::readDataFormat()
{
    // All field names are expected on the one line after BEGIN_DATA_FORMAT; a name's position
    // there is its column number.
    std::vector<std::string> names = splitLine(readLine());
    if (names.empty() || names[0] == "END_DATA_FORMAT")
        throw eNoDataFormat;
    numberOfFields = int(names.size());
    fieldNames = std::move(names);

    for (std::size_t i = 0; i < fieldNames.size(); ++i)
        classifyField(fieldNames[i], int(i));

    for (std::size_t i = 0; i < fieldNames.size(); ++i) {
        const std::string& name = fieldNames[i];
        const int column = int(i);
        fieldColumn[name] = column;
        fields.push_back(IT8Field{column, name, std::string()});

        struct WavelengthPrefix
        {
            std::string_view prefix;
            double scale;
        };
        // Longer prefixes come first because the search stops at the first match:
        // "SPECTRAL_NM_400" gives scale 100 and key 400, "NM400" scale 1 and key 400. The scale is
        // held once for the record, so the last matching field decides it.
        static constexpr WavelengthPrefix kPrefixes[] = {
            {"SPECTRAL_NM_", 100.0}, {"SPECTRAL_NM", 1.0}, {"SPECTRAL_", 1.0}, {"NM", 1.0}};
        for (const WavelengthPrefix& p : kPrefixes) {
            if (startsWith(name, p.prefix)) {
                spectralScale = p.scale;
                wavelengthColumn[parseInteger(std::string_view(name).substr(p.prefix.size()))] = column;
                break;
            }
        }

        const std::size_t prefix = spectralPrefixLength(name);
        if (prefix != 0) {
            IT8SpectralField field;
            field.index = column;
            field.name = name;
            // The return value is not needed: on failure the wavelength is 0, and the field sorts
            // ahead of positive wavelengths.
            RirAreviLib::it8::extractInteger(std::string_view(name).substr(prefix), field.wavelength);
            spectralFields.push_back(std::move(field));
        }
    }
    // Fields of equal wavelength keep their file order, and index still leads to the right column
    // after sorting.
    std::stable_sort(spectralFields.begin(), spectralFields.end(),
                     [](const IT8SpectralField& a, const IT8SpectralField& b) { return a.wavelength < b.wavelength; });
}

// ---------------------------------------------------------------------------
// Data block

void IT8Data::readDataBlock()
{
    // Also guards the conversion to unsigned below, where -1 would turn into a huge count.
    if (numberOfSets < 0)
        throw std::length_error("data block without a valid NUMBER_OF_SETS");
    // Not 0, since readOpenStream refuses an empty format. With 4 columns, a file of 8000 bytes
    // reserves at most 8000 / 8 = 1000 rows, even if a million are declared.
    const std::size_t width = fieldColumn.size();
    // Rows are appended as they arrive: the declared count alone never
    // decides how much memory is taken. A row takes at least two bytes of the
    // file per cell, which bounds what may be reserved up front.
    sets.reserve(std::min<std::uint64_t>(std::uint64_t(numberOfSets), stream->fileSize() / (2 * width)));
    std::string line;
    std::vector<std::string_view> tokens;
    for (int i = 0;; ++i) {
        readLineInto(line);
        // Blank lines never arrive here, so an empty line means that the input has ended; a line
        // of blanks alone is caught by the token test.
        if (line.empty())
            throw eEmptyRowAfterBeginData;
        splitInto(line, tokens);
        if (tokens.empty())
            throw eEmptyRowAfterBeginData;
        if (i == numberOfSets) {
            if (tokens[0] != "END_DATA")
                throw eEndDataNotFound;
            return;
        }
        // Stands before the width test, which would otherwise report an early END_DATA as a row of
        // the wrong length, or accept it as data in a one-column file.
        if (tokens[0] == "END_DATA")
            throw eTooFewSets;
        if (tokens.size() != width)
            throw eWrongNumberOfDataInRow;
        // Size and layout must come from the same tokens, and both steps must finish before the
        // next readLineInto overwrites the text they point to.
        const std::size_t bytes = IT8Row::bytesFor(tokens);
        char* memory = rowMemory(bytes);
        IT8Row::layOut(memory, tokens);
        // The row keeps only the address. Growth of sets moves these pointers but not the blocks
        // that they lead to.
        sets.emplace_back(memory);
    }
}

// Matches the malloc in rowMemory; delete would not be valid for these blocks.
void IT8Data::FreeRowBlock::operator()(char* block) const noexcept { std::free(block); }

// Hands out consecutive pieces of the last block. Rows are not freed singly; they live until the
// blocks are released. The pieces are unaligned, which suits IT8Row because it reads its numbers
// by memcpy.
char* IT8Data::rowMemory(std::size_t bytes)
{
    // Blocks grow with the data actually read, never with a declared count.
    // They are ordinary pages: asking for huge pages makes the kernel compact
    // memory on a busy machine, which stalled large files far beyond what
    // the smaller pages cost. A large block's pages are mapped in a stretch
    // at a time just ahead of the rows, so that no more of the last block
    // becomes resident than the rows reach.
    constexpr std::size_t kFirstBlock = std::size_t(1) << 16, kLargeBlock = std::size_t(4) << 20;
    constexpr std::size_t kPopulateStep = std::size_t(1) << 18;
    // A row never spans two blocks, so what is left of the old one stays unused. A row larger than
    // the standard size gets a block of exactly its own size.
    if (bytes > rowBlockFree) {
        const std::size_t size = std::max(bytes, rowBlocks.empty() ? kFirstBlock : kLargeBlock);
        char* block = static_cast<char*>(std::malloc(size));
        if (block == nullptr)
            throw std::bad_alloc();
        rowBlocks.emplace_back(block);
        rowBlockSize = size;
        rowBlockFree = size;
        rowBlockPopulated = 0;
    }
    char* const start = rowBlocks.back().get();
    // The used part is the size less the free part: after a first row of 100 bytes in a 65536-byte
    // block, 65436 are free and the next row starts at offset 100.
    char* memory = start + (rowBlockSize - rowBlockFree);
    rowBlockFree -= bytes;
    const std::size_t used = rowBlockSize - rowBlockFree;
    // The small first block is left to ordinary page faults, and a large one is extended only when
    // a row passes the mapped part.
    if (rowBlockSize >= kLargeBlock && used > rowBlockPopulated) {
        // Goes at least 256 KiB further, more if the row needs it, but not past the block. A first
        // row of 100 bytes maps up to 262144, and no further call follows until the rows pass that
        // mark.
        const std::size_t end = std::min(rowBlockSize, std::max(used, rowBlockPopulated + kPopulateStep));
        populate(start + rowBlockPopulated, end - rowBlockPopulated);
        rowBlockPopulated = end;
    }
    return memory;
}
