/*
 * Turns measurement files into data sets of the profile's sections and judges the data sets a
 * section holds. addFiles first collects the readable charts as entries, splitting charts of more
 * than four inks into one entry per section. It then lets the user settle doubtful assignments and
 * only at the end changes the work data, so cancelling leaves the sections untouched.
 * checkSectionDataSets is a separate pass that the caller runs afterwards; it rewrites the warning
 * texts of the section and its data sets.
 */
#include "Octavane/Views/SectionDataSetImporter.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvInks.h"
#include "Octavane/Views/OctavaneChartInks.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OvAssignDataToSectionDialog.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>

namespace {

// One chart on its way into a section. The parts of a split file carry no path and no date, only a
// name made from the file name and the section.
struct ImportEntry
{
    boost::shared_ptr<TCgats> cgats;
    QDateTime date;
    std::string path;
    std::string fileName;
    std::vector<TCMS::InkSetInk> inks;
    OvnSectionPtr section;
    // True only when the chart lists the section's inks in the section's own order.
    bool inksMatch = false;
};

QString fileMessage(const char* key, const std::string& path)
{
    return translateToQString(key).arg(QString::fromStdString(path));
}

void warn(QWidget* parent, const char* title, const QString& text)
{
    QMessageBox::warning(parent, translateToQString(title), text, QMessageBox::Ok);
}

std::string lowered(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for letters outside ASCII.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The section's ink letter of a model ink (cyan C ... violet V).
std::string inkLetter(TCMS::InkSetInk ink) { return octavaneInkLetter(int(ink)); }

std::vector<TCMS::InkSetInk> inksOfChart(const TCgats& chart)
{
    std::vector<TCMS::InkSetInk> inks;
    for (int ink : octavaneInksOfChart(chart))
        inks.push_back(static_cast<TCMS::InkSetInk>(ink));
    return inks;
}

} // namespace

// Filters the caller's list in place, keeping its order, and returns false when nothing is left.
// Case does not count: of "a.TXT", "b.it8" and "c.pdf" the first two stay. Only the extension is
// looked at; addFiles checks the contents.
bool SectionDataSetImporter::keepMeasurementFiles(std::vector<std::string>& paths)
{
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        const std::string extension = lowered(extensionOf(path));
        if (extension == ".txt" || extension == ".it8")
            kept.push_back(path);
    }
    paths = kept;
    return !paths.empty();
}

// Only the names within the given section count as taken, so the same name may occur in another
// section.
std::string SectionDataSetImporter::uniqueDataSetName(const std::string& path, const OvnSectionPtr& section) const
{
    std::string name;
    fileNameOfPath(path, name);
    std::vector<std::string> taken;
    if (data)
        for (const OvnDatasetPtr& dataSet : data->dataSets(section))
            taken.push_back(dataSet->name);
    return makeUniqueName(name, {".txt", ".it8", ".cgats"}, taken, [](const std::string&) { return true; });
}

// Recognises an earlier import by the names addFiles gives to the parts of a split file: for
// "chart.txt" it looks for a data set whose name contains "chart.txt (". The two places must keep
// the same pattern. Only the CMYK section is searched, and without such a section the answer is
// true, which makes addFiles turn the file down.
bool SectionDataSetImporter::multiSectionFileAlreadyAdded(const std::string& path, const OvWizardData& workData)
{
    const OvnSectionPtr cmyk = workData.section(SectionCMYK);
    if (!cmyk)
        return true;
    std::string name;
    fileNameOfPath(path, name);
    for (const OvnDatasetPtr& dataSet : workData.dataSets(cmyk))
        if (dataSet->name.find(name + " (") != std::string::npos)
            return true;
    return false;
}

