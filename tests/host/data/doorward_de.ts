<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A catalogue of another language, for the test that it wins over the English keys. -->
<TS version="2.1" language="de">
<context>
    <name>collectUserAdvancedConfig</name>
    <message>
        <source>AdvancedFunFirstCard</source>
        <translation>Tür mit erster Karte öffnen</translation>
    </message>
</context>
</TS>
