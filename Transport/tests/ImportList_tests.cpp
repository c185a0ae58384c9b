/*
 * Drives the import list through its model and delegates: fake importers are wrapped in item
 * models, these become rows, and the tests read texts, tooltips, icons, edit flags and painted
 * pixels back. An item's state is changed from two sides, directly with setState and indirectly
 * through its importer's importability or its progress. After a progress change the events are
 * processed before the state is read or the cell painted. The column numbers in the tests depend
 * on the order in which the fixture installs the delegates.
 */
#include "ImporterTestSupport.h"

#include "Transport/ImportList.h"
#include "View/ProgressQObject.h"
#include "Widgets/ColumnDelegate.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstring>

namespace {

struct ImportListFixture : ::testing::Test
{
    ImportListFixture()
    {
        // The order fixes the column numbers used below: 0 is the file, 1 the kind, 2 the name to
        // import as and 3 the state.
        model->setColumns({createFileImportColumnDelegate(), createTypeImportExportColumnDelegate(),
                           createNameImportColumnDelegate(), createPushProgressImportColumnDelegate()});
        list.setModel(model);
    }

    // Returns the importer so that a test can change it later; the matching item model is
    // items.back(). The two flags are plain field writes that notify nobody, unlike
    // setImportable(), so they have to be set before the item model is built on the importer.
    boost::shared_ptr<FakeImporter> addRow(bool merges = false, bool importable = true)
    {
        auto importer = boost::make_shared<FakeImporter>(batch.get(), "/data/in/Press Profile.prc", 2);
        importer->merges = merges;
        importer->importable = importable;
        importer->setImportName("Press Profile");
        items.push_back(createImportItemModel(model.get(), &list, importer));
        model->appendItem(items.back());
        return importer;
    }

    // A role without a value reads as an empty string here, because an invalid QVariant converts
    // to one.
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model->data(model->index(row, column), role).toString();
    }

    // Members are destroyed in reverse order, so the fixture gives up its item models first and
    // the batch last. The importers get the batch, and the items the model and the list, as raw
    // pointers.
    ImportBatchPtr batch = ImportBatch::create(nullptr);
    boost::shared_ptr<ImportModel> model = boost::make_shared<ImportModel>();
    ImportList list;
    std::vector<ImportItemModelPtr> items;
};

// States without an icon give a null pointer, from which a std::string must not be built. They
// become "", which is how the case table writes them.
std::string resourceOf(const ImportItemModel& item)
{
    const char* resource = importStateIconResource(item);
    return resource ? resource : "";
}

} // namespace

TEST_F(ImportListFixture, ColumnsHaveTheirTitlesWidthsAndSettings)
{
    struct Case
    {
        const char* title;
        int width;
        int resizeMode;
    };
    // clang-format off
    const Case cases[] = {
        {"FILE",      200, 0},
        {"KIND",      140, 0},
        {"IMPORT AS", 200, 0},
        {"STATE",     200, 2},
    };
    // clang-format on
    for (int column = 0; column < 4; ++column) {
        const auto& delegate = model->columns().at(column);
        EXPECT_EQ(delegate->title(), cases[column].title);
        EXPECT_EQ(delegate->width(), cases[column].width);
        EXPECT_EQ(delegate->resizeMode(), cases[column].resizeMode);
        EXPECT_EQ(delegate->alignment(), int(Qt::AlignLeft));
    }
    EXPECT_EQ(model->columns().at(2)->editTriggers(), 6);
    EXPECT_EQ(model->columns().at(2)->headerPixmapMargin(), 7);
    // Locking has to take away the edit triggers entirely, and unlocking has to bring the former
    // value back: 6, then 0, then 6.
    model->columns().at(2)->setEditingLocked(true);
    EXPECT_EQ(model->columns().at(2)->editTriggers(), 0);
    model->columns().at(2)->setEditingLocked(false);
    EXPECT_EQ(model->columns().at(2)->editTriggers(), 6);
    // frameStyle() combines shape and shadow, so the mask leaves only the shape to compare.
    EXPECT_EQ(list.frameStyle() & QFrame::Shape_Mask, QFrame::Box);
    EXPECT_TRUE(list.alternatingRowColors());
}

