// Attribute rows of a configuration: label and value pairs chosen by its
// output type and destination. Passwords are never shown.
#include "ttessalinconfig/TConfig.h"

#include <cstdio>
#include <vector>

namespace ttc {

namespace {

const char* yesNo(bool on) { return on ? "Yes" : "No"; }
// A fixed mask, so a row gives away neither a password nor its length.
constexpr const char* kMask = "********";

} // namespace

// Works in two steps: it collects label and value rows from the state of the record, then copies
// them out. With max 0 nothing is copied and out may be null, which is how the rows are counted.
// Otherwise out holds two buffers per row. Returns the number of rows, or -1.
int TConfig::Get_Attributes(char** out, int max) const
{
    try {
        if (!out && max != 0) {
            std::fputs("Error in function Get_Attributes\n", stdout);
            return -1;
        }
        // -1 is the one negative size let through; it reaches copyPadded unchanged.
        if (max < -1) {
            std::fputs("Invalid value for max characters - \"Get_Attributes\" \n", stdout);
            return -1;
        }
        // Rows are gathered before anything is copied, so counting and filling follow the same
        // conditions and cannot disagree for an unchanged record.
        std::vector<std::pair<std::string, std::string>> rows;
        auto row = [&](const char* label, const std::string& value) { rows.emplace_back(label, value); };
        auto text = [](const Text& t) { return t.value_or(std::string()); };
        // Unit_Name gives null for an unknown unit, and the lambda below turns that into an empty
        // text before it reaches %s. A width of 210 in unit 0 shows as "210 mm".
        const char* unitName = PaperRecord::Unit_Name(paper.unit);
        auto length = [&](double v) { return formatC("%.7g %s", v, unitName ? unitName : ""); };
        const bool ps = Is_PostScript(), pdf = Is_Pdf(), tiff = Is_Tiff();
        const bool rtl = Is_Type(type::kRtl), gdi = Is_Gdi(), indigo = Is_Type(type::kHpIndigo);
        const bool eprinter = Is_EPrinter(), lumistrand = Is_Type(type::kLumistrand);
        // Only an absent format reads as "Job". The comparison that follows is exact, so an empty
        // text or "job" counts as a user-defined format.
        const std::string formatName = paper.format.value_or(std::string("Job"));
        const bool jobFormat = formatName == "Job";

        row("ConfigName", text(configName));
        row("OutputType", text(outputType));
        row("Resolution", formatC("%.7g", resolution));
        // An output destination outside 0 to 2 gets no "Output to" row at all.
        if (outputTo == 0) {
            row("Output to", "File");
            row("Outdir", text(outputPath));
        }
        if (outputTo == 1)
            row("Output to", "Device");
        if (outputTo == 1 && (ps || rtl))
            row("Proofername", text(prooferName));
        if (outputTo == 2) {
            row("Output to", "FTP Server");
            row("FTP_ServerName", text(ftpServer));
            row("FTP Path", text(ftpPath));
        }
        if (gdi)
            row("Proofername", text(prooferName));
        if (rtl)
            row("Proofertype", text(prooferType));
        if (lumistrand)
            row("Tiff preview", yesNo(tiffPreview));
        if (indigo) {
            row("RipTiffPath", text(ripTiffPath));
            row("PressTiffPath", text(pressTiffPath));
            row("IndigoScreen", text(indigoScreen));
            row("IndigoJobLUT", text(indigoJobLut));
            row("Indigo M1", yesNo(indigoM1));
            // The row exists only for exactly six colours; there is no "No" row. Rows like this
            // one make the number of rows vary with the content of the record, not just with its
            // type.
            if (colours.count() == 6)
                row("Indichrome", "Yes");
            row("Separated Output", "Yes");
            row("OutputColorSpace", formatC("%d", outputColorSpace));
        }
        if (tiff || ps || pdf)
            row("Compression", text(compression));
        if (ps || pdf)
            row("Encoding", text(encoding));
        if (pdf) {
            row("PDF Version", text(pdfVersion));
            // The password rows depend on the required flags alone. The mask appears whether or
            // not a password is stored.
            if (pdfOpenRequired) {
                row("PDF Open Rqd", "Yes");
                row("PDF Open Password", kMask);
            }
            if (pdfPermissionRequired) {
                row("PDF Permission Rqd", "Yes");
                row("PDF Permission Password", kMask);
                row("PDF Printing Allowed", yesNo(pdfPrintingAllowed));
                row("PDF Change Allowed", yesNo(pdfChangeAllowed));
            }
        }
        if (eprinter) {
            row("Proofername", text(prooferName));
            row("Proofertype", text(prooferType));
            row("PRNResolution", text(prnResolution));
            row("Manufacturer", text(manufacturer));
            row("HalftoneMode", text(halftoneMode));
            row("InkType", text(inkType));
            row("MediaType", text(mediaType));
            row("QlfFile", text(qlfFile));
        }
        if (!eprinter && inkLimit)
            row("Ink Limit", *inkLimit);
        if (Is_Type(type::kTiffScreened) && splitSeparations) {
            row("Split Separations", "Yes");
            if (colours.count() == 6)
                row("Hexachrome", "Yes");
        }
        if ((ps || pdf) && splitPages)
            row("Split Pages", "Yes");
        if (ps && ppdFileSpec) {
            // Cuts at the last slash or backslash, so paths of both styles work: "C:\ppd\a.ppd"
            // gives "a.ppd". A name without a separator is shown whole.
            const auto sep = ppdFileSpec->find_last_of("/\\");
            row("PPD", sep == std::string::npos ? *ppdFileSpec : ppdFileSpec->substr(sep + 1));
        }
        if (rtl || gdi) {
            row("Paper Format", formatName);
            row("PaperWidth", length(paper.width));
            row("PaperHeight", length(paper.height));
        }
        if (eprinter) {
            row("Papertray", text(paperTray));
            row("Paper Format", formatName);
            row("PaperWidth", length(paper.width));
            row("PaperHeight", length(paper.height));
        }
        if (ps) {
            row("Paper Format", formatName);
            row("Papertray", text(paper.tray));
        }
        if (tiff || indigo) {
            row("Paper Format", jobFormat ? "Job" : "User Defined");
            if (!jobFormat) {
                row("PaperWidth", length(paper.height));
                row("PaperHeight", length(paper.width));
            }
        }
        if (ps) {
            row("Duplex", yesNo(duplex));
            if (duplex)
                row("Duplex Edge", duplexMode == 0 ? "Long Edge" : "Short Edge");
        }
        // Labels are not unique. An e-printer with a centred page already has a PaperWidth row and
        // gets another here, so rows must be told apart by position and not by label.
        if (!lumistrand && !tiff && !gdi && !rtl) {
            row("Centre Page", yesNo(centrePage));
            if (centrePage) {
                row("PaperWidth", length(paper.width));
                if (paper.Is_Sheet_Fed())
                    row("PaperHeight", length(paper.height));
            }
        }
        if (pdf) {
            row("Paper Format", jobFormat ? "Job" : "User Defined");
            if (!jobFormat) {
                row("PaperHeight", length(paper.height));
                row("PaperWidth", length(paper.width));
            }
        }
        row("Proofer Profile", text(prooferProfile));

        // Row i fills out[2i] with its label and out[2i + 1] with its value; the third row (i = 2)
        // goes to out[4] and out[5]. The size of out is not passed in, so the caller must provide
        // twice the number of rows beforehand.
        if (max != 0) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                copyPadded(out[2 * i], max, rows[i].first);
                copyPadded(out[2 * i + 1], max, rows[i].second);
            }
        }
        return static_cast<int>(rows.size());
    } catch (...) {
        // No exception leaves the function; a failed allocation ends here as -1 like the argument
        // errors.
        std::fputs("Exception occured in function Get_Attributes\n", stdout);
        return -1;
    }
}

// Counts by running Get_Attributes without outputs. The result holds only while the record stays
// unchanged: switching the output type or adding a sixth colour between counting and fetching can
// change it.
int TConfig::Get_Number_Of_Attributes() const
{
    try {
        const int n = Get_Attributes(nullptr, 0);
        if (n < 0)
            std::fputs("Error while getting the list of attributes", stdout);
        return n < 0 ? -1 : n;
    } catch (...) {
        std::fputs("Exception occured in function Get_Attributes\n", stdout);
        return -1;
    }
}

} // namespace ttc
