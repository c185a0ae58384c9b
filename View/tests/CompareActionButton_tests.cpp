#include "View/CompareActionButton.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ColorObjectTestModels.h"

#include "Models/InkBookModel.h"
#include "Models/InkModel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace RowTest;

std::unique_ptr<QMimeData> keysOf(const std::vector<ColorObjectKeyPtr>& keys)
{
    return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
}

ColorObjectKeyPtr key(const boost::shared_ptr<ColorObjectModel>& o) { return makeColorObjectKey(o); }

// Sends a drag entering and a drop; true when the drag was accepted.
bool dragAndDrop(QWidget* target, const QMimeData* data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
    return enter.isAccepted();
}

class FakeComparisons : public InkComparisonMenuSource
{
public:
    explicit FakeComparisons(QObject* owner)
        : load(new QAction("LOAD", owner)), closeAll(new QAction("CLOSE ALL", owner))
    {}
    QAction* loadAction() override { return load; }
    QAction* closeAllAction() override { return closeAll; }
    std::vector<int> comparisonIds() override { return ids; }
    int currentComparison() override { return current; }

    QAction* load;
    QAction* closeAll;
    std::vector<int> ids;
    int current = -1;
};

QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("--") : a->text() + (a->isChecked() ? "*" : ""));
    return out;
}

} // namespace

TEST(CompareActionButton, TakesInksAndTheInksOfEntries)
{
    QAction action("COMPARE", nullptr);
    auto* button = createCompareActionButton(&action, nullptr);
    std::unique_ptr<QWidget> owner(button);
    EXPECT_TRUE(button->acceptDrops());
    std::vector<std::vector<boost::shared_ptr<InkModel>>> dropped;
    button->inksDropped.connect([&](const std::vector<boost::shared_ptr<InkModel>>& inks) { dropped.push_back(inks); });

    const auto cyan = rgbInk("red");
    const auto magenta = rgbInk("green");
    const auto empty = boost::shared_ptr<InkBookEntryModel>(new InkBookEntryModel(nullptr, 0, 1, 2, InkModelPtr()));
    auto data = keysOf({key(cyan), key(entry(magenta)), key(empty), key(object("Profile", IccProfile))});
    EXPECT_TRUE(dragAndDrop(button, data.get()));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], (std::vector<boost::shared_ptr<InkModel>>{cyan, magenta}));

    auto profile = keysOf({key(object("Profile", IccProfile))});
    EXPECT_FALSE(dragAndDrop(button, profile.get()));
    QMimeData foreign;
    foreign.setData(colorObjectKeyArrayMimeType(), "bytes from elsewhere");
    EXPECT_FALSE(dragAndDrop(button, &foreign));
    EXPECT_EQ(dropped.size(), 1u);
}

TEST(CompareActionButton, MenuListsTheOpenComparisonsEachTimeItOpens)
{
    QAction action("COMPARE", nullptr);
    CompareActionButton button(&action, nullptr);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(action.menu<QMenu*>(), button.dropDownMenu());
    FakeComparisons comparisons(&button);
    button.setComparisonSource(&comparisons);
    int newWindows = 0;
    std::vector<int> selected;
    button.newComparisonRequested.connect([&] { ++newWindows; });
    button.comparisonSelected.connect([&](int id) { selected.push_back(id); });

    Q_EMIT button.dropDownMenu()->aboutToShow();
    const QString newWindow = translateToQString("NEW WINDOW");
    EXPECT_EQ(menuTexts(button.dropDownMenu()), (QStringList{newWindow, "LOAD", "CLOSE ALL"}));
    button.dropDownMenu()->actions()[0]->trigger();
    EXPECT_EQ(newWindows, 1);

    comparisons.ids = {2, 0};
    comparisons.current = 2;
    Q_EMIT button.dropDownMenu()->aboutToShow();
    const QString title = translateToQString("COMPARE INKS (%1)");
    EXPECT_EQ(menuTexts(button.dropDownMenu()),
              (QStringList{newWindow, "LOAD", "CLOSE ALL", "--", title.arg(1), title.arg(3) + "*"}));
    button.dropDownMenu()->actions()[4]->trigger();
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_TRUE(button.dropDownMenu()->actions()[4]->isChecked());
    EXPECT_FALSE(button.dropDownMenu()->actions()[5]->isChecked());

    // Opening again replaces the entries and their connections.
    QPointer<QAction> old = button.dropDownMenu()->actions()[5];
    comparisons.ids = {1};
    Q_EMIT button.dropDownMenu()->aboutToShow();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(menuTexts(button.dropDownMenu()).size(), 5);
    button.dropDownMenu()->actions()[4]->trigger();
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
}

TEST(PrintInkBookActionButton, ReportsOneKindByPrecedence)
{
    QAction action("PRINT", nullptr);
    std::unique_ptr<PrintInkBookActionButton> button(createPrintInkBookActionButton(&action, nullptr));
    EXPECT_EQ(button->popupMode(), QToolButton::DelayedPopup);
    std::vector<std::string> reports;
    button->inkBookEntriesDropped.connect([&](const std::vector<boost::shared_ptr<InkBookEntryModel>>& v) {
        reports.push_back("entries " + std::to_string(v.size()));
    });
    button->inkBooksDropped.connect([&](const std::vector<boost::shared_ptr<InkBookModel>>& v) {
        reports.push_back("books " + std::to_string(v.size()));
    });
    button->inksDropped.connect([&](const std::vector<boost::shared_ptr<InkModel>>& v) {
        reports.push_back("inks " + std::to_string(v.size()));
    });

    const auto ink = rgbInk("red");
    const auto book = inkBook("Book", 0);
    // clang-format off
    struct Case { std::vector<ColorObjectKeyPtr> keys; bool accepted; const char* report; };
    const Case cases[] = {
        {{key(ink), key(book)}, true, "books 1"},
        {{key(entry(ink)), key(ink), key(book)}, true, "entries 1"},
        {{key(ink), key(rgbInk("green"))}, true, "inks 2"},
        {{key(object("Profile", IccProfile))}, false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        reports.clear();
        auto data = keysOf(c.keys);
        EXPECT_EQ(dragAndDrop(button.get(), data.get()), c.accepted) << c.report;
        if (c.accepted)
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
        else
            EXPECT_TRUE(reports.empty());
    }
    std::vector<boost::shared_ptr<InkBookModel>> books;
    std::vector<boost::shared_ptr<InkModel>> inks{ink};
    std::vector<boost::shared_ptr<InkBookEntryModel>> entries;
    EXPECT_FALSE(PrintInkBookActionButton::objectsFromMimeData(nullptr, books, inks, entries));
    EXPECT_TRUE(inks.empty());
}
