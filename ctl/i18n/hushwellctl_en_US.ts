<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>HsCtl</name>
    <message>
        <source>the mode, the block, the sites and the extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start a timed block (25m, 1h30m, 90) or lengthen the running one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose the mode while no block runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show or change the site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>end the block early, after a three-minute wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show this help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>help takes no arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: hushwellctl COMMAND [ARGUMENTS]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 refused while a block runs, 2 bad usage or input, 3 no server reachable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run &quot;hushwellctl help&quot; for the commands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A block runs until %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to hushwell-server was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot reach hushwell-server at %1. Is it running? Starting Hushwell starts it.</source>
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
        <source>Timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>status takes only --json.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block: until %1, %2 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block: none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sites: %1 (white list)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sites: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extensions: none connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extensions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>block takes a duration (25m, 1h30m, 90 for minutes) or until HH:MM.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A block lasts from 1 minute to 24 hours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site list is empty. Add sites first: hushwellctl sites add SITE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It can be lengthened, never shortened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hushwell-server did not start the block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocked until %1, %2 left.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mode takes timer, schedule or pomodoro.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mode can change once it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sites takes list, add SITE..., remove SITE..., import [--replace] FILE or export [FILE|-].</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site list is a white list: adding to it would let more sites through.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every site is in the list already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n sites added</source>
        <translation>
            <numerusform>%n site added</numerusform>
            <numerusform>%n sites added</numerusform>
        </translation>
    </message>
    <message>
        <source>Sites can be removed once it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not in the site list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n sites removed</source>
        <translation>
            <numerusform>%n site removed</numerusform>
            <numerusform>%n sites removed</numerusform>
        </translation>
    </message>
    <message>
        <source>sites import takes one file (- for standard input), after --replace to replace the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site list can be replaced once it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard input cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sites export takes at most one file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n sites written to %1</source>
        <translation>
            <numerusform>%n site written to %1</numerusform>
            <numerusform>%n sites written to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>hushwell-server did not take the new site list; it may be too large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unlock takes no arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No block is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ending it early takes a person at a terminal: run hushwellctl unlock in one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to premature unlock: %1 (Ctrl+C cancels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you still want to unlock? [y/N]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The block goes on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlocked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>focus time, blocked attempts and early unlocks of the last days (7 unless told)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>history takes --json and --days N, N from 1 to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Focus time in the last %n days: %1</source>
        <translation>
            <numerusform>Focus time in the last day: %1</numerusform>
            <numerusform>Focus time in the last %n days: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n blocked attempts</source>
        <translation>
            <numerusform>%n blocked attempt</numerusform>
            <numerusform>%n blocked attempts</numerusform>
        </translation>
    </message>
    <message>
        <source>Blocks completed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Early unlocks: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Streak: %n days in a row with a completed block</source>
        <translation>
            <numerusform>Streak: %n day in a row with a completed block</numerusform>
            <numerusform>Streak: %n days in a row with a completed block</numerusform>
        </translation>
    </message>
    <message>
        <source>Sites tried most: none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sites tried most:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsHistoryFigures</name>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsSiteListFile</name>
    <message>
        <source>%1 is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a site address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more than one address on the line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an IP address without a host name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n sites added</source>
        <translation>
            <numerusform>%n site added</numerusform>
            <numerusform>%n sites added</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines skipped</source>
        <translation>
            <numerusform>%n line skipped</numerusform>
            <numerusform>%n lines skipped</numerusform>
        </translation>
    </message>
</context>
</TS>
