// A file or network location: scheme, optional user and password, host,
// optional port, a decoded path and an encoded parameter text. "file" URLs
// name files independently of the machine that reads them.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_iscanable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <cstdio>
#include <iosfwd>

class ZQ_TDict;

class ZQ_TURL : public ZQ_TObject,
                public virtual ZQ_IHashable,
                public virtual ZQ_IPrintable,
                public virtual ZQ_IScanable,
                public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TURL)
public:
    ZQ_TURL();
    explicit ZQ_TURL(const ZQ_TString& text);
    ZQ_TURL(const ZQ_TURL& other);
    // The base with the relative text applied segment by segment.
    ZQ_TURL(const ZQ_TURL& base, const ZQ_TString& relative);
    ZQ_TURL(const ZQ_TString& scheme, const ZQ_TString& host, const ZQ_TString& path, const ZQ_TString& parameters,
            unsigned port = 0, const ZQ_TString& user = ZQ_TString(), const ZQ_TString& password = ZQ_TString());
    ~ZQ_TURL() override;

    // The "file" URL of a local file name (zq_turl_local.cpp).
    static ZQ_TURL LocalToURL(const ZQ_TString& fileName);

    // Percent-encoding: bytes outside the set become %XX (upper-case digits).
    static ZQ_TString EncodeURLText(const ZQ_TString& text, bool pathSet);
    // "%XX" is a byte, "+" a space; anything but the path set and "?" raises.
    static ZQ_TString DecodeURLText(const ZQ_TString& text);
    // No empty or "." segments, ".." resolved; climbing above the top raises.
    static ZQ_TString NormaliseURLPath(const ZQ_TString& path);

    virtual ZQ_TURL& operator=(const ZQ_TURL& other);
    virtual ZQ_TURL& SetText(const ZQ_TString& text);
    virtual ZQ_TURL& AddVolumeParameters();
    virtual ZQ_TString GetText() const;
    virtual const ZQ_TString& GetScheme() const { return m_scheme; }
    virtual const ZQ_TString& GetUser() const { return m_user; }
    virtual const ZQ_TString& GetPassword() const { return m_password; }
    virtual const ZQ_TString& GetHost() const { return m_host; }
    virtual unsigned GetPort() const { return m_port; }
    virtual const ZQ_TString& GetPath() const { return m_path; }
    virtual const ZQ_TString& GetParameterText() const { return m_parameters; }
    virtual ZQ_TDict GetParameters() const;
    virtual ZQ_TString GetParameter(const ZQ_TString& name) const;
    virtual bool FindParameter(const ZQ_TString& name, ZQ_TString& value) const;
    virtual ZQ_TURL& SetScheme(const ZQ_TString& scheme);
    virtual ZQ_TURL& SetUser(const ZQ_TString& user);
    virtual ZQ_TURL& SetPassword(const ZQ_TString& password);
    virtual ZQ_TURL& SetHost(const ZQ_TString& host);
    virtual ZQ_TURL& SetPort(unsigned port);
    virtual ZQ_TURL& SetPath(const ZQ_TString& path);
    virtual ZQ_TURL& SetParameterText(const ZQ_TString& text);
    virtual ZQ_TURL& SetParameters(const ZQ_TDict& parameters);
    virtual ZQ_TURL& SetParameter(const ZQ_TString& name, const ZQ_TString& value);
    virtual ZQ_TURL GetParent() const;
    virtual ZQ_TURL GetChild(const ZQ_TString& name) const;
    virtual ZQ_TString GetRelativePath(const ZQ_TURL& target) const;
    virtual bool Contains(const ZQ_TURL& other) const;
    virtual bool IsWithin(const ZQ_TURL& other) const { return other.Contains(*this); }
    virtual ZQ_TString GetDirectory() const;
    virtual ZQ_TString GetFileName() const;
    virtual ZQ_TString GetName() const;
    virtual ZQ_TString GetExtension() const;
    virtual ZQ_TURL& SetDirectory(const ZQ_TString& directory);
    virtual ZQ_TURL& SetFileName(const ZQ_TString& fileName);
    virtual ZQ_TURL& SetName(const ZQ_TString& name);
    virtual ZQ_TURL& SetExtension(const ZQ_TString& extension);
    // The local file name of a "file" URL (zq_turl_local.cpp).
    virtual ZQ_TString GetLocalFileName() const;
    virtual ZQ_TURL ParentURL() const { return GetParent(); }
    virtual ZQ_TURL ChildURL(const ZQ_TString& name) const { return GetChild(name); }
    virtual bool operator==(const ZQ_TURL& other) const;
    virtual bool operator!=(const ZQ_TURL& other) const { return !(*this == other); }
    virtual void ReadFrom(std::istream& stream, const ZQ_TString& delimiters);
    virtual bool ReadFrom(std::FILE* file, const ZQ_TString& delimiters);
    using ZQ_IHumanReadable::ReadFrom;

    // Every field, the password included: peers need it.
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TURL(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    uint32_t Hash(uint32_t shift) const override;
    // The text form without the password.
    std::ostream& Print(std::ostream& stream) const override;
    std::istream& Scan(std::istream& stream) override;
    // The text form without the password, quoted.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return false; }

private:
    ZQ_TString TextForm(bool withPassword) const;

    ZQ_TString m_scheme;
    ZQ_TString m_user;
    ZQ_TString m_password;
    ZQ_TString m_host;
    uint32_t m_port = 0;
    ZQ_TString m_path;
    ZQ_TString m_parameters;
};
