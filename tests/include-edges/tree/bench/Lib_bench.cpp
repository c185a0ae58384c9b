// A benchmark that drives the library against the peer.
#include "Lib/Lib.h"
#include "Peers/Server/Server.h"
