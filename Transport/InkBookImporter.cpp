#include "Transport/InkBookImporter.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "InkBooks/InkBookActions.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Transport/ImportBatch.h"
#include "Transport/ImportPanes.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/InkColumnDelegates.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/SortFilterProxyQtModel.h"
#include "View/ViewHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <iostream>

namespace {

const char kSaveFailed[] = "FAILED TO SAVE INK BOOK";

// The library's progress callback: reports and never asks to stop.
int reportPercent(void* context, float percent)
{
    if (context)
        static_cast<Progress*>(context)->setValue(percent);
    return 0;
}

void logInfo(Progress* progress, const char* text)
{
    if (progress)
        progress->log(Progress::Information, text);
}

bool mergeableBook(const InkBookModelPtr& book) { return book && !book->isWriteProtected() && book->bookType() == 1; }

InkBookModelPtr refreshedBook(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root && root->inkBooks() ? root->inkBooks()->refreshInkBook(name) : InkBookModelPtr();
}

} // namespace

InkBookImporter::InkBookImporter(ImportBatch* batch, const QString& archivePath) : AbstractImporter(batch, archivePath)
{}

void InkBookImporter::updateMergeFlag()
{
    if (!importResult())
        m_merge = bool(findInkBook(importName().toStdString()));
}

QString InkBookImporter::doImportWarning() const
{
    return m_merge
               ? translateToQString("SOME OF THE INK BOOKS WILL BE MERGED ON IMPORT. PLEASE CHECK THE LIST FOR DETAILS")
               : QString();
}

QString InkBookImporter::doMergeText() const
{
    return translateToQString(
        "ANY NEW INKS IN THE ARCHIVE WILL BE ADDED TO THE EXISTING INK BOOK. NO INKS WILL BE REPLACED.");
}

QString InkBookImporter::doMergedText() const
{
    return translateToQString("%1 NEW INKS WERE FOUND IN THE ARCHIVE AND ADDED TO THE EXISTING INK BOOK.")
        .arg(m_newInks ? int(m_newInks->size()) : 0);
}

