// getSaveFileNameWithValidName: loops until the user cancels or picks a
// name that the library's escaping leaves as it is (percent escapes allowed).
#include "View/SaveFileNames.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "AppServices/PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

SaveFileDialogFunction& dialogFunction()
{
    static SaveFileDialogFunction function;
    return function;
}

SaveNameWarningFunction& warningFunction()
{
    static SaveNameWarningFunction function;
    return function;
}

QString askForName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                   QString* selectedFilter, QFileDialog::Options options)
{
    if (dialogFunction())
        return dialogFunction()(parent, caption, path, filter, selectedFilter, options);
    return QFileDialog::getSaveFileName(parent, caption, path, filter, selectedFilter, options);
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    if (warningFunction()) {
        warningFunction()(parent, title, text);
        return;
    }
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace

QString existingUserFolder(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return QDir(folder).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void setSaveFileDialogFunction(SaveFileDialogFunction dialog) { dialogFunction() = std::move(dialog); }

void setSaveNameWarningFunction(SaveNameWarningFunction warning) { warningFunction() = std::move(warning); }

QString getSaveFileNameWithValidName(QWidget* parent, const QString& caption, const QString& initialPath,
                                     const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    const QString defaultName = QFileInfo(initialPath).fileName();
    QString offered = initialPath;
    for (;;) {
        const QString chosen = askForName(parent, caption, offered, filter, selectedFilter, options);
        if (chosen.isEmpty())
            return chosen;
        if (isLegalFileName(qStringToStdString(QFileInfo(chosen).fileName()), true))
            return chosen;
        warn(parent, translateToQString("MESSAGE"),
             translateToQString("TRY USING A NAME WITH FEWER PUNCTUATION MARKS."));
        offered = QDir(QFileInfo(chosen).path()).filePath(defaultName);
    }
}
