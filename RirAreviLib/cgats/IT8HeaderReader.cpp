// Header of an IT8/CGATS file as written (no upper-casing, no quote
// handling), for carrying a reference file's header into new files.

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8ByteStream.h"
#include "RirAreviLib/cgats/IT8Data.h"

// Copies the lines ahead of the data format into one LF-separated text. Both entry points drop any
// stream still open, open their own source and share one loop, which closes the stream when done.
std::string IT8Data::readPlainLine()
{
    std::string line;
    for (;;) {
        const int byte = stream->get();
        if (byte < 0)
            break;
        const char c = char(byte);
        // Skips blank lines and also the LF of a CRLF pair, whose CR already ended the previous
        // line.
        if (line.empty() && (c == '\r' || c == '\n'))
            continue;
        if (c == '\r' || c == '\n' || c == '\0')
            break;
        // Turns a decimal comma into a point, so "0,5" becomes "0.5"; commas in descriptive text
        // change as well.
        line.push_back(c == ',' ? '.' : c);
    }
    return line;
}

std::string IT8Data::readHeader(const char* path, std::vector<std::string>& customLines)
{
    if (!stream)
        stream = std::make_unique<RirAreviLib::it8::ByteStream>();
    stream->close();
    if (!stream->open(path))
        throw eCannotOpenData;
    return readOpenHeader(customLines);
}

std::string IT8Data::readHeaderText(std::string_view bytes, std::vector<std::string>& customLines)
{
    if (!stream)
        stream = std::make_unique<RirAreviLib::it8::ByteStream>();
    stream->close();
    if (!stream->openMemory(bytes))
        throw eCannotOpenData;
    return readOpenHeader(customLines);
}

std::string IT8Data::readOpenHeader(std::vector<std::string>& customLines)
{
    std::string header;
    std::string pendingName;
    while (!stream->atEnd()) {
        const std::string line = readPlainLine();
        if (line.size() < 2 || line.find("NUMBER_OF_FIELDS") != std::string::npos)
            continue;
        if (line.find("BEGIN_DATA_FORMAT") != std::string::npos)
            break;
        const std::size_t declaration = line.find("KEYWORD\t");
        if (declaration != std::string::npos) {
            pendingName = line;
            // Eight is the length of "KEYWORD" plus its tab: "KEYWORD\tFOO" leaves "FOO", and a
            // later line "FOO 3" is then collected. Only the latest declaration is pending, so a
            // second one replaces it.
            pendingName.erase(declaration, 8);
        } else if (!pendingName.empty() && line.find(pendingName) != std::string::npos) {
            customLines.push_back(line);
            pendingName.clear();
        }
        // Declarations and their value lines stay in the header too.
        header += line;
        header += '\n';
    }
    stream->close();
    return header;
}
