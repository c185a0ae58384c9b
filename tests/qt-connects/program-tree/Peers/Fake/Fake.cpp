// A stand-in program outside the desktop program's folders.
void Fake::wire() { QObject::connect(m_server, &Server::newConnection, this, &Fake::onConnection); }
