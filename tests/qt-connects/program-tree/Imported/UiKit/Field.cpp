// A stand-in of an imported library that the program links: its connects
// are the program's too.
Field::Field(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this))
{
    connect(m_edit, &QLineEdit::textEdited, this, [this] { Q_EMIT changed(); });
}
