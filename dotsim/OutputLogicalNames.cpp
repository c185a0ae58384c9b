// Logical names of the output modules: what Set_Proofer_Options defines for
// each kind of output, and setting the saved values back.
#include "dotsim/OutputLogicalNames.h"

#include "dotsim/Feedback.h"
#include "dotsim/OutputDelivery.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputNames.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <locale.h>

namespace {

// printf and scanf write and read numbers in the calling thread's locale:
// here they run in the C locale, whatever locale the process runs in.
class InCNumbers
{
public:
    InCNumbers() : previous_(uselocale(cLocale())) {}
    ~InCNumbers() { uselocale(previous_); }
    InCNumbers(const InCNumbers&) = delete;
    InCNumbers& operator=(const InCNumbers&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t previous_;
};

} // namespace

namespace dotsim {

namespace {

// The host compares logical names without regard to case; modules look
// them up lower-cased (ParameterServices), so that is the form defined here.
std::string lowerName(const char* name)
{
    std::string n = name;
    for (char& c : n)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return n;
}

void define(const char* name, const std::string& value) { deflognam(lowerName(name).c_str(), value.c_str()); }

std::string flag(bool on) { return on ? "1" : "0"; }

std::string number(double v)
{
    char text[64];
    const InCNumbers inC;
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

std::string text(const char* s) { return s ? s : ""; }

void defineFileNames(const OutputJob& s)
{
    define("OUTPUT", fparse(s.outputFile ? s.outputFile : "", "nam typ"));
    define("OUTDIR", fparse(s.outputFile ? s.outputFile : "", "nod dev dir"));
}

void wipe(std::string& s)
{
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace

const std::vector<std::string>& savedOutputNames()
{
    static const std::vector<std::string> names = [] {
        const char* list[] = {"OUTPUT",
                              "OUTDIR",
                              "PRINTERTYPE",
                              "OCOMPRESS",
                              "PRINTERNAME",
                              "PORT_ID",
                              "QLFFILE",
                              "PRNFILE",
                              "ANTIALIAS",
                              "SPLITSEP",
                              "DUPLEX",
                              "shortsideduplex",
                              "ALIGNMENT",
                              "Monochrome_Output",
                              "qrnproofext1",
                              "qrnproofext2",
                              "qrnoutgeneric_dll",
                              "qrnoutgeneric_class",
                              "Indigo_m1",
                              "Indigo_ImagesDir",
                              "Proof_VariableData",
                              "Indigo_PrintPriority",
                              "Indigo_Retain",
                              "Indigo_PutInHold",
                              "Indigo_JobComment",
                              "Indigo_Lut",
                              "Indigo_Screen",
                              "OFORMAT",
                              "PPDOptions",
                              "SINGLEFILE",
                              "DATA_ENCODING",
                              "PDF_VERSION",
                              "PDF_OPEN_PASSWD_REQ",
                              "PDF_OPEN_PASSWD",
                              "PDF_PERM_PASSWD_REQ",
                              "PDF_PERM_PASSWD",
                              "PDF_PRINTPERM",
                              "proof_profileToBeEmbedded"};
        std::vector<std::string> out;
        for (const char* n : list)
            out.push_back(lowerName(n));
        return out;
    }();
    return names;
}

SavedLogicalNames::~SavedLogicalNames() { restore(); }

void SavedLogicalNames::save()
{
    restore();
    for (const std::string& name : savedOutputNames()) {
        std::string value;
        if (lognam(name.c_str(), value))
            values_.emplace_back(name, std::move(value));
        else
            values_.emplace_back(name, std::nullopt);
    }
}

void SavedLogicalNames::restore()
{
    for (auto& [name, value] : values_) {
        deflognam(name.c_str(), value ? value->c_str() : nullptr);
        if (value)
            wipe(*value);
    }
    values_.clear();
}

bool isPdfOutput(const OutputJob& s)
{
    return s.outputKind == 10 || s.outputKind == 11 || (s.outputKind == 12 && strcasecmp(s.vynProoferType, "PDF") == 0);
}

int Set_Proofer_Options(const OutputJob* settings, SavedLogicalNames* saved, const char* configName)
{
    if (!settings || !saved)
        return -1;
    const OutputJob& s = *settings;
    saved->save();
    const int kind = s.outputKind;
    const bool postScript = kind == 4 || kind == 5;
    const bool pdf = isPdfOutput(s);

    define("SPLITSEP", "0");
    define("ANTIALIAS", "");
    define("DUPLEX", "");
    define("shortsideduplex", "");
    define("PRINTERTYPE", s.rtlProoferType);
    define("OCOMPRESS", s.compression);
    define("qrnproofext1", "qrnoututil_proof.dll");
    defineFileNames(s);
    if (splitsSeparations(s))
        define("SPLITSEP", "1");

    if (kind == 9) {
        define("qrnoutgeneric_dll", "qrnout_jlticf.dll");
        define("qrnoutgeneric_class", "CQrnOutJltIcf");
        define("Indigo_m1", flag(s.indigoM1 != 0));
        define("Indigo_ImagesDir", text(s.indigoRipTiffPath));
        define("Proof_VariableData", flag(s.variableData != 0));
        define("Indigo_PrintPriority", std::to_string(s.indigoPrintPriority));
        define("Indigo_Retain", std::to_string(s.indigoRetain));
        define("Indigo_PutInHold", flag(s.indigoPutInHold));
        define("Indigo_JobComment", text(s.indigoJobComment));
        define("Indigo_Lut", text(s.indigoLut));
        define("Indigo_Screen", text(s.indigoScreen));
    } else {
        define("qrnoutgeneric_dll", "");
        define("qrnoutgeneric_class", "");
        define("Indigo_m1", " ");
        define("Indigo_ImagesDir", "");
        define("Proof_VariableData", "");
    }

    if (s.duplex) {
        define("DUPLEX", "1");
        define("shortsideduplex", flag(s.shortSideDuplex == 1));
    }
    if (s.duplex || s.centerPage)
        define("ALIGNMENT", "0");

    if (kind == 8) {
        define("PRINTERNAME", s.deviceName);
        define("CONFIGURATION", text(configName));
        define("GDI_TO_FILE", flag(s.toFile != 0));
    }
    if (kind == 1)
        define("PRINTERNAME", "");

    if (postScript) {
        define("Monochrome_Output", flag(s.monochromeOutput != 0));
        define("OFORMAT", "ps");
        // The module finds the PPD options by their address; the name lives
        // in this process only, never in the environment.
        define("PPDOptions", s.ppdOptions ? std::to_string(reinterpret_cast<uintptr_t>(s.ppdOptions)) : "0");
        define("SINGLEFILE", flag(!s.splitPages));
        define("DATA_ENCODING", s.encoding);
        if (s.paperName && *s.paperName) {
            char* keyword = paperKeyword(s.ppdFile, s.paperName);
            define("PaperSize", text(keyword));
            std::free(keyword);
        } else {
            define("PaperSize", "");
        }
        define("TraySelection", s.paperTray);
        define("PPDfilename", s.ppdFile);
        define("PaperSize_Height", number(s.paperHeight));
        define("PaperSize_Width", number(s.paperWidth));
        define("Paper_Roll_Fed", flag(s.paperSupply == 0));
    }
    if (pdf) {
        define("Monochrome_Output", flag(s.monochromeOutput != 0));
        define("OFORMAT", "pdf");
        define("qrnproofext2", "qrnext_xmp_proof.dll");
        define("SINGLEFILE", flag(!s.splitPages));
        define("DATA_ENCODING", s.encoding);
        define("PDF_VERSION", s.pdfVersion);
        const bool open = s.pdfOpenPasswordRequired != 0, perm = s.pdfPermissionPasswordRequired != 0;
        define("PDF_OPEN_PASSWD_REQ", flag(open));
        define("PDF_OPEN_PASSWD", open ? s.pdfOpenPassword : "");
        define("PDF_PERM_PASSWD_REQ", flag(perm));
        define("PDF_PERM_PASSWD", perm ? s.pdfPermissionPassword : "");
        define("PDF_PRINTPERM", perm ? flag(s.pdfPrintPermission != 0) : "0");
        define("proof_profileToBeEmbedded", s.embeddedProfile);
        define("PaperSize", text(s.paperName));
        define("PaperSize_Height", number(s.paperHeight));
        define("PaperSize_Width", number(s.paperWidth));
    }
    if (kind == 7) {
        if (!s.paperName || !*s.paperName)
            define("papersize", "");
        else if (strcasecmp(s.paperName, "job") != 0)
            define("papersize", s.paperName);
    }
    return 0;
}

void restoreOutputLogicalNames(SavedLogicalNames* saved)
{
    if (saved)
        saved->restore();
}

void redefineOutputLogicalNames(const OutputJob* settings)
{
    if (!settings)
        return;
    const OutputJob& s = *settings;
    define("OCOMPRESS", s.compression);
    defineFileNames(s);
    if (s.duplex) {
        define("DUPLEX", "1");
        if (s.shortSideDuplex == 1)
            define("shortsideduplex", "1");
        define("ALIGNMENT", "0");
    } else if (s.centerPage) {
        define("DUPLEX", "0");
        define("ALIGNMENT", "0");
    }
    define("OCOMPRESS", s.compression);
}

} // namespace dotsim
