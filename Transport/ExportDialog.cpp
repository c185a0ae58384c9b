/*
 * Exports a list of objects into one folder and then reports those that failed. Each row is an
 * ExportItemModel that joins an exporter with an editable file name and a stored flag for a file
 * already there. exportItems runs the rows in order through exportReplacingFile, which lets the
 * exporter write a private file beside the target and renames it over the target only after
 * success. The outcome stays with the exporter, where exportItems and the error dialog read it
 * afterwards. The folder chooser and the current dialog are shared by the whole process.
 */
#include "ExportDialog.h"
#include "SignallerQObject.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProgressSequence.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReportExportErrorItem : public ItemModel
{
public:
    explicit ReportExportErrorItem(const AbstractExporterPtr& exporter) : exporter(exporter) {}

    AbstractExporterPtr exporter;
};

// The raw pointer lives only as long as the row's item holds its exporter, so use it within the
// call and do not store it. Null means that the index has no item of this type, and the columns
// then fall back to their defaults.
const AbstractExporter* exporterOf(const QModelIndex& index)
{
    auto* item = dynamic_cast<ReportExportErrorItem*>(itemModelFromIndex(index).get());
    return item ? item->exporter.get() : nullptr;
}

class ReportExportErrorNameColumnDelegate : public ColumnDelegate
{
public:
    ReportExportErrorNameColumnDelegate()
    {
        setTitle(translateToQString("NAME"));
        setWidth(200);
        setHeaderPixmap(emptyIconPixmap(), 7, false);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const AbstractExporter* exporter = exporterOf(index);
        if (exporter && role == Qt::DisplayRole)
            return exporter->name();
        if (exporter && role == Qt::DecorationRole)
            return exporter->icon();
        return ColumnDelegate::defaultData(index, role);
    }
};

class ReportExportErrorKindColumnDelegate : public ColumnDelegate
{
public:
    ReportExportErrorKindColumnDelegate()
    {
        setTitle(translateToQString("KIND"));
        setWidth(200);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const AbstractExporter* exporter = exporterOf(index);
        if (exporter && role == Qt::DisplayRole)
            return exporter->kindText();
        return QVariant();
    }
};

class ReportExportErrorErrorColumnDelegate : public ColumnDelegate
{
public:
    ReportExportErrorErrorColumnDelegate()
    {
        setTitle(translateToQString("ERROR"));
        setWidth(300);
        setHeaderPixmap(emptyIconPixmap(), 7, false);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const AbstractExporter* exporter = exporterOf(index);
        if (exporter && role == Qt::DisplayRole)
            return exportFailureText(*exporter);
        if (exporter && role == Qt::DecorationRole)
            return QPixmap(":/status-nok-16h.png");
        return ColumnDelegate::defaultData(index, role);
    }
};

} // namespace

// Only a result that is finished and failed has a message worth showing. A missing, unfinished or
// successful result gives the general text, so the error column is never filled from a half-done
// export.
QString exportFailureText(const AbstractExporter& exporter)
{
    const ExporterTaskResultPtr result = exporter.exportResult();
    if (result && result->finished && !result->success)
        return result->message;
    return translateToQString("UNKNOWN ERROR");
}

// Lists the exporters exactly as given; exportItems has already picked the failed ones. The rows
// share ownership of the exporters, so these outlive the caller's vector if need be.
ReportExportErrorsDialog::ReportExportErrorsDialog(QWidget* parent, const std::vector<AbstractExporterPtr>& exporters)
    : QDialog(parent)
{
    // The same title in every language.
    setWindowTitle(QStringLiteral("EXPORT ERRORS"));
    m_label = new QLabel(translateToQString("THE FOLLOWING ITEMS FAILED TO EXPORT CORRECTLY:"), this);
    m_view = new ListView(this);
    m_view->setFrameStyle(QFrame::Box);
    m_buttons = new QDialogButtonBox(this);
    QPushButton* ok = m_buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole);
    m_model = boost::make_shared<ListQtModel>(0);
    m_view->setModel(m_model);
    m_model->setColumns({boost::make_shared<ReportExportErrorNameColumnDelegate>(),
                         boost::make_shared<ReportExportErrorKindColumnDelegate>(),
                         boost::make_shared<ReportExportErrorErrorColumnDelegate>()});
    m_view->fitWidthToColumns(0);
    std::vector<ItemModelPtr> items;
    for (const AbstractExporterPtr& exporter : exporters)
        items.push_back(boost::make_shared<ReportExportErrorItem>(exporter));
    if (!items.empty())
        m_model->append(items);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_view);
    layout->addWidget(m_buttons);
    sigfwd::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

