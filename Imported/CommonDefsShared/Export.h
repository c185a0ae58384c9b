// The library is one shared object for the whole process, so that every
// library that reads logical names sees the names the host defines.
#pragma once

#define COMMONDEFS_API __attribute__((visibility("default")))
