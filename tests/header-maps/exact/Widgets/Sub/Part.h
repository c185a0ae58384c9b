// A part.
#pragma once
