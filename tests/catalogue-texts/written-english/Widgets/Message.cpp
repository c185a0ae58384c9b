// Joins that read as English: a blank or a line break at every joint, the
// two branches of an if/else never meet, a filter list joined with ";;",
// and an abbreviation that ends in a full stop.
QString translateToQString(const std::string& key);
QString trKey(const char* key) { return translateToQString(key); }

QString information(bool first)
{
    QString text = trKey("INFO");
    if (first)
        text += trKey("FIRST");
    text += trKey("TIME");
    text += QStringLiteral("<br><br>");
    text += trKey("CLICK");
    return text;
}

QString servers(bool none)
{
    QString text = trKey("NOT FOUND");
    text += QLatin1Char(' ');
    if (none)
        text += trKey("NONE");
    else
        text += trKey("SOME").arg(3);
    return text;
}

QString details() { return trKey("CHECK THE PAPER,") + "\n" + trKey("AND THE INKS."); }
QString filters() { return trKey("ALL FILES") + ";;" + trKey("ICC FILES"); }
