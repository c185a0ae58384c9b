// Image acquisition on libtiff: scan lines read in order, contiguous
// samples split into planes, separate planes read per sample; 16-bit
// samples are delivered as their high byte.
#include "Imported/intake/Intake.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/streambase/ImageProxy.h"

#include <mutex>
#include <tiffio.h>

#include <cstring>
#include <unistd.h>

namespace {
void quiet(const char*, const char*, va_list) {}
// Lines wider than this are refused before anything is allocated.
constexpr long long kMaxLineBytes = 64ll << 20;
} // namespace

// What one successful Open holds. The header only declares this type, which keeps libtiff out of
// it. Because the destructor closes the TIFF, each early return in Open after the file is opened
// also releases its descriptor.
struct ITK_TProducer::File
{
    TIFF* tif = nullptr;
    uint16_t bits = 8, spp = 1, planar = PLANARCONFIG_CONTIG;
    // One line as libtiff delivers it: the samples of all planes interleaved, or a single plane's
    // row when planes are stored separately.
    std::vector<unsigned char> scan;
    ~File()
    {
        if (tif)
            TIFFClose(tif);
    }
};

// The pointer leads into a buffer that NextBuffer overwrites in place and Open replaces, so copy a
// line that must outlive the next call.
const unsigned char* ITK_TBufferList::Plane(int index) const
{
    return index >= 0 && index < int(planes_.size()) ? planes_[size_t(index)].data() : nullptr;
}

ITK_TProducer::ITK_TProducer(const SBS_TImageTicket& ticket) : path_(ticket.path)
{
    info_.width = ticket.width;
    info_.height = ticket.height;
    info_.extentX = ticket.extentX;
    info_.extentY = ticket.extentY;
    info_.unit = ticket.unit;
    for (int p = 0; p < ticket.planes; ++p) {
        ITK_TPlaneInfo plane;
        // 16-bit samples leave NextBuffer as one byte each, so such planes are announced with 8
        // bits.
        plane.bitsPerPlane = ticket.bitsPerSample > 8 ? 8 : ticket.bitsPerSample;
        // libtiff hands out one-bit lines with the first pixel in the most
        // significant bit, whatever the file's fill order.
        plane.bitOrder = 1;
        plane.hasInkInfo = ticket.hasInkInfo;
        plane.inkInfo = ITK_TInkInfo{ticket.dot0, ticket.dot100};
        info_.planes.push_back(plane);
    }
}

// Defined here because unique_ptr needs the complete File to delete it.
ITK_TProducer::~ITK_TProducer() = default;

ITK_TProducerFlags ITK_TProducer::Flags() const { return flags_; }

int ITK_TProducerInit(ITK_TProducer* producer, const ITK_TProducerFlags& flags)
{
    if (!producer)
        return -1;
    producer->SetFlags(flags);
    return 0;
}

