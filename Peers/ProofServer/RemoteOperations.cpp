// The remote operations by name: alive check, backup and restore (of the
// components asked for), and the job operations. Each reads and writes the
// caller's block in place.
#include "Peers/ProofServer/ProofServerImpl.h"

#include "Imported/ComPanel/ComPanel.h"
#include "Imported/ComPanel/ComPanelFiles.h"

#include <atomic>
#include <cctype>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <sstream>

namespace fs = std::filesystem;

namespace proofsim {

namespace {

template <typename Block>
bool readBlock(const RemoteContext& rc, Block& b)
{
    if (rc.block.size() < sizeof(Block))
        return false;
    std::memcpy(&b, rc.block.data(), sizeof b);
    return true;
}

template <typename Block>
void writeBlock(RemoteContext& rc, const Block& b)
{
    std::memcpy(rc.block.data(), &b, sizeof b);
}

std::string boundedText(const char* p, size_t cap) { return std::string(p, strnlen(p, cap)); }

void setText(char* dst, size_t cap, const std::string& s)
{
    std::memset(dst, 0, cap);
    std::memcpy(dst, s.data(), s.size() < cap - 1 ? s.size() : cap - 1);
}

void isAlive(ProofServer::Impl&, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b)) {
        rc.callResult = -1;
        return;
    }
    b.result = 0;
    writeBlock(rc, b);
}

// Components a backup can hold: "TIK" the tickets, "PAP" the files of the
// paper folder. A text names them separated by commas or blanks; an empty
// text means both.
struct Components
{
    bool tickets = false;
    bool paper = false;
};

bool parseComponents(const std::string& text, Components& out)
{
    std::string word;
    bool any = false;
    auto take = [&]() {
        if (word.empty())
            return true;
        for (auto& ch : word)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        any = true;
        if (word == "TIK")
            out.tickets = true;
        else if (word == "PAP")
            out.paper = true;
        else
            return false;
        word.clear();
        return true;
    };
    for (char ch : text) {
        if (ch == ',' || ch == ' ' || ch == '\t') {
            if (!take())
                return false;
        } else {
            word += ch;
        }
    }
    if (!take())
        return false;
    if (!any)
        out.tickets = out.paper = true;
    return true;
}

// A backup is fetched whole through one frame field.
constexpr size_t kMaxBackupBytes = companel::kMaxFieldBytes;

// Runs without the server lock: only the store's copy is taken under it.
void backup(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b)) {
        rc.callResult = -1;
        return;
    }
    std::string components = boundedText(b.text, sizeof b.text);
    Components what;
    b.result = -1;
    if (!parseComponents(components, what)) {
        writeBlock(rc, b);
        return;
    }
    std::string text = "# components\t" + escapeField(components) + "\n";
    if (what.paper) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(m.paths.paper(), ec)) {
            std::string error;
            auto content = companel::readRegularFile(entry.path(), kMaxBackupBytes, error);
            if (!content)
                continue; // folders and special files are no paper data
            text += "#file\t" + escapeField(entry.path().filename().string()) + "\t" + hexField(*content) + "\n";
            if (text.size() > kMaxBackupBytes)
                break;
        }
    }
    if (what.tickets) {
        // A copy of the store is taken under the lock, and dumped without
        // it: a large store holds up no session.
        std::unique_ptr<TicketStore> copy;
        {
            std::lock_guard<std::mutex> lk(m.mutex);
            copy = std::make_unique<TicketStore>(m.store.copy());
        }
        copy->dump(text);
        std::lock_guard<std::mutex> lk(m.mutex);
        copy.reset();
    }
    static std::atomic<int> counter{0};
    std::string name = "backup-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) + "-"
                       + std::to_string(++counter) + ".tsv";
    std::string error;
    if (text.size() > kMaxBackupBytes || !m.paths.writeFile(m.paths.backup() / name, text, error)) {
        writeBlock(rc, b);
        return;
    }
    setText(b.fileName, sizeof b.fileName, "$(BACKUP)/" + name);
    b.result = 0;
    writeBlock(rc, b);
}

