void wire(Button* button, Receiver* receiver)
{
    sigfwd::connect(button, &Button::pressed, receiver, &Receiver::onPressed);
    QObject::connect(button, SIGNAL(clicked()), receiver, SLOT(onClicked()));
}
