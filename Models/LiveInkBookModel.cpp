// The live ink-book models over the ink-library service client.
#include "Models/LiveInkBookModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/ModelNotifications.h"
#include "Models/ModelTexts.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/LiveInkLinkShared/LiveInkLink.h"

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The progress of the running synchronisation. The client calls back on
// the synchronising thread; the lock keeps a reader from seeing a sink
// that another thread is just resetting.
std::mutex g_sinkLock;
Progress* g_sink = nullptr;

class SinkScope
{
public:
    explicit SinkScope(Progress* progress)
    {
        std::lock_guard<std::mutex> guard(g_sinkLock);
        g_sink = progress;
    }
    ~SinkScope()
    {
        std::lock_guard<std::mutex> guard(g_sinkLock);
        g_sink = nullptr;
    }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;
};

std::string synchronizingText(const std::string& name)
{
    return localizeReplace1("SYNCHRONIZING LIBRARY: %1", {"%1", name}, std::string());
}

int progressCallback(int percent, const char* library)
{
    std::lock_guard<std::mutex> guard(g_sinkLock);
    if (!g_sink)
        return 0;
    if (g_sink->isCancelled())
        return 1;
    g_sink->setValue(double(percent));
    if (library && *library)
        g_sink->setText(synchronizingText(library));
    return 0;
}

int syncStateOfStatus(int status)
{
    switch (status) {
    case 0: return LiveInkBookModel::UpToDate;
    case 1: return LiveInkBookModel::ChangedOnService;
    case 2: return LiveInkBookModel::Unavailable;
    case 3: return LiveInkBookModel::NotDownloaded;
    default:
        logErrorStream() << "Unrecognised PantoneLive sync status: " << status << '\n';
        return LiveInkBookModel::NotDownloaded;
    }
}

// The digits at [at, at + n) as a number; false when a part is missing or
// not all digits.
bool datePart(const std::string& text, std::size_t at, std::size_t n, std::uint32_t& out)
{
    if (at + n > text.size())
        return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        out = out * 10 + std::uint32_t(text[i] - '0');
    }
    return true;
}

InkBooksModel* inkBooksCollection()
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->inkBooks().get() : nullptr;
}

} // namespace

Keywords::ObjectKey liveInkBookKey(const std::string& name)
{
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"LiveInkBook"}, Keywords::ObjectKeyPath{name});
}

Keywords::DateTime parseLiveInkDate(const std::string& text)
{
    std::uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!datePart(text, 0, 4, year) || !datePart(text, 5, 2, month) || !datePart(text, 8, 2, day)
        || !datePart(text, 11, 2, hour) || !datePart(text, 14, 2, minute) || !datePart(text, 17, 2, second)) {
        logErrorStream() << "Could not parse date string: " << text << '\n';
        return Keywords::DateTime();
    }
    return Keywords::DateTime(year, month, day, hour * 3600 + minute * 60 + second);
}

LiveInkBookModel::LiveInkBookModel(const std::string& name, std::int32_t syncState)
    : ColorObjectModel(liveInkBookKey(name)), m_name(name), m_syncState(syncState)
{}

LiveInkBookModel::~LiveInkBookModel() = default;

bool LiveInkBookModel::isLiveInkBook() const { return true; }
bool LiveInkBookModel::doIsWriteProtected() const { return true; }
bool LiveInkBookModel::doIsDisabled() const { return m_syncState == Unavailable; }
std::string LiveInkBookModel::doName() const { return m_name; }
std::string LiveInkBookModel::doIconPath() const { return ":/SmallPantoneLiveIcon.png"; }
std::string LiveInkBookModel::doTypeName() const { return localizeKey("PANTONE LIVE INK BOOK"); }
bool LiveInkBookModel::isCatalogued() const { return false; }

void LiveInkBookModel::setServiceValues(const std::string* id, const std::string* released, const std::string* changed,
                                        const int* valueA, const int* valueB)
{
    if (id)
        m_libraryId = *id;
    if (released)
        m_releaseDate = *released;
    if (changed)
        m_changeDate = *changed;
    if (valueA)
        m_valueA = *valueA;
    if (valueB)
        m_valueB = *valueB;
}

std::string LiveInkBookModel::localName() const
{
    char buffer[256] = {};
    if (TIDB_GUINameToZQNameOfBook(colorLibrary(), m_name.c_str(), buffer, TCMS::LiveInkBook) == 0) {
        buffer[sizeof buffer - 1] = 0;
        return buffer;
    }
    logErrorStream() << "Could not get zq name of live ink book: " << m_name << '\n';
    return m_name;
}

InkBookModelPtr LiveInkBookModel::localInkBook() const
{
    if (m_syncState == NotDownloaded)
        return InkBookModelPtr();
    InkBooksModel* books = inkBooksCollection();
    InkBookModelPtr book = books ? books->findInkBook(localName()) : InkBookModelPtr();
    if (!book)
        logErrorStream() << "Could not find local ink book for Live ink book: " << m_name << '\n';
    return book;
}

Keywords::DateTime LiveInkBookModel::downloadedDate() const
{
    InkBookModelPtr book = localInkBook();
    return book ? book->creationDate() : Keywords::DateTime();
}

Keywords::DateTime LiveInkBookModel::localChangeDate() const
{
    InkBookModelPtr book = localInkBook();
    return book ? book->modificationDate() : Keywords::DateTime();
}

