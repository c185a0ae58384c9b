#pragma once
// Line assembly of the description files: every line ends with CR LF.
#include <string>
#include <string_view>

class DescriptionLines
{
public:
    DescriptionLines& operator<<(std::string_view piece)
    {
        text_.append(piece);
        return *this;
    }
    DescriptionLines& operator<<(int value)
    {
        text_.append(std::to_string(value));
        return *this;
    }
    // Ends the current line.
    void end() { text_.append("\r\n"); }
    void line(std::string_view whole)
    {
        text_.append(whole);
        end();
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};
