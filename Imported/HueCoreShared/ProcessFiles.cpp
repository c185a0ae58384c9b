// Process files: the in-memory process data (white and gamut series), its
// text form read and written independently of the C locale, the process
// data of the colour settings and the paths of the common data area.
#include "Imported/HueCoreShared/ProcessFiles.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueKernelShared/IllegalCharacters.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

// A process in memory: the channel count, one white and its measured series. The file passes
// through here in both directions: TCMS_ProcFileNew and TCMS_ProcFileAddSeries fill it and
// TCMS_ProcFileSave writes it out, while TCMS_ProcFileLoad rebuilds it from text. Both ways of
// filling apply the same range checks, so the getters and the writer index the vectors without
// checking sizes again. TCMS_ProcFileKill frees it.
struct TProcFile
{
    int channels = 0;
    double white[3] = {0.0, 0.0, 0.0};
    struct Series
    {
        int resolution = 0;
        // Point after point: channel k of point p is at p * channels + k, so with 4 channels,
        // channel 1 of point 2 is element 9.
        std::vector<double> device; // resolution x channels fractions
        std::vector<double> xyz;    // resolution x 3
    };
    std::vector<Series> series;
    // Points over all series, summed afresh at each call; both ways of adding a series hold it
    // against kMaxPoints.
    int points() const
    {
        int n = 0;
        for (const Series& s : series)
            n += s.resolution;
        return n;
    }
};

