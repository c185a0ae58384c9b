// A model.
#pragma once
