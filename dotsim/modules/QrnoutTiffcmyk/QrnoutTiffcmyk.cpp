// The TIFF output module: writes the rendered lines of a job as a TIFF file
// (contiguous samples, 1 or 8 bits): four inks as CMYK separations, one ink
// as a grey image where 0 is paper, other counts as a multi-ink image with
// the ink names; LZW when the job asks for it. With SPLITSEP set, one grey
// file per ink instead, named after the ink.
//
// Built a third time as the PDF/PostScript image module (QRNOUT_ODL): the
// pages go into a PDF or PostScript document (OFORMAT); a job that asks for
// a PDF password is refused, since the document cannot be encrypted.
//
// Built a second time as the spool module (QRNOUT_SPOOL): the finished file
// then goes to the queue of the printer PRINTERNAME (its share in the
// printer registry) and is removed, unless GDI_TO_FILE asks to keep it.
#include "dotsim/ColorConversion.h"
#include "dotsim/ParameterServices.h"
#include "dotsim/SeparationFiles.h"

#include "Imported/anydict/AnyDict.h"
#include "ZQTypes/zq_format.h"
#ifdef QRNOUT_SPOOL
#include "Imported/devprinter/DevPrinter.h"
#endif
#ifdef QRNOUT_ODL
#include "dotsim/modules/qrnoutodl_cmyk/ImageDocument.h"
#endif

#ifndef QRNOUT_ODL
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <tiffio.h>

#include <algorithm>
#include <deque>
#include <future>
#include <thread>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <strings.h>
#include <vector>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Job
{
    ParameterServices* services = nullptr;
    CStringKeyDict* settings = nullptr;
    std::string file, compression;
    double ppi = 0;
    int bps = 8;
    int width = 0, height = 0, row = 0;
    std::vector<std::string> inks;
    std::vector<std::vector<unsigned char>> planes;
    std::vector<ScanLine> lines;
    std::vector<unsigned char> packed;
#ifndef QRNOUT_ODL
    std::vector<TIFF*> tiffs;       // one, or one per ink when split
    std::vector<std::string> files; // their names
    // LZW pages go strip by strip: each file's rows of its current strip,
    // and the strips being encoded, oldest first, with their file.
    bool strips = false;
    uint32_t rowsPerStrip = 0;
    std::vector<std::vector<unsigned char>> stripRows;
    struct Encoding
    {
        size_t file;
        uint32_t strip;
        std::future<std::vector<unsigned char>> bytes;
    };
    std::deque<Encoding> encoding;
    size_t encoders = 1;
    bool split = false; // one file per ink (SPLITSEP)
    int outputJobs = 0; // output jobs started since the open
#endif
    std::string printer, host; // the spool build's queue, read at the job's start
    bool keepFile = false;
    int (*message)(int, int, const char*, const char*, ...) ZQ_PRINTF_FORMAT(4, 5) = nullptr;
};

Job gJob;

std::string parameter(const char* name)
{
    char value[1024] = "";
    if (!gJob.services || !gJob.services->getStringParameterN(name, value, sizeof value))
        return {};
    return value;
}

#if defined(QRNOUT_SPOOL)
constexpr const char* kModule = "Qrnoutgdi";
#elif defined(QRNOUT_ODL)
constexpr const char* kModule = "qrnoutodl_cmyk";
#else
constexpr const char* kModule = "QrnoutTiffcmyk";
#endif

// Types of the host's message function: 2 a warning, 3 information.
void say(const char* text, unsigned type = 2)
{
    if (gJob.services && gJob.services->postMessage)
        gJob.services->postMessage(type, "%s: %s\n", kModule, text);
}

// The bits of a one-bit line hold the first pixel in bit 0; TIFF wants it
// in the high bit.
int bitAt(const unsigned char* line, int x) { return (line[x >> 3] >> (x & 7)) & 1; }

