void wire(Wizard* wizard, Page* page)
{
    QObject::connect(wizard, SIGNAL(currentIdChanged(int)), page, SLOT(onCurrentIdChanged(int)));
}