int InkBookImporter::doValidateName(const QString& name, QWidget* parent)
{
    const std::string utf8 = name.toStdString();
    if (const InkBookModelPtr book = findInkBook(utf8)) {
        if (mergeableBook(book))
            return 0;
        const auto answer =
            QMessageBox::warning(parent, translateToQString("CHROMAPLAN"),
                                 translateToQString("THE INK BOOK '%1' ALREADY EXISTS AND IS NOT WRITEABLE.").arg(name),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        return answer == QMessageBox::Ok ? 1 : 2;
    }
    return validateNewInkBookName(parent, utf8);
}

QString InkBookImporter::doUniqueName(const std::string& baseName, const std::vector<QString>& namesInUse) const
{
    std::string base = baseName;
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    std::vector<std::string> taken;
    for (const QString& each : namesInUse)
        taken.push_back(each.toStdString());
    return QString::fromStdString(makeUniqueName(base, {}, taken, [](const std::string& candidate) {
        const InkBookModelPtr book = findInkBook(candidate);
        return book ? mergeableBook(book) : isInkBookNameFree(candidate);
    }));
}

QString InkBookImporter::doKindText() const { return translateToQString("INK BOOK"); }

QPixmap InkBookImporter::doIcon() const { return QPixmap(":/SmallInkBookIcon.png"); }

bool InkBookImporter::doImport(Progress* progress, QString& message)
{
    message.clear();
    char temporary[1024] = {};
    char error[1024] = {};
    if (progress) {
        progress->setValue(0);
        logInfo(progress, "Importing ink book...");
    }
    const TCMSLibraryPtr library = colorLibrary();
    const std::string path = archivePath().toStdString();
    if (TIDB_ImportInkBook(library, path.c_str(), temporary, error) != 0) {
        message = QString::fromUtf8(error);
    } else {
        if (progress) {
            progress->setValue(25);
            logInfo(progress, "Saving ink book...");
        }
        Progress child(progress, 25.0, 50.0, true);
        Progress* saving = progress ? &child : nullptr;
        const std::string name = importName().toStdString();
        bool saved = false;
        if (const InkBookModelPtr existing = findInkBook(name)) {
            int status = 0;
            m_newInks = TIDB_MergeInkBook(library, name.c_str(), temporary, status);
            saved = status == 0;
            if (saved)
                existing->flush(saving);
        } else {
            saved = TIDB_FlushBookAs(library, temporary, name.c_str(), nullptr, &reportPercent, saving) == 0;
        }
        if (saved) {
            if (progress)
                progress->setValue(50);
        } else {
            message = translateToQString(kSaveFailed);
        }
        logInfo(progress, "Removing temporary files...");
        if (TIDB_RemoveBook(library, temporary) != 0) {
            if (progress)
                progress->log(Progress::Warning, "Failed to remove temporary files.");
            std::cerr << "TIDB_RemoveBook() failed for ink book: " << temporary << std::endl;
        }
    }
    if (progress)
        progress->setValue(100);
    return message.isEmpty();
}

void InkBookImporter::takeNewBook(const std::string& name)
{
    const InkBookModelPtr book = refreshedBook(name);
    if (!book)
        return;
    batch()->retainImportedObject(book->key());
    batch()->setCreatedObject(book->key(), true);
    for (const InkModelPtr& ink : book->inks())
        m_importedKeys.push_back(ink->key());
}

void InkBookImporter::doAfterImport()
{
    const std::string name = importName().toStdString();
    m_importedKeys.clear();
    if (m_newInks) {
        if (const InkBookModelPtr book = refreshedBook(name)) {
            for (const std::string& inkName : *m_newInks) {
                bool created = false;
                book->refreshInk(inkName, created);
                m_importedKeys.push_back(inkKey(name, inkName, book->bookType()));
            }
        }
    } else {
        takeNewBook(name);
    }
    for (const Keywords::ObjectKey& key : m_importedKeys) {
        batch()->retainImportedObject(key);
        batch()->setCreatedObject(key, true);
    }
}

bool InkBookImporter::doRenameAfterImport(const QString& newName, Progress* progress, QString& message)
{
    message.clear();
    if (progress) {
        progress->setValue(0);
        logInfo(progress, "Saving ink book...");
    }
    const std::string oldName = importName().toStdString();
    Progress saving(progress, 0.0, 50.0, true);
    if (TIDB_FlushBookAs(colorLibrary(), oldName.c_str(), newName.toStdString().c_str(), nullptr, &reportPercent,
                         progress ? &saving : nullptr)
        != 0) {
        message = translateToQString(kSaveFailed);
    } else {
        if (progress)
            progress->setValue(50);
        logInfo(progress, "Removing temporary files...");
        Progress removing(progress, 50.0, 100.0, true);
        removeImportedItems(oldName, progress ? &removing : nullptr);
    }
    if (progress)
        progress->setValue(100);
    return message.isEmpty();
}

void InkBookImporter::refreshInksOf(const std::string& bookName)
{
    if (const InkBookModelPtr book = refreshedBook(bookName)) {
        for (const Keywords::ObjectKey& key : m_importedKeys) {
            bool created = false;
            book->refreshInk(key.name(), created);
        }
    }
}

void InkBookImporter::doAfterRename(const QString& newName)
{
    const std::string oldName = importName().toStdString();
    refreshInksOf(oldName);
    m_importedKeys.clear();
    const std::string name = newName.toStdString();
    const InkBookModelPtr book = refreshedBook(name);
    if (!book)
        return;
    batch()->releaseImportedObject(makeInkBookKey(oldName, book->bookType()));
    takeNewBook(name);
    for (const Keywords::ObjectKey& key : m_importedKeys) {
        batch()->retainImportedObject(key);
        batch()->setCreatedObject(key, true);
    }
}

bool InkBookImporter::doUnimport(Progress* progress, QString& message)
{
    message.clear();
    if (progress) {
        progress->setValue(0);
        logInfo(progress, "Removing ink book...");
    }
    Progress removing(progress, 0.0, 100.0, true);
    removeImportedItems(importName().toStdString(), progress ? &removing : nullptr);
    if (progress)
        progress->setValue(100);
    return true;
}

void InkBookImporter::removeImportedItems(const std::string& bookName, Progress* progress)
{
    const TCMSLibraryPtr library = colorLibrary();
    Progress inks(progress, 0.0, 50.0, true);
    const std::size_t count = m_importedKeys.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Keywords::ObjectKey& key = m_importedKeys[i];
        if (progress)
            inks.setValue(double(i) / double(count) * 100.0);
        if (batch()->releaseImportedObject(key) == 0 && batch()->isCreatedObject(key)) {
            batch()->setCreatedObject(key, false);
            const auto& path = key.objectPathRef();
            if (TIDB_RemoveInkFromBook(library, path.elementAt(0).c_str(), path.elementAt(1).c_str()) != 0)
                std::cerr << "Failed to remove ink" << std::endl;
        }
    }
    bool removed = false;
    if (!m_newInks) {
        const Keywords::ObjectKey bookKey = makeInkBookKey(bookName, TIDB_GetTypeOfBook(library, bookName.c_str()));
        if (batch()->releaseImportedObject(bookKey) == 0 && batch()->isCreatedObject(bookKey)) {
            batch()->setCreatedObject(bookKey, false);
            if (TIDB_GetNumberOfInks(library, bookName.c_str()) == 0) {
                removed = TIDB_RemoveBook(library, bookName.c_str()) == 0;
                if (!removed)
                    std::cerr << "TIDB_RemoveBook() failed for ink book: " << bookName << std::endl;
            }
        }
    }
    if (progress)
        progress->setValue(75);
    if (!removed) {
        if (const InkBookModelPtr book = findInkBook(bookName)) {
            Progress flushing(progress, 75.0, 100.0, true);
            book->flush(progress ? &flushing : nullptr);
        }
    }
    if (progress)
        progress->setValue(100);
}

