// Writing an overprint chart's PDF files on a worker thread under a busy
// dialog, and saving them under the user's name.
#include "Layouts/LayoutChartPdfFiles.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Models/LayoutModel.h"
#include "Preferences/GeneralPreferences.h"
#include "WizardParts/ChartInstance.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"

#include "Imported/HueCoreShared/InkBooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <future>
#include <thread>

#include <unistd.h>

namespace {

void warn(QWidget* parent, const char* titleKey, const char* textKey)
{
    QMessageBox::warning(parent, translateToQString(titleKey), translateToQString(textKey), QMessageBox::Ok);
}

// Runs the task on a thread of its own while the GUI thread keeps handling
// events; the result is looked at once per 100 ms instead of spinning.
std::vector<std::string> runWhileProcessingEvents(std::packaged_task<std::vector<std::string>()> task)
{
    std::future<std::vector<std::string>> future = task.get_future();
    std::thread worker(std::move(task));
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    sigfwd::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    poll.start();
    if (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        loop.exec();
    worker.join();
    return future.get();
}

bool allFilesExist(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (!isExistingFile(appendPath(folder, name)))
            return false;
    return true;
}

} // namespace

std::string chartPdfTargetName(const std::string& baseName, std::size_t index, std::size_t pageCount)
{
    if (pageCount <= 1)
        return baseName + ".pdf";
    return baseName + " (page " + std::to_string(index + 1) + ").pdf";
}

std::vector<std::string> createChartPdfFiles(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& object,
                                             const std::vector<TCMS::InkSetInk>& inks, const std::string& folder)
{
    const auto layout = boost::dynamic_pointer_cast<LayoutModel>(object);
    boost::shared_ptr<ChartInstance> chart;
    if (layout) {
        std::vector<int> inkNumbers;
        for (const TCMS::InkSetInk& ink : inks)
            inkNumbers.push_back(ink.ink);
        chart = ChartDescription::fromLayout(layout->layoutName(), inkNumbers, nullptr);
    }
    if (!chart) {
        warn(parent, "MESSAGE", "COULD NOT CREATE CHART");
        return {};
    }

    std::vector<std::string> written;
    std::string reason;
    {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("CREATING CHART PDF FILES..."));
        ProgressDialog dialog(&progress, QString(), QString(), parent);
        dialog.setBusy();
        dialog.show();
        QCoreApplication::processEvents();
        // The worker touches only the chart; the layout is updated below,
        // on the GUI thread.
        written = runWhileProcessingEvents(std::packaged_task<std::vector<std::string>()>(
            [chart, folder, &reason] { return chart->writeToFolder(folder, &reason); }));
    }

    if (written.empty()) {
        // The chart's own reason names the file, its folder and why.
        QString text = translateToQString("COULD NOT SAVE THE CHART").trimmed();
        if (!reason.empty()) {
            const bool ended = text.isEmpty() || QStringLiteral(".!?:").contains(text.back());
            text += (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + QString::fromStdString(reason);
        }
        QMessageBox::warning(parent, translateToQString("MESSAGE"), text, QMessageBox::Ok);
        return written;
    }
    std::string storedFolder;
    containingFolder(written.front(), storedFolder);
    std::vector<std::string> names;
    for (const std::string& path : written) {
        std::string name;
        fileNameOfPath(path, name);
        names.push_back(name);
    }
    layout->setPdfFileNames(storedFolder, names);
    return written;
}

void saveChartAsPdf(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& object,
                    const std::vector<TCMS::InkSetInk>& inks, const std::string& suffix)
{
    const auto layout = boost::dynamic_pointer_cast<LayoutModel>(object);
    if (!layout)
        return;
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const std::string chartsFolder = preferences->saveChartsPath();
    const std::string folder =
        !chartsFolder.empty() && isExistingDirectory(chartsFolder) ? chartsFolder : documentsFolder();
    const std::string proposed = appendPath(folder, layout->name() + suffix);
    const QString chosen =
        getSaveFileNameWithValidName(parent, translateToQString("SAVE CHART AS PDF"), QString::fromUtf8(proposed),
                                     translateToQString("PDF FILES (*.pdf)"), nullptr);
    if (chosen.isEmpty())
        return;
    const std::string path = chosen.toUtf8().toStdString();
    std::string targetFolder;
    if (containingFolder(path, targetFolder)) {
        preferences->setSaveChartsPath(targetFolder);
        GeneralPreferences::save();
    }
    std::string fileName;
    fileNameOfPath(path, fileName);
    const std::string baseName = removeExtension(fileName);

    std::string storedFolder;
    std::vector<std::string> stored = layout->pdfFileNames(&storedFolder);
    // Recorded files that went missing (a cleaned temporary folder) are
    // made again rather than failing every later save.
    if (layout->chartIsGenerated() && (stored.empty() || !allFilesExist(storedFolder, stored))) {
        std::vector<TCMS::InkSetInk> chartInks = inks;
        if (chartInks.empty())
            chartInks = TIDB_GetInkSetInksInInkSet(layout->inkSet());
        // Each writing gets a new folder of its own: the chart writer does
        // not replace the files of an earlier run, and another instance of
        // the program may be writing the same chart in the temporary folder
        // they share.
        const std::string own = newPrivateTempFolder(encodeIllegalFileNameCharacters(layout->layoutName()) + "-");
        createChartPdfFiles(parent, layout, chartInks, own);
        stored = layout->pdfFileNames(&storedFolder);
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::string target = appendPath(targetFolder, chartPdfTargetName(baseName, i, stored.size()));
        std::error_code error;
        if (!copyFile(appendPath(storedFolder, stored[i]), target, true, error)) {
            QMessageBox::warning(parent, translateToQString("CHROMAPLAN"),
                                 withFileNotWritten(translateToQString("ERROR COPYING CHART"),
                                                    QString::fromStdString(target), error.value()),
                                 QMessageBox::Ok);
            return;
        }
    }
}
