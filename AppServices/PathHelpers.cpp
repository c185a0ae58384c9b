// Path text operations and file-system operations on UTF-8 paths.
#include "AppServices/PathHelpers.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueKernelShared/IllegalCharacters.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "Imported/PortFileShared/PortFile.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/WideFileShared/WideFile.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Edits paths as UTF-8 text and carries out file-system operations on them, mostly turning system
// errors into false or empty results instead of exceptions. The text helpers join at separators
// and split at the last dot without touching the disk. File copying runs through one overload that
// keeps the system's error code, and moving a file builds on it. The file-name checks share one
// trimming step and one escape encoder, and external programs start through a single replaceable
// launcher.
fs::path toPath(const std::string& p) { return fs::path(p); }

// Both slashes count when joining, while std::filesystem on this platform splits at "/" alone, so
// parentPath takes "a\b" as one component.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

const char kIllegalSet[] = "%/\\:*?<>|\"";

ProgramLauncher& launcher()
{
    // Built on first use, so it is ready whatever the order of static initialisation;
    // setProgramLauncher assigns through the returned reference.
    static ProgramLauncher l = [](const std::string& program, const std::vector<std::string>& args) {
        QStringList list;
        for (const auto& a : args)
            list << QString::fromUtf8(a.c_str());
        return QProcess::startDetached(QString::fromUtf8(program.c_str()), list);
    };
    return l;
}

// Position of the last "." in UTF-16 units, mapped back to the UTF-8 byte.
std::string::size_type lastDot(const std::string& name)
{
    return name.rfind('.'); // "." is ASCII, so the byte position is the same character
}

} // namespace

std::string appendPath(const std::string& folder, const std::string& name)
{
    // An empty folder gets no separator, so "a.txt" stays relative and does not become "/a.txt" at
    // the root.
    if (!folder.empty() && !isSeparator(folder.back()))
        return folder + '/' + name;
    return folder + name;
}

std::string withTrailingSeparator(const std::string& path)
{
    if (!path.empty() && isSeparator(path.back()))
        return path;
    return path + '/';
}

std::string parentPath(const std::string& path) { return toPath(path).parent_path().string(); }

bool fileNameOfPath(const std::string& path, std::string& out)
{
    out = toPath(path).filename().string();
    return true;
}

bool containingFolder(const std::string& path, std::string& out)
{
    // A directory is its own containing folder; anything else, a missing path included, gives its
    // parent.
    out = isDirectory(path) ? path : parentPath(path);
    return true;
}

std::string commonFolder(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return std::string();
    // Running to the longest length makes a path that ends early count as a mismatch at that
    // position.
    std::size_t longest = 0;
    for (const auto& p : paths)
        longest = std::max(longest, p.size());
    std::string prefix;
    for (std::size_t i = 0; i < longest; ++i) {
        const bool inFirst = i < paths[0].size();
        const char c = inFirst ? paths[0][i] : '\0';
        for (const auto& p : paths) {
            if (!inFirst || i >= p.size() || p[i] != c) {
                // A prefix that stops inside a name is cut back to its parent: "/a/bc" and "/a/bd"
                // share "/a/b" and give "/a". One that stops after a separator just loses it:
                // "/a/b/x" and "/a/b/y" give "/a/b".
                if (prefix.empty() || !isSeparator(prefix.back()))
                    return parentPath(prefix);
                return prefix.substr(0, prefix.size() - 1);
            }
        }
        prefix += c;
    }
    // Reached when the paths are all identical, a single path included; the whole path is
    // returned, even if it names a file.
    return prefix;
}

