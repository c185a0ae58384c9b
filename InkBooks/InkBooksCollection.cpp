// The ink books of the colour-object database, and the making of a new one.
#include "InkBooks/InkBooksCollection.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"

#include <ostream>

boost::shared_ptr<InkBooksModel> inkBooksCollection()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    return database ? database->inkBooks() : boost::shared_ptr<InkBooksModel>();
}

// The work of NEW INK BOOK on the runner's worker: creates and writes the
// book under the name chosen beforehand; empty when the library refused.
std::string createInkBookTask(const std::string& name, Progress* progress)
{
    const TCMSLibraryPtr library = colorLibrary();
    const char* pit = TPITDB_ListPit(library, nullptr);
    if (TIDB_CreateInkBook(library, name.c_str(), pit ? pit : "", 4, 4, 4, 1) != 0) {
        logErrorStream() << "Failed to create new ink book" << std::endl;
        return std::string();
    }
    if (progress)
        progress->setValue(25);
    if (TIDB_FlushBook(library, name.c_str(), nullptr, nullptr) != 0) {
        logErrorStream() << "Failed to flush new ink book" << std::endl;
        return std::string();
    }
    if (progress)
        progress->setValue(100);
    return name;
}
