// A demonstration program that drives the peer.
#include "Lib/Lib.h"
#include "Peers/Server/Server.h"