void InkBookImporter::doAfterUnimport()
{
    refreshInksOf(importName().toStdString());
    m_importedKeys.clear();
}

QWidget* InkBookImporter::doCreateImportPane(QWidget* parent) { return new InkBookImportSummaryPane(parent, this); }

QWidget* InkBookImporter::doCreatePreviewPane(QWidget* parent)
{
    return m_merge ? new MergeWarningPane(parent, importName()) : AbstractImporter::doCreatePreviewPane(parent);
}

MergeWarningPane::MergeWarningPane(QWidget* parent, const QString& bookName) : QWidget(parent)
{
    auto* label = new QLabel(
        translateToQString("INK BOOK %1 EXISTS IN DATABASE AND WILL BE MERGED").arg(bookName) + ". \n\n"
            + translateToQString(
                "ANY NEW INKS IN THE ARCHIVE WILL BE ADDED TO THE EXISTING INK BOOK. NO INKS WILL BE REPLACED."),
        this);
    applyDefaultFontSize(label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, Qt::AlignHCenter | Qt::AlignVCenter);
}

AbstractImporterPtr makeInkBookImporter(ImportBatch* batch, const QString& archivePath)
{
    return boost::make_shared<InkBookImporter>(batch, archivePath);
}

class InkBookImportColorObjectItem : public ColorObjectItem
{
public:
    InkBookImportColorObjectItem(const boost::shared_ptr<ColorObjectModel>& ink, int state)
        : ColorObjectItem(ink), m_state(state)
    {}
    int state() const { return m_state; }

private:
    int m_state;
};

// -1 for a row that is no ink of the summary list.
int inkBookImportState(const QModelIndex& index)
{
    const auto item = boost::dynamic_pointer_cast<InkBookImportColorObjectItem>(itemModelFromIndex(index));
    return item ? item->state() : -1;
}

namespace {

class InkBookImportStateColumnDelegate : public ColumnDelegate
{
public:
    InkBookImportStateColumnDelegate()
    {
        setWidth(200);
        setHeaderPixmap(emptyIconPixmap(), 7, false);
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        // clang-format off
        static const struct { const char* text; const char* icon; } kStates[] = {
            {"IMPORTED",                   ":/status-ok-16h.png"},
            {"ALREADY EXISTS IN DATABASE", ":/WarningIcon.png"},
            {"ERROR",                      ":/ErrorIcon.png"},
        };
        // clang-format on
        const int state = index.isValid() ? inkBookImportState(index) : -1;
        if (state >= 0 && state < 3) {
            if (role == Qt::DisplayRole)
                return translateToQString(kStates[state].text);
            if (role == Qt::DecorationRole)
                return QPixmap(QString::fromLatin1(kStates[state].icon));
        }
        return ColumnDelegate::defaultData(index, role);
    }

