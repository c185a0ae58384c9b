// Calls the check must read: direct lookups, local wrappers, joined
// literals, a conditional, a key with a line break, and a key that is built
// at run time (which it cannot see), a starting value that is no key, and a
// key thrown as an exception.
#include <string>

QString translateToQString(const std::string& key);
QString trKey(const char* key) { return translateToQString(key); }
void show(const QString& text);
void status(const char* key, int code)
{
    if (code)
        show(translateToQString(key));
}

void texts(bool flag, const std::string& built)
{
    translateToQString("IN THE CATALOGUE");
    trKey("MISSING THROUGH A WRAPPER");
    translateToQString("JOINED "
                       "LITERALS");
    translateToQString(flag ? "FIRST CHOICE" : "MISSING SECOND CHOICE");
    translateToQString("TWO\nLINES");
    translateToQString(built);
    status("MISSING THROUGH A FUNCTION", 1);
    translateToQString("320.0 mm");
    // translateToQString("MISSING IN A COMMENT");
}

// A wrapper whose key is not its first parameter.
struct Column
{
    void setTitle(const QString& title);
};
void describe(Column& column, int width, const char* titleKey)
{
    if (width)
        column.setTitle(translateToQString(titleKey));
}
void columns(Column& column) { describe(column, 75, "MISSING AS A LATER ARGUMENT"); }

// A model throws a key; the text is translated where it is shown.
void refuse(bool flag)
{
    if (flag)
        throw std::runtime_error("MISSING AS A THROWN KEY");
    throw std::runtime_error("a reason in words, no key");
}
