// Layout and output settings of a workflow: plain keys of the workflow
// ticket, plus resolutions and margins that involve the workflow's printer.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/Lookups.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>
#include <cstring>
#include <utility>

using namespace vyn;

namespace {

// Reads and writes the layout and output settings of a workflow given by name. The work runs in a
// body passed to onWorkflow or onWorkflowPreset, which take the slot, resolve the ticket id into a
// Ctx and turn the body's bool into 1 or 0. Single keys go through getPlain and setPlain; settings
// that belong to the printer are reached from the workflow through workflowPrinterId and, for
// default resolutions and one of the names, printerInfoId. Keys are written one by one, so a
// setter that stops halfway leaves the earlier keys changed.
constexpr int32_t kWf = KRN_TICKET_WORKFLOW;

// Lives for one call only. d() dereferences the slot unchecked, which holds because the body runs
// only after the slot and the ticket id have been tested.
struct Ctx
{
    SlotUse slot;
    int wf = -1;
    CDllInterface& d() const { return *slot.dll; }
};

// Runs body(ctx) with the slot (light login) and the workflow's ticket id;
// preset runs once the slot is there, before the workflow is looked up.
template <class P, class F>
int onWorkflowPreset(const char* fn, const char* workflow, const char* server, P&& preset, F&& body)
{
    return guarded(fn, 0, [&] {
        Ctx c;
        c.slot = useSlot(server, 0, true);
        if (!c.slot)
            return 0;
        // Running this before the look-up lets an unknown workflow still leave cleared outputs,
        // while a missing slot leaves the caller's values as they were. VynConnect_getMediaMargins
        // depends on this order.
        preset();
        c.wf = workflowId(c.slot, workflow);
        if (c.wf < 0)
            return 0;
        return body(c) ? 1 : 0;
    });
}

template <class F>
int onWorkflow(const char* fn, const char* workflow, const char* server, F&& body)
{
    return onWorkflowPreset(
        fn, workflow, server, [] {}, std::forward<F>(body));
}

// These four turn the dll's 0 for success into true, so that reads and writes can be chained with
// && and stop at the first failure.
bool geti(const Ctx& c, const char* key, int32_t& v) { return c.d().GetIntParameter(kWf, c.wf, key, &v, 0) == 0; }
bool seti(const Ctx& c, const char* key, int32_t v) { return c.d().SetIntParameter(kWf, c.wf, key, v) == 0; }
bool getd(const Ctx& c, const char* key, double& v) { return c.d().GetDoubleParameter(kWf, c.wf, key, &v, 0) == 0; }
bool setd(const Ctx& c, const char* key, double v) { return c.d().SetDoubleParameter(kWf, c.wf, key, v) == 0; }

// Servers keep the RIP resolution as an integer or as a double; either is
// read (a double without its fraction).
bool ripResolution(const Ctx& c, int printer, const char* key, int32_t& out)
{
    const int32_t t = KRN_TICKET_PRINTER;
    // The integer is tried first; the double is read only when that fails.
    if (c.d().GetIntParameter(t, printer, key, &out, 0) == 0)
        return true;
    double d = 0;
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too. Inside the open range the cast below is defined: 720.9 becomes 720.
    if (c.d().GetDoubleParameter(t, printer, key, &d, 0) != 0 || !(d > -2147483648.0 && d < 2147483648.0))
        return false;
    out = static_cast<int32_t>(d);
    return true;
}

// A null out still reads the key, and the result then only tells whether it could be read. Exports
// that must refuse null test it before they call this. *out changes only on success.
int getPlain(const char* fn, const char* workflow, int* out, const char* key, const char* server)
{
    return onWorkflow(fn, workflow, server, [&](const Ctx& c) {
        int32_t v = 0;
        if (!geti(c, key, v))
            return false;
        if (out)
            *out = v;
        return true;
    });
}

// The value goes to the ticket without a range check, so any limits are up to the caller.
int setPlain(const char* fn, const char* workflow, int value, const char* key, const char* server)
{
    return onWorkflow(fn, workflow, server, [&](const Ctx& c) { return seti(c, key, value); });
}

// Copies a printer name read with capacity 512 when it fits `length`.
int prooferText(const char* fn, const char* workflow, char* out, int length, bool infoTicket, const char* server)
{
    // A length of 1 would hold nothing but the terminating zero.
    if (!out || length <= 1)
        return 0;
    return onWorkflow(fn, workflow, server, [&](const Ctx& c) {
        int printer = workflowPrinterId(c.slot, c.wf);
        // Both tickets keep a name under the same key; the flag decides whether the printer's info
        // ticket or the printer ticket itself is asked.
        int id = infoTicket ? printerInfoId(c.slot, printer) : printer;
        if (id < 0)
            return false;
        char name[512] = "";
        int32_t type = infoTicket ? KRN_TICKET_PRINTER_INFO : KRN_TICKET_PRINTER;
        if (c.d().GetStringParameter(type, id, "Output/Prn/Info/Manufacturer/PrnName", name, sizeof name, 0) != 0)
            return false;
        // A name that does not fit leaves out as it was, and the result is still 1: 40 characters
        // need a length of at least 41.
        if (std::strlen(name) < static_cast<size_t>(length))
            std::memcpy(out, name, std::strlen(name) + 1);
        return true;
    });
}

} // namespace

