// Job runner of the simulated server. A job starts when a client sets its
// "Job/Identification/Status" to 0 and then advances one step at a time (on
// the runner thread, or by stepJob in manual mode) through the statuses a
// real proof server reports: recognised, processed with progress, previewed,
// pending while its printer is offline, printed with progress, and verified
// with measured Lab values when the workflow asks for it. It never reports 0
// or 1 after the start and sets no error key on success.
#include "Peers/ProofServer/ProofServerImpl.h"

#include "Imported/PrintWorld/ChartSheets.h"

#include "Peers/ProofServer/PreviewWriter.h"
#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace proofsim {

namespace {

constexpr const char* kStatus = "Job/Identification/Status";
// The print of one run of a job as the print world knows it: saved before
// the sheet is printed, so that a start after a kill finds out from the
// world whether the sheet is there instead of printing it again.
constexpr const char* kSheetIdentity = "Print/SheetIdentity";
// Where a file dropped into a hot folder lay, kept on its ticket until the
// file is moved and its job started.
constexpr const char* kDropped = "Input/HotFolder/Dropped";
// A run a client (or a hot folder) started and that has not ended: set with
// the start, in the same saved change, so a start the disk refused goes with
// it, and removed at the end. A new ticket's status is 0 as well, so the
// status alone cannot tell a start from a ticket made and never started.
// Its value is the ticket's own id: keys copied into another ticket start
// nothing there.
constexpr const char* kStarted = "Job/Identification/Started";

enum Step {
    Recognise = 0,
    Processable,
    Process,
    Preview,
    Processed,
    WaitPrinter,
    Print,
    Printed,
    Verifiable,
    Verify,
};

// Largest job input copied to the output, and largest control-strip file.
constexpr size_t kMaxInputBytes = 64u << 20;
constexpr size_t kMaxStripBytes = 4u << 20;

bool supportedInput(const std::string& path)
{
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // it8: a measurement chart printed from its reference file.
    for (const char* e : {"tif", "tiff", "pdf", "ps", "eps", "jpg", "jpeg", "png", "it8"})
        if (ext == e)
            return true;
    return false;
}

// Page number into a preview name: the first "%04d" only, never a format.
std::string previewName(const std::string& pattern, int page)
{
    std::string name = safeFileName(pattern);
    auto at = name.find("%04d");
    if (at == std::string::npos)
        return name;
    char num[16];
    std::snprintf(num, sizeof num, "%04d", page);
    return name.substr(0, at) + num + name.substr(at + 4);
}

// The printer's own output profile as the server keeps it: the file of its
// configured profile name in the server's profiles folder; empty when the
// server holds none (a name with a path in it is no name of that folder).
std::string printerProfileFile(const ServerPaths& paths, const std::string& encodedName)
{
    std::string name;
    for (std::size_t i = 0; i < encodedName.size(); ++i) {
        const auto hex = [&](std::size_t at) { return std::isxdigit(static_cast<unsigned char>(encodedName[at])); };
        if (encodedName[i] == '%' && i + 2 < encodedName.size() && hex(i + 1) && hex(i + 2)) {
            name += static_cast<char>(std::stoi(encodedName.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            name += encodedName[i];
        }
    }
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos
        || name.find('\0') != std::string::npos)
        return std::string();
    const fs::path file = paths.profiles() / (name + ".icc");
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(file, ec)) ? file.string() : std::string();
}

// A chart that names its inks (INK_NAMES) prints each channel with the
// printer's ink of that name, as a RIP places named channels on its inks
// (letters such as "CMYKOG"). A chart without names, naming an ink the
// printer lacks, or whose inks already sit in the printer's order, prints
// its channels as they come.
// Whether the chart the print world prints a job from is beside the job's
// file (or is that file): a CGATS text where the print world looks for it.
bool chartFileIsThere(const fs::path& input)
{
    fs::path file = input;
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".it8" && ext != ".txt" && ext != ".cgats" && ext != ".cie" && ext != ".ti1" && ext != ".ti2")
        file.replace_extension(".it8");
    std::string unused;
    const auto text = companel::readRegularFile(file, std::size_t(16) << 20, unused);
    return text && text->find("BEGIN_DATA_FORMAT") != std::string::npos;
}

