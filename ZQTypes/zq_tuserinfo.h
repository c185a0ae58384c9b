// A user account: user name and domain (the host's name for a local account)
// and, once looked up, the account's full name and comment.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>

class ZQ_TUserInfo : public ZQ_TObject,
                     public virtual ZQ_IHashable,
                     public virtual ZQ_IHumanReadable,
                     public virtual ZQ_IPrintable
{
    ZQ_DECLARE_CLASS(ZQ_TUserInfo)
public:
    ZQ_TUserInfo() = default;
    ZQ_TUserInfo(const ZQ_TString& user, const ZQ_TString& domain);
    ZQ_TUserInfo(const ZQ_TUserInfo& other);
    ZQ_TUserInfo& operator=(const ZQ_TUserInfo& other) { return Assign(other); }

    // The user the process runs as, with the host's name as domain; empty
    // fields when the password database does not know the user.
    static ZQ_TUserInfo CurrentUser();
    // The name of this machine as user domains carry it.
    static ZQ_TString LocalDomain();

    virtual ZQ_TUserInfo& Assign(const ZQ_TUserInfo& other);
    // Completes the domain and fills full name and comment from the password
    // database; ZQ_ENoSuchUser / ZQ_ENoSuchDomain when that cannot be done.
    virtual ZQ_TUserInfo& LookUpDetails();
    virtual ZQ_TString& UserName() { return m_user; }
    virtual ZQ_TString& Domain() { return m_domain; }
    virtual ZQ_TString& FullName() { return m_fullName; }
    virtual ZQ_TString& Comment() { return m_comment; }
    const ZQ_TString& UserName() const { return m_user; }
    const ZQ_TString& Domain() const { return m_domain; }
    const ZQ_TString& FullName() const { return m_fullName; }
    const ZQ_TString& Comment() const { return m_comment; }
    // User names and domains compared without regard to case.
    virtual bool operator==(const ZQ_TUserInfo& other) const;
    virtual bool operator!=(const ZQ_TUserInfo& other) const { return !(*this == other); }

    // The text of the human-readable body: "user@domain", or the user alone.
    ZQ_TString ToText() const;
    // Splits at the first "@"; full name and comment become empty.
    static ZQ_TUserInfo FromText(const ZQ_TString& text);

    // Agrees with operator==: hashes the lower-case user name and domain, so
    // that accounts equal without regard to case find each other as keys.
    uint32_t Hash(uint32_t shift) const override;
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TUserInfo(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    std::ostream& Print(std::ostream& stream) const override;
    // One quoted text, "user@domain"; reading it back empties full name and
    // comment.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return false; }

private:
    ZQ_TString m_user;
    ZQ_TString m_domain;
    ZQ_TString m_fullName;
    ZQ_TString m_comment;
};