namespace {

constexpr int kMaxChannels = 15;
constexpr int kMaxPoints = 100000;
// Bounds what the loader takes into memory. With 15 channels a point needs up to 15 * 9 + 3 * 10 =
// 165 bytes, so 100000 points come to about 16.5 million of the 16777216 allowed. More channels,
// points or decimals would need a higher limit, or saved files could no longer be loaded.
constexpr off_t kMaxFileBytes = 16 << 20;
const char* const kMagic = "HUECORE_PROCESS_FILE 1";

void fail(const std::string& text) { error_set(text.c_str()); }

// The finite test matters for loading too, as std::from_chars accepts words such as "inf" and
// "nan".
bool validXyz(double v) { return std::isfinite(v) && v >= 0.0 && v <= 10.0; }
bool validDevice(double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; }

// Six decimals, always with a point: 0.5 becomes "0.500000". The buffer is ample for the checked
// range up to 10, and finer digits are rounded away on saving.
void append(std::string& out, double v)
{
    char text[64];
    auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
    out.append(text, r.ptr);
}

// Splits a line into words and reads numbers without regard to the locale.
class Words
{
public:
    explicit Words(const std::string& line)
    {
        std::istringstream in(line);
        for (std::string w; in >> w;)
            words_.push_back(w);
    }
    size_t size() const { return words_.size(); }
    const std::string& operator[](size_t i) const { return words_[i]; }
    // The whole word must be a number: "0.5x" and "0,5" fail because parsing stops before the
    // word's end. The index is not checked, so callers compare size() first.
    bool number(size_t i, double& v) const
    {
        const std::string& w = words_[i];
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    // As number(), but "12.0" fails here, since an integer parse stops at the point.
    bool integer(size_t i, int& v) const
    {
        const std::string& w = words_[i];
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }

private:
    std::vector<std::string> words_;
};

} // namespace

// Gives a process without series, owned by the caller, or null for a channel count outside 1 to 15
// or a bad white. Unlike the calls that add, save or load, it sets no error text.
TProcFile* TCMS_ProcFileNew(int channels, const double whiteXYZ[3])
{
    if (channels < 1 || channels > kMaxChannels || !whiteXYZ)
        return nullptr;
    for (int k = 0; k < 3; ++k)
        if (!validXyz(whiteXYZ[k]))
            return nullptr;
    auto* file = new TProcFile;
    file->channels = channels;
    std::memcpy(file->white, whiteXYZ, sizeof file->white);
    return file;
}

// Copies resolution * channels device values and resolution * 3 XYZ values, so the caller's arrays
// must hold that many and may go afterwards.
int TCMS_ProcFileAddSeries(TProcFile* file, int resolution, const double* device, const double* xyz)
{
    if (!file || !device || !xyz || resolution < 1 || resolution > kMaxProcFileResolution) {
        fail("TCMS_ProcFileAddSeries: no file, no values or a resolution outside 1 to "
             + std::to_string(kMaxProcFileResolution));
        return -1;
    }
    // The same limits as in the loader, so a process built here is not refused for its counts when
    // read back. With 99990 points present, a series of 20 is refused.
    if (int(file->series.size()) >= kMaxProcFileSeries || file->points() + resolution > kMaxPoints) {
        fail("TCMS_ProcFileAddSeries: too many series or points");
        return -1;
    }
    // Filled and checked apart from the process, so a refused value leaves the process as it was.
    TProcFile::Series s;
    s.resolution = resolution;
    s.device.assign(device, device + size_t(resolution) * size_t(file->channels));
    s.xyz.assign(xyz, xyz + size_t(resolution) * 3);
    for (double v : s.device)
        if (!validDevice(v)) {
            fail("TCMS_ProcFileAddSeries: a device value outside 0 to 1");
            return -1;
        }
    for (double v : s.xyz)
        if (!validXyz(v)) {
            fail("TCMS_ProcFileAddSeries: an XYZ value outside 0 to 10");
            return -1;
        }
    file->series.push_back(std::move(s));
    return 0;
}

void TCMS_ProcFileKill(TProcFile* file) { delete file; }

int TCMS_ProcFileGetChannels(const TProcFile* file) { return file ? file->channels : -1; }

// Zeros without a process; whiteXYZ itself must have room for three values.
void TCMS_ProcFileGetWhite(const TProcFile* file, double whiteXYZ[3])
{
    for (int k = 0; k < 3; ++k)
        whiteXYZ[k] = file ? file->white[k] : 0.0;
}

int TCMS_ProcFileGetNrSeries(const TProcFile* file) { return file ? int(file->series.size()) : -1; }

// Replaces the contents of both vectors and returns the number of points; on -1 they stay
// untouched.
int TCMS_ProcFileGetSeries(const TProcFile* file, int index, std::vector<double>& device, std::vector<double>& xyz)
{
    if (!file || index < 0 || index >= int(file->series.size()))
        return -1;
    const TProcFile::Series& s = file->series[size_t(index)];
    device = s.device;
    xyz = s.xyz;
    return s.resolution;
}

int TCMS_ProcFileSave(const TProcFile* file, const char* path)
{
    if (!file || !path || !*path) {
        fail("TCMS_ProcFileSave: no file or no path");
        return -1;
    }
    // The whole text is built before anything is written. A point is one line, device values first
    // and then XYZ, the order the loader relies on to tell them apart.
    std::string text = std::string(kMagic) + "\nCHANNELS " + std::to_string(file->channels) + "\nWHITE";
    for (double v : file->white)
        text += ' ', append(text, v);
    text += '\n';
    for (const TProcFile::Series& s : file->series) {
        text += "SERIES " + std::to_string(s.resolution) + '\n';
        for (int p = 0; p < s.resolution; ++p) {
            for (int k = 0; k < file->channels; ++k) {
                append(text, s.device[size_t(p * file->channels + k)]);
                text += ' ';
            }
            for (int k = 0; k < 3; ++k) {
                append(text, s.xyz[size_t(p * 3 + k)]);
                text += k < 2 ? ' ' : '\n';
            }
        }
    }
    text += "END\n";
    if (!huecore::writeFileAtomically(path, text)) {
        fail(std::string("TCMS_ProcFileSave: cannot write '") + path + "'");
        return -1;
    }
    return 0;
}

TProcFile* TCMS_ProcFileLoad(const char* path)
{
    std::string text, why;
    // A null path never reaches the reader; it counts as missing and gets its own message below,
    // as no path can be quoted.
    const WideFile::RegularFileRead read =
        path ? WideFile::ReadRegularFile(path, kMaxFileBytes, text, why) : WideFile::RegularFileRead::Missing;
    if (read != WideFile::RegularFileRead::Ok) {
        fail(path ? "TCMS_ProcFileLoad: " + WideFile::RegularFileProblem(path, read, why)
                  : std::string("TCMS_ProcFileLoad: '' is no readable process file"));
        return nullptr;
    }
    std::istringstream in(text);
    int lineNumber = 0;
    // Reports the line last read and gives the null result that ends the load; the unique_ptr
    // below then frees a half-built process.
    auto bad = [&](const std::string& why) {
        fail(std::string("TCMS_ProcFileLoad: '") + path + "' line " + std::to_string(lineNumber) + ": " + why);
        return nullptr;
    };
    std::string line;
    // Moves to the next line with content. Blank lines are skipped but counted, so the numbers in
    // messages match the file, and a trailing '\r' is dropped so that files with CRLF line ends
    // load too.
    auto next = [&]() -> bool {
        while (std::getline(in, line)) {
            ++lineNumber;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.find_first_not_of(" \t") != std::string::npos)
                return true;
        }
        return false;
    };
    // Compared as a whole line, so even a trailing space after the heading is refused.
    if (!next() || line != kMagic)
        return bad("not a process file");
    auto file = std::make_unique<TProcFile>();
    if (!next())
        return bad("no channel count");
    Words channels(line);
    if (channels.size() != 2 || channels[0] != "CHANNELS" || !channels.integer(1, file->channels) || file->channels < 1
        || file->channels > kMaxChannels)
        return bad("channel count missing or outside 1 to 15");
    if (!next())
        return bad("no white");
    Words white(line);
    if (white.size() != 4 || white[0] != "WHITE")
        return bad("white missing");
    for (size_t k = 0; k < 3; ++k)
        if (!white.number(k + 1, file->white[k]) || !validXyz(file->white[k]))
            return bad("white value '" + white[k + 1] + "' is no XYZ value");
    const size_t columns = size_t(file->channels) + 3;
    std::vector<double> device, xyz;
    // Series follow until END, which is required so that a file cut off between two series is not
    // taken as complete. Text after END is not looked at.
    for (;;) {
        if (!next())
            return bad("ends without END");
        Words head(line);
        if (head.size() == 1 && head[0] == "END")
            break;
        int resolution = 0;
        if (head.size() != 2 || head[0] != "SERIES" || !head.integer(1, resolution))
            return bad("expected SERIES <resolution> or END");
        if (resolution < 1 || resolution > kMaxProcFileResolution)
            return bad("resolution outside 1 to " + std::to_string(kMaxProcFileResolution));
        if (int(file->series.size()) >= kMaxProcFileSeries || file->points() + resolution > kMaxPoints)
            return bad("too many series or points");
        device.clear();
        xyz.clear();
        for (int p = 0; p < resolution; ++p) {
            if (!next())
                return bad("series ends after " + std::to_string(p) + " of " + std::to_string(resolution) + " points");
            Words point(line);
            if (point.size() != columns)
                return bad("expected " + std::to_string(columns) + " values");
            for (size_t k = 0; k < columns; ++k) {
                double v = 0.0;
                // With 4 channels a line has 7 values: 0 to 3 are device fractions up to 1, 4 to 6
                // are XYZ up to 10.
                const bool isDevice = k < size_t(file->channels);
                if (!point.number(k, v) || !(isDevice ? validDevice(v) : validXyz(v)))
                    return bad("value '" + point[k] + "' is out of range");
                (isDevice ? device : xyz).push_back(v);
            }
        }
        // Copies both buffers, which is why they can be cleared and used again for the next
        // series.
        file->series.push_back({resolution, device, xyz});
    }
    // Ownership passes to the caller, who ends it with TCMS_ProcFileKill.
    return file.release();
}

