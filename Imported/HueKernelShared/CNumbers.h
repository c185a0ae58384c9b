// Little CMS and the C library write and read numbers in the calling
// thread's locale; while an InCNumbers lives, the calling thread runs in the
// C locale, whatever locale the process (or a host that loads us) set.
#pragma once

#include <locale.h>

class InCNumbers
{
public:
    InCNumbers() : previous_(uselocale(cLocale())) {}
    ~InCNumbers() { uselocale(previous_); }
    InCNumbers(const InCNumbers&) = delete;
    InCNumbers& operator=(const InCNumbers&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t previous_;
};
