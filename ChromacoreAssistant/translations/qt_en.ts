<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English of the Qt texts the program asks Qt to translate. -->
<TS version="2.1" language="en">
<context>
    <name>QDialog</name>
    <message>
        <source>warning</source>
        <translation>Warning</translation>
    </message>
</context>
</TS>
