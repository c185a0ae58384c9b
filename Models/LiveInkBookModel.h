// The libraries of the online ink-library service: the process-wide group
// of all of them with the connection flag, and one model per library with
// its state, dates and the local ink book it was downloaded into.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/InkModel.h"

#include "Keywords/DateTime.h"
#include "AppServices/Signals.h"

#include <atomic>
#include <cstdint>
#include <string>

class Progress;

class LiveInkBookModel : public ColorObjectModel
{
public:
    enum SyncState {
        NotDownloaded = 0,
        UpToDate = 1,
        ChangedOnService = 2,
        Unavailable = 3
    };

    LiveInkBookModel(const std::string& name, std::int32_t syncState);
    ~LiveInkBookModel() override;

    std::int32_t syncState() const { return m_syncState.load(); }
    void setSyncState(std::int32_t state) { m_syncState.store(state); }
    const std::string& libraryName() const { return m_name; }
    const std::string& libraryId() const { return m_libraryId; }
    std::int32_t valueA() const { return m_valueA; }
    std::int32_t valueB() const { return m_valueB; }
    void setServiceValues(const std::string* id, const std::string* released, const std::string* changed,
                          const int* valueA, const int* valueB);

    std::string localName() const;
    InkBookModelPtr localInkBook() const;
    Keywords::DateTime downloadedDate() const;
    Keywords::DateTime localChangeDate() const;
    Keywords::DateTime releaseDate() const;
    Keywords::DateTime changeDate() const;
    bool synchronize(Progress* progress);
    void afterSynchronize();

    bool isLiveInkBook() const override;

protected:
    bool doIsWriteProtected() const override;
    bool doIsDisabled() const override;
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;
    bool isCatalogued() const override;

private:
    std::string m_name;
    // Written by the synchronising worker, read by the views.
    std::atomic<std::int32_t> m_syncState;
    std::string m_libraryId;
    std::string m_releaseDate;
    std::string m_changeDate;
    std::int32_t m_valueA = 0;
    std::int32_t m_valueB = 0;
};
using LiveInkBookModelPtr = boost::shared_ptr<LiveInkBookModel>;

class LiveInkBooksModel : public ColorObjectGroupModel
{
public:
    boost::signals2::signal<void()> changed;
    boost::signals2::signal<void()> connectionChanged;
    // After every log-on and log-off of the ink-library service control;
    // the model does not emit it.
    boost::signals2::signal<void()> updateRequested;

    LiveInkBooksModel();
    ~LiveInkBooksModel() override;

    bool isConnected() const { return m_connected; }
    void setConnected(bool connected);
    bool synchronizeAll(Progress* progress);
    void reload();
    int pendingLibraryCount();
    LiveInkBookModelPtr liveChild(int index);

    bool isColorObject() const override;
    void fillChildren(Progress* progress) override;

protected:
    bool doIsWriteProtected() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;
    bool isCatalogued() const override;

private:
    bool m_connected = false;
};
using LiveInkBooksModelPtr = boost::shared_ptr<LiveInkBooksModel>;

LiveInkBooksModelPtr liveInkBooksModel();
Keywords::ObjectKey liveInkBookKey(const std::string& name);
// A date text "YYYY-MM-DD hh:mm:ss" read by its digit positions; a null
// date (and a log line) when a part is not a number.
Keywords::DateTime parseLiveInkDate(const std::string& text);
