/*
 * Holds the rows of the import list and draws its four columns. Each row ties an importer to a
 * state and a progress object: signals from these two move the state on and repaint the view. The
 * column delegates find the row behind an index and ask it or its importer for text, tool tip and
 * icon. The STATE column also brings its own item delegate, which paints a progress bar while a
 * row is importing and an icon with text otherwise.
 */
#include "ImportList.h"

#include "AppServices/PathHelpers.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ScopedConnection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <boost/make_shared.hpp>

#include <algorithm>

// A row without an importer starts as NotImportable and stays in the list. Both callbacks capture
// this, while the progress and the importer are shared and may outlive the row, so the connections
// are held as members. They are declared last and thus released first on destruction.
ImportItemModel::ImportItemModel(QAbstractItemView* view, const AbstractImporterPtr& importer)
    : m_importer(importer), m_progress(boost::make_shared<ProgressQObject>(static_cast<QObject*>(nullptr))),
      m_state(importer && importer->isImportable() ? Ready : NotImportable), m_view(view)
{
    m_progressConnection = makeScopedConnection(m_progress->connectValueSet([this](double v) { onProgressValue(v); }));
    if (m_importer)
        m_importabilityConnection =
            makeScopedConnection(m_importer->importabilityChanged.connect([this] { onImportabilityChanged(); }));
}

ImportItemModel::~ImportItemModel() = default;

// The connection must not be null. Assigning to it cuts the one it held before, so a watcher that
// subscribes again is not notified twice. The callback passes the row as a plain pointer, valid
// only while the row lives.
void ImportItemModel::watchChanges(boost::function<void(const ItemModel*)> notify,
                                   boost::signals2::scoped_connection* connection)
{
    *connection = changed.connect([notify, this] { notify(this); });
}

// The state is stored before the signal goes out, so that listeners read the new one. There is no
// test for an equal state: setting Ready on a Ready row notifies and repaints too.
void ImportItemModel::setState(State state)
{
    m_state = state;
    changed();
    repaintView();
}

void ImportItemModel::repaintView()
{
    // Updates the whole viewport rather than one cell. Qt gathers such requests into a later paint
    // event, so frequent progress steps do not each cause a paint.
    if (m_view)
        m_view->viewport()->update();
}

// Follows the progress object. At 99.9 an importing row only repaints; at 100 it becomes Imported.
// The state is written directly here, so the changed signal is not emitted, unlike in setState.
void ImportItemModel::onProgressValue(double value)
{
    // Only a running import finishes by its progress; a load or a rename
    // that drives the same progress leaves the state alone.
    if (value >= 100.0 && m_state == Importing)
        m_state = Imported;
    repaintView();
}

// Switches only between NotImportable and Ready, and only on a real difference. A row that is
// importing, imported or failed keeps its state whatever its importer now reports.
void ImportItemModel::onImportabilityChanged()
{
    const bool importable = m_importer && m_importer->isImportable();
    if (m_state == NotImportable && importable)
        setState(Ready);
    else if (m_state == Ready && !importable)
        setState(NotImportable);
}

ImportItemModelPtr createImportItemModel(ListQtModel*, QAbstractItemView* view, const AbstractImporterPtr& importer)
{
    return boost::make_shared<ImportItemModel>(view, importer);
}

// The result is a plain pointer taken from a shared one that is released on return, so use it only
// while the list holds the row. An index whose item is of another type gives null, which the
// callers test for.
ImportItemModel* importItemFromIndex(const QModelIndex& index)
{
    return dynamic_cast<ImportItemModel*>(itemModelFromIndex(index).get());
}

ImportModel::ImportModel(QObject* parent) : ListQtModel(0, parent) {}

