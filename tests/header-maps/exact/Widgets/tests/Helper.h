// Test helper.
#pragma once