printworld::ChartTable placeNamedInks(printworld::ChartTable chart, const std::string& text, const std::string& letters)
{
    std::istringstream in(text);
    std::string line, listed;
    while (std::getline(in, line) && line.rfind("BEGIN_DATA_FORMAT", 0) != 0)
        if (line.rfind("INK_NAMES", 0) == 0) {
            const auto open = line.find('"'), close = line.rfind('"');
            if (open != std::string::npos && close > open)
                listed = line.substr(open + 1, close - open - 1);
        }
    static const std::pair<const char*, char> kLetters[] = {{"cyan", 'C'},   {"magenta", 'M'}, {"yellow", 'Y'},
                                                            {"black", 'K'},  {"orange", 'O'},  {"green", 'G'},
                                                            {"violet", 'V'}, {"red", 'R'},     {"blue", 'B'}};
    std::vector<size_t> places;
    std::istringstream names(listed);
    std::string name;
    while (std::getline(names, name, ',')) {
        for (auto& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        size_t place = std::string::npos;
        for (const auto& [ink, letter] : kLetters)
            if (name == ink)
                place = letters.find(letter);
        if (place == std::string::npos || std::count(places.begin(), places.end(), place))
            return chart;
        places.push_back(place);
    }
    bool inOrder = true;
    for (size_t j = 0; j < places.size(); ++j)
        inOrder = inOrder && places[j] == j;
    if (places.empty() || places.size() != chart.inks.size() || inOrder)
        return chart;
    chart.inks.clear();
    for (size_t k = 0; k < letters.size(); ++k)
        chart.inks.push_back(std::to_string(letters.size()) + "CLR_" + std::to_string(k + 1));
    for (auto& values : chart.values) {
        std::vector<double> placed(letters.size(), 0.0);
        for (size_t j = 0; j < places.size(); ++j)
            placed[places[j]] = values[j];
        values = std::move(placed);
    }
    return chart;
}

} // namespace

std::optional<int32_t> ProofServer::Impl::intKey(int32_t type, int32_t id, const std::string& key, int32_t pos) const
{
    auto v = store.get(type, id, key, 2, pos);
    return v ? std::optional<int32_t>(v->i) : std::nullopt;
}

std::optional<std::string> ProofServer::Impl::textKey(int32_t type, int32_t id, const std::string& key,
                                                      int32_t pos) const
{
    auto v = store.get(type, id, key, 4, pos);
    return v ? std::optional<std::string>(v->s) : std::nullopt;
}

std::optional<double> ProofServer::Impl::doubleKey(int32_t type, int32_t id, const std::string& key, int32_t pos) const
{
    auto v = store.get(type, id, key, 3, pos);
    return v ? std::optional<double>(v->d) : std::nullopt;
}

void ProofServer::Impl::onKeyWritten(int32_t type, int32_t id, const std::string& key, const WireValue& v)
{
    if (type != 3 || key != kStatus || v.kind != 2 || v.i != 0)
        return;
    auto it = jobs.find(id);
    if (it != jobs.end() && !it->second.ended)
        return;
    keepJob(id);
    Job job;
    job.id = id;
    jobs[id] = job;
    store.set(3, id, "Job/Identification/Cancelled", -1, WireValue::ofInt(0));
    store.set(3, id, kStarted, -1, WireValue::ofInt(id));
    // A new run prints a sheet of its own.
    store.erase(3, id, kSheetIdentity);
    runnerCv.notify_all();
}

bool ProofServer::Impl::isRunKey(const std::string& key)
{
    return key == kStarted || key == kSheetIdentity || key == kDropped;
}

