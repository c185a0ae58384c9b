// The remote operations by name: alive check, backup and restore, and the
// job operations. Each reads and writes the caller's block in place.
#include "Peers/ProofServer/ProofServerImpl.h"

#include "Imported/ComPanel/ComPanel.h"

#include <cstring>
#include <ctime>
#include <fstream>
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

void backup(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b)) {
        rc.callResult = -1;
        return;
    }
    std::string components = boundedText(b.text, sizeof b.text);
    static int counter = 0;
    std::string name = "backup-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(++counter) + ".tsv";
    std::ostringstream out;
    out << "# components\t" << escapeField(components) << '\n';
    m.store.dump(out);
    fs::path file = m.paths.backup() / name;
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << out.str();
        if (!f) {
            b.result = -1;
            writeBlock(rc, b);
            return;
        }
    }
    setText(b.fileName, sizeof b.fileName, "$(BACKUP)/" + name);
    b.result = 0;
    writeBlock(rc, b);
}

void restore(ProofServer::Impl& m, RemoteContext& rc)
{
    ComPanelRemoteBlock b;
    if (!readBlock(rc, b)) {
        rc.callResult = -1;
        return;
    }
    b.result = -1;
    auto file = m.paths.resolve(boundedText(b.fileName, sizeof b.fileName));
    std::ifstream in;
    if (file)
        in.open(*file);
    if (file && in.is_open()) {
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Checked whole before anything is replaced: a backup always
            // holds the system ticket.
            TicketStore check;
            std::istringstream first(text.str());
            check.load(first);
            if (!check.exists(0, 0))
                throw DumpError("no system ticket");
            std::istringstream second(text.str());
            m.store.load(second);
            m.store.set(0, 0, "System/ServerUp", -1, WireValue::ofInt(1));
            for (auto& [id, job] : m.jobs)
                job.ended = true;
            m.dirty = true;
            b.result = 0;
        } catch (const DumpError&) {
            b.result = -2;
        }
    }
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
        {"remote.system.isalive", isAlive},
        {"remote.system.backup", backup},
        {"remote.system.restore", restore},
        {"remote.job.abort", jobAbort},
        {"remote.job.delete", jobDelete},
        {"remote.nesting.job.delete", nestingJobDelete},
    };
}

} // namespace proofsim