ReportExportErrorsDialog::~ReportExportErrorsDialog() = default;

// The box starts as a child of buttonBoxParent, but setLayout at the end hands the widgets in the
// layout to this widget. The stretch between them keeps REMOVE at one edge and the box with EXPORT
// and CANCEL at the other.
buttonWidget::buttonWidget(QWidget* buttonBoxParent)
{
    removeButton = new QPushButton(translateToQString("REMOVE"), this);
    removeButton->setObjectName("REMOVEBUTTON");
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(removeButton);
    buttonBox = new QDialogButtonBox(buttonBoxParent);
    exportButton = new QPushButton(translateToQString("EXPORT"), buttonBox);
    exportButton->setObjectName("EXPORTBUTTON");
    cancelButton = new QPushButton(translateToQString("CANCEL"), buttonBox);
    cancelButton->setObjectName("CANCELBUTTON");
    buttonBox->addButton(exportButton, QDialogButtonBox::AcceptRole);
    buttonBox->addButton(cancelButton, QDialogButtonBox::RejectRole);
    layout->addStretch();
    layout->addWidget(buttonBox);
    setLayout(layout);
}

ExportItemModel::ExportItemModel(QAbstractItemView*, const AbstractExporterPtr& exporter, const std::string& folder)
    : m_exporter(exporter), m_progress(boost::make_shared<ProgressQObject>(static_cast<QObject*>(nullptr))),
      m_fileName(exporter ? exporter->name() : QString())
{
    // Needs m_exporter and m_fileName to be set already, since the flag is worked out from the
    // full name.
    setFolder(folder);
}

ExportItemModel::~ExportItemModel() = default;

// A dot anywhere in the name counts as an extension and leaves the name as it is. Otherwise the
// exporter's first extension is appended without adding a dot, so the extensions must carry their
// own: "Gold" with ".icc" first becomes "Gold.icc", and with no extensions at all "Gold.prc".
QString ExportItemModel::fullFileName() const
{
    if (m_fileName.contains('.'))
        return m_fileName;
    const QStringList extensions = m_exporter ? m_exporter->fileExtensions() : QStringList();
    return m_fileName + (extensions.isEmpty() ? QStringLiteral(".prc") : extensions.front());
}

// The folder is passed along because the item does not keep it. A new name makes the old existence
// flag stale, so both change together.
void ExportItemModel::setFileName(const QString& name, const std::string& folder)
{
    m_fileName = name;
    setFolder(folder);
}

// Stores only whether the target exists at this moment. Files that appear or vanish later are not
// noticed until the next call, which is why exportItems looks at the disk again.
void ExportItemModel::setFolder(const std::string& folder)
{
    m_fileExists = QFileInfo::exists(QDir(QString::fromStdString(folder)).filePath(fullFileName()));
}

