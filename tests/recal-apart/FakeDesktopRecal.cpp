// Stands for the desktop program's recalibration library, wrongly loaded
// beside the recalibration library: it defines a name under the same prefix.
extern "C" int TRECAL_GetState(void* session);

namespace desktop {
__attribute__((visibility("default"))) int TRECAL_Setup(const char* folder)
{
    return folder ? TRECAL_GetState(nullptr) : -1;
}
} // namespace desktop
