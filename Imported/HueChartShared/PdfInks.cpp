// Reads a PDF job through qpdf: the page tree, then every resource a page
// can paint with, depth first. Objects reached twice (shared forms, a form
// that names itself) are looked at once; the work is bounded by the limits.
#include "Imported/HueChartShared/PdfInks.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

namespace huechart {

namespace {

struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Colourants a Separation or DeviceN space may name that are no spot inks.
bool isSpotColourant(const std::string& name)
{
    static const char* const kNotSpot[] = {"Cyan", "Magenta", "Yellow", "Black", "All", "None"};
    if (name.empty())
        return false;
    for (const char* n : kNotSpot)
        if (name == n)
            return false;
    return true;
}

// The components of an alternate space that carry a colour: 4 CMYK, 3 RGB,
// 1 grey; 0 for another space (Lab, CalRGB, ...).
int deviceComponents(QPDFObjectHandle space)
{
    if (space.isName()) {
        const std::string n = space.getName();
        return n == "/DeviceCMYK" ? 4 : n == "/DeviceRGB" ? 3 : n == "/DeviceGray" ? 1 : 0;
    }
    if (space.isArray() && space.getArrayNItems() == 2 && space.getArrayItem(0).isName()
        && space.getArrayItem(0).getName() == "/ICCBased" && space.getArrayItem(1).isStream()) {
        QPDFObjectHandle n = space.getArrayItem(1).getDict().getKey("/N");
        if (n.isInteger()) {
            const long long c = n.getIntValue();
            return c == 4 || c == 3 || c == 1 ? int(c) : 0;
        }
    }
    return 0;
}

// The full-tint colour of a Separation space whose tint transform is an
// exponential function (C0 + t^N (C1 - C0): C1 at tint 1) into a device
// space, as a chart file's measured values of kind 0 (CMYK) or 1 (RGB).
void addFullTintColour(VEDEvive::FileInkInfo& ink, QPDFObjectHandle alternate, QPDFObjectHandle tint)
{
    const int components = deviceComponents(alternate);
    if (components == 0 || !tint.isDictionary())
        return;
    QPDFObjectHandle type = tint.getKey("/FunctionType");
    if (!type.isInteger() || type.getIntValue() != 2)
        return;
    std::vector<double> full;
    QPDFObjectHandle c1 = tint.getKey("/C1");
    if (c1.isNull())
        full.push_back(1.0);
    else if (c1.isArray())
        for (int i = 0; i < c1.getArrayNItems() && i <= 4; ++i) {
            QPDFObjectHandle v = c1.getArrayItem(i);
            if (!v.isNumber())
                return;
            full.push_back(v.getNumericValue());
        }
    if (int(full.size()) != components)
        return;
    for (double& v : full) {
        if (!std::isfinite(v))
            return;
        v = std::clamp(v, 0.0, 1.0);
    }
    if (components == 1)
        ink.values[0] = {0.0, 0.0, 0.0, 1.0 - full[0]};
    else
        ink.values[components == 4 ? 0 : 1] = full;
}

class Walker
{
public:
    Walker(const std::string& path, const PdfInkLimits& limits) : m_path(path), m_limits(limits) {}

    void page(QPDFPageObjectHelper page)
    {
        resources(page.getAttribute("/Resources", false), 0);
        transparencyGroup(page.getObjectHandle().getKey("/Group"), 0);
        QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
        if (!annotations.isArray())
            return;
        for (int i = 0; i < annotations.getArrayNItems(); ++i) {
            QPDFObjectHandle annotation = annotations.getArrayItem(i);
            if (!enter(annotation, 0) || !annotation.isDictionary())
                continue;
            QPDFObjectHandle appearances = annotation.getKey("/AP");
            if (!enter(appearances, 1) || !appearances.isDictionary())
                continue;
            // Normal, rollover and down appearances: a form each, or a
            // form per appearance state.
            for (const char* key : {"/N", "/R", "/D"}) {
                QPDFObjectHandle appearance = appearances.getKey(key);
                if (appearance.isStream()) {
                    xobject(appearance, 2);
                } else if (appearance.isDictionary() && enter(appearance, 2)) {
                    for (const std::string& state : appearance.getKeys())
                        xobject(appearance.getKey(state), 3);
                }
            }
        }
    }

