// A text whose second sentence starts in lower case, and a message joined
// from a sentence and a text that starts in lower case.
QString translateToQString(const std::string& key);

QString finished() { return translateToQString("DONE. CLOSE"); }
QString saved() { return translateToQString("SAVED.") + " " + translateToQString("NEXT STEP"); }