// Everything is prepared on a local File that moves into file_ as the last step. After a failure
// file_ stays null, and NextBuffer returns false at once.
int ITK_TProducer::Open()
{
    file_.reset();
    failed_ = false;
    auto file = std::make_unique<File>();
    // Opened once, as a regular file: the TIFF library would wait on a pipe,
    // and it reads what was looked at (TIFFClose closes the descriptor).
    std::string why;
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    const int fd = WideFile::OpenRegularFile(path_, WideFile::kAnyFileSize, opened, why);
    if (fd < 0)
        return -1;
    // libtiff's handlers are process-wide, so they are silenced for the opening only and put back
    // before either outcome returns.
    TIFFErrorHandler oldError = TIFFSetErrorHandler(quiet), oldWarning = TIFFSetWarningHandler(quiet);
    // The "m" turns off memory mapping, so strips are read into a buffer.
    file->tif = TIFFFdOpen(fd, path_.c_str(), "rm");
    if (!file->tif)
        ::close(fd);
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    if (!file->tif)
        return -1;
    TIFFGetFieldDefaulted(file->tif, TIFFTAG_BITSPERSAMPLE, &file->bits);
    TIFFGetFieldDefaulted(file->tif, TIFFTAG_SAMPLESPERPIXEL, &file->spp);
    TIFFGetFieldDefaulted(file->tif, TIFFTAG_PLANARCONFIG, &file->planar);
    data_.lineByLine = !TIFFIsTiled(file->tif);
    // Interleaved one-bit samples are refused because NextBuffer copies one-bit lines as whole
    // bytes and cannot pick single bits out of them.
    if (!data_.lineByLine || (file->bits != 1 && file->bits != 8 && file->bits != 16)
        || (file->bits == 1 && file->spp != 1 && file->planar == PLANARCONFIG_CONTIG))
        return -1;
    firstPlane_ = 0;
    planeCount_ = file->spp;
    if (dictionary_.contains("PlaneSelection")) {
        const CUnivType& v = dictionary_.at("PlaneSelection");
        // A value that is no integer becomes -1 and is refused, rather than taken for plane 0.
        const long long plane = v.kind() == CUnivType::Integer ? v.integer() : -1;
        if (plane < 0 || plane >= file->spp)
            return -1;
        firstPlane_ = int(plane);
        planeCount_ = 1;
        info_.planes = {info_.planes.empty() ? ITK_TPlaneInfo{} : info_.planes[size_t(plane)]};
    }
    // One-bit lines are packed and rounded up to whole bytes: 13 pixels take (13 + 7) / 8 = 2.
    const long long outBytes = file->bits == 1 ? (info_.width + 7LL) / 8 : info_.width;
    const long long scanBytes = TIFFScanlineSize64(file->tif);
    if (outBytes <= 0 || outBytes > kMaxLineBytes || scanBytes <= 0 || scanBytes > kMaxLineBytes)
        return -1;
    file->scan.assign(size_t(scanBytes), 0);
    // -1 stands before the first line, so the first NextBuffer reads row 0.
    buffers_.line_ = -1;
    buffers_.bytes_ = int(outBytes);
    buffers_.planes_.assign(size_t(planeCount_), std::vector<unsigned char>(size_t(outBytes), 0));
    file_ = std::move(file);
    return 0;
}

bool ITK_TProducer::NextBuffer()
{
    if (!file_ || buffers_.line_ + 1 >= info_.height)
        return false;
    const uint32_t row = uint32_t(buffers_.line_ + 1);
    File& f = *file_;
    const size_t width = size_t(info_.width);
    for (int p = 0; p < planeCount_; ++p) {
        const int sample = firstPlane_ + p;
        std::vector<unsigned char>& out = buffers_.planes_[size_t(p)];
        const bool separate = f.planar == PLANARCONFIG_SEPARATE && f.spp > 1;
        // An interleaved row holds every sample, so it is read once, for the first plane, and the
        // later planes are picked from the same scan buffer. Separate planes need a read each.
        if ((separate || p == 0) && TIFFReadScanline(f.tif, f.scan.data(), row, uint16_t(separate ? sample : 0)) < 0) {
            failed_ = true;
            return false;
        }
        if (f.bits == 1) {
            std::memcpy(out.data(), f.scan.data(), out.size());
        } else {
            const size_t stride = separate ? 1 : f.spp, first = separate ? 0 : size_t(sample);
            for (size_t x = 0; x < width; ++x) {
                // With three interleaved samples, sample 2 of pixel 4 is at 4 * 3 + 2 = 14.
                const size_t i = x * stride + first;
                // libtiff delivers 16-bit samples in the machine's own byte order, so the shift
                // gives the high byte for files of either order: 0x12FF becomes 0x12.
                out[x] = f.bits == 16 ? (unsigned char)(reinterpret_cast<const uint16_t*>(f.scan.data())[i] >> 8)
                                      : f.scan[i];
            }
        }
    }
    // Moves on only when all planes are filled, so after a read error Line() still names the last
    // complete line.
    buffers_.line_ = int(row);
    return true;
}

ITK_TProducer* ITK_TFactory::Create(const SBS_TImageProxy& proxy)
{
    const SBS_TImageTicket* ticket = proxy.GetTicket(0);
    return ticket ? new ITK_TProducer(*ticket) : nullptr;
}

namespace {
std::mutex gInitLock;
int gInitializations = 0;
} // namespace

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_intake__()
{
    std::lock_guard<std::mutex> lock(gInitLock);
    if (gInitializations > 0)
        return true;
    // Without a version string nothing is counted, so a later call checks again.
    const char* version = TIFFGetVersion();
    if (!version || !*version)
        return false;
    ++gInitializations;
    return true;
}

int ITK_InitializationCount()
{
    std::lock_guard<std::mutex> lock(gInitLock);
    return gInitializations;
}
