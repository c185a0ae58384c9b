// The pieces of the export dialog: the report of the exports that failed in
// a run, and the row of REMOVE, EXPORT and CANCEL buttons.
#pragma once

#include "AbstractExporter.h"

#include "Widgets/ItemLists.h"
#include "Widgets/ListView.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ColumnDelegate;
class ListQtModel;
class ProgressQObject;
class ProgressSequence;
class ScopedConnection;
class QAbstractItemView;
class QDialogButtonBox;
class QLabel;
class QModelIndex;
class QPushButton;

class ReportExportErrorsDialog : public QDialog
{
public:
    // The failed exporters, in the order of their rows.
    ReportExportErrorsDialog(QWidget* parent, const std::vector<AbstractExporterPtr>& exporters);
    ~ReportExportErrorsDialog() override;

    ListView* view() const { return m_view; }
    boost::shared_ptr<ListQtModel> model() const { return m_model; }

private:
    QLabel* m_label;
    ListView* m_view;
    QDialogButtonBox* m_buttons;
    boost::shared_ptr<ListQtModel> m_model;
};

// The failure text the report shows for an exporter.
QString exportFailureText(const AbstractExporter& exporter);

class buttonWidget : public QWidget
{
public:
    // buttonBoxParent parents the button box until the layout takes it.
    explicit buttonWidget(QWidget* buttonBoxParent);

    QDialogButtonBox* buttonBox;
    QPushButton* exportButton;
    QPushButton* cancelButton;
    QPushButton* removeButton;
};

// One row of the export list: the exporter, its own progress, the file
// name it writes and whether that file exists in the folder.
class ExportItemModel : public ItemModel
{
public:
    ExportItemModel(QAbstractItemView* view, const AbstractExporterPtr& exporter, const std::string& folder);
    ~ExportItemModel() override;

    AbstractExporterPtr exporter() const { return m_exporter; }
    boost::shared_ptr<ProgressQObject> progress() const { return m_progress; }
    // The stored name when it has a dot, else completed with the
    // exporter's first extension (".prc" when it lists none).
    QString fullFileName() const;
    bool fileExists() const { return m_fileExists; }
    void setFileExists(bool exists) { m_fileExists = exists; }
    void setFileName(const QString& name, const std::string& folder);
    void setFolder(const std::string& folder);

private:
    AbstractExporterPtr m_exporter;
    boost::shared_ptr<ProgressQObject> m_progress;
    QString m_fileName;
    bool m_fileExists = false;
};

class ExportList : public ListView
{
public:
    explicit ExportList(QWidget* parent = nullptr);
};

boost::shared_ptr<ColumnDelegate> createObjectInfoColumnDelegate();
boost::shared_ptr<ColumnDelegate> createTypeColumnDelegate();
boost::shared_ptr<ColumnDelegate> createFileaNameColumnDelegate();

// The folder dialog (or its test seam): the chosen folder, empty when
// cancelled.
QString chooseExportFolder(QWidget* parent, const QString& caption, const QString& start);

// Runs the exporter on its worker into a new private file beside target and
// puts it in place only when the export succeeded, so a failed or partial
// export never replaces the file already there and leaves nothing behind.
// Waits in a local event loop; the result is the exporter's, with a failed
// rename reported in it. A file that could not be written is told by the
// name the user chose, its folder and the system's reason, after the
// exporter's writeFailureText.
// endedByExit, when given, tells whether the application's exit ended the
// wait: the export was still waited for to its end.
ExporterTaskResultPtr exportReplacingFile(const AbstractExporterPtr& exporter, const QString& target,
                                          ProgressQObject* progress, bool* endedByExit = nullptr);

// The private file an export writes first, beside target, at its attempt
// (1, 2, ...): ".<name>.exporting-<pid>-<start>" and then "-<attempt>",
// carrying its writer's process id and start time (clock ticks after boot),
// so that one a killed export left is told from any file of the user's and
// removed at a later export into that folder once its writer is gone.
QString exportPrivateFileName(const QString& target, qint64 pid, qulonglong startTicks, int attempt);

// Writes several colour objects to archive files in one folder. While it is
// open, further exports join it through currentInstance()->addExporters.
class ExportDialog : public QDialog
{
public:
    ExportDialog(QWidget* parent, const std::string& folder, const std::vector<AbstractExporterPtr>& exporters);
    ~ExportDialog() override;

    static ExportDialog* currentInstance();
    void addExporters(const std::vector<AbstractExporterPtr>& exporters);

    std::string folder() const { return m_folder; }
    ExportList* exportList() const { return m_exportList; }
    boost::shared_ptr<ListQtModel> exportModel() const { return m_exportModel; }

    // Test seam: the folder dialog (parent, caption, start folder) -> folder
    // or empty when cancelled. Null restores the real dialog.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;
    static void setFolderChooser(FolderChooser chooser);

private:
    void connectSignals();
    bool setItemFileName(const QModelIndex& index, const QVariant& value);
    void onSelectionChanged();
    void removeSelectedItem();
    void browse();
    void refreshFileExistence();
    void exportItems();
    // False when the application's exit ended its wait.
    bool exportItem(ExportItemModel& item);
    ExportItemModel* itemAt(int row) const;

    std::string m_folder;
    ExportList* m_exportList;
    boost::shared_ptr<ListQtModel> m_exportModel;
    buttonWidget* m_buttons;
    QLabel* m_pathLabel;
    QPushButton* m_browseButton;
    boost::shared_ptr<ProgressSequence> m_exportProgress;
};
