// The save-file dialog that insists on a file name the colour-management
// library stores unchanged: an illegal name is warned about and the dialog
// opens again in the chosen folder with the name first offered.
#pragma once

#include <QFileDialog>
#include <QString>

#include <functional>

class QWidget;

// The chosen path, or an empty string when the user cancelled.
QString getSaveFileNameWithValidName(QWidget* parent, const QString& caption, const QString& initialPath,
                                     const QString& filter, QString* selectedFilter,
                                     QFileDialog::Options options = QFileDialog::Options());

// The folder a file dialog opens in: the given one while it exists; else
// the user's documents folder, else the home folder. A folder that does not
// exist would open the dialog elsewhere with its last part as a file name.
QString existingUserFolder(const QString& folder);

// Test seams: the file dialog (QFileDialog::getSaveFileName's arguments)
// and the warning (parent, title, text); empty functions restore Qt's.
using SaveFileDialogFunction =
    std::function<QString(QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options)>;
using SaveNameWarningFunction = std::function<void(QWidget*, const QString&, const QString&)>;
void setSaveFileDialogFunction(SaveFileDialogFunction dialog);
void setSaveNameWarningFunction(SaveNameWarningFunction warning);
