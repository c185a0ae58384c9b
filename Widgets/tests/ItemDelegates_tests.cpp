#include "Widgets/ColumnDelegate.h"
#include "Widgets/IconItemDelegate.h"
#include "Widgets/ItemLabelTextEdit.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/Style.h"

#include "TestIndexWidgets.h"
#include "Widgets/tests/EventLoop.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown, active table of 2 x 3 text cells.
struct Table
{
    Table() : model(2, 3)
    {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QString("r%1c%2").arg(r).arg(c)));
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view, 60000));
    }

    QWidget* openEditor(const QModelIndex& index)
    {
        view.setCurrentIndex(index);
        view.edit(index);
        QWidget* editor = view.indexWidget(index);
        if (editor)
            editor->setFocus();
        return editor;
    }

    QStandardItemModel model;
    QTableView view;
};

TEST(StyledItemDelegate, EditsWithARevertingLineEdit)
{
    Table t;
    auto* delegate = new BaseItemDelegate(&t.view);
    t.view.setItemDelegate(delegate);
    EXPECT_EQ(delegate->owner(), &t.view);
    EXPECT_TRUE(delegate->hideFocusRect());
    EXPECT_TRUE(delegate->commitOnClose());
    EXPECT_FALSE(delegate->moveOnTab());
    QWidget* editor = t.openEditor(t.model.index(0, 0));
    EXPECT_NE(dynamic_cast<RevertingLineEdit*>(editor), nullptr);
}

TEST(StyledItemDelegate, TabCommitsAndClosesWithoutMovingByDefault)
{
    Table t;
    t.view.setItemDelegate(new BaseItemDelegate(&t.view));
    auto* editor = qobject_cast<QLineEdit*>(t.openEditor(t.model.index(0, 0)));
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(t.model.index(0, 0).data().toString(), QString("typed"));
    EXPECT_EQ(t.view.indexWidget(t.model.index(0, 0)), nullptr) << "the editor is closed";
    EXPECT_EQ(t.view.currentIndex(), t.model.index(0, 0));
}

TEST(StyledItemDelegate, TabWithoutCommitOnCloseDropsTheEdit)
{
    Table t;
    auto* delegate = new BaseItemDelegate(&t.view);
    delegate->setCommitOnClose(false);
    t.view.setItemDelegate(delegate);
    auto* editor = qobject_cast<QLineEdit*>(t.openEditor(t.model.index(0, 0)));
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(t.model.index(0, 0).data().toString(), QString("r0c0"));
    EXPECT_EQ(t.view.indexWidget(t.model.index(0, 0)), nullptr) << "the editor is closed";
}

TEST(StyledItemDelegate, TabMovesOnWithQtsHandlingWhenBothFlagsAreSet)
{
    Table t;
    auto* delegate = new BaseItemDelegate(&t.view);
    delegate->setMoveOnTab(true);
    t.view.setItemDelegate(delegate);
    auto* editor = qobject_cast<QLineEdit*>(t.openEditor(t.model.index(0, 0)));
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(t.model.index(0, 0).data().toString(), QString("typed"));
    EXPECT_EQ(t.view.currentIndex(), t.model.index(0, 1));
}

// An editor with a field of its own inside.
class CompoundEditorDelegate : public BaseItemDelegate
{
public:
    using BaseItemDelegate::BaseItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QWidget(parent);
        editor->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(editor);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* inner = new QLineEdit(editor);
        inner->setObjectName("inner");
        layout->addWidget(inner);
        return editor;
    }
};

TEST(StyledItemDelegate, FocusInsideTheEditorKeepsItOpenFocusElsewhereClosesIt)
{
    Table t;
    auto* delegate = new CompoundEditorDelegate(&t.view);
    t.view.setItemDelegate(delegate);
    QSignalSpy commits(delegate, &QAbstractItemDelegate::commitData);
    QSignalSpy closes(delegate, &QAbstractItemDelegate::closeEditor);
    QWidget* editor = t.openEditor(t.model.index(0, 0));
    ASSERT_NE(editor, nullptr);
    editor->findChild<QLineEdit*>("inner")->setFocus();
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(t.view.indexWidget(t.model.index(0, 0)), editor);

    QLineEdit outside;
    outside.show();
    outside.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&outside, 60000));
    outside.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes.count() == 1; }, 60000));
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(closes.count(), 1) << "the edit ends once";
    EXPECT_EQ(t.view.indexWidget(t.model.index(0, 0)), nullptr) << "the editor is closed";
}

