/*
 * Covers the list of inks and the dialog that confirms which inks found in a file or job are
 * added. List items either wrap an ink model or carry just a name and a colour, which decides
 * their cells, swatch and equality. The dialog receives the found inks and a list of excluded
 * ones; inks it will not add remain visible as rows that cannot be selected. Tests select rows,
 * remove them or press OK, and compare the names from inksToAdd with what should remain.
 */
#include "WizardParts/InkConfirmationDialog.h"
#include "WizardParts/InkListModel.h"
#include "WizardParts/InksListWidget.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Models/InkBookModel.h"
#include "AppServices/TextLookup.h"
#include "Models/ModelTexts.h"
#include "Widgets/WarningWidget.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <boost/make_shared.hpp>

namespace {

using RefinementTest::RefinementModelTest;

// Converts to the base pointer type that insertItems takes, so that items can be written directly
// in a braced list.
ItemModelPtr item(const boost::shared_ptr<InkListItem>& i) { return i; }

TEST(InkListModel, HasPatchNameAndBookColumns)
{
    InkListModel model;
    // clang-format off
    const struct { int width; int resizeMode; const char* title; } expected[] = {
        {30,  2, ""},
        {200, 0, "INK"},
        {200, 0, "INK BOOK"},
    };
    // clang-format on
    ASSERT_EQ(model.columns().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(model.columns()[i]->width(), expected[i].width) << i;
        EXPECT_EQ(model.columns()[i]->title(), QString::fromLatin1(expected[i].title)) << i;
        // Only the swatch column is tied to mode 2. For the text columns it is enough that the
        // mode differs from 2; the 0 in the table is not compared itself.
        if (expected[i].resizeMode == 2)
            EXPECT_EQ(model.columns()[i]->resizeMode(), 2);
        else
            EXPECT_NE(model.columns()[i]->resizeMode(), 2);
    }
}

TEST(InkListModel, ItemWithoutInkShowsItsOwnNameUnregisteredBookAndColour)
{
    InkListModel model;
    model.insertItems(0, {item(boost::make_shared<InkListItem>("Loose Ink", 1.0, 0.5, 0.0))});
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Loose Ink"));
    EXPECT_EQ(model.index(0, 2).data().toString().toStdString(), localizeKey("<UNREGISTERED>"));
    // An item without an ink model offers no colours and no tooltip of its own. Invalid data
    // leaves the view to its defaults.
    for (int role : {int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::ToolTipRole)}) {
        EXPECT_FALSE(model.index(0, 1).data(role).isValid()) << role;
        EXPECT_FALSE(model.index(0, 2).data(role).isValid()) << role;
    }

    // The swatch is painted in the middle, clipped to a narrow cell.
    QTableView view;
    view.setModel(&model);
    PatchItemDelegate delegate(&view);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read from the image.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // The swatch is 16 pixels square. Centred in a 30 by 20 cell it starts at (30 - 16) / 2 =
        // 7 and (20 - 16) / 2 = 2.
        option.rect = QRect(0, 0, 30, 20);
        delegate.paint(&painter, option, model.index(0, 0));
        // This cell is narrower than the swatch, so the centred square would reach beyond both
        // sides. Only columns 0 to 9 may be painted, or the colour would run into the neighbouring
        // cell.
        option.rect = QRect(0, 25, 10, 10);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    // The item's colour parts run from 0 to 1. A half becomes 0.5 * 255 = 127.5, cut to 127 rather
    // than rounded up.
    const QColor swatch(255, 127, 0);
    EXPECT_EQ(image.pixelColor(15, 10), swatch);
    EXPECT_EQ(image.pixelColor(7, 2), swatch);   // x from 7, y from 2
    EXPECT_EQ(image.pixelColor(22, 17), swatch); // to 22 and 17 inclusive
    EXPECT_NE(image.pixelColor(23, 10), swatch);
    EXPECT_EQ(image.pixelColor(9, 30), swatch);
    EXPECT_NE(image.pixelColor(11, 30), swatch); // outside the 10-pixel cell
}

