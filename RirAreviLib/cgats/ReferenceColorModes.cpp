// Colour modes of a reference file from its data-format field names.

#include "RirAreviLib/cgats/ReferenceColorModes.h"

#include "RirAreviLib/cgats/IT8Data.h"

#include <initializer_list>
#include <string>

namespace {

// A single missing name fails the whole group; the cells themselves are not looked at.
bool hasAll(const IT8Data& record, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (record.fieldColumn.find(name) == record.fieldColumn.end())
            return false;
    }
    return true;
}

// Needs the complete group: for n = 3 that is 3CLR_1, 3CLR_2 and 3CLR_3.
bool hasNumberedGroup(const IT8Data& record, int n)
{
    for (int i = 1; i <= n; ++i) {
        const std::string name = std::to_string(n) + "CLR_" + std::to_string(i);
        if (record.fieldColumn.find(name) == record.fieldColumn.end())
            return false;
    }
    return true;
}

} // namespace

void findReferenceColorModes(const IT8Data& record, bool* cmyk, bool* cmykog, bool* cmykrgb, bool* lab, bool* rgb,
                             bool* cmyko, bool* cmykob, bool* cmykov, bool* spot1, bool* spot2, bool* spot3,
                             bool* spot4, bool* spot5, bool* spot6, bool* spot7, bool* spot8)
{
    bool* spots[6] = {spot1, spot2, spot3, spot4, spot5, spot6};

    // Must come first, since the orange and RGB tests below read *cmyk.
    if (hasAll(record, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}))
        *cmyk = true;
    // At most one orange mode is set by this chain, in the order green, blue, violet. Fields
    // ORANGE, GREEN and BLUE together give only the green one.
    if (*cmyk && hasAll(record, {"ORANGE"})) {
        if (hasAll(record, {"GREEN"}))
            *cmykog = true;
        else if (hasAll(record, {"BLUE"}))
            *cmykob = true;
        else if (hasAll(record, {"VIOLET"}))
            *cmykov = true;
        else
            *cmyko = true;
    }
    for (int n = 1; n <= 6; ++n) {
        if (hasNumberedGroup(record, n)) {
            *spots[n - 1] = true;
            // A full 6CLR group also counts as CMYK with orange and green, even without CMYK_
            // columns.
            if (n == 6)
                *cmykog = true;
        }
    }
    if (hasAll(record, {"RGB_R", "RGB_G", "RGB_B"}))
        *rgb = true;
    // Independent of the orange chain, so a file with ORANGE, RED, GREEN and BLUE sets both modes.
    if (*cmyk && hasAll(record, {"RED", "GREEN", "BLUE"}))
        *cmykrgb = true;
    if (hasNumberedGroup(record, 7)) {
        *spot7 = true;
        *cmykrgb = true;
    }
    if (hasNumberedGroup(record, 8))
        *spot8 = true;
    // Either spelling must be complete; one name from each does not add up to a Lab group.
    if (hasAll(record, {"Lab_L", "Lab_a", "Lab_b"}) || hasAll(record, {"LAB_L", "LAB_A", "LAB_B"}))
        *lab = true;
}

void detectColorModeFlags(const IT8Data& record, unsigned char flags[16])
{
    // Colour-mode order 0..7, 100..107 mapped onto the ColorModeSet slots.
    static constexpr int kSlot[16] = {0, 2, 5, 6, 7, 1, 4, 3, 8, 9, 10, 11, 12, 13, 14, 15};
    bool found[16];
    // Flags already set by the caller are carried in, so a CMYK flag set beforehand also enables
    // the tests that depend on it.
    for (int i = 0; i < 16; ++i)
        found[i] = flags[kSlot[i]] != 0;
    findReferenceColorModes(record, &found[0], &found[1], &found[2], &found[3], &found[4], &found[5], &found[6],
                            &found[7], &found[8], &found[9], &found[10], &found[11], &found[12], &found[13], &found[14],
                            &found[15]);
    // found[1], CMYK with orange and green, lands in slot 2, and found[5], orange alone, in slot
    // 1. Reordering the arguments above means changing kSlot too.
    for (int i = 0; i < 16; ++i) {
        if (found[i])
            flags[kSlot[i]] = 1;
    }
}