// A file that fails a check is reported and skipped while the others carry on. The result holds
// list items only for data sets that went into the selected section, so it can be empty although
// other sections received data. No value means there was nothing to work with or the user
// cancelled, and in both cases no data set was added.
boost::optional<std::vector<ItemModelPtr>>
SectionDataSetImporter::addFiles(const std::vector<std::string>& paths, const OvnSectionPtr& selected,
                                 const std::function<bool()>& confirmDiscardUnfinishedWork)
{
    if (paths.empty() || !data)
        return boost::none;
    GeneralPreferences* preferences = GeneralPreferences::instance();
    // Remembered before the files are read, so the folder is kept even when every file is rejected
    // or the user cancels.
    preferences->setImportFolderPath(
        QFileInfo(QString::fromStdString(paths.front())).absoluteDir().path().toStdString());
    GeneralPreferences::save();

    // Keyed by the name of the future data set, which is also how the dialog's answers find their
    // entry again. The map makes the later loops run in name order, not in the order of the files.
    std::map<std::string, ImportEntry> entries;
    std::vector<QString> multiSectionFiles;
    bool needsAssignment = false;
    bool split = false;
    // Finds the section for an entry's inks and files the entry under its name. One doubtful entry
    // is enough to bring up the dialog for the whole batch: when no section fits, the ink order
    // differs, nothing is selected, or the section is not the selected one. If four files fit the
    // selected section and a fifth belongs elsewhere, the dialog lists all five.
    auto routeEntry = [&](const std::string& name, ImportEntry entry) {
        bool standardized = false;
        entry.section = data->sectionForInks(entry.inks, &standardized);
        // Comparing the vectors also compares the order, so cyan, magenta, yellow, black does not
        // match a section that starts with black.
        entry.inksMatch = entry.section && entry.inks == entry.section->channels;
        if (!entry.section || !entry.inksMatch || !selected || !(*entry.section == *selected))
            needsAssignment = true;
        entries.emplace(name, std::move(entry));
    };

    for (const std::string& path : paths) {
        bool nameTaken = false;
        // The call also fills nameTaken, which is needed further down to choose a name for a
        // single-section file.
        if (data->isDataSetFileAdded(path, nameTaken)) {
            warn(parent, "CHROMAPLAN",
                 fileMessage("THE FOLLOWING CGATS FILE WAS ALREADY ADDED TO A SECTION: \n %1", path));
            continue;
        }
        auto cgats = boost::make_shared<TCgats>(path.c_str());
        if (cgats->GetErrorCode() != 0) {
            warn(parent, "CHROMAPLAN",
                 fileMessage("THE FOLLOWING FILE WAS NOT RECOGNIZED AS A CGATS FILE: \n %1", path));
            continue;
        }
        // Either spectral values or Lab values will do; a chart with neither holds only ink
        // amounts or other columns.
        if (!cgats->ContainsWaveLengths(0) && !cgats->ContainsLab(0)) {
            warn(parent, "CHROMAPLAN",
                 fileMessage("THE FOLLOWING CGATS FILE DOES NOT CONTAIN MEASUREMENT DATA: \n %1", path));
            continue;
        }
        // Zero-filled so that an empty first character reliably means no message was written. A
        // message rejects the file even when the sample count looks valid.
        char errorText[256] = {};
        if (TCMS_CGATSGetNrSamples(cgats.get(), errorText) < 1 || errorText[0] != '\0') {
            warn(parent, "CHROMAPLAN",
                 fileMessage("THE FOLLOWING FILE WAS NOT RECOGNIZED AS A CGATS FILE: \n %1", path));
            continue;
        }
        // Spot colours are counted only when the chart has no process colours at all; the two
        // numbers are never added. Fewer than four inks is rejected, exactly four is a single
        // section, and more than four goes to the split below.
        int inkCount = cgats->GetNrProcessColors(0);
        if (inkCount == 0)
            inkCount = cgats->GetNrSpotColors(0);
        if (inkCount < 4) {
            warn(parent, "CHROMAPLAN",
                 fileMessage(
                     "THE FOLLOWING CGATS FILE CONTAINS LESS THAN 4 INK SEPARATIONS AND CANNOT BE IMPORTED: \n %1",
                     path));
            continue;
        }
        std::string fileName;
        fileNameOfPath(path, fileName);
        if (inkCount > 4) {
            const auto parts = TCMS_CGATSSplitIntoOctavaneSections(colorLibrary(), cgats.get());
            const char* rejection =
                parts.empty() ? "THE FOLLOWING CGATS FILE IS NOT A VALID MULTI-SECTION CGATS: \n %1" : nullptr;
            // Tested second so that its message replaces the one about an invalid file when both
            // apply.
            if (multiSectionFileAlreadyAdded(path, *data))
                rejection = "THE FOLLOWING CGATS FILE WAS ALREADY ADDED TO A SECTION: \n %1";
            if (rejection) {
                warn(parent, "CHROMAPLAN", fileMessage(rejection, path));
                continue;
            }
            // The first part accounts for four inks and each further part for one more, so seven
            // inks should give four parts. If only three come back, 7 differs from 3 + 3 and the
            // user is told that some data is left out; the parts that were found are still
            // imported.
            if (inksOfChart(*cgats).size() != parts.size() + 3)
                warn(
                    parent, "CHROMAPLAN",
                    fileMessage("THE FOLLOWING CGATS FILE IS A MULTI-SECTION CGATS: %1. SOME OF THE MULTICOLOR DATA IN "
                                "THIS FILE COULD NOT BE IMPORTED BECAUSE IT IS IN THE WRONG FORMAT.",
                                path));
            for (const auto& part : parts) {
                ImportEntry entry;
                entry.cgats = part;
                entry.inks = inksOfChart(*part);
                bool standardized = false;
                const OvnSectionPtr section = data->sectionForInks(entry.inks, &standardized);
                std::vector<int> numbers(entry.inks.begin(), entry.inks.end());
                // A part whose inks fit no section is named by its ink list instead, so the user
                // can still tell it apart in the dialog. The " (" in the name is what
                // multiSectionFileAlreadyAdded searches for.
                const std::string name =
                    fileName + " (" + (section ? sectionKindName(section) : octavaneInkListText(numbers, false)) + ")";
                entry.fileName = name;
                routeEntry(name, std::move(entry));
            }
            multiSectionFiles.push_back(QString::fromStdString(path));
            split = true;
            continue;
        }
        ImportEntry entry;
        entry.cgats = cgats;
        entry.path = parentPath(path);
        entry.fileName = fileName;
        entry.inks = inksOfChart(*cgats);
        const QFileInfo info(QString::fromStdString(path));
        // Linux file systems seldom record a birth time.
        entry.date = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        // A new name is made only if the name is taken and a section is selected, since uniqueness
        // is worked out against that section.
        const std::string name = nameTaken && selected ? uniqueDataSetName(path, selected) : fileName;
        routeEntry(name, std::move(entry));
    }

    // Reported after the loop so that several split files produce one message with a list, not one
    // message each.
    if (multiSectionFiles.size() == 1) {
        warn(parent, "CHROMAPLAN",
             translateToQString("THE FOLLOWING CGATS FILE IS A MULTI-SECTION CGATS: %1. ITS SECTIONS WILL BE IMPORTED "
                                "AS SEPARATE MEASUREMENTS.")
                 .arg(multiSectionFiles.front()));
    } else if (multiSectionFiles.size() > 1) {
        QStringList list;
        for (const QString& file : multiSectionFiles)
            list << file;
        warn(parent, "CHROMAPLAN",
             translateToQString("THE FOLLOWING CGATS FILES ARE MULTI-SECTION CGATS:") + QStringLiteral("\n\n")
                 + list.join(QStringLiteral("\n")) + QStringLiteral("\n\n")
                 + translateToQString("THESE FILES' SECTIONS WILL BE IMPORTED AS SEPARATE MEASUREMENTS."));
    }

    // Skipped when every entry matches the selected section exactly, so the plain case needs no
    // question.
    if (needsAssignment && !entries.empty()) {
        std::vector<OvAssignDataPart> parts;
        for (const auto& [name, entry] : entries)
            parts.push_back({name, entry.inks, entry.section, entry.inksMatch});
        OvAssignDataToSectionDialog dialog(parent, data, selected, parts, split);
        if (dialog.exec() != QDialog::Accepted)
            return boost::none;
        for (const auto& [name, section] : dialog.assignments()) {
            const auto found = entries.find(name);
            if (found == entries.end())
                continue;
            // An answer without a section means the user leaves this chart out. Entries the dialog
            // does not mention keep the section found from their inks.
            if (section)
                found->second.section = section;
            else
                entries.erase(found);
        }
    }
    // Entries no section takes cannot be added.
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second.section ? std::next(it) : entries.erase(it);

    // The question is asked once, at the first unfinished section found. A yes then holds for all
    // sections receiving data, and a no ends the import while the work data is still unchanged.
    for (const auto& [name, entry] : entries)
        if (entry.section->unfinishedRecord()) {
            if (!confirmDiscardUnfinishedWork())
                return boost::none;
            for (auto& other : entries)
                other.second.section->discardUnfinishedRecord();
            break;
        }

    bool failed = false;
    std::vector<ItemModelPtr> newItems;
    for (const auto& [name, entry] : entries) {
        const OvnSectionPtr& section = entry.section;
        auto dataSet =
            boost::make_shared<OvnDatasetStruct>(int(sectionExtraChannel(section)), entry.cgats, name, entry.path,
                                                 entry.date, entry.fileName, section->state != Processed);
        // A failure does not stop the remaining entries; it is remembered and reported once after
        // the loop. Data sets for other sections get no list item, because the caller inserts the
        // returned items into the list of the selected section.
        if (!data->addDataSet(section, dataSet))
            failed = true;
        else if (selected && *section == *selected)
            newItems.push_back(boost::make_shared<SectionDataItem>(dataSet, SectionDataItem::MeasuredRow));
    }
    if (failed)
        warn(parent, "MESSAGE", translateToQString("ERROR ADDING CGATS DATA"));
    return newItems;
}

