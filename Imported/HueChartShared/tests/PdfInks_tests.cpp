/*
 * Builds small PDF jobs with qpdf, writes each into a directory of its own test and checks which
 * spot inks are read back from them. Job makes the PDF objects and owns the document, and the
 * fixture turns a build function into a file on disk. The limit test calls huechart::readPdfInks
 * directly, since it passes its own limits and expects exceptions; the other tests go through
 * TCMS_ChartFileGetInkInfo, which reports failure by an error flag and a reason. Ink lists are
 * compared as ordered vectors, so the tests pin the order in which inks are met as well as their
 * names.
 */
#include "Imported/HueChartShared/ChartInks.h"
#include "Imported/HueChartShared/PdfInks.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Handle = QPDFObjectHandle;

// A PDF name of the text, blanks and other delimiters written as #xx.
std::string pdfName(const std::string& text)
{
    std::string out = "/";
    // The bytes are taken as unsigned char: a signed one above 0x7f would reach %02X as a negative
    // int, whose digits do not fit in hex. "Warm Sand" comes out as /Warm#20Sand.
    for (unsigned char c : text) {
        if (c <= ' ' || c >= 0x7f || std::string("#()<>[]{}/%").find(char(c)) != std::string::npos) {
            // The '#', two digits and the closing NUL fill the four bytes exactly.
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// A job as a test writes it: pages, forms and resources built with qpdf.
class Job
{
public:
    // emptyPDF gives the document its catalog and an empty page tree, which page() and the
    // getRoot() call in the inherited-resources case need.
    Job() { m_pdf.emptyPDF(); }

    // The static helpers make direct objects that belong to no document yet. Streams and indirect
    // objects need m_pdf as their owner, so those are made by the non-static members.
    static Handle parse(const std::string& text) { return Handle::parse(text); }

    // A Separation space whose full tint is the CMYK given.
    static Handle separation(const std::string& ink, const std::string& cmyk = "0 0.3 0.6 0")
    {
        // A type 2 function with N 1 runs linearly from C0 at tint 0 to C1 at tint 1, so the
        // colour of the full tint is C1 itself.
        return parse("[/Separation " + pdfName(ink)
                     + " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [" + cmyk + "] /N 1 >>]");
    }
    static Handle colourSpaces(const std::vector<Handle>& spaces)
    {
        Handle d = Handle::newDictionary();
        // The keys are /CS0, /CS1 and so on. qpdf keeps dictionary keys in text order, where /CS10
        // comes before /CS2, so the order of the vector is kept only up to ten spaces.
        for (std::size_t i = 0; i < spaces.size(); ++i)
            d.replaceKey("/CS" + std::to_string(i), spaces[i]);
        return d;
    }
    static Handle resources(const std::string& category, Handle entries)
    {
        Handle d = Handle::newDictionary();
        d.replaceKey(category, entries);
        return d;
    }
    static Handle named(const std::string& key, Handle value)
    {
        Handle d = Handle::newDictionary();
        d.replaceKey(key, value);
        return d;
    }

    Handle indirect(Handle object) { return m_pdf.makeIndirectObject(object); }

    Handle form(Handle resources)
    {
        // A stream is an indirect object of m_pdf. Its handle can therefore stand in several
        // dictionaries, and a change made to its dictionary later is seen through all of them; the
        // cycle case depends on this.
        Handle form = Handle::newStream(&m_pdf, "0 0 10 10 re f");
        form.getDict().replaceKey("/Type", parse("/XObject"));
        form.getDict().replaceKey("/Subtype", parse("/Form"));
        form.getDict().replaceKey("/BBox", parse("[0 0 10 10]"));
        if (!resources.isNull())
            form.getDict().replaceKey("/Resources", resources);
        return form;
    }

    Handle page(Handle resources)
    {
        // The page tree refers to its pages, so the page is made indirect before it is added. The
        // handle returned still reaches the same object, which lets a test add /Annots afterwards.
        Handle page = indirect(parse("<< /Type /Page /MediaBox [0 0 100 100] >>"));
        page.replaceKey("/Contents", Handle::newStream(&m_pdf, "q Q"));
        // With a null handle the page gets no /Resources key at all, so that it inherits the one
        // of the page tree. An empty dictionary would be the page's own and hide the inherited
        // one.
        if (!resources.isNull())
            page.replaceKey("/Resources", resources);
        // The false appends the page behind those already there, so pages stand in the order in
        // which a test makes them.
        QPDFPageDocumentHelper(m_pdf).addPage(QPDFPageObjectHelper(page), false);
        return page;
    }

    void write(const fs::path& path)
    {
        QPDFWriter writer(m_pdf, path.string().c_str());
        // A fixed file ID keeps the written bytes from changing between runs through the ID alone.
        writer.setStaticID(true);
        writer.write();
    }

    QPDF& pdf() { return m_pdf; }

private:
    QPDF m_pdf;
};

class PdfInks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test has its own directory because names repeat: two tests write a whole.pdf.
        m_dir = fs::path(ZQ_BIN_DIR) / "PdfInks" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Leftovers of an earlier run have to go first: mkfifo, for one, fails when its path
        // already exists.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    fs::path written(const std::string& name, const std::function<void(Job&)>& build)
    {
        // The Job ends with this call, so a build function must not keep handles for use after it.
        // Only the file outlives it.
        Job job;
        build(job);
        const fs::path path = m_dir / name;
        job.write(path);
        return path;
    }

    static std::vector<std::string> namesOf(const std::vector<VEDEvive::FileInkInfo>& inks)
    {
        std::vector<std::string> names;
        for (const auto& ink : inks)
            names.push_back(ink.name);
        return names;
    }

    // The inks the chart library reads, with its error flag and reason.
    static std::vector<VEDEvive::FileInkInfo> read(const fs::path& path, int& error, std::string& reason)
    {
        // The error text outlives a call, so it is cleared first; otherwise the reason of an
        // earlier case could be taken for this one's. The -1 makes sure that a 0 seen by the
        // caller was written by the library.
        error_clear();
        error = -1;
        auto inks = TCMS_ChartFileGetInkInfo(path.string().c_str(), &error, {});
        reason = error_get() ? error_get() : "";
        return inks;
    }

    fs::path m_dir;
};

struct JobCase
{
    // Printed with a failed check, since the cases share one loop and the file names only carry a
    // number.
    const char* what;
    std::function<void(Job&)> build;
    // The names expected, in the order met and without repeats.
    std::vector<std::string> inks;
};

TEST_F(PdfInks, ReadsEverySpotColourantWhereverAPageUsesItOnceInTheOrderMet)
{
    const JobCase cases[] = {
        {"page resources",
         [](Job& j) {
             j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Warm Sand"),
                                                                     Job::separation("PANTONE Warm Red C")})));
         },
         {"Warm Sand", "PANTONE Warm Red C"}},
        {"resources inherited from the page tree",
         [](Job& j) {
             // The null leaves the page without resources, and the ink is placed on the /Pages
             // node above it.
             j.page(Handle::newNull());
             j.pdf().getRoot().getKey("/Pages").replaceKey(
                 "/Resources", Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Tree Ink")})));
         },
         {"Tree Ink"}},
        {"a form in a form",
         [](Job& j) {
             Handle inner = j.form(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Deep Ink")})));
             Handle outer = j.form(Job::resources("/XObject", Job::named("/Fm2", inner)));
             j.page(Job::resources("/XObject", Job::named("/Fm1", outer)));
         },
         {"Deep Ink"}},
        {"shadings, shading patterns and tiling patterns",
         [](Job& j) {
             Handle shading = Job::parse("<< /ShadingType 2 /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain "
                                         "[0 1] /C0 [0] /C1 [1] /N 1 >> >>");
             shading.replaceKey("/ColorSpace", Job::separation("Shade Ink"));
             // The copy has its own top-level keys. Without it both handles would share one
             // dictionary, and replacing /ColorSpace for the pattern would also rename the ink of
             // the plain shading.
             Handle patternShading = shading.shallowCopy();
             patternShading.replaceKey("/ColorSpace", Job::separation("Pattern Ink"));
             Handle shadingPattern = Job::parse("<< /Type /Pattern /PatternType 2 >>");
             shadingPattern.replaceKey("/Shading", patternShading);
             Handle tile = j.form(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Tile Ink")})));
             // A tiling pattern is a content stream with its own resources, as a form is, so a
             // form is turned into one by setting /PatternType 1 and dropping /Subtype.
             tile.getDict().replaceKey("/PatternType", Job::parse("1"));
             tile.getDict().removeKey("/Subtype");
             Handle patterns = Handle::newDictionary();
             patterns.replaceKey("/P0", shadingPattern);
             patterns.replaceKey("/P1", tile);
             // Shade Ink is expected first although /Pattern sorts before /Shading as text: the
             // order between categories is not that of the dictionary's keys.
             Handle resources = Job::resources("/Shading", Job::named("/Sh0", shading));
             resources.replaceKey("/Pattern", patterns);
             j.page(resources);
         },
         {"Shade Ink", "Pattern Ink", "Tile Ink"}},
        {"an image's indexed space and a pattern space's base",
         [](Job& j) {
             // The length is given because the first byte is NUL, at which a plain literal would
             // end. Two samples of 8 bits in one row make the 2 bytes.
             Handle image = Handle::newStream(&j.pdf(), std::string("\x00\x01", 2));
             image.getDict().replaceKey("/Subtype", Job::parse("/Image"));
             image.getDict().replaceKey("/Width", Job::parse("2"));
             image.getDict().replaceKey("/Height", Job::parse("1"));
             image.getDict().replaceKey("/BitsPerComponent", Job::parse("8"));
             Handle indexed = Job::parse("[/Indexed null 1 <00FF>]");
             // The null only holds the place of the base space, because a handle cannot be spliced
             // into parsed text. Other arrays in these cases are filled in the same way.
             indexed.setArrayItem(1, Job::separation("Image Ink"));
             image.getDict().replaceKey("/ColorSpace", indexed);
             Handle pattern = Job::parse("[/Pattern null]");
             pattern.setArrayItem(1, Job::separation("Uncoloured Ink"));
             Handle resources = Job::resources("/XObject", Job::named("/Im0", image));
             resources.replaceKey("/ColorSpace", Job::colourSpaces({pattern}));
             j.page(resources);
         },
         {"Uncoloured Ink", "Image Ink"}},
        {"annotation appearances, by state too",
         [](Job& j) {
             Handle normal = j.form(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Note Ink")})));
             Handle down = j.form(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Down Ink")})));
             Handle appearances = Job::named("/N", normal);
             // /N is a form itself, while /D is a dictionary that maps the state /On to a form;
             // both shapes must be followed. The ink under /N is expected first, though /D sorts
             // before it.
             appearances.replaceKey("/D", Job::named("/On", down));
             Handle annotation = j.indirect(Job::parse("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"));
             annotation.replaceKey("/AP", appearances);
             // The page's own resources are empty, so the two inks can only be found through the
             // annotation.
             Handle page = j.page(Handle::newDictionary());
             page.replaceKey("/Annots", Handle::newArray({annotation}));
         },
         {"Note Ink", "Down Ink"}},
        {"soft masks and Type 3 glyphs",
         [](Job& j) {
             Handle group = j.form(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Mask Ink")})));
             Handle mask = Job::parse("<< /Type /Mask /S /Luminosity >>");
             mask.replaceKey("/G", group);
             // The ink lies three steps below the graphics state: /SMask, its group /G, then the
             // resources of that group.
             Handle state = Job::named("/SMask", mask);
             Handle font = Job::parse("<< /Type /Font /Subtype /Type3 >>");
             font.replaceKey("/Resources",
                             Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Glyph Ink")})));
             Handle resources = Job::resources("/ExtGState", Job::named("/GS0", state));
             resources.replaceKey("/Font", Job::named("/F0", font));
             j.page(resources);
         },
         {"Mask Ink", "Glyph Ink"}},
        {"DeviceN with process colourants, All and None",
         [](Job& j) {
             // Of the six names only Orange is a spot ink: four are process colourants and /None
             // marks nothing. The Separation spaces beside it check that All, None and the process
             // names are dropped there as well.
             Handle deviceN = Job::parse("[/DeviceN [/Cyan /Magenta /Yellow /Black /Orange /None] /DeviceCMYK << "
                                         "/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1] "
                                         ">>]");
             j.page(Job::resources("/ColorSpace",
                                   Job::colourSpaces({deviceN, Job::separation("All"), Job::separation("None"),
                                                      Job::separation("Cyan"), Job::separation("Black")})));
         },
         {"Orange"}},
        {"NChannel colourants with their own Separation spaces",
         [](Job& j) {
             Handle colourants = Handle::newDictionary();
             colourants.replaceKey("/Gold", Job::separation("Gold", "0 0.2 0.8 0.1"));
             // Extra Leaf is missing from the names array and appears only under /Colorants, yet
             // it is expected. Gold stands in both places and must be listed once. The key is
             // written with a plain blank, since only text that is parsed needs #20.
             colourants.replaceKey("/Extra Leaf", Job::separation("Extra Leaf"));
             Handle attributes = Job::parse("<< /Subtype /NChannel >>");
             attributes.replaceKey("/Colorants", colourants);
             Handle deviceN = Job::parse("[/DeviceN [/Gold /Magenta] /DeviceCMYK << /FunctionType 4 >> null]");
             deviceN.setArrayItem(4, attributes);
             j.page(Job::resources("/ColorSpace", Job::colourSpaces({deviceN})));
         },
         {"Gold", "Extra Leaf"}},
        {"NChannel process colourants of an RGB process",
         [](Job& j) {
             // Red, Green and Blue are no spot inks here because /Process lists them as its
             // components, which leaves Gloss.
             Handle deviceN = Job::parse("[/DeviceN [/Red /Green /Blue /Gloss] /DeviceRGB << /FunctionType 4 >> << "
                                         "/Subtype /NChannel /Process << /ColorSpace /DeviceRGB /Components [/Red "
                                         "/Green /Blue] >> >>]");
             j.page(Job::resources("/ColorSpace", Job::colourSpaces({deviceN})));
         },
         {"Gloss"}},
        {"a cycle of forms",
         [](Job& j) {
             // Both forms must exist before either can be named in resources, so they start
             // without any. The links are then a to itself, a to b and b back to a, and the walk
             // has to end with the ink of b found once.
             Handle a = j.form(Handle::newNull());
             Handle b = j.form(Handle::newNull());
             Handle aForms = Job::named("/Self", a);
             aForms.replaceKey("/B", b);
             a.getDict().replaceKey("/Resources", Job::resources("/XObject", aForms));
             Handle bResources = Job::resources("/XObject", Job::named("/A", a));
             bResources.replaceKey("/ColorSpace", Job::colourSpaces({Job::separation("Loop Ink")}));
             b.getDict().replaceKey("/Resources", bResources);
             j.page(Job::resources("/XObject", Job::named("/Fm0", a)));
         },
         {"Loop Ink"}},
        {"the same ink on two pages and in two spaces",
         [](Job& j) {
             // The names array has Warm Sand first, but Dusty Rose was already met in /CS0, so it
             // leads the list. The Warm Sand of the second page is a repeat and adds nothing.
             Handle deviceN = Job::parse("[/DeviceN [/Warm#20Sand /Dusty#20Rose] /DeviceCMYK << /FunctionType 4 >>]");
             j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Dusty Rose"), deviceN})));
             j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Warm Sand")})));
         },
         {"Dusty Rose", "Warm Sand"}},
        {"process colours only",
         [](Job& j) { j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::parse("/DeviceCMYK")}))); },
         {}},
    };
    int n = 0;
    for (const JobCase& c : cases) {
        const fs::path path = written("job" + std::to_string(++n) + ".pdf", c.build);
        int error = -1;
        std::string reason;
        const auto inks = read(path, error, reason);
        EXPECT_EQ(error, 0) << c.what << ": " << reason;
        EXPECT_EQ(namesOf(inks), c.inks) << c.what;
        // Confirms that the job built by the case is itself a sound PDF, so that a result does not
        // rest on a malformed file. It needs the qpdf command on the path; a warning from it also
        // gives a status other than 0.
        EXPECT_EQ(std::system(("qpdf --check '" + path.string() + "' >/dev/null 2>&1").c_str()), 0) << c.what;
    }
}

TEST_F(PdfInks, ASeparationCarriesItsFullTintColourOfADeviceSpace)
{
    const fs::path path = written("colours.pdf", [](Job& j) {
        // C0 and C1 differ in each of these functions, so a reader that took the colour at tint 0
        // would be caught.
        Handle rgb = Job::parse("[/Separation /Rgb#20Ink /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 "
                                "[0.2 0.4 0.6] /N 1 >>]");
        Handle grey = Job::parse("[/Separation /Grey#20Ink /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 "
                                 "[0.25] /N 1 >>]");
        // This function has no /C1 to take the full tint from, so no values are expected for the
        // ink.
        Handle sampled = Job::parse("[/Separation /Sampled#20Ink /DeviceCMYK << /FunctionType 4 /Domain [0 1] "
                                    "/Range [0 1 0 1 0 1 0 1] >>]");
        // This one does have a /C1, but its alternate space is Lab and not a device space, so its
        // values stay empty too.
        Handle lab = Job::parse("[/Separation /Lab#20Ink [/Lab << /WhitePoint [0.9642 1 0.8249] >>] << /FunctionType 2 "
                                "/Domain [0 1] /C0 [100 0 0] /C1 [50 60 40] /N 1 >>]");
        j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Cmyk Ink", "0.1 0.2 0.3 0.4"), rgb,
                                                                grey, sampled, lab})));
    });
    int error = -1;
    std::string reason;
    const auto inks = read(path, error, reason);
    ASSERT_EQ(error, 0) << reason;
    // This has to be an ASSERT: the lines below index inks[0] to inks[4] and would run past the
    // end of a shorter list.
    ASSERT_EQ(namesOf(inks), (std::vector<std::string>{"Cmyk Ink", "Rgb Ink", "Grey Ink", "Sampled Ink", "Lab Ink"}));
    EXPECT_EQ(inks[0].values, (std::map<int, std::vector<double>>{{0, {0.1, 0.2, 0.3, 0.4}}}));
    EXPECT_EQ(inks[1].values, (std::map<int, std::vector<double>>{{1, {0.2, 0.4, 0.6}}}));
    // Grey becomes black only: a grey of 0.25 gives 1 - 0.25 = 0.75 in the fourth place, under the
    // same key 0 as the CMYK ink.
    EXPECT_EQ(inks[2].values, (std::map<int, std::vector<double>>{{0, {0.0, 0.0, 0.0, 0.75}}}));
    // A colour this reader cannot work out is left to the ink books.
    EXPECT_TRUE(inks[3].values.empty());
    EXPECT_TRUE(inks[4].values.empty());
    for (const auto& ink : inks)
        EXPECT_TRUE(ink.ink.IsEmpty()) << ink.name;
}