// An editor whose field opens a list of its own.
class ComboEditorDelegate : public BaseItemDelegate
{
public:
    using BaseItemDelegate::BaseItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QWidget(parent);
        editor->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(editor);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* combo = new QComboBox(editor);
        combo->addItems({"one", "two"});
        layout->addWidget(combo);
        return editor;
    }
};

TEST(StyledItemDelegate, AListTheEditorOpensKeepsItOpen)
{
    Table t;
    auto* delegate = new ComboEditorDelegate(&t.view);
    t.view.setItemDelegate(delegate);
    QSignalSpy closes(delegate, &QAbstractItemDelegate::closeEditor);
    QWidget* editor = t.openEditor(t.model.index(0, 0));
    ASSERT_NE(editor, nullptr);
    auto* combo = editor->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), combo);
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != combo; }, 60000))
        << "the list has the focus";
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(t.view.indexWidget(t.model.index(0, 0)), editor);
    combo->hidePopup();
}

class TickCounter : public StyledItemDelegate
{
public:
    using StyledItemDelegate::StyledItemDelegate;
    int ticks = 0;

protected:
    void onRepaintTick() override { ++ticks; }
};

TEST(StyledItemDelegate, RepaintTicksReachOnlyADelegateThatAShownViewUses)
{
    Table table;
    TickCounter withoutView(nullptr);
    TickCounter unused(&table.view);
    auto* used = new TickCounter(&table.view);
    table.view.setItemDelegateForColumn(1, used);
    withoutView.setRepaintTimer(true, 0);
    unused.setRepaintTimer(true, 0);
    used->setRepaintTimer(true, 0);
    // The used delegate's timer started last: two of its ticks mean the
    // others had their turns.
    ASSERT_TRUE(waitUntil([&] { return used->ticks >= 2; }));
    EXPECT_EQ(withoutView.ticks, 0);
    EXPECT_EQ(unused.ticks, 0);
    used->setRepaintTimer(false, 0);
}

TEST(BaseItemDelegate, BorderLinesAddHeightAndArePainted)
{
    Table t;
    BaseItemDelegate delegate(&t.view);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 20);
    option.state = QStyle::State_Enabled;
    const QModelIndex plain = t.model.index(0, 0);
    const QModelIndex lined = t.model.index(0, 1);
    t.model.setData(lined, 3, BorderLinesRole);
    EXPECT_EQ(delegate.sizeHint(option, lined).height(), delegate.sizeHint(option, plain).height() + 2);

    t.model.setData(lined, 2 | 8, BorderLinesRole);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, lined);
    painter.end();
    EXPECT_EQ(image.pixelColor(20, 19), gridLineColor());
    EXPECT_EQ(image.pixelColor(39, 10), gridLineColor());
    EXPECT_NE(image.pixelColor(20, 0), gridLineColor());
}

TEST(DoubleIconItemDelegate, RightIconAloneNarrowsTheEditorOnTheRight)
{
    Table t;
    ColumnDelegate column;
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    column.setDataGetter(
        [icon](const QModelIndex&, int role) { return role == RightPixmapRole ? QVariant(icon) : QVariant(); });
    DoubleIconItemDelegate delegate(&t.view, &column);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 0, 200, 22);
    QLineEdit editor(&t.view);
    delegate.updateEditorGeometry(&editor, option, t.model.index(0, 0));
    EXPECT_EQ(editor.geometry().left(), 10);
    EXPECT_EQ(editor.geometry().right(), 10 + 200 - 1 - (16 + 8));

    // The right part holds the icon 4 pixels from the edge; the text keeps the rest.
    QImage image(220, 22, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    option.state = QStyle::State_Enabled;
    delegate.paint(&painter, option, t.model.index(0, 0));
    painter.end();
    EXPECT_EQ(image.pixelColor(10 + 199 - 1 - 4 - 8, 11), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(10 + 199 - 1 - 4 - 16 - 2, 11), QColor(Qt::blue));
}

