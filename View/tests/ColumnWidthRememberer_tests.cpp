#include "View/ColumnWidthRememberer.h"

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Columns = ListQtModel::Columns;

boost::shared_ptr<ColumnDelegate> column(const std::string& identifier, int width)
{
    boost::shared_ptr<ColumnDelegate> c(new ColumnDelegate);
    c->setIdentifier(identifier);
    c->setWidth(width);
    return c;
}

class ColumnWidths : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_settingsDir = std::make_unique<QTemporaryDir>();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, s_settingsDir->path());
    }
    static void TearDownTestSuite() { s_settingsDir.reset(); }
    void TearDown() override { QSettings().remove(QStringLiteral("Tests")); }

    // A list view showing the columns; the header stretches its last
    // section as every list view does.
    void show(const Columns& columns)
    {
        model.reset(new ListQtModel);
        model->setColumns(columns);
        model->setSource(boost::shared_ptr<ListModel>(new ListModel));
        view = std::make_unique<ListView>();
        view->resize(600, 200);
        view->setModel(model);
    }
    static QVariant stored(const char* key) { return QSettings().value(QString::fromLatin1(key)); }

    boost::shared_ptr<ListQtModel> model;
    std::unique_ptr<ListView> view;
    static std::unique_ptr<QTemporaryDir> s_settingsDir;
};

std::unique_ptr<QTemporaryDir> ColumnWidths::s_settingsDir;

TEST_F(ColumnWidths, KeyGetsOneSlashAppended)
{
    // clang-format off
    const struct { const char* given; const char* prefix; } cases[] = {
        {"Proofers/ListView/ColumnWidths",  "Proofers/ListView/ColumnWidths/"},
        {"Proofers/ListView/ColumnWidths/", "Proofers/ListView/ColumnWidths/"},
        {"DigitalPress/ListView",           "DigitalPress/ListView/"},
        {"",                                ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(createColumnWidthRememberer(nullptr, c.given)->keyPrefix(), c.prefix) << c.given;
}

TEST_F(ColumnWidths, SavesHeaderSizesUnderTheColumnNames)
{
    auto name = column("Name", 120);
    auto date = column("Date", 90);
    auto spacer = column("", 40);
    show({name, date, spacer});
    auto rememberer = createColumnWidthRememberer(view.get(), "Tests/ListView/ColumnWidths");
    addColumnDelegates(rememberer, {name, spacer});
    rememberer->addColumn(date, "Modified");
    rememberer->addColumn(date, "Other");
    view->horizontalHeader()->resizeSection(0, 133);

    rememberer->save();
    EXPECT_EQ(stored("Tests/ListView/ColumnWidths/Name").toInt(), 133);
    EXPECT_EQ(stored("Tests/ListView/ColumnWidths/Modified").toInt(), 90) << "the first name stays";
    EXPECT_FALSE(stored("Tests/ListView/ColumnWidths/Other").isValid());
    EXPECT_FALSE(stored("Tests/ListView/ColumnWidths/").isValid()) << "a column without name is not registered";
    QSettings settings;
    settings.beginGroup(QStringLiteral("Tests/ListView/ColumnWidths"));
    EXPECT_EQ(settings.childKeys().size(), 2);
}

TEST_F(ColumnWidths, RestoresByIdentityWhereverTheColumnMoved)
{
    QSettings().setValue(QStringLiteral("Tests/V/Name"), 150);
    QSettings().setValue(QStringLiteral("Tests/V/Date"), 75);
    auto name = column("Name", 100);
    auto date = column("Date", 100);
    auto last = column("Note", 100);
    show({date, name, last});
    auto rememberer = createColumnWidthRememberer(view.get(), "Tests/V");
    addColumnDelegates(rememberer, model->columns());
    rememberer->restore();
    EXPECT_EQ(name->width(), 150);
    EXPECT_EQ(date->width(), 75);
    EXPECT_EQ(view->columnWidth(1), 150) << "the view follows the column's width";
    EXPECT_EQ(last->width(), 100) << "nothing stored";
}

TEST_F(ColumnWidths, StretchingLastColumnIsSavedButNotRestored)
{
    auto name = column("Name", 100);
    auto note = column("Note", 100);
    show({name, note});
    auto rememberer = createColumnWidthRememberer(view.get(), "Tests/S");
    addColumnDelegates(rememberer, model->columns());
    rememberer->save();
    EXPECT_TRUE(stored("Tests/S/Note").isValid());

    QSettings().setValue(QStringLiteral("Tests/S/Note"), 222);
    QSettings().setValue(QStringLiteral("Tests/S/Name"), 111);
    rememberer->restore();
    EXPECT_EQ(note->width(), 100);
    EXPECT_EQ(name->width(), 111);

    view->horizontalHeader()->setStretchLastSection(false);
    rememberer->restore();
    EXPECT_EQ(note->width(), 222);
}

TEST_F(ColumnWidths, WidthsOfZeroOrLessAreNeitherSavedNorApplied)
{
    auto name = column("Name", 100);
    auto date = column("Date", 100);
    show({name, date, column("Spacer", 10)});
    auto rememberer = createColumnWidthRememberer(view.get(), "Tests/Z");
    addColumnDelegates(rememberer, {name, date});
    QSettings().setValue(QStringLiteral("Tests/Z/Date"), 80);
    view->setColumnHidden(1, true); // its section then has size 0
    rememberer->save();
    EXPECT_EQ(stored("Tests/Z/Date").toInt(), 80) << "a hidden section keeps the stored width";

    // clang-format off
    const struct { QVariant value; int width; } cases[] = {
        {0, 100}, {-5, 100}, {QStringLiteral("wide"), 100}, {QStringLiteral("64"), 64},
    };
    // clang-format on
    for (const auto& c : cases) {
        name->setWidth(100);
        QSettings().setValue(QStringLiteral("Tests/Z/Name"), c.value);
        rememberer->restore();
        EXPECT_EQ(name->width(), c.width) << c.value.toString().toStdString();
    }
}

TEST_F(ColumnWidths, ViewWithoutModelWritesAndChangesNothing)
{
    ListView bare;
    auto name = column("Name", 100);
    auto rememberer = createColumnWidthRememberer(&bare, "Tests/N");
    rememberer->addColumn(name, "");
    rememberer->save();
    EXPECT_FALSE(stored("Tests/N/Name").isValid());
    QSettings().setValue(QStringLiteral("Tests/N/Name"), 140);
    rememberer->restore();
    EXPECT_EQ(name->width(), 140) << "a registered column gets its width without a model to show it";

    auto removed = column("Gone", 60);
    show({column("Other", 50)});
    auto other = createColumnWidthRememberer(view.get(), "Tests/N");
    other->addColumn(removed, "");
    other->save();
    EXPECT_FALSE(stored("Tests/N/Gone").isValid()) << "registered but not in the model";
}

} // namespace
