// The base of every task record: number, resume-format version, creation
// date and the folder it lives in, the nine operations each kind fills in,
// the kind folders, and reading and storing a record in a given folder.
#pragma once

#include "Keywords/DateTime.h"

#include <boost/core/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class ColorObjectModel;

class IncompleteWorkRecord : boost::noncopyable
{
public:
    enum Type {
        VisualRefineSpotColorsRecord = 0,
        AutomaticRefineSpotColorsRecord = 1,
        ManualRefineSpotColorsRecord = 2,
        MeasureSampleRefineSpotColorsRecord = 3,
        IncompleteProfileRecord = 4,
        InlineMeasurementSessionRecord = 5,
        RefineInksRecord = 6,
        OctavaneProfileSectionRecord = 7,
        OctavaneProfileRecord = 8,
        RefineSpotColorsRecords = 9,
        Unknown = 10,
    };

    IncompleteWorkRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate,
                         const std::string& folder);
    virtual ~IncompleteWorkRecord();

    virtual int type() const = 0;
    virtual bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const = 0;
    virtual std::string title() const = 0;
    virtual bool isResumable() const;
    // Records are written by their kind's save function; this always throws.
    virtual void writeToFile(const boost::shared_ptr<IncompleteWorkRecord>& self, const std::string& path) const;
    // After "record.xml" is in the pending folder, before it is committed.
    virtual void afterStore();
    virtual void afterLoad();
    virtual void deleteAdditionalFiles();

    int recordNumber() const { return m_recordNumber; }
    void setRecordNumber(int number) { m_recordNumber = number; }
    int versionNumber() const { return m_versionNumber; }
    void setVersionNumber(int version) { m_versionNumber = version; }
    Keywords::DateTime creationDate() const { return m_creationDate; }
    void setCreationDate(const Keywords::DateTime& date) { m_creationDate = date; }
    std::string folder() const { return m_folder; }
    std::string pendingFolder() const { return m_pendingFolder; }
    void setFolder(const std::string& folder);
    void beginStore(const std::string& folder);
    void endStore(bool committed);

private:
    int m_recordNumber;
    int m_versionNumber;
    Keywords::DateTime m_creationDate;
    std::string m_folder;
    Keywords::DateTime m_savedCreationDate;
    std::string m_pendingFolder;
};

using IncompleteWorkRecordPtr = boost::shared_ptr<IncompleteWorkRecord>;

std::string recordKindFolder(int type);
int recordKindFolderVersion(int type);

// A random version-4 UUID, 36 lower-case characters.
std::string newUniqueId();

// Reads "record.xml" of the folder through the read function, then binds
// the record to the folder and runs its after-load hook.
template <class T>
boost::shared_ptr<T> loadRecord(const std::string& folder,
                                const std::function<boost::shared_ptr<T>(const std::string&)>& read);
std::string recordFilePath(const std::string& folder);

template <class T>
boost::shared_ptr<T> loadRecord(const std::string& folder,
                                const std::function<boost::shared_ptr<T>(const std::string&)>& read)
{
    boost::shared_ptr<T> record = read(recordFilePath(folder));
    if (!record)
        throw std::runtime_error("Failed to load record: " + folder);
    record->setFolder(folder);
    record->afterLoad();
    return record;
}

template <class T>
void saveRecord(const boost::shared_ptr<T>& record, const std::string& folder,
                const std::function<void(const boost::shared_ptr<T>&, const std::string&)>& write)
{
    record->beginStore(folder);
    write(record, recordFilePath(folder));
    record->afterStore();
    record->endStore(true);
}

// Names that come from record files or imported packages and become file
// or folder names: empty, ".", "..", a separator or a NUL are refused, so
// nothing is read or written outside the record folder.
bool isSafeFileName(const std::string& name);
// std::runtime_error "Unsafe file name in record: <name>" when not safe.
void requireSafeFileName(const std::string& name);

// The start-up of a module above this folder that the task records wait for
// (the digital-presses module, whose wizards keep their tasks here). Such a module
// registers its own when it is part of the program, since this folder cannot
// name it; the module initialiser below runs them in the order they came and
// is done once all have succeeded (a failed one is tried again next time).
using IncompleteWorkPrerequisite = bool (*)();
void registerIncompleteWorkPrerequisite(IncompleteWorkPrerequisite prerequisite);

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__();
