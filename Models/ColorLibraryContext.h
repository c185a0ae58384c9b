// The process-wide colour-library context: the started colour-management
// library every model passes on, the display link that draws Lab colours
// on the monitor, and the colour-difference formula of the program.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <mutex>

class ColorLibraryContext : boost::noncopyable
{
public:
    // Formula used until the colour settings set one: CIEDE2000.
    static constexpr int DefaultDeltaEFormula = 2;

    // The one context; made empty on first use. References stay valid
    // across destroyInstance, which empties the context again.
    static ColorLibraryContext& instance();
    // Closes the link, releases the library and resets the formula.
    static void destroyInstance();

    TCMSLibraryPtr library() const;
    void setLibrary(const TCMSLibraryPtr& library);
    // Takes ownership of link; the previous link is closed once no
    // conversion uses it any more.
    void setLabToRgbLink(TProcLink* link);
    bool hasLabToRgbLink() const;
    void setDeltaEFormula(int formula);
    int deltaEFormula() const;

    // count Lab colours to RGB (0..1 each) through the display link;
    // without a link the output stays as it was.
    void labToRgb(const double* lab, double* rgb, int count) const;
    // Colour difference by the context's formula or the given one; NaN when
    // the library cannot compute it.
    double deltaE(const double* first, const double* second) const;
    double deltaE(const double* first, const double* second, int formula) const;

    // The link's input bytes of one Lab colour (inverted; L over 110).
    static void encodeLab(const double lab[3], unsigned char bytes[3]);

private:
    ColorLibraryContext() = default;
    void reset();

    mutable std::mutex m_lock;
    TCMSLibraryPtr m_library;
    boost::shared_ptr<TProcLink> m_labToRgbLink;
    int m_deltaEFormula = DefaultDeltaEFormula;
};

// The library of the context: what every model passes to the library calls.
TCMSLibraryPtr colorLibrary();