TEST_F(ImportListFixture, CellsShowTheImporter)
{
    addRow();
    // The cell shows the file name with its extension, while the full path appears only in the
    // tooltip.
    EXPECT_EQ(cell(0, 0), "Press Profile.prc");
    EXPECT_EQ(cell(0, 0, Qt::ToolTipRole), "/data/in/Press Profile.prc");
    EXPECT_EQ(cell(0, 1), "FAKE KIND");
    EXPECT_EQ(cell(0, 2), "Press Profile");
    EXPECT_FALSE(model->data(model->index(0, 2), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model->data(QModelIndex(), Qt::DisplayRole).isValid());
}

TEST_F(ImportListFixture, StatesGiveTextsToolTipsAndIcons)
{
    struct Case
    {
        bool merges;
        ImportItemModel::State state;
        const char* text;
        const char* toolTip;
        const char* icon;
        // Whether the name in column 2 can be edited. Merging matters only once the import is
        // done: an imported row stays editable, a merged one does not.
        bool editable;
    };
    // clang-format off
    const Case cases[] = {
        {false, ImportItemModel::NotImportable, "ITEM CANNOT BE IMPORTED",  "THIS ARCHIVE CANNOT BE IMPORTED", "", false},
        {false, ImportItemModel::Ready, "READY FOR IMPORT", "THIS ARCHIVE IS READY TO IMPORT", ":/status-ready2import-16h.png", true},
        {true,  ImportItemModel::Ready, "READY FOR MERGE",
         "THE ITEMS IN THIS ARCHIVE WILL BE MERGED WITH EXISTING ITEMS IN THE DATABASE.", ":/status-ready2merge-16h.png", true},
        {false, ImportItemModel::Importing, "IMPORTING", "THIS ARCHIVE IS CURRENTLY BEING IMPORTED", "", false},
        {false, ImportItemModel::Imported, "IMPORTED", "THIS ARCHIVE WAS IMPORTED SUCCESSFULLY", ":/status-ok-16h.png", true},
        {true,  ImportItemModel::Imported, "MERGED",
         "THE ITEMS IN THIS ARCHIVE HAVE BEEN MERGED WITH EXISTING ITEMS IN THE DATABASE.", ":/status-merged-16h.png", false},
        {false, ImportItemModel::Failed, "THERE WAS AN ERROR DURING IMPORT", "THIS ARCHIVE FAILED TO IMPORT", ":/status-nok-16h.png", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        addRow(c.merges);
        // Rows pile up over the cases, so the one under test is the last: the third case reads row
        // 2.
        const int row = model->rowCount() - 1;
        // The state is set regardless of the importer: the first case shows NotImportable although
        // addRow() made the importer importable.
        items.back()->setState(c.state);
        EXPECT_EQ(cell(row, 3), c.text);
        EXPECT_EQ(cell(row, 3, Qt::ToolTipRole), c.toolTip);
        EXPECT_EQ(resourceOf(*items.back()), c.icon) << c.text;
        EXPECT_EQ(bool(model->flags(model->index(row, 2)) & Qt::ItemIsEditable), c.editable) << c.text;
    }
}

TEST_F(ImportListFixture, StartsByImportabilityAndFollowsItsChanges)
{
    auto importer = addRow(false, false);
    ImportItemModel& item = *items.back();
    EXPECT_EQ(item.state(), ImportItemModel::NotImportable);
    int changes = 0;
    item.changed.connect([&] { ++changes; });
    importer->setImportable(true);
    EXPECT_EQ(item.state(), ImportItemModel::Ready);
    importer->setImportable(false);
    EXPECT_EQ(item.state(), ImportItemModel::NotImportable);
    // One signal for each switch, to Ready and back.
    EXPECT_EQ(changes, 2);

    // From Importing onwards importability no longer counts. Both values are sent, so a switch in
    // either direction would show up.
    for (auto state : {ImportItemModel::Importing, ImportItemModel::Imported, ImportItemModel::Failed}) {
        item.setState(state);
        importer->setImportable(true);
        importer->setImportable(false);
        EXPECT_EQ(item.state(), state);
    }
}

TEST_F(ImportListFixture, ProgressOfHundredMarksTheImportDone)
{
    addRow();
    ImportItemModel& item = *items.back();
    int changes = 0;
    item.changed.connect([&] { ++changes; });
    item.progress()->setValue(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(item.state(), ImportItemModel::Ready); // not importing: a load's progress

    item.setState(ImportItemModel::Importing);
    // Counting restarts because the steps above may have signalled already. From here on, reaching
    // 100 moves the state to Imported without emitting changed, so a listener to that signal alone
    // does not learn of the end.
    changes = 0;
    item.progress()->setValue(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(item.state(), ImportItemModel::Importing);
    item.progress()->setValue(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(item.state(), ImportItemModel::Imported);
    EXPECT_EQ(changes, 0);
}

TEST_F(ImportListFixture, ImportingCellIsOnlyAProgressBar)
{
    addRow();
    list.resize(900, 200);
    list.show();
    // Paints the state cell through its delegate into an image of fixed size, so that the results
    // differ only by what the delegate draws.
    auto render = [&] {
        QImage image(200, 24, QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory, which would make two renderings differ by
        // chance.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 24);
        option.widget = &list;
        list.itemDelegateForColumn(3)->paint(&painter, option, model->index(0, 3));
        return image;
    };
    const QImage ready = render();
    items.back()->setState(ImportItemModel::Importing);
    items.back()->progress()->setValue(0);
    QCoreApplication::processEvents();
    const QImage empty = render();
    items.back()->progress()->setValue(80);
    QCoreApplication::processEvents();
    const QImage mostly = render();
    // The images are compared with each other and not with stored ones, so no exact look is
    // demanded.
    EXPECT_NE(ready, empty);
    EXPECT_NE(empty, mostly); // the bar's contents grow with the value
}
