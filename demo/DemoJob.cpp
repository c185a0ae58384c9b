/*
 * Builds a one-page PDF in memory with qpdf and puts it into a folder under a fixed name. The
 * drawing operators name their colour spaces and form only by resource keys, so content strings
 * and resource dictionaries must be changed together. The finished file appears by a rename from a
 * ".part" name, and qpdf's exceptions are turned into a false result with a reason.
 */
#include "demo/DemoJob.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

using Handle = QPDFObjectHandle;

// A spot ink whose full tint is the CMYK given, as a layout program writes it.
Handle separation(const std::string& pdfName, const std::string& cmyk)
{
    // Both strings are pasted into PDF syntax, so the name needs its slash and #20 for a blank.
    // With /N 1 the tint scales linearly: 0.5 of "0 0.25 0.12 0.05" gives 0 0.125 0.06 0.025.
    return Handle::parse("[/Separation " + pdfName + " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 ["
                         + cmyk + "] /N 1 >>]");
}

void writeJob(const std::string& path)
{
    QPDF pdf;
    pdf.emptyPDF();
    // The logo: a form of its own, in the second designer colour.
    Handle logo = Handle::newStream(&pdf, "/CS0 cs 1 scn 0 0 160 90 re f 0.5 scn 20 20 120 50 re f");
    // The handle refers to the stream's own dictionary, so keys set through it reach the logo.
    Handle logoDictionary = logo.getDict();
    logoDictionary.replaceKey("/Type", Handle::parse("/XObject"));
    logoDictionary.replaceKey("/Subtype", Handle::parse("/Form"));
    logoDictionary.replaceKey("/BBox", Handle::parse("[0 0 160 90]"));
    Handle logoSpaces = Handle::newDictionary();
    // The form looks up /CS0 in its own resources; the page's /CS0 is a different ink.
    logoSpaces.replaceKey("/CS0", separation("/Dusty#20Rose", "0 0.25 0.12 0.05"));
    Handle logoResources = Handle::newDictionary();
    logoResources.replaceKey("/ColorSpace", logoSpaces);
    logoDictionary.replaceKey("/Resources", logoResources);

    Handle spaces = Handle::newDictionary();
    spaces.replaceKey("/CS0", separation("/Warm#20Sand", "0.05 0.15 0.35 0"));
    spaces.replaceKey("/CS1", separation("/Bare#20Varnish", "0.03 0.02 0.08 0"));
    Handle forms = Handle::newDictionary();
    forms.replaceKey("/Logo", logo);
    Handle fonts = Handle::newDictionary();
    fonts.replaceKey("/F0", Handle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    Handle resources = Handle::newDictionary();
    resources.replaceKey("/ColorSpace", spaces);
    resources.replaceKey("/XObject", forms);
    resources.replaceKey("/Font", fonts);

    // q and Q confine the logo's shift to the logo; without them the last rectangle would move by
    // 50 and 380 too.
    const std::string content = "0 0 0 1 k BT /F0 20 Tf 50 780 Td (Demo spot job) Tj ET\n"
                                "0.6 0.1 0 0 k 50 560 240 160 re f\n"
                                "/CS0 cs 1 scn 305 560 240 160 re f\n"
                                "q 1 0 0 1 50 380 cm /Logo Do Q\n"
                                "/CS1 cs 1 scn 40 40 515 300 re f\n";
    Handle page = pdf.makeIndirectObject(Handle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
    page.replaceKey("/Contents", Handle::newStream(&pdf, content));
    page.replaceKey("/Resources", resources);
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(Handle::parse("<< /Title (Demo spot job) >>")));

    QPDFWriter writer(pdf, path.c_str());
    // The same bytes on every build of the demo.
    writer.setStaticID(true);
    writer.write();
}

} // namespace

const char* demoJobFileName() { return "Demo Spot Job.pdf"; }

bool addDemoJob(const std::string& folder, std::string* error)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = fs::path(folder) / demoJobFileName();
    const fs::path temporary = fs::path(folder) / (std::string(demoJobFileName()) + ".part");
    try {
        writeJob(temporary.string());
    } catch (const std::exception& e) {
        fs::remove(temporary, ec);
        *error = "the demo job cannot be written into " + folder + ": " + e.what();
        return false;
    }
    // The temporary file lies in the same folder, so this is a plain rename, and it replaces a job
    // from an earlier run.
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        *error = "the demo job cannot be written into " + folder + ": " + ec.message();
        return false;
    }
    return true;
}
