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
    <name>HsSettingsMain</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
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
