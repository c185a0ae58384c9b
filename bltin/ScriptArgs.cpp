// Argument reading and result making shared by the built-ins.
#include "bltin/ScriptArgs.h"

#include <cstdio>
#include <cstring>

namespace bltin {

pk_value badArguments(const char* name)
{
    std::printf("Bltin '%s' has been called with invalid number/type of arguments.\n", name);
    std::fflush(stdout);
    return intResult(0);
}

double number(pk_value v)
{
    if (isInt(v))
        return static_cast<double>(pk_int(v));
    return pk_type(v) == PK_TYPE_FLOAT ? pk_float(v) : 0.0;
}

pk_value textResult(const char* text) { return str_obj(static_cast<int>(std::strlen(text)), text); }

pk_value stringArray(const std::vector<std::string>& items)
{
    pk_value a = arr_obj(static_cast<int>(items.size()), nil_obj());
    pk_value* e = pk_array_elements(a);
    for (size_t k = 0; k < items.size() && e; ++k)
        e[k] = textResult(items[k].c_str());
    return a;
}

} // namespace bltin
