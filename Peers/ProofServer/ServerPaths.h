// Folders of the simulated server under its root, the folder tokens clients
// use ("$(PREVIEW)/x.jpg"), and the confinement of every client-named server
// path to the root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace proofsim {

class ServerPaths
{
public:
    explicit ServerPaths(std::filesystem::path root);

    // Creates the root and its folders and fixes the root's canonical form.
    void createFolders();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path preview() const { return root_ / "preview"; }
    std::filesystem::path backup() const { return root_ / "backup"; }
    std::filesystem::path paper() const { return root_ / "paper"; }
    std::filesystem::path controlStrip() const { return root_ / "controlstrip"; }
    std::filesystem::path output() const { return root_ / "output"; }
    std::filesystem::path profiles() const { return root_ / "profiles"; }
    std::filesystem::path install() const { return root_ / "install"; }
    // hotfolder/<printer name>/: what an operator drops there is printed on
    // that printer.
    std::filesystem::path hotFolder() const { return root_ / "hotfolder"; }
    std::filesystem::path storeFile() const { return root_ / "store.tsv"; }
    std::filesystem::path journalFile() const { return root_ / "store.journal"; }
    // Locked by the server that serves the root, for as long as it runs; it
    // names that server's program and pid.
    std::filesystem::path lockFile() const { return root_ / "server.lock"; }
    // Where the server writes every file it replaces whole before it takes
    // the file's name: no client names a path in it, so whatever a killed
    // writer left there is the server's own to remove at the next start.
    std::filesystem::path temporaries() const { return root_ / ".temporary"; }

    // Writes the file whole or not at all, through a temporary file in
    // temporaries(); false and why otherwise.
    bool writeFile(const std::filesystem::path& target, std::string_view data, std::string& error) const;

    // The server's own files (its store, journal and proofer profile), which
    // no client may write: everything directly in the root and in profiles.
    bool isServerOwned(const std::filesystem::path& resolved) const;

    // Expands a leading folder token and resolves the path against the root;
    // nothing when the result (symbolic links followed) leaves the root or
    // lies in the temporaries' folder.
    std::optional<std::filesystem::path> resolve(const std::string& serverPath) const;

private:
    std::filesystem::path root_;
};

// The last component of a path given with "/" or "\" separators, with
// characters that are unsafe in file names replaced by "_".
std::string safeFileName(const std::string& path);

} // namespace proofsim
