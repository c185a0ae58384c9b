// Keyword management on the bridge's database.
#include "Models/KeywordsManager.h"

#include "Models/KeywordsDatabase.h"

#include "AppServices/TextUtilities.h"
#include "Imported/FaultJournal/ErrorLogger.h"

#include <ostream>

namespace {

std::ostream& errorStream() { return FaultJournal::ErrorLogger::instance().errorStream(); }

std::ostream& infoStream() { return FaultJournal::ErrorLogger::instance().infoStream(); }

// The name for a log line: one character per UTF-16 unit, "?" for every
// unit outside ASCII, in apostrophes.
std::string quotedForLog(const std::string& name) { return singleQuoted(toAsciiText(name, '?')); }

Keywords::ObjectDatabase& database() { return *KeywordsDatabase::instance().database(); }

} // namespace

KeywordsManager& KeywordsManager::instance()
{
    static KeywordsManager manager;
    return manager;
}

int KeywordsManager::listKeywords(std::set<std::string>& keywords)
{
    try {
        std::set<std::string> names;
        for (auto cursor = database().keywords(); !cursor->isAtEnd(); cursor->next())
            names.insert(cursor->value());
        keywords.swap(names);
        return Done;
    } catch (const std::exception& e) {
        errorStream() << "Error getting keywords: " << e.what() << '\n';
        return Error;
    }
}

int KeywordsManager::addKeyword(const std::string& name)
{
    try {
        if (database().addKeyword(name))
            return Done;
        infoStream() << "Trying to add keyword that already exists " << quotedForLog(name) << '\n';
        return AlreadyExists;
    } catch (const std::exception& e) {
        errorStream() << "Error adding keyword " << quotedForLog(name) << ": " << e.what() << '\n';
        return Error;
    }
}

int KeywordsManager::deleteKeyword(const std::string& name)
{
    try {
        if (database().removeKeyword(name)) {
            keywordDeleted();
            return Done;
        }
        infoStream() << "Trying to delete keyword that doesn't exist:" << quotedForLog(name) << '\n';
        return DoesNotExist;
    } catch (const std::exception& e) {
        errorStream() << "Error deleting keyword " << quotedForLog(name) << ": " << e.what() << '\n';
        return Error;
    }
}

int KeywordsManager::renameKeyword(const std::string& oldName, const std::string& newName)
{
    try {
        if (database().renameKeyword(oldName, newName)) {
            keywordRenamed();
            return Done;
        }
        infoStream() << "Trying to rename keyword that doesn't exist:" << quotedForLog(oldName) << '\n';
        return DoesNotExist;
    } catch (const std::exception& e) {
        errorStream() << "Error renaming keyword " << quotedForLog(oldName) << ": " << e.what() << '\n';
        return Error;
    }
}

int KeywordsManager::isKeywordUsed(const std::string& name, bool& used)
{
    try {
        used = database().isKeywordUsed(name);
        return Done;
    } catch (const std::exception& e) {
        errorStream() << "Error checking if keyword has mapping " << quotedForLog(name) << ": " << e.what() << '\n';
        return Error;
    }
}

int KeywordsManager::keywordExists(const std::string& name, bool& exists)
{
    try {
        exists = database().keywordExists(name);
        return Done;
    } catch (const std::exception& e) {
        errorStream() << "Error checking if keyword exists " << quotedForLog(name) << ": " << e.what() << '\n';
        return Error;
    }
}