ExportList::ExportList(QWidget* parent) : ListView(parent)
{
    setFrameStyle(QFrame::Box);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

namespace {

// Keeps the names of every row, with or without an icon, in one column.
QPixmap transparentIconPixmap()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Null for an index without an export item. The pointer is borrowed from the row and ends with it,
// for example when the row is removed.
ExportItemModel* exportItemOf(const QModelIndex& index)
{
    return dynamic_cast<ExportItemModel*>(itemModelFromIndex(index).get());
}

class ExportColumn : public ColumnDelegate
{
public:
    explicit ExportColumn(const char* titleKey) { setTitle(translateToQString(titleKey)); }
};

class ObjectInfoColumnDelegate : public ExportColumn
{
public:
    ObjectInfoColumnDelegate() : ExportColumn("NAME")
    {
        setWidth(230);
        setHeaderPixmap(transparentIconPixmap(), 7, false);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ExportItemModel* item = exportItemOf(index);
        if (item && item->exporter() && role == Qt::DisplayRole)
            return item->exporter()->name();
        if (item && item->exporter() && role == Qt::DecorationRole)
            return item->exporter()->icon();
        if (role == Qt::DecorationRole)
            return transparentIconPixmap();
        return ColumnDelegate::defaultData(index, role);
    }
};

class TypeColumnDelegate : public ExportColumn
{
public:
    TypeColumnDelegate() : ExportColumn("KIND") { setWidth(200); }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ExportItemModel* item = exportItemOf(index);
        if (item && item->exporter() && role == Qt::DisplayRole)
            return item->exporter()->kindText();
        return ColumnDelegate::defaultData(index, role);
    }
};

class FileaNameColumnDelegate : public ExportColumn
{
public:
    FileaNameColumnDelegate() : ExportColumn("EXPORT AS")
    {
        setWidth(300);
        setHeaderPixmap(transparentIconPixmap(), 7, false);
        setEditable(true);
        setEditTriggers(6);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ExportItemModel* item = exportItemOf(index);
        // The editor starts with the extension included. If the user deletes it and leaves "Gold",
        // the display adds the exporter's extension again.
        if (item && (role == Qt::DisplayRole || role == Qt::EditRole))
            return item->fullFileName();
        // Uses the stored flag, so painting a row does not touch the disk.
        if (item && role == Qt::DecorationRole)
            return item->fileExists() ? QPixmap(":/WarningIcon.png") : transparentIconPixmap();
        if (item && item->fileExists() && role == Qt::ToolTipRole)
            return translateToQString("A FILE WITH THIS NAME ALREADY EXISTS");
        return ColumnDelegate::defaultData(index, role);
    }
};

ExportDialog* g_currentExportDialog = nullptr;
ExportDialog::FolderChooser g_folderChooser;

// A private file beside the target, made here so that it is new: a failed
// or partial export then never replaces or removes a file that is already
// there, neither the target nor one that happens to have the private name.
// Empty, with the system's reason, when the folder takes no new file; the
// name the exporter is given is then one that does not exist.
struct TemporaryFile
{
    QString path;
    // True only when the empty file was made here; otherwise path names no file of ours.
    bool created = false;
    // Set when all 1000 names were taken, as opposed to a folder that refused the file.
    bool exhausted = false;
    // The errno of the last attempt to create the file, 0 after success.
    int error = 0;
};

// When the process with this id started (clock ticks after boot, field 22
// of /proc/<pid>/stat), so that a later process given the same id is not
// taken for it; 0 when no such process runs.
qulonglong processStartTicks(qint64 pid)
{
    std::string text, why;
    if (pid <= 0
        || WideFile::ReadRegularFile("/proc/" + std::to_string(pid) + "/stat", 4096, text, why)
               != WideFile::RegularFileRead::Ok)
        return 0;
    // The command name may hold spaces and parentheses: fields count from
    // the last ')'.
    const std::size_t end = text.rfind(')');
    // Also covers a text without any ')', where there is nothing to count from.
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 1));
    std::string field;
    // The first word after the command name is field 3, so counting starts there and the twentieth
    // word is field 22. For "77 (a (b)) S 1 ..." the S is field 3. A line that ends early falls
    // through to 0.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return std::strtoull(field.c_str(), nullptr, 10);
    return 0;
}

qulonglong ownStartTicks()
{
    // Read once and kept, since a process's start time does not change while it runs.
    static const qulonglong ticks = processStartTicks(::getpid());
    return ticks;
}

