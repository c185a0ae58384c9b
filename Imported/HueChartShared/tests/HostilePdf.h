// PDF files written byte by byte, for the forms a PDF library would not
// write: page trees thousands of levels deep, streams that expand far past
// their size, lengths that lie, arrays nested past a parser's bound.
#pragma once

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace hostilepdf {

// Flate data that decodes to the bytes given, followed by padding bytes
// (spaces unless told).
inline std::string deflated(const std::string& bytes, std::size_t padding = 0, char fill = ' ')
{
    Pl_Buffer out("deflated");
    Pl_Flate flate("deflate", &out, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const std::string spaces(1 << 20, fill);
    for (std::size_t left = padding; left > 0;) {
        const std::size_t n = std::min(left, spaces.size());
        flate.write(reinterpret_cast<const unsigned char*>(spaces.data()), n);
        left -= n;
    }
    flate.finish();
    std::unique_ptr<Buffer> buffer(out.getBuffer());
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Where a file with a cross-reference stream differs from the plain form:
// bytes before its header (offsets count from the header), what stands
// between "startxref" and its offset, more keys in the stream's dictionary,
// and incremental updates after it.
struct XrefLayout
{
    std::string beforeHeader;
    std::string afterStartxref = "\n";
    std::string extraDictionary;
    int updates = 0;
};

// Objects numbered from 1 in the order added, each the text between
// "N 0 obj" and "endobj".
class RawPdf
{
public:
    int add(const std::string& body)
    {
        m_objects.push_back(body);
        return int(m_objects.size());
    }
    void set(int number, const std::string& body) { m_objects[std::size_t(number - 1)] = body; }
    int next() const { return int(m_objects.size()) + 1; }

    static std::string stream(const std::string& dictionary, const std::string& data)
    {
        return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    }

    // With a classic cross-reference table; root is the catalogue.
    std::string bytes(int root) const
    {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + m_objects[i] + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(m_objects.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out += line;
        }
        out += "trailer\n<< /Size " + std::to_string(m_objects.size() + 1) + " /Root " + std::to_string(root)
               + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

    // With a Flate cross-reference stream of extra free entries past the
    // objects (so that it decodes to 7 bytes an entry, as many as asked),
    // and the objects named in packed put into one Flate object stream
    // padded with spaces.
    std::string bytesWithStreams(int root, const std::vector<int>& packed, std::size_t streamPadding,
                                 std::size_t freeEntries = 0, const XrefLayout& layout = {})
    {
        std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        m_decodedBytes = 0;
        const int objectStream = int(m_objects.size()) + 1;
        const int xrefStream = objectStream + 1;
        std::vector<std::string> entries(std::size_t(xrefStream) + 1, entry(0, 0, 0));
        entries[0] = entry(0, 0, 0xFFFF);
        std::string header, body;
        int index = 0;
        for (int n : packed) {
            header += std::to_string(n) + " " + std::to_string(body.size()) + " ";
            body += m_objects[std::size_t(n - 1)] + "\n";
            entries[std::size_t(n)] = entry(2, objectStream, index++);
        }
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            if (entries[i + 1][0] == 2)
                continue;
            entries[i + 1] = entry(1, out.size(), 0);
            out += std::to_string(i + 1) + " 0 obj\n" + m_objects[i] + "\nendobj\n";
        }
        if (!packed.empty()) {
            entries[std::size_t(objectStream)] = entry(1, out.size(), 0);
            m_decodedBytes = header.size() + body.size() + streamPadding;
            out += std::to_string(objectStream) + " 0 obj\n"
                   + stream("/Type /ObjStm /N " + std::to_string(packed.size()) + " /First "
                                + std::to_string(header.size()) + " /Filter /FlateDecode",
                            deflated(header + body, streamPadding))
                   + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        entries[std::size_t(xrefStream)] = entry(1, xref, 0);
        std::string table;
        for (const std::string& e : entries)
            table += e;
        // The free entries to spare: seven zero bytes each.
        m_decodedBytes += table.size() + 7 * freeEntries;
        const std::size_t size = entries.size() + freeEntries;
        out += std::to_string(xrefStream) + " 0 obj\n"
               + stream("/Type /XRef /Size " + std::to_string(size) + " /W [1 4 2] /Root " + std::to_string(root)
                            + " 0 R /Filter /FlateDecode" + layout.extraDictionary,
                        deflated(table, 7 * freeEntries, '\0'))
               + "\nendobj\n";
        // Each update: a cross-reference stream of its own entry alone,
        // naming the section before it.
        std::size_t last = xref;
        for (int i = 0; i < layout.updates; ++i) {
            const std::size_t number = size + std::size_t(i);
            const std::size_t at = out.size();
            out += std::to_string(number) + " 0 obj\n"
                   + stream("/Type /XRef /Size " + std::to_string(number + 1) + " /Index [" + std::to_string(number)
                                + " 1] /W [1 4 2] /Root " + std::to_string(root) + " 0 R /Prev " + std::to_string(last),
                            entry(1, at, 0))
                   + "\nendobj\n";
            m_decodedBytes += 7;
            last = at;
        }
        out += "startxref" + layout.afterStartxref + std::to_string(last) + "\n%%EOF\n";
        return layout.beforeHeader + out;
    }

    // What the streams of the last bytesWithStreams decode to together.
    std::size_t decodedBytes() const { return m_decodedBytes; }

    // A cross-reference stream entry: type, second and third field.
    static std::string entry(int type, std::size_t field2, int field3)
    {
        std::string e(7, '\0');
        e[0] = char(type);
        for (int i = 0; i < 4; ++i)
            e[std::size_t(1 + i)] = char((field2 >> (8 * (3 - i))) & 0xFF);
        e[5] = char((field3 >> 8) & 0xFF);
        e[6] = char(field3 & 0xFF);
        return e;
    }

    std::vector<std::string> m_objects;
    std::size_t m_decodedBytes = 0;
};

inline std::string separation(const std::string& pdfName)
{
    return "[/Separation " + pdfName
           + " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.3 0.6 0] /N 1 >>]";
}

// A catalogue, a page tree of levels nodes above one page painting with
// the space given: objects 1 (catalogue), 2 .. levels + 1 (nodes), then the
// page and its contents.
inline RawPdf pageTree(int levels, const std::string& space = separation("/Deep#20Ink"))
{
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    for (int level = 0; level < levels; ++level)
        pdf.add("<< /Type /Pages /Kids [" + std::to_string(level + 3) + " 0 R] /Count 1"
                + (level > 0 ? " /Parent " + std::to_string(level + 1) + " 0 R" : std::string()) + " >>");
    const int page = pdf.next();
    pdf.add("<< /Type /Page /Parent " + std::to_string(page - 1) + " 0 R /MediaBox [0 0 100 100] /Contents "
            + std::to_string(page + 1) + " 0 R /Resources << /ColorSpace << /CS0 " + space + " >> >> >>");
    pdf.add(RawPdf::stream("", "q Q"));
    return pdf;
}

// A page tree of pages distinct pages, fanOut kids a node, each page
// painting with the space given through resources inherited from the root.
inline RawPdf manyPages(int pages, int fanOut, const std::string& space = separation("/Many#20Ink"))
{
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("");
    const int contents = pdf.add(RawPdf::stream("", "q Q"));
    std::vector<int> level;
    for (int i = 0; i < pages; ++i)
        level.push_back(
            pdf.add("<< /Type /Page /MediaBox [0 0 100 100] /Contents " + std::to_string(contents) + " 0 R >>"));
    while (level.size() > std::size_t(fanOut)) {
        std::vector<int> up;
        for (std::size_t i = 0; i < level.size(); i += std::size_t(fanOut)) {
            std::string kids;
            const std::size_t end = std::min(level.size(), i + std::size_t(fanOut));
            for (std::size_t k = i; k < end; ++k)
                kids += std::to_string(level[k]) + " 0 R ";
            up.push_back(pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(end - i) + " >>"));
        }
        level = up;
    }
    std::string kids;
    for (int kid : level)
        kids += std::to_string(kid) + " 0 R ";
    pdf.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages)
                   + " /Resources << /ColorSpace << /CS0 " + space + " >> >> >>");
    return pdf;
}

// A one-page job whose page paints with a colour space of count zeros
// after its Separation space, all packed in one object stream.
inline std::string packedZeros(std::size_t count)
{
    RawPdf pdf = pageTree(1);
    std::string zeros;
    zeros.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i)
        zeros += "0 ";
    pdf.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ColorSpace << "
               "/CS0 "
                   + separation("/Deep#20Ink") + " /CS1 5 0 R >> >> >>");
    pdf.add("[" + zeros + "]");
    return pdf.bytesWithStreams(1, {1, 2, 3, 5}, 0);
}

