// Tests may connect either way.
TEST(Wiring, Connects) { QObject::connect(&button, &Button::clicked, &receiver, &Receiver::onClicked); }
