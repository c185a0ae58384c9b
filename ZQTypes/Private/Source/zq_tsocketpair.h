// How the connecting end of a socket pair reaches the pair's listener.
#pragma once

#include <cstdint>

class ZQ_TSocket;

// Connects to the listener at port on the loopback address. A failure is told
// on the standard error stream ("Unable to connect ...") and answered false.
bool zq_ConnectPairEnd(ZQ_TSocket& connector, uint16_t port);
