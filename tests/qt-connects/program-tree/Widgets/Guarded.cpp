void Guarded::wire(Button* button)
{
    sigfwd::connect(button, &Button::clicked, this, &Guarded::onClicked);
    sigfwd::connect(button, &Button::pressed, [this] { onPressed(); });
}
