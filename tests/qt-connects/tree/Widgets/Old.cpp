void wire(Button* button, Receiver* receiver)
{
    QObject::connect(button, &Button::pressed, receiver, &Receiver::onPressed);
    QObject::connect(button, SIGNAL(clicked()), receiver, SLOT(onClicked()));
}