// The private files of exports into folder whose writer is gone: only a
// regular file of this user's under a name that carries a writer, as only
// an export makes them; a file of any other name, a link or a folder stays.
void removeAbandonedPrivateFiles(const QString& folder)
{
    // Without the system's list of processes every writer would read as gone.
    if (ownStartTicks() == 0)
        return;
    // Must stay in step with exportPrivateFileName: a leading dot, the target's name, then process
    // id, start ticks and an optional attempt number. The four digits of the last group are enough
    // for the 1000 attempts of temporaryFileBeside.
    static const QRegularExpression privateName(
        QStringLiteral(R"(^\..+\.exporting-([0-9]{1,10})-([0-9]{1,20})(-[0-9]{1,4})?$)"));
    std::error_code error;
    // The error code overloads keep a folder that cannot be listed from throwing; the loop then
    // simply ends, and the export goes on without the clean-up.
    for (std::filesystem::directory_iterator it(QFile::encodeName(folder).toStdString(), error), end;
         !error && it != end; it.increment(error)) {
        const QRegularExpressionMatch match = privateName.match(QFile::decodeName(it->path().filename().c_str()));
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        const qulonglong ticks = match.captured(2).toULongLong();
        // Equal ticks mean that the very process that made the file still runs, perhaps this one,
        // so its file stays. If the id is free the result is 0, and if it was given to a newer
        // process the ticks differ; in both cases the writer is gone.
        if (processStartTicks(pid) == ticks)
            continue;
        struct stat status
        {};
        // lstat looks at the entry itself and does not follow a link, so a link fails the regular
        // file test.
        if (::lstat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }
}

TemporaryFile temporaryFileBeside(const QString& target)
{
    const QFileInfo info(target);
    removeAbandonedPrivateFiles(info.absolutePath());
    TemporaryFile temporary;
    for (int n = 1; n <= 1000; ++n) {
        // Process id and start ticks keep two running programs apart, so the attempt number only
        // has to step past names already present, such as one left by an earlier export of this
        // process.
        temporary.path = exportPrivateFileName(target, ::getpid(), ownStartTicks(), n);
        // O_EXCL makes the creation fail if anything has the name, even a dangling link. Testing
        // first and creating afterwards would leave a gap in which another file could appear.
        const int fd =
            ::open(QFile::encodeName(temporary.path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary.created = true;
            temporary.error = 0;
            return temporary;
        }
        temporary.error = errno;
        // Only a taken name is worth another number. A missing folder, a refused permission or a
        // full disk would fail the same way each time, so the error goes back at once.
        if (temporary.error != EEXIST)
            return temporary;
    }
    // Every name is some file's: the exporter gets a path it cannot write,
    // inside one of them, so that it writes over none, and the user is told
    // that the names are taken.
    temporary.path = exportPrivateFileName(target, ::getpid(), ownStartTicks(), 1) + QStringLiteral("/no free name");
    temporary.exhausted = true;
    return temporary;
}

// The user is told of the file they chose, never of the private one, and
// why it could not be written.
QString writeFailureMessage(const AbstractExporter& exporter, const QString& target, int error)
{
    const QFileInfo info(target);
    // The three values are filled in by one call, so a "%2" inside a file name is not mistaken for
    // a place to fill. The error must be an errno value, as strerror reads it.
    const QString sentence = translateToQString("THE FILE %1 COULD NOT BE WRITTEN IN THE FOLDER %2 (%3).")
                                 .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()),
                                      QString::fromLocal8Bit(std::strerror(error)));
    const QString heading = exporter.writeFailureText();
    return heading.isEmpty() ? sentence : heading + QLatin1Char(' ') + sentence;
}

} // namespace

boost::shared_ptr<ColumnDelegate> createObjectInfoColumnDelegate()
{
    return boost::make_shared<ObjectInfoColumnDelegate>();
}

boost::shared_ptr<ColumnDelegate> createTypeColumnDelegate() { return boost::make_shared<TypeColumnDelegate>(); }

boost::shared_ptr<ColumnDelegate> createFileaNameColumnDelegate()
{
    return boost::make_shared<FileaNameColumnDelegate>();
}

