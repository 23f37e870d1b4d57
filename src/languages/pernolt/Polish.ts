<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>BRANDING</name>
    <message>
        <source>$ADMINISTRATION_URL</source>
        <translation>https://localhost:8443/pernolt/admin</translation>
    </message>
    <message>
        <source>$MANUALS_URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>$SUPPORT_URL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
