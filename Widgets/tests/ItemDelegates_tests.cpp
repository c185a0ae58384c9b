#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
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
    outside.setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(closes.count(), 1, 2000);
    EXPECT_EQ(commits.count(), 1);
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

} // namespace
