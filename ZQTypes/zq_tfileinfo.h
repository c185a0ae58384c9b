// One file or directory: kind, location, owner, size, times and attributes,
// as a value (copyable, comparable, packable, human-readable); and the
// directory services of the library: listing, removal and path helpers.
// Sizes are 64-bit inside (kept in a double, exact up to 2^53 bytes).
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_ttime.h"
#include "ZQTypes/zq_turl.h"
#include "ZQTypes/zq_tuserinfo.h"

#include <cstdint>

class ZQ_TList;

class ZQ_TFileInfo : public ZQ_TObject, public virtual ZQ_IPackable, public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TFileInfo)
public:
    ZQ_TFileInfo();
    ZQ_TFileInfo(const ZQ_TURL& url, bool skipOwner);
    ZQ_TFileInfo(const ZQ_TString& path, bool skipOwner);
    ZQ_TFileInfo(const ZQ_TString& directory, const ZQ_TString& name, bool skipOwner);
    ZQ_TFileInfo(const ZQ_TFileInfo& other);
    ~ZQ_TFileInfo() override;

    virtual ZQ_TFileInfo& operator=(const ZQ_TFileInfo& other);
    virtual ZQ_TFileInfo& operator=(const ZQ_TString& path);
    virtual ZQ_TFileInfo& operator=(const ZQ_TURL& url);
    // A local name, or a "file" URL as text. The status follows symbolic
    // links; the attributes text is left as it was. Failure raises
    // ZQ_ECouldNotGetFileInfo (the URL has changed already).
    virtual ZQ_TFileInfo& SetFromPath(const ZQ_TString& path, bool skipOwner);
    // The entry itself (a symbolic link is not followed), with its
    // attributes; failure raises ZQ_ECouldNotGetFileInfo.
    virtual ZQ_TFileInfo& SetFromURL(const ZQ_TURL& url, bool skipOwner);
    virtual bool operator==(const ZQ_TFileInfo& other) const;
    virtual bool operator!=(const ZQ_TFileInfo& other) const { return !(*this == other); }
    // A number that changes with the size and the modification time.
    virtual uint32_t GetChangeStamp() const;
    virtual int32_t IsFile() const { return m_isFile; }
    virtual const ZQ_TURL& GetURL() const { return m_url; }
    virtual ZQ_TString GetLocalFileName() const { return m_url.GetLocalFileName(); }
    virtual const ZQ_TUserInfo& GetOwner() const { return m_owner; }
    virtual double GetSize() const { return m_size; }
    virtual const ZQ_TTime& GetAccessTime() const { return m_accessTime; }
    virtual const ZQ_TTime& GetModificationTime() const { return m_modificationTime; }
    virtual const ZQ_TTime& GetCreationTime() const { return m_creationTime; }
    virtual const ZQ_TString& GetAttributes() const { return m_attributes; }
    // Names of the directory's entries ("." and ".." left out) appended as
    // strings; a file or an unreadable directory raises ZQ_ENotADirectory.
    virtual ZQ_TList& ListNames(ZQ_TList& out) const;
    virtual ZQ_TList ListNames() const;
    // The entries' information appended, each as a ZQ_TFileInfo.
    virtual ZQ_TList& ListInfos(ZQ_TList& out, bool skipOwner) const;
    virtual ZQ_TList ListInfos(bool skipOwner) const;
    virtual ZQ_TFileInfo& SetIsFile(int32_t isFile);
    virtual ZQ_TFileInfo& SetURL(const ZQ_TURL& url);
    virtual ZQ_TFileInfo& SetOwner(const ZQ_TUserInfo& owner);
    virtual ZQ_TFileInfo& SetSize(double size);
    virtual ZQ_TFileInfo& SetAccessTime(const ZQ_TTime& time);
    virtual ZQ_TFileInfo& SetModificationTime(const ZQ_TTime& time);
    virtual ZQ_TFileInfo& SetCreationTime(const ZQ_TTime& time);
    virtual ZQ_TFileInfo& SetAttributes(const ZQ_TString& attributes);
    // Removes what the local name holds now, whatever the fields say: a file
    // or a symbolic link is unlinked (never followed); a directory is removed,
    // when recursive first with everything below it. True when everything
    // was removed.
    virtual bool Remove(bool recursive);

    static bool Exists(const ZQ_TURL& url);
    static bool Exists(const ZQ_TString& path);
    static bool MakeDirectory(const ZQ_TURL& url);
    static bool MakeDirectory(const ZQ_TString& path);
    // Absolute and lexically normalised (no links followed); empty past 4096 characters.
    static ZQ_TString GetFullPath(const ZQ_TString& path);
    static ZQ_TURL GetAbsoluteURL(const ZQ_TURL& url);
    // Whether ZQ_USE_UTC_TIMESTAMPS was set when the class was initialised.
    static bool UsesUTCTimestamps();

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TFileInfo(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return true; }

private:
    int32_t m_isFile = 0;
    ZQ_TURL m_url;
    ZQ_TUserInfo m_owner;
    double m_size = 0;
    ZQ_TTime m_accessTime{int64_t(0)};
    ZQ_TTime m_modificationTime{int64_t(0)};
    ZQ_TTime m_creationTime{int64_t(0)};
    ZQ_TString m_attributes;
};
