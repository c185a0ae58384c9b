/*
 * Writes colour objects to files and picks the exporter that fits a given object. An ICC profile
 * is copied from the database, an ink book goes out through a scratch copy, and layouts and
 * strategies are written by library calls. The doExport hooks run inside AbstractExporter,
 * possibly on a worker, and report failure by returning false with a message, adding
 * setSystemError where a system reason applies. That reason often comes from errno, so it has to
 * be read before any other call can change it. The create... functions refuse incomplete or
 * missing objects before an exporter exists.
 */
#include "ColorObjectExporters.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkBookModel.h"
#include "Models/LayoutModel.h"
#include "Models/StrategyModel.h"
#include "Transport/ProfileImporter.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

#include <cerrno>

namespace {

// Takes the bar to its end on failure as well as success; progress may be null.
void finish(Progress* progress)
{
    if (progress)
        progress->setValue(100.0);
}

} // namespace

// Passes the library's percentage on and answers 1 once the user has cancelled, otherwise 0. The
// context must have been a plain Progress* when it became a void*, because the cast back cannot
// adjust a pointer to a derived class. A null context answers 0, so an export without progress is
// not stopped.
int exportProgressCallback(void* context, float percent)
{
    auto* progress = static_cast<Progress*>(context);
    if (!progress)
        return 0;
    progress->setValue(percent);
    return progress->isCancelled() ? 1 : 0;
}

// The model is kept only inside the item, which also supplies the name, icon and kind text;
// colorObject() gets it back from there.
ColorObjectExporter::ColorObjectExporter(const boost::shared_ptr<ColorObjectModel>& object)
    : m_item(makeColorObjectItem(object))
{}

ColorObjectExporter::~ColorObjectExporter() = default;

boost::shared_ptr<ColorObjectModel> ColorObjectExporter::colorObject() const { return m_item->colorObject(); }

QString ColorObjectExporter::doName() const { return m_item->nameString(); }
QPixmap ColorObjectExporter::doIcon() const { return m_item->smallIconPixmap(); }
QString ColorObjectExporter::doKindText() const { return m_item->kindString(); }

// Order matters: completeExportFileName appends the first entry, so "press" is completed to
// "press.icc".
QStringList ICCProfileExporter::doFileExtensions() const { return {".icc", ".icm"}; }
QString ICCProfileExporter::doWriteFailureText() const { return translateToQString("FAILED TO COPY ICC PROFILE"); }
QString ICCProfileExporter::doFileFilter() const { return translateToQString("ICC PROFILES (*.icc *.icm)"); }

// Looks up the profile's file by the object's name and copies it, so the result is the file in the
// database and not something built from the model.
bool ICCProfileExporter::doExport(const QString& path, Progress* progress, QString& message)
{
    const std::string source = TCMSDB_ProcGetFilePath(colorLibrary(), colorObject()->name().c_str());
    if (source.empty()) {
        // No file was touched yet, so no system error is set and systemError stays 0.
        message = translateToQString("COULD NOT FIND ICC PROFILE WITHIN DATABASE");
        finish(progress);
        return false;
    }
    std::error_code error;
    if (!copyFile(source, path.toUtf8().toStdString(), true, error)) {
        setSystemError(error.value());
        message = translateToQString("FAILED TO COPY ICC PROFILE");
        finish(progress);
        return false;
    }
    return true;
}

bool InkBookExporter::doExport(const QString& path, Progress* progress, QString& message)
{
    const auto book = boost::dynamic_pointer_cast<InkBookModel>(colorObject());
    // Stays false, with no message, when the object is not an ink book or is of type 2.
    // createInkBookExporter refuses both before an exporter is made.
    bool exported = false;
    // Books of the ink-library service are not ours to pass on.
    if (book && book->bookType() != 2) {
        const TCMSLibraryPtr library = colorLibrary();
        // The book is written out under a scratch name first, so that the
        // package holds what the model holds, saved or not.
        const std::string scratch = makeUniqueName("_tmp_", {}, {}, [&library](const std::string& candidate) {
            return TIDB_BookExists(library, candidate.c_str()) == 0;
        });
        // Flushing fills the first half of the bar. The export call below takes no progress, so
        // finish moves the bar from there to 100.
        Progress flushProgress(progress, 0.0, 50.0, true);
        int flushError = 0;
        // The empty name is tested first, so flushAs is not called without a scratch name.
        if (scratch.empty() || !book->flushAs(scratch, progress ? &flushProgress : nullptr, &flushError)) {
            // The scratch book is written into the library's ink-book folder:
            // a closed or full folder is told with the file and the reason.
            const std::string file = scratch.empty() ? std::string() : TIDB_BookFile(library, scratch.c_str());
            // The flush error goes into the message and not to setSystemError, because it concerns
            // the scratch book's file and not the one at path. Without a file name the sentence
            // stands alone.
            message = file.empty() ? translateToQString("COULD NOT CREATE TEMPORARY INK BOOK.")
                                   : withFileNotWritten(translateToQString("COULD NOT CREATE TEMPORARY INK BOOK."),
                                                        QString::fromStdString(file), flushError);
            return false;
        }
        // Zeroed, so the message is simply empty if the library writes no text.
        char error[1024] = {};
        // The package names the book, not its scratch copy.
        exported =
            TIDB_ExportInkBook(library, scratch.c_str(), path.toUtf8().constData(), error, book->bookName().c_str())
            == 0;
        if (!exported) {
            // Read before the scratch book is removed below, as that call may change errno.
            setSystemError(errno);
            message = QString::fromUtf8(error);
        }
        // Runs after a failed export as well as a successful one; otherwise the scratch book would
        // stay in the library.
        TIDB_RemoveBook(library, scratch.c_str());
    }
    finish(progress);
    return exported;
}

