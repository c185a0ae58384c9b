// The tint refinement file: a format line, the ink name, then one
// "tint correction" pair per line. Bounded: at most 4096 pairs. Format 2
// adds, after a line "STATE", the running state of the refinement.
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/HueCoreShared/Private/InkRefinementState.h"
#include "Imported/WideFileShared/WideFile.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace {

// The first word of the file tells the two kinds apart, as their layout is otherwise the same: a
// spot colour file is refused by the tint reader and the other way round.
constexpr const char* kTintMagic = "TINT_REFINEMENT";
constexpr const char* kSpotColorMagic = "SPOT_COLOR_REFINEMENT";
// The newest format the reader accepts. The writer uses it only when there is a state to store and
// writes format 1 otherwise.
constexpr int kFormat = 2;
constexpr const char* kStateLine = "STATE";
constexpr std::size_t kMaxPairs = 4096;
// 16 MiB (16 << 20 = 16,777,216 bytes), checked while reading, before any parsing. It has to leave
// room for the state text as well as for the pairs.
constexpr std::uint64_t kMaxFileBytes = 16u << 20;

// Both kinds: a name and two lists of equal length.
template <class T>
int writeRefinement(const char* magic, const T* refinement, const std::string& name, const std::vector<double>& first,
                    const std::vector<double>& second, const char* path,
                    const std::shared_ptr<huecore::InkRefinementCore>& core)
{
    // A line break in the name would push the rest of it into the lines read as pairs. The limit
    // on pairs is the reader's too, so a file that is written is not refused for its length.
    if (!refinement || !path || first.size() != second.size() || first.size() > kMaxPairs
        || name.find('\n') != std::string::npos)
        return -1;
    std::ostringstream out;
    // The classic locale keeps the decimal point whatever the global locale is, and 17 significant
    // digits bring each double back exactly: 0.1 is written as 0.10000000000000001.
    out.imbue(std::locale::classic());
    out.precision(17);
    out << magic << ' ' << (core ? kFormat : 1) << '\n' << name << '\n';
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Infinities and NaN would not read back as numbers. Returning here leaves the target
        // untouched, because the text is still only in memory.
        if (!std::isfinite(first[i]) || !std::isfinite(second[i]))
            return -1;
        out << first[i] << ' ' << second[i] << '\n';
    }
    if (core)
        out << kStateLine << '\n' << huecore::inkRefinementStateText(*core);
    return write_file_atomically_utf8(path, out.str()) == 0 ? 0 : -1;
}

struct ReadRefinement
{
    std::string name;
    std::vector<double> first;
    std::vector<double> second;
    std::shared_ptr<huecore::InkRefinementCore> core;
};

// Parses into result and reports through status and detail, either of which may be null. On
// failure result may be partly filled, so the callers discard it. Detail 0 with a failure means
// that the file itself could not be read; otherwise it is the line where parsing stopped.
bool readRefinement(const char* magic, const char* path, ReadRefinement& result, int* status, int* detail,
                    const TCMSLibraryPtr& library)
{
    auto fail = [&](int code, int line) {
        if (status)
            *status = code;
        if (detail)
            *detail = line;
        return false;
    };
    if (!path)
        return fail(-1, 0);
    std::string text, why;
    if (WideFile::ReadRegularFile(path, kMaxFileBytes, text, why) != WideFile::RegularFileRead::Ok)
        return fail(-1, 0);
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line))
        return fail(-1, 1);
    std::istringstream head(line);
    head.imbue(std::locale::classic());
    std::string fileMagic;
    int format = 0;
    head >> fileMagic >> format;
    if (fileMagic != magic || head.fail())
        return fail(-1, 1);
    if (format > kFormat)
        return fail(-2, 1);
    if (!std::getline(in, result.name))
        return fail(-1, 2);
    int lineNumber = 2;
    while (std::getline(in, line)) {
        ++lineNumber;
        // In a format 1 file the word has no special meaning and fails as a pair. From here the
        // rest of the stream belongs to the state reader, so no pairs can follow it.
        if (format >= 2 && line == kStateLine) {
            result.core = huecore::readInkRefinementState(in, library, lineNumber);
            if (!result.core)
                return fail(-1, lineNumber);
            break;
        }
        std::istringstream pair(line);
        pair.imbue(std::locale::classic());
        double a = 0, b = 0;
        pair >> a >> b;
        // A line without two numbers fails, blank lines included, and so does pair number 4097.
        if (pair.fail() || result.first.size() >= kMaxPairs)
            return fail(-1, lineNumber);
        result.first.push_back(a);
        result.second.push_back(b);
    }
    if (status)
        *status = 0;
    if (detail)
        *detail = 0;
    return true;
}

} // namespace

int TCMS_TintRefinementWriteToFile(const TTintRefinement* refinement, const char* path)
{
    // Needed although writeRefinement checks for null as well: the arguments below already read
    // the refinement's members.
    if (!refinement)
        return -1;
    return writeRefinement(kTintMagic, refinement, refinement->inkName, refinement->tints, refinement->corrections,
                           path, refinement->core);
}

TTintRefinement* TCMS_TintRefinementReadFromFile(const TCMSLibraryPtr& library, const char* path, int* status,
                                                 int* detail)
{
    ReadRefinement read;
    if (!readRefinement(kTintMagic, path, read, status, detail, library))
        return nullptr;
    // The values are matched to the members by position, so the order in TTintRefinement must stay
    // name, tints, corrections, core. The caller releases the object with TCMS_TintRefinementKill.
    return new TTintRefinement{std::move(read.name), std::move(read.first), std::move(read.second),
                               std::move(read.core)};
}

void TCMS_TintRefinementKill(TTintRefinement* refinement) { delete refinement; }

int TCMS_SpotColorRefinementWriteToFile(const TSpotColorRefinement* refinement, const char* path)
{
    if (!refinement)
        return -1;
    // The ink values take the first column and the colour differences the second; the reader below
    // relies on the same order.
    return writeRefinement(kSpotColorMagic, refinement, refinement->spotColorName, refinement->inkValues,
                           refinement->deltaE, path, refinement->core);
}

TSpotColorRefinement* TCMS_SpotColorRefinementReadFromFile(const TCMSLibraryPtr& library, const char* path, int* status,
                                                           int* detail)
{
    ReadRefinement read;
    if (!readRefinement(kSpotColorMagic, path, read, status, detail, library))
        return nullptr;
    return new TSpotColorRefinement{std::move(read.name), std::move(read.first), std::move(read.second),
                                    std::move(read.core)};
}

void TCMS_SpotColorRefinementKill(TSpotColorRefinement* refinement) { delete refinement; }
