// A button.
#pragma once
