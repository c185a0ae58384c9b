// A handle on an operating-system process: started from a command line or a
// program and arguments (never through a shell), attached by id, or the
// calling process itself.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <string>
#include <vector>

class ZQ_TList;

class ZQ_TProcess : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TProcess)
public:
    // Unbound.
    ZQ_TProcess();
    // Start(commandLine).
    explicit ZQ_TProcess(const char* commandLine);
    // The program with the arguments (each a tagged value holding a
    // ZQ_TString); a null list gives the program alone.
    ZQ_TProcess(const ZQ_TString& program, const ZQ_TList* arguments);
    ZQ_TProcess(const ZQ_TProcess&) = delete;
    ZQ_TProcess& operator=(const ZQ_TProcess&) = delete;
    // The process itself goes on running.
    ~ZQ_TProcess() override;

    // Splits the command line as the other platform's C run time does and
    // starts its first word as the program, searched on PATH.
    virtual ZQ_TProcess& Start(const char* commandLine);
    virtual ZQ_TProcess& Wait();
    // Ends the process at once; its exit code then reads as 1. On the
    // calling process it ends the calling process.
    virtual ZQ_TProcess& Kill();
    virtual bool IsRunning();
    // 0 while running; a process ended by a signal other than our Kill gives
    // 128 plus the signal number.
    virtual int32_t GetExitCode();
    // The id as an unsigned 32-bit tagged value.
    virtual ZQ_TAny GetProcessId();

    bool IsBound() const { return m_record != nullptr; }

    // Another process by id; an id that names no process gives an object
    // that reports it as not running.
    static ZQ_TProcess* Attach(const ZQ_TAny& processId);
    // The calling process; owned by the library.
    static ZQ_TProcess* CurrentProcess();
    // The file name without folders and without ".exe", ".com" or ".bat".
    static ZQ_TString ProgramName(const ZQ_TString& path);

    // The command line for a program and arguments: each argument quoted
    // when it holds a blank or is empty, with its quotes and the backslashes
    // before them escaped, so that splitting gives it back unchanged.
    static ZQ_TString BuildCommandLine(const ZQ_TString& program, const ZQ_TList* arguments);
    // The other platform's splitting rules: blanks separate, quotes group,
    // 2n backslashes before a quote give n, 2n+1 give n and a literal quote.
    static std::vector<std::string> SplitCommandLine(const char* commandLine);

    struct Record;

private:
    void Launch(const std::vector<std::string>& arguments, const char* commandLine);
    void RequireBound(int line) const;

    Record* m_record = nullptr;
};