TEST_F(RefinementModelTest, InkListItemsCompareByModelThenByName)
{
    const auto leaf = ink("Leaf");
    // Two separate items around one and the same model are equal.
    EXPECT_TRUE(InkListItem(leaf) == InkListItem(leaf));
    // Another model of an ink with the same name is another ink.
    const auto copy = boost::make_shared<InkModel>(nullptr, leaf->key(), nullptr);
    EXPECT_TRUE(InkListItem(leaf) != InkListItem(copy));
    // An item with a model differs from one with only a name, even when the names agree.
    EXPECT_TRUE(InkListItem(leaf) != InkListItem("Leaf", 0, 0, 0));
    // Without models the name alone decides: the colour is ignored, but upper and lower case
    // count.
    EXPECT_TRUE(InkListItem("A", 0, 0, 0) == InkListItem("A", 1, 1, 1));
    EXPECT_TRUE(InkListItem("A", 0, 0, 0) != InkListItem("a", 0, 0, 0));

    InkListModel model;
    model.insertItems(0, {item(boost::make_shared<InkListItem>(leaf))});
    // With a model, name and book come from the ink itself, so the unregistered placeholder does
    // not appear.
    EXPECT_EQ(model.index(0, 1).data().toString().toStdString(), leaf->name());
    EXPECT_EQ(model.index(0, 2).data().toString().toStdString(), leaf->inkBook()->name());
}