QString chooseExportFolder(QWidget* parent, const QString& caption, const QString& start)
{
    // A chooser that has been set replaces the system dialog entirely, and its result is used
    // unchanged. An empty string means that nothing was chosen.
    if (g_folderChooser)
        return g_folderChooser(parent, caption, start);
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

// Holds for every dialog of the process until it is set again; an empty function brings the system
// dialog back.
void ExportDialog::setFolderChooser(FolderChooser chooser) { g_folderChooser = std::move(chooser); }

// The dialog constructed last, or null once that one has been destroyed. The caller does not own
// it.
ExportDialog* ExportDialog::currentInstance() { return g_currentExportDialog; }

ExportDialog::ExportDialog(QWidget* parent, const std::string& folder,
                           const std::vector<AbstractExporterPtr>& exporters)
    : QDialog(parent), m_folder(folder)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    g_currentExportDialog = this;
    setWindowTitle(translateToQString("EXPORT"));
    m_buttons = new buttonWidget(this);
    m_exportList = new ExportList(this);
    m_exportList->setObjectName("EXPORTABLES LISTVIEW");
    m_exportList->setPointingCursorEnabled(true);
    m_exportModel = boost::make_shared<ListQtModel>(0);

    auto nameColumn = createFileaNameColumnDelegate();
    // Edits in the name column do not write to the item directly; they go through setItemFileName,
    // which can refuse them.
    nameColumn->setDataSetter(
        [this](const QModelIndex& index, const QVariant& value) { return setItemFileName(index, value); });
    nameColumn->setClickAreas({HotSpotInfo(0, QRect(), 0)});
    m_exportModel->setColumns({createObjectInfoColumnDelegate(), createTypeColumnDelegate(), nameColumn});
    m_exportList->setModel(m_exportModel);
    m_exportList->fitWidthToColumns(0);

    // Has to follow the creation of the list and the model, which it uses, and relies on m_folder
    // for the first existence check.
    addExporters(exporters);

    auto* pathRow = new QWidget(this);
    auto* pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    auto* pathTitle = new QLabel(translateToQString("PATH:"), pathRow);
    pathTitle->setObjectName("PATH:");
    m_pathLabel = new QLabel(QString::fromStdString(m_folder), pathRow);
    m_pathLabel->setObjectName("PATH TO EXPORT TO");
    m_browseButton = new QPushButton(translateToQString("BROWSE..."), this);
    m_browseButton->setObjectName("BROWSE...");
    pathLayout->addWidget(pathTitle);
    pathLayout->addWidget(m_pathLabel);
    pathLayout->addStretch();
    pathLayout->addWidget(m_browseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pathRow);
    layout->addWidget(m_exportList);
    layout->addWidget(m_buttons);
    // The selection model belongs to the view's current model, so connecting before setModel would
    // miss it. The buttons used here must exist as well.
    connectSignals();
    // No selection signal has come yet, so the state of the REMOVE button is set by hand.
    onSelectionChanged();
}

ExportDialog::~ExportDialog()
{
    // A dialog opened later may have taken the place already; destroying the older one must not
    // clear the newer one's entry.
    if (g_currentExportDialog == this)
        g_currentExportDialog = nullptr;
}

