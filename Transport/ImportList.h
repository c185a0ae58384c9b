// The rows and columns of the import dialog's list: one row per importer
// with its state (not importable, ready, importing, imported, failed) and
// its own progress, the four columns FILE, KIND, IMPORT AS and STATE, and
// the STATE cell's painter.
#pragma once

#include "AbstractImporter.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

class ColumnDelegate;
class ProgressQObject;
class ScopedConnection;
class QAbstractItemView;

class ImportItemModel : public ItemModel
{
public:
    enum State {
        NotImportable = 0,
        Ready = 1,
        Importing = 2,
        Imported = 3,
        Failed = 4
    };

    boost::signals2::signal<void()> changed;

    ImportItemModel(QAbstractItemView* view, const AbstractImporterPtr& importer);
    ~ImportItemModel() override;

    void watchChanges(boost::function<void(const ItemModel*)> notify,
                      boost::signals2::scoped_connection* connection) override;

    AbstractImporterPtr importer() const { return m_importer; }
    boost::shared_ptr<ProgressQObject> progress() const { return m_progress; }
    State state() const { return m_state; }
    void setState(State state);

private:
    void onProgressValue(double value);
    void onImportabilityChanged();
    void repaintView();

    AbstractImporterPtr m_importer;
    boost::shared_ptr<ProgressQObject> m_progress;
    State m_state = NotImportable;
    QAbstractItemView* m_view;
    boost::shared_ptr<ScopedConnection> m_progressConnection;
    boost::shared_ptr<ScopedConnection> m_importabilityConnection;
};

using ImportItemModelPtr = boost::shared_ptr<ImportItemModel>;

ImportItemModelPtr createImportItemModel(ListQtModel* model, QAbstractItemView* view,
                                         const AbstractImporterPtr& importer);
// The row of a cell of the import list, or null.
ImportItemModel* importItemFromIndex(const QModelIndex& index);

class ImportModel : public ListQtModel
{
public:
    explicit ImportModel(QObject* parent = nullptr);
};

class ImportList : public ListView
{
public:
    explicit ImportList(QWidget* parent = nullptr);
};

boost::shared_ptr<ColumnDelegate> createFileImportColumnDelegate();
boost::shared_ptr<ColumnDelegate> createTypeImportExportColumnDelegate();
boost::shared_ptr<ColumnDelegate> createNameImportColumnDelegate();
boost::shared_ptr<ColumnDelegate> createPushProgressImportColumnDelegate();

// The state text, tool tip and icon of a row as the STATE column shows them.
QString importStateText(const ImportItemModel& item);
QString importStateToolTip(const ImportItemModel& item);
QPixmap importStatePixmap(const ImportItemModel& item);
// The resource of the state icon; null where the importer gives it or none is drawn.
const char* importStateIconResource(const ImportItemModel& item);
