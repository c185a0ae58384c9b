// A dial.
#pragma once