TEST(DoubleSpinBoxItemDelegate, EditsNumbersWithAConfiguredSpinBox)
{
    Table t;
    int configured = 0;
    DoubleSpinBoxItemDelegate delegate(
        &t.view,
        [&](QDoubleSpinBox* box) {
            ++configured;
            box->setRange(0, 1000);
            box->setDecimals(2);
        },
        false);
    const QModelIndex index = t.model.index(0, 2);
    t.model.setData(index, 12.5, Qt::EditRole);
    t.model.setData(index, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    QStyleOptionViewItem option;
    option.rect = QRect(100, 0, 300, 22);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&t.view, option, index));
    auto* box = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<DoubleSpinBox*>(box), nullptr);
    EXPECT_EQ(configured, 1);
    delegate.setEditorData(box, index);
    EXPECT_DOUBLE_EQ(box->value(), 12.5);
    box->setValue(7);
    delegate.setModelData(box, &t.model, index);
    EXPECT_DOUBLE_EQ(t.model.data(index, Qt::EditRole).toDouble(), 7.0);

    delegate.updateEditorGeometry(box, option, index);
    const int minimum = box->minimumSizeHint().width();
    ASSERT_LT(minimum, 300);
    EXPECT_EQ(box->geometry().width(), minimum);
    EXPECT_EQ(box->geometry().right(), 100 + 300 - 1);

    QLineEdit other;
    delegate.setEditorData(&other, index); // ignored
    delegate.setModelData(&other, &t.model, index);
    EXPECT_DOUBLE_EQ(t.model.data(index, Qt::EditRole).toDouble(), 7.0);
}

TEST(DoubleSpinBoxItemDelegate, CommitsOnEveryValueChangeWhenAsked)
{
    Table t;
    DoubleSpinBoxItemDelegate delegate(&t.view, DoubleSpinBoxItemDelegate::Configure(), true);
    delegate.setCommitOnValueChange(true);
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&t.view, QStyleOptionViewItem(), t.model.index(0, 0)));
    static_cast<QDoubleSpinBox*>(editor.get())->setValue(3);
    EXPECT_EQ(commits.count(), 1);
}

// Icon delegates ------------------------------------------------------------

// Captions come from the display text; paint reports how often it asked.
class CaptionIconDelegate : public IconItemDelegate
{
public:
    using IconItemDelegate::IconItemDelegate;
    QString caption(const QModelIndex& index) const override
    {
        ++captionCalls;
        return index.data(Qt::DisplayRole).toString();
    }
    mutable int captionCalls = 0;
};

struct IconGeometryCase
{
    bool framed;
    bool caption;
    int layoutWidth;
    int columns;
    int itemWidth;
    int margin, shadow;
    int left, top, right, bottom;
    QSize sizeHint;
};

TEST(IconItemDelegate, DerivesMarginsAndSizesFromLayoutAndFrame)
{
    // clang-format off
    const IconGeometryCase cases[] = {
        // framed caption  layout cols item  m   s   L   T   R   B   size
        {true,  true,  500, 4,  125, 12, 8,  24, 14, 24, 34, QSize(125, 125)},
        {false, true,  -1,  -1, -1,  0,  0,  0,  0,  0,  20, QSize(20, 40)},
        {false, false, -1,  -1, -1,  0,  0,  0,  0,  0,  0,  QSize(20, 20)},
        {true,  false, -1,  -1, -1,  2,  2,  14, 14, 14, 14, QSize(48, 48)},
        {true,  true,  -1,  -1, -1,  2,  2,  14, 12, 14, 32, QSize(48, 64)},
        {true,  true,  500, 0,  -1,  2,  2,  14, 12, 14, 32, QSize(48, 64)},
        {false, false, 300, 3,  100, 0,  0,  0,  0,  0,  0,  QSize(100, 100)},
    };
    // clang-format on
    QListView view;
    QStandardItemModel model(1, 1);
    for (const auto& c : cases) {
        IconItemDelegate delegate(&view);
        delegate.setFramed(c.framed);
        delegate.setCaptionVisible(c.caption);
        delegate.setLayoutWidth(c.layoutWidth, c.columns);
        SCOPED_TRACE(testing::Message() << c.framed << c.caption << c.layoutWidth << "/" << c.columns);
        EXPECT_EQ(delegate.itemWidth(), c.itemWidth);
        const auto g = delegate.geometry(QRect(0, 0, 200, 200), model.index(0, 0));
        EXPECT_EQ(g.margin, c.margin);
        EXPECT_EQ(g.shadow, c.shadow);
        EXPECT_EQ(g.left, c.left);
        EXPECT_EQ(g.top, c.top);
        EXPECT_EQ(g.right, c.right);
        EXPECT_EQ(g.bottom, c.bottom);
        EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), c.sizeHint);
        EXPECT_EQ(g.captionArea.isNull(), !c.caption);
    }
}