void ProofServer::Impl::stopRestoredJobs()
{
    // A restored job is brought back as its backup holds it, but not as
    // running: a job that was started, waiting for its printer or printing
    // when the backup was made may have printed since, and a restore never
    // prints it again. Nor is a drop the backup caught half taken in
    // finished by the next start.
    for (int32_t id : store.ids(3)) {
        store.erase(3, id, kStarted);
        store.erase(3, id, kDropped);
    }
    for (auto& [id, job] : jobs) {
        keepJob(id);
        job.ended = true;
    }
    // A file a hot folder keeps for a job lies under the job's id; an id the
    // restore would hand out again would make that file look like one a
    // killed server moved without a ticket, and print it at the next start.
    int32_t next = store.nextId(3);
    std::error_code ec;
    for (const auto& [name, printer] : hotFolderPrinters()) {
        const fs::path printed = paths.hotFolder() / name / "printed";
        for (const fs::directory_entry& folder : fs::directory_iterator(printed, ec)) {
            const std::string number = folder.path().filename().string();
            if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const long long id = std::stoll(number);
            if (id >= next && id < TicketStore::kMaxId)
                next = static_cast<int32_t>(id + 1);
        }
    }
    store.raiseNextId(3, next);
}

void ProofServer::Impl::resumeJobs()
{
    // The list of running jobs lives in memory only; the tickets say which
    // jobs were started (a start acknowledged) and had not ended when the
    // server went down, a kill included. A ticket no one started is left as
    // it is, whatever its status. A job that had not reached its
    // print runs again from its first step: a step half done before the
    // stop is done whole, and one that cannot be done now ends the job with
    // its error as usual. A printed job goes on after its print. One whose
    // print was under way (its sheet identity saved, "printed" not yet)
    // goes on at its print, which asks the print world for the sheet of
    // that identity before it prints one.
    for (int32_t id : store.ids(3)) {
        const std::optional<int32_t> status = intKey(3, id, kStatus);
        if (!status || jobs.count(id) || intKey(3, id, kStarted) != id)
            continue;
        bool running = false;
        int step = Recognise;
        switch (*status) {
        case 0:   // started, not yet recognised
        case 32:  // processable
        case 33:  // processed
        case 48:  // ready to print
        case 64:  // recognised
        case 128: // waiting for its printer
        case 193: // previewed
        case 195: // preview skipped
            running = true;
            step = textKey(3, id, kSheetIdentity) ? Printed : Recognise;
            break;
        case 208: // verifiable
            running = true;
            step = Verify;
            break;
        case 49: // printed: the end, unless a verification follows
            running = intKey(3, id, "Workflow/Verify/Active").value_or(0) == 1;
            step = Verifiable;
            break;
        default: break;
        }
        if (!running)
            continue;
        Job job;
        job.id = id;
        job.step = step;
        jobs[id] = job;
    }
}