std::string SectionDataSetImporter::inkAbbreviations(const std::vector<TCMS::InkSetInk>& inks)
{
    std::string text;
    for (TCMS::InkSetInk ink : inks)
        text += localizedInkAbbreviation(inkLetter(ink));
    return text;
}

// Compares the inks regardless of their order and returns an empty string when they agree. The
// same four inks in another order give no text; a section of cyan, magenta, yellow and black
// against a chart with violet in place of black does. checkSectionDataSets relies on the empty
// result to tell a different order from wrong inks.
std::string SectionDataSetImporter::inkMismatchText(const std::vector<TCMS::InkSetInk>& dataSetInks,
                                                    const std::vector<TCMS::InkSetInk>& sectionInks)
{
    const bool same = dataSetInks.size() == sectionInks.size()
                      && std::all_of(dataSetInks.begin(), dataSetInks.end(), [&](TCMS::InkSetInk ink) {
                             return std::find(sectionInks.begin(), sectionInks.end(), ink) != sectionInks.end();
                         });
    if (same)
        return std::string();
    return localizeReplace2("%1 INSTEAD OF %2.", {"%1", inkAbbreviations(dataSetInks)},
                            {"%2", inkAbbreviations(sectionInks)}, std::string());
}

// Works in two stages. The section's warning gathers differences between its data sets, and each
// data set's own warning then tells of wrong inks or, failing that, of a high deviation from the
// average. Everything is worked out afresh, so it can be run again after any change to the
// section.
void SectionDataSetImporter::checkSectionDataSets(const OvnSectionPtr& section)
{
    if (!section || !data)
        return;
    const std::vector<OvnDatasetPtr> dataSets = data->dataSets(section);
    if (dataSets.empty()) {
        // With no data sets left, an old warning would have nothing to refer to.
        section->warningText.clear();
        return;
    }
    std::string warning;
    const OvnDatasetPtr& first = dataSets.front();
    if (std::any_of(dataSets.begin(), dataSets.end(),
                    [&](const OvnDatasetPtr& d) { return d->sampleCount != first->sampleCount; }))
        warning += localize("THE DATA SETS HAVE A DIFFERENT NUMBER OF PATCHES, THE SECTION WILL USE THE HIGHEST "
                            "NUMBER OF PATCHES PRESENT.",
                            std::string())
                   + "\n";
    if (std::any_of(dataSets.begin(), dataSets.end(),
                    [&](const OvnDatasetPtr& d) { return d->hasWavelengths != first->hasWavelengths; }))
        warning += localize("THE DATA SETS HAVE DIFFERENT DEFINITION TYPES, ALL DATA WILL BE CONVERTED TO LAB FOR "
                            "PROCESSING.",
                            std::string())
                   + "\n";
    for (std::size_t i = 1; i < dataSets.size(); ++i) {
        const auto& inks = dataSets[i]->cgatsInkIds;
        // Reports only the right inks in another order; wrong inks give a mismatch text and are
        // dealt with per data set below. The first case found is enough for the section's warning.
        if (inks != section->channels && inkMismatchText(inks, section->channels).empty()) {
            warning += localizeReplace2("THE INK ORDERS OF THE DATA SETS ARE DIFFERENT: %1 INSTEAD OF %2.",
                                        {"%1", inkAbbreviations(inks)}, {"%2", inkAbbreviations(section->channels)},
                                        std::string())
                       + "\n";
            break;
        }
    }
    // A data set without a chart counts as having an empty condition, so the comparison also works
    // for it.
    const auto conditionOf = [](const OvnDatasetPtr& d) {
        return d->currentCgats() ? d->currentCgats()->GetMeasurementCondition() : std::string();
    };
    for (std::size_t i = 1; i < dataSets.size(); ++i)
        if (conditionOf(dataSets[i]) != conditionOf(first)) {
            warning +=
                localize("THE DATA SETS WERE MEASURED USING DIFFERENT MEASUREMENT CONDITIONS", std::string()) + "\n";
            break;
        }
    section->warningText = warning;

    // Only data sets with the section's inks take part in the comparison below. Their old warnings
    // are cleared first, because a deviation noted in an earlier run may no longer hold once data
    // sets were added or removed.
    std::vector<OvnDatasetPtr> usable;
    for (const OvnDatasetPtr& dataSet : dataSets) {
        const std::string mismatch = inkMismatchText(dataSet->cgatsInkIds, section->channels);
        if (mismatch.empty()) {
            dataSet->warningText.clear();
            dataSet->shortWarningText.clear();
            usable.push_back(dataSet);
        } else {
            dataSet->warningText = localizeReplace1("THE DATASET HAS THE WRONG INKS FOR THIS SECTION: %1",
                                                    {"%1", mismatch}, std::string());
            dataSet->shortWarningText = localizeReplace1("WRONG INKS: %1", {"%1", mismatch}, std::string());
        }
    }
    // Filled in the order of usable, so that a deviation can be matched to its data set by index.
    std::vector<TCgats*> charts;
    for (const OvnDatasetPtr& dataSet : usable)
        charts.push_back(dataSet->currentCgats().get());
    std::vector<double> deviations;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("CHROMAPLAN"));
    progress.setText(localizeKey("CHECKING QUALITY"));
    const TCMSLibraryPtr library = colorLibrary();
    // The work writes into a local variable by reference and the result is read on the next line,
    // so this call must not return before the work is done.
    runWithProgressDialog(parent, &progress,
                          std::function<void()>([&] { deviations = TCMS_CGATSAverageAndCompare(library, charts); }),
                          false, false, nullptr, 1000);
    // A different count means the comparison failed, and the indexes would no longer pair up. The
    // ink and section warnings set above remain.
    if (deviations.size() != usable.size()) {
        warn(parent, "CHROMAPLAN", translateToQString("THERE WAS AN ERROR CHECKING THE DATA QUALITY."));
        return;
    }
    // The limit is exclusive: a deviation of exactly 3.0 passes and 3.1 gets a warning. The long
    // text is for the details, the short one carries the same number in fewer words.
    for (std::size_t i = 0; i < usable.size(); ++i)
        if (usable[i]->warningText.empty() && deviations[i] > 3.0) {
            const std::string deviation = formatDoubleStd(deviations[i], 2, 0);
            usable[i]->warningText = localizeReplace1("DATASET HAS A HIGH DEVIATION FROM AVERAGE: %1 DELTA E",
                                                      {"%1", deviation}, std::string());
            usable[i]->shortWarningText =
                localizeReplace1("HIGH DEVIATION: %1 DELTA E", {"%1", deviation}, std::string());
        }
}
