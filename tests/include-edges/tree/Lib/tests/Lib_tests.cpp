// The library's tests: the library, what it may include, a shared fixture,
// a folder of their own and the peer.
#include "Base/Base.h"
#include "Base/tests/BaseFixture.h"
#include "Extra/Extra.h"
#include "Lib/Lib.h"
#include "Peers/Server/Server.h"
