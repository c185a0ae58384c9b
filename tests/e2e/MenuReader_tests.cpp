// How the end-to-end runs read a popup menu: from the menu's own loop, with
// the drivers' ticks (which close any popup that would block) leaving a menu
// to its reader, however late the loop gets to run.
#include "tests/e2e/E2ESupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// What happened while the menu was open.
struct Seen
{
    QStringList entries; // as the reader found them
    int exported = 0;    // runs of the "Export..." entry's action
    int other = 0;       // runs of the other entry's action
    int closedByTick = 0;
    bool openAfterwards = true;
};

enum class Reader {
    None,       // no reader: the tick closes the menu
    Clicks,     // clicks "Export..."
    Closes,     // reads the entries and closes the menu
    GoneUnused, // made and destroyed before the menu opens
};

// Opens a menu of two entries while a tick closes every popup that is not
// being read, as the drivers' ticks do. The thread is held up as the menu is
// about to show, as on a starved machine, and a tick is then already due: it
// runs first when the menu's loop starts, before anything the show queued.
Seen openMenu(Reader reader)
{
    Seen seen;
    QWidget window;
    window.show();
    QMenu menu(&window);
    QObject::connect(menu.addAction("Other"), &QAction::triggered, [&] { ++seen.other; });
    QObject::connect(menu.addAction("Export..."), &QAction::triggered, [&] { ++seen.exported; });
    const auto closeWhatBlocks = [&] {
        if (QWidget* popup = QApplication::activePopupWidget(); popup && !e2e::isBeingRead(popup)) {
            ++seen.closedByTick;
            popup->close();
        }
    };
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        QMetaObject::invokeMethod(&menu, closeWhatBlocks, Qt::QueuedConnection);
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, closeWhatBlocks);
    tick.start(0);

    std::unique_ptr<e2e::MenuReader> read;
    if (reader != Reader::None)
        read = std::make_unique<e2e::MenuReader>(&menu, [&, reader](QMenu* open) {
            for (QAction* a : open->actions())
                seen.entries << a->text();
            if (reader == Reader::Clicks)
                e2e::clickMenuEntry(open, open->actions().at(1));
            else
                open->close();
        });
    if (reader == Reader::GoneUnused)
        read.reset();
    menu.exec(window.mapToGlobal(QPoint(10, 10)));
    seen.openAfterwards = menu.isVisible();
    return seen;
}

} // namespace

TEST(MenuReader, ReadsTheOpenMenuBeforeATickThatClosesPopupsAndClicksAsTheUserDoes)
{
    const struct
    {
        Reader reader;
        QStringList entries;
        int exported, other, closedByTick;
    } cases[] = {
        {Reader::None, {}, 0, 0, 1},
        {Reader::GoneUnused, {}, 0, 0, 1},
        {Reader::Closes, {"Other", "Export..."}, 0, 0, 0},
        {Reader::Clicks, {"Other", "Export..."}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reader));
        const Seen seen = openMenu(c.reader);
        EXPECT_EQ(seen.entries, c.entries);
        EXPECT_EQ(seen.exported, c.exported);
        EXPECT_EQ(seen.other, c.other);
        EXPECT_EQ(seen.closedByTick, c.closedByTick);
        EXPECT_FALSE(seen.openAfterwards);
    }
}

// A reader reads once: the next time the menu opens, it is the tick's again.
TEST(MenuReader, ReadsOnlyTheFirstOpening)
{
    QWidget window;
    window.show();
    QMenu menu(&window);
    menu.addAction("Export...");
    int closedByTick = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget(); popup && !e2e::isBeingRead(popup)) {
            ++closedByTick;
            popup->close();
        }
    });
    tick.start(0);
    int reads = 0;
    e2e::MenuReader reader(&menu, [&](QMenu* open) {
        ++reads;
        open->close();
    });
    EXPECT_TRUE(e2e::isBeingRead(&menu));
    menu.exec(window.mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(e2e::isBeingRead(&menu));
    menu.exec(window.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(closedByTick, 1);
}