bool LayoutExporter::doIsCancellable() const { return true; }
QString LayoutExporter::doWriteFailureText() const { return translateToQString("ERROR EXPORTING OVERPRINT CHART."); }

bool LayoutExporter::doExport(const QString& path, Progress* progress, QString& message)
{
    const auto layout = boost::dynamic_pointer_cast<LayoutModel>(colorObject());
    // The library is given only a name, so an object that is not a LayoutModel can still be tried
    // under its general name.
    const std::string name = layout ? layout->layoutName() : colorObject()->name();
    const bool exported = TCMS_LayoutExportFP(name.c_str(), path.toUtf8().constData()) == 0;
    if (!exported) {
        // Copied first, because fetching the error text and writing to the log may both change
        // errno.
        const int systemError = errno;
        const std::string reason = lastErrorText();
        setSystemError(systemError);
        logErrorStream() << "Exporting Overprint chart " << name << " failed." << std::endl;
        message = translateToQString("ERROR EXPORTING OVERPRINT CHART.");
        // A failure of the file is told with the file; any other with the
        // library's reason.
        if (systemError == 0 && !reason.empty()) {
            QString sentence = QString::fromStdString(reason);
            // The test for an empty reason above makes index 0 valid. With error 0 and the reason
            // "no patches", " No patches." is added to the message; with a nonzero error the
            // message stays as it is and the number is left to systemError.
            sentence[0] = sentence[0].toUpper();
            message += QStringLiteral(" ") + sentence + QStringLiteral(".");
        }
    }
    finish(progress);
    return exported;
}

bool StrategyExporter::doIsCancellable() const { return true; }

bool StrategyExporter::doExport(const QString& path, Progress* progress, QString& message)
{
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(colorObject());
    const bool exported =
        strategy
        && TCMS_ColTransfExport(strategy->handle(), path.toUtf8().constData(), progress, &exportProgressCallback) == 0;
    if (!exported) {
        // Without a strategy the library was not called, so errno would be left over from
        // something else and 0 is stored instead. It is read before lastErrorText, which might
        // change it.
        setSystemError(strategy ? errno : 0);
        const std::string reason = lastErrorText();
        logErrorStream() << "Exporting strategy " << (strategy ? strategy->strategyName() : std::string())
                         << " failed: " << reason << std::endl;
        message = QString::fromUtf8(reason.c_str());
    }
    finish(progress);
    return exported;
}

namespace {

// The exporter, made when the object is complete and of the asked kind;
// otherwise null with the refusal in errorText.
template <class Exporter>
AbstractExporterPtr exporterIf(bool ofKind, const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText)
{
    // The kind is worked out by the caller, while a null object is caught here, so it gets the
    // same refusal as one of the wrong kind.
    if (ofKind && object && object->isComplete() && !object->isMissing())
        return boost::make_shared<Exporter>(object);
    if (errorText)
        *errorText = localizeKey("COLOR OBJECT CANNOT BE EXPORTED");
    return nullptr;
}

} // namespace

AbstractExporterPtr createStrategyExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText)
{
    // Casting a null object gives null, so ofKind is false and no separate test is needed.
    return exporterIf<StrategyExporter>(boost::dynamic_pointer_cast<StrategyModel>(object) != nullptr, object,
                                        errorText);
}

AbstractExporterPtr createLayoutExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText)
{
    return exporterIf<LayoutExporter>(object && object->isLayout(), object, errorText);
}

AbstractExporterPtr createInkBookExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText)
{
    // Books of the ink-library service are not ours to pass on.
    const auto book = boost::dynamic_pointer_cast<InkBookModel>(object);
    // The type is read only after the cast has succeeded; a null book ends the test and leads to
    // the refusal.
    return exporterIf<InkBookExporter>(book && book->bookType() != 2, object, errorText);
}

// The first matching kind decides, and its create... function may still refuse the object, for
// example an incomplete strategy. In that case null is returned at once and no later kind is
// tried.
AbstractExporterPtr createColorObjectExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string& errorText)
{
    if (object && object->isStrategy())
        return createStrategyExporter(object, &errorText);
    if (object && object->isLayout())
        return createLayoutExporter(object, &errorText);
    if (object && object->isInkBook())
        return createInkBookExporter(object, &errorText);
    if (object && (object->isProfile() || object->isICCProfile()))
        return createProfileExporter(object, &errorText);
    // Reached by a null object or one of none of these kinds; it uses the same text key as
    // exporterIf, so the user reads the same refusal.
    errorText = localizeKey("COLOR OBJECT CANNOT BE EXPORTED");
    return nullptr;
}
