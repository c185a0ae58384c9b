// The file dialogs of the sections page, replaceable so that they never block
// a test, and the export of a section's data sets through them.
#pragma once

#include "Octavane/OvnSection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

// The file dialogs of the page, replaceable so that they never block a test.
struct SectionsFileDialogs
{
    // (parent, caption, folder, filter) -> chosen files.
    std::function<QStringList(QWidget*, const QString&, const QString&, const QString&)> openFiles;
    // (parent, caption, proposed path, filter) -> chosen path or empty.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> saveFile;
    // (parent, caption) -> chosen folder or empty.
    std::function<QString(QWidget*, const QString&)> folder;
};

// Saves each data set's original measurement file as CGATS: one data set to
// the path the user chooses (proposed in the last export folder, ".txt"
// added to a name without extension), several under their names into the
// folder the user chooses. Nothing is written when the user cancels.
void exportSectionDataSets(QWidget* parent, const std::vector<OvnDatasetPtr>& dataSets,
                           const SectionsFileDialogs& dialogs);
