// PPD-settings record and its side database.
#include "ttessalinconfig/PpdSettings.h"

#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/RecordBaseShared/RecordBase.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "ttessalinconfig/TopicItems.h"

#include <cstdio>
#include <filesystem>

namespace ttc {

namespace {

bool missingName(const Text& name)
{
    if (name)
        return false;
    std::fputs("Empty PPDSetting Name!\n", stdout);
    return true;
}

std::string topicOf(const std::string& name)
{
    if (name.empty()) {
        std::fputs("Input string is invalid\n", stdout);
        return {};
    }
    return localToUtf8(name).value_or(std::string());
}

} // namespace

Text PpdSettings::Database_Path(const Text& configFile)
{
    if (!configFile)
        return std::nullopt;
    const auto dot = configFile->rfind('.');
    const auto sep = configFile->find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::nullopt;
    return configFile->substr(0, dot) + "PPDSet.drs";
}

Text PpdSettings::Database_To_Read(const Text& configFile)
{
    const Text own = Database_Path(configFile);
    if (!own)
        return std::nullopt;
    std::error_code ec;
    if (std::filesystem::exists(*own, ec))
        return own;
    const std::string fixed = joinPath(fparse(configFile->c_str(), "nod dev dir"), kFixedDatabaseName);
    return std::filesystem::exists(fixed, ec) ? Text(fixed) : own;
}

int PpdSettings::Save(const Text& name, const std::string& database)
{
    if (missingName(name))
        return -1;
    name_ = name;
    const std::string topic = topicOf(*name);
    RDB_RFILE* root = nullptr;
    RDB* db = rdb_open_create(database.c_str(), &root);
    if (!db)
        return 0;
    rdb_remove_topic(db, root, topic.c_str());
    rdb_add_topic(db, root, topic.c_str(), "");
    for (const auto& [key, value] : pairs_)
        if (key)
            rdb_add_item(db, topic.c_str(), key->c_str(), value ? value->c_str() : nullptr, 0);
    rdb_flush(db);
    rdb_close(db);
    return 0;
}

int PpdSettings::Load(const Text& name, const Text& database)
{
    if (!database)
        return 0;
    if (missingName(name))
        return -1;
    name_ = name;
    const std::string topic = topicOf(*name);
    pairs_.clear();
    RDB_RFILE* root = nullptr;
    RDB* db = rdb_open_push(database->c_str(), &root);
    if (!db) {
        std::string why;
        const WideFile::RegularFileRead r = WideFile::CheckRegularFile(*database, rdb::kMaxFileBytes, why);
        if (r != WideFile::RegularFileRead::Ok && r != WideFile::RegularFileRead::Missing)
            std::printf("Error : the PPD settings database %s\n",
                        WideFile::RegularFileProblem(*database, r, why).c_str());
        return 0;
    }
    if (const auto items = readTopicItems(db, root, topic))
        for (const auto& [key, value] : *items)
            pairs_.emplace_back(key, value);
    rdb_close(db);
    return 0;
}

int PpdSettings::Delete(const Text& name, const std::string& database)
{
    if (missingName(name))
        return -1;
    name_ = name;
    RDB_RFILE* root = nullptr;
    RDB* db = rdb_open_push(database.c_str(), &root);
    if (!db)
        return 0;
    const std::string topic = topicOf(*name);
    if (rdb_topic_present(db, topic.c_str()))
        rdb_remove_topic(db, root, topic.c_str());
    rdb_flush(db);
    rdb_close(db);
    return 0;
}

int PpdSettings::Set(const Text& name, int count, const char* const* pairs)
{
    name_ = name;
    pairs_.clear();
    if (count < 0 || (count > 0 && !pairs)) {
        status_ = -1;
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const char* k = pairs[2 * i];
        const char* v = pairs[2 * i + 1];
        pairs_.emplace_back(k ? Text(k) : std::nullopt, v ? Text(v) : std::nullopt);
    }
    return 0;
}

int PpdSettings::Get(char** rows, int rowSize) const
{
    if (!rows) {
        std::fputs("Error: The list given for PPD settings is not allocated!\n", stdout);
        return -1;
    }
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (rowSize < 1)
            break;
        copyBounded(rows[2 * i], static_cast<std::size_t>(rowSize), pairs_[i].first.value_or(std::string()));
        copyBounded(rows[2 * i + 1], static_cast<std::size_t>(rowSize), pairs_[i].second.value_or(std::string()));
    }
    return 0;
}

} // namespace ttc
