// Function objects posted for Qt to call later or in another thread, in
// forms that walk around the guard of posted calls: each is unguarded.
#define LATER QTimer::singleShot
using QTimer::singleShot;
// clang-format off
void Panel::post(QTimer* timer, QObject* target)
{
    QTimer::singleShot(0, this, [this] { refill(); });
    QTimer::singleShot(10, Qt::PreciseTimer, this, [this] { refill(); });
    ::QTimer::singleShot(0, [this] { refill(); });
    QMetaObject::invokeMethod(target, [this] { refill(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(target, &Panel::refill, Qt::QueuedConnection);
    timer->singleShot(0, this, [this] { refill(); });
    timer->callOnTimeout(this, [this] { refill(); });
    m_timer.callOnTimeout([this] { refill(); });
    metaObject()->invokeMethod(target, [this] { refill(); });
    QTimer::singleShot(0, this, &Panel::refill);
    // clang-format off
    QMetaObject::invokeMethod( // over three lines
        target,
        [this] { refill(); });
    // clang-format on
    singleShot(0, this, [this] { refill(); }); // bare, as a subclass of QTimer calls it
    auto* later = &QTimer::singleShot;
}

// Not unguarded: the guard's, a method invoked by its name, and functions
// of those names declared.
void Panel::guardedPosts(QObject* target)
{
    sigfwd::singleShot(0, this, [this] { refill(); });
    sigfwd::singleShot(0, Qt::CoarseTimer, this, [this] { refill(); });
    sigfwd::invokeMethod(
        target, [this] { refill(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(target, "refill", Qt::QueuedConnection);
}
void singleShot(int msec, const QObject* context, std::function<void()> call);
bool Panel::invokeMethod(QObject* target, std::function<void()> call) { return post(target, call); }
