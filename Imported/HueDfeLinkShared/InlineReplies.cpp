// Inline measurement files of the front end: the JSON ticket of a chart, the
// termination ticket, the XML reply and the JSON measurement file a press
// drops into the reply folder, and the simulated press that writes them.
// Every file is written through a synced temporary file and a rename, the
// data before the reply that names it, so a reader never sees half a file.
#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Replies are a line of XML, measurement files one chart: anything larger
// is no file of a press.
constexpr std::uintmax_t kMaxReplyBytes = 1u << 20;
// Tickets and measurement files share this limit, since each carries a whole CGATS text as one
// JSON string.
constexpr std::uintmax_t kMaxJsonBytes = 64u << 20;

// Gives the text with its surrounding quotes, ready to stand as a JSON value. Quotes and
// backslashes get a backslash, control characters an escape, and bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is.
std::string jsonQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // The cast matters where char is signed: the UTF-8 byte 0xC3 would be negative there,
            // count as below 0x20 and be escaped as a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                // Backslash, u, four hex digits and the closing NUL take seven bytes.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

// The code comes from four hex digits, so it is at most 0xFFFF and three bytes are enough. For
// example 0xE9 becomes 0xC3 0xA9, and 0x20AC becomes 0xE2 0x82 0xAC.
void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The string value of a top-level key of a small JSON object; false when
// the key is missing or its value is no well-formed string.
bool jsonStringValue(const std::string& json, const std::string& key, std::string* value)
{
    // Searching with both quotes keeps text inside values written by jsonQuoted from matching: a
    // quoted key in there has a backslash before its closing quote.
    const std::string quotedKey = "\"" + key + "\"";
    std::size_t at = json.find(quotedKey);
    if (at == std::string::npos)
        return false;
    at = json.find_first_not_of(" \t\r\n", at + quotedKey.size());
    if (at == std::string::npos || json[at] != ':')
        return false;
    at = json.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos || json[at] != '"')
        return false;
    std::string out;
    // Ends at the first quote that no backslash precedes as an escape. Only there is *value
    // assigned, so a failed read leaves the caller's string as it was.
    for (std::size_t i = at + 1; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            *value = std::move(out);
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character of the file has nothing to escape.
        if (++i >= json.size())
            return false;
        switch (json[i]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            // i stands on the u, so the last digit is at i + 4 and must still be a valid index:
            // with i at 5, a text of 10 characters is just long enough.
            if (i + 4 >= json.size())
                return false;
            unsigned code = 0;
            for (int d = 1; d <= 4; ++d) {
                const char h = json[i + d];
                // Each digit moves the earlier ones up four bits: 00e9 goes through 0, 0, 0xE and
                // ends at 0xE9.
                code <<= 4;
                if (h >= '0' && h <= '9')
                    code |= unsigned(h - '0');
                else if (h >= 'a' && h <= 'f')
                    code |= unsigned(h - 'a' + 10);
                else if (h >= 'A' && h <= 'F')
                    code |= unsigned(h - 'A' + 10);
                else
                    return false;
            }
            appendUtf8(out, code);
            // Stops on the last digit; the loop's own increment steps past it.
            i += 4;
            break;
        }
        default: return false;
        }
    }
    return false;
}

// The reason of a failure is dropped and no error is set: callers treat a missing, oversized or
// otherwise unreadable file alike, as no usable file.
bool readSmallFile(const std::string& path, std::uintmax_t limit, std::string* bytes)
{
    std::string why;
    return WideFile::ReadRegularFile(path, limit, *bytes, why) == WideFile::RegularFileRead::Ok;
}

// Undoes CMSDFE_XmlEscaped in one pass from left to right, without looking at its own output
// again. So "&amp;lt;" gives the text "&lt;" and not "<".
std::string xmlUnescaped(const std::string& text)
{
    static const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : entities) {
                if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += c;
                    // One less than the entity's length, because the loop adds one more: for
                    // "&lt;" i moves by 3 here and by 1 there.
                    i += std::char_traits<char>::length(entity) - 1;
                    replaced = true;
                    break;
                }
            }
        }
        // An ampersand that starts none of the five entities is kept as it is, so numeric
        // references come through undecoded.
        if (!replaced)
            out += text[i];
    }
    return out;
}

