// The lowest folder of the fixture tree.
#pragma once
