#include "Widgets/LineFrame.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Installs a lookup that marks translated keys, and removes it again.
class TranslatorScope
{
public:
    TranslatorScope()
    {
        setTranslator([](const std::string& key) {
            return key == "MISSING" ? QString::fromStdString(key) : QStringLiteral("t:") + QString::fromStdString(key);
        });
    }
    ~TranslatorScope() { setTranslator(TranslatorFunction()); }
};

struct LineCase
{
    bool left, top, right, bottom;
    QMargins margins;
};

class LineFrameLines : public ::testing::TestWithParam<LineCase>
{};

TEST_P(LineFrameLines, KeepsContentsOnePixelFromEachDrawnLine)
{
    const LineCase c = GetParam();
    LineFrame frame;
    frame.setLeftLine(c.left);
    frame.setTopLine(c.top);
    frame.setRightLine(c.right);
    frame.setBottomLine(c.bottom);
    EXPECT_EQ(frame.contentsMargins(), c.margins);
    frame.resize(20, 10);
    frame.setColor(QColor(255, 0, 0));
    const QImage image = frame.grab().toImage();
    const QColor red(255, 0, 0);
    // The middle of each edge carries the line exactly when it is drawn.
    EXPECT_EQ(image.pixelColor(0, 5) == red, c.left);
    EXPECT_EQ(image.pixelColor(10, 0) == red, c.top);
    EXPECT_EQ(image.pixelColor(19, 5) == red, c.right);
    EXPECT_EQ(image.pixelColor(10, 9) == red, c.bottom);
    EXPECT_NE(image.pixelColor(10, 5), red);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, LineFrameLines, ::testing::Values(
    LineCase{true,  true,  true,  true,  QMargins(1, 1, 1, 1)},
    LineCase{false, false, false, true,  QMargins(0, 0, 0, 1)},
    LineCase{false, false, true,  false, QMargins(0, 0, 1, 0)},
    LineCase{true,  false, false, false, QMargins(1, 0, 0, 0)},
    LineCase{false, true,  false, false, QMargins(0, 1, 0, 0)},
    LineCase{false, false, false, false, QMargins(0, 0, 0, 0)}));
// clang-format on

TEST(LineFrame, StartsWithAllLinesInTheLineColour)
{
    LineFrame frame;
    EXPECT_EQ(frame.contentsMargins(), QMargins(1, 1, 1, 1));
    EXPECT_EQ(frame.color(), QColor(157, 157, 157));
}

TEST(MessageDialogButton, TakesTranslationAndKeepsTheKeyAsObjectName)
{
    TranslatorScope scope;
    const MessageDialogButton quit("QUIT NOW AND CONTINUE LATER", QMessageBox::AcceptRole);
    EXPECT_EQ(quit.text, QStringLiteral("t:QUIT NOW AND CONTINUE LATER"));
    EXPECT_EQ(quit.objectName, QStringLiteral("QUIT NOW AND CONTINUE LATER"));
    EXPECT_EQ(quit.role, QMessageBox::AcceptRole);

    // Equality needs text, role and object name alike.
    EXPECT_EQ(quit, MessageDialogButton(quit.text, QMessageBox::AcceptRole, quit.objectName));
    EXPECT_NE(quit, MessageDialogButton(quit.text, QMessageBox::RejectRole, quit.objectName));
    EXPECT_NE(quit, MessageDialogButton(QStringLiteral("x"), QMessageBox::AcceptRole, quit.objectName));
    EXPECT_NE(quit, MessageDialogButton(quit.text, QMessageBox::AcceptRole, QStringLiteral("x")));
}

TEST(MessageDialogButton, ListsKeepTheGivenOrder)
{
    const MessageDialogButton a("A", QMessageBox::AcceptRole), b("B", QMessageBox::RejectRole),
        c("C", QMessageBox::ActionRole), d("D", QMessageBox::HelpRole);
    EXPECT_EQ(makeButtonList1(a), std::vector<MessageDialogButton>({a}));
    EXPECT_EQ(makeButtonList(a, b), std::vector<MessageDialogButton>({a, b}));
    EXPECT_EQ(makeButtonList3(a, b, c), std::vector<MessageDialogButton>({a, b, c}));
    EXPECT_EQ(makeButtonList4(a, b, c, d), std::vector<MessageDialogButton>({a, b, c, d}));
}

