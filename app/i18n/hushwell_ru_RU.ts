<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>HsInitManager</name>
    <message>
        <source>Application already running.
You can run only one instance of application.</source>
        <translation>Приложение уже запущено.
Можно запустить только один экземпляр приложения.</translation>
    </message>
</context>
<context>
    <name>HsSiteDelegate</name>
    <message>
        <source>Example: </source>
        <translation>Например: </translation>
    </message>
</context>
</TS>