namespace {

// Moves a dropped file to where its job keeps it, never over a file there.
bool moveWithoutReplacing(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a new link fails on a
    // file there as well.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

void ProofServer::Impl::pickUpHotFolders(std::unique_lock<std::mutex>& lk)
{
    // A file still being written is left for a later look: a name starting
    // with "." (copy, then rename) or one changed within the last second.
    // A file waits a second to settle anyway, so a look every quarter of a
    // second is soon enough, and the lock stays free for requests between
    // looks (a server with a hundred printers spent most of its lock here).
    const auto now = std::chrono::steady_clock::now();
    if (now < nextHotFolderLook)
        return;
    nextHotFolderLook = now + std::chrono::milliseconds(250);
    const auto settled = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    std::error_code ec;
    // Each printer offers its hot folder, so that an operator finds where to
    // drop a file; of two printers with one folder name the later one takes it.
    const std::map<std::string, int32_t> printers = hotFolderPrinters();
    for (const auto& [name, id] : printers)
        if (!fs::is_directory(paths.hotFolder() / name, ec))
            fs::create_directory(paths.hotFolder() / name, ec);
    struct Drop
    {
        int32_t id;
        fs::path from, kept;
    };
    std::vector<Drop> drops;
    for (const fs::directory_entry& folder : fs::directory_iterator(paths.hotFolder(), ec)) {
        if (!fs::is_directory(fs::symlink_status(folder.path(), ec)))
            continue;
        const auto found = printers.find(folder.path().filename().string());
        if (found == printers.end())
            continue;
        const int32_t printer = found->second;
        std::vector<fs::path> dropped;
        for (const fs::directory_entry& f : fs::directory_iterator(folder.path(), ec)) {
            const std::string name = f.path().filename().string();
            if (name.empty() || name[0] == '.' || !fs::is_regular_file(fs::symlink_status(f.path(), ec)))
                continue;
            if (fs::last_write_time(f.path(), ec) < settled && !ec)
                dropped.push_back(f.path());
        }
        std::sort(dropped.begin(), dropped.end());
        for (const fs::path& file : dropped) {
            const int32_t id = createTicket(3);
            if (id < 0)
                break;
            // The file keeps its name, which names the chart it holds.
            const fs::path kept = folder.path() / "printed" / std::to_string(id) / file.filename();
            setKey(3, id, "Input/Filename", -1, WireValue::ofString(fs::relative(kept, paths.root(), ec).string()));
            setKey(3, id, "Workflow/ConnectedPrinter/ID", -1, WireValue::ofInt(printer));
            setKey(3, id, "Job/Identification/Name", -1, WireValue::ofString(file.filename().string()));
            store.set(3, id, kDropped, -1, WireValue::ofString(fs::relative(file, paths.root(), ec).string()));
            drops.push_back({id, file, kept});
        }
    }
    if (drops.empty())
        return;
    // Each ticket is on disk before its file moves: a kill at any point
    // leaves the file in the hot folder or a ticket that knows where it went.
    const uint64_t intent = changesRecorded();
    lk.unlock();
    std::string error;
    const bool saved = commitChanges(intent, error);
    std::vector<bool> moved;
    for (const Drop& d : drops)
        moved.push_back(saved && moveWithoutReplacing(d.from, d.kept));
    lk.lock();
    // A disk that takes nothing is not asked again four times a second.
    if (!saved)
        nextHotFolderLook = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const int32_t id = drops[i].id;
        if (!store.exists(3, id))
            continue;
        if (!moved[i]) {
            // Left in the hot folder for a later look, under a ticket of its own.
            store.remove(3, id);
            notifyOperation(3, id, COMPANEL_OP_DELETE);
            continue;
        }
        // Started before its drop is forgotten: a kill cuts the journal
        // between any two records, and a moved file whose ticket neither
        // knows the drop nor was started would never print.
        setKey(3, id, kStatus, -1, WireValue::ofInt(0));
        store.erase(3, id, kDropped);
    }
}

std::map<std::string, int32_t> ProofServer::Impl::hotFolderPrinters()
{
    std::map<std::string, int32_t> printers;
    for (int32_t id : store.ids(7))
        printers[safeFileName(printerName(id))] = id;
    return printers;
}

void ProofServer::Impl::recoverHotFolderDrops()
{
    std::error_code ec;
    std::set<std::string> named;
    for (int32_t id : store.ids(3)) {
        const std::optional<std::string> input = textKey(3, id, "Input/Filename");
        if (input)
            named.insert(*input);
        const std::optional<std::string> from = textKey(3, id, kDropped);
        if (!from)
            continue;
        // Saved, then stopped before its file moved or before it started.
        const fs::path kept = paths.root() / input.value_or("");
        if (!fs::exists(fs::symlink_status(kept, ec)))
            moveWithoutReplacing(paths.root() / *from, kept);
        // A job this start resumed already is not started twice.
        setKey(3, id, kStatus, -1, WireValue::ofInt(0));
        store.erase(3, id, kDropped);
    }
    // A file moved by a server that lost its ticket in a kill (one that
    // moved before it saved): printed now. A deleted job's file lies under
    // an id handed out before, with no ticket of that id, and stays alone.
    const int32_t next = store.nextId(3);
    for (const auto& [name, printer] : hotFolderPrinters()) {
        const fs::path printed = paths.hotFolder() / name / "printed";
        if (!fs::is_directory(fs::symlink_status(printed, ec)))
            continue;
        std::vector<fs::path> orphans;
        for (const fs::directory_entry& folder : fs::directory_iterator(printed, ec)) {
            const std::string number = folder.path().filename().string();
            if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos
                || !fs::is_directory(fs::symlink_status(folder.path(), ec)))
                continue;
            const long long id = std::stoll(number);
            if (id < next && !store.exists(3, static_cast<int32_t>(std::min<long long>(id, INT32_MAX))))
                continue;
            for (const fs::directory_entry& f : fs::directory_iterator(folder.path(), ec))
                if (fs::is_regular_file(fs::symlink_status(f.path(), ec))
                    && !named.count(fs::relative(f.path(), paths.root(), ec).string()))
                    orphans.push_back(f.path());
        }
        std::sort(orphans.begin(), orphans.end());
        for (const fs::path& file : orphans) {
            const int32_t id = createTicket(3);
            if (id < 0)
                return;
            setKey(3, id, "Input/Filename", -1, WireValue::ofString(fs::relative(file, paths.root(), ec).string()));
            setKey(3, id, "Workflow/ConnectedPrinter/ID", -1, WireValue::ofInt(printer));
            setKey(3, id, "Job/Identification/Name", -1, WireValue::ofString(file.filename().string()));
            setKey(3, id, kStatus, -1, WireValue::ofInt(0));
        }
    }
}

