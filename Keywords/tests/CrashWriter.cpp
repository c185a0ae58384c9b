// A writer process for the crash-safety test. Modes:
//   rounds <db> <first> <count>: one transaction per object, each commit
//     reported as its number on standard output; every third round waits
//     inside its transaction.
//   long <db> <first> <count>: all objects in one transaction, each insert
//     reported with "+" before the commit.
//   hold <db>: takes the write lock, reports "locked" and waits to be killed.
#include "Keywords/SQLiteObjectDatabase.h"
#include "Keywords/TransactionGuard.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace Keywords;

namespace {

ObjectKey keyOf(int i) { return ObjectKey({"Ink", "Tressel"}, {"Crash", "object " + std::to_string(i)}); }

ObjectMetaData recordOf(int i)
{
    ObjectMetaData m;
    m.setKeywords({"k" + std::to_string(i) + "a", "k" + std::to_string(i) + "b", "shared"});
    m.setCollections({"crash"});
    m.setDescription("description of " + std::to_string(i));
    m.setCreationDate(DateTime(2020, 1, 1, static_cast<std::uint32_t>(i)));
    return m;
}

void report(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    try {
        auto db = SQLiteObjectDatabase::open(argv[2], true);
        if (mode == "hold") {
            db->beginTransaction();
            db->addKeyword("held");
            report("locked");
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (argc < 5)
            return 2;
        const int first = std::atoi(argv[3]);
        const int count = std::atoi(argv[4]);
        if (mode == "rounds") {
            for (int i = first; i < first + count; ++i) {
                TransactionGuard guard(*db);
                db->insertObject(keyOf(i), ObjectMetaData());
                db->setObjectMetaData(keyOf(i), recordOf(i));
                if (i % 3 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                guard.commit();
                report(std::to_string(i));
            }
            return 0;
        }
        if (mode == "long") {
            TransactionGuard guard(*db);
            for (int i = first; i < first + count; ++i) {
                db->insertObject(keyOf(i), recordOf(i));
                report("+");
            }
            guard.commit();
            report("committed");
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "writer failed: %s\n", e.what());
        return 1;
    }
    return 2;
}
