// Entry of the desktop program ChromacoreAssistant.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"

int main(int argc, char** argv) { return chromacoreAssistantMain(argc, argv); }