void ProofServer::Impl::endJob(Job& job, int32_t status)
{
    keepJob(job.id);
    job.ended = true;
    store.erase(3, job.id, kStarted);
    setKey(3, job.id, kStatus, -1, WireValue::ofInt(status));
}

bool ProofServer::Impl::stepJobOnce(int32_t id)
{
    std::unique_lock<std::mutex> lk(mutex);
    auto it = jobs.find(id);
    if (it == jobs.end() || it->second.ended)
        return false;
    if (it->second.busy)
        return true; // another step of it is under way
    FileWork work = advanceJob(it->second);
    if (!work)
        return true;
    it->second.busy = true;
    lk.unlock();
    ApplyStep apply;
    try {
        apply = work();
    } catch (const std::exception& e) {
        std::string why = e.what();
        apply = [why](Impl& m, Job& job) {
            m.setKey(3, job.id, "Process/ErrorMessage", -1, WireValue::ofString(why));
            m.endJob(job, 80);
        };
    }
    lk.lock();
    it = jobs.find(id);
    if (it == jobs.end())
        return false;
    it->second.busy = false;
    if (!it->second.ended && store.exists(3, id) && apply)
        apply(*this, it->second);
    return true;
}

FileWork ProofServer::Impl::advanceJob(Job& job)
{
    const int32_t id = job.id;
    if (!store.exists(3, id)) {
        job.ended = true;
        return {};
    }
    auto status = [&](int32_t s) { setKey(3, id, kStatus, -1, WireValue::ofInt(s)); };
    switch (job.step) {
    case Recognise: return recogniseWork(job);
    case Processable: status(32); break;
    case Process:
        for (int p = 0; p <= 100; p += 25)
            setKey(3, id, "Output/Progress/Percent", -1, WireValue::ofInt(p));
        break;
    case Preview:
        if (intKey(3, id, "Workflow/AutomaticPreview").value_or(0) == 1)
            return previewWork(job);
        status(195);
        break;
    case Processed: status(33); break;
    case WaitPrinter: {
        int32_t printer = intKey(3, id, "Workflow/ConnectedPrinter/ID").value_or(-1);
        auto online = intKey(7, printer, "Output/Prn/Printer/OnlineState");
        if (online && *online == 0) {
            if (!job.pendingSent) {
                job.pendingSent = true;
                status(128);
            }
            return {}; // stays here until the printer is online
        }
        status(48);
        break;
    }
    case Print:
        for (int p = 0; p <= 100; p += 25)
            setKey(3, id, "Print/Progress/Percent", -1, WireValue::ofInt(p));
        break;
    case Printed: return outputWork(job);
    case Verifiable: status(208); break;
    case Verify: return measureWork(job);
    default: job.ended = true; return {};
    }
    ++job.step;
    return {};
}

namespace {

// A job's file, resolved inside the root and opened as a regular file only.
std::optional<std::string> readJobFile(const ServerPaths& paths, const std::string& name, size_t maxBytes,
                                       std::string& error)
{
    auto file = paths.resolve(name);
    if (!file) {
        error = "'" + name + "' is not a file of this server";
        return std::nullopt;
    }
    return companel::readRegularFile(*file, maxBytes, error);
}

} // namespace

