// A peer of the fixture tree.
#pragma once
