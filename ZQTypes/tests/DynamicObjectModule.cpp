// A module for the run-time loading tests: an initialiser that fails when
// ZQ_TEST_MODULE_FAIL is set, and one plain function.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_ZQTestModule__()
{
    return std::getenv("ZQ_TEST_MODULE_FAIL") == nullptr;
}

extern "C" __attribute__((visibility("default"))) int zq_test_module_answer() { return 42; }
