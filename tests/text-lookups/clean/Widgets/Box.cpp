#include "View/TranslatedTexts.h"

QString title() { return translateToQString("TITLE"); }

class Box
{
    QString tr(const char* key) const;
};
