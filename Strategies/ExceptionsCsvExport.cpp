#include "AppServices/TextLookup.h"
#include "Strategies/ExceptionsCsvExport.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/PathHelpers.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "Strategies/ExceptionsList.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>
#include <locale>
#include <sstream>

namespace {
const char* const separator = ",";
const char* const lineEnd = "\r\n";

// A number as the C library's %.5g writes it, always with a decimal point.
std::string number(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(5);
    stream << value;
    return stream.str();
}

std::string quotedNumber(double value) { return quoteCsvField(number(value)); }

std::string columnName(const std::string& name)
{
    if (name.size() != 1)
        return name;
    const auto& ctype = std::use_facet<std::ctype<char>>(std::locale());
    return std::string(1, ctype.toupper(name[0]));
}

int positionOfSame(const std::vector<InkModelPtr>& inks, const InkModelPtr& ink)
{
    for (std::size_t k = 0; k < inks.size(); ++k)
        if (inks[k] && ink && inks[k]->isSameObject(*ink))
            return static_cast<int>(k);
    return -1;
}
} // namespace

std::string quoteCsvField(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string exceptionsCsv(const StrategyModelPtr& strategy, int deltaEFormula, const ExceptionsListModel& list)
{
    if (!strategy)
        return std::string();
    std::vector<std::string> abbreviations = strategy->outputInkAbbreviations();
    for (std::string& abbreviation : abbreviations)
        abbreviation = localizedInkAbbreviation(abbreviation);
    // The extra output inks that no custom values use get columns of their own.
    std::vector<InkModelPtr> otherExtraInks;
    const std::vector<InkModelPtr> forCustomValues = strategy->extraOutputInksForCustomValues();
    for (const InkModelPtr& ink : strategy->extraOutputInks())
        if (positionOfSame(forCustomValues, ink) < 0)
            otherExtraInks.push_back(ink);

    std::string csv;
    csv +=
        "\"" + localizeKey("COLOR STRATEGY") + ": \"" + separator + quoteCsvField(strategy->strategyName()) + lineEnd;
    csv += "\"" + localizeKey("DELTA E (NO SYMBOL)") + " " + localizeKey("FORMULA") + ": \"" + separator
           + quoteCsvField(deltaEMethodName(deltaEFormula)) + lineEnd;
    // Without an output profile the profile cell stays empty.
    const ProfileModelPtr profile = strategy->destinationProfileOrNull();
    csv += quoteCsvField(localizeKey("OUTPUT PROFILE:")) + " " + separator
           + quoteCsvField(profile ? profile->profileName() : std::string()) + lineEnd;

    std::vector<std::string> header = {
        localizeKey("INK BOOK NAME"),       localizeKey("INK NAME"),        localizeKey("USE"),
        localizeKey("LAB") + " L",          localizeKey("LAB") + " a",      localizeKey("LAB") + " b",
        localizeKey("DELTA E (NO SYMBOL)"), localizeKey("SEPARATIONS USED")};
    for (const std::string& abbreviation : abbreviations)
        header.push_back("%" + columnName(abbreviation));
    for (const InkModelPtr& ink : otherExtraInks)
        header.push_back("%" + columnName(ink ? ink->name() : std::string()));
    for (std::size_t k = 0; k < header.size(); ++k)
        csv += (k ? separator : "") + quoteCsvField(header[k]);

    // The model's own order: neither the view's sorting nor its filter.
    for (int row = 0; row + 1 < list.rowCount(); ++row) {
        const ExceptionItemPtr item = list.itemAt(row);
        if (!item)
            continue;
        csv += lineEnd;
        const InkModelPtr ink = item->ink();
        csv += quoteCsvField(ink ? ink->bookDisplayName() : std::string()) + separator;
        csv += quoteCsvField(ink ? ink->displayName() : std::string()) + separator;
        csv += quoteCsvField(localizeKey(item->optionLabel().c_str())) + separator;
        const std::vector<double> values = item->conversionValues();
        double lab[3] = {0.0, 0.0, 0.0};
        strategy->exceptionLab(values, lab, ink);
        for (const double component : lab)
            csv += quotedNumber(component) + separator;
        const double deltaE = item->deltaE();
        if (deltaE > 0.0 && deltaE < 999.9 && item->type() != 1 && item->type() != 4)
            csv += quotedNumber(deltaE);
        csv += separator;
        if (item->type() == 4) {
            csv += std::string(values.size() + 1, ',');
            continue;
        }
        if (item->type() == 1) {
            const int z = positionOfSame(otherExtraInks, ink);
            csv += quoteCsvField("1");
            for (const double value : values)
                csv += separator + quotedNumber(z < 0 ? value * 100.0 : 0.0);
            for (int k = 0; k < static_cast<int>(otherExtraInks.size()); ++k)
                csv += separator + quotedNumber(k == z ? 100.0 : 0.0);
            continue;
        }
        const auto used = std::count_if(values.begin(), values.end(), [](double v) { return v > 0.00001; });
        csv += quoteCsvField(std::to_string(used));
        for (const double value : values)
            csv += separator + quotedNumber(value * 100.0);
        for (std::size_t k = 0; k < otherExtraInks.size(); ++k)
            csv += separator + quotedNumber(0.0);
    }
    return csv;
}

void exportExceptionsCsv(QWidget* parent, const StrategyModelPtr& strategy, const std::function<std::string()>& csvText)
{
    if (!strategy)
        return;
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const QString fileName = QString::fromStdString(encodeIllegalFileNameCharacters(strategy->strategyName()) + ".csv");
    const QString folder = QString::fromStdString(preferences->csvFolderPath());
    const QString proposed = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    const QString chosen = getSaveFileNameWithValidName(parent, translateToQString("EXPORT TO CSV..."), proposed,
                                                        translateToQString("CSV FILES (*.csv)"), nullptr);
    if (chosen.isEmpty())
        return;
    preferences->setCsvFolderPath(QFileInfo(chosen).absolutePath().toStdString());
    GeneralPreferences::save();

    // Written beside the target and renamed over it, so that a failed export
    // never leaves a half-written file in place of an earlier one. The flush
    // is checked on its own: the commit does not see a write that fails
    // only when the buffer goes out (a full disk), and would rename an empty
    // file over the earlier one.
    const std::string csv = csvText();
    QSaveFile file(chosen);
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size())
                         && file.flush() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        const QFileInfo info(chosen);
        QMessageBox::warning(parent, translateToQString("MESSAGE"),
                             translateToQString("THE FILE %1 COULD NOT BE WRITTEN IN THE FOLDER %2 (%3).")
                                 .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), reason),
                             QMessageBox::Ok);
    }
}