TEST(IconItemDelegate, StartsFramedWithCaptionAndWhiteFrame)
{
    QListView view;
    IconItemDelegate delegate(&view);
    EXPECT_TRUE(delegate.framed());
    EXPECT_TRUE(delegate.captionVisible());
    EXPECT_EQ(delegate.layoutWidth(), -1);
    EXPECT_EQ(delegate.layoutColumns(), -1);
    EXPECT_EQ(delegate.iconSize(QModelIndex(), -1), QSize(20, 20));
    EXPECT_EQ(delegate.iconSize(QModelIndex(), 64), QSize(64, 64));
    EXPECT_EQ(delegate.frameColor(QModelIndex()), QColor(Qt::white));
    EXPECT_TRUE(delegate.caption(QModelIndex()).isEmpty());
    EXPECT_FALSE(delegate.editingIndex().isValid());
}

// With the hover effect an unselected item under the mouse is outlined
// around its frame; without it, or selected, it paints as any other.
TEST(IconItemDelegate, HoverEffectOutlinesTheItemUnderTheMouse)
{
    QListView view;
    QStandardItemModel model(1, 1);
    const QRect item(0, 0, 120, 120);
    const auto painted = [&](bool effect, QStyle::State state) {
        IconItemDelegate delegate(&view);
        delegate.setHoverEffect(effect);
        QImage image(item.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = item;
        option.state = state;
        delegate.paint(&painter, option, model.index(0, 0));
        return image;
    };
    IconItemDelegate fresh(&view);
    EXPECT_FALSE(fresh.hoverEffect());
    const QStyle::State plain = QStyle::State_Enabled;
    const QStyle::State hovered = plain | QStyle::State_MouseOver;
    const QStyle::State selectedHovered = hovered | QStyle::State_Selected;
    EXPECT_NE(painted(true, hovered), painted(true, plain));
    EXPECT_EQ(painted(false, hovered), painted(false, plain));
    EXPECT_EQ(painted(true, selectedHovered), painted(false, selectedHovered));
}

TEST(IconItemDelegate, UnframedIconRectReachesTenPixelsAroundTheItem)
{
    QListView view;
    QStandardItemModel model(1, 1);
    IconItemDelegate delegate(&view);
    delegate.setFramed(false);
    const QRect item(0, 0, 100, 100);
    EXPECT_EQ(delegate.iconRect(item, model.index(0, 0)), QRect(QPoint(-10, -10), QPoint(109, 89)));
    // No caption text: nothing to hit below the icon.
    EXPECT_TRUE(delegate.captionRect(item, model.index(0, 0)).isNull());
}

TEST(IconItemDelegate, HitsIconAndCaptionButNotTheGapBetweenItems)
{
    QListView view;
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem("Name"));
    model.setItem(1, 0, new QStandardItem(""));
    CaptionIconDelegate delegate(&view);
    delegate.setLayoutWidth(500, 4);
    const QRect item(0, 0, 125, 125);
    const QModelIndex named = model.index(0, 0);
    const QRect icon = delegate.iconRect(item, named);
    EXPECT_EQ(icon, QRect(QPoint(14, 4), QPoint(110, 100)));
    const QRect caption = delegate.captionRect(item, named);
    ASSERT_FALSE(caption.isNull());
    EXPECT_TRUE(delegate.geometry(item, named).captionArea.contains(caption));

    struct Probe
    {
        QPoint point;
        bool hit;
        bool captionHit;
    };
    const Probe probes[] = {
        {icon.center(), true, false},
        {caption.center(), true, true},
        {QPoint(2, 60), false, false},   // left of the icon, inside the item
        {QPoint(200, 60), false, false}, // outside the item
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.point.x() << "," << p.point.y());
        EXPECT_EQ(delegate.hitTest(item, p.point, named), p.hit);
        EXPECT_EQ(delegate.hitTestCaption(item, p.point, named), p.captionHit);
    }
    EXPECT_FALSE(delegate.hitTest(item, icon.center(), QModelIndex()));
    // An empty caption is never hit.
    EXPECT_TRUE(delegate.captionRect(item, model.index(1, 0)).isNull());
    EXPECT_FALSE(delegate.hitTestCaption(item, caption.center(), model.index(1, 0)));
}

