<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>vorn::AccountDetailHeaderView</name>
    <message numerus="yes">
        <source>Connected. %n remote tables</source>
        <translation>
            <numerusform>Connected. %n remote table</numerusform>
            <numerusform>Connected. %n remote tables</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>vorn::ExplorationChartWarningPill</name>
    <message numerus="yes">
        <source>%n chart warnings</source>
        <translation>
            <numerusform>%n chart warning</numerusform>
            <numerusform>%n chart warnings</numerusform>
        </translation>
    </message>
</context>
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
<context>
    <name>vorn::inspector::GradientWellButton</name>
    <message numerus="yes">
        <source>%n stops</source>
        <translation>
            <numerusform>%n stop</numerusform>
            <numerusform>%n stops</numerusform>
        </translation>
    </message>
</context>
</TS>
