// Runs the application's initialisation on the start-up worker thread.
#pragma once

class Application;
class Progress;

class ApplicationInitializer
{
public:
    ApplicationInitializer(Application* application, Progress* progress)
        : m_application(application), m_progress(progress)
    {}
    int run();
    int result() const { return m_result; }

private:
    Application* m_application;
    Progress* m_progress;
    int m_result = 0;
};
