// JPEG previews through libjpeg.
#include "Peers/ProofServer/PreviewWriter.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <jpeglib.h>
#include <vector>

namespace proofsim {

bool writePreviewJpeg(const std::filesystem::path& file, int width, int height, int page,
                      const std::filesystem::path& temporaries)
{
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_mem_dest(&cinfo, &encoded, &encodedSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Four ink bars on paper, shifted per page.
            int bar = ((x + page * 7) * 4 / width) % 4;
            bool ink = y > height / 4 && y < height * 3 / 4;
            static const JSAMPLE colours[4][3] = {{0, 160, 224}, {224, 0, 128}, {255, 230, 0}, {30, 30, 30}};
            for (int c = 0; c < 3; ++c)
                row[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] = ink ? colours[bar][c] : 245;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string error;
    bool ok = companel::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(encoded), encodedSize),
                                            error, temporaries);
    std::free(encoded);
    return ok;
}

} // namespace proofsim