std::string extensionOf(const std::string& name)
{
    const auto dot = lastDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string removeExtension(const std::string& name)
{
    const auto dot = lastDot(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void splitExtension(const std::string& name, std::string& base, std::string& extension)
{
    // The dot goes with the extension, so base and extension join back to the name: "scan.tar.gz"
    // gives "scan.tar" and ".gz".
    base = removeExtension(name);
    extension = extensionOf(name);
}

std::string insertBeforeExtension(const std::string& name, const std::string& text)
{
    const auto dot = lastDot(name);
    if (dot == std::string::npos)
        return name + text;
    // Only the last dot matters: "chart.v2.txt" with "_1" gives "chart.v2_1.txt".
    return name.substr(0, dot) + text + name.substr(dot);
}

bool samePath(const std::string& a, const std::string& b)
{
    // Compares component by component, so "/a/b", "/a/b/" and "/a//b" are the same. The disk is
    // not consulted: links and ".." are not resolved.
    return toPath(withTrailingSeparator(a)).compare(toPath(withTrailingSeparator(b))) == 0;
}

bool isExistingDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(toPath(path), ec);
}

bool isExistingFile(const std::string& path)
{
    std::error_code ec;
    const auto st = fs::status(toPath(path), ec);
    // Follows links and accepts whatever is not a directory, so a pipe or a device counts too;
    // isRegularFileEntry is the strict test.
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool isDirectory(const std::string& path) { return isExistingDirectory(path); }

bool isRegularFileEntry(const std::string& path)
{
    struct stat st
    {};
    // lstat looks at the entry itself, so a link to a regular file gives false.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

RegularFileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error)
{
    return WideFile::ReadRegularFile(path, maxBytes, bytes, error, WideFile::FileLinks::Refuse);
}

bool makeDirectory(const std::string& path) { return mkdir_utf8(path.c_str()) == 0; }

bool ensureDirectory(const std::string& path) { return isExistingDirectory(path) || makeDirectory(path); }

bool makeDirectories(const std::string& path)
{
    std::vector<std::string> missing;
    std::string current = path;
    // Climbs to the nearest existing ancestor and notes what is missing, deepest first. With "/d"
    // present, "/d/a/b" notes "/d/a/b" and then "/d/a".
    while (!isExistingDirectory(current)) {
        missing.push_back(current);
        std::string parent = parentPath(current);
        // Ends the climb when no ancestor is left: the parent of "a" is empty and the parent of
        // "/" is "/" itself, so the loop would otherwise not stop.
        if (parent.empty() || parent == current)
            return false;
        current = parent;
    }
    // Made in reverse, parents first. The repeated test matters for "/d/a/", which notes both
    // "/d/a/" and "/d/a": the second is already there once the first is made.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!isExistingDirectory(*it) && mkdir_utf8(it->c_str()) != 0)
            return false;
    return true;
}

bool createEmptyFile(const std::string& path)
{
    // Tested first because opening the stream would empty an existing file.
    if (isExistingFile(path))
        return false;
    std::ofstream out(toPath(path), std::ios::binary);
    return static_cast<bool>(out);
}

bool removePath(const std::string& path)
{
    std::error_code ec;
    fs::remove(toPath(path), ec);
    // A path that is already gone sets no error, so removing it succeeds; a folder that still has
    // entries fails.
    return !ec;
}

bool removeFolderTree(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(toPath(path), ec);
    if (ec) {
        logErrorStream() << "Could not remove folder and contents: " << ec.message() << '\n';
        return false;
    }
    return true;
}

bool copyFile(const std::string& source, const std::string& target, bool overwrite)
{
    std::error_code ec;
    return copyFile(source, target, overwrite, ec);
}

// Through read and write, so that a write refused part-way (a full disk)
// keeps the system's reason, which the library's one-call kernel copy
// reports only as an input/output error.
bool copyFile(const std::string& source, const std::string& target, bool overwrite, std::error_code& error)
{
    error.clear();
    int in = -1, out = -1;
    // The code comes in as an argument, so errno is read before the closes here can change it. A
    // code of 0 becomes EIO, so that a failure never carries an empty error.
    const auto fail = [&](int code) {
        error.assign(code != 0 ? code : EIO, std::generic_category());
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
        return false;
    };
    // Through the one reader: a pipe at the name is refused, not waited on.
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    in = WideFile::OpenRegularFile(source, WideFile::kAnyFileSize, opened, why);
    if (in < 0)
        return fail(opened == WideFile::RegularFileRead::NotRegular ? ENOTSUP : errno);
    struct stat from = {};
    if (::fstat(in, &from) != 0)
        return fail(errno);
    if (!S_ISREG(from.st_mode))
        return fail(ENOTSUP);
    struct stat to = {};
    // stat follows links, and device with inode identifies a file whatever its name, so a link to
    // the source is recognised as the source.
    if (::stat(target.c_str(), &to) == 0) {
        // A file is never copied onto itself: truncating it would lose it.
        if (!overwrite || (to.st_dev == from.st_dev && to.st_ino == from.st_ino))
            return fail(EEXIST);
        // Opening a pipe for writing would wait for a reader.
        if (!S_ISREG(to.st_mode))
            return fail(ENOTSUP);
    }
    // Without overwrite, O_EXCL makes the open fail if a file has appeared at the target since the
    // check above.
    out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (overwrite ? 0 : O_EXCL),
                 from.st_mode & 07777);
    if (out < 0)
        return fail(errno);
    // The mode given to open is cut by the umask and ignored for a file that already exists, so it
    // is set again here.
    if (::fchmod(out, from.st_mode & 07777) != 0)
        return fail(errno);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(errno);
        if (got == 0)
            break;
        // write may take only part of the buffer: if 4096 of 65536 bytes go out, the next turn
        // continues at byte 4096.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes counts as a failure, as the loop would otherwise repeat without
            // progress.
            if (put <= 0)
                return fail(put < 0 ? errno : EIO);
            done += put;
        }
    }
    ::close(in);
    in = -1;
    // Some file systems report a failed write only at close, so its result decides the copy's. out
    // is cleared first, which keeps fail from closing the descriptor twice.
    const int closed = ::close(out);
    out = -1;
    return closed == 0 || fail(errno);
}