ImportList::ImportList(QWidget* parent) : ListView(parent)
{
    setFrameStyle(QFrame::Box);
    setAlternatingRowColors(true);
    // Why a file cannot be imported is read in its row: a long state wraps
    // onto more lines of a taller row instead of being cut.
    setWordWrap(true);
    // Sizing to contents could make rows lower than usual, so the default height becomes the
    // minimum and rows can only grow from there. The header takes the heights from the delegates'
    // size hints, which is where the wrapped state text counts.
    verticalHeader()->setMinimumSectionSize(verticalHeader()->defaultSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Taller rows fill the list sooner: its bar is there from the start, so
    // that the width fitted to the columns keeps room for it and the last
    // column is never covered when the bar is needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Words depend on whether the importer merges into something that exists: a Ready row reads "READY
// FOR MERGE" or "READY FOR IMPORT". Failed leaves the switch and takes the closing return. A new
// state needs a case here and in the tool tip and icon functions, or it will show as an error.
QString importStateText(const ImportItemModel& item)
{
    const AbstractImporterPtr importer = item.importer();
    const bool merges = importer && importer->mergesWithExisting();
    switch (item.state()) {
    case ImportItemModel::NotImportable: return importer ? importer->notImportableText() : QString();
    case ImportItemModel::Ready: return translateToQString(merges ? "READY FOR MERGE" : "READY FOR IMPORT");
    case ImportItemModel::Importing: return translateToQString("IMPORTING");
    case ImportItemModel::Imported: return translateToQString(merges ? "MERGED" : "IMPORTED");
    case ImportItemModel::Failed: break;
    }
    return translateToQString("THERE WAS AN ERROR DURING IMPORT");
}

QString importStateToolTip(const ImportItemModel& item)
{
    const AbstractImporterPtr importer = item.importer();
    // This is true only when there is an importer, so the merge texts below are never asked of a
    // null pointer.
    const bool merges = importer && importer->mergesWithExisting();
    switch (item.state()) {
    case ImportItemModel::NotImportable: return importer ? importer->archiveNotImportableText() : QString();
    case ImportItemModel::Ready:
        return merges ? importer->mergeText() : translateToQString("THIS ARCHIVE IS READY TO IMPORT");
    case ImportItemModel::Importing: return translateToQString("THIS ARCHIVE IS CURRENTLY BEING IMPORTED");
    case ImportItemModel::Imported:
        return merges ? importer->mergedText() : translateToQString("THIS ARCHIVE WAS IMPORTED SUCCESSFULLY");
    case ImportItemModel::Failed: break;
    }
    return translateToQString("THIS ARCHIVE FAILED TO IMPORT");
}

const char* importStateIconResource(const ImportItemModel& item)
{
    const AbstractImporterPtr importer = item.importer();
    const bool merges = importer && importer->mergesWithExisting();
    switch (item.state()) {
    case ImportItemModel::NotImportable:
    case ImportItemModel::Importing: return nullptr;
    case ImportItemModel::Ready: return merges ? ":/status-ready2merge-16h.png" : ":/status-ready2import-16h.png";
    case ImportItemModel::Imported: return merges ? ":/status-merged-16h.png" : ":/status-ok-16h.png";
    case ImportItemModel::Failed: break;
    }
    return ":/status-nok-16h.png";
}

// The icon of a row that cannot be imported comes from its importer, the others from the
// resources. An importing row gets a null pixmap, as its cell shows the bar instead.
QPixmap importStatePixmap(const ImportItemModel& item)
{
    if (item.state() == ImportItemModel::NotImportable)
        return item.importer() ? item.importer()->statusPixmap() : QPixmap();
    const char* resource = importStateIconResource(item);
    return resource ? QPixmap(QString::fromLatin1(resource)) : QPixmap();
}

namespace {

class ImportItemDelegate : public ColumnItemDelegate
{
public:
    using ColumnItemDelegate::ColumnItemDelegate;

    // Rows that are not importing are left to the base class, which also serves an index without a
    // row. For the others the cell is painted first, so that the bar lies on top of it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ImportItemModel* item = importItemFromIndex(index);
        if (!item || item->state() != ImportItemModel::Importing) {
            ColumnItemDelegate::paint(painter, option, index);
            return;
        }
        paintCell(painter, option, index);
        QStyleOptionProgressBar bar;
        bar.rect = option.rect;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        bar.minimum = 0;
        bar.maximum = 100;
        // The cast cuts off the fraction: 42.9 is drawn as 42, so the bar is full only at 100.
        bar.progress = static_cast<int>(item->progress()->value());
        bar.textVisible = false;
        // Without a widget in the option, the application's style draws the bar.
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ProgressBarGroove, &bar, painter, option.widget);
        style->drawControl(QStyle::CE_ProgressBarContents, &bar, painter, option.widget);
        style->drawControl(QStyle::CE_ProgressBarLabel, &bar, painter, option.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The text is laid out beside the state icon: it wraps in the room
        // that is left.
        QStyleOptionViewItem beside(option);
        // In a cell 200 wide, 180 remain for the text after the 20 of the icon. In a cell of 15
        // the difference would be negative, so at least 1 is kept.
        beside.rect.setWidth(std::max(1, option.rect.width() - leftWidth(option, index)));
        return ColumnItemDelegate::sizeHint(beside, index);
    }

protected:
    // This width is also what sizeHint subtracts, so row heights follow when it changes.
    int leftWidth(const QStyleOptionViewItem&, const QModelIndex&) const override { return 20; }

    void paintLeft(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                   const QRect& rect) const override
    {
        const ImportItemModel* item = importItemFromIndex(index);
        if (!item)
            return;
        const QPixmap pixmap = importStatePixmap(*item);
        if (pixmap.isNull())
            return;
        // Centres the icon vertically. QRect::bottom() is top plus height minus one, hence the +
        // 1. With top 10, bottom 33 and an icon 16 high: 10 + 12 - 8 + 0.4999999, cut to 14. The
        // last term rounds to the nearest pixel, with an exact half going down: bottom 34 gives
        // 14.9999999 and again 14.
        const int top =
            static_cast<int>(rect.top() + (rect.bottom() - rect.top() + 1) * 0.5 - pixmap.height() * 0.5 + 0.4999999);
        painter->drawPixmap(rect.left(), top, pixmap);
    }
};

// Common base of the four columns: translates the title key and aligns to the left. The delegates
// below answer the roles they know and leave the rest to ColumnDelegate.
class ImportColumn : public ColumnDelegate
{
public:
    ImportColumn(const char* titleKey, int width)
    {
        setTitle(translateToQString(titleKey));
        setWidth(width);
        setAlignment(Qt::AlignLeft);
    }
};

class FileImportColumnDelegate : public ImportColumn
{
public:
    FileImportColumnDelegate() : ImportColumn("FILE", 200) {}

    // The cell shows only the file name and the tool tip the full path. The name passes through
    // UTF-8 because fileNameOfPath works on std::string.
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ImportItemModel* item = importItemFromIndex(index);
        if (item && item->importer() && role == Qt::DisplayRole) {
            std::string name;
            fileNameOfPath(item->importer()->archivePath().toUtf8().toStdString(), name);
            return QString::fromUtf8(name.c_str());
        }
        if (item && item->importer() && role == Qt::ToolTipRole)
            return item->importer()->archivePath();
        return ColumnDelegate::defaultData(index, role);
    }
};

class TypeImportExportColumnDelegate : public ImportColumn
{
public:
    TypeImportExportColumnDelegate() : ImportColumn("KIND", 140) {}

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ImportItemModel* item = importItemFromIndex(index);
        if (item && item->importer() && role == Qt::DisplayRole)
            return item->importer()->kindText();
        return ColumnDelegate::defaultData(index, role);
    }
};

