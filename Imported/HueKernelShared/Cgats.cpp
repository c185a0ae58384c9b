// CGATS reading through Little CMS's IT8 parser, bounded in size.
#include "Imported/HueKernelShared/Cgats.h"

#include <lcms2.h>

#include <sys/stat.h>

TCgats::TCgats(const char* path)
{
    struct stat st
    {};
    if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (16 << 20))
        return;
    cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path);
    if (!it8)
        return;
    double sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS");
    patches_ = sets > 0 && sets < 1e6 ? int(sets) : 0;
    if (cmsIT8GetProperty(it8, "INK_SET"))
        inkSet_ = int(cmsIT8GetPropertyDbl(it8, "INK_SET"));
    valid_ = true;
    cmsIT8Free(it8);
}