void ExportDialog::connectSignals()
{
    sigfwd::connect(m_exportList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { onSelectionChanged(); });
    sigfwd::connect(m_buttons->exportButton, &QPushButton::clicked, this, [this] { exportItems(); });
    sigfwd::connect(m_buttons->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    sigfwd::connect(m_buttons->removeButton, &QPushButton::clicked, this, [this] { removeSelectedItem(); });
    sigfwd::connect(m_browseButton, &QPushButton::clicked, this, [this] { browse(); });
}

void ExportDialog::addExporters(const std::vector<AbstractExporterPtr>& exporters)
{
    std::vector<ItemModelPtr> items;
    for (const AbstractExporterPtr& exporter : exporters) {
        auto item = boost::make_shared<ExportItemModel>(m_exportList, exporter, m_folder);
        // The extension is added before encoding, so the whole name that will reach the disk
        // passes through the encoder. Setting the result also repeats the existence check, because
        // the encoded name can differ from the one the item was built with.
        const std::string encoded = encodeIllegalFileNameCharacters(item->fullFileName().toUtf8().toStdString());
        item->setFileName(QString::fromUtf8(encoded.c_str()), m_folder);
        items.push_back(item);
    }
    if (!items.empty())
        m_exportModel->append(items);
}

// Null when the row holds an item of another type. The model keeps the ownership.
ExportItemModel* ExportDialog::itemAt(int row) const
{
    return dynamic_cast<ExportItemModel*>(m_exportModel->rawItemAt(row));
}

bool ExportDialog::setItemFileName(const QModelIndex& index, const QVariant& value)
{
    ExportItemModel* item = exportItemOf(index);
    const QString text = value.toString();
    // False refuses the edit and leaves the item with its old name and flag.
    if (!item || text.isEmpty())
        return false;
    const std::string encoded = encodeIllegalFileNameCharacters(text.toUtf8().toStdString());
    if (encoded.empty())
        return false;
    item->setFileName(QString::fromUtf8(encoded.c_str()), m_folder);
    return true;
}

void ExportDialog::onSelectionChanged()
{
    m_buttons->removeButton->setEnabled(m_exportList->selectionModel()->selectedRows().size() == 1);
}

void ExportDialog::removeSelectedItem()
{
    const QModelIndexList rows = m_exportList->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    const ItemModelPtr selected = itemModelFromIndex(rows.front());
    // Finds the row by the identity of its item, so two rows with equal names or exporters are not
    // confused. The loop ends after the removal, as the later rows have then moved up by one.
    for (int row = 0; row < m_exportModel->size(); ++row)
        if (m_exportModel->at(row) == selected) {
            m_exportModel->removeAt(row);
            break;
        }
    // Brings the button up to date without depending on a selection signal for the removed row.
    onSelectionChanged();
}

void ExportDialog::browse()
{
    GeneralPreferences* preferences = GeneralPreferences::instance();
    const QString chosen = chooseExportFolder(this, translateToQString("SELECT THE PATH YOU WANT TO EXPORT TO"),
                                              QString::fromUtf8(preferences->exportFolderPath().c_str()));
    // A cancelled choice changes nothing, neither the preference nor this dialog.
    if (chosen.isEmpty())
        return;
    // The choice is saved at once, so it is remembered even if the dialog is then cancelled.
    preferences->setExportFolderPath(chosen.toUtf8().toStdString());
    GeneralPreferences::save();
    m_folder = chosen.toUtf8().toStdString();
    m_pathLabel->setText(chosen);
    refreshFileExistence();
}

void ExportDialog::refreshFileExistence()
{
    for (int row = 0; row < m_exportModel->size(); ++row)
        if (ExportItemModel* item = itemAt(row))
            item->setFolder(m_folder);
    // setFolder changes the flags without telling the model, so the view is asked to repaint the
    // warning icons.
    m_exportList->viewport()->update();
}

void ExportDialog::exportItems()
{
    std::vector<double> weights;
    bool anyExists = false;
    const QDir folder(QString::fromUtf8(m_folder.c_str()));
    for (int row = 0; row < m_exportModel->size(); ++row) {
        ExportItemModel* item = itemAt(row);
        // One weight per row, in row order, to match the beginStep calls of the loop below.
        weights.push_back(item->exporter()->progressWeight());
        // Asks the disk anew instead of using the items' flags, which may date from when the
        // dialog was opened.
        anyExists = anyExists || QFileInfo::exists(folder.absoluteFilePath(item->fullFileName()));
    }
    if (anyExists) {
        const auto answer = QMessageBox::question(
            this, translateToQString("CHROMAPLAN"),
            translateToQString("SOME OF THE FILES ALREADY EXIST. DO YOU WANT TO CONTINUE AND REPLACE THESE FILES?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            // The answer was No, so the warning icons are brought in line with what the check has
            // just found, and the dialog stays open.
            refreshFileExistence();
            return;
        }
    }
    m_exportProgress = boost::make_shared<ProgressSequence>(weights, true);
    bool endedByExit = false;
    {
        // The dialog gets a bare pointer to the sequence. The inner block ends its life before
        // m_exportProgress is reset below.
        ProgressDialog progressDialog(m_exportProgress.get(), translateToQString("EXPORTING ITEMS"),
                                      translateToQString("CANCEL"), this);
        progressDialog.setWindowModality(Qt::ApplicationModal);
        progressDialog.show();
        for (int row = 0; row < m_exportModel->size(); ++row) {
            ExportItemModel* item = itemAt(row);
            m_exportProgress->beginStep(item->progress().get());
            m_exportProgress->setText(
                translateToQString("EXPORTING ITEM: %1").arg(item->exporter()->name()).toUtf8().toStdString());
            // What follows an export that the application's exit ended is
            // not for a run that is ending.
            endedByExit = !exportItem(*item);
            // Cancelling stops the rows that have not started; files already renamed into place
            // stay.
            if (endedByExit || m_exportProgress->isCancelled())
                break;
        }
        // Ends the last row's step, so that the sequence no longer refers to that item's progress.
        m_exportProgress->beginStep(nullptr);
        progressDialog.closeFinished();
    }
    m_exportProgress.reset();

    std::vector<AbstractExporterPtr> failures;
    for (int row = 0; row < m_exportModel->size(); ++row) {
        const AbstractExporterPtr exporter = itemAt(row)->exporter();
        const ExporterTaskResultPtr result = exporter->exportResult();
        // Rows that were never reached have no finished result and are not reported as failures.
        if (result && result->finished && !result->success)
            failures.push_back(exporter);
    }
    if (!failures.empty() && !endedByExit) {
        // This dialog is hidden first, so the report takes the parent window as its own parent.
        hide();
        ReportExportErrorsDialog report(parentWidget(), failures);
        report.exec();
    }
    // The dialog closes as accepted even after failures or a cancelled run; the outcome of each
    // object is in its exporter's result.
    accept();
}

// For "/out/Gold.icc", process 4321 and ticks 987654 the first attempt gives
// "/out/.Gold.icc.exporting-4321-987654" and the second adds "-2". Staying in the target's folder
// keeps the later rename within one file system. removeAbandonedPrivateFiles reads the numbers
// back, so a change of format must be made there too.
QString exportPrivateFileName(const QString& target, qint64 pid, qulonglong startTicks, int attempt)
{
    const QFileInfo info(target);
    QString name = QStringLiteral(".%1.exporting-%2-%3").arg(info.fileName()).arg(pid).arg(startTicks);
    if (attempt > 1)
        name += QStringLiteral("-%1").arg(attempt);
    return info.dir().filePath(name);
}

ExporterTaskResultPtr exportReplacingFile(const AbstractExporterPtr& exporter, const QString& target,
                                          ProgressQObject* progress, bool* endedByExit)
{
    const TemporaryFile temporary = temporaryFileBeside(target);
    // A local loop instead of spinning: the wait uses no processor time and
    // ends exactly when the export reports back. The export's modal
    // progress dialog takes the other windows' input meanwhile.
    StepWait wait;
    // Connected before the start, so that an export that finishes within startExport is not
    // missed. The scoped connection ends with this function, as the handler refers to the local
    // wait.
    boost::signals2::scoped_connection waitConnection = exporter->exportFinished.connect([&] { wait.ended(); });
    exporter->startExport(temporary.path, progress);
    const bool waited = wait.wait();
    // wait returns false when the application's exit ended it and not the export. The caller may
    // pass null if it does not need to know.
    if (endedByExit)
        *endedByExit = !waited;

    const ExporterTaskResultPtr result = exporter->exportResult();
    const std::filesystem::path written = QFile::encodeName(temporary.path).toStdString();
    std::error_code error;
    if (result && result->success) {
        // The rename replaces an existing target in one step, so the target holds either the old
        // content or the complete new one.
        std::filesystem::rename(written, QFile::encodeName(target).toStdString(), error);
        if (error) {
            // Turns the result into a failure before the test below, so a failed rename gets the
            // same removal and message as a failed export. The result is changed in place, since
            // exportItems drops the return value and asks the exporter again.
            result->success = false;
            result->systemError = error.value();
        }
    }
    if (!result)
        return result;
    if (!result->success) {
        std::error_code removed;
        // Whether the removal worked is ignored: there may be no private file, and the export's
        // own failure is what the user needs to hear.
        std::filesystem::remove(written, removed);
        // The exporter may have failed without telling why the file could
        // not be written: the folder that took no private file says it.
        if (temporary.exhausted || (result->systemError == 0 && !temporary.created && temporary.error != 0))
            result->systemError = temporary.error;
        // With a system error known, the exporter's own words go to the log only and the user gets
        // the sentence with file, folder and reason. With exhausted names that reason is "file
        // exists", not the exporter's complaint about the impossible path.
        if (result->systemError != 0) {
            if (!result->message.isEmpty())
                logErrorStream() << "Export to " << target.toStdString() << " failed: " << result->message.toStdString()
                                 << '\n';
            result->message = writeFailureMessage(*exporter, target, result->systemError);
        } else {
            // Without a system error the exporter's message is kept, but any mention of the
            // private path is replaced by the file the user chose.
            result->message.replace(temporary.path, target);
        }
    }
    return result;
}

bool ExportDialog::exportItem(ExportItemModel& item)
{
    const QString target = QDir(QString::fromUtf8(m_folder.c_str())).filePath(item.fullFileName());
    bool endedByExit = false;
    exportReplacingFile(item.exporter(), target, item.progress().get(), &endedByExit);
    // The item's progress ends at 100 whether the export succeeded or not, so its share of the
    // sequence counts as done.
    item.progress()->setValue(100);
    return !endedByExit;
}