// Runs without the server lock: the file is read and checked whole first,
// then the store is replaced under the lock.
void restore(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b)) {
        rc.callResult = -1;
        return;
    }
    b.result = -1;
    auto file = m.paths.resolve(boundedText(b.fileName, sizeof b.fileName));
    std::string error;
    auto text = file ? companel::readRegularFile(*file, kMaxBackupBytes, error) : std::nullopt;
    if (!text) {
        writeBlock(rc, b);
        return;
    }
    // Backups without a components line hold the tickets.
    Components what;
    what.tickets = true;
    std::vector<std::pair<std::string, std::string>> paperFiles;
    try {
        std::istringstream lines(*text);
        std::string line;
        bool first = true;
        while (std::getline(lines, line)) {
            if (first && line.rfind("# components\t", 0) == 0) {
                what = Components{};
                if (!parseComponents(unescapeField(line.substr(13)), what))
                    throw DumpError("unknown component");
            } else if (line.rfind("#file\t", 0) == 0) {
                auto tab = line.find('\t', 6);
                std::string content;
                if (tab == std::string::npos || !unhexField(line.substr(tab + 1), content))
                    throw DumpError("bad file entry");
                paperFiles.emplace_back(safeFileName(unescapeField(line.substr(6, tab - 6))), std::move(content));
            }
            first = false;
        }
        if (what.tickets) {
            // Checked whole before anything is replaced: a backup of the
            // tickets always holds the system ticket.
            TicketStore check;
            std::istringstream in(*text);
            check.load(in);
            if (!check.exists(0, 0))
                throw DumpError("no system ticket");
        } else if (!what.paper) {
            throw DumpError("nothing to restore");
        }
    } catch (const DumpError&) {
        b.result = -2;
        writeBlock(rc, b);
        return;
    }
    bool ok = true;
    for (const auto& [name, content] : paperFiles)
        ok = m.paths.writeFile(m.paths.paper() / name, content, error) && ok;
    // A restore answered as failed puts no tickets in force.
    if (what.tickets && ok) {
        std::lock_guard<std::mutex> lk(m.mutex);
        std::istringstream in(*text);
        m.store.load(in);
        m.store.set(0, 0, "System/ServerUp", -1, WireValue::ofInt(1));
        m.stopRestoredJobs();
    }
    b.result = ok ? 0 : -1;
    writeBlock(rc, b);
}

void jobAbort(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b) || b.ticketType != 3) {
        rc.callResult = -1;
        return;
    }
    rc.callResult = m.abortJob(b.ticketId) ? 0 : -1;
    b.result = rc.callResult;
    writeBlock(rc, b);
}

void jobDelete(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b) || b.ticketType != 3) {
        rc.callResult = -1;
        return;
    }
    rc.callResult = m.deleteJob(b.ticketId) ? 0 : -1;
    b.result = rc.callResult;
    writeBlock(rc, b);
}

void nestingJobDelete(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelNestedDeleteBlock b;
    if (!readBlock(rc, b) || b.ticketType != 3 || b.count != 1) {
        rc.callResult = -1;
        return;
    }
    // Only a child of the named parent is deleted.
    auto parent = m.intKey(3, b.childId, "General/ParentID");
    if (!parent || *parent != b.parentId) {
        rc.callResult = -1;
        return;
    }
    rc.callResult = m.deleteJob(b.childId) ? 0 : -1;
}

} // namespace

void ProofServer::Impl::installRemotes()
{
    remotes = {
        {"remote.system.isalive", {isAlive}},        {"remote.system.backup", {backup, false}},
        {"remote.system.restore", {restore, false}}, {"remote.job.abort", {jobAbort}},
        {"remote.job.delete", {jobDelete}},          {"remote.nesting.job.delete", {nestingJobDelete}},
    };
}

} // namespace proofsim
