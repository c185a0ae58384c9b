// A folder that every run of one test program file can start from: filled
// once, kept beside the program and copied for each test, so that programs
// whose suites run as processes of their own do not each fill it again.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zq_test_scratch {

class SharedFolder
{
public:
    // Fills an empty folder; false with a reason when it cannot.
    using Filler = std::function<bool(const std::filesystem::path& folder, std::string* error)>;

    // `name` tells the folders of one program apart.
    SharedFolder(std::string name, Filler fill);

    // Copies the folder's contents into `target`, which must not exist yet,
    // and checks the copy against the list of files written when the folder
    // was filled. A folder that is missing, incomplete or changed since is
    // not used: this process then fills a scratch folder of its own and
    // copies that. False with a reason only when that fails too.
    bool copyTo(const std::filesystem::path& target, std::string* error);

    // The folder copies are made from, once one is chosen (for tests).
    const std::filesystem::path& source() const { return m_source; }

    // Where this program keeps its shared folder of this name: named after
    // the program file's identity, so that a program built again never
    // starts from a folder an older build filled.
    std::filesystem::path sharedPath() const;

private:
    bool choose(std::string* error);
    bool fillPrivately(std::string* error);

    std::string m_name;
    Filler m_fill;
    std::filesystem::path m_source;
    bool m_private = false;
};

} // namespace zq_test_scratch
