// A folder only the library's tests use.
#pragma once
