// PDF and PostScript documents of page images. PDF: catalog (1) and page
// tree (2), then per page its page, content and image objects; the page
// tree and the cross-reference table are written at the end.
#include "dotsim/modules/qrnoutodl_cmyk/ImageDocument.h"

#include <zlib.h>

#include <cstdio>
#include <charconv>
#include <string>
#include <system_error>

namespace {

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

std::string number(double v) { return cNumber(v, std::chars_format::fixed, 4); }

} // namespace

ImageDocument::~ImageDocument()
{
    if (file_)
        discard();
}

bool ImageDocument::put(const std::string& text)
{
    if (!file_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        failed_ = true;
    return !failed_;
}

long ImageDocument::offset() { return file_ ? std::ftell(file_) : -1; }

int ImageDocument::newObject()
{
    offsets_.push_back(0);
    return int(offsets_.size());
}

bool ImageDocument::open(const std::string& path, bool pdf)
{
    path_ = path;
    pdf_ = pdf;
    failed_ = false;
    offsets_.clear();
    pages_.clear();
    pageCount_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return false;
    if (pdf_) {
        put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        newObject(); // catalog
        newObject(); // page tree, written last
        offsets_[0] = offset();
        put("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    } else {
        put("%!PS-Adobe-3.0\n%%Creator: dotsim\n%%Pages: (atend)\n%%EndComments\n");
    }
    return !failed_;
}

bool ImageDocument::beginPage(int width, int height, int inks, int bits, double ppi)
{
    if (!file_ || width <= 0 || height <= 0 || (inks != 1 && inks != 4) || (bits != 1 && bits != 8))
        return false;
    width_ = width;
    height_ = height;
    inks_ = inks;
    bits_ = bits;
    ppi_ = ppi > 0 ? ppi : 72;
    pixels_.clear();
    return true;
}

bool ImageDocument::addRow(const unsigned char* row, std::size_t bytes)
{
    pixels_.insert(pixels_.end(), row, row + bytes);
    return true;
}

bool ImageDocument::endPage()
{
    if (!file_)
        return false;
    const double w = width_ * 72.0 / ppi_, h = height_ * 72.0 / ppi_;
    const std::string space = inks_ == 4 ? "/DeviceCMYK" : "/DeviceGray";
    // Grey samples are ink: 0 is paper, which the grey space calls 1.
    const std::string decode = inks_ == 4 ? "[0 1 0 1 0 1 0 1]" : "[1 0]";
    ++pageCount_;
    if (!pdf_) {
        put("%%Page: " + std::to_string(pageCount_) + " " + std::to_string(pageCount_) + "\n");
        put("<< /PageSize [" + number(w) + " " + number(h) + "] >> setpagedevice\n");
        put(space + " setcolorspace\n" + number(w) + " " + number(h) + " scale\n");
        put("<< /ImageType 1 /Width " + std::to_string(width_) + " /Height " + std::to_string(height_)
            + " /BitsPerComponent " + std::to_string(bits_) + " /Decode " + decode + " /ImageMatrix ["
            + std::to_string(width_) + " 0 0 -" + std::to_string(height_) + " 0 " + std::to_string(height_)
            + "] /DataSource currentfile /ASCIIHexDecode filter >>\nimage\n");
        static const char hex[] = "0123456789ABCDEF";
        std::string line;
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            line += hex[pixels_[i] >> 4];
            line += hex[pixels_[i] & 15];
            if (line.size() >= 78) {
                put(line + "\n");
                line.clear();
            }
        }
        put(line + ">\nshowpage\n");
        return !failed_;
    }
    uLongf packed = compressBound(uLong(pixels_.size()));
    std::vector<unsigned char> deflated(packed);
    if (compress2(deflated.data(), &packed, pixels_.data(), uLong(pixels_.size()), 6) != Z_OK)
        return false;
    const int page = newObject(), content = newObject(), image = newObject();
    pages_.push_back(page);
    const std::string draw = "q " + number(w) + " 0 0 " + number(h) + " 0 0 cm /Im0 Do Q\n";
    offsets_[size_t(page - 1)] = offset();
    put(std::to_string(page) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(w) + " " + number(h)
        + "] /Resources << /XObject << /Im0 " + std::to_string(image) + " 0 R >> >> /Contents "
        + std::to_string(content) + " 0 R >>\nendobj\n");
    offsets_[size_t(content - 1)] = offset();
    put(std::to_string(content) + " 0 obj\n<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw
        + "endstream\nendobj\n");
    offsets_[size_t(image - 1)] = offset();
    put(std::to_string(image) + " 0 obj\n<< /Type /XObject /Subtype /Image /Width " + std::to_string(width_)
        + " /Height " + std::to_string(height_) + " /ColorSpace " + space + " /BitsPerComponent "
        + std::to_string(bits_) + " /Decode " + decode + " /Filter /FlateDecode /Length " + std::to_string(packed)
        + " >>\nstream\n");
    if (std::fwrite(deflated.data(), 1, packed, file_) != packed)
        failed_ = true;
    put("\nendstream\nendobj\n");
    pixels_.clear();
    return !failed_;
}

bool ImageDocument::close()
{
    if (!file_)
        return false;
    if (pdf_) {
        std::string kids;
        for (int p : pages_)
            kids += std::to_string(p) + " 0 R ";
        offsets_[1] = offset();
        put("2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n");
        const long xref = offset();
        put("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        for (long o : offsets_) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", o);
            put(entry);
        }
        put("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + std::to_string(xref) + "\n%%EOF\n");
    } else {
        put("%%Trailer\n%%Pages: " + std::to_string(pageCount_) + "\n%%EOF\n");
    }
    const bool ok = !failed_ && std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok)
        std::remove(path_.c_str());
    return ok;
}

void ImageDocument::discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
}