// The value runs to the next double quote, which works because the writers escape quotes inside
// values. On failure *value keeps what it held.
bool xmlAttribute(const std::string& element, const std::string& name, std::string* value)
{
    // The leading blank makes the name match as a whole: a search for "Id" does not stop at the
    // end of "JobId".
    const std::string start = " " + name + "=\"";
    const std::size_t at = element.find(start);
    if (at == std::string::npos)
        return false;
    const std::size_t from = at + start.size();
    const std::size_t end = element.find('"', from);
    if (end == std::string::npos)
        return false;
    *value = xmlUnescaped(element.substr(from, end - from));
    return true;
}

// A plain name: it may not leave the folder it is put in.
bool isPlainName(const std::string& name)
{
    // "." and ".." would name the folder itself or its parent, and a NUL would cut the path short
    // once it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\0') == std::string::npos;
}

// CMSDFE_ParseDFEReply compares against these same words, so both must change together. Any other
// kind gives nullptr, which CMSDFE_WriteReply refuses.
const char* statusOf(CMSDFEConnect::ReplyType kind)
{
    switch (kind) {
    case CMSDFEConnect::ReplyMeasurements: return "measured";
    case CMSDFEConnect::ReplyCancelled: return "cancelled";
    case CMSDFEConnect::ReplyError: return "error";
    default: return nullptr;
    }
}

} // namespace

int CMSDFE_MakeJSONTicket(const std::string& path, const std::string& chartCgats, bool extraMagenta)
{
    if (path.empty() || chartCgats.empty()) {
        error_set("CMSDFE_MakeJSONTicket: no ticket path or no chart");
        return -1;
    }
    // CMSDFE_ReadJSONTicket looks for the extraMagenta key with exactly this spacing, one blank
    // after the colon. Changing the layout here means changing the search there.
    const std::string json = "{\n  \"extraMagenta\": " + std::string(extraMagenta ? "true" : "false")
                             + ",\n  \"chart\": " + jsonQuoted(chartCgats) + "\n}\n";
    if (!huecore::writeFileAtomically(path, json)) {
        error_set(("CMSDFE_MakeJSONTicket: cannot write '" + path + "'").c_str());
        return -1;
    }
    return 0;
}

// Only the chart is required; extraMagenta may be null. A ticket without the flag reads as false.
bool CMSDFE_ReadJSONTicket(const std::string& path, std::string* chartCgats, bool* extraMagenta)
{
    std::string json;
    if (!readSmallFile(path, kMaxJsonBytes, &json) || !jsonStringValue(json, "chart", chartCgats))
        return false;
    // The chart text cannot fake the flag, because jsonQuoted puts backslashes before its quotes.
    if (extraMagenta)
        *extraMagenta = json.find("\"extraMagenta\": true") != std::string::npos;
    return true;
}

// Everything that cannot be used gives ReplyNotForUs: an unreadable file, another element, a
// missing job id or status, an unknown status word. jobId and text may be null and are written
// only for a recognised status.
CMSDFEConnect::ReplyType CMSDFE_ParseDFEReply(const std::string& path, std::string* jobId, std::string* text)
{
    std::string xml;
    if (!readSmallFile(path, kMaxReplyBytes, &xml))
        return CMSDFEConnect::ReplyNotForUs;
    const std::size_t at = xml.find("<InlineMeasurementReply ");
    if (at == std::string::npos)
        return CMSDFEConnect::ReplyNotForUs;
    // The first '>' ends the tag, since CMSDFE_XmlEscaped writes that character in values as an
    // entity.
    const std::size_t end = xml.find('>', at);
    if (end == std::string::npos)
        return CMSDFEConnect::ReplyNotForUs;
    const std::string element = xml.substr(at, end - at);
    std::string job, status, value;
    if (!xmlAttribute(element, "JobId", &job) || !xmlAttribute(element, "Status", &status))
        return CMSDFEConnect::ReplyNotForUs;
    // Text is optional, so the result is ignored and the value stays empty without it. In a
    // measured reply of the simulated press it holds the path of the measurement file.
    xmlAttribute(element, "Text", &value);
    CMSDFEConnect::ReplyType kind = CMSDFEConnect::ReplyNotForUs;
    if (status == "measured")
        kind = CMSDFEConnect::ReplyMeasurements;
    else if (status == "cancelled")
        kind = CMSDFEConnect::ReplyCancelled;
    else if (status == "error")
        kind = CMSDFEConnect::ReplyError;
    if (kind != CMSDFEConnect::ReplyNotForUs) {
        if (jobId)
            *jobId = job;
        if (text)
            *text = value;
    }
    return kind;
}

