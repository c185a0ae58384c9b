// A document of page images, written as PDF (one Flate-compressed image
// per page) or as PostScript (one hexadecimal image per page): contiguous
// samples of 1 or 8 bits, one ink as grey with 0 as paper, four as CMYK.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ImageDocument
{
public:
    ImageDocument() = default;
    ~ImageDocument();
    ImageDocument(const ImageDocument&) = delete;
    ImageDocument& operator=(const ImageDocument&) = delete;

    // pdf false: PostScript. false when the file cannot be made.
    bool open(const std::string& path, bool pdf);
    bool isOpen() const { return file_ != nullptr; }
    // A page of width x height pixels at ppi, inks 1 or 4, bits 1 or 8.
    bool beginPage(int width, int height, int inks, int bits, double ppi);
    // One row of packed samples (first pixel in the high bits).
    bool addRow(const unsigned char* row, std::size_t bytes);
    bool endPage();
    // Writes what ends the document; false when anything failed.
    bool close();
    // Closes without finishing and removes the file.
    void discard();

private:
    bool put(const std::string& text);
    long offset();
    int newObject();

    std::FILE* file_ = nullptr;
    std::string path_;
    bool pdf_ = true, failed_ = false;
    int width_ = 0, height_ = 0, inks_ = 0, bits_ = 0;
    double ppi_ = 72;
    std::vector<unsigned char> pixels_;
    std::vector<long> offsets_; // of objects 1.., 0 for one not yet written
    std::vector<int> pages_;
    int pageCount_ = 0;
};