TEST(MessageDialog, NamesButtonsByKeyAndChoosesDefaultAndEscapeButtons)
{
    TranslatorScope scope;
    const MessageDialogButton no("NO", QMessageBox::RejectRole), yes("YES", QMessageBox::AcceptRole);
    MessageDialog dialog(nullptr, QMessageBox::Question, QStringLiteral("t"), QStringLiteral("text"),
                         makeButtonList(no, yes), yes, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QAbstractButton* noButton = dialog.findButton(no);
    QAbstractButton* yesButton = dialog.findButton(yes);
    ASSERT_NE(noButton, nullptr);
    ASSERT_NE(yesButton, nullptr);
    EXPECT_EQ(noButton->objectName(), QStringLiteral("NO"));
    EXPECT_EQ(yesButton->text(), QStringLiteral("t:YES"));
    EXPECT_EQ(dialog.defaultButton(), yesButton);
    EXPECT_EQ(dialog.escapeButton(), noButton);
    EXPECT_EQ(dialog.icon(), QMessageBox::Question);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("t"));
    EXPECT_EQ(dialog.findButton(MessageDialogButton("OTHER", QMessageBox::AcceptRole)), nullptr);
    // The role does not take part in the search.
    EXPECT_EQ(dialog.findButton(MessageDialogButton(yes.text, QMessageBox::RejectRole, yes.objectName)), yesButton);
}

TEST(MessageDialog, FindsTheFirstOfTwoEqualButtonsAndLeavesAnUnlistedDefaultToQt)
{
    const MessageDialogButton first("SAME", QMessageBox::ActionRole), second("SAME", QMessageBox::AcceptRole);
    MessageDialog dialog(nullptr, QMessageBox::Warning, QString(), QString(), makeButtonList(first, second),
                         MessageDialogButton("ELSEWHERE", QMessageBox::AcceptRole), Qt::Dialog);
    const QList<QAbstractButton*> all = dialog.buttons();
    ASSERT_EQ(all.size(), 2);
    QAbstractButton* found = dialog.findButton(second);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(dialog.buttonRole(found), QMessageBox::ActionRole);
    EXPECT_EQ(dialog.defaultButton(), nullptr);
    EXPECT_EQ(dialog.escapeButton(), nullptr);
}

TEST(MessageDialog, LastRejectButtonIsTheEscapeButton)
{
    const MessageDialogButton a("CANCEL", QMessageBox::RejectRole), b("CLOSE", QMessageBox::RejectRole);
    MessageDialog dialog(nullptr, QMessageBox::Question, QString(), QString(), makeButtonList(a, b), a, Qt::Dialog);
    EXPECT_EQ(dialog.escapeButton(), dialog.findButton(b));
}

TEST(MessageDialog, MissingTranslationShowsTheKeyAndIsStillFound)
{
    TranslatorScope scope;
    const MessageDialogButton missing("MISSING", QMessageBox::AcceptRole);
    MessageDialog dialog(nullptr, QMessageBox::Question, QString(), QString(), makeButtonList1(missing), missing,
                         Qt::Dialog);
    QAbstractButton* button = dialog.findButton(missing);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("MISSING"));
}

struct ExecCase
{
    const char* name;
    int press; // 0 Escape, 1 click "YES", 2 click "NO"
    const char* expected;
};

class MessageDialogExec : public ::testing::TestWithParam<ExecCase>
{};

