// Connects of a program folder: through sigfwd::connect, or refused.
void Page::wire(Button* button, Receiver* receiver)
{
    sigfwd::connect(button, &Button::pressed, receiver, &Receiver::onPressed);
    QObject::connect(button, &Button::clicked, receiver, &Receiver::onClicked);
    model.changed.connect([this] { refill(); }); // boost::signals2
    m_model->connect(receiver);
    ::connect(fd, address, size);
    log("QObject::connect(button, &Button::clicked, receiver) in a text");
    // connect(this, &Page::finished, this, &Page::close); in a comment
    connect(this, &Page::finished, this, [this] { close(); });
    connect(ActionId::Open, [this] { open(); }); // a lambda of that name
    sigfwd::connect(button, &Button::toggled, receiver, &Receiver::onToggled, Qt::UniqueConnection);
    sigfwd::connect(button, &Button::released, [this] { UniqueConnection(); });
}

bool Page::connect() const { return m_connect; }