FileWork ProofServer::Impl::recogniseWork(Job& job)
{
    std::string input = textKey(3, job.id, "Input/Filename").value_or("");
    return [this, input]() -> ApplyStep {
        auto file = paths.resolve(input);
        struct stat st
        {};
        bool readable = file && ::stat(file->c_str(), &st) == 0 && S_ISREG(st.st_mode)
                        && static_cast<uint64_t>(st.st_size) <= kMaxInputBytes;
        bool supported = supportedInput(input);
        return [input, readable, supported](Impl& m, Job& job) {
            if (!readable) {
                m.setKey(3, job.id, "Process/ErrorMessage", -1,
                         WireValue::ofString("Input file '" + input + "' cannot be read"));
                m.endJob(job, 80);
            } else if (!supported) {
                m.setKey(3, job.id, "Process/ErrorMessage", -1,
                         WireValue::ofString("Input file type is not supported"));
                m.endJob(job, 65);
            } else {
                m.setKey(3, job.id, kStatus, -1, WireValue::ofInt(64));
                ++job.step;
            }
        };
    };
}

FileWork ProofServer::Impl::previewWork(Job& job)
{
    const int32_t id = job.id;
    std::string pattern = textKey(3, id, "Output/Preview/Filename").value_or("job_" + std::to_string(id) + "_%04d.jpg");
    int pages = std::clamp(intKey(3, id, "Input/PageCount").value_or(1), 1, 16);
    fs::path folder = paths.preview();
    fs::path temporaries = paths.temporaries();
    return [pattern, pages, folder, temporaries]() -> ApplyStep {
        bool ok = true;
        for (int page = 1; page <= pages; ++page)
            ok = writePreviewJpeg(folder / previewName(pattern, page), 64, 48, page, temporaries) && ok;
        return [pattern, ok](Impl& m, Job& job) {
            if (!ok) {
                m.setKey(3, job.id, "Process/ErrorMessage", -1, WireValue::ofString("Previews could not be written"));
                m.endJob(job, 80);
                return;
            }
            m.setKey(3, job.id, "Process/OutputFilePath", -1,
                     WireValue::ofString("$(PREVIEW)/" + previewName(pattern, 1)));
            m.setKey(3, job.id, kStatus, -1, WireValue::ofInt(193));
            ++job.step;
        };
    };
}

std::string ProofServer::Impl::printerName(int32_t printer)
{
    std::string name = textKey(7, printer, "Output/Prn/Info/Manufacturer/PrnName")
                           .value_or(textKey(7, printer, "Output/Prn/Printer/Model").value_or(""));
    return name.empty() ? "printer-" + std::to_string(printer) : name;
}