TEST(IconItemDelegate, EditsCaptionInPlaceAndHidesPaintedCaptionMeanwhile)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("Paper"));
    QListView view;
    view.setModel(&model);
    view.resize(400, 300);
    auto* delegate = new CaptionIconDelegate(&view);
    view.setItemDelegate(delegate);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 60000));
    const QModelIndex index = model.index(0, 0);

    QStyleOptionViewItem option;
    option.rect = QRect(30, 0, 100, 100);
    option.widget = &view;
    QPixmap canvas(200, 200);
    auto paintOnce = [&] {
        delegate->captionCalls = 0;
        QPainter painter(&canvas);
        delegate->paint(&painter, option, index);
        return delegate->captionCalls;
    };
    EXPECT_EQ(paintOnce(), 1);

    std::unique_ptr<QWidget> editor(delegate->createEditor(view.viewport(), option, index));
    auto* edit = dynamic_cast<ItemLabelTextEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(delegate->editingIndex(), index);
    delegate->setEditorData(editor.get(), index);
    EXPECT_EQ(edit->text(), "Paper");
    editor->show();
    EXPECT_EQ(paintOnce(), 0);

    edit->setText("Matte paper");
    delegate->setModelData(editor.get(), &model, index);
    EXPECT_EQ(model.data(index).toString(), "Matte paper");
    delegate->updateEditorGeometry(editor.get(), option, index);
    EXPECT_EQ(editor->geometry(), delegate->captionRect(option.rect, index).adjusted(-6, -2, 6, 2));

    editor->hide();
    EXPECT_FALSE(delegate->editingIndex().isValid());
    EXPECT_EQ(paintOnce(), 1);

    // Editors of another type are left alone.
    QLineEdit other;
    other.setText("x");
    delegate->setModelData(&other, &model, index);
    EXPECT_EQ(model.data(index).toString(), "Matte paper");
}

TEST(IconItemDelegate, CaptionEditorGrowsNoFurtherThanTheNearerViewportEdge)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QString(200, QChar('W'))));
    QListView view;
    view.setModel(&model);
    view.resize(600, 300);
    IconItemDelegate delegate(&view);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 60000));
    struct Case
    {
        int left;
        int maxWidth;
    };
    // 10 pixels from the edge: 20 wider at most; far from it: 50 wider.
    const Case cases[] = {{10, 120}, {200, 150}};
    for (const auto& c : cases) {
        QStyleOptionViewItem option;
        option.rect = QRect(c.left, 0, 100, 100);
        std::unique_ptr<QWidget> editor(delegate.createEditor(view.viewport(), option, model.index(0, 0)));
        editor->setGeometry(QRect(c.left, 80, 100, 20));
        delegate.setEditorData(editor.get(), model.index(0, 0));
        EXPECT_EQ(editor->width(), c.maxWidth) << c.left;
    }
}

TEST(IconItemDelegate, RefreshReportsEveryRowOfEachAttachedModelOnce)
{
    QListView view;
    IconItemDelegate delegate(&view);
    QStandardItemModel model(3, 2);
    QStandardItemModel empty(0, 1);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy emptyChanged(&empty, &QAbstractItemModel::dataChanged);
    delegate.attachModel(&model);
    delegate.attachModel(&model);
    delegate.attachModel(&empty);
    delegate.refreshModels();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(2, 0));
    EXPECT_EQ(emptyChanged.count(), 0);
    delegate.detachModel(&model);
    delegate.refreshModels();
    EXPECT_EQ(changed.count(), 1);
}

// Index widgets -------------------------------------------------------------

TEST(IconIndexWidget, TakesItsIndexAndReportsActionsThroughTheDelegate)
{
    QStandardItemModel model(2, 1);
    model.setItem(0, 0, new QStandardItem("Enabled"));
    auto* disabled = new QStandardItem("Disabled");
    disabled->setEnabled(false);
    model.setItem(1, 0, disabled);
    QListView view;
    view.setModel(&model);
    TestIndexWidgetDelegate delegate(&view);
    std::unique_ptr<IconIndexWidget> widget(delegate.createWidget(view.viewport(), model.index(1, 0)));
    auto* test = static_cast<TestIndexWidget*>(widget.get());
    EXPECT_EQ(test->shownText, "Disabled");
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_EQ(widget->owner(), &view);
    EXPECT_EQ(delegate.largestWidgetSize(), QSize(90, 70));
    EXPECT_EQ(widget->contentsMargins(), QMargins(10, 10, 10, 30));

    widget->setIndex(model.index(0, 0), true);
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_TRUE(test->shownSelected);
    EXPECT_EQ(widget->caption(), "Enabled");

    std::vector<std::pair<QModelIndex, int>> actions;
    delegate.actionTriggered.connect([&](const QModelIndex& index, int code) { actions.emplace_back(index, code); });
    widget->triggerAction(7);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].first, model.index(0, 0));
    EXPECT_EQ(actions[0].second, 7);
}

