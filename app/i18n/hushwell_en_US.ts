<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>HsAboutPage</name>
    <message>
        <source>Blocks distracting sites for a time you choose, by a schedule or by pomodoro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1, revision %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsAddSaveButtons</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsAvailableUpdateWindow</name>
    <message>
        <source>Hushwell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New version of Hushwell app is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download it now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show for this version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to site</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsBlockScreen</name>
    <message>
        <source>Pomodoro mode (%1/%2):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, time to unlock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to premature unlock:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt; Cancel &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt; Unlock &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you still want to unlock?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not blocked in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system layer lets the sites go three minutes later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsCommonPage</name>
    <message>
        <source>Common</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On: the system&apos;s policies keep the extension installed and switched on in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incognito windows are switched off in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1 it blocks in private windows too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1 it blocks in private windows only once you allow it there (see Extensions).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing the package hushwell-strict turns it off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System layer: on. During a block the listed sites are blocked in every browser and program of this computer, for all of its users. Sites listed with a path and white lists are blocked by the extension alone. An early end reaches the system layer three minutes later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsErrorPopup</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsExtensionPage</name>
    <message>
        <source>Extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active extensions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Managed: strict mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed by the Hushwell package</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To block in Incognito windows of %1: open the browser&apos;s extensions page, press Details under Hushwell and allow it in Incognito.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incognito windows are switched off in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To block in private windows of %1: open about:addons, choose Hushwell and allow Run in Private Windows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1 it blocks in private windows too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System layer: on. Listed sites are blocked in every browser, with or without the extension; sites with a path and white lists only where the extension runs.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsHistoryCsv</name>
    <message>
        <source>The history cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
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
    <name>HsImportResult</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsInstallGuide</name>
    <message>
        <source>To block in private windows too: open Add-ons and themes (%1), choose Hushwell and set Run in Private Windows to Allow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To block in incognito windows too: open the extensions page (%1), press Details under Hushwell and switch on Allow in Incognito.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict mode is on: the system&apos;s policy installed the Hushwell extension in %1 for every profile. It is managed, so it cannot be switched off or removed in the browser.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It blocks in private windows too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incognito and guest windows are switched off in %1 while strict mode is on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strict mode ends when the package hushwell-strict is removed, for example with %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Hushwell package installed the extension in %1 for every profile; removing the package removes it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In a profile that was there before the package, the extension first opens a page that asks for access to web sites: press &quot;Allow access to sites&quot; there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Hushwell extension is installed in this profile of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To remove it: open Add-ons and themes (%1), open the menu of Hushwell and choose Remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To remove it: open the extensions page (%1), find Hushwell and press Remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No store lists the Hushwell extension yet. Install it in %1 from the folder that came with Hushwell:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firefox accepts only signed add-ons unless told otherwise: open %1 and set %2 to false (Firefox ESR and Developer Edition only).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Add-ons and themes (%1), choose Install Add-on From File… in the gear menu and pick %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the extensions page: type %1 into the address bar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch on Developer mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Load unpacked and choose the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hushwell in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>en</source>
        <extracomment>The language code of this translation, for the page&apos;s lang attribute.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incognito windows are switched off in %1 by the system&apos;s policies.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsIntegerSpinBox</name>
    <message>
        <source>Increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsIntervalDelegate</name>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsMainLayers</name>
    <message>
        <source>Site list empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to add sites to
block in the settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No server connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t connect to server part, it could be 
blocked by firewall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No extension connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting the server…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not start:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsModePage</name>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer</source>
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
        <source>In this mode, you can block sites for an arbitrary period of time. The schedule is ignored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In this mode, sites are blocked automatically, according to a schedule. You can configure it on the appropriate tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In this mode, sites are blocked automatically, during working periods according to the &apos;Tomato Method&apos;, you can &lt;a href=&quot;https://en.wikipedia.org/wiki/Pomodoro_Technique&quot;&gt;read about it here&lt;/a&gt;, and adjust the intervals on the appropriate tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocking will start now and last until %1. Switch to %2?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsPomodoroPage</name>
    <message>
        <source>Pomodoro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomodoro duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short break duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long break duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of pomodoro per day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pcs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of pomodoro per round</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsPomodoroScreen</name>
    <message>
        <source>%1 break:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start timer</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n pomodoro</source>
        <translation>
            <numerusform>%n pomodoro</numerusform>
            <numerusform>%n pomodoro</numerusform>
        </translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsRestartBar</name>
    <message>
        <source>Restart to finish the update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsSchedulePage</name>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We found the error during saving: highlighted intervals is overlapping. Do you want to fix them manually or automatically?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manually</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocking the app immediately after saving</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsScheduleScreen</name>
    <message>
        <source>Time left to block:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next block:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No schedule for today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to set schedule&lt;br&gt;in the settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next lock:&lt;br&gt; &lt;b&gt; tomorrow &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>To next lock:&lt;br&gt; &lt;b&gt; %n days &lt;/b&gt;</source>
        <translation>
            <numerusform>To next lock:&lt;br&gt; &lt;b&gt; %n day &lt;/b&gt;</numerusform>
            <numerusform>To next lock:&lt;br&gt; &lt;b&gt; %n days &lt;/b&gt;</numerusform>
        </translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsServerKeeper</name>
    <message>
        <source>%1 ended without a message</source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Close site list settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All incorrect data will be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close schedule settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All overlapping intervals will be autocorrected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The browser is starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsSiteDelegate</name>
    <message>
        <source>Example: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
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
<context>
    <name>HsSiteListPage</name>
    <message>
        <source>Site %1 removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site list is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A white list blocks every site except the ones listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n sites exported</source>
        <translation>
            <numerusform>%n site exported</numerusform>
            <numerusform>%n sites exported</numerusform>
        </translation>
    </message>
    <message>
        <source>Import…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site lists (*.txt *.list *.hosts hosts)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sites</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsStartup</name>
    <message>
        <source>Application already running.
You can run only one instance of application.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsStatistics</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1: %n blocked attempts</source>
        <translation>
            <numerusform>%1: %n blocked attempt</numerusform>
            <numerusform>%1: %n blocked attempts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HsStatisticsPage</name>
    <message>
        <source>History exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every block and blocked attempt recorded so far will be deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hushwell-history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No history yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocks and blocked attempts show here once a block has run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>focus time</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>early unlocks</source>
        <translation>
            <numerusform>early unlock</numerusform>
            <numerusform>early unlocks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>days in a row with a completed block</source>
        <translation>
            <numerusform>day in a row with a completed block</numerusform>
            <numerusform>days in a row with a completed block</numerusform>
        </translation>
    </message>
    <message>
        <source>Focus time per day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocked attempts per day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sites tried most</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No blocked attempts in this time</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1: %n attempts</source>
        <translation>
            <numerusform>%1: %n attempt</numerusform>
            <numerusform>%1: %n attempts</numerusform>
        </translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record blocked attempts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the history for</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsTimeOfDaySpinBox</name>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earlier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsTimerScreen</name>
    <message>
        <source>Set time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HsToast</name>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Schedule mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pomodoro mode (%1/%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.
Lock disabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.
Lock enabled.
%2 - %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hushwell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>blocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unblocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocking stopped in %1: the extension was switched off or removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not blocked: no Hushwell extension is connected from it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
