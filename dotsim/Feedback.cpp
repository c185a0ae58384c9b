// Feedback channel of the renderer and the message services of its
// screening modules. All state is process-wide: one job at a time.
#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/FileSearch.h"
#include "Imported/fdx/FileTypes.h"
#include "Imported/intake/Intake.h"
#include "Imported/streambase/ImageProxy.h"
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/plugkit/Plugkit.h"
#include "ZQTypes/zq_moduleinit.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Feedback arrives from proof and notification threads while a script
// thread may set a new context.
std::atomic<FeedbackContext*> gContext{nullptr};
int gDebugLevel = 0;
char gErrorText[512] = "";
char gLastError[dotsim::kLastErrorSize] = "";
thread_local dotsim::HeldFeedback* tHeld = nullptr;

const char* tagOf(int type)
{
    static const char* kTags[] = {"INFO", "WAR ", "ERR ", "STAT", "FEEDBACK", "NEWPAGE"};
    return type >= 0 && type <= 5 ? kTags[type] : "INFO";
}

std::string kernelLine(const char* text, int type)
{
    std::string line = "TS_KERNEL_";
    line += tagOf(type);
    line += ' ';
    line += text ? text : "";
    return line;
}

bool fileExists(const char* name)
{
    FSEARCH* s = fsinit(name);
    if (!s)
        return false;
    bool found = fsearch(s) != nullptr;
    fsfree(s);
    return found;
}

} // namespace

char* Get_Tessalin_Last_Error() { return gLastError; }

int TESSALINFEEDBACK_CancelClicked() { return 0; }

void TESSALINFEEDBACK_Init(void* feedback)
{
    char value[80];
    gDebugLevel = lognam("ZQ_TESSALIN_DEBUG", value, sizeof value) > 0 ? std::atoi(value) : 0;
    gContext.store(static_cast<FeedbackContext*>(feedback));
}

int TESSALINFEEDBACK_Logging(char* text, int type, int level)
{
    if (level > gDebugLevel)
        return 0;
    const char* t = text ? text : "";
    if (tHeld) {
        tHeld->add({dotsim::HeldFeedback::Kind::Line, type, level, t});
        return 0;
    }
    FeedbackContext* context = gContext.load();
    if (!context) {
        if (type != FEEDBACK_NEWPAGE)
            std::printf("%s%s %s", "TS_KERNEL_", tagOf(type), t);
        return 0;
    }
    switch (context->kind) {
    case 1:
        if (!context->messageFunction)
            break;
        switch (type) {
        case FEEDBACK_INFO: context->messageFunction(0, 0, "PROOF", "%s\n", t); break;
        case FEEDBACK_WARNING: context->messageFunction(1, 0, "PROOF", "%s\n", t); break;
        case FEEDBACK_STATUS: context->messageFunction(21, 0, "PROOF", "%s\n", t); break;
        case FEEDBACK_ERROR: context->messageFunction(39, 0, "error", "%s\n", t); break;
        case FEEDBACK_FEEDBACK:
            if (fileExists(t))
                context->messageFunction(39, 0, "outname", "outname\x01%s", t);
            break;
        default: break;
        }
        break;
    case 2:
        if (type != FEEDBACK_NEWPAGE && context->lineFunction)
            context->lineFunction(context->userData, kernelLine(t, type).c_str());
        break;
    case 4: {
        std::string line = kernelLine(t, type);
        if (context->lineFunction)
            context->lineFunction(context->userData, line.c_str());
        std::string statement = "Appl:ProofFeedBack(" + dotsim::scriptLiteral(line.c_str()) + ")";
        plugkit_exec(statement.c_str(), 0);
        break;
    }
    default: break;
    }
    return 0;
}

int TESSALINFEEDBACK_Update_ProgressValue(int percent)
{
    if (tHeld) {
        tHeld->add({dotsim::HeldFeedback::Kind::Progress, 0, percent, {}});
        return 0;
    }
    FeedbackContext* context = gContext.load();
    if (!context)
        return 0;
    if (context->kind == 2 && context->progressFunction) {
        context->progressFunction(context->userData, percent);
    } else if (context->kind == 4) {
        char statement[64];
        std::snprintf(statement, sizeof statement, "Appl:UpdateProgress(%d)", percent);
        plugkit_exec(statement, 0);
    }
    return 0;
}

int TESSALINFEEDBACK_Set_ProgressCaption(char* caption)
{
    if (tHeld) {
        tHeld->add({dotsim::HeldFeedback::Kind::Caption, 0, 0, caption ? caption : ""});
        return 0;
    }
    FeedbackContext* context = gContext.load();
    if (context && context->kind == 2 && context->captionFunction)
        context->captionFunction(context->userData, caption ? caption : "");
    return 0;
}