    std::vector<VEDEvive::FileInkInfo> inks() const { return m_inks; }

private:
    [[noreturn]] void refuse(const std::string& why) const { throw Refused(m_path + ": " + why); }

    // Counts the visit and checks the depth; false for an object seen before
    // (each indirect object is looked at once, which also ends cycles).
    bool enter(QPDFObjectHandle object, int depth)
    {
        if (++m_visits > m_limits.maxVisits)
            refuse("more than " + std::to_string(m_limits.maxVisits) + " resource objects");
        if (depth > m_limits.maxDepth)
            refuse("resources nested more than " + std::to_string(m_limits.maxDepth) + " deep");
        if (!object.isIndirect())
            return true;
        return m_seen.insert(object.getObjGen()).second;
    }

    void addInk(const std::string& pdfName, QPDFObjectHandle alternate, QPDFObjectHandle tint)
    {
        const std::string name = pdfName.size() > 1 ? pdfName.substr(1) : std::string();
        if (!isSpotColourant(name) || !m_names.insert(name).second)
            return;
        if (m_inks.size() >= m_limits.maxInks)
            refuse("more than " + std::to_string(m_limits.maxInks) + " spot colours");
        VEDEvive::FileInkInfo ink;
        ink.name = name;
        if (!alternate.isNull())
            addFullTintColour(ink, alternate, tint);
        m_inks.push_back(std::move(ink));
    }

