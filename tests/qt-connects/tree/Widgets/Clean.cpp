// Connects through member pointers; SIGNAL(clicked()) in a comment is no connect.
/* Nor is SLOT(onClicked()) in a block comment. */
void wire(Button* button, Receiver* receiver)
{
    sigfwd::connect(button, &Button::clicked, receiver, &Receiver::onClicked);
    log("connect(button, SIGNAL(clicked()), ...) is a text here");
    log(R"(SLOT(onClicked()))");
    EMIT_SIGNAL(button); // a name that ends in SIGNAL is no connect
}