    int compare(const QModelIndex& left, const QModelIndex& right) const override
    {
        return inkBookImportState(left) < inkBookImportState(right) ? 1 : 0;
    }
};

} // namespace

// 0 every row, 1 the imported rows, 2 the others.
class InkBookImportFilterDelegate : public FilterDelegate
{
public:
    int value = 0;

    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        if (value == 0)
            return true;
        const QModelIndex index = model ? model->index(row, 0, parent) : QModelIndex();
        if (!index.isValid())
            return false;
        const int state = inkBookImportState(index);
        return value == 1 ? state == 0 : state != 0;
    }
    bool isInactive() const override { return value == 0; }
};

InkBookImportSummaryPane::InkBookImportSummaryPane(QWidget* parent, InkBookImporter* importer) : QWidget(parent)
{
    setObjectName(QStringLiteral("INK BOOK SUMMARY PANE"));
    const ImporterTaskResultPtr result = importer->importResult();
    const bool succeeded = result && result->success;
    QString text;
    if (succeeded && importer->mergesWithExisting())
        text = translateToQString("THE INK BOOK WAS SUCCESSFULLY MERGED");
    else if (succeeded)
        text = translateToQString("THE INK BOOK WAS SUCCESSFULLY IMPORTED");
    else
        text = translateToQString("ERROR IMPORTING INK BOOK: %1").arg(result ? result->message : QString());
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("SUMMARY LABEL"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, Qt::gray);
    label->setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label, 0, Qt::AlignCenter);
    if (!succeeded)
        return;

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(translateToQString("INKS PRESENT IN THIS INK BOOK:"), this), 0,
                   Qt::AlignLeft | Qt::AlignBottom);
    row->addStretch();
    row->addWidget(new QLabel(translateToQString("SHOW:"), this));
    auto* show = new QComboBox(this);
    show->setObjectName(QStringLiteral("SHOW COMBO BOX"));
    for (const char* key : {"ALL", "IMPORTED", "NOT IMPORTED"})
        show->addItem(translateToQString(key));
    row->addWidget(show);
    layout->addLayout(row);

    auto* view = new ColorObjectListView(this);
    view->setFrameStyle(QFrame::Box);
    view->setObjectName(QStringLiteral("SUMMARY PANE INKBOOK: INKS LIST"));
    auto name = createColorObjectNameColumnDelegate();
    name->setShowStateIcons(true);
    name->setTitle(translateToQString("INK NAME"));
    name->setIdentifier("Name");
    auto definedBy = boost::make_shared<InkDefinedByColumnDelegate>();
    definedBy->setIdentifier("DefinedBy");
    auto state = boost::make_shared<InkBookImportStateColumnDelegate>();
    state->setTitle(translateToQString("STATE"));
    state->setIdentifier("State");
    boost::shared_ptr<ColorObjectListQtModel> model(new ColorObjectListQtModel(0));
    model->setColumns({name, definedBy, state});
    auto items = boost::make_shared<ColorObjectItemListModel>();
    model->setSourceListModel(items);
    view->setListModel(model);
    m_filter = boost::make_shared<InkBookImportFilterDelegate>();
    view->setFilter(m_filter);

    if (const InkBookModelPtr book = findInkBook(importer->importName().toStdString())) {
        const InkBookImporter::InkNames added = importer->newInks();
        const bool merged = importer->mergesWithExisting() && added;
        std::vector<ItemModelPtr> rows;
        for (const InkModelPtr& ink : book->inksInPositionOrder())
            rows.push_back(
                boost::make_shared<InkBookImportColorObjectItem>(ink, merged && !added->count(ink->inkName()) ? 1 : 0));
        items->append(rows);
    }
    layout->addWidget(view);
    sigfwd::connect(show, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    &InkBookImportSummaryPane::onShowFilterChanged);
}

InkBookImportSummaryPane::~InkBookImportSummaryPane() = default;

void InkBookImportSummaryPane::onShowFilterChanged(int index)
{
    m_filter->value = index;
    m_filter->changed();
}