TEST_F(PdfInks, ADamagedOrUnreadableJobIsAnErrorWithItsFileAndReason)
{
    const fs::path whole = written("whole.pdf", [](Job& j) {
        j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Warm Sand")})));
    });
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto file = [&](const std::string& name, const std::string& content) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return m_dir / name;
    };
    std::string badStart = bytes;
    // "startxref" and its line end take 10 bytes, so this overwrites the first digit of the last
    // cross-reference offset. qpdf can often rebuild such a table, but the test wants the file
    // refused.
    badStart.replace(badStart.rfind("startxref") + 10, 1, "9");
    fs::create_directories(m_dir / "folder.pdf");
    // A pipe would wait for a writer: it is refused without being opened.
    ASSERT_EQ(::mkfifo((m_dir / "pipe.pdf").c_str(), 0600), 0);
    const struct
    {
        fs::path path;
        const char* reason; // part of the reason
    } cases[] = {
        {file("truncated.pdf", bytes.substr(0, bytes.size() / 2)), "truncated.pdf"},
        {file("header-only.pdf", "%PDF-1.7\n"), "header-only.pdf"},
        {file("bad-xref.pdf", badStart), "bad-xref.pdf"},
        {m_dir / "folder.pdf", "is not a regular file"},
        {m_dir / "pipe.pdf", "is not a regular file"},
        {m_dir / "missing.pdf", "missing.pdf"},
    };
    for (const auto& c : cases) {
        int error = 0;
        std::string reason;
        const auto inks = read(c.path, error, reason);
        EXPECT_NE(error, 0) << c.path;
        // A failed read must not hand over some of the inks along with the error.
        EXPECT_TRUE(inks.empty()) << c.path;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.path << ": " << reason;
    }
}

