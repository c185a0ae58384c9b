// Calls the check must read: direct lookups, a local wrapper, joined
// literals, a conditional, a key with a line break, and a key that is built
// at run time (which it cannot see).
#include <string>

QString translateToQString(const std::string& key);
QString trKey(const char* key) { return translateToQString(key); }

void texts(bool flag, const std::string& built)
{
    translateToQString("IN THE CATALOGUE");
    trKey("MISSING THROUGH A WRAPPER");
    translateToQString("JOINED "
                       "LITERALS");
    translateToQString(flag ? "FIRST CHOICE" : "MISSING SECOND CHOICE");
    translateToQString("TWO\nLINES");
    translateToQString(built);
    // translateToQString("MISSING IN A COMMENT");
}
