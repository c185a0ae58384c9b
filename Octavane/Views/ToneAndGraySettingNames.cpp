/*
 * Builds a string map of the three tone-and-gray settings and their translated labels from a table
 * filled on the first call.
 */
#include "Octavane/Views/ToneAndGraySettingNames.h"

#include "View/TranslatedTexts.h"

#include <array>

QStringMap<TandemaWrapper::ToneAndGraySetting> toneAndGraySettingDisplayNames()
{
    // Translated once: the language does not change while the program runs.
    static const std::array<std::pair<TandemaWrapper::ToneAndGraySetting, QString>, 3> names = {{
        {TandemaWrapper::Tone, translateToQString("TONE MEASUREMENTS ONLY")},
        {TandemaWrapper::Both, translateToQString("BOTH TONE AND GRAY BALANCE MEASUREMENTS")},
        {TandemaWrapper::Gray, translateToQString("MAINLY GRAY BALANCE MEASUREMENTS")},
    }};
    // The map is constructed anew on each call; only the table stays between calls.
    return QStringMap<TandemaWrapper::ToneAndGraySetting>(names.data(), int(names.size()), "ToneAndGraySetting");
}