// A PDF may start later than its first byte: one whose header lies in its
// first kilobyte is read as a job, one whose header lies further in is no
// PDF and is read as a chart file, which it is not either.
TEST_F(PdfInks, AHeaderWithinTheFirstKilobyteMakesTheFileAJob)
{
    const fs::path whole = written("whole.pdf", [](Job& j) {
        j.page(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Warm Sand")})));
    });
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mark %PDF- is 5 bytes long: after 1019 blanks it ends at byte 1024, just inside the
    // first kilobyte, and after 1020 at byte 1025. The offsets within the job are not adjusted, so
    // they count from the header and not from the start of the file.
    for (std::size_t junk : {std::size_t(1019), std::size_t(1020)}) {
        const fs::path path = m_dir / ("after-" + std::to_string(junk) + ".pdf");
        std::ofstream(path, std::ios::binary) << std::string(junk, ' ') + bytes;
        int error = -1;
        std::string reason;
        const auto inks = read(path, error, reason);
        if (junk == 1019) {
            EXPECT_EQ(error, 0) << reason;
            EXPECT_EQ(namesOf(inks), std::vector<std::string>{"Warm Sand"});
        } else {
            EXPECT_NE(error, 0);
            // This reason comes from reading the file as a chart, which shows that it was not
            // taken for a damaged job.
            EXPECT_NE(reason.find("no NUMBER_OF_INKS"), std::string::npos) << reason;
        }
    }
}

TEST_F(PdfInks, AJobPastALimitIsRefusedAndOneAtItIsRead)
{
    // Forms nested in forms.
    auto nested = [](int levels) {
        // The count is captured by value because written() runs the returned function after this
        // call has ended.
        return [levels](Job& j) {
            Handle inner = j.form(Job::resources("/ColorSpace", Job::colourSpaces({Job::separation("Deep Ink")})));
            // The loop starts at 1 because the innermost form is already made: for 5 levels it
            // wraps four more around it.
            for (int i = 1; i < levels; ++i)
                inner = j.form(Job::resources("/XObject", Job::named("/Fm", inner)));
            j.page(Job::resources("/XObject", Job::named("/Fm", inner)));
        };
    };
    auto inks = [](int count) {
        return [count](Job& j) {
            std::vector<Handle> spaces;
            for (int i = 0; i < count; ++i)
                spaces.push_back(Job::separation("Ink " + std::to_string(i)));
            j.page(Job::resources("/ColorSpace", Job::colourSpaces(spaces)));
        };
    };
    const fs::path deep = written("deep.pdf", nested(5));
    const fs::path many = written("many.pdf", inks(5));

    huechart::PdfInkLimits limits;
    // A page's resources (0), their forms (1), a form (2), its resources
    // (3) ...; below the innermost form's resources its colour spaces and
    // the space.
    const int deepest = 3 * 5 + 2;
    limits.maxDepth = deepest;
    EXPECT_EQ(huechart::readPdfInks(deep.string(), limits).size(), 1u);
    limits.maxDepth = deepest - 1;
    EXPECT_THROW(
        {
            try {
                huechart::readPdfInks(deep.string(), limits);
            } catch (const std::runtime_error& e) {
                // The message is checked inside and the exception thrown again, since EXPECT_THROW
                // looks only at the type.
                EXPECT_NE(std::string(e.what()).find("deep.pdf: resources nested more than"), std::string::npos)
                    << e.what();
                throw;
            }
        },
        std::runtime_error);

    // Going back to the defaults leaves a single limit lowered at a time, so a refusal can be put
    // down to that one.
    limits = {};
    limits.maxInks = 5;
    EXPECT_EQ(huechart::readPdfInks(many.string(), limits).size(), 5u);
    limits.maxInks = 4;
    EXPECT_THROW(huechart::readPdfInks(many.string(), limits), std::runtime_error);

    // The page's contents, its resources, the colour-space category, five
    // spaces.
    limits = {};
    // That makes 1 + 1 + 1 + 5 = 8 visits. As with the other limits, reaching the number is
    // allowed and only passing it throws.
    limits.maxVisits = 8;
    EXPECT_EQ(huechart::readPdfInks(many.string(), limits).size(), 5u);
    limits.maxVisits = 7;
    EXPECT_THROW(huechart::readPdfInks(many.string(), limits), std::runtime_error);
}

} // namespace
