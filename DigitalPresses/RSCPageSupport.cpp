/*
 * Builds page titles as rich text, repeating the translated cycle label in transparent type before
 * a subtitle so that both lines start equally far in.
 */
#include "DigitalPresses/RSCPageSupport.h"

#include "View/TranslatedTexts.h"

#include <string>

QString cycleTitle(int cycle, const QString& title, const QString& subtitle)
{
    const QString label = translateReplacingToQString("CYCLE %1:", {"%1", std::to_string(cycle)}, std::string());
    const QString line = label + QLatin1Char(' ') + title;
    if (subtitle.isEmpty())
        return line;
    return line + QStringLiteral("<br><font color=\"transparent\">") + label + QStringLiteral("</font> ") + subtitle;
}
