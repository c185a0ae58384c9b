/*
 * Stores the folder, file and system error number of a failed write in an exception;
 * throwRecordWriteError() picks that type for a nonzero number and std::runtime_error for 0.
 */
#include "IncompleteWork/RecordWriteError.h"

#include <utility>

RecordWriteError::RecordWriteError(const std::string& what, std::string folder, std::string file, int systemError)
    : std::runtime_error(what), m_folder(std::move(folder)), m_file(std::move(file)), m_systemError(systemError)
{}

RecordWriteError::~RecordWriteError() = default;

void throwRecordWriteError(const std::string& what, const std::string& folder, const std::string& file, int systemError)
{
    if (systemError != 0)
        throw RecordWriteError(what, folder, file, systemError);
    throw std::runtime_error(what);
}