    void colourSpace(QPDFObjectHandle space, int depth)
    {
        if (!enter(space, depth) || !space.isArray() || space.getArrayNItems() < 2)
            return;
        QPDFObjectHandle family = space.getArrayItem(0);
        if (!family.isName())
            return;
        const std::string kind = family.getName();
        if (kind == "/Separation" && space.getArrayItem(1).isName()) {
            addInk(space.getArrayItem(1).getName(), space.getArrayItem(2), space.getArrayItem(3));
        } else if (kind == "/DeviceN" && space.getArrayItem(1).isArray()) {
            QPDFObjectHandle names = space.getArrayItem(1);
            QPDFObjectHandle attributes = space.getArrayItem(4);
            if (!attributes.isDictionary())
                attributes = QPDFObjectHandle::newDictionary();
            QPDFObjectHandle colorants = attributes.getKey("/Colorants");
            // An NChannel space names its process colourants (those of an
            // RGB process too): they are no spot inks either.
            std::set<std::string> process;
            QPDFObjectHandle processDictionary = attributes.getKey("/Process");
            QPDFObjectHandle components = processDictionary.isDictionary() ? processDictionary.getKey("/Components")
                                                                           : QPDFObjectHandle::newNull();
            if (components.isArray())
                for (int i = 0; i < components.getArrayNItems() && i < 32; ++i)
                    if (components.getArrayItem(i).isName())
                        process.insert(components.getArrayItem(i).getName());
            for (int i = 0; i < names.getArrayNItems(); ++i) {
                if (++m_visits > m_limits.maxVisits)
                    refuse("more than " + std::to_string(m_limits.maxVisits) + " resource objects");
                QPDFObjectHandle name = names.getArrayItem(i);
                if (!name.isName() || process.count(name.getName()))
                    continue;
                // A spot colourant's own Separation space, when the job
                // gives one, tells its colour.
                QPDFObjectHandle own =
                    colorants.isDictionary() ? colorants.getKey(name.getName()) : QPDFObjectHandle::newNull();
                if (own.isArray() && own.getArrayNItems() == 4 && own.getArrayItem(0).isName()
                    && own.getArrayItem(0).getName() == "/Separation")
                    addInk(name.getName(), own.getArrayItem(2), own.getArrayItem(3));
                else
                    addInk(name.getName(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
            }
            if (colorants.isDictionary())
                for (const std::string& key : colorants.getKeys())
                    colourSpace(colorants.getKey(key), depth + 1);
        } else if (kind == "/Indexed" || kind == "/Pattern") {
            colourSpace(space.getArrayItem(1), depth + 1);
        }
    }

    void shading(QPDFObjectHandle shading, int depth)
    {
        if (!enter(shading, depth))
            return;
        QPDFObjectHandle dictionary = shading.isStream() ? shading.getDict() : shading;
        if (dictionary.isDictionary())
            colourSpace(dictionary.getKey("/ColorSpace"), depth + 1);
    }

    void pattern(QPDFObjectHandle pattern, int depth)
    {
        if (!enter(pattern, depth))
            return;
        QPDFObjectHandle dictionary = pattern.isStream() ? pattern.getDict() : pattern;
        if (!dictionary.isDictionary())
            return;
        // A tiling pattern paints with resources of its own, a shading
        // pattern through its shading.
        resources(dictionary.getKey("/Resources"), depth + 1);
        shading(dictionary.getKey("/Shading"), depth + 1);
    }

    void transparencyGroup(QPDFObjectHandle group, int depth)
    {
        if (group.isDictionary())
            colourSpace(group.getKey("/CS"), depth + 1);
    }

    void xobject(QPDFObjectHandle object, int depth)
    {
        if (!enter(object, depth) || !object.isStream())
            return;
        QPDFObjectHandle dictionary = object.getDict();
        QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
        if (!subtype.isName())
            return;
        if (subtype.getName() == "/Form") {
            resources(dictionary.getKey("/Resources"), depth + 1);
            transparencyGroup(dictionary.getKey("/Group"), depth);
        } else if (subtype.getName() == "/Image") {
            colourSpace(dictionary.getKey("/ColorSpace"), depth + 1);
        }
    }

    void graphicsState(QPDFObjectHandle state, int depth)
    {
        if (!enter(state, depth) || !state.isDictionary())
            return;
        QPDFObjectHandle mask = state.getKey("/SMask");
        if (mask.isDictionary() && enter(mask, depth + 1))
            xobject(mask.getKey("/G"), depth + 2);
    }

    void font(QPDFObjectHandle font, int depth)
    {
        if (!enter(font, depth) || !font.isDictionary())
            return;
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (subtype.isName() && subtype.getName() == "/Type3")
            resources(font.getKey("/Resources"), depth + 1);
    }

    // Each entry of a resource category (a dictionary of names).
    template <typename Visit>
    void eachOf(QPDFObjectHandle resources, const char* category, int depth, Visit visit)
    {
        QPDFObjectHandle entries = resources.getKey(category);
        if (entries.isNull() || !enter(entries, depth) || !entries.isDictionary())
            return;
        for (const std::string& key : entries.getKeys())
            visit(entries.getKey(key));
    }

    void resources(QPDFObjectHandle resources, int depth)
    {
        if (!enter(resources, depth) || !resources.isDictionary())
            return;
        const int inner = depth + 1;
        eachOf(resources, "/ColorSpace", inner, [&](QPDFObjectHandle o) { colourSpace(o, inner + 1); });
        eachOf(resources, "/Shading", inner, [&](QPDFObjectHandle o) { shading(o, inner + 1); });
        eachOf(resources, "/Pattern", inner, [&](QPDFObjectHandle o) { pattern(o, inner + 1); });
        eachOf(resources, "/XObject", inner, [&](QPDFObjectHandle o) { xobject(o, inner + 1); });
        eachOf(resources, "/ExtGState", inner, [&](QPDFObjectHandle o) { graphicsState(o, inner + 1); });
        eachOf(resources, "/Font", inner, [&](QPDFObjectHandle o) { font(o, inner + 1); });
    }

    std::string m_path;
    PdfInkLimits m_limits;
    std::size_t m_visits = 0;
    std::set<QPDFObjGen> m_seen;
    std::set<std::string> m_names;
    std::vector<VEDEvive::FileInkInfo> m_inks;
};

} // namespace

bool looksLikePdf(const std::string& head)
{
    const std::size_t at = head.find("%PDF-");
    return at != std::string::npos && at < 1024;
}

std::vector<VEDEvive::FileInkInfo> readPdfInks(const std::string& path, const PdfInkLimits& limits)
{
    WideFile::RegularFileRead result = WideFile::RegularFileRead::Ok;
    std::string reason;
    std::FILE* file = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, result, reason);
    if (!file)
        throw std::runtime_error("cannot read PDF file: " + WideFile::RegularFileProblem(path, result, reason));
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // A damaged file is refused, not rebuilt by guessing at its objects.
        pdf.setAttemptRecovery(false);
        pdf.processFile(path.c_str(), file, true);
        Walker walker(path, limits);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
            walker.page(page);
        return walker.inks();
    } catch (const Refused&) {
        throw;
    } catch (const std::exception& e) {
        // qpdf's reasons name the file already.
        const std::string what = e.what();
        throw std::runtime_error(what.find(path) == std::string::npos ? path + ": " + what : what);
    }
}

} // namespace huechart
