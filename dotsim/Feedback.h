// Renderer feedback: lines, progress and captions to the host's feedback
// context, the last-error text, and the message printers of the screening
// modules.
#pragma once

#include "dotsim/Export.h"

#include "ZQTypes/zq_format.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// The host's record of callbacks; the renderer keeps the pointer and never
// frees it.
struct FeedbackContext
{
    int32_t kind; // 1, 2 or 4; any other kind sends lines nowhere
    int (*progressFunction)(void* userData, int percent);
    void (*lineFunction)(void* userData, const char* line);
    void (*captionFunction)(void* userData, const char* caption);
    int (*messageFunction)(int code, int zero, const char* key, const char* format, ...) ZQ_PRINTF_FORMAT(4, 5);
    int (*moduleMessageFunction)(int level, int key, const char* module, const char* info, const char* text);
    void* userData;
};

// Message types of TESSALINFEEDBACK_Logging.
enum FeedbackType {
    FEEDBACK_INFO = 0,
    FEEDBACK_WARNING = 1,
    FEEDBACK_ERROR = 2,
    FEEDBACK_STATUS = 3,
    FEEDBACK_FEEDBACK = 4,
    FEEDBACK_NEWPAGE = 5
};

// The plug-in's C interface beside the entry points (EntryPoints.h).
extern "C" {
DOTSIM_EXPORT char* Get_Tessalin_Last_Error();
DOTSIM_EXPORT int TESSALINFEEDBACK_CancelClicked();
DOTSIM_EXPORT void TESSALINFEEDBACK_Init(void* feedback);
DOTSIM_EXPORT int TESSALINFEEDBACK_Logging(char* text, int type, int level);
DOTSIM_EXPORT int TESSALINFEEDBACK_Update_ProgressValue(int percent);
DOTSIM_EXPORT int TESSALINFEEDBACK_Set_ProgressCaption(char* caption);
DOTSIM_EXPORT void TESSALINFEEDBACK_Set_Error_Message(char* text);
DOTSIM_EXPORT int TESSALINFEEDBACK_Get_Error_Message(char* buffer, int capacity);
// Module initialisation, found by its plain name.
DOTSIM_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_DOTSIM__();
}

namespace dotsim {

// Size of the last-error text, terminator included.
constexpr int kLastErrorSize = 512;

// A screening module as the message printer sees it: its name comes first.
struct ModuleTag
{
    const char* name;
};

// A text as one string literal of the host's script language, quotes
// included: a double quote becomes an apostrophe, a backslash is doubled and
// control characters are escaped, so that no text can end the statement.
DOTSIM_EXPORT std::string scriptLiteral(const char* text);

// The debug level read by the last TESSALINFEEDBACK_Init.
int debugLevel();

// Formats and logs a line (at most 4,095 characters) of the given type at
// the given verbosity.
void logf(int type, int level, const char* format, ...) ZQ_PRINTF_FORMAT(3, 4);
void vlogf(int type, int level, const char* format, va_list args) ZQ_PRINTF_FORMAT(3, 0);
// Writes the last-error text the entry points hand out.
void setLastError(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);

// The feedback of a helper thread (lines, progress, captions, the last
// error), held back while it is bound to that thread and given out later,
// in its order, on the thread that waits for the helper: the host's
// callbacks are only ever called from the render's own thread.
class HeldFeedback
{
public:
    // Binds this to the calling thread (null unbinds).
    static void hold(HeldFeedback* held);
    // Gives out what was held, on the calling thread, and forgets it.
    void replay();
    bool empty() const { return entries_.empty(); }

    enum class Kind {
        Line,
        Progress,
        Caption,
        LastError
    };
    struct Entry
    {
        Kind kind;
        int type = 0;  // of a line
        int value = 0; // a line's level, a progress's per cent
        std::string text;
    };
    void add(Entry entry) { entries_.push_back(std::move(entry)); }

private:
    std::vector<Entry> entries_;
};

// The message printer of the screening modules.
int reportModuleMessage(int level, int key, const ModuleTag* module, const char* info, const char* format, ...)
    ZQ_PRINTF_FORMAT(5, 6);
// The information printer of the screening modules (level 39 is silent).
void printModuleInfo(int level, int ignored, const char* name, const char* format, ...) ZQ_PRINTF_FORMAT(4, 5);
void printExposeError(int code, const char* text);

// Maps a logical library name to a file path (true when it resolves).
struct ExtensionResolver
{
    bool (*resolve)(void* self, const char* logicalName, char* path, int capacity);
    void* self;
};
// Loads the extension libraries "qrnproofext%d" and "qrnproofext_qa%d" and
// ORs the results of their entries; a negative result ends the loading.
int loadRendererExtensions(int request, const ExtensionResolver* resolver);

// Lower-cases A..Z in place.
void toLowerCase(char* text);

} // namespace dotsim
