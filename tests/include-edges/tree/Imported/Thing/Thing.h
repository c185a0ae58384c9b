// An imported library of the fixture tree.
#pragma once