// One-bit lines of one or four inks a byte at a time: a line byte holds
// 8 pixels, first in bit 0; one ink is that byte reversed, four inks make
// 4 row bytes of nibbles, the first ink in a nibble's high bit.
struct PackTables
{
    unsigned char reversed[256];
    uint32_t nibbles[256]; // row bytes in memory order, first ink's bits
    PackTables()
    {
        for (int b = 0; b < 256; ++b) {
            reversed[b] = 0;
            unsigned char bytes[4] = {0, 0, 0, 0};
            for (int j = 0; j < 8; ++j)
                if (b >> j & 1) {
                    reversed[b] |= (unsigned char)(0x80 >> j);
                    bytes[j / 2] |= (unsigned char)(j % 2 ? 0x08 : 0x80);
                }
            std::memcpy(&nibbles[b], bytes, 4);
        }
    }
};
const PackTables kPack;

// The whole line bytes of a one-bit row of one or four inks; the pixels
// past them are left to the pixel loop. The first pixel not packed.
int packBitBytes(const ScanLine* lines, size_t first, size_t count)
{
    if (gJob.bps != 1 || (count != 1 && count != 4))
        return 0;
    const int whole = gJob.width / 8;
    unsigned char* row = gJob.packed.data();
    for (size_t k = 0; k < count; ++k) {
        const ScanLine& l = lines[first + k];
        if (!l.inked || !l.data)
            continue;
        if (count == 1) {
            for (int i = 0; i < whole; ++i)
                row[i] = kPack.reversed[l.data[i]];
            continue;
        }
        // Within each row byte the first ink's bits are 7 and 3: the k-th
        // ink's sit k below, in the same byte.
        for (int i = 0; i < whole; ++i) {
            if (!l.data[i])
                continue;
            uint32_t v;
            std::memcpy(&v, row + size_t(i) * 4, 4);
            v |= kPack.nibbles[l.data[i]] >> k;
            std::memcpy(row + size_t(i) * 4, &v, 4);
        }
    }
    return whole * 8;
}

// Samples of count inks from the first, interleaved pixel by pixel into the
// packed row.
void packRow(const ScanLine* lines, size_t first, size_t count)
{
    std::fill(gJob.packed.begin(), gJob.packed.end(), 0);
    for (int x = packBitBytes(lines, first, count); x < gJob.width; ++x)
        for (size_t k = 0; k < count; ++k) {
            const ScanLine& l = lines[first + k];
            if (gJob.bps == 8) {
                gJob.packed[size_t(x) * count + k] = l.inked && l.data ? l.data[x] : 0;
            } else if (l.inked && l.data && bitAt(l.data, x)) {
                const size_t bit = size_t(x) * count + k;
                gJob.packed[bit >> 3] |= (unsigned char)(0x80 >> (bit & 7));
            }
        }
}

#ifdef QRNOUT_ODL
ImageDocument gDocument;
bool gPdf = true;

bool sinkOpen() { return gDocument.isOpen(); }

// The document is made with the first page; later pages follow in it.
bool startImage()
{
    if (!gDocument.isOpen() && !gDocument.open(gJob.file, gPdf)) {
        say("cannot create the output file");
        return false;
    }
    if (!gDocument.beginPage(gJob.width, gJob.height, int(gJob.inks.size()), gJob.bps, gJob.ppi)) {
        say("one or four inks of 1 or 8 bits only");
        return false;
    }
    return true;
}

bool writeRow(const ScanLine* lines)
{
    packRow(lines, 0, gJob.inks.size());
    return gDocument.addRow(gJob.packed.data(), gJob.packed.size());
}
bool finishPage() { return gDocument.endPage(); }
bool finishFile() { return gDocument.close(); }
void dropFile() { gDocument.discard(); }
#else
bool sinkOpen() { return !gJob.tiffs.empty(); }

void dropEncodings();

void closeFiles(bool remove)
{
    dropEncodings();
    for (TIFF* t : gJob.tiffs)
        TIFFClose(t);
    gJob.tiffs.clear();
    if (remove)
        for (const std::string& f : gJob.files)
            std::remove(f.c_str());
    gJob.files.clear();
}

