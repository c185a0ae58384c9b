// The service behind the keyword dialogs: lists, adds, deletes and renames
// keywords of the keyword database. No exception leaves it: every failure
// is logged and answered with a code.
#pragma once

#include "AppServices/Signals.h"

#include <boost/noncopyable.hpp>

#include <set>
#include <string>

class KeywordsManager : boost::noncopyable
{
public:
    // 0 done, 1 the keyword to add exists, 2 the keyword to delete or
    // rename does not exist, -1 the database raised an error.
    enum Result {
        Done = 0,
        AlreadyExists = 1,
        DoesNotExist = 2,
        Error = -1
    };

    boost::signals2::signal<void()> keywordDeleted;
    boost::signals2::signal<void()> keywordRenamed;

    static KeywordsManager& instance();

    int listKeywords(std::set<std::string>& keywords);
    int addKeyword(const std::string& name);
    int deleteKeyword(const std::string& name);
    int renameKeyword(const std::string& oldName, const std::string& newName);
    int isKeywordUsed(const std::string& name, bool& used);
    int keywordExists(const std::string& name, bool& exists);

private:
    KeywordsManager() = default;
};
