// Stays on Qt's own connect, by a line of the allow list with its reason.
void Kept::wire(QAction* action)
{
    QObject::connect(action, &QAction::triggered, this, &Kept::onTriggered, Qt::UniqueConnection);
}