// The files are made with the first page: the job's file, or one per ink.
// A separation file never replaces one that is there: it lies beside the
// proofs in the destination, where an earlier job's could have that name.
// Later output jobs of one open (a job whose pages are split) write under
// the name with their number, "<name>_2_<ink>".
bool openFiles()
{
    std::string file = gJob.file;
    if (gJob.split && gJob.outputJobs > 1) {
        const size_t slash = file.rfind('/'), dot = file.rfind('.');
        const size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : file.size();
        file.insert(at, "_" + std::to_string(gJob.outputJobs));
    }
    const std::vector<std::string> names =
        gJob.split ? dotsim::separationFileNames(file, gJob.inks) : std::vector<std::string>{file};
    for (const std::string& name : names) {
        struct stat st;
        if (gJob.split && ::lstat(name.c_str(), &st) == 0) {
            say(("the separation file " + name + " is there already; it is not replaced").c_str());
            closeFiles(true);
            return false;
        }
        TIFF* t = TIFFOpen(name.c_str(), "w");
        if (!t) {
            say(("cannot create the output file " + name).c_str());
            closeFiles(true);
            return false;
        }
        gJob.tiffs.push_back(t);
        gJob.files.push_back(name);
    }
    return true;
}

// Later pages of the job are further images in the same files.
bool startImage()
{
    if (gJob.tiffs.empty() && !openFiles())
        return false;
    if (gJob.split && gJob.tiffs.size() != gJob.inks.size()) {
        say("a page of a separated job has another number of inks than the first page");
        return false;
    }
    const int n = gJob.split ? 1 : int(gJob.inks.size());
    const bool lzw = strcasecmp(gJob.compression.c_str(), "LZW") == 0;
    gJob.rowsPerStrip = gJob.bps == 1 ? 64 : 16;
    gJob.strips = lzw && gJob.encoders > 1;
    gJob.stripRows.assign(gJob.strips ? gJob.tiffs.size() : 0, {});
    for (TIFF* t : gJob.tiffs) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(gJob.width));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(gJob.height));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(gJob.bps));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(n));
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, gJob.rowsPerStrip);
        TIFFSetField(t, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, float(gJob.ppi));
        TIFFSetField(t, TIFFTAG_YRESOLUTION, float(gJob.ppi));
        if (n == 1) {
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        } else {
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
            if (n == 4) {
                TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
            } else {
                std::string names;
                for (const std::string& ink : gJob.inks)
                    names.append(ink).push_back('\0');
                TIFFSetField(t, TIFFTAG_INKSET, INKSET_MULTIINK);
                TIFFSetField(t, TIFFTAG_NUMBEROFINKS, uint16_t(n));
                TIFFSetField(t, TIFFTAG_INKNAMES, int(names.size()), names.data());
            }
        }
    }
    return true;
}

// ---- LZW strips encoded on several threads
//
// LZW codes each strip on its own, so strips can be encoded at the same
// time: each goes through libtiff's own encoder in a TIFF in memory with the
// file's tags, and its bytes go into the file in strip order. The file is
// the one line-by-line writing makes, byte for byte.

// A TIFF in memory, written only.
struct MemoryFile
{
    std::vector<unsigned char> bytes;
    toff_t at = 0;
};

