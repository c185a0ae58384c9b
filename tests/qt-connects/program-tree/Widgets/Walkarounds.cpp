// Qt connects of a program folder in forms that walk around a check looking
// for QObject::connect with a member pointer: each is unguarded.
#define WIRE(sender, signal, receiver, slot) connect(sender, signal, receiver, slot)
#define QT_CONNECT QObject::connect
using QObject::connect;

void Panel::wire(Button* button, Receiver* receiver, void (Button::*signal)())
{
    ::QObject::connect(button, &Button::clicked, receiver, &Receiver::onClicked);
    QTimer::connect(m_timer, &QTimer::timeout, this, [this] { poll(); });
    Panel::connect(button, &Button::pressed, receiver, &Receiver::onPressed);
    button->connect(button, &Button::toggled, receiver, &Receiver::onToggled);
    m_view.connect(m_view.button(), &Button::released, this, [this] { refill(); });
    const auto clicked = &Button::clicked;
    connect(button, clicked, receiver, &Receiver::onClicked);
    QObject::connect(button, signal, receiver, &Receiver::onClicked);
    this->connect(button, clicked, this, [this] { refill(); });
    // clang-format off
    connect(m_spare,
            signal,
            this,
            [this] { refill(); });
    // clang-format on
    WIRE(button, clicked, receiver, &Receiver::onClicked);
    auto* qtConnect = &QObject::connect;
}

// Not Qt's: the guard, boost's connects, another class's method of that
// name, the system's, a socket's, and functions of that name declared.
#define GUARD sigfwd::connect
void Panel::other(Actions* actions, int fd, const sockaddr_in& address)
{
    GUARD(button, &Button::clicked, this, [this] { refill(); });
    m_model.changed.connect(
        group, [this] { refill(); }, boost::signals2::at_back);
    m_configurationActions->connect(actions, m_broker, selected(), false);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}
QMetaObject::Connection connect(const QObject* sender, const char* signal, const QObject* receiver);
bool Panel::connect(const std::string& host, int port, int timeout) { return open(host, port, timeout); }