// An empty measurements string counts as failure, which matches CMSDFE_WriteMeasurementFile
// refusing to write one.
bool CMSDFE_ReadJSON(const std::string& path, std::string* cgats)
{
    std::string json;
    std::string value;
    if (!readSmallFile(path, kMaxJsonBytes, &json) || !jsonStringValue(json, "measurements", &value) || value.empty())
        return false;
    *cgats = std::move(value);
    return true;
}

int CMSDFE_WriteMeasurementFile(const std::string& path, const std::string& cgats)
{
    if (path.empty() || cgats.empty()
        || !huecore::writeFileAtomically(path, "{\n  \"measurements\": " + jsonQuoted(cgats) + "\n}\n")) {
        error_set(("CMSDFE_WriteMeasurementFile: cannot write '" + path + "'").c_str());
        return -1;
    }
    return 0;
}

// The job id becomes the file name, so job "a7" is answered by a7.xml in the folder. It is
// therefore checked as a plain name before any path is built.
int CMSDFE_WriteReply(const std::string& folder, const std::string& jobId, CMSDFEConnect::ReplyType kind,
                      const std::string& text)
{
    const char* status = statusOf(kind);
    if (!status || !isPlainName(jobId)) {
        error_set("CMSDFE_WriteReply: no reply kind or no plain job id");
        return -1;
    }
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<InlineMeasurementReply JobId=\""
                            + CMSDFE_XmlEscaped(jobId) + "\" Status=\"" + status + "\" Text=\""
                            + CMSDFE_XmlEscaped(text) + "\"/>\n";
    if (!huecore::writeFileAtomically((fs::path(folder) / (jobId + ".xml")).string(), xml)) {
        error_set(("CMSDFE_WriteReply: cannot write into '" + folder + "'").c_str());
        return -1;
    }
    return 0;
}

// The ticket goes into the json subfolder of the hot folder as the job id plus ".terminate.xml".
// The link and the last argument are not used.
int CMSDFE_WriteTerminationTicket(CMSDFE_Link*, const std::string& pressId, CMSDFEConnect::TerminationType type,
                                  const std::string& jobId, const std::string& hotFolder, const std::string&)
{
    if (!isPlainName(jobId) || hotFolder.empty()) {
        error_set("CMSDFE_WriteTerminationTicket: no plain job id or no hot folder");
        return -1;
    }
    std::error_code ec;
    const fs::path folder = fs::path(hotFolder) / "json";
    // A folder that already exists is no error, and a failure to create it is not tested here: it
    // shows as a failed write below.
    fs::create_directories(folder, ec);
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TerminationOrder JobId=\""
                            + CMSDFE_XmlEscaped(jobId) + "\" Press=\"" + CMSDFE_XmlEscaped(pressId) + "\" Type=\""
                            + std::to_string(int(type)) + "\"/>\n";
    if (!huecore::writeFileAtomically((folder / (jobId + ".terminate.xml")).string(), xml)) {
        error_set(("CMSDFE_WriteTerminationTicket: cannot write into '" + folder.string() + "'").c_str());
        return -1;
    }
    return 0;
}