// A one-page job and count object streams of one object each, all named by
// one cross-reference stream (not compressed); with lengthsApart each stream's length is a
// plain object of its own, written before it.
inline std::string oneObjectStreams(int count, bool lengthsApart = false)
{
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::string> entries{RawPdf::entry(0, 0, 0xFFFF)};
    const std::string plain[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << "
                                 "/ColorSpace << /CS0 "
                                     + separation("/Packed#20Ink") + " >> >> >>",
                                 RawPdf::stream("", "q Q")};
    for (const std::string& body : plain) {
        entries.push_back(RawPdf::entry(1, out.size(), 0));
        out += std::to_string(entries.size() - 1) + " 0 obj\n" + body + "\nendobj\n";
    }
    for (int i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (lengthsApart) {
            length = entries.size();
            entries.push_back(RawPdf::entry(1, out.size(), 0));
        }
        const std::size_t stream = entries.size();
        const std::string data = std::to_string(stream + 1) + " 0 " + std::to_string(i);
        if (lengthsApart)
            out += std::to_string(length) + " 0 obj\n" + std::to_string(data.size()) + "\nendobj\n";
        entries.push_back(RawPdf::entry(1, out.size(), 0));
        entries.push_back(RawPdf::entry(2, stream, 0));
        const std::string dictionary =
            "/Type /ObjStm /N 1 /First " + std::to_string(data.find(' ', data.find(' ') + 1) + 1);
        out += std::to_string(stream) + " 0 obj\n"
               + (lengthsApart ? "<< " + dictionary + " /Length " + std::to_string(length) + " 0 R >>\nstream\n" + data
                                     + "\nendstream"
                               : RawPdf::stream(dictionary, data))
               + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    entries.push_back(RawPdf::entry(1, xref, 0));
    std::string table;
    for (const std::string& e : entries)
        table += e;
    // Not compressed, so that a test may change an entry.
    out += std::to_string(entries.size() - 1) + " 0 obj\n"
           + RawPdf::stream("/Type /XRef /Size " + std::to_string(entries.size()) + " /W [1 4 2] /Root 1 0 R", table)
           + "\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// A one-page job whose catalogue, page tree and page are packed in one
// object stream, named by a cross-reference stream of eight-byte entries
// (/W [1 4 3]), both Flate streams. A stream given a row length is written
// through a PNG predictor in rows of that length (each tagged "None"; the
// object stream padded with spaces, the cross-reference stream with free
// entries, to whole rows; xrefRow a multiple of 8), its parameters naming
// that row as its /Columns. Filters given (" /Filter ... /DecodeParms ...")
// stand in a stream's dictionary in place of its own.
inline std::string predictedStreams(std::size_t xrefRow, std::size_t objectRow, const std::string& xrefFilters = "",
                                    const std::string& objectFilters = "")
{
    RawPdf pdf = pageTree(1);
    const auto entry = [](int type, std::size_t field2, std::size_t field3) {
        std::string e(8, '\0');
        e[0] = char(type);
        for (int i = 0; i < 4; ++i)
            e[std::size_t(1 + i)] = char((field2 >> (8 * (3 - i))) & 0xFF);
        for (int i = 0; i < 3; ++i)
            e[std::size_t(5 + i)] = char((field3 >> (8 * (2 - i))) & 0xFF);
        return e;
    };
    const auto predicted = [](std::string data, std::size_t row, char fill) {
        if (row == 0)
            return data;
        data.resize((data.size() + row - 1) / row * row, fill);
        std::string rows;
        for (std::size_t at = 0; at < data.size(); at += row)
            rows += '\0' + data.substr(at, row);
        return rows;
    };
    const auto filters = [](std::size_t row, const std::string& given) {
        if (!given.empty())
            return given;
        return " /Filter /FlateDecode"
               + (row == 0 ? std::string() : " /DecodeParms << /Predictor 12 /Columns " + std::to_string(row) + " >>");
    };
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::string> entries{entry(0, 0, 0xFFFF), entry(2, 5, 0), entry(2, 5, 1), entry(2, 5, 2)};
    entries.push_back(entry(1, out.size(), 0));
    out += "4 0 obj\n" + pdf.m_objects[3] + "\nendobj\n";
    std::string header, body;
    for (int n = 1; n <= 3; ++n) {
        header += std::to_string(n) + " " + std::to_string(body.size()) + " ";
        body += pdf.m_objects[std::size_t(n - 1)] + "\n";
    }
    entries.push_back(entry(1, out.size(), 0));
    out += "5 0 obj\n"
           + RawPdf::stream("/Type /ObjStm /N 3 /First " + std::to_string(header.size())
                                + filters(objectRow, objectFilters),
                            deflated(predicted(header + body, objectRow, ' ')))
           + "\nendobj\n";
    const std::size_t xref = out.size();
    entries.push_back(entry(1, xref, 0));
    std::string table;
    for (const std::string& e : entries)
        table += e;
    if (xrefRow)
        table.resize((table.size() + xrefRow - 1) / xrefRow * xrefRow, '\0');
    out += "6 0 obj\n"
           + RawPdf::stream("/Type /XRef /Size " + std::to_string(table.size() / 8) + " /W [1 4 3] /Root 1 0 R"
                                + filters(xrefRow, xrefFilters),
                            deflated(predicted(table, xrefRow, '\0')))
           + "\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace hostilepdf
