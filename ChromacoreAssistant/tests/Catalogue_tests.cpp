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
    "THE PROOF SERVER %1 OF THE SETTINGS FILE CANNOT BE REACHED.",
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
    "THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.",
    "THE PROOF SERVER %1 CANNOT BE REACHED.",
    "THE PROOF SERVER %1 CANNOT BE REACHED. START THE CHECK AGAIN.",
    "THE PROOF SERVER %1 OF THE SETTINGS CANNOT BE REACHED, SO NO PROOFERS ARE LISTED.",
    "THE PROOF SERVER %1 DID NOT ACCEPT THE PRINT JOB.",
    "THE CHART FILE %1 COULD NOT BE COPIED FOR PRINTING.",
    "THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.",
    "THE CHART COULD NOT BE PUT INTO THE HOT FOLDER %1 OF THE PRESS.",
    // A press print that would send nothing.
    "THE OVERPRINT CHART '%1' HAS NO PRINT FILE.",
    "NO PAGE CHOSEN IN THE PRINT SETTINGS IS A PAGE OF THE CHART '%1'.",
    "NOTHING OF THE CHART '%1' WENT TO THE PRESS: IT HAS NO PAGE TO SEND.",
    "THERE IS NO VARIATIONS CHART TO PRINT.",
    "GENERIC ERROR FROM DATABASE LAYER",
    "USER REQUIRES PASSWORD CHANGE",
    "USER IS LOCKED OUT",
    "WRONG USER NAME OR PASSWORD",
    "INVALID SERVER NAME",
    "CACHE IS FOR DIFFERENT USER",
    "NO INTERNET ACCESS",
    "UNKNOWN ERROR",
    "NO PRODUCT IDENTIFIER IS SET FOR THE INK LIBRARY SERVICE.",
    "STRATEGY NOT FOUND",
    "THE SETTINGS FILE NAMES THE STRATEGY \"%1\".",
    "THE COLOR LIBRARY HAS NO STRATEGY FOR REFINE INKS.",
    ("THE COLOR LIBRARY HAS THESE STRATEGIES FOR REFINE INKS: %1. PUT ONE OF THEM AS STRATEGYID IN THE SECTION "
     "[REFINEINKS] OF THE SETTINGS FILE."),
    "THE SETTINGS FILE NAMES THE MEASURING INSTRUMENT \"%1\", WHICH THE PROGRAM DOES NOT KNOW.",
    "THE PROGRAM KNOWS: %1. PUT ONE OF THEM AS PREFERREDSPECTRO IN THE SECTION [WIZARD] OF THE SETTINGS FILE.",
    ("THE SETTINGS FILE %1 COULD NOT BE WRITTEN BACK (%2). IT STILL HOLDS WHAT IT HELD BEFORE THIS RUN, NOT THE "
     "RESULT OF THE RUN."),
    "RESULT NOT WRITTEN BACK",
    // The instrument library's messages, which the instrument check shows.
    "NO SPECTROPHOTOMETER FOUND",
    "NO SPECTROPHOTOMETER CONNECTED",
    "THE SPECTROPHOTOMETER IS BUSY",
    "CALIBRATION CANCELLED",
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