extern "C" {

int VynConnect_getNoise(const char* w, int* out, const char* s)
{
    return getPlain("VynConnect_getNoise", w, out, "Process/Noise", s);
}
int VynConnect_setNoise(const char* w, int v, const char* s)
{
    return setPlain("VynConnect_setNoise", w, v, "Process/Noise", s);
}
int VynConnect_getFirstPrintableDot(const char* w, int* out, const char* s)
{
    return getPlain("VynConnect_getFirstPrintableDot", w, out, "Process/FirstPrintableDot", s);
}
int VynConnect_setFirstPrintableDot(const char* w, int v, const char* s)
{
    return setPlain("VynConnect_setFirstPrintableDot", w, v, "Process/FirstPrintableDot", s);
}
int VynConnect_getMissingDots(const char* w, int* out, const char* s)
{
    return getPlain("VynConnect_getMissingDots", w, out, "Process/MissingDots", s);
}
int VynConnect_setMissingDots(const char* w, int v, const char* s)
{
    return setPlain("VynConnect_setMissingDots", w, v, "Process/MissingDots", s);
}
int VynConnect_getBidirectional(const char* w, int* out, const char* s)
{
    return getPlain("VynConnect_getBidirectional", w, out, "Output/Prn/Specific/PrintDirection", s);
}
int VynConnect_setBidirectional(const char* w, int v, const char* s)
{
    return setPlain("VynConnect_setBidirectional", w, v, "Output/Prn/Specific/PrintDirection", s);
}
int VynConnect_getSpeedFactor(const char* w, int* out, const char* s)
{
    return out ? getPlain("VynConnect_getSpeedFactor", w, out, "Workflow/Speedfactor", s) : 0;
}
int VynConnect_setSpeedFactor(const char* w, int v, const char* s)
{
    return setPlain("VynConnect_setSpeedFactor", w, v, "Workflow/Speedfactor", s);
}
int VynConnect_getNesting(const char* w, int* out, const char* s)
{
    return out ? getPlain("VynConnect_getNesting", w, out, "Workflow/AutomaticNesting", s) : 0;
}
int VynConnect_getReverse(const char* w, int* out, const char* s)
{
    return out ? getPlain("VynConnect_getReverse", w, out, "Edit/Invert", s) : 0;
}

int VynConnect_getRotationInt(const char* w, int* out, const char* s)
{
    if (!out)
        return 0;
    return guarded("VynConnect_getRotationInt", 0, [&] {
        // The slot is tried on its own first so that *out is zeroed only when there is one; an
        // unknown workflow or an unreadable key then gives result 0 with *out at 0. This temporary
        // slot is gone at the end of the condition, before getPlain takes its own.
        if (!useSlot(s, 0, false))
            return 0;
        *out = 0;
        // Hands out the raw mode, for example 16, where VynConnect_getRotation gives a text.
        return getPlain("VynConnect_getRotationInt", w, out, "Edit/RotationMode", s);
    });
}

int VynConnect_getAlignmentInt(const char* w, int* out, const char* s)
{
    if (!out)
        return 0;
    return guarded("VynConnect_getAlignmentInt", 0, [&] {
        // Same order as in VynConnect_getRotationInt: first the slot, then the zero, then the
        // read.
        if (!useSlot(s, 0, false))
            return 0;
        *out = 0;
        return getPlain("VynConnect_getAlignmentInt", w, out, "Edit/Alignment", s);
    });
}

// The stored count applies only while the copy count is activated: inactive with a count of 5
// reports 1. Both keys must be readable in either case.
int VynConnect_getNbrCopies(const char* w, int* copies, const char* s)
{
    return onWorkflow("VynConnect_getNbrCopies", w, s, [&](const Ctx& c) {
        int32_t active = 0, count = 0;
        if (!copies || !geti(c, "Output/ActivateCopyCount", active) || !geti(c, "Output/CopyCount", count))
            return false;
        *copies = active ? count : 1;
        return true;
    });
}

int VynConnect_setNbrCopies(const char* w, int copies, const char* s)
{
    return onWorkflow("VynConnect_setNbrCopies", w, s, [&](const Ctx& c) {
        // Without the activation VynConnect_getNbrCopies would report 1 whatever count is stored.
        return seti(c, "Output/ActivateCopyCount", 1) && seti(c, "Output/CopyCount", copies);
    });
}

int VynConnect_getOutputTypeAndColor(const char* w, int* separated, int* colour, const char* s)
{
    return onWorkflow("VynConnect_getOutputTypeAndColor", w, s, [&](const Ctx& c) {
        int32_t sep = 0, black = 0;
        if (!separated || !colour || !geti(c, "Workflow/PrintSeparations", sep)
            || !geti(c, "Workflow/SeparationsBlack", black))
            return false;
        // Separations with black give 1 and 0, separations without black give 1 and 1, and no
        // separations give 0 and 1 whatever the black key holds. Negative values match no branch
        // or only in part, and where none matches the outputs keep the caller's values although
        // the result is 1.
        if (sep > 0 && black > 0) {
            *separated = 1;
            *colour = 0;
        } else if (sep > 0 && black == 0) {
            *separated = 1;
            *colour = 1;
        } else if (sep == 0) {
            *separated = 0;
            *colour = 1;
        }
        return true;
    });
}

int VynConnect_getMirror(const char* w, int* first, int* second, const char* s)
{
    return onWorkflow("VynConnect_getMirror", w, s, [&](const Ctx& c) {
        int32_t v = 0;
        if (!first || !second || !geti(c, "Edit/Mirror", v))
            return false;
        // The key packs both flags as 2 * first + second, so 2 means first 1 and second 0. Other
        // numbers leave the outputs untouched and still return 1.
        if (v >= 0 && v <= 3) {
            *first = v / 2;
            *second = v % 2;
        }
        return true;
    });
}

int VynConnect_setMirror(const char* w, int first, int second, const char* s)
{
    return onWorkflow("VynConnect_setMirror", w, s, [&](const Ctx& c) {
        // One flag that is neither 0 nor 1 switches off both: (1, 1) stores 3, but (1, 2) stores
        // 0.
        bool flags = (first == 0 || first == 1) && (second == 0 || second == 1);
        return seti(c, "Edit/Mirror", flags ? 2 * first + second : 0);
    });
}

int VynConnect_getRotation(const char* w, char* out, const char* s)
{
    return onWorkflow("VynConnect_getRotation", w, s, [&](const Ctx& c) {
        int32_t v = 0;
        if (!out || !geti(c, "Edit/RotationMode", v))
            return false;
        // Modes outside this list read as "0". There is no length parameter, so out must have room
        // for the longest text, 25 characters and the terminating zero.
        const char* text = v == 1    ? "90"
                           : v == 2  ? "180"
                           : v == 3  ? "270"
                           : v == 16 ? "minimal media consumption"
                                     : "0";
        std::strcpy(out, text);
        return true;
    });
}

// Outputs are hundredths: a factor of 100 percent is 10000 and a width of 21.5 is 2150. With
// *sizeFree at 1 the two numbers are scale factors, with 0 they are sizes, where 0 marks the side
// that is not given.
int VynConnect_getScaling(const char* w, double* vertical, double* horizontal, int* sizeFree, int* fit, const char* s)
{
    return onWorkflow("VynConnect_getScaling", w, s, [&](const Ctx& c) {
        if (!vertical || !horizontal || !sizeFree || !fit)
            return false;
        *vertical = 10000;
        *horizontal = 10000;
        *sizeFree = 1;
        *fit = 0;
        int32_t mode = 0;
        double fx = 0, fy = 0, width = 0, height = 0;
        // All five keys must be readable, even those the mode does not use. On failure the outputs
        // hold the defaults set above, not the caller's values.
        if (!geti(c, "Edit/ScaleMode", mode) || !getd(c, "Edit/ScaleFactorX", fx) || !getd(c, "Edit/ScaleFactorY", fy)
            || !getd(c, "Edit/ScaleWidth", width) || !getd(c, "Edit/ScaleHeight", height))
            return false;
        switch (mode) {
        // Only the fit flag changes here; both factors stay at 10000.
        case 1: *fit = 1; break;
        // Modes 2 and 3 fix one side and report the other as 0, while mode 5 fixes both.
        case 2:
            *vertical = 0;
            *horizontal = width * 100;
            *sizeFree = 0;
            break;
        case 3:
            *vertical = height * 100;
            *horizontal = 0;
            *sizeFree = 0;
            break;
        case 4:
            *vertical = fy * 100;
            *horizontal = fx * 100;
            *sizeFree = 1;
            break;
        case 5:
            *vertical = height * 100;
            *horizontal = width * 100;
            *sizeFree = 0;
            break;
        // Mode 0, which VynConnect_resetQvxOptions writes, and unknown modes keep the defaults of
        // 10000.
        default: break;
        }
        return true;
    });
}

// Restores what the getters report as neutral: one copy, colour without separations, no mirroring,
// rotation 0 and a scaling of 10000. The chain ends at the first key that cannot be written, and
// the keys before it stay reset.
int VynConnect_resetQvxOptions(const char* w, const char* s)
{
    return onWorkflow("VynConnect_resetQvxOptions", w, s, [&](const Ctx& c) {
        return seti(c, "Output/ActivateCopyCount", 1) && seti(c, "Output/CopyCount", 1)
               && seti(c, "Workflow/PrintSeparations", 0) && seti(c, "Workflow/SeparationsBlack", 0)
               && seti(c, "Edit/Invert", 0) && seti(c, "Edit/Mirror", 0) && seti(c, "Edit/RotationMode", 0)
               && seti(c, "Edit/ScaleMode", 0) && setd(c, "Edit/ScaleFactorX", 100.0)
               && setd(c, "Edit/ScaleFactorY", 100.0) && setd(c, "Edit/ScaleWidth", 0.0)
               && setd(c, "Edit/ScaleHeight", 0.0);
    });
}

int VynConnect_getDefaultResolution(const char* w, double* x, double* y, const char* s)
{
    return onWorkflow("VynConnect_getDefaultResolution", w, s, [&](const Ctx& c) {
        int info = printerInfoId(c.slot, workflowPrinterId(c.slot, c.wf));
        if (!x || !y || info < 0)
            return false;
        const int32_t t = KRN_TICKET_PRINTER_INFO;
        // Reads straight into the caller's variables, so *x may already be changed when reading
        // the second value fails.
        return c.d().GetDoubleParameter(t, info, "Output/Prn/Info/Resolution/Default_X", x, 0) == 0
               && c.d().GetDoubleParameter(t, info, "Output/Prn/Info/Resolution/Default_Y", y, 0) == 0;
    });
}

// Writes to the info ticket of the workflow's printer and not to the workflow, so other workflows
// that lead to the same info ticket see the new default as well.
int VynConnect_setResolution(const char* w, double x, double y, const char* s)
{
    return onWorkflow("VynConnect_setResolution", w, s, [&](const Ctx& c) {
        int info = printerInfoId(c.slot, workflowPrinterId(c.slot, c.wf));
        if (info < 0)
            return false;
        const int32_t t = KRN_TICKET_PRINTER_INFO;
        return c.d().SetDoubleParameter(t, info, "Output/Prn/Info/Resolution/Default_X", x) == 0
               && c.d().SetDoubleParameter(t, info, "Output/Prn/Info/Resolution/Default_Y", y) == 0;
    });
}

// Gives the printer's RIP resolution reduced by the workflow's speed factor, which is a different
// pair of keys from the defaults that VynConnect_getDefaultResolution reads.
int VynConnect_getResolution(const char* w, double* x, double* y, const char* s)
{
    return onWorkflow("VynConnect_getResolution", w, s, [&](const Ctx& c) {
        if (!x || !y)
            return false;
        int32_t speed = 0;
        // A missing speed factor is no error and counts as full resolution.
        if (!geti(c, "Workflow/Speedfactor", speed))
            speed = 0;
        int printer = workflowPrinterId(c.slot, c.wf);
        if (printer < 0)
            return false;
        int32_t rx = 0, ry = 0;
        if (!ripResolution(c, printer, "Output/Input/RipResolutionX", rx)
            || !ripResolution(c, printer, "Output/Input/RipResolutionY", ry))
            return false;
        // Speed 1 halves, speed 2 quarters and any other value keeps the resolution. The division
        // is in whole numbers: 1440 at speed 2 gives 360, and 725 at speed 1 gives 362.
        int divisor = speed == 1 ? 2 : speed == 2 ? 4 : 1;
        *x = static_cast<double>(rx / divisor);
        *y = static_cast<double>(ry / divisor);
        return true;
    });
}

int VynConnect_getVynOption_PRNResolution(const char* w, char* out, const char* s)
{
    if (!out)
        return 0;
    // Emptied first, so a failed read leaves an empty text. out must have 64 bytes, the size given
    // to snprintf below.
    out[0] = '\0';
    double x = 0, y = 0;
    if (!VynConnect_getResolution(w, &x, &y, s))
        return 0;
    std::snprintf(out, 64, "%d x %d", static_cast<int>(x), static_cast<int>(y));
    return 1;
}

int VynConnect_setVynOption_PRNResolution(const char* w, const char* text, const char* s)
{
    if (!text)
        return 0;
    int x = 0, y = 0;
    char sep[2] = "";
    // %1s skips blanks and takes a single character, so "720x1440" and "720 x 1440" both give 720
    // and 1440. sep has just the two bytes this needs, the character and its terminating zero.
    std::sscanf(text, "%d %1s %d", &x, sep, &y);
    return VynConnect_setResolution(w, x, y, s);
}

int VynConnect_getMediaMargins(const char* w, double* horizontal, double* vertical, double* left, double* top,
                               double* right, double* bottom, const char* s)
{
    double* outs[] = {horizontal, vertical, left, top, right, bottom};
    // Runs before the body has checked the pointers, so it must cope with null ones itself.
    const auto clear = [&] {
        for (double* o : outs)
            if (o)
                *o = 0;
    };
    return onWorkflowPreset("VynConnect_getMediaMargins", w, s, clear, [&](const Ctx& c) {
        for (double* o : outs)
            if (!o)
                return false;
        int printer = workflowPrinterId(c.slot, c.wf);
        if (printer < 0)
            return false;
        const int32_t t = KRN_TICKET_PRINTER;
        // The four printer margins are required and are read straight into the outputs, so a
        // failure at a later one leaves the earlier ones filled.
        if (c.d().GetDoubleParameter(t, printer, "Output/Prn/Media/Margin/Left", left, 0) != 0
            || c.d().GetDoubleParameter(t, printer, "Output/Prn/Media/Margin/Top", top, 0) != 0
            || c.d().GetDoubleParameter(t, printer, "Output/Prn/Media/Margin/Right", right, 0) != 0
            || c.d().GetDoubleParameter(t, printer, "Output/Prn/Media/Margin/Bottom", bottom, 0) != 0)
            return false;
        int32_t mode = 0;
        // The workflow's own margins are optional: without a readable mode, horizontal and
        // vertical stay at 0.
        if (!geti(c, "Edit/AdditionalMargins", mode))
            mode = 0;
        double m = 0;
        // Mode 16 stands for horizontal, 32 for vertical and 48 for both. The ticket holds half
        // the total, as VynConnect_setMediaMargins stores it, so 5 is reported as 10.
        if (getd(c, "Edit/HorizontalMargin", m) && (mode == 48 || mode == 16))
            *horizontal = 2 * m;
        if (getd(c, "Edit/VerticalMargin", m) && (mode == 48 || mode == 32))
            *vertical = 2 * m;
        return true;
    });
}

int VynConnect_setMediaMargins(const char* w, double horizontal, double vertical, int alignment, const char* s)
{
    return onWorkflow("VynConnect_setMediaMargins", w, s, [&](const Ctx& c) {
        // The only write whose failure is reported; the results of the margin writes below do not
        // change the return value.
        if (!seti(c, "Edit/Alignment", alignment))
            return false;
        // Switching the mode off is enough, since VynConnect_getMediaMargins ignores the stored
        // margins while it is 0.
        if (horizontal == 0 && vertical == 0) {
            seti(c, "Edit/AdditionalMargins", 0);
            return true;
        }
        // An alignment out of range has been stored by now, but margins and mode keep their former
        // values.
        if (alignment < 0 || alignment > 8)
            return true;
        double h = horizontal, v = vertical;
        int mode = 0;
        // The alignment decides which directions are split over two sides. For 2, a vertical
        // margin of 10 is stored as 5 with mode 32 and reads back as 10; the horizontal one is
        // stored whole but reads back as 0, because the mode leaves it out.
        switch (alignment) {
        case 0:
        case 1:
        case 6:
        case 8:
            h /= 2;
            v /= 2;
            mode = 48;
            break;
        case 2:
        case 7:
            v /= 2;
            mode = 32;
            break;
        case 3: mode = 0; break;
        default:
            h /= 2;
            mode = 16;
            break; // 4, 5
        }
        setd(c, "Edit/HorizontalMargin", h);
        setd(c, "Edit/VerticalMargin", v);
        // Written last, so the margins have been sent before the mode that makes them count.
        seti(c, "Edit/AdditionalMargins", mode);
        return true;
    });
}

int VynConnect_getProoferName(const char* w, char* out, int length, const char* s)
{
    return prooferText("VynConnect_getProoferName", w, out, length, true, s);
}

// Differs from VynConnect_getProoferName only in the ticket asked: this one reads the printer
// ticket, the other the printer's info ticket.
int VynConnect_getOutputDeviceName(const char* w, char* out, int length, const char* s)
{
    return prooferText("VynConnect_getOutputDeviceName", w, out, length, false, s);
}

int VynConnect_setProoferProfile(const char* w, const char* profile, const char* s)
{
    // An empty profile is refused, so this call cannot be used to clear the setting.
    if (!profile || !*profile)
        return 0;
    return onWorkflow("VynConnect_setProoferProfile", w, s, [&](const Ctx& c) {
        int printer = workflowPrinterId(c.slot, c.wf);
        // The profile is a key of the printer ticket, so it applies to every workflow linked with
        // that printer.
        return printer >= 0 && c.d().SetStringParameter(KRN_TICKET_PRINTER, printer, "CMM/PaperProfile", profile) == 0;
    });
}

int VynConnect_getProoferProfile(const char* w, char* out, int length, const char* s)
{
    if (!out)
        return 0;
    out[0] = '\0';
    return onWorkflow("VynConnect_getProoferProfile", w, s, [&](const Ctx&) {
        if (length > 5)
            std::strcpy(out, "None");
        return true;
    });
}

int VynConnect_setProoferName(const char*, const char*, const char*) { return 1; }

int VynConnect_getAntiAlias(const char*, int* out, const char*)
{
    if (out)
        *out = 0;
    return 1;
}

int VynConnect_getAntiAliasDegree(const char*, int* out, const char*)
{
    if (out)
        *out = 1;
    return 1;
}

int VynConnect_setAntiAlias(const char*, int, const char*) { return 1; }

} // extern "C"
