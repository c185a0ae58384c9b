// The logging folder named by the settings file, the program's default
// logging and temporary folders under its data folder, and the forwarding
// of the utility library's errors into the log.
#pragma once

#include <string>

namespace Kestrix {
class FileSpec;
}

// Name of the environment variable that names the program's data folder.
extern const char* const kDataFolderVariable;

struct LoggingFolderSetting
{
    std::string folder;
    // Deletes the process-wide setting; a later use makes a new, empty one.
    static void reset();
};

// The process-wide setting, made on first use (which installs the library
// error forwarding when extra logging is on).
LoggingFolderSetting& loggingFolderSetting();
void setLoggingFolder(std::string folder);
// The configured folder as it is, else "<data folder>/logging" (made when
// missing); empty on failure, with a localised reason in errorText.
std::string loggingFolder(std::string* errorText);
// "<data folder>/tmp", made when missing; empty on failure.
std::string applicationTempFolder();
// The program's temporary folder; without a data folder a private folder
// of the user's under the system's temporary folder, never the working
// folder. Empty when neither can be had.
std::string programTempFolder();
// A new folder inside the program's temporary folder that no other caller
// and no other running instance of the program gets ("<prefix>" and six
// random characters); empty when none can be made. Other instances share
// the program's temporary folder, so a fixed name there is never a file of
// one's own.
std::string newPrivateTempFolder(const std::string& prefix);
void setExtraLogging(bool on);
// The utility library's error callback.
void forwardLibraryError(const char* text);

// The full path of a file specification as UTF-8; empty when it has none.
std::string fileSpecFullPath(const Kestrix::FileSpec& spec);