TEST_P(MessageDialogExec, ReportsTheClickedDescription)
{
    const ExecCase c = GetParam();
    const MessageDialogButton no("NO", QMessageBox::RejectRole), yes("YES", QMessageBox::AcceptRole),
        later("LATER", QMessageBox::ActionRole);
    MessageDialog dialog(nullptr, QMessageBox::Question, QString(), QStringLiteral("continue?"),
                         makeButtonList3(no, yes, later), yes, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QTimer::singleShot(0, &dialog, [&] {
        if (c.press == 0)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.findButton(c.press == 1 ? yes : no)->click();
    });
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(-1); }); // never hang
    dialog.exec();
    ASSERT_NE(dialog.clickedButton(), nullptr);
    EXPECT_EQ(dialog.clickedButton()->objectName(), QString::fromLatin1(c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Presses, MessageDialogExec, ::testing::Values(
    ExecCase{"Escape", 0, "NO"},
    ExecCase{"Yes",    1, "YES"},
    ExecCase{"No",     2, "NO"}),
    [](const ::testing::TestParamInfo<ExecCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(MessageDialog, StandardButtonFormSetsTheDefault)
{
    MessageDialog dialog(nullptr, QMessageBox::Critical, QStringLiteral("T"), QStringLiteral("M"),
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, Qt::Dialog);
    EXPECT_EQ(dialog.defaultButton(), dialog.button(QMessageBox::Cancel));
    MessageDialog plain(nullptr, QMessageBox::Critical, QStringLiteral("T"), QStringLiteral("M"), QMessageBox::Ok,
                        QMessageBox::NoButton, Qt::Dialog);
    EXPECT_NE(plain.button(QMessageBox::Ok), nullptr);
}

// An error row naming a file; kind 1 carries an error icon.
class FileError : public ErrorItem
{
public:
    FileError(QString file, QString error, int kind) : ErrorItem(kind), file(std::move(file)), error(std::move(error))
    {}
    QString itemText() const override { return file; }
    QString errorText() const override { return error; }
    QPixmap errorPixmap() const override
    {
        if (kind() != 1)
            return QPixmap();
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return pixmap;
    }
    QString file, error;
};

TEST(MultipleErrorsDialog, ShowsOneRowPerErrorUnderNameAndErrorColumns)
{
    TranslatorScope translator;
    MultipleErrorsDialog dialog;
    dialog.setMessage("Some files were not imported.");
    EXPECT_EQ(dialog.messageLabel()->text(), "Some files were not imported.");
    EXPECT_EQ(dialog.itemColumn()->title(), "t:NAME");
    EXPECT_EQ(dialog.errorColumn()->title(), "t:ERROR");
    EXPECT_EQ(dialog.itemColumn()->width(), 200);
    EXPECT_EQ(dialog.errorColumn()->width(), 300);
    EXPECT_EQ(dialog.itemColumn()->headerPixmap().size(), QSize(16, 16));
    EXPECT_EQ(dialog.itemColumn()->headerPixmapMargin(), 7);
    EXPECT_FALSE(dialog.errorColumn()->isHeaderPixmapRightAligned());
    EXPECT_EQ(ErrorItemItemColumnDelegate("Object").title(), "Object");
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 0);

    dialog.addError(ErrorItemPtr(new FileError("a.icc", "unreadable", 1)));
    dialog.addErrors(
        {ErrorItemPtr(new FileError("b.icc", "old version", 0)), ErrorItemPtr(new FileError("c.icc", "odd", 2))});
    const auto model = dialog.view()->model();
    ASSERT_EQ(model->rowCount(), 3);
    struct Row
    {
        QString file, error;
        bool errorIcon;
    };
    const Row rows[] = {{"a.icc", "unreadable", true}, {"b.icc", "old version", false}, {"c.icc", "odd", false}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(model->index(r, 0).data().toString(), rows[r].file);
        EXPECT_EQ(model->index(r, 1).data().toString(), rows[r].error);
        EXPECT_EQ(!dialog.errorColumn()->defaultData(model->index(r, 1), Qt::DecorationRole).value<QPixmap>().isNull(),
                  rows[r].errorIcon);
        EXPECT_TRUE(dialog.itemColumn()->defaultData(model->index(r, 0), Qt::DecorationRole).value<QPixmap>().isNull());
    }
}

struct ErrorsButtonCase
{
    QDialogButtonBox::ButtonRole role;
    bool closes;
    int result;
};

class MultipleErrorsDialogButtons : public ::testing::TestWithParam<ErrorsButtonCase>
{};

TEST_P(MultipleErrorsDialogButtons, RecordTheClickedButtonAndCloseByRole)
{
    const ErrorsButtonCase c = GetParam();
    MultipleErrorsDialog dialog;
    QPushButton* button = dialog.addButton(c.role, "Go");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
    EXPECT_EQ(dialog.clickedButton(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialog.clickedButton(), button);
    EXPECT_EQ(dialog.isVisible(), !c.closes);
    if (c.closes) {
        EXPECT_EQ(dialog.result(), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, MultipleErrorsDialogButtons,
                         ::testing::Values(ErrorsButtonCase{QDialogButtonBox::AcceptRole, true, QDialog::Accepted},
                                           ErrorsButtonCase{QDialogButtonBox::RejectRole, true, QDialog::Rejected},
                                           ErrorsButtonCase{QDialogButtonBox::ActionRole, false, 0}));

TEST(MultipleErrorsDialog, EscapeClosesWithoutAClickedButton)
{
    MultipleErrorsDialog dialog;
    dialog.addButton(QDialogButtonBox::AcceptRole, "OK");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 60000));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.clickedButton(), nullptr);
}

} // namespace