// Texts a user reads as they stand: sentences start with a capital, a
// sentence continued in the next part of its message does not, and the
// program's spelling is "color".
TEST(Catalogue, TextsReadAsWrittenEnglish)
{
    // clang-format off
    const struct { const char* key; const char* text; } cases[] = {
        {"CHECK COMPLETE. CLOSE THE WINDOW TO FINISH.", "Check complete. Close the window to finish."},
        {"CHECK COMPLETE: NO RECALIBRATION REQUIRED. CLOSE THE WINDOW TO FINISH.",
         "Check complete: no recalibration required. Close the window to finish."},
        {"RECALIBRATION COMPLETE. CLOSE THE WINDOW TO FINISH.", "Recalibration complete. Close the window to finish."},
        {"RECALIBRATION FAILED. CLOSE THE WINDOW TO FINISH.", "Recalibration failed. Close the window to finish."},
        {"RELINEARIZATION FAILED. CLOSE THE WINDOW TO FINISH", "Relinearization failed. Close the window to finish."},
        {"AND THAT NO INK CARTRIDGES ARE EMPTY OR ALMOST EMPTY.", "and that no ink cartridges are empty or almost empty."},
        {"CHANGE THE TOLERANCES, OR MEASURE A NEW PROFILE.", "change the tolerances, or measure a new profile."},
        // Appended to the sentence before it with nothing between.
        {"THIS MAY TAKE SOME TIME, DEPENDING ON THE NUMBER OF CYCLES DEFINED IN SET TOLERANCES (UP TO 1 HOUR).",
         " This may take some time, depending on the number of cycles defined in Set tolerances (up to 1 hour)."},
        {"WARNING (LOWERCASE)", "Warning"},
        // What a print that failed without words of its own says.
        {"ERROR PRINTING CHART", "Error printing the chart."},
        // Check and recalibrate's measure pages go on after "Check and
        // recalibrate, " with the stage.
        {"(CHECK STAGE)", "check stage"},
        {"(RELINEARIZATION STAGE)", "relinearization stage"},
        {"CONGRATULATIONS! YOUR SPOT COLORS HAVE BEEN REFINED SUCCESSFULLY!",
         "Congratulations! Your spot colors have been refined successfully!"},
        {"THE REFINED VALUES OF THE SPOT COLORS ARE:", "The refined values of the spot colors are:"},
        {"REFINE SPOT COLORS, ITERATION %1", "Refine spot colors, iteration %1"},
        {"SPOT COLOR '%s'", "Spot color '%s'"},
        {"THE CONVERTED COLOR STRATEGY WILL NO LONGER CONTAIN INK REFINEMENT. THE REFINED VALUES WILL BE STORED AS CUSTOM "
         "VALUES FOR THE FOLLOWING INKS:",
         "The converted color strategy will no longer contain ink refinement. The refined values will be stored as "
         "custom values for the following inks:"},
        {"STRATEGIES", "Color strategies"},
        {"DEVICE LINKS", "Device links"},
        {"INITIALIZING CHROMACORE...", "Starting color management..."},
        {"SYNCHRONIZING COLOR OBJECTS...", "Loading color objects..."},
        {"IMPORT TIP", "Imports color objects from files."},
        // The question says what is refined.
        {"FOR WHICH COLOR STRATEGY DO YOU WANT TO REFINE?", "For which color strategy do you want to refine the inks?"},
        // The press calibration's summary: whole sentences, each with its full stop.
        {"CONGRATULATIONS! YOUR DIGITAL PRESS HAS BEEN SET UP FOR THE SUBSTRATE '%1'",
         "Congratulations! Your digital press has been set up for the substrate '%1'."},
        {"A PROFILE '%1' WAS MEASURED SUCCESSFULLY", "A profile '%1' was measured successfully."},
        {"A COLOR STRATEGY '%1' WAS CREATED", "A color strategy '%1' was created."},
        {"YOU CHOSE NOT TO CREATE A COLOR STRATEGY", "You chose not to create a color strategy."},
        {"YOU MAY OPTIONALLY CREATE A SET OF COLOR STRATEGIES TO BE USED LATER FOR PRINTING JOBS AND REFINING SPOT "
         "COLORS. SELECT NAME FOR COLOR STRATEGY AND CLICK %1.",
         "You may optionally create a set of color strategies to be used later for printing jobs and refining spot "
         "colors. Select a name for each color strategy and click %1."},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(localize(c.key, ""), c.text) << c.key;
    // A piece of a longer key is no entry of its own.
    EXPECT_EQ(localize("THE CONVERTED COLOR STRATEGY WILL NO LONGER CONTAIN INK REFINEMENT. THE ", ""),
              "THE CONVERTED COLOR STRATEGY WILL NO LONGER CONTAIN INK REFINEMENT. THE ");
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

// The window titles and columns say "color"; a text beside them that says
// "colour" reads as a second program's.
TEST(Catalogue, TextsSpellColorAsTheProgramDoes)
{
    std::ifstream in(ZQ_BIN_DIR "/Resources/Localization/en/Chromaplan.strings");
    ASSERT_TRUE(in);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string text = line.substr(line.find('\t') + 1);
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(text.find("colour"), std::string::npos) << line;
    }
}

} // namespace
