// The list of proofer configurations the library holds for the process,
// with the header values of the configuration file, its name, a changed
// flag and an error state.
#pragma once

#include "ttessalinconfig/TConfig.h"

#include <vector>

namespace ttc {

constexpr double kSoftwareVersion = 7.0;

// Error states of a list.
enum ListError {
    kListOk = 0,
    kNoLocation = 1,
    kPressFailed = 2,
    kReadFailed = 4,
    kIncompatibleFlavour = 5
};

class TConfig_Array
{
public:
    TConfig_Array(int flavour, const char* path, bool read);

    int count = 0;
    int capacity = 15;
    double fileVersion = 1.2;
    int flavour = 0;
    Text displayUnits = std::string("mm");
    double offsetV = 5.0, offsetH = 5.0, bleedV = 5.0, bleedH = 5.0;
    std::vector<std::string> keylines;
    int keylineSize = 10;
    std::vector<TConfig> configs;
    int error = kListOk;
    int listChanged = 0;
    Text filePath;

    // ---- records
    TConfig* Get_Config(int index);
    int Set_Config(int index, const TConfig& record);
    int Add_Config(const TConfig& record, const char* name);
    int Remove_Config(int index);
    int Index_Of(const char* name) const;
    const TConfig* Find_Exact(const char* name) const;

    // ---- changed state and file
    bool Is_Changed() const;
    int Set_File_Path(const char* path);
    int Set_File_Version(double version);
    // The folder of filePath ("nod dev dir").
    std::string Folder() const;

    // ---- Lumistrand header
    bool Has_Lumistrand() const;
    bool Lumistrand_Defaults() const;
    int Add_Keyline(const char* name);
    int Set_Keylines(int count, const char* const* names);
    void Clear_Keylines();

    // ---- the configuration file
    int Read_File();
    int Read_Text_File();
    int Apply_Header_Key(const std::string& key, const std::string& value);
    int Write_File();
    // The driver and PPD side databases of filePath; false for a file name
    // without a dot.
    bool Side_Paths(std::string& driver, std::string& ppd) const;

    // ---- generated press configurations
    int Add_Digital_Press_Configs(const std::string& node);

private:
    void Locate(const char* path);
    void Reset_Records(int capacity);
    int Validity_Pass();
    // Reads the file's text, either format; the validity pass is left out
    // when only the readability of a file is asked.
    int Read_Text(const std::string& text, bool validity);
    int Read_Lines(const std::string& text);
    bool Readable(const std::string& text) const;

    // The file this list last read or wrote and what it held then. A write
    // replaces only that file, and only while it is unchanged; a file the
    // list failed to read is never replaced.
    struct FileSeen
    {
        std::string path;
        bool readable = false;
        bool existed = false;
        std::size_t size = 0;
        std::size_t hash = 0;
    };
    std::optional<FileSeen> seen;
};

// Two configurations of one name are damage in a configuration file: the
// second could never be found by its name. Only while one of these lives on
// the thread are they read, by the export that makes a file of another
// computer local and renames them first.
class RepeatedNamesRead
{
public:
    RepeatedNamesRead();
    ~RepeatedNamesRead();
    RepeatedNamesRead(const RepeatedNamesRead&) = delete;
    RepeatedNamesRead& operator=(const RepeatedNamesRead&) = delete;
    static bool active();

private:
    bool previous;
};

// Copies a PPD file into "<folder>/printers/"; 0 or -1.
int copyPpdToDataFolder(const std::string& source, const Text& folder, const std::string& fileName);

} // namespace ttc
