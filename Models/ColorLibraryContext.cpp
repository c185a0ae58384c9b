/*
 * Keeps the colour library, the display link and the delta E formula in one process-wide object,
 * with one mutex guarding all three. Readers copy what they need under the lock and do the slow
 * library work after letting it go, so a conversion does not hold up a setter. Setters swap the
 * old object out and let it go once the lock is free. Lab colours reach the link as inverted
 * bytes, and its output is turned back into fractions.
 */
#include "Models/ColorLibraryContext.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/ColourStrategies.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

ColorLibraryContext& ColorLibraryContext::instance()
{
    // A function-local static is made once even when threads race for it.
    static ColorLibraryContext context;
    return context;
}

void ColorLibraryContext::destroyInstance() { instance().reset(); }

void ColorLibraryContext::reset()
{
    // These locals outlive the guard's block, so whatever their destructors close is closed after
    // the lock is released.
    boost::shared_ptr<TProcLink> link;
    TCMSLibraryPtr library;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        link.swap(m_labToRgbLink);
        library.swap(m_library);
        m_deltaEFormula = DefaultDeltaEFormula;
    }
}

TCMSLibraryPtr ColorLibraryContext::library() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_library;
}

void ColorLibraryContext::setLibrary(const TCMSLibraryPtr& library)
{
    // Declared before the guard and so destroyed after it: the old library is let go once the
    // mutex is free.
    TCMSLibraryPtr previous;
    std::lock_guard<std::mutex> guard(m_lock);
    previous.swap(m_library);
    m_library = library;
}

void ColorLibraryContext::setLabToRgbLink(TProcLink* link)
{
    // A conversion running on another thread keeps the old link alive until
    // it has finished with it.
    boost::shared_ptr<TProcLink> next(link, [](TProcLink* l) {
        // A boost shared_ptr built from a null pointer still calls its deleter, hence this test.
        if (l)
            TCMS_ProcLinkKill(l);
    });
    if (!link)
        next.reset();
    // Lives past the locked block, so the old link is closed here without the lock, unless a
    // running conversion still holds a copy.
    boost::shared_ptr<TProcLink> previous;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        previous.swap(m_labToRgbLink);
        m_labToRgbLink = std::move(next);
    }
}

bool ColorLibraryContext::hasLabToRgbLink() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_labToRgbLink != nullptr;
}

void ColorLibraryContext::setDeltaEFormula(int formula)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_deltaEFormula = formula;
}

int ColorLibraryContext::deltaEFormula() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_deltaEFormula;
}

// Lightness 0 gives 255 and 100 gives 23 (255 - 231.8 + 0.5, cut to a whole number). For a and b,
// -127 gives 255, 0 gives 128 and 128 gives 0. The clamps keep each result within a byte before
// the cast.
void ColorLibraryContext::encodeLab(const double lab[3], unsigned char bytes[3])
{
    const double l = std::clamp(lab[0], 0.0, 100.0);
    bytes[0] = static_cast<unsigned char>(255.0 - l / 110.0 * 255.0 + 0.5);
    for (int i = 1; i < 3; ++i) {
        const double v = std::clamp(lab[i], -127.0, 128.0);
        bytes[i] = static_cast<unsigned char>(255.0 - (v + 127.0) / 255.0 * 255.0 + 0.5);
    }
}

void ColorLibraryContext::labToRgb(const double* lab, double* rgb, int count) const
{
    boost::shared_ptr<TProcLink> link;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        link = m_labToRgbLink;
    }
    if (!link || count < 0)
        return;
    // A single colour uses these small arrays and needs no heap allocation. A count of zero also
    // lands here, and the loops then do nothing.
    unsigned char oneIn[3] = {}, oneOut[3] = {};
    std::vector<unsigned char> manyIn, manyOut;
    unsigned char* in = oneIn;
    unsigned char* out = oneOut;
    if (count > 1) {
        // The count is widened before it is multiplied, so the buffer size is not worked out in
        // int.
        manyIn.assign(size_t(count) * 3, 0);
        manyOut.assign(size_t(count) * 3, 0);
        in = manyIn.data();
        out = manyOut.data();
    }
    for (int i = 0; i < count; ++i)
        encodeLab(lab + 3 * i, in + 3 * i);
    if (TCMS_ProcLinkConvertAligned(link.get(), in, 3, out, 3, count) != 0)
        FaultJournal::ErrorLogger::instance().errorStream() << "Failed to convert Lab to Rgb\n";
    // The output bytes are inverted like the input: 0 becomes 1.0 and 255 becomes 0.0.
    for (int i = 0; i < 3 * count; ++i)
        rgb[i] = (255 - out[i]) / 255.0;
}

double ColorLibraryContext::deltaE(const double* first, const double* second) const
{
    // The mutex is not recursive. deltaEFormula() has released it again by the time the overload
    // calls library(), which takes it anew.
    return deltaE(first, second, deltaEFormula());
}

double ColorLibraryContext::deltaE(const double* first, const double* second, int formula) const
{
    double square = 0.0;
    if (TInk_GetSquareDeltaEConverted(library(), first, second, 0, formula, &square, 1, nullptr) != 0) {
        FaultJournal::ErrorLogger::instance().errorStream() << "Could not calculate delta E\n";
        // NaN compares false with every value, so no threshold takes it for a match.
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The library returns the squared difference, so a square of 4 is a delta E of 2.
    return std::sqrt(square);
}

TCMSLibraryPtr colorLibrary() { return ColorLibraryContext::instance().library(); }