// Cancelling wins over an error text, and an error text over measurements. Without a ticket file
// nothing is written and the result is false.
bool CMSDFE_SimulateSPM(CMSDFE_Link*, const std::string& ticketPath, const std::string& replyFolder,
                        const std::string& target, const std::string& measurementsCgats, bool cancelled,
                        const std::string& errorText)
{
    std::error_code ec;
    if (!fs::is_regular_file(ticketPath, ec))
        return false;
    // The job id is the ticket's file name without its last extension: job7.xml answers as job7.
    const std::string job = fs::path(ticketPath).stem().string();
    if (cancelled)
        return CMSDFE_WriteReply(replyFolder, job, CMSDFEConnect::ReplyCancelled, std::string()) == 0;
    if (!errorText.empty())
        return CMSDFE_WriteReply(replyFolder, job, CMSDFEConnect::ReplyError, errorText) == 0;
    // When the measurement file cannot be written the && stops here, and no reply goes out that
    // names it.
    return CMSDFE_WriteMeasurementFile(target, measurementsCgats) == 0
           && CMSDFE_WriteReply(replyFolder, job, CMSDFEConnect::ReplyMeasurements, target) == 0;
}

namespace {

// The attribute of the first element of that name in a small XML ticket.
std::string ticketAttribute(const std::string& path, const std::string& element, const std::string& name)
{
    std::string xml;
    if (!readSmallFile(path, kMaxReplyBytes, &xml))
        return std::string();
    // The blank after the element name keeps "Job" from matching "JobTicket", which comes first in
    // a ticket.
    const std::size_t at = xml.find("<" + element + " ");
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = xml.find('>', at);
    std::string value;
    if (end == std::string::npos || !xmlAttribute(xml.substr(at, end - at), name, &value))
        return std::string();
    return value;
}

} // namespace

// Returns the job id the order is for, not a flag; an empty string means the file holds no
// termination order.
std::string CMSDFE_GetIsTerminationOrderFromXML(const std::string& path)
{
    return ticketAttribute(path, "TerminationOrder", "JobId");
}

// CMSDFE_WriteXML writes this element only for inline jobs, so other tickets give an empty string.
std::string CMSDFE_GetJobIdFromXML(const std::string& path)
{
    return ticketAttribute(path, "InlineMeasurement", "first");
}

// CMSDFE_WriteXML stores only the chart's file name and puts the ticket beside it. The ticket's
// own folder therefore completes the path: /hot/a.xml with file "c.pdf" gives /hot/c.pdf.
std::string CMSDFE_GetDestinationFilePathFromXML(const std::string& path)
{
    const std::string file = ticketAttribute(path, "Job", "file");
    if (!isPlainName(file))
        return std::string();
    return (fs::path(path).parent_path() / file).string();
}

int CMSDFE_GetInkSetFromXML(const std::string& path)
{
    const std::string value = ticketAttribute(path, "Configuration", "inkSet");
    char* end = nullptr;
    const long inkSet = std::strtol(value.c_str(), &end, 10);
    // The empty test is needed because strtol turns an empty text into 0, a valid ink set. *end
    // refuses trailing characters, as in "12x".
    if (value.empty() || *end || inkSet < 0 || inkSet > 1000)
        return -1;
    // A ticket an earlier run left in the hot folder has no numbering: it
    // names its set in the first one.
    const std::string numbering = ticketAttribute(path, "Configuration", "inkSetNumbering");
    // Without a numbering strtol is not called and end still belongs to the ink set, so the check
    // below looks at it only when a numbering is there.
    const long number = numbering.empty() ? 0 : std::strtol(numbering.c_str(), &end, 10);
    if (!numbering.empty() && (*end || number < 0 || number > 1000))
        return -1;
    return TIDB_InkSetOfStoredNumber(int(inkSet), int(number));
}

std::string CMSDFE_GetPressFromXML(const std::string& path) { return ticketAttribute(path, "JobTicket", "press"); }

// Only the exact text "1" counts; a missing attribute or file gives false.
bool CMSDFE_GetMOneFromXML(const std::string& path)
{
    return ticketAttribute(path, "PrintingPreferences", "magentaOne") == "1";
}