class NameImportColumnDelegate : public ImportColumn
{
public:
    NameImportColumnDelegate() : ImportColumn("IMPORT AS", 200)
    {
        setHeaderPixmap(emptyIconPixmap(), 7, false);
        setEditTriggers(6);
    }

    // Adds the editable flag to what the base class set and never takes it away. A Ready row can
    // be renamed, and so can an Imported one unless its importer merged into something existing.
    // Rows in the other three states do not get the flag here.
    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override
    {
        ColumnDelegate::flags(index, flags);
        const ImportItemModel* item = importItemFromIndex(index);
        if (!item)
            return;
        const bool editable = item->state() == ImportItemModel::Ready
                              || (item->state() == ImportItemModel::Imported && item->importer()
                                  && !item->importer()->mergesWithExisting());
        if (editable)
            flags |= Qt::ItemIsEditable;
    }

    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ImportItemModel* item = importItemFromIndex(index);
        // Display and edit role give the same name, so an editor opens with the text the cell
        // shows.
        if (item && item->importer() && (role == Qt::DisplayRole || role == Qt::EditRole))
            return item->importer()->importName();
        if (item && item->importer() && role == Qt::DecorationRole)
            return item->importer()->icon();
        return ColumnDelegate::defaultData(index, role);
    }
};

class PushProgressImportColumnDelegate : public ImportColumn
{
public:
    PushProgressImportColumnDelegate() : ImportColumn("STATE", 200) { setResizeMode(2); }

    QAbstractItemDelegate* createItemDelegate(QWidget* view) override
    {
        // The cast gives null when the widget is not an item view.
        return new ImportItemDelegate(qobject_cast<QAbstractItemView*>(view));
    }

    // Unlike the other columns this one needs no importer, because the state functions handle a
    // null one themselves.
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const ImportItemModel* item = importItemFromIndex(index);
        if (item && role == Qt::DisplayRole)
            return importStateText(*item);
        if (item && role == Qt::ToolTipRole)
            return importStateToolTip(*item);
        return ColumnDelegate::defaultData(index, role);
    }
};

} // namespace

// The column classes are private to this file. Callers get them through these four functions, as
// pointers to the base class.
boost::shared_ptr<ColumnDelegate> createFileImportColumnDelegate()
{
    return boost::make_shared<FileImportColumnDelegate>();
}

boost::shared_ptr<ColumnDelegate> createTypeImportExportColumnDelegate()
{
    return boost::make_shared<TypeImportExportColumnDelegate>();
}

boost::shared_ptr<ColumnDelegate> createNameImportColumnDelegate()
{
    return boost::make_shared<NameImportColumnDelegate>();
}

boost::shared_ptr<ColumnDelegate> createPushProgressImportColumnDelegate()
{
    return boost::make_shared<PushProgressImportColumnDelegate>();
}
