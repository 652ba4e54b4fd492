<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>vorn::FeedbackAttachmentList</name>
    <message numerus="yes">
        <source>Attachments (%n)</source>
        <extracomment>The attachment list&apos;s header; %n is how many files are attached.</extracomment>
        <translation>
            <numerusform>Attachments (%n)</numerusform>
            <numerusform>Attachments (%n)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vorn::LocalFileCheck</name>
    <message numerus="yes">
        <source>%n files could not be added.</source>
        <translation>
            <numerusform>%n file could not be added.</numerusform>
            <numerusform>%n files could not be added.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vorn::editor::DiagnosticLineView</name>
    <message numerus="yes">
        <source>%n problems on this line</source>
        <translation>
            <numerusform>%n problem on this line</numerusform>
            <numerusform>%n problems on this line</numerusform>
        </translation>
    </message>
</context>
</TS>
