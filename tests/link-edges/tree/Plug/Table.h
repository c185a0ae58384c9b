#pragma once

// The table a program finds in the library it loads at run time.
struct PlugTable
{
    int (*run)();
};
