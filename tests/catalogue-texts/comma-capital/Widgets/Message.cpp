// A text with a capital after its comma, and two message parts of one
// sentence, joined with a line feed, the second one capitalised.
QString translateToQString(const std::string& key);
QString loc(const char* key) { return translateToQString(key); }

QString advice() { return translateToQString("CHECK PAPER"); }
void details(QString& out) { out = loc("CHECK THE PAPER,") + "\n" + loc("AND THE INKS."); }
