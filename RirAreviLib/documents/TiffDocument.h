#pragma once
// Raster back-end of a chart page: collects the page as graphic objects and
// writes it as one TIFF file, row by row, through the raster page library's
// table. It can also render the same objects into a caller's preview buffer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"
#include "RirAreviLib/core/ColorWriters.h"
#include "RirAreviLib/documents/GraphicObject.h"

class PageLibrary;
struct DbgInterface;

// The part of a raster page that does not depend on the colour writer: the
// file, the page's object list and the row walk that paints it. It is
// compiled once; a writer's page adds only how its colours become pixel bytes.
class TiffPage
{
public:
    virtual ~TiffPage();
    TiffPage(const TiffPage&) = delete;
    TiffPage& operator=(const TiffPage&) = delete;

    void openTiff();
    // Only tag 270 (ImageDescription, one text) is passed on; without an open
    // file or a table nothing happens and -1 is returned.
    int setTiffTag(int tag, ...);

    // Paints n pixels of row from column c0 with the channels() bytes of px;
    // nothing when they do not fit.
    void fillSpanBytes(uint8_t* row, uint32_t c0, int64_t n, const uint8_t* px) const;

    const std::vector<GraphicShape*>& graphics() const { return graphics_; }
    bool isOpen() const { return file_ != nullptr; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    int32_t channels() const { return channels_; }

protected:
    TiffPage(int32_t channels, const std::string& fileName, uint32_t width, uint32_t height, int32_t photometricHint);

    // Takes ownership.
    void append(GraphicShape* object);
    // Paints every row (edge marks in black, paper in white, then the
    // objects) and writes it to the open file, which is closed at the end.
    void writeRows(int32_t instrumentId, const uint8_t* black, const uint8_t* white);
    // The pixel bytes of an object's colour (channels() of them, at most 8).
    virtual void colourBytes(const GraphicShape& object, uint8_t* px) const = 0;

    std::vector<GraphicShape*> graphics_;

private:
    // Closes the open file; false when the close reports that the file was
    // not completely written.
    bool closeFile();
    // Closes the open file and removes it: a page that failed is no page.
    void discardFile();

    int32_t channels_;
    std::string fileName_;
    uint32_t width_, height_;
    std::unique_ptr<PageLibrary> library_;
    const DbgInterface* table_ = nullptr;
    void* file_ = nullptr;
    int32_t photometricHint_;
};

template <class W>
class TiffDocument : public TiffPage
{
public:
    using Color = typename W::Color;

    TiffDocument(int32_t channels, const std::string& fileName, uint32_t width, uint32_t height,
                 int32_t photometricHint);
    ~TiffDocument() override;

    // Shapes of zero size are not added: they cover no pixel.
    void addRect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void addCircle(const ChartPoint& centre, uint32_t radius, const Color& colour);
    void addNumber(const ChartPoint& origin, uint32_t height, uint32_t value, const Color& colour);
    void addPolygon(const std::vector<ChartPoint>& points, const Color& colour);
    void addDiamond(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour);
    void addArrow(const ChartPoint& tip, uint32_t headWidth, uint32_t length, uint32_t angle, const Color& colour);
    // Appends an object built by the caller (a composite, say); takes ownership.
    void addObject(GraphicObject<W>* object) { append(object); }

    void writeTiff(int32_t instrumentId);
    void renderPreview(Color* buffer) const;

    // Paints n pixels of row from column c0; nothing when they do not fit.
    void fillSpan(uint8_t* row, uint32_t c0, int64_t n, const Color& colour) const;

private:
    void colourBytes(const GraphicShape& object, uint8_t* px) const override;
};

#define RIRAREVI_EXTERN_TIFFDOC(W) extern template class TiffDocument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_EXTERN_TIFFDOC)
#undef RIRAREVI_EXTERN_TIFFDOC