class InkConfirmationTest : public RefinementModelTest
{
protected:
    using InkList = InkConfirmationDialog::InkList;
    // Entries are expected to be ink models; the cast result is used without a check, so the
    // helper does not suit other item types.
    static std::vector<std::string> names(const InkList& inks)
    {
        std::vector<std::string> out;
        for (const auto& i : inks)
            out.push_back(boost::dynamic_pointer_cast<InkModel>(i)->inkName());
        return out;
    }
    static void select(InksListWidget* list, int row)
    {
        // The qualified call takes the model from the table view base class, so the index belongs
        // to the model the view displays. Rows extends the selection from column 0 to the entire
        // row, and Select adds to what is already selected.
        list->selectionModel()->select(list->QTableView::model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(InkConfirmationTest, NamesTheFileOrTheJobAndItsButtons)
{
    // A path given as the last argument puts the file into the heading; the empty string further
    // down switches to the wording for a job.
    InkConfirmationDialog one(nullptr, {ink("Leaf")}, {}, QStringLiteral("/jobs/a.pdf"));
    EXPECT_EQ(one.windowTitle(), QStringLiteral("ADD INKS FROM A PDF FILE"));
    EXPECT_EQ(one.windowModality(), Qt::ApplicationModal);
    QStringList texts;
    for (auto* label : one.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("THE FOLLOWING INKS WERE FOUND IN FILE '/jobs/a.pdf':")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PLEASE REMOVE THOSE INKS THAT YOU DO NOT WANT TO ADD.")));
    // Object names are compared letter by letter, so these strings have to agree exactly with
    // those the dialog sets.
    EXPECT_TRUE(one.findChild<QPushButton*>(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG")));
    EXPECT_TRUE(one.findChild<QPushButton*>(QStringLiteral("CANCEL BUTTON INK FROM JOB CONFIRMATION DIALOG")));
    EXPECT_TRUE(one.findChild<InksListWidget*>(QStringLiteral("PRINT INK BOOK INKS LIST WIDGET")));
    // Nothing excluded: no message and no filter.
    EXPECT_TRUE(one.warningWidget()->label()->text().isEmpty());
    EXPECT_FALSE(one.inksList()->listModel()->itemFilter());

    InkConfirmationDialog job(nullptr, {ink("Leaf")}, {}, QString());
    texts.clear();
    for (auto* label : job.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("THE FOLLOWING INKS WERE FOUND IN THE JOB:")));
}

TEST_F(InkConfirmationTest, RemovingAnInkRemovesEveryInkOfItsName)
{
    // Same name, different book. Removing row 0 has to take this ink along, which leaves Sky Blue
    // as the single row.
    const auto leafCopy = missingInkModel("Other Book", "Leaf");
    InkConfirmationDialog dialog(nullptr, {ink("Leaf"), ink("Sky Blue"), leafCopy}, {}, QString());
    select(dialog.inksList(), 0);
    dialog.removeSelectedInks();
    EXPECT_EQ(names(dialog.inksToAdd()), std::vector<std::string>{"Sky Blue"});
    EXPECT_EQ(dialog.inksList()->listModel()->rowCount(), 1);
    // Sky Blue has moved up to row 0 after the first removal.
    select(dialog.inksList(), 0);
    dialog.removeSelectedInks();
    EXPECT_TRUE(dialog.inksToAdd().empty());
}

// An ink no book knows and the job gives no colour for: a placeholder with
// a red cross, which the dialog says it will not add, and so does not.
TEST_F(InkConfirmationTest, AnInkNoBookKnowsIsAnnouncedShownDisabledAndNotAdded)
{
    // Two ways of being unknown: no known book at all, and a book name given with an ink it lacks.
    // Both have to be treated alike.
    const auto bare = missingInkModel("<unknown>", "Bare Varnish");
    const auto missingInBook = missingInkModel("Spot", "Not In The Book");
    ASSERT_TRUE(boost::dynamic_pointer_cast<InkModel>(bare)->isMissing());
    InkConfirmationDialog dialog(nullptr, {ink("Leaf"), bare, missingInBook}, {}, QStringLiteral("/jobs/a.pdf"));
    EXPECT_EQ(
        dialog.warningWidget()->label()->text(),
        QStringLiteral("UNREGISTERED INKS OR INKS THAT ARE PART OF THE OUTPUT OF THE STRATEGY WILL NOT BE ADDED."));
    const QAbstractItemModel* model = dialog.inksList()->listModel().get();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable);
    // OK gives what the dialog said it would add, whatever was selected.
    select(dialog.inksList(), 1);
    // Queued before exec, whose event loop then delivers the click. Naming the dialog as context
    // drops the timer should the dialog be destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.findChild<QPushButton*>(QStringLiteral("OK BUTTON INK FROM JOB CONIRMATION DIALOG"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(names(dialog.inksToAdd()), std::vector<std::string>{"Leaf"});
}

TEST_F(InkConfirmationTest, ExcludedAndUnregisteredInksAreShownDisabledAndNeverAdded)
{
    const auto unregistered = missingInkModel("<unregistered>", "Stray");
    ASSERT_TRUE(boost::dynamic_pointer_cast<InkModel>(unregistered)->isInUnsaveableBook());
    // An equal model of the excluded ink counts as excluded too.
    const auto deepRedCopy = boost::make_shared<InkModel>(nullptr, ink("Deep Red")->key(), nullptr);
    // The excluded ink is passed as a different object from the listed one, so exclusion cannot
    // rest on comparing pointers.
    InkConfirmationDialog dialog(nullptr, {ink("Leaf"), deepRedCopy, unregistered}, {ink("Deep Red")}, QString());
    const QString message =
        QStringLiteral("UNREGISTERED INKS OR INKS THAT ARE PART OF THE OUTPUT OF THE STRATEGY WILL NOT BE ADDED.");
    EXPECT_EQ(dialog.warningWidget()->label()->text(), message);
    // The message is shown as information; it must not count as a warning.
    EXPECT_FALSE(dialog.warningWidget()->hasWarning());
    const QAbstractItemModel* model = dialog.inksList()->listModel().get();
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable);
    EXPECT_EQ(names(dialog.inksToAdd()), std::vector<std::string>{"Leaf"});
    select(dialog.inksList(), 0);
    dialog.removeSelectedInks();
    EXPECT_TRUE(dialog.inksToAdd().empty());
    // Removing Leaf takes just its own row. The two disabled rows stay, 3 - 1 = 2, and so does the
    // message that explains them.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(dialog.warningWidget()->label()->text(), message);
}

} // namespace
