/*
 * Judges whether a file can be read as an archive, and supplies the importer for an archive that
 * cannot be imported. archiveFileProblem gives a translated reason, or an empty string when it
 * finds nothing wrong. A DummyImporter built with a reason shows it in its list text, preview,
 * import pane and failure message. Built without one, it stands for an archive of an unsupported
 * kind and uses the base class texts and preview. Import, rename and unimport report failure in
 * both cases.
 */
#include "DummyImporter.h"

#include "ImportPanes.h"
#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/PackageFileCheck.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "View/TranslatedTexts.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// The comparison is exact, case included, and the lowest free number wins. With "Ink" and "Ink 3"
// in use, base "Ink" gives "Ink 2"; with "Ink" and "Ink 2" in use it gives "Ink 3". A base that
// already ends in a number is not taken apart: "Ink 2" becomes "Ink 2 2".
QString uniqueNameAmong(const QString& base, const std::vector<QString>& namesInUse)
{
    auto taken = [&](const QString& name) {
        return std::find(namesInUse.begin(), namesInUse.end(), name) != namesInUse.end();
    };
    if (!taken(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(base).arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

QString archiveFileProblem(const std::string& path)
{
    // Through the one reader, and once: a folder, a device or a pipe is
    // refused with its own reason (a pipe is never waited on), and what is
    // judged is the file that was looked at.
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, opened, why);
    if (fd < 0) {
        // For these two outcomes the text in why is itself the reason; the other refusals get
        // their wording from RegularFileProblem.
        if (opened == WideFile::RegularFileRead::Missing || opened == WideFile::RegularFileRead::Failed)
            return translateToQString("THE FILE CANNOT BE READ (%1).").arg(QString::fromStdString(why));
        return translateToQString("THE FILE CANNOT BE READ: %1.")
            .arg(QString::fromStdString(WideFile::RegularFileProblem(path, opened, why)));
    }
    struct stat status
    {};
    // A size of zero is tested first so that it gets its own sentence instead of one about damage.
    // If fstat fails, empty stays false and packageFileDamage has to judge the descriptor.
    const bool empty = ::fstat(fd, &status) == 0 && status.st_size == 0;
    // The result is kept in a local so that the descriptor can be closed once, before the returns
    // below.
    const huecore::PackageFileDamage damage = empty ? huecore::PackageFileDamage() : huecore::packageFileDamage(fd);
    ::close(fd);
    if (empty)
        return translateToQString("THE FILE IS EMPTY.");
    using huecore::PackageFileDamage;
    switch (damage.kind) {
    // None leaves the switch and reaches the empty string at the end, which means that no problem
    // was found.
    case PackageFileDamage::None: break;
    case PackageFileDamage::Unreadable:
        return translateToQString("THE FILE CANNOT BE READ (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(damage.systemError)));
    case PackageFileDamage::NoEndRecord:
        return translateToQString(
                   "THE FILE HOLDS %1 BYTES AND ENDS BEFORE THE ARCHIVE'S TABLE OF CONTENTS: IT IS CUT SHORT OR DAMAGED.")
            .arg(qulonglong(damage.fileSize));
    case PackageFileDamage::BytesAfterEnd:
        return translateToQString("THE FILE HOLDS %1 BYTES AFTER THE END OF THE ARCHIVE: IT IS DAMAGED.")
            .arg(qulonglong(damage.bytesAfterEnd));
    case PackageFileDamage::DirectoryOutside:
        return translateToQString(
            "THE ARCHIVE'S TABLE OF CONTENTS RUNS PAST THE END OF THE FILE: IT IS CUT SHORT OR DAMAGED.");
    case PackageFileDamage::DirectoryDamaged: return translateToQString("THE ARCHIVE'S TABLE OF CONTENTS IS DAMAGED.");
    case PackageFileDamage::EntryDamaged:
        return translateToQString("THE ARCHIVE'S ENTRY '%1' IS DAMAGED.").arg(QString::fromStdString(damage.entry));
    }
    return QString();
}

DummyImporter::DummyImporter(ImportBatch* batch, const QString& archivePath, const QString& kindText,
                             const QPixmap& icon, const QString& problem)
    : AbstractImporter(batch, archivePath), m_kindText(kindText), m_icon(icon), m_problem(problem)
{}

bool DummyImporter::doIsImportable() const { return false; }

// The list shows why a file was refused, not only that it was.
QString DummyImporter::doNotImportableText() const
{
    // An empty problem means that the file itself was not found faulty, only that its kind has no
    // importer, so the general text of the base class fits.
    if (m_problem.isEmpty())
        return AbstractImporter::doNotImportableText();
    return translateToQString("CANNOT IMPORT (ERROR READING ARCHIVE)") + QLatin1Char(' ') + m_problem;
}

QString DummyImporter::doArchiveNotImportableText() const
{
    if (m_problem.isEmpty())
        return AbstractImporter::doArchiveNotImportableText();
    return translateToQString("IT WAS NOT POSSIBLE TO READ THE ARCHIVE. IT CANNOT BE IMPORTED.") + QLatin1Char(' ')
           + m_problem;
}

QWidget* DummyImporter::doCreatePreviewPane(QWidget* parent)
{
    if (m_problem.isEmpty())
        return AbstractImporter::doCreatePreviewPane(parent);
    return new PreviewErrorPane(parent, m_problem);
}

// Every name is refused, silently: there is nothing to name.
int DummyImporter::doValidateName(const QString&, QWidget*) { return 2; }

QString DummyImporter::doUniqueName(const std::string&, const std::vector<QString>&) const { return QString(); }

int DummyImporter::doKind() const { return 5; }

QString DummyImporter::doKindText() const { return m_kindText; }

QPixmap DummyImporter::doIcon() const { return m_icon; }

namespace {

// Gives doImport, doRenameAfterImport and doUnimport one way to fail: the translated key goes into
// message, and the log gets the text in logged, or the message when that is empty. The progress
// may be null. It is set to 100 even though nothing was done, so that it does not stay unfinished.
bool refuse(Progress* progress, QString& message, const char* key, const std::string& logged)
{
    message = translateToQString(key);
    if (progress) {
        progress->log(Progress::Error, logged.empty() ? message.toStdString() : logged);
        progress->setValue(100);
    }
    return false;
}

} // namespace

bool DummyImporter::doImport(Progress* progress, QString& message)
{
    if (!m_problem.isEmpty()) {
        // This text is already translated and joined with the reason, so it cannot go through
        // refuse, which takes a key to translate.
        message = doArchiveNotImportableText();
        if (progress) {
            progress->log(Progress::Error, message.toStdString());
            progress->setValue(100);
        }
        return false;
    }
    return refuse(progress, message, "IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.", std::string());
}

bool DummyImporter::doRenameAfterImport(const QString&, Progress* progress, QString& message)
{
    // The log line here is a fixed sentence, while the user's message follows the chosen language.
    return refuse(progress, message, "IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.",
                  "Import of this object type is not supported.");
}

bool DummyImporter::doUnimport(Progress* progress, QString& message)
{
    return refuse(progress, message, "UNIMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.", std::string());
}

QWidget* DummyImporter::doCreateImportPane(QWidget* parent)
{
    // The label and layout belong to the pane, and the pane to its parent, so deleting the parent
    // frees them all.
    auto* pane = new QWidget(parent);
    pane->setObjectName("IMPORT NOT SUPPORTED PANE");
    auto* label = new QLabel(m_problem.isEmpty() ? translateToQString("IMPORT OF THIS OBJECT TYPE IS NOT SUPPORTED.")
                                                 : doArchiveNotImportableText(),
                             pane);
    label->setWordWrap(true);
    label->setObjectName("PANE TEXT");
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return pane;
}
