// Whether a name read from outside (a PDF job, a chart file, a measurement
// file, an ink book's entry) may be an ink's name. A name is shown, stored in
// ink books and written to chart files line by line, so none may carry a
// control character (C0, DEL, C1 with NEL, the line and paragraph
// separators), nor an invisible format character that makes two names look
// alike or turns the text around where it is shown (zero-width spaces and
// joiners, the byte order mark, bidirectional controls, Arabic number signs,
// tag characters), nor bytes that are not UTF-8.
#pragma once

#include <string>

namespace huecore {

enum class InkNameFault {
    None,
    Control,
    NotUtf8,
};

InkNameFault inkNameFault(const std::string& name);

// The reason for a refused name, with the name's bytes escaped: "an ink name
// holds a control character: A\xe2\x80\x8bB"; empty for a sound name.
std::string inkNameProblem(const std::string& name);

// The reason of the first ink of an ink book's file text ("ink=" lines, the
// name the second of the fields separated by '|') whose name inkNameProblem
// refuses; empty when there is none. For a book that comes from elsewhere
// (a package, the ink-library service) before it is stored.
std::string inkBookTextProblem(const std::string& bookText);

// The text with every byte that is not printable ASCII written as \xNN, so
// that a reason never carries a name's raw bytes.
std::string escapedText(const std::string& text);

} // namespace huecore
