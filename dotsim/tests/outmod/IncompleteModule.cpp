// An output module for the tests that lacks its last procedure.
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

MODULE_EXPORT int qrnout_open() { return 0; }
MODULE_EXPORT int qrnout_close() { return 0; }
MODULE_EXPORT int qrnout_jobsettings() { return 0; }
MODULE_EXPORT int qrnout_startjob() { return 0; }
MODULE_EXPORT int qrnout_endjob() { return 0; }
MODULE_EXPORT int qrnout_startpage() { return 0; }
MODULE_EXPORT int qrnout_endpage() { return 0; }
MODULE_EXPORT int qrnout_startseparations() { return 0; }
MODULE_EXPORT int qrnout_endseparations() { return 0; }
MODULE_EXPORT int qrnout_newscan() { return 0; }
MODULE_EXPORT int qrnout_putscan() { return 0; }
