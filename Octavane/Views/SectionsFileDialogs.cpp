// The export of a section's data sets.
#include "Octavane/Views/SectionsFileDialogs.h"

#include "AppServices/PathHelpers.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>

void exportSectionDataSets(QWidget* parent, const std::vector<OvnDatasetPtr>& dataSets,
                           const SectionsFileDialogs& dialogs)
{
    std::vector<std::pair<std::string, boost::shared_ptr<TCgats>>> files;
    for (const OvnDatasetPtr& dataSet : dataSets)
        if (dataSet) {
            std::string name = dataSet->name;
            if (extensionOf(name).empty())
                name += ".txt";
            files.emplace_back(name, dataSet->originalCgats);
        }
    if (files.empty())
        return;
    if (files.size() == 1) {
        const std::string proposed =
            pathInFolderOf(GeneralPreferences::instance()->saveMeasurementsPath(), files.front().first);
        const QString chosen =
            dialogs.saveFile(parent, translateToQString("EXPORT MEASUREMENTS"), QString::fromStdString(proposed),
                             translateToQString("CGATS FILES (*.txt *.it8 *.cgats)"));
        if (chosen.isEmpty())
            return;
        files.front().first = chosen.toStdString();
    } else {
        const QString folder = dialogs.folder(parent, translateToQString("SELECT THE PATH YOU WANT TO EXPORT TO"));
        if (folder.isEmpty())
            return;
        for (auto& file : files) {
            std::string name;
            fileNameOfPath(file.first, name);
            file.first = appendPath(folder.toStdString(), name);
        }
    }
    for (const auto& [path, cgats] : files)
        if (cgats)
            cgats->SaveAs(path.c_str());
}