void TESSALINFEEDBACK_Set_Error_Message(char* text)
{
    // A longer text is cut to the 511 characters the buffer holds.
    std::snprintf(gErrorText, sizeof gErrorText, "%s", text ? text : "");
}

int TESSALINFEEDBACK_Get_Error_Message(char* buffer, int capacity)
{
    size_t length = std::strlen(gErrorText);
    if (buffer && capacity > 0 && length < size_t(capacity)) {
        std::memcpy(buffer, gErrorText, length + 1);
        return 0;
    }
    std::printf("Error : not enough memory allocated for the error string\n");
    return -1;
}

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_DOTSIM__()
{
    static bool done = false;
    if (done)
        return true;
    // The base library first, then the input libraries in the order they
    // build on each other: streams, file types, image intake.
    using Init = bool (*)();
    static const Init kChain[] = {&__ZQ_INITIALIZATION_FUNCTION_zqtypes__, &__ZQ_INITIALIZATION_FUNCTION_streambase__,
                                  &__ZQ_INITIALIZATION_FUNCTION_fdx__, &__ZQ_INITIALIZATION_FUNCTION_intake__};
    for (Init init : kChain)
        if (!init())
            return false;
    done = true;
    return true;
}

namespace dotsim {

int debugLevel() { return gDebugLevel; }

std::string scriptLiteral(const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"': out += '\''; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
    return out;
}

void logf(int type, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vlogf(type, level, format, args);
    va_end(args);
}

void vlogf(int type, int level, const char* format, va_list args)
{
    char text[4096];
    std::vsnprintf(text, sizeof text, format, args);
    TESSALINFEEDBACK_Logging(text, type, level);
}

void setLastError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (tHeld) {
        char text[kLastErrorSize];
        std::vsnprintf(text, sizeof text, format, args);
        tHeld->add({HeldFeedback::Kind::LastError, 0, 0, text});
    } else {
        std::vsnprintf(gLastError, sizeof gLastError, format, args);
    }
    va_end(args);
}

void HeldFeedback::hold(HeldFeedback* held) { tHeld = held; }

void HeldFeedback::replay()
{
    std::vector<Entry> entries;
    entries.swap(entries_);
    for (Entry& e : entries)
        switch (e.kind) {
        case Kind::Line: TESSALINFEEDBACK_Logging(e.text.data(), e.type, e.value); break;
        case Kind::Progress: TESSALINFEEDBACK_Update_ProgressValue(e.value); break;
        case Kind::Caption: TESSALINFEEDBACK_Set_ProgressCaption(e.text.data()); break;
        case Kind::LastError: setLastError("%s", e.text.c_str()); break;
        }
}

int reportModuleMessage(int level, int key, const ModuleTag* module, const char* info, const char* format, ...)
{
    char text[4096];
    va_list args;
    text[0] = '\0';
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const char* name = module && module->name ? module->name : "(none)";
    FeedbackContext* context = gContext.load();
    if (context && context->kind == 1 && context->moduleMessageFunction)
        return context->moduleMessageFunction(level, key, name, info, text);
    std::printf("Qrn Error : key %d message %s pmod %s info %s\n", key, text, name, info ? info : "(none)");
    return 0;
}

void printModuleInfo(int level, int, const char* name, const char* format, ...)
{
    if (level == 39)
        return;
    static char text[4096];
    va_list args;
    text[0] = '\0';
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("Info: pmod %s  %s \n", name ? name : "(none)", text);
}

void printExposeError(int code, const char* text) { std::printf("Expose error %d %s \n", code, text ? text : ""); }

namespace {
// Runs the extensions whose logical names are prefix followed by 1, 2, ...;
// false when one returned a negative result (which is then in result).
bool runExtensions(const char* prefix, int request, const ExtensionResolver* resolver, int& result)
{
    for (int i = 1;; ++i) {
        char logical[64], path[4096];
        std::snprintf(logical, sizeof logical, "%s%d", prefix, i);
        if (!resolver->resolve(resolver->self, logical, path, sizeof path))
            return true;
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return true;
        using Entry = int (*)(int, const ExtensionResolver*);
        auto entry = reinterpret_cast<Entry>(dlsym(handle, "qrn_extension"));
        if (!entry)
            return true;
        int r = entry(request, resolver);
        if (r < 0) {
            result = r;
            return false;
        }
        result |= r;
    }
}
} // namespace

int loadRendererExtensions(int request, const ExtensionResolver* resolver)
{
    if (!resolver || !resolver->resolve)
        return 0;
    int result = 0;
    if (!runExtensions("qrnproofext", request, resolver, result))
        return result;
    runExtensions("qrnproofext_qa", request, resolver, result);
    return result;
}

void toLowerCase(char* text)
{
    for (char* p = text; p && *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = char(*p - 'A' + 'a');
}

} // namespace dotsim
