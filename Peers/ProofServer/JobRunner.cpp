// Job runner of the simulated server. A job starts when a client sets its
// "Job/Identification/Status" to 0 and then advances one step at a time (on
// the runner thread, or by stepJob in manual mode) through the statuses a
// real proof server reports: recognised, processed with progress, previewed,
// pending while its printer is offline, printed with progress, and verified
// with measured Lab values when the workflow asks for it. It never reports 0
// or 1 after the start and sets no error key on success.
#include "Peers/ProofServer/ProofServerImpl.h"

#include "Peers/ProofServer/PreviewWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace proofsim {

namespace {

constexpr const char* kStatus = "Job/Identification/Status";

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

std::string localPath(std::string p)
{
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool supportedInput(const std::string& path)
{
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : {"tif", "tiff", "pdf", "ps", "eps", "jpg", "jpeg", "png"})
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

std::optional<double> ProofServer::Impl::doubleKey(int32_t type, int32_t id, const std::string& key,
                                                   int32_t pos) const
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
    Job job;
    job.id = id;
    jobs[id] = job;
    store.set(3, id, "Job/Identification/Cancelled", -1, WireValue::ofInt(0));
    runnerCv.notify_all();
}

void ProofServer::Impl::endJob(Job& job, int32_t status)
{
    job.ended = true;
    setKey(3, job.id, kStatus, -1, WireValue::ofInt(status));
}

bool ProofServer::Impl::advanceJob(Job& job)
{
    const int32_t id = job.id;
    if (!store.exists(3, id)) {
        job.ended = true;
        return false;
    }
    auto status = [&](int32_t s) { setKey(3, id, kStatus, -1, WireValue::ofInt(s)); };
    switch (job.step) {
    case Recognise: {
        std::string input = localPath(textKey(3, id, "Input/Filename").value_or(""));
        std::error_code ec;
        if (input.empty() || !fs::is_regular_file(input, ec)) {
            setKey(3, id, "Process/ErrorMessage", -1,
                   WireValue::ofString("Input file '" + input + "' cannot be read"));
            endJob(job, 80);
            return true;
        }
        if (!supportedInput(input)) {
            setKey(3, id, "Process/ErrorMessage", -1, WireValue::ofString("Input file type is not supported"));
            endJob(job, 65);
            return true;
        }
        status(64);
        break;
    }
    case Processable:
        status(32);
        break;
    case Process:
        for (int p = 0; p <= 100; p += 25)
            setKey(3, id, "Output/Progress/Percent", -1, WireValue::ofInt(p));
        break;
    case Preview:
        if (intKey(3, id, "Workflow/AutomaticPreview").value_or(0) == 1) {
            writePreviews(id);
            status(193);
        } else {
            status(195);
        }
        break;
    case Processed:
        status(33);
        break;
    case WaitPrinter: {
        int32_t printer = intKey(3, id, "Workflow/ConnectedPrinter/ID").value_or(-1);
        auto online = intKey(7, printer, "Output/Prn/Printer/OnlineState");
        if (online && *online == 0) {
            if (!job.pendingSent) {
                job.pendingSent = true;
                status(128);
            }
            return true; // stays here until the printer is online
        }
        status(48);
        break;
    }
    case Print:
        for (int p = 0; p <= 100; p += 25)
            setKey(3, id, "Print/Progress/Percent", -1, WireValue::ofInt(p));
        break;
    case Printed:
        writeOutput(id);
        if (intKey(3, id, "Workflow/Verify/Active").value_or(0) != 1) {
            endJob(job, 49);
            return true;
        }
        status(49);
        break;
    case Verifiable:
        status(208);
        break;
    case Verify:
        measureJob(job);
        return true;
    default:
        job.ended = true;
        return false;
    }
    ++job.step;
    return true;
}

void ProofServer::Impl::writePreviews(int32_t id)
{
    std::string pattern = textKey(3, id, "Output/Preview/Filename").value_or("job_" + std::to_string(id) + "_%04d.jpg");
    int pages = std::clamp(intKey(3, id, "Input/PageCount").value_or(1), 1, 16);
    for (int page = 1; page <= pages; ++page)
        writePreviewJpeg(paths.preview() / previewName(pattern, page), 64, 48, page);
    setKey(3, id, "Process/OutputFilePath", -1, WireValue::ofString("$(PREVIEW)/" + previewName(pattern, 1)));
}

void ProofServer::Impl::writeOutput(int32_t id)
{
    int32_t printer = intKey(3, id, "Workflow/ConnectedPrinter/ID").value_or(-1);
    std::string name = textKey(7, printer, "Output/Prn/Info/Manufacturer/PrnName")
                           .value_or(textKey(7, printer, "Output/Prn/Printer/Model").value_or(""));
    if (name.empty())
        name = "printer-" + std::to_string(printer);
    fs::path folder = paths.output() / safeFileName(name);
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string input = localPath(textKey(3, id, "Input/Filename").value_or(""));
    fs::copy_file(input, folder / (std::to_string(id) + "_" + safeFileName(input)),
                  fs::copy_options::overwrite_existing, ec);
    std::ofstream dump(folder / (std::to_string(id) + ".tsv"), std::ios::trunc);
    store.dumpTicket(dump, 3, id);
}

void ProofServer::Impl::measureJob(Job& job)
{
    const int32_t id = job.id;
    std::string reference = localPath(textKey(3, id, "Footer/ControlstripIT8").value_or(""));
    int patches = intKey(3, id, "Remote/Measurement/Reference/Numpatches").value_or(24);
    int32_t printer = intKey(3, id, "Workflow/ConnectedPrinter/ID").value_or(0);
    SimProofer::Measurement m;
    try {
        m = proofer.measure(reference, patches, printer, id);
    } catch (const std::exception& e) {
        setKey(3, id, "Process/ErrorMessage", -1, WireValue::ofString(std::string("Verification failed: ") + e.what()));
        endJob(job, 212);
        return;
    }
    std::vector<double> dE;
    for (size_t i = 0; i < m.measured.size(); ++i) {
        auto pos = static_cast<int32_t>(i);
        setKey(3, id, "Remote/Measurement/LabValues/LValues", pos, WireValue::ofDouble(m.measured[i].L));
        setKey(3, id, "Remote/Measurement/LabValues/AValues", pos, WireValue::ofDouble(m.measured[i].a));
        setKey(3, id, "Remote/Measurement/LabValues/BValues", pos, WireValue::ofDouble(m.measured[i].b));
        dE.push_back(deltaE76(m.reference[i], m.measured[i]));
    }
    // Differences by position: mean, maximum, paper (first patch), then the
    // following patches one by one (the mean again past the last patch).
    double mean = 0, max = 0;
    for (double d : dE) {
        mean += d;
        max = std::max(max, d);
    }
    mean = dE.empty() ? 0.0 : mean / static_cast<double>(dE.size());
    bool passed = true;
    for (int32_t i = 0; i < 15; ++i) {
        double measured = i == 0 ? mean : i == 1 ? max : (static_cast<size_t>(i - 2) < dE.size() ? dE[static_cast<size_t>(i - 2)] : mean);
        double preset = doubleKey(3, id, "Remote/Measurement/Values/Preset", i).value_or(-1.0);
        double approval = preset < 0 ? -1.0 : (measured <= preset ? 1.0 : 0.0);
        passed = passed && approval != 0.0;
        setKey(3, id, "Remote/Measurement/Values/Measured", i, WireValue::ofDouble(measured));
        setKey(3, id, "Remote/Measurement/Values/Approval", i, WireValue::ofDouble(approval));
    }
    endJob(job, passed ? 211 : 212);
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

bool ProofServer::Impl::deleteJob(int32_t id)
{
    if (!store.exists(3, id))
        return false;
    jobs.erase(id);
    std::error_code ec;
    std::string prefix = std::to_string(id) + "_";
    for (auto& dir : fs::directory_iterator(paths.output(), ec)) {
        for (auto& f : fs::directory_iterator(dir.path(), ec)) {
            std::string name = f.path().filename().string();
            if (name.rfind(prefix, 0) == 0 || name == std::to_string(id) + ".tsv")
                fs::remove(f.path(), ec);
        }
    }
    if (auto pattern = textKey(3, id, "Output/Preview/Filename")) {
        int pages = std::clamp(intKey(3, id, "Input/PageCount").value_or(1), 1, 16);
        for (int page = 1; page <= pages; ++page)
            fs::remove(paths.preview() / previewName(*pattern, page), ec);
    }
    store.remove(3, id);
    dirty = true;
    notifyOperation(3, id, COMPANEL_OP_DELETE);
    return true;
}

} // namespace proofsim
