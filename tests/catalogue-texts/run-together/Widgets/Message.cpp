// A message appended to one variable: the optional middle part starts with
// a blank, the last part does not, so it runs into whichever text is
// before it.
QString translateToQString(const std::string& key);
QString trKey(const char* key) { return translateToQString(key); }

QString information(bool first)
{
    QString text = trKey("INFO");
    if (first)
        text += trKey("FIRST");
    text += trKey("TIME");
    return text;
}