FileWork ProofServer::Impl::outputWork(Job& job)
{
    const int32_t id = job.id;
    int32_t printer = intKey(3, id, "Workflow/ConnectedPrinter/ID").value_or(-1);
    const std::string name = printerName(printer);
    fs::path folder = paths.output() / safeFileName(name);
    std::string input = textKey(3, id, "Input/Filename").value_or("");
    // The identity this run's sheet carries, kept from a print under way
    // before a restart; on disk before the sheet is printed (below).
    std::string identity = textKey(3, id, kSheetIdentity).value_or("");
    if (identity.empty()) {
        identity = "job " + std::to_string(id) + " " + printworld::newChartId();
        store.set(3, id, kSheetIdentity, -1, WireValue::ofString(identity));
    }
    const uint64_t intent = changesRecorded();
    std::ostringstream dump;
    store.dumpTicket(dump, 3, id);
    const std::string profile =
        printerProfileFile(paths, textKey(7, printer, "Output/Prn/Config/Profile").value_or(""));
    const std::string inks =
        textKey(5, intKey(7, printer, "Output/Prn/Printer/Model").value_or(-1), "Output/Prn/Info/Ink/Name")
            .value_or("");
    return [this, id, folder, input, name, printer, profile, inks, identity, intent,
            ticket = dump.str()]() -> ApplyStep {
        std::string error;
        if (!commitChanges(intent, error)) {
            // Unsaved, the print could not be told from none after a kill.
            return [error](Impl& m, Job& job) {
                m.setKey(3, job.id, "Print/ErrorMessage", -1,
                         WireValue::ofString("Output failed: the server could not save the job: " + error));
                m.endJob(job, 80);
            };
        }
        std::error_code ec;
        fs::create_directories(folder, ec);
        auto content = readJobFile(paths, input, kMaxInputBytes, error);
        bool ok = content && paths.writeFile(folder / (std::to_string(id) + "_" + safeFileName(input)), *content, error)
                  && paths.writeFile(folder / (std::to_string(id) + ".tsv"), ticket, error);
        // A chart reaches the paper of the print world, so the instrument
        // can measure it; other jobs print nothing anyone measures.
        if (ok)
            if (auto file = paths.resolve(input)) {
                std::string unused;
                std::string chartError;
                auto chart = printworld::readChartFile(file->string(), &chartError);
                // A chart of device values that is there but does not read
                // (a value no number, a line cut short) is a print that
                // cannot reach the paper: the job fails with the reason,
                // never ends as printed without its sheet. A chart of
                // colours alone prints nothing anyone measures, as before.
                if (!chart && chartFileIsThere(*file) && chartError.find("no device values") == std::string::npos) {
                    ok = false;
                    error = "the sheet did not print: " + chartError;
                }
                if (chart) {
                    // A page image prints from the chart file beside it,
                    // which names the inks.
                    std::optional<std::string> chartText = content;
                    if (!printworld::readChart(*content, file->string(), nullptr))
                        chartText = companel::readRegularFile(fs::path(*file).replace_extension(".it8"), kMaxInputBytes,
                                                              unused);
                    printworld::World world;
                    proofer.ensureDevice(world, name, printer, profile);
                    if (!printworld::printJobChart(world, name, placeNamedInks(*chart, chartText.value_or(""), inks),
                                                   identity, &error)) {
                        ok = false;
                        error = "the sheet did not print: " + error;
                    }
                }
            }
        return [ok, error](Impl& m, Job& job) {
            if (!ok) {
                m.setKey(3, job.id, "Print/ErrorMessage", -1, WireValue::ofString("Output failed: " + error));
                m.endJob(job, 80);
                return;
            }
            if (m.intKey(3, job.id, "Workflow/Verify/Active").value_or(0) != 1) {
                m.endJob(job, 49);
                return;
            }
            m.setKey(3, job.id, kStatus, -1, WireValue::ofInt(49));
            ++job.step;
        };
    };
}

