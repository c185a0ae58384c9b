#include "Widgets/IconListView.h"
#include "Widgets/IconListWidgetView.h"
#include "Widgets/ItemLabelTextEdit.h"

#include "EventLoop.h"
#include "TestIndexWidgets.h"
#include "TestItems.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testitems;

namespace {

// Rows show their item's name; every row but the last may be dragged and
// renamed; drops are recorded.
class NamesModel : public IconListQtModel
{
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid())
            return QString::fromStdString(nameOf(at(index.row())));
        return IconListQtModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = IconListQtModel::flags(index);
        if (index.isValid() && index.row() < rowCount() - 1)
            f |= Qt::ItemIsDragEnabled | Qt::ItemIsEditable;
        return f;
    }
    bool dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) override
    {
        ++drops;
        return true;
    }
    int drops = 0;
};

// 40 x 40 icons, framed, captioned with the row's name: items are 72 x 84.
class NameIconDelegate : public IconItemDelegate
{
public:
    using IconItemDelegate::IconItemDelegate;
    QSize iconSize(const QModelIndex&, int width) const override
    {
        return width < 0 ? QSize(40, 40) : QSize(width, width);
    }
    QString caption(const QModelIndex& index) const override { return index.data().toString(); }
};

class TestIconView : public IconListView
{
public:
    using IconListView::dropEvent;
    using IconListView::edit;
    using IconListView::IconListView;
    using IconListView::viewportMargins;
    void startDrag(Qt::DropActions) override { ++drags; }

    void onZoomChanged(double value) override
    {
        ++zooms;
        IconListView::onZoomChanged(value);
    }
    int drags = 0;
    int zooms = 0;
};

boost::shared_ptr<NamesModel> namesModel(int count)
{
    boost::shared_ptr<NamesModel> model(new NamesModel);
    for (int i = 0; i < count; ++i)
        model->appendItem(item("item" + std::to_string(i)));
    return model;
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A shown icon view of four items in one row.
struct IconViewFixture
{
    IconViewFixture() : model(namesModel(4)), view(), delegate(new NameIconDelegate(&view))
    {
        view.resize(400, 300);
        view.setItemDelegate(delegate);
        view.setModel(model);
        view.resize(400, 300);
        view.show();
        processEventsFor(20);
    }
    QModelIndex at(int row) const { return view.proxy()->index(row, 0); }
    QPoint iconCentre(int row) const { return view.visualRect(at(row)).topLeft() + QPoint(36, 32); }

    boost::shared_ptr<NamesModel> model;
    TestIconView view;
    NameIconDelegate* delegate;
};

} // namespace

