<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>HsInitManager</name>
    <message>
        <source>Application already running.
You can run only one instance of application.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsSiteDelegate</name>
    <message>
        <source>Example: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
