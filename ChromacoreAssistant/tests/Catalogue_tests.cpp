#include "AppServices/TextLookup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Every key that start-up and its services show: the user must read a
// sentence, never the upper-case key.
const char* const kShownKeys[] = {
    "CHROMAPLAN",
    "CANCEL",
    "CANCELLING...",
    "LOG WINDOW",
    "INITIALIZATION ERROR",
    "COULD NOT INITIALIZE",
    "COULD NOT INITIALIZE RESOURCES",
    "UNKNOWN WIZARD REQUESTED",
    "INITIALIZING REFINE INKS WIZARD",
    "INITIALIZING CHECK AND RECALIBRATE WIZARD",
    "INITIALIZING...",
    "INITIALIZING PROOF SERVER...",
    "INITIALIZING CHROMACORE...",
    "LOADING FONTS...",
    "SYNCHRONIZING COLOR OBJECTS...",
    "COULD NOT INITIALIZE LOGGING",
    "COULD NOT INITIALIZE SPECTRO CONTROL",
    "FAILED TO GET APPLICATION ENVIRONMENT VARIABLE",
    "FAILED TO CREATE LOGGING FOLDER",
    "COULD NOT INITIALIZE PROOF SERVER",
    "COULD NOT INITIALIZE DOT GAIN CURVES",
    "COULD NOT INITIALIZE MEASUREMENT SYSTEM",
    "COULD NOT INITIALIZE DEVICE MANAGER",
    "COULD NOT INITIALIZE COLOR OBJECT DATABASE",
    "COULD NOT INITIALIZE INCOMPLETE WORK",
    "COULD NOT INITIALIZE VANTREL SERVER CONTROL",
    "ERROR",
    "MESSAGE",
    "COULD NOT INITIALIZE CHROMACORE",
    "FAILED TO OPEN DEFAULT LAB PROFILE",
    "COULD NOT FIND MONITOR PROFILE '%1', USING DEFAULT MONITOR PROFILE.",
    "FAILED TO OPEN DEFAULT MONITOR PROFILE",
    "FAILED TO CREATE MONITOR DEVICE LINK",
    "CONNECTING TO VANTREL SERVER...",
    "GETTING COLOR SETTINGS FOLDER FROM VANTREL SERVER...",
    "GETTING CURVE SETTINGS FOLDER FROM VANTREL SERVER...",
    "COULD NOT LOGIN TO VANTREL SERVER.",
    "COULD NOT GET COLOR SETTINGS FOLDER FROM VANTREL SERVER.",
    "COULD NOT GET CURVE SETTINGS FOLDER FROM VANTREL SERVER.",
    "COULD NOT GET LOCAL COLOR SETTINGS FOLDER FROM ENVIRONMENT.",
    "COULD NOT GET LOCAL CURVE SETTINGS FOLDER FROM ENVIRONMENT.",
    "COLOR SETTINGS FOLDER DOES NOT EXIST: %1",
    "CURVE SETTINGS FOLDER DOES NOT EXIST: %1",
    "CONNECTING TO PROOF SERVER...",
    "WAITING FOR PROOF SERVER...",
    "RECONNECTING TO PROOF SERVER...",
    "LOADING PROOFERS...",
    "PROCESSING...",
    "PROCESSING PAGE %1...",
    "PRINTING...",
    "PRINTING PAGE %1...",
    "PROOFING WAS CANCELLED BY THE USER.",
    "TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER.",
    "GENERIC ERROR FROM DATABASE LAYER",
    "USER REQUIRES PASSWORD CHANGE",
    "USER IS LOCKED OUT",
    "WRONG USER NAME OR PASSWORD",
    "INVALID SERVER NAME",
    "CACHE IS FOR DIFFERENT USER",
    "NO INTERNET ACCESS",
    "UNKNOWN ERROR",
    "NO PRODUCT IDENTIFIER IS SET FOR THE INK LIBRARY SERVICE.",
};

bool hasLowerCase(const std::string& text)
{
    for (const unsigned char c : text)
        if (std::islower(c))
            return true;
    return false;
}

TEST(Catalogue, EveryShownKeyReadsAsASentence)
{
    for (const char* key : kShownKeys) {
        const std::string text = localize(key, "");
        EXPECT_NE(text, key);
        EXPECT_TRUE(hasLowerCase(text)) << key << " -> " << text;
    }
}

TEST(Catalogue, IsWellFormedWithoutDuplicateKeys)
{
    std::ifstream in(ZQ_BIN_DIR "/Resources/Localization/en/Chromaplan.strings");
    ASSERT_TRUE(in);
    std::set<std::string> keys;
    int entries = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_TRUE(keys.insert(line.substr(0, tab)).second) << "duplicate " << line;
        EXPECT_FALSE(line.substr(tab + 1).empty()) << line;
        ++entries;
    }
    EXPECT_GE(entries, static_cast<int>(std::size(kShownKeys)));
}

} // namespace
