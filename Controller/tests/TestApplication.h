// The application object of the Controller tests: its initialisation runs
// whatever the test put into script.
#pragma once

#include "Controller/Application.h"

#include <functional>

class TestApplication : public Application
{
public:
    using Application::Application;
    static inline std::function<int(Progress*)> script;
    int initialize(Progress* progress) override
    {
        return script ? script(progress) : Application::initialize(progress);
    }
};