tsize_t memoryRead(thandle_t, tdata_t, tsize_t) { return 0; }
tsize_t memoryWrite(thandle_t h, tdata_t data, tsize_t n)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (f->bytes.size() < f->at + toff_t(n))
        f->bytes.resize(size_t(f->at) + size_t(n));
    std::memcpy(f->bytes.data() + f->at, data, size_t(n));
    f->at += toff_t(n);
    return n;
}
toff_t memorySeek(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    f->at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : f->bytes.size() + offset;
    return f->at;
}
int memoryClose(thandle_t) { return 0; }
toff_t memorySize(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
int memoryMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void memoryUnmap(thandle_t, tdata_t, toff_t) {}

constexpr tmsize_t kEncodeBuffer = 64 * 1024;

// The encoded bytes of one strip of rows rows; empty when libtiff fails.
std::vector<unsigned char> encodeStrip(std::vector<unsigned char> data, uint32_t rows, uint32_t width, uint16_t bits,
                                       uint16_t samples)
{
    MemoryFile file;
    TIFF* m = TIFFClientOpen("strip", "w", &file, memoryRead, memoryWrite, memorySeek, memoryClose, memorySize,
                             memoryMap, memoryUnmap);
    if (!m)
        return {};
    TIFFSetField(m, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(m, TIFFTAG_IMAGELENGTH, rows);
    TIFFSetField(m, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(m, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(m, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(m, TIFFTAG_ROWSPERSTRIP, rows);
    TIFFSetField(m, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(m, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_SEPARATED);
    // The encoder's output goes to the memory file as it fills a small
    // buffer (the bytes are the same for any buffer size): a strip's raw
    // rows and its code are all that a strip being encoded holds.
    file.bytes.reserve(data.size() / 2 + 64);
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    bool ok = TIFFWriteBufferSetup(m, nullptr, kEncodeBuffer) == 1
              && TIFFWriteEncodedStrip(m, 0, data.data(), tmsize_t(data.size())) >= 0;
    std::vector<unsigned char>().swap(data);
    uint64_t offset = 0, count = 0;
    ok = ok && TIFFGetField(m, TIFFTAG_STRIPOFFSETS, &offsets) && TIFFGetField(m, TIFFTAG_STRIPBYTECOUNTS, &counts)
         && offsets && counts && offsets[0] + counts[0] <= file.bytes.size();
    if (ok) {
        offset = offsets[0];
        count = counts[0];
    }
    TIFFClose(m);
    if (!ok)
        return {};
    // The strip's code in place of the whole memory file, without a copy
    // of it beside.
    file.bytes.erase(file.bytes.begin() + std::ptrdiff_t(offset + count), file.bytes.end());
    file.bytes.erase(file.bytes.begin(), file.bytes.begin() + std::ptrdiff_t(offset));
    return std::move(file.bytes);
}

// The bytes of a row of one file: all the inks, or one when split.
size_t rowBytes()
{
    const size_t samples = gJob.split ? 1 : gJob.inks.size();
    return (size_t(gJob.width) * samples * size_t(gJob.bps) + 7) / 8;
}

// Writes the oldest strip being encoded into its file once it is done.
bool writeOldestStrip()
{
    Job::Encoding e = std::move(gJob.encoding.front());
    gJob.encoding.pop_front();
    const std::vector<unsigned char> bytes = e.bytes.get();
    return !bytes.empty()
           && TIFFWriteRawStrip(gJob.tiffs[e.file], e.strip, const_cast<unsigned char*>(bytes.data()),
                                tmsize_t(bytes.size()))
                  == tmsize_t(bytes.size());
}

// The strips still being encoded of a page given up.
void dropEncodings()
{
    for (Job::Encoding& e : gJob.encoding)
        e.bytes.wait();
    gJob.encoding.clear();
    gJob.stripRows.clear();
}

// Starts the encoding of the file's rows gathered so far as its strip.
bool encodeGathered(size_t file, uint32_t lastRow)
{
    std::vector<unsigned char>& rows = gJob.stripRows[file];
    if (rows.empty())
        return true;
    const uint32_t strip = lastRow / gJob.rowsPerStrip;
    const uint32_t count = uint32_t(rows.size() / rowBytes());
    const uint16_t samples = uint16_t(gJob.split ? 1 : gJob.inks.size());
    gJob.encoding.push_back(Job::Encoding{file, strip,
                                          std::async(std::launch::async, encodeStrip, std::move(rows), count,
                                                     uint32_t(gJob.width), uint16_t(gJob.bps), samples)});
    rows.clear();
    // Strips are written in order as they finish; a few encode at a time.
    while (!gJob.encoding.empty()
           && (gJob.encoding.size() > 2 * gJob.encoders
               || gJob.encoding.front().bytes.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        if (!writeOldestStrip())
            return false;
    return true;
}

bool putRow(size_t file)
{
    if (!gJob.strips)
        return TIFFWriteScanline(gJob.tiffs[file], gJob.packed.data(), uint32_t(gJob.row), 0) >= 0;
    std::vector<unsigned char>& rows = gJob.stripRows[file];
    if (rows.empty())
        rows.reserve(rowBytes() * gJob.rowsPerStrip);
    rows.insert(rows.end(), gJob.packed.begin(), gJob.packed.begin() + std::ptrdiff_t(rowBytes()));
    const bool full = (uint32_t(gJob.row) + 1) % gJob.rowsPerStrip == 0 || gJob.row + 1 == gJob.height;
    return !full || encodeGathered(file, uint32_t(gJob.row));
}

bool writeRow(const ScanLine* lines)
{
    if (!gJob.split) {
        packRow(lines, 0, gJob.inks.size());
        return putRow(0);
    }
    for (size_t p = 0; p < gJob.tiffs.size(); ++p) {
        packRow(lines, p, 1);
        if (!putRow(p))
            return false;
    }
    return true;
}

bool finishPage()
{
    while (!gJob.encoding.empty())
        if (!writeOldestStrip()) {
            dropEncodings();
            return false;
        }
    for (TIFF* t : gJob.tiffs)
        if (TIFFWriteDirectory(t) != 1)
            return false;
    return true;
}

bool finishFile()
{
    closeFiles(false);
    return true;
}
void dropFile() { closeFiles(true); }
#endif

bool gIncomplete = false;

bool endImage()
{
    if (!sinkOpen())
        return true;
    if (gJob.row != gJob.height) {
        gIncomplete = true;
        say("the page ended before all its lines came");
        return false;
    }
    return finishPage();
}

#ifdef QRNOUT_SPOOL
// Hands the finished file to the printer's queue and says where it went.
bool spool()
{
    if (gJob.keepFile)
        return true;
    const std::string& printer = gJob.printer;
    PRNTR_INFO info{};
    if (printer.empty() || !Prntr_GetPrinterInfo(printer.c_str(), &info) || !info.shareName[0]) {
        say(("the printer '" + printer + "' is unknown or not shared").c_str());
        std::remove(gJob.file.c_str());
        return false;
    }
    const std::string server = info.serverName[0] ? info.serverName : "\\\\" + gJob.host;
    const std::string queue = server + "\\" + info.shareName;
    const bool ok = Prntr_PrintFile(gJob.file.c_str(), queue.c_str(), "Tessalin") != 0;
    say(((ok ? "spooled to printer queue " : "cannot spool to printer queue ") + queue).c_str(), ok ? 3 : 2);
    std::remove(gJob.file.c_str());
    return ok;
}
#endif

bool closeFile()
{
    if (!sinkOpen())
        return !gIncomplete;
    if (gIncomplete) {
        // Half an image is no proof: nothing is left for the delivery.
        dropFile();
        return false;
    }
    if (!finishFile())
        return false;
#ifdef QRNOUT_SPOOL
    return spool();
#else
    return true;
#endif
}

} // namespace

MODULE_EXPORT int qrnout_open(ParameterServices* services, int* a, int* b, CDictContainer** settings,
                              CDictContainerFactory* factory)
{
    gJob = Job{};
    gIncomplete = false;
    gJob.services = services;
#ifndef QRNOUT_ODL
    // As many strip encoders as the renderer has threads, at most eight; one
    // writes line by line.
    char asked[32] = "";
    const int threads = lognam("ZQ_TESSALIN_RENDER_THREADS", asked, sizeof asked) > 0 ? std::atoi(asked) : 0;
    gJob.encoders = std::clamp<size_t>(threads > 0 ? size_t(threads) : std::thread::hardware_concurrency(), 1, 8);
#endif
    if (a)
        *a = 0;
    if (b)
        *b = 0;
    if (!settings || !factory)
        return 1;
    CDictContainer* c = factory->create("jobsettings");
    gJob.settings = c->dict();
    *settings = c;
    return 0;
}

MODULE_EXPORT int qrnout_close()
{
    if (sinkOpen())
        gIncomplete = gIncomplete || gJob.row != gJob.height;
    closeFile();
    gJob = Job{};
    return 0;
}

MODULE_EXPORT int qrnout_jobsettings() { return 0; }

MODULE_EXPORT int qrnout_startjob(CDictContainer* c)
{
    // The file's names are read while the renderer has them defined.
    const std::string folder = parameter("OUTDIR"), name = parameter("OUTPUT");
    if (name.empty() || name.find('/') != std::string::npos) {
        say("no output file name");
        return 1;
    }
    gJob.file = folder.empty() ? name : folder + "/" + name;
    gJob.compression = parameter("OCOMPRESS");
    gJob.printer = parameter("PRINTERNAME");
    gJob.host = parameter("COMPUTERNAME");
    gJob.keepFile = parameter("GDI_TO_FILE") == "1";
#if !defined(QRNOUT_ODL) && !defined(QRNOUT_SPOOL)
    // The spool build hands one file to the printer, so it never splits.
    gJob.split = parameter("SPLITSEP") == "1";
    ++gJob.outputJobs;
#endif
#ifdef QRNOUT_ODL
    gPdf = strcasecmp(parameter("OFORMAT").c_str(), "ps") != 0;
    if (gPdf && (!parameter("PDF_OPEN_PASSWD").empty() || !parameter("PDF_PERM_PASSWD").empty())) {
        say("the job asks for a PDF password, which this module cannot set: the job is refused", 1);
        return 1;
    }
#endif
    const CStringKeyDict& info = *c->dict();
    gJob.ppi = info.at("ppi").real();
    gJob.bps = int(info.at("bps").integer());
    if (gJob.bps != 1 && gJob.bps != 8) {
        say("only 1 or 8 bits per sample");
        return 1;
    }
    return 0;
}

MODULE_EXPORT int qrnout_endjob() { return closeFile() ? 0 : 1; }

MODULE_EXPORT int qrnout_startpage(CDictContainer* c)
{
    const CStringKeyDict& info = *c->dict();
    gJob.height = int(info.at("height").integer());
    gJob.width = int(info.at("width").integer());
    if (gJob.width <= 0 || gJob.height <= 0 || gJob.width > (1 << 20) || gJob.height > (1 << 24)) {
        say("page size out of range");
        return 1;
    }
    gJob.row = 0;
    return 0;
}

MODULE_EXPORT int qrnout_endpage() { return endImage() ? 0 : 1; }

MODULE_EXPORT int qrnout_startseparations(CDictContainer* c)
{
    gJob.inks.clear();
    for (const CUnivType& separation : c->dict()->at("separations").list()) {
        const CUnivType& info = separation.dict().at("colorinfo").list().at(0);
        gJob.inks.push_back(info.dict().at("inkname").text());
    }
    const size_t n = gJob.inks.size();
    if (n == 0 || n > 16) {
        say("between 1 and 16 inks");
        return 1;
    }
    const size_t bytes = gJob.bps == 1 ? (size_t(gJob.width) + 7) / 8 : size_t(gJob.width);
    gJob.planes.assign(n, std::vector<unsigned char>(bytes, 0));
    gJob.lines.assign(n, ScanLine{nullptr, 0});
    for (size_t p = 0; p < n; ++p)
        gJob.lines[p].data = gJob.planes[p].data();
    gJob.packed.assign((size_t(gJob.width) * n * size_t(gJob.bps) + 7) / 8, 0);
    return startImage() ? 0 : 1;
}

MODULE_EXPORT int qrnout_endseparations() { return 0; }

MODULE_EXPORT int qrnout_newscan(ScanLine** lines)
{
    if (!lines || gJob.lines.empty())
        return 1;
    *lines = gJob.lines.data();
    return 0;
}

MODULE_EXPORT int qrnout_putscan(ScanLine* lines)
{
    if (!sinkOpen() || !lines || gJob.row >= gJob.height)
        return 1;
    if (!writeRow(lines)) {
        say("cannot write a line");
        return 1;
    }
    ++gJob.row;
    return 0;
}

MODULE_EXPORT int qrnout_get_param(const char* name, void* value)
{
    if (name && std::strcmp(name, "version") == 0 && value) {
        std::snprintf(static_cast<char*>(value), 256, "%s 1.0", kModule);
        return 1;
    }
    return 0;
}