Keywords::DateTime LiveInkBookModel::releaseDate() const { return parseLiveInkDate(m_releaseDate); }
Keywords::DateTime LiveInkBookModel::changeDate() const { return parseLiveInkDate(m_changeDate); }

bool LiveInkBookModel::synchronize(Progress* progress)
{
    if (!liveInkBooksModel()->isConnected())
        return false;
    int result = 0;
    {
        SinkScope sink(progress);
        if (progress)
            progress->setText(synchronizingText(m_name));
        result = PantoneLive_SyncOneLibrary(m_name.c_str(), progressCallback);
    }
    if (result == 0) {
        m_syncState = UpToDate;
        return true;
    }
    logErrorStream() << "PantoneLive_SyncOneLibrary(" << m_name << ") failed with error code: " << result << '\n';
    return false;
}

void LiveInkBookModel::afterSynchronize()
{
    // Synchronisations run on a worker thread; the model tree and the views
    // listening to it live on the GUI thread.
    const auto self = boost::static_pointer_cast<LiveInkBookModel>(shared_from_this());
    postModelNotification([self] {
        if (InkBooksModel* books = inkBooksCollection())
            books->refreshInkBook(self->localName());
        self->notifyChanged();
        liveInkBooksModel()->changed();
    });
}

LiveInkBooksModel::LiveInkBooksModel() : ColorObjectGroupModel(std::string()) {}
LiveInkBooksModel::~LiveInkBooksModel() = default;

bool LiveInkBooksModel::isColorObject() const { return false; }
bool LiveInkBooksModel::doIsWriteProtected() const { return true; }
std::string LiveInkBooksModel::doIconPath() const { return ":/SmallPantoneLiveIcon.png"; }
std::string LiveInkBooksModel::doTypeName() const { return localizeKey("PANTONE LIVE INK BOOKS"); }
bool LiveInkBooksModel::isCatalogued() const { return false; }

void LiveInkBooksModel::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    unloadChildren();
    connectionChanged();
}

void LiveInkBooksModel::fillChildren(Progress*)
{
    if (!m_connected) {
        setChildren(ColorObjectModelList());
        changed();
        return;
    }
    std::vector<std::string> names;
    std::vector<int> statuses;
    if (const int r = PantoneLive_Get_SyncStatusOfLibraries(names, statuses)) {
        logErrorStream() << "PantoneLive_Get_SyncStatusOfLibraries() failed with error code: " << r << '\n';
        return;
    }
    auto old = childrenByKey();
    ColorObjectModelList list;
    std::map<std::string, LiveInkBookModelPtr> created;
    for (std::size_t i = 0; i < std::min(names.size(), statuses.size()); ++i) {
        const int state = syncStateOfStatus(statuses[i]);
        if (auto it = old.find(liveInkBookKey(names[i])); it != old.end()) {
            auto kept = boost::static_pointer_cast<LiveInkBookModel>(it->second);
            kept->setSyncState(state);
            list.push_back(kept);
        } else {
            LiveInkBookModelPtr made(new LiveInkBookModel(names[i], state));
            created[names[i]] = made;
            list.push_back(made);
        }
    }
    std::vector<std::string> ids, released, changedDates;
    std::vector<int> valuesA, valuesB;
    names.clear();
    if (const int r = PantoneLive_Get_LibraryNamesAndIDs(names, ids, released, changedDates, valuesA, valuesB)) {
        logErrorStream() << "PantoneLive_Get_LibraryNamesAndIDs() failed with error code: " << r << '\n';
    } else {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (auto it = created.find(names[i]); it != created.end())
                it->second->setServiceValues(
                    i < ids.size() ? &ids[i] : nullptr, i < released.size() ? &released[i] : nullptr,
                    i < changedDates.size() ? &changedDates[i] : nullptr, i < valuesA.size() ? &valuesA[i] : nullptr,
                    i < valuesB.size() ? &valuesB[i] : nullptr);
    }
    setChildren(list);
    changed();
}

bool LiveInkBooksModel::synchronizeAll(Progress* progress)
{
    if (!m_connected) {
        unloadChildren();
        return false;
    }
    int result = 0;
    {
        SinkScope sink(progress);
        if (progress)
            progress->setText(localizeKey("SYNCHRONIZING ALL LIBRARIES"));
        result = PantoneLive_SyncAllLibraries(progressCallback);
    }
    if (result == 0)
        return true;
    logErrorStream() << "PantoneLive_SyncAllLibraries() failed with error code: " << result << '\n';
    return false;
}

void LiveInkBooksModel::reload()
{
    fillChildren(nullptr);
    InkBooksModel* books = inkBooksCollection();
    if (!books)
        return;
    for (const auto& c : children())
        books->refreshInkBook(boost::static_pointer_cast<LiveInkBookModel>(c)->localName());
}

int LiveInkBooksModel::pendingLibraryCount()
{
    const int n = numChildren();
    int pending = 0;
    for (int i = 0; i < n; ++i)
        if (const int s = liveChild(i)->syncState();
            s == LiveInkBookModel::NotDownloaded || s == LiveInkBookModel::ChangedOnService)
            ++pending;
    return pending;
}

LiveInkBookModelPtr LiveInkBooksModel::liveChild(int index)
{
    if (index < 0 || index >= numChildren())
        return LiveInkBookModelPtr();
    return boost::static_pointer_cast<LiveInkBookModel>(child(index));
}

LiveInkBooksModelPtr liveInkBooksModel()
{
    // A function-local static: made once even when threads ask together.
    static const LiveInkBooksModelPtr model(new LiveInkBooksModel);
    return model;
}