// Looks for the encoded name with ".proc" in the colour settings folder. The result belongs to the
// caller.
TProcFile* TCMS_ProcDBGetProcFile(const char* name)
{
    const std::string folder = huecore::colourSettingsFolder();
    if (!name || !*name || folder.empty())
        return nullptr;
    const std::string stem = huecore::encodeName(name);
    if (stem.empty())
        return nullptr;
    const std::string path = folder + "/" + stem + ".proc";
    struct stat st
    {};
    // An absent file gives null without an error text; one that exists but cannot be loaded leaves
    // the loader's message.
    if (::stat(path.c_str(), &st) != 0)
        return nullptr;
    return TCMS_ProcFileLoad(path.c_str());
}

int TCMS_GetFilePath(const char* area, const char* name, const char* kind, char* path, int capacity, int)
{
    if (!path || capacity <= 0)
        return -1;
    // Set before the other checks, so each later failure leaves an empty path.
    path[0] = 0;
    // A name has to stay a single file name: a '/' would lead into another folder.
    if (!area || !name || !kind || std::strcmp(area, "cmn") != 0 || !*name || std::strchr(name, '/')
        || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return -1;
    // The kind picks the suffix and also names the subfolder: "meas" with name "a" gives
    // <folder>/meas/a.it8.
    const char* suffix = std::strcmp(kind, "meas") == 0 ? ".it8" : std::strcmp(kind, "proc") == 0 ? ".proc" : nullptr;
    if (!suffix)
        return -1;
    char folder[1024] = "";
    const int length = lognam("ZQ_COMMON_DATA", folder, sizeof folder);
    if (length <= 0 || length >= int(sizeof folder) - 1)
        return -1; // unset, or possibly cut short

    const std::string full = std::string(folder) + "/" + kind + "/" + name + suffix;
    // The terminating zero counts too: a path of 20 characters needs a capacity of 21. A longer
    // one is refused, not cut.
    if (full.size() + 1 > size_t(capacity))
        return -1;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return 0;
}
