#include "Widgets/ItemLabelTextEdit.h"
#include "Widgets/RevertingLineEdit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A shown, active window with the line edit and a second focusable field.
struct LineEditWindow
{
    LineEditWindow() : edit(new RevertingLineEdit(&window)), other(new QLineEdit(&window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
    }

    QWidget window;
    RevertingLineEdit* edit;
    QLineEdit* other;
};

TEST(RevertingLineEdit, EscapeRestoresTheTextOfFocusInAndEndsTheEdit)
{
    std::vector<QString> textsAtFinish;
    LineEditWindow w;
    w.edit->setText("Original");
    w.other->setFocus();
    w.edit->setFocus();
    ASSERT_TRUE(w.edit->hasFocus());
    QSignalSpy finished(w.edit, &QLineEdit::editingFinished);
    QObject::connect(w.edit, &QLineEdit::editingFinished, [&] { textsAtFinish.push_back(w.edit->text()); });
    w.edit->selectAll();
    QTest::keyClicks(w.edit, "Typed over");
    ASSERT_EQ(w.edit->text(), QString("Typed over"));
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), QString("Original"));
    EXPECT_FALSE(w.edit->hasFocus());
    ASSERT_GE(finished.count(), 1);
    EXPECT_EQ(textsAtFinish.front(), QString("Original"));
}

TEST(RevertingLineEdit, FinishingTrimsUnlessSwitchedOff)
{
    struct Case
    {
        bool trim;
        QString expected;
        int finishedCount;
    };
    for (const Case& c : {Case{true, "Name", 2}, Case{false, "Name  ", 1}}) {
        SCOPED_TRACE(c.trim);
        std::vector<QString> textsAtFinish;
        LineEditWindow w;
        w.edit->setTrimOnFinish(c.trim);
        w.edit->setFocus();
        QObject::connect(w.edit, &QLineEdit::editingFinished, [&] { textsAtFinish.push_back(w.edit->text()); });
        QTest::keyClicks(w.edit, "Name  ");
        QTest::keyClick(w.edit, Qt::Key_Return);
        EXPECT_EQ(w.edit->text(), c.expected);
        EXPECT_EQ(static_cast<int>(textsAtFinish.size()), c.finishedCount);
        for (const QString& text : textsAtFinish)
            EXPECT_EQ(text, c.expected);
    }
}

TEST(DoubleSpinBox, ShowsWholeNumbersWithoutDecimals)
{
    DoubleSpinBox box;
    box.setLocale(QLocale::c());
    box.setDecimals(2);
    box.setRange(-1e12, 1e12);
    const std::vector<std::pair<double, QString>> cases = {
        {5.0, "5"}, {5.25, "5.25"}, {-3.0, "-3"}, {0.5, "0.50"}, {1e11, "100000000000.00"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(box.textFromValue(value), text) << value;
}

struct LabelEditorWindow
{
    explicit LabelEditorWindow(int alignMode)
        : editor(new ItemLabelTextEdit(&window, 100, 40, alignMode, QApplication::font()))
    {
        window.resize(400, 300);
        editor->setGeometry(150, 100, 60, 20);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    }

    QWidget window;
    ItemLabelTextEdit* editor;
};

TEST(ItemLabelTextEdit, ShortTextStaysNarrowAroundTheOldCentre)
{
    LabelEditorWindow w(1);
    const int centre = 150 + 60 / 2;
    w.editor->setText("Ab");
    const QRect g = w.editor->geometry();
    EXPECT_LT(g.width(), 100);
    EXPECT_EQ(g.width() % 2, 0) << "same parity as the old width";
    EXPECT_EQ(g.x() + g.width() / 2, centre);
}

TEST(ItemLabelTextEdit, LongTextIsCappedAtTheMaximumSize)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        LabelEditorWindow w(mode);
        w.editor->setText("A label that is much too long to fit into one hundred pixels on one line of text");
        const QRect g = w.editor->geometry();
        EXPECT_EQ(g.width(), 100);
        EXPECT_LE(g.height(), 40);
        if (mode == 0) {
            EXPECT_EQ(g.x(), 150);
        } else if (mode == 2) {
            EXPECT_EQ(g.right(), 150 + 60 - 1) << "the right edge stays";
            w.editor->setText(w.editor->text() + " and more");
            EXPECT_EQ(w.editor->geometry().right(), 150 + 60 - 1);
        }
    }
}

TEST(ItemLabelTextEdit, ReturnCommitsAndTabInsertsNothing)
{
    LabelEditorWindow w(1);
    w.editor->setText("Cyan");
    std::vector<QString> commits;
    w.editor->committed.connect([&](const QString& text) { commits.push_back(text); });
    QWidget* field = w.editor->focusProxy();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(w.editor->text(), QString("Cyan"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(commits, (std::vector<QString>{"Cyan", "Cyan"}));
    EXPECT_EQ(w.editor->text(), QString("Cyan")) << "Return adds no line";
}

} // namespace
