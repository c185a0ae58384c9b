// Stands for the recalibration library in the check's own test: one export
// under the shared prefix.
extern "C" __attribute__((visibility("default"))) int TRECAL_GetState(void* session) { return session ? 1 : 0; }