TEST(IconListView, ClicksOutsideIconAndCaptionHitNoItem)
{
    IconViewFixture t;
    const QRect item0 = t.view.visualRect(t.at(0));
    ASSERT_EQ(item0.size(), QSize(72, 84));
    const QPoint corner = item0.topLeft() + QPoint(1, 1);
    EXPECT_EQ(t.view.rawIndexAt(corner), t.at(0));
    EXPECT_FALSE(t.view.indexAt(corner).isValid());
    EXPECT_EQ(t.view.indexAt(t.iconCentre(0)), t.at(0));

    struct Case
    {
        const char* name;
        Qt::MouseButton button;
        QPoint pos;
        std::vector<int> selectedAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"left on icon",   Qt::LeftButton,  t.iconCentre(0), {0}},
        {"left in gap",    Qt::LeftButton,  corner,          {}},
        {"right in gap",   Qt::RightButton, corner,          {}},
        {"right on icon",  Qt::RightButton, t.iconCentre(1), {1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        t.view.selectionModel()->select(t.at(2), QItemSelectionModel::ClearAndSelect);
        sendMouse(t.view.viewport(), QEvent::MouseButtonPress, c.pos, c.button, c.button);
        sendMouse(t.view.viewport(), QEvent::MouseButtonRelease, c.pos, c.button, Qt::NoButton);
        std::vector<int> rows;
        for (const QModelIndex& index : t.view.selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        EXPECT_EQ(rows, c.selectedAfter) << c.name;
    }
}

TEST(IconListView, StartsOneDragOnlyBeyondTheDragDistance)
{
    IconViewFixture t;
    const QPoint press = t.iconCentre(1);
    const int distance = QApplication::startDragDistance();
    sendMouse(t.view.viewport(), QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    sendMouse(t.view.viewport(), QEvent::MouseMove, press + QPoint(distance - 1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(t.view.drags, 0);
    EXPECT_EQ(t.view.selectionModel()->selectedIndexes(), QModelIndexList{t.at(1)});
    sendMouse(t.view.viewport(), QEvent::MouseMove, press + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(t.view.drags, 1);
    // The drag swallowed the release: further moves start nothing.
    sendMouse(t.view.viewport(), QEvent::MouseMove, press + QPoint(3 * distance, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(t.view.drags, 1);
}

TEST(IconListView, DragPictureHoldsTheVisibleDraggableSelectionAtItsPlaces)
{
    IconViewFixture t;
    for (int row : {0, 2, 3})
        t.view.selectionModel()->select(t.at(row), QItemSelectionModel::Select);
    const QModelIndexList dragged = t.view.draggableSelection();
    ASSERT_EQ(dragged.size(), 2); // the last row may not be dragged
    QPixmap pixmap;
    QPoint hotSpot;
    const QPoint press = t.iconCentre(2);
    t.view.renderDragPixmap(press, dragged, pixmap, hotSpot);
    const QRect united = t.view.visualRect(t.at(0)) | t.view.visualRect(t.at(2));
    EXPECT_EQ(pixmap.size(), united.size());
    EXPECT_EQ(hotSpot, press - united.topLeft());
    const QImage image = pixmap.toImage();
    const auto alphaAt = [&](int row) { return qAlpha(image.pixel(t.iconCentre(row) - united.topLeft())); };
    EXPECT_EQ(alphaAt(0), 255);
    EXPECT_EQ(alphaAt(1), 0);
    EXPECT_EQ(alphaAt(2), 255);

    std::unique_ptr<QMimeData> data(t.view.proxy()->mimeData(dragged));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->formats(), t.model->mimeTypes());
}

TEST(IconListView, TakesDropsOnlyInTheModelsOwnFormats)
{
    IconViewFixture t;
    struct Case
    {
        QString format;
        bool taken;
    };
    const Case cases[] = {
        {t.model->mimeTypes().first(), true},
        {"text/uri-list", false},
        {"text/plain", false},
    };
    for (const Case& c : cases) {
        const int before = t.model->drops;
        QMimeData data;
        data.setData(c.format, QByteArray("file:///etc/passwd"));
        EXPECT_EQ(t.view.carriesOwnFormat(&data), c.taken) << c.format.toStdString();
        QDropEvent drop(QPointF(t.iconCentre(0)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(Qt::CopyAction);
        t.view.dropEvent(&drop);
        EXPECT_EQ(t.model->drops - before, c.taken ? 1 : 0) << c.format.toStdString();
    }
}

TEST(IconListView, FixedColumnsShowTheScrollBarLeaveAMarginAndIgnoreZoom)
{
    struct Case
    {
        int columns;
        int maximumWidth;
        bool zoomFollowed;
        int itemWidth;
        bool rightMargin;
    };
    // clang-format off
    const Case cases[] = {
        {-1,  -1, true,  -1, false},
        { 0,  -1, false, -1, false},
        { 4, 300, false, 75, true},
        { 4, 900, false,  0, false}, // wider than the view: no margin
    };
    // clang-format on
    for (const Case& c : cases) {
        IconViewFixture t;
        t.view.setColumnCount(c.columns, c.maximumWidth);
        boost::shared_ptr<RangeValueModel> zoom(new RangeValueModel(0.25, 4, 1));
        t.view.setZoomModel(zoom);
        const int before = t.view.zooms;
        zoom->setValue(2);
        EXPECT_EQ(t.view.zooms - before, c.zoomFollowed ? 1 : 0) << c.columns;
        EXPECT_EQ(t.view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.columns > 0) << c.columns;
        const int available = t.view.width() - t.view.verticalScrollBar()->width() - 1;
        if (c.itemWidth > 0) {
            EXPECT_EQ(t.delegate->itemWidth(), c.itemWidth);
        } else if (c.columns > 0) {
            EXPECT_EQ(t.delegate->itemWidth(), available / c.columns);
        }
        EXPECT_EQ(t.view.viewportMargins().right(), c.rightMargin ? available - c.maximumWidth : 0) << c.columns;
    }
}

TEST(IconListView, FilterChangedWhileHiddenAppliesWhenShown)
{
    IconViewFixture t;
    boost::shared_ptr<ContainsFilter> filter(new ContainsFilter);
    t.view.setFilter(filter);
    t.view.hide();
    filter->text = "item2";
    filter->changed();
    EXPECT_TRUE(t.view.isRefilterPending());
    EXPECT_EQ(t.view.proxy()->rowCount(), 4);
    t.view.show();
    EXPECT_FALSE(t.view.isRefilterPending());
    EXPECT_EQ(t.view.proxy()->rowCount(), 1);
    filter->text = "item";
    filter->changed();
    EXPECT_EQ(t.view.proxy()->rowCount(), 4);
}

TEST(IconListView, CaptionEditStartsOnlyOnTheCaption)
{
    IconViewFixture t;
    t.view.setEditTriggers(QAbstractItemView::DoubleClicked);
    const QRect caption = t.delegate->captionRect(t.view.visualRect(t.at(0)), t.at(0));
    ASSERT_FALSE(caption.isNull());
    QMouseEvent onIcon(QEvent::MouseButtonDblClick, t.iconCentre(0), t.view.viewport()->mapToGlobal(t.iconCentre(0)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(t.view.edit(t.at(0), QAbstractItemView::DoubleClicked, &onIcon));
    EXPECT_FALSE(t.view.edit(t.at(3), QAbstractItemView::DoubleClicked, nullptr));  // not editable
    EXPECT_FALSE(t.view.edit(t.at(0), QAbstractItemView::EditKeyPressed, nullptr)); // not a view trigger
    QMouseEvent onCaption(QEvent::MouseButtonDblClick, caption.center(),
                          t.view.viewport()->mapToGlobal(caption.center()), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    EXPECT_TRUE(t.view.edit(t.at(0), QAbstractItemView::DoubleClicked, &onCaption));
    EXPECT_TRUE(dynamic_cast<ItemLabelTextEdit*>(t.view.indexWidget(t.at(0))));
}

TEST(IconListView, CaptionValidatorCommitsKeepsEditingOrDrops)
{
    struct Case
    {
        int verdict;
        bool written;
        bool stillOpen;
        bool cancelled;
    };
    // clang-format off
    const Case cases[] = {
        {0, true,  false, false},
        {1, false, true,  false},
        {2, false, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        IconViewFixture t;
        std::vector<QString> written;
        t.delegate->setDataSetter([&written](const QModelIndex&, const QVariant& value) {
            written.push_back(value.toString());
            return true;
        });
        std::vector<QString> validated;
        t.delegate->setEditValidator([&validated, &c](const QModelIndex& index, const QVariant& value) {
            validated.push_back(index.data().toString() + ">" + value.toString());
            return c.verdict;
        });
        int cancels = 0;
        t.delegate->editCancelled.connect([&cancels](const QModelIndex&) { ++cancels; });

        t.view.edit(t.at(1));
        auto* editor = dynamic_cast<ItemLabelTextEdit*>(t.view.indexWidget(t.at(1)));
        ASSERT_TRUE(editor) << c.verdict;
        editor->setText("renamed");
        Q_EMIT t.delegate->commitData(editor);
        Q_EMIT t.delegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        processEventsFor(20);

        EXPECT_EQ(validated, std::vector<QString>{"item1>renamed"}) << c.verdict;
        EXPECT_EQ(written, c.written ? std::vector<QString>{"renamed"} : std::vector<QString>{}) << c.verdict;
        EXPECT_EQ(t.view.indexWidget(t.at(1)) != nullptr, c.stillOpen) << c.verdict;
        EXPECT_EQ(cancels, c.cancelled ? 1 : 0) << c.verdict;
        if (c.stillOpen) {
            // Reopened: the item is selected again and the whole text is selected for the correction.
            EXPECT_EQ(t.view.selectionModel()->selectedIndexes(), QModelIndexList{t.at(1)});
            EXPECT_EQ(editor->findChild<QTextEdit*>()->textCursor().selectedText(), "renamed");
        }
    }
}

TEST(IconListView, MovingTheCurrentItemEndsTheEditAsCancelled)
{
    IconViewFixture t;
    int written = 0;
    t.delegate->setDataSetter([&written](const QModelIndex&, const QVariant&) { return ++written > 0; });
    int cancels = 0;
    t.delegate->editCancelled.connect([&cancels](const QModelIndex&) { ++cancels; });
    t.view.setCurrentIndex(t.at(1));
    t.view.edit(t.at(1));
    ASSERT_TRUE(t.view.indexWidget(t.at(1)));
    t.view.setCurrentIndex(t.at(2));
    processEventsFor(20);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(t.view.indexWidget(t.at(1)), nullptr);
}

TEST(IconListView, ViewScaleOfDelegatesFollowsTheOwningIconView)
{
    IconListView withZoom;
    withZoom.setZoomModel(boost::shared_ptr<RangeValueModel>(new RangeValueModel(0.25, 4, 1.5)));
    IconListView withoutZoom;
    QListView plain;
    struct Case
    {
        QAbstractItemView* owner;
        double factor;
    };
    const Case cases[] = {{&withZoom, 1.5}, {&withoutZoom, 1.0}, {&plain, 1.0}};
    for (const Case& c : cases) {
        IconItemDelegate delegate(c.owner);
        EXPECT_DOUBLE_EQ(delegate.zoomFactor(), c.factor);
    }
    withZoom.zoomModel()->setValue(3);
    EXPECT_DOUBLE_EQ(IconItemDelegate(&withZoom).zoomFactor(), 3.0);
}

// Widget views --------------------------------------------------------------

namespace {

// 200 items of 100 x 100 in a 300 x 200 view: widgets reach (3 + 2) x (2 + 2) = 20 rows past the first.
struct WidgetViewFixture
{
    WidgetViewFixture() : model(namesModel(200)), delegate(new TestIndexWidgetDelegate(&view))
    {
        delegate->setIndexWidgetGeometry(QSize(100, 100), false, false);
        view.resize(300, 200);
        view.setModel(model);
        view.setIconDelegate(delegate);
        view.resize(300, 200);
        view.show();
        processEventsFor(20);
    }
    QModelIndex at(int row) const { return view.proxy()->index(row, 0); }
    TestIndexWidget* widgetAt(int row) const { return dynamic_cast<TestIndexWidget*>(view.indexWidget(at(row))); }
    std::vector<int> visibleRows() const
    {
        std::vector<int> rows;
        for (const auto& entry : view.visibleWidgets())
            rows.push_back(entry.first);
        return rows;
    }
    static void deleteDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    boost::shared_ptr<NamesModel> model;
    IconListWidgetView view;
    boost::shared_ptr<TestIndexWidgetDelegate> delegate;
};

std::vector<int> rowRange(int first, int last)
{
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

} // namespace

TEST(IconListWidgetView, MakesWidgetsForRowsInReachAndReplacesThemOnScrolling)
{
    WidgetViewFixture t;
    ASSERT_EQ(t.visibleRows(), rowRange(0, 20));
    EXPECT_EQ(t.widgetAt(3)->shownText, "item3");
    EXPECT_EQ(t.widgetAt(3)->geometry(), t.view.visualRect(t.at(3)));
    EXPECT_EQ(t.widgetAt(21), nullptr);

    QPointer<QWidget> firstWidget = t.widgetAt(0);
    t.view.verticalScrollBar()->setValue(t.view.visualRect(t.at(6)).top() + t.view.verticalScrollBar()->value());
    const int first = t.visibleRows().front();
    EXPECT_GT(first, 0);
    EXPECT_EQ(t.visibleRows(), rowRange(first, first + 20));
    EXPECT_TRUE(t.view.parkedWidgets().empty());
    t.deleteDeferred();
    EXPECT_TRUE(firstWidget.isNull());
    EXPECT_EQ(t.widgetAt(0), nullptr);
}

TEST(IconListWidgetView, ARowThatLeavesThroughAResizeKeepsItsWidgetUntilTheNextScroll)
{
    WidgetViewFixture t;
    QPointer<QWidget> last = t.widgetAt(20);
    t.view.resize(100, 100); // reach (1 + 2) x (1 + 2) = 9
    processEventsFor(20);
    ASSERT_EQ(t.visibleRows(), rowRange(0, 9));
    EXPECT_EQ(t.view.parkedWidgets().size(), 11u);
    t.view.resize(300, 200);
    processEventsFor(20);
    t.deleteDeferred();
    EXPECT_EQ(t.visibleRows(), rowRange(0, 20));
    EXPECT_TRUE(t.view.parkedWidgets().empty());
    EXPECT_EQ(t.widgetAt(20), last.data());
}

TEST(IconListWidgetView, RefreshesTheWidgetsThatSelectionDataOrFocusConcern)
{
    WidgetViewFixture t;
    std::vector<int> before;
    for (int row = 0; row <= 20; ++row)
        before.push_back(t.widgetAt(row)->updates);
    const auto refreshedRows = [&] {
        std::vector<int> rows;
        for (int row = 0; row <= 20; ++row) {
            if (t.widgetAt(row)->updates != before[static_cast<std::size_t>(row)])
                rows.push_back(row);
            before[static_cast<std::size_t>(row)] = t.widgetAt(row)->updates;
        }
        return rows;
    };
    t.view.selectionModel()->select(t.at(2), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(refreshedRows(), std::vector<int>{2});
    EXPECT_TRUE(t.widgetAt(2)->shownSelected);
    t.view.selectionModel()->select(t.at(5), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(refreshedRows(), (std::vector<int>{2, 5}));
    EXPECT_FALSE(t.widgetAt(2)->shownSelected);

    static_cast<NamedItem*>(t.model->at(7).get())->rename("seven");
    EXPECT_EQ(refreshedRows(), std::vector<int>{7});
    EXPECT_EQ(t.widgetAt(7)->shownText, "seven");

    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&t.view, &out);
    EXPECT_EQ(refreshedRows(), rowRange(0, 20));
}

TEST(IconListWidgetView, RemovingTopRowsRenumbersTheWidgets)
{
    WidgetViewFixture t;
    QPointer<QWidget> secondRow = t.widgetAt(2);
    t.model->source()->removeItems(0, 2);
    t.deleteDeferred();
    EXPECT_EQ(t.visibleRows(), rowRange(0, 20));
    EXPECT_EQ(t.widgetAt(0), secondRow.data());
    EXPECT_EQ(t.widgetAt(0)->shownText, "item2");
}

TEST(IconListWidgetView, ItemsGrowWithTheZoom)
{
    WidgetViewFixture t;
    t.view.setZoomModel(boost::shared_ptr<RangeValueModel>(new RangeValueModel(0.25, 4, 1)));
    QStyleOptionViewItem option;
    EXPECT_EQ(t.delegate->sizeHint(option, t.at(0)), QSize(100, 100));
    t.view.zoomModel()->setValue(2);
    EXPECT_EQ(t.delegate->sizeHint(option, t.at(0)), QSize(200, 200));
    EXPECT_EQ(t.view.visualRect(t.at(0)).size(), QSize(200, 200));
    // (1 + 2) x (1 + 2) = 9 rows past the first now reach the view.
    EXPECT_EQ(t.visibleRows(), rowRange(0, 9));
}

TEST(IconListWidgetView, CaptionEditedInsideAWidgetIsWrittenOnCommit)
{
    WidgetViewFixture t;
    std::vector<QString> written;
    t.delegate->setDataSetter([&written](const QModelIndex& index, const QVariant& value) {
        written.push_back(index.data().toString() + ">" + value.toString());
        return true;
    });
    t.view.edit(t.at(4));
    auto* editor = dynamic_cast<ItemLabelTextEdit*>(t.delegate->inPlaceEditor());
    ASSERT_TRUE(editor);
    editor->setText("four");
    Q_EMIT t.delegate->commitData(editor);
    Q_EMIT t.delegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    EXPECT_EQ(written, std::vector<QString>{"item4>four"});
    EXPECT_EQ(t.delegate->inPlaceEditor(), nullptr);
}
