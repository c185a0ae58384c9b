// The tint refinement file: a format line, the ink name, then one
// "tint correction" pair per line. Bounded: at most 4096 pairs.
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/WideFileShared/WideFile.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

constexpr const char* kMagic = "TINT_REFINEMENT";
constexpr int kFormat = 1;
constexpr std::size_t kMaxPairs = 4096;

} // namespace

int TCMS_TintRefinementWriteToFile(const TTintRefinement* refinement, const char* path)
{
    if (!refinement || !path || refinement->tints.size() != refinement->corrections.size()
        || refinement->tints.size() > kMaxPairs || refinement->inkName.find('\n') != std::string::npos)
        return -1;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(17);
    out << kMagic << ' ' << kFormat << '\n' << refinement->inkName << '\n';
    for (std::size_t i = 0; i < refinement->tints.size(); ++i) {
        if (!std::isfinite(refinement->tints[i]) || !std::isfinite(refinement->corrections[i]))
            return -1;
        out << refinement->tints[i] << ' ' << refinement->corrections[i] << '\n';
    }
    return write_file_atomically_utf8(path, out.str()) == 0 ? 0 : -1;
}

TTintRefinement* TCMS_TintRefinementReadFromFile(const TCMSLibraryPtr&, const char* path, int* status, int* detail)
{
    auto fail = [&](int code, int line) -> TTintRefinement* {
        if (status)
            *status = code;
        if (detail)
            *detail = line;
        return nullptr;
    };
    if (!path)
        return fail(-1, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(-1, 0);
    std::string line;
    if (!std::getline(in, line))
        return fail(-1, 1);
    std::istringstream head(line);
    head.imbue(std::locale::classic());
    std::string magic;
    int format = 0;
    head >> magic >> format;
    if (magic != kMagic || head.fail())
        return fail(-1, 1);
    if (format > kFormat)
        return fail(-2, 1);
    auto refinement = new TTintRefinement;
    if (!std::getline(in, refinement->inkName)) {
        delete refinement;
        return fail(-1, 2);
    }
    int lineNumber = 2;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream pair(line);
        pair.imbue(std::locale::classic());
        double tint = 0, correction = 0;
        pair >> tint >> correction;
        if (pair.fail() || refinement->tints.size() >= kMaxPairs) {
            delete refinement;
            return fail(-1, lineNumber);
        }
        refinement->tints.push_back(tint);
        refinement->corrections.push_back(correction);
    }
    if (status)
        *status = 0;
    if (detail)
        *detail = 0;
    return refinement;
}

void TCMS_TintRefinementKill(TTintRefinement* refinement) { delete refinement; }
