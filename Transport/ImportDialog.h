// The window in which archive files are imported into the colour-object
// database: one row per file, previews, editable import names, imports one
// after another on the importers' worker threads with one progress bar,
// a log, warnings, and removal of rows with undo of their imports.
#pragma once

#include "ImportBatch.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class ColumnDelegate;
class ImportButtonWidget;
class ImportItemModel;
class ImportList;
class ImportModel;
class Progress;
class ProgressSequence;
class ScopedConnection;
class QLabel;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;

// A read-only text of typed log lines.
class ProgressLoggingPane : public QWidget
{
public:
    explicit ProgressLoggingPane(QWidget* parent);
    ~ProgressLoggingPane() override;

    void clear();
    void appendLog(int type, const std::string& text);
    // Shows the log messages of the progress as they come; null detaches.
    void watchProgress(Progress* progress);
    // The number of messages shown.
    int showLog(const std::vector<ImporterTaskResult::LogEntry>& log);
    QString text() const;

private:
    QTextEdit* m_text;
    boost::shared_ptr<ScopedConnection> m_connection;
};

// Asks for archive files with the import filters, starting in the last
// import folder; the folder of the first chosen file becomes the new one.
// Empty when the user cancels (the setting then stays).
QStringList chooseArchiveFiles(QWidget* parent, const QString& caption);

class StrategyModel;

class ImportDialog : public QDialog
{
public:
    ImportDialog(QWidget* parent, const QStringList& files);
    ~ImportDialog() override;

    static ImportDialog* currentInstance();
    // During an import the files join once the import has ended.
    void addFiles(const QStringList& paths);
    ImportBatchPtr importBatch() const { return m_importBatch; }
    // The classic strategies this dialog imported that the library still
    // holds, in the byte order of their names.
    std::vector<boost::shared_ptr<StrategyModel>> importedClassicStrategies() const;
    ImportList* importList() const { return m_importList; }
    boost::shared_ptr<ImportModel> importModel() const { return m_importModel; }
    bool isImporting() const { return m_importing; }
    ImportButtonWidget* buttonBar() const { return m_buttonBar; }

    void accept() override;
    void reject() override;

    // Row indexes ordered ink books first, profiles second, the rest after.
    static std::vector<int> orderForImport(const std::vector<int>& rows, const std::function<int(int)>& kindOfRow);

    // Test seam: the open-files dialog (parent, caption, start folder,
    // filter) -> chosen files. Null restores the real dialog.
    using FilesChooser = std::function<QStringList(QWidget*, const QString&, const QString&, const QString&)>;
    static void setFilesChooser(FilesChooser chooser);

private:
    void connectSignals();
    void importAll();
    void importSelection();
    void importRows(bool selectionOnly);
    bool importItem(ImportItemModel& item);
    bool runImport(ImportItemModel& item);
    void cancelImport();
    void addFilesFromDialog();
    void removeSelectedFiles();
    bool removeImportedItem(ImportItemModel& item);
    int validateItemName(const QModelIndex& index, const QVariant& value);
    bool renameItem(const QModelIndex& index, const QVariant& value);
    void onSelectionChanged();
    void showDetails(AbstractImporter& importer);
    void setDetails(QWidget* pane);
    void updateImportAllButton();
    void updateFilesLabel();
    void updateWarning();
    void setLocked(bool locked);
    void selectRows(const std::vector<int>& rows);
    std::vector<int> selectedRows() const;
    ImportItemModel* itemAt(int row) const;

    QStringList m_files;
    QStringList m_pendingFiles;
    ImportBatchPtr m_importBatch;
    boost::shared_ptr<ProgressSequence> m_batchProgress;
    bool m_importing = false;
    bool m_endedByExit = false;
    ImportList* m_importList;
    boost::shared_ptr<ImportModel> m_importModel;
    QTabWidget* m_detailsTabs;
    QWidget* m_detailsHolder;
    QVBoxLayout* m_detailsLayout;
    QWidget* m_detailsPane = nullptr;
    ProgressLoggingPane* m_loggingPane;
    QPushButton* m_closeButton;
    ImportButtonWidget* m_buttonBar;
    QLabel* m_countLabel;
    boost::shared_ptr<ColumnDelegate> m_nameColumn;
};
