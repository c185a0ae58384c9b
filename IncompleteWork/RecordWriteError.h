// A task record's file that could not be written, with what the user must
// be told: the folder, the file and the system's reason. what() keeps the
// text the writer has always given, for the log.
#pragma once

#include <stdexcept>
#include <string>

class RecordWriteError : public std::runtime_error
{
public:
    RecordWriteError(const std::string& what, std::string folder, std::string file, int systemError);
    ~RecordWriteError() override;
    RecordWriteError(const RecordWriteError&) = default;
    RecordWriteError& operator=(const RecordWriteError&) = default;

    const std::string& folder() const { return m_folder; }
    const std::string& file() const { return m_file; }
    int systemError() const { return m_systemError; }

private:
    std::string m_folder;
    std::string m_file;
    int m_systemError;
};

// Throws RecordWriteError when the system gave a reason (errno not 0),
// otherwise a plain std::runtime_error with the text: the write then failed
// for another reason than the folder.
[[noreturn]] void throwRecordWriteError(const std::string& what, const std::string& folder, const std::string& file,
                                        int systemError);