FileWork ProofServer::Impl::measureWork(Job& job)
{
    const int32_t id = job.id;
    std::string reference = textKey(3, id, "Footer/ControlstripIT8").value_or("");
    int patches = intKey(3, id, "Remote/Measurement/Reference/Numpatches").value_or(24);
    int32_t printer = intKey(3, id, "Workflow/ConnectedPrinter/ID").value_or(0);
    int mode = intKey(3, id, "Workflow/Verify/DeltaEMode").value_or(1);
    const std::string device = printerName(printer);
    std::vector<double> presets;
    for (int32_t i = 0; i < 15; ++i)
        presets.push_back(doubleKey(3, id, "Remote/Measurement/Values/Preset", i).value_or(-1.0));
    const std::string profile =
        printerProfileFile(paths, textKey(7, printer, "Output/Prn/Config/Profile").value_or(""));
    const std::string identity = textKey(3, id, kSheetIdentity).value_or("");
    return [this, id, reference, patches, printer, device, mode, presets, profile, identity]() -> ApplyStep {
        SimProofer::Measurement m;
        std::string error;
        std::optional<std::string> strip;
        if (!reference.empty())
            strip = readJobFile(paths, reference, kMaxStripBytes, error);
        if (!reference.empty() && !strip) {
            return [error](Impl& s, Job& job) {
                s.setKey(3, job.id, "Process/ErrorMessage", -1, WireValue::ofString("Verification failed: " + error));
                s.endJob(job, 212);
            };
        }
        try {
            printworld::World world;
            proofer.ensureDevice(world, device, printer, profile);
            m = proofer.measureOnDevice(world, strip ? *strip : std::string(), reference, patches, device, printer, id,
                                        identity);
        } catch (const std::exception& e) {
            std::string why = e.what();
            return [why](Impl& s, Job& job) {
                s.setKey(3, job.id, "Process/ErrorMessage", -1, WireValue::ofString("Verification failed: " + why));
                s.endJob(job, 212);
            };
        }
        std::vector<double> dE;
        for (size_t i = 0; i < m.measured.size(); ++i)
            dE.push_back(deltaE(mode, m.reference[i], m.measured[i]));
        // Differences by position: mean, maximum, paper (first patch), then
        // the following patches one by one (the mean again past the last).
        double mean = 0, max = 0;
        for (double d : dE) {
            mean += d;
            max = std::max(max, d);
        }
        mean = dE.empty() ? 0.0 : mean / static_cast<double>(dE.size());
        return [m, dE, mean, max, presets](Impl& s, Job& job) {
            for (size_t i = 0; i < m.measured.size(); ++i) {
                auto pos = static_cast<int32_t>(i);
                s.setKey(3, job.id, "Remote/Measurement/LabValues/LValues", pos, WireValue::ofDouble(m.measured[i].L));
                s.setKey(3, job.id, "Remote/Measurement/LabValues/AValues", pos, WireValue::ofDouble(m.measured[i].a));
                s.setKey(3, job.id, "Remote/Measurement/LabValues/BValues", pos, WireValue::ofDouble(m.measured[i].b));
            }
            bool passed = true;
            for (int32_t i = 0; i < 15; ++i) {
                auto next = static_cast<size_t>(i - 2);
                double measured = i == 0 ? mean : i == 1 ? max : (next < dE.size() ? dE[next] : mean);
                double preset = presets[static_cast<size_t>(i)];
                double approval = preset < 0 ? -1.0 : (measured <= preset ? 1.0 : 0.0);
                passed = passed && approval != 0.0;
                s.setKey(3, job.id, "Remote/Measurement/Values/Measured", i, WireValue::ofDouble(measured));
                s.setKey(3, job.id, "Remote/Measurement/Values/Approval", i, WireValue::ofDouble(approval));
            }
            s.endJob(job, passed ? 211 : 212);
        };
    };
}

bool ProofServer::Impl::abortJob(int32_t id)
{
    if (!store.exists(3, id))
        return false;
    auto it = jobs.find(id);
    if (it != jobs.end() && !it->second.ended) {
        setKey(3, id, "Job/Identification/Cancelled", -1, WireValue::ofInt(1));
        endJob(it->second, 81);
    }
    return true;
}

namespace {
// File work a handler asked for while holding the lock, run by the same
// thread once it let go (before its reply goes out).
thread_local std::vector<std::function<void()>> deferredFileWork;
} // namespace

void ProofServer::Impl::dropDeferredFileWork() { deferredFileWork.clear(); }

void ProofServer::Impl::runDeferredFileWork()
{
    std::vector<std::function<void()>> work;
    work.swap(deferredFileWork);
    for (auto& w : work)
        w();
}

bool ProofServer::Impl::deleteJob(int32_t id)
{
    if (!store.exists(3, id))
        return false;
    keepJob(id);
    jobs.erase(id);
    std::optional<std::string> pattern = textKey(3, id, "Output/Preview/Filename");
    int pages = std::clamp(intKey(3, id, "Input/PageCount").value_or(1), 1, 16);
    deferredFileWork.push_back([output = paths.output(), preview = paths.preview(), id, pattern, pages] {
        std::error_code ec;
        std::string prefix = std::to_string(id) + "_";
        for (auto& dir : fs::directory_iterator(output, ec)) {
            for (auto& f : fs::directory_iterator(dir.path(), ec)) {
                std::string name = f.path().filename().string();
                if (name.rfind(prefix, 0) == 0 || name == std::to_string(id) + ".tsv")
                    fs::remove(f.path(), ec);
            }
        }
        if (pattern)
            for (int page = 1; page <= pages; ++page)
                fs::remove(preview / previewName(*pattern, page), ec);
    });
    store.remove(3, id);
    notifyOperation(3, id, COMPANEL_OP_DELETE);
    return true;
}

} // namespace proofsim
