// A library that includes a peer outside its tests.
#include "Peers/Server/Server.h"