bool moveFile(const std::string& source, const std::string& target, bool overwrite)
{
    // The source goes only after the copy has closed without error. If the removal then fails, the
    // result is false and both files exist.
    return copyFile(source, target, overwrite) && removePath(source);
}

bool copyFolder(const std::string& source, const std::string& target, bool overwrite)
{
    if (!isExistingDirectory(source))
        return false;
    std::error_code ec;
    if (!fs::exists(toPath(target), ec) && !fs::create_directory(toPath(target), ec))
        return false;
    fs::directory_iterator it(toPath(source), ec), end;
    if (ec)
        return false;
    for (; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const fs::path dest = toPath(target) / it->path().filename();
        if (it->is_directory(ec)) {
            copyFolder(it->path().string(), dest.string(), overwrite);
        } else {
            // Without overwrite, a file already in the target is an error that ends this folder's
            // copy, not an entry to skip.
            const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
            if (!fs::copy_file(it->path(), dest, options, ec) || ec)
                return false;
        }
    }
    // A failed increment turns the iterator into the end one, so the loop just stops and the error
    // shows here.
    return !ec;
}

bool clearFileAttributes(const std::string& path)
{
    struct stat st
    {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Adds read and write for the owner and keeps the other bits: 0444 becomes 0644.
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

std::vector<std::string> listFilesInFolder(const std::string& folder)
{
    std::vector<std::string> files;
    if (!isExistingDirectory(folder))
        return files;
    std::error_code ec;
    fs::directory_iterator it(toPath(folder), ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path().string());
    // A listing that broke off is dropped whole, so callers never work on part of a folder; an
    // empty result can therefore also mean a failure.
    if (ec)
        files.clear();
    return files;
}

std::string documentsFolder()
{
    Kestrix::FileSpec spec;
    if (Kestrix::FileSupport::GetPredefinedFolder(Kestrix::FourCharCode("docs"), true, spec) && spec.Exists())
        return fullPathOfFileSpec(spec);
    logErrorStream() << "Failed to get user documents folder" << '\n';
    return std::string();
}

std::string folderOrDocuments(const std::string& path)
{
    std::string folder;
    containingFolder(path, folder);
    // A bare file name has an empty parent, and a parent may no longer exist; both cases fall back
    // to the documents folder.
    if (!folder.empty() && isExistingDirectory(folder))
        return folder;
    return documentsFolder();
}

std::string pathInFolderOf(const std::string& path, const std::string& name)
{
    return appendPath(folderOrDocuments(path), name);
}

std::string fullPathOfFileSpec(const Kestrix::FileSpec& spec)
{
    std::u16string buffer(4096, u'\0');
    if (!spec.GetFullPath(buffer.data(), buffer.size()))
        return std::string();
    return WideFile::UnicodeToUtf8(buffer.c_str());
}

std::string encodeIllegalFileNameCharacters(const std::string& name)
{
    const std::string trimmed = trimFileName(name);
    // Room for each byte to grow into a percent sign and two hex digits, plus the terminator: 10
    // bytes get 31.
    std::vector<char> buffer(trimmed.size() * 3 + 1);
    if (TCMS_EncodeIllegalCharacters(trimmed.c_str(), buffer.data(), buffer.size(), kIllegalSet) != 0)
        return std::string();
    return buffer.data();
}

std::string decodeIllegalFileNameCharacters(const std::string& name)
{
    // Decoding does not lengthen a name, so its own size plus the terminator is enough.
    std::vector<char> buffer(name.size() + 1);
    if (TCMS_DecodeIllegalCharacters(name.c_str(), buffer.data(), buffer.size()) != 0)
        return std::string();
    return buffer.data();
}

bool isLegalFileName(const std::string& name, bool tolerateEscapes)
{
    // A name is legal when encoding leaves it unchanged. The encoder trims first, so "a." is
    // refused even though the dot is not in the illegal set.
    if (!tolerateEscapes)
        return encodeIllegalFileNameCharacters(name) == name;
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    std::string copy = name;
    // Masks the percent sign of complete escapes: "a%2Fb" is checked as "a_2Fb", while the sign in
    // "50%" stays and is refused. Writing i + 2 < size avoids the wrap-around of size - 2 on short
    // names.
    for (std::size_t i = 0; i + 2 < copy.size(); ++i)
        if (copy[i] == '%' && isHex(copy[i + 1]) && isHex(copy[i + 2]))
            copy[i] = '_';
    return encodeIllegalFileNameCharacters(copy) == copy;
}

std::string trimCharacters(const std::string& text, const std::string& set)
{
    const auto b = text.find_first_not_of(set);
    if (b == std::string::npos)
        return std::string();
    // Some character outside the set exists by now, so the search from the end finds one too; with
    // the set " .", " .a.b. " gives "a.b".
    return text.substr(b, text.find_last_not_of(set) - b + 1);
}

std::string trimFileName(const std::string& name)
{
    const std::string t = trimCharacters(name, " .");
    // A name of only spaces and dots, such as "..", would end up empty, so it becomes "_". Leading
    // dots go as well: ".profile" gives "profile".
    return t.empty() ? std::string("_") : t;
}

bool toUncPath(const std::string& path, std::string& out)
{
    char buffer[1536];
    if (FileNameToUNC(path.c_str(), buffer, sizeof buffer) != 0)
        return false;
    out = buffer;
    return true;
}

bool connectNetworkShare(const std::string& /*remote*/, const std::string& /*user*/, const std::string& /*password*/)
{
    return false;
}

// The path is one element of an argument list, and the default launcher uses no shell, so spaces
// in it need no quoting.
void openWithDialog(const std::string& path) { launcher()("xdg-open", {path}); }

// Replaces the launcher for the whole process; later calls of openWithDialog go to the new one.
void setProgramLauncher(ProgramLauncher l) { launcher() = std::move(l); }