TEST(IconIndexWidget, IconAndCaptionRectsFollowFrameAndCaption)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("Label"));
    QListView view;
    view.setModel(&model);
    TestIndexWidgetDelegate delegate(&view);
    std::unique_ptr<IconIndexWidget> widget(delegate.createWidget(view.viewport(), model.index(0, 0)));
    const QRect r(0, 0, 100, 100);
    struct Case
    {
        bool framed;
        bool caption;
        QRect icon;
    };
    const Case cases[] = {
        {true, true, QRect(QPoint(10, 10), QPoint(89, 69))},
        {true, false, QRect(QPoint(10, 10), QPoint(89, 89))},
        {false, true, QRect(QPoint(0, 0), QPoint(99, 79))},
        {false, false, r},
    };
    for (const auto& c : cases) {
        delegate.setFramed(c.framed);
        delegate.setCaptionVisible(c.caption);
        SCOPED_TRACE(testing::Message() << c.framed << c.caption);
        EXPECT_EQ(widget->iconRect(r), c.icon);
        const QRect caption = widget->captionRect(r);
        EXPECT_EQ(caption.isNull(), !c.caption);
        if (c.caption) {
            EXPECT_GE(caption.top(), 79);
            EXPECT_TRUE(widget->hitTestCaption(r, caption.center()));
        }
        EXPECT_TRUE(widget->hitTest(r, c.icon.center()));
        EXPECT_FALSE(widget->hitTest(r, QPoint(150, 50)));
    }
}

TEST(IconIndexWidgetDelegate, SizesItemsFromWidgetsFixedSizeAndLayoutWidth)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("One"));
    QListView view;
    view.setModel(&model);
    TestIndexWidgetDelegate delegate(&view);
    const QModelIndex index = model.index(0, 0);
    // No widget shown: a probe widget is made and dropped.
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), index), QSize(90, 70));
    EXPECT_EQ(delegate.created, 1);
    // Without a shown widget there is nothing to hit.
    EXPECT_TRUE(delegate.iconRect(QRect(0, 0, 100, 100), index).isNull());

    delegate.growLargestWidgetSize(QSize(120, 40));
    delegate.setIndexWidgetGeometry(QSize(80, 60), true, false);
    bool growWidth = false;
    bool growHeight = true;
    EXPECT_EQ(delegate.indexWidgetGeometry(&growWidth, &growHeight), QSize(80, 60));
    EXPECT_TRUE(growWidth);
    EXPECT_FALSE(growHeight);
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), index), QSize(120, 60));

    delegate.setIndexWidgetGeometry(QSize(80, 60), false, false);
    delegate.setLayoutWidth(320, 2);
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), index), QSize(160, 120));

    TestIndexWidgetDelegate unused(&view);
    EXPECT_EQ(unused.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(100, 100));
}

TEST(IconIndexWidgetDelegate, OpensOneInPlaceEditorAndClosesIt)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("Caption"));
    QListView view;
    view.setModel(&model);
    auto* delegate = new TestIndexWidgetDelegate(&view);
    view.setItemDelegate(delegate);
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 60000));
    const QModelIndex index = model.index(0, 0);
    view.setIndexWidget(index, delegate->createWidget(view.viewport(), index));
    delegate->editInWidget(index);
    QPointer<QWidget> editor = delegate->inPlaceEditor();
    ASSERT_FALSE(editor.isNull());
    auto* edit = dynamic_cast<ItemLabelTextEdit*>(editor.data());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Caption");
    EXPECT_EQ(delegate->editingIndex(), index);
    delegate->editInWidget(index);
    EXPECT_EQ(delegate->inPlaceEditor(), editor.data());

    delegate->closeEditorInWidget();
    EXPECT_EQ(delegate->inPlaceEditor(), nullptr);
    EXPECT_FALSE(delegate->editingIndex().isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

} // namespace
