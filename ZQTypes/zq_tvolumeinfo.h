// The volume that holds a path or a local URL: its kind, whether a medium
// is present, total and free size, label, serial number and file-system
// name. A value: copyable, comparable, packable and human-readable.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>

class ZQ_TURL;

class ZQ_TVolumeInfo : public ZQ_TObject, public virtual ZQ_IPackable, public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TVolumeInfo)
public:
    enum Type : int32_t {
        Unknown = 0,
        Fixed = 1,
        Removable = 2,
        Network = 3
    };

    // Type Unknown, ejected, no sizes, empty strings.
    ZQ_TVolumeInfo();
    explicit ZQ_TVolumeInfo(const ZQ_TURL& url);
    explicit ZQ_TVolumeInfo(const ZQ_TString& path);
    ZQ_TVolumeInfo(const ZQ_TVolumeInfo& other);
    ~ZQ_TVolumeInfo() override;

    virtual ZQ_TVolumeInfo& operator=(const ZQ_TVolumeInfo& other);
    // Never raises: a path that cannot be examined gives an ejected volume
    // (Unknown when the path itself is missing; drive letters mean nothing here).
    virtual ZQ_TVolumeInfo& SetFromPath(const ZQ_TString& path);
    // A URL that is not local gives the default state.
    virtual ZQ_TVolumeInfo& SetFromURL(const ZQ_TURL& url);
    // The free size takes no part.
    virtual bool operator==(const ZQ_TVolumeInfo& other) const;
    virtual bool operator!=(const ZQ_TVolumeInfo& other) const { return !(*this == other); }
    virtual int32_t GetType() const { return m_type; }
    virtual int32_t IsEjected() const { return m_ejected; }
    virtual double GetTotalSize() const { return m_totalSize; }
    virtual double GetFreeSize() const { return m_freeSize; }
    virtual const ZQ_TString& GetName() const { return m_name; }
    virtual const ZQ_TString& GetSerialNumber() const { return m_serialNumber; }
    virtual const ZQ_TString& GetFileSystemName() const { return m_fileSystemName; }

    // The kind of a file-system type as mountinfo names it.
    static int32_t TypeOfFileSystem(const char* fileSystemType, bool removableDevice);

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TVolumeInfo(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return true; }

private:
    void Reset();

    int32_t m_type = Unknown;
    int32_t m_ejected = 1;
    double m_totalSize = 0;
    double m_freeSize = 0;
    ZQ_TString m_name;
    ZQ_TString m_serialNumber;
    ZQ_TString m_fileSystemName;
};
