<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>HsAboutPage</name>
    <message>
        <source>Blocks distracting sites for a time you choose, by a schedule or by pomodoro</source>
        <translation>Блокирует отвлекающие сайты на выбранное время, по расписанию или по методу помидора</translation>
    </message>
    <message>
        <source>Version %1, revision %2</source>
        <translation>Версия %1, ревизия %2</translation>
    </message>
    <message>
        <source>Go to site</source>
        <translation>Перейти на сайт</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later</source>
        <translation>Свободная программа под лицензией GNU General Public License версии 3 или более поздней</translation>
    </message>
</context>
<context>
    <name>HsAddSaveButtons</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>HsAvailableUpdateWindow</name>
    <message>
        <source>Hushwell</source>
        <translation>Hushwell</translation>
    </message>
    <message>
        <source>New version of Hushwell app is available</source>
        <translation>Доступна новая версия Hushwell</translation>
    </message>
    <message>
        <source>Download it now?</source>
        <translation>Скачать её сейчас?</translation>
    </message>
    <message>
        <source>Do not show for this version</source>
        <translation>Не показывать для этой версии</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Go to site</source>
        <translation>На сайт</translation>
    </message>
</context>
<context>
    <name>HsBlockScreen</name>
    <message>
        <source>Pomodoro mode (%1/%2):</source>
        <translation>Режим помодоро (%1/%2):</translation>
    </message>
    <message>
        <source>Schedule mode</source>
        <translation>Режим расписания</translation>
    </message>
    <message>
        <source>Timer mode</source>
        <translation>Режим таймера</translation>
    </message>
    <message>
        <source>%1, time to unlock:</source>
        <translation>%1, до разблокировки:</translation>
    </message>
    <message>
        <source>Time to premature unlock:</source>
        <translation>До досрочной разблокировки:</translation>
    </message>
    <message>
        <source>&lt;b&gt; Cancel &lt;/b&gt;</source>
        <translation>&lt;b&gt; Отмена &lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt; Unlock &lt;/b&gt;</source>
        <translation>&lt;b&gt; Разблокировать &lt;/b&gt;</translation>
    </message>
    <message>
        <source>Do you still want to unlock?</source>
        <translation>Вы всё ещё хотите разблокировать?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Not blocked in %1</source>
        <translation>Не блокируется в %1</translation>
    </message>
    <message>
        <source>The system layer lets the sites go three minutes later.</source>
        <translation>Системный уровень отпустит сайты на три минуты позже.</translation>
    </message>
</context>
<context>
    <name>HsCommonPage</name>
    <message>
        <source>Common</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Night mode</source>
        <translation>Ночной режим</translation>
    </message>
    <message>
        <source>Autostart</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>Show notifications</source>
        <translation>Показывать уведомления</translation>
    </message>
    <message>
        <source>Strict mode</source>
        <translation>Строгий режим</translation>
    </message>
    <message>
        <source>On: the system&apos;s policies keep the extension installed and switched on in %1.</source>
        <translation>Включён: политики системы держат расширение установленным и включённым в %1.</translation>
    </message>
    <message>
        <source>Incognito windows are switched off in %1.</source>
        <translation>Окна инкогнито в %1 отключены.</translation>
    </message>
    <message>
        <source>In %1 it blocks in private windows too.</source>
        <translation>В %1 оно блокирует и в приватных окнах.</translation>
    </message>
    <message>
        <source>In %1 it blocks in private windows only once you allow it there (see Extensions).</source>
        <translation>В %1 оно блокирует в приватных окнах, только если вы разрешите его там (см. «Расширения»).</translation>
    </message>
    <message>
        <source>Removing the package hushwell-strict turns it off.</source>
        <translation>Удаление пакета hushwell-strict выключает его.</translation>
    </message>
    <message>
        <source>System layer: on. During a block the listed sites are blocked in every browser and program of this computer, for all of its users. Sites listed with a path and white lists are blocked by the extension alone. An early end reaches the system layer three minutes later.</source>
        <translation>Системный уровень: включён. Во время блокировки сайты из списка заблокированы во всех браузерах и программах этого компьютера, для всех его пользователей. Сайты с путём и белые списки блокирует только расширение. Досрочное окончание доходит до системного уровня на три минуты позже.</translation>
    </message>
</context>
<context>
    <name>HsErrorPopup</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
</context>
<context>
    <name>HsExtensionPage</name>
    <message>
        <source>Extensions</source>
        <translation>Расширения</translation>
    </message>
    <message>
        <source>Active extensions: %1</source>
        <translation>Активных расширений: %1</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Managed: strict mode</source>
        <translation>Управляется: строгий режим</translation>
    </message>
    <message>
        <source>Installed by the Hushwell package</source>
        <translation>Установлено пакетом Hushwell</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>Extension connected</source>
        <translation>Расширение подключено</translation>
    </message>
    <message>
        <source>Extension not connected</source>
        <translation>Расширение не подключено</translation>
    </message>
    <message>
        <source>To block in Incognito windows of %1: open the browser&apos;s extensions page, press Details under Hushwell and allow it in Incognito.</source>
        <translation>Чтобы блокировать в режиме инкогнито в %1: откройте страницу расширений браузера, нажмите «Сведения» у Hushwell и разрешите его в режиме инкогнито.</translation>
    </message>
    <message>
        <source>Incognito windows are switched off in %1.</source>
        <translation>Окна инкогнито в %1 отключены.</translation>
    </message>
    <message>
        <source>To block in private windows of %1: open about:addons, choose Hushwell and allow Run in Private Windows.</source>
        <translation>Чтобы блокировать в приватных окнах в %1: откройте about:addons, выберите Hushwell и разрешите «Запуск в приватных окнах».</translation>
    </message>
    <message>
        <source>In %1 it blocks in private windows too.</source>
        <translation>В %1 оно блокирует и в приватных окнах.</translation>
    </message>
    <message>
        <source>System layer: on. Listed sites are blocked in every browser, with or without the extension; sites with a path and white lists only where the extension runs.</source>
        <translation>Системный уровень: включён. Сайты из списка заблокированы во всех браузерах, с расширением и без него; сайты с путём и белые списки — только там, где работает расширение.</translation>
    </message>
</context>
<context>
    <name>HsHistoryCsv</name>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>История не читается: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 не записывается: %2</translation>
    </message>
</context>
<context>
    <name>HsHistoryFigures</name>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
</context>
<context>
    <name>HsImportResult</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>HsInstallGuide</name>
    <message>
        <source>To block in private windows too: open Add-ons and themes (%1), choose Hushwell and set Run in Private Windows to Allow.</source>
        <translation>Чтобы блокировать и в приватных окнах, откройте «Дополнения и темы» (%1), выберите Hushwell и для «Запуск в приватных окнах» выберите «Разрешить».</translation>
    </message>
    <message>
        <source>To block in incognito windows too: open the extensions page (%1), press Details under Hushwell and switch on Allow in Incognito.</source>
        <translation>Чтобы блокировать и в окнах инкогнито, откройте страницу расширений (%1), нажмите «Сведения» у Hushwell и включите «Разрешить использование в режиме инкогнито».</translation>
    </message>
    <message>
        <source>Strict mode is on: the system&apos;s policy installed the Hushwell extension in %1 for every profile. It is managed, so it cannot be switched off or removed in the browser.</source>
        <translation>Строгий режим включён: политика системы установила расширение Hushwell в %1 для всех профилей. Им управляет система, поэтому в браузере его нельзя ни выключить, ни удалить.</translation>
    </message>
    <message>
        <source>It blocks in private windows too.</source>
        <translation>Оно блокирует и в приватных окнах.</translation>
    </message>
    <message>
        <source>Incognito and guest windows are switched off in %1 while strict mode is on.</source>
        <translation>Пока включён строгий режим, окна инкогнито и гостевые окна в %1 отключены.</translation>
    </message>
    <message>
        <source>Strict mode ends when the package hushwell-strict is removed, for example with %1.</source>
        <translation>Строгий режим выключается удалением пакета hushwell-strict, например командой %1.</translation>
    </message>
    <message>
        <source>The Hushwell package installed the extension in %1 for every profile; removing the package removes it.</source>
        <translation>Пакет Hushwell установил расширение в %1 для всех профилей; при удалении пакета оно удаляется.</translation>
    </message>
    <message>
        <source>In a profile that was there before the package, the extension first opens a page that asks for access to web sites: press &quot;Allow access to sites&quot; there.</source>
        <translation>В профиле, созданном до установки пакета, расширение сначала открывает страницу с просьбой о доступе к сайтам: нажмите там «Разрешить доступ к сайтам».</translation>
    </message>
    <message>
        <source>The Hushwell extension is installed in this profile of %1.</source>
        <translation>Расширение Hushwell установлено в этом профиле %1.</translation>
    </message>
    <message>
        <source>To remove it: open Add-ons and themes (%1), open the menu of Hushwell and choose Remove.</source>
        <translation>Чтобы удалить его, откройте «Дополнения и темы» (%1), откройте меню Hushwell и выберите «Удалить».</translation>
    </message>
    <message>
        <source>To remove it: open the extensions page (%1), find Hushwell and press Remove.</source>
        <translation>Чтобы удалить его, откройте страницу расширений (%1), найдите Hushwell и нажмите «Удалить».</translation>
    </message>
    <message>
        <source>No store lists the Hushwell extension yet. Install it in %1 from the folder that came with Hushwell:</source>
        <translation>Расширения Hushwell пока нет ни в одном магазине. Установите его в %1 из папки, которая поставляется с Hushwell:</translation>
    </message>
    <message>
        <source>Firefox accepts only signed add-ons unless told otherwise: open %1 and set %2 to false (Firefox ESR and Developer Edition only).</source>
        <translation>Firefox принимает только подписанные дополнения, если не указано иное: откройте %1 и установите %2 в false (только в Firefox ESR и Developer Edition).</translation>
    </message>
    <message>
        <source>Open Add-ons and themes (%1), choose Install Add-on From File… in the gear menu and pick %2.</source>
        <translation>Откройте «Дополнения и темы» (%1), в меню с шестерёнкой выберите «Установить дополнение из файла…» и укажите %2.</translation>
    </message>
    <message>
        <source>Open the extensions page: type %1 into the address bar.</source>
        <translation>Откройте страницу расширений: введите %1 в адресную строку.</translation>
    </message>
    <message>
        <source>Switch on Developer mode.</source>
        <translation>Включите «Режим разработчика».</translation>
    </message>
    <message>
        <source>Press Load unpacked and choose the folder %1.</source>
        <translation>Нажмите «Загрузить распакованное расширение» и выберите папку %1.</translation>
    </message>
    <message>
        <source>The folder: %1</source>
        <translation>Папка: %1</translation>
    </message>
    <message>
        <source>Hushwell in %1</source>
        <translation>Hushwell в %1</translation>
    </message>
    <message>
        <source>en</source>
        <extracomment>The language code of this translation, for the page&apos;s lang attribute.</extracomment>
        <translation>ru</translation>
    </message>
    <message>
        <source>Incognito windows are switched off in %1 by the system&apos;s policies.</source>
        <translation>Окна инкогнито в %1 отключены политиками системы.</translation>
    </message>
</context>
<context>
    <name>HsIntegerSpinBox</name>
    <message>
        <source>Increase</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Уменьшить</translation>
    </message>
</context>
<context>
    <name>HsIntervalDelegate</name>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
</context>
<context>
    <name>HsMainLayers</name>
    <message>
        <source>Site list empty</source>
        <translation>Список сайтов пуст</translation>
    </message>
    <message>
        <source>You need to add sites to
block in the settings</source>
        <translation>Добавьте сайты для
блокировки в настройках</translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation>Перейти в настройки</translation>
    </message>
    <message>
        <source>No server connection</source>
        <translation>Нет связи с сервером</translation>
    </message>
    <message>
        <source>Can&apos;t connect to server part, it could be 
blocked by firewall</source>
        <translation>Не удаётся подключиться к серверу:
возможно, его блокирует брандмауэр</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Mode selection</source>
        <translation>Выбор режима</translation>
    </message>
    <message>
        <source>No extension connected</source>
        <translation>Нет подключённых расширений</translation>
    </message>
    <message>
        <source>Starting the server…</source>
        <translation>Запуск сервера…</translation>
    </message>
    <message>
        <source>The server did not start:
%1</source>
        <translation>Сервер не запустился:
%1</translation>
    </message>
</context>
<context>
    <name>HsModePage</name>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Таймер</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Помодоро</translation>
    </message>
    <message>
        <source>In this mode, you can block sites for an arbitrary period of time. The schedule is ignored</source>
        <translation>В этом режиме сайты можно заблокировать на любое время. Расписание не учитывается</translation>
    </message>
    <message>
        <source>In this mode, sites are blocked automatically, according to a schedule. You can configure it on the appropriate tab</source>
        <translation>В этом режиме сайты блокируются автоматически, по расписанию. Настроить его можно на соответствующей вкладке</translation>
    </message>
    <message>
        <source>In this mode, sites are blocked automatically, during working periods according to the &apos;Tomato Method&apos;, you can &lt;a href=&quot;https://en.wikipedia.org/wiki/Pomodoro_Technique&quot;&gt;read about it here&lt;/a&gt;, and adjust the intervals on the appropriate tab</source>
        <translation>В этом режиме сайты блокируются автоматически в рабочие периоды по «методу помидора», о котором можно &lt;a href=&quot;https://ru.wikipedia.org/wiki/Метод_помидора&quot;&gt;прочитать здесь&lt;/a&gt;, а настроить интервалы — на соответствующей вкладке</translation>
    </message>
    <message>
        <source>Blocking will start now and last until %1. Switch to %2?</source>
        <translation>Блокировка начнётся сейчас и продлится до %1. Переключиться в режим «%2»?</translation>
    </message>
</context>
<context>
    <name>HsPomodoroPage</name>
    <message>
        <source>Pomodoro</source>
        <translation>Помодоро</translation>
    </message>
    <message>
        <source>Pomodoro duration</source>
        <translation>Длительность помодоро</translation>
    </message>
    <message>
        <source>min.</source>
        <translation>мин.</translation>
    </message>
    <message>
        <source>Short break duration</source>
        <translation>Длительность короткого перерыва</translation>
    </message>
    <message>
        <source>Long break duration</source>
        <translation>Длительность длинного перерыва</translation>
    </message>
    <message>
        <source>Number of pomodoro per day</source>
        <translation>Количество помодоро в день</translation>
    </message>
    <message>
        <source>pcs.</source>
        <translation>шт.</translation>
    </message>
    <message>
        <source>Number of pomodoro per round</source>
        <translation>Количество помодоро в цикле</translation>
    </message>
</context>
<context>
    <name>HsPomodoroScreen</name>
    <message>
        <source>%1 break:</source>
        <translation>%1 перерыв:</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>Короткий</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>Длинный</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Start timer</source>
        <translation>Запустить таймер</translation>
    </message>
    <message numerus="yes">
        <source>%n pomodoro</source>
        <translation>
            <numerusform>%n помидор</numerusform>
            <numerusform>%n помидора</numerusform>
            <numerusform>%n помидоров</numerusform>
        </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
</context>
<context>
    <name>HsRestartBar</name>
    <message>
        <source>Restart to finish the update</source>
        <translation>Перезапустить для обновления</translation>
    </message>
</context>
<context>
    <name>HsSchedulePage</name>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>We found the error during saving: highlighted intervals is overlapping. Do you want to fix them manually or automatically?</source>
        <translation>При сохранении найдена ошибка: выделенные интервалы пересекаются. Исправить их вручную или автоматически?</translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>Automatically</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>Schedule is empty</source>
        <translation>Расписание пусто</translation>
    </message>
    <message>
        <source>Blocking the app immediately after saving</source>
        <translation>Блокировка начнётся сразу после сохранения</translation>
    </message>
</context>
<context>
    <name>HsScheduleScreen</name>
    <message>
        <source>Time left to block:</source>
        <translation>До блокировки осталось:</translation>
    </message>
    <message>
        <source>Next block:</source>
        <translation>Следующая блокировка:</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>No schedule for today</source>
        <translation>На сегодня расписания нет</translation>
    </message>
    <message>
        <source>No schedule</source>
        <translation>Расписания нет</translation>
    </message>
    <message>
        <source>You need to set schedule&lt;br&gt;in the settings</source>
        <translation>Задайте расписание&lt;br&gt;в настройках</translation>
    </message>
    <message>
        <source>Next lock:&lt;br&gt; &lt;b&gt; tomorrow &lt;/b&gt;</source>
        <translation>Следующая блокировка:&lt;br&gt; &lt;b&gt; завтра &lt;/b&gt;</translation>
    </message>
    <message numerus="yes">
        <source>To next lock:&lt;br&gt; &lt;b&gt; %n days &lt;/b&gt;</source>
        <translation>
            <numerusform>До следующей блокировки:&lt;br&gt; &lt;b&gt; %n день &lt;/b&gt;</numerusform>
            <numerusform>До следующей блокировки:&lt;br&gt; &lt;b&gt; %n дня &lt;/b&gt;</numerusform>
            <numerusform>До следующей блокировки:&lt;br&gt; &lt;b&gt; %n дней &lt;/b&gt;</numerusform>
        </translation>
    </message>
    <message>
        <source>Go to Settings</source>
        <translation>Перейти в настройки</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
</context>
<context>
    <name>HsServerKeeper</name>
    <message>
        <source>%1 ended without a message</source>
        <translation>%1 завершился без сообщения</translation>
    </message>
</context>
<context>
    <name>HsSettingsMain</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Site list</source>
        <translation>Список сайтов</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Pomodoro</source>
        <translation>Помодоро</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Расширения</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Close site list settings?</source>
        <translation>Закрыть настройки сайтов?</translation>
    </message>
    <message>
        <source>All incorrect data will be removed</source>
        <translation>Все неверные данные будут удалены</translation>
    </message>
    <message>
        <source>Close schedule settings?</source>
        <translation>Закрыть настройки расписания?</translation>
    </message>
    <message>
        <source>All overlapping intervals will be autocorrected</source>
        <translation>Все пересекающиеся интервалы будут исправлены автоматически</translation>
    </message>
    <message>
        <source>The browser is starting</source>
        <translation>Браузер запускается</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
</context>
<context>
    <name>HsSiteDelegate</name>
    <message>
        <source>Example: </source>
        <translation>Например: </translation>
    </message>
    <message>
        <source>Site address</source>
        <translation>Адрес сайта</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>HsSiteListFile</name>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 — это папка</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 не читается: %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB</source>
        <translation>%1 больше %2 МБ</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 не записывается: %2</translation>
    </message>
    <message>
        <source>not a site address</source>
        <translation>не адрес сайта</translation>
    </message>
    <message>
        <source>more than one address on the line</source>
        <translation>больше одного адреса в строке</translation>
    </message>
    <message>
        <source>an IP address without a host name</source>
        <translation>IP-адрес без имени сайта</translation>
    </message>
    <message>
        <source>Line %1: %2 (%3)</source>
        <translation>Строка %1: %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>%n sites added</source>
        <translation>
            <numerusform>%n сайт добавлен</numerusform>
            <numerusform>%n сайта добавлено</numerusform>
            <numerusform>%n сайтов добавлено</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines skipped</source>
        <translation>
            <numerusform>%n строка пропущена</numerusform>
            <numerusform>%n строки пропущено</numerusform>
            <numerusform>%n строк пропущено</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HsSiteListPage</name>
    <message>
        <source>Site %1 removed</source>
        <translation>Сайт %1 удалён</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Site list</source>
        <translation>Список сайтов</translation>
    </message>
    <message>
        <source>White list</source>
        <translation>Белый список</translation>
    </message>
    <message>
        <source>Site list is empty</source>
        <translation>Список сайтов пуст</translation>
    </message>
    <message>
        <source>Incorrect address</source>
        <translation>Неверный адрес</translation>
    </message>
    <message>
        <source>A white list blocks every site except the ones listed</source>
        <translation>Белый список блокирует все сайты, кроме перечисленных</translation>
    </message>
    <message numerus="yes">
        <source>%n sites exported</source>
        <translation>
            <numerusform>%n сайт экспортирован</numerusform>
            <numerusform>%n сайта экспортировано</numerusform>
            <numerusform>%n сайтов экспортировано</numerusform>
        </translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Импорт…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Экспорт…</translation>
    </message>
    <message>
        <source>Import a site list</source>
        <translation>Импорт списка сайтов</translation>
    </message>
    <message>
        <source>Site lists (*.txt *.list *.hosts hosts)</source>
        <translation>Списки сайтов (*.txt *.list *.hosts hosts)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Export the site list</source>
        <translation>Экспорт списка сайтов</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>sites</source>
        <translation>сайты</translation>
    </message>
</context>
<context>
    <name>HsStartup</name>
    <message>
        <source>Application already running.
You can run only one instance of application.</source>
        <translation>Приложение уже запущено.
Можно запустить только один экземпляр приложения.</translation>
    </message>
</context>
<context>
    <name>HsStatistics</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n blocked attempts</source>
        <translation>
            <numerusform>%1: %n попытка открыть</numerusform>
            <numerusform>%1: %n попытки открыть</numerusform>
            <numerusform>%1: %n попыток открыть</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HsStatisticsPage</name>
    <message>
        <source>History exported</source>
        <translation>История экспортирована</translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation>Очистить историю?</translation>
    </message>
    <message>
        <source>Every block and blocked attempt recorded so far will be deleted</source>
        <translation>Все записанные блокировки и попытки открыть сайты будут удалены</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>История очищена</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Экспорт…</translation>
    </message>
    <message>
        <source>Clear…</source>
        <translation>Очистить…</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Очистить историю</translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation>Экспорт истории</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>hushwell-history</source>
        <translation>hushwell-история</translation>
    </message>
    <message>
        <source>This week</source>
        <translation>Эта неделя</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>30 дней</translation>
    </message>
    <message>
        <source>No history yet</source>
        <translation>Истории пока нет</translation>
    </message>
    <message>
        <source>Blocks and blocked attempts show here once a block has run</source>
        <translation>Блокировки и попытки появятся здесь после первой блокировки</translation>
    </message>
    <message>
        <source>focus time</source>
        <translation>время фокуса</translation>
    </message>
    <message numerus="yes">
        <source>early unlocks</source>
        <translation>
            <numerusform>досрочная разблокировка</numerusform>
            <numerusform>досрочные разблокировки</numerusform>
            <numerusform>досрочных разблокировок</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>days in a row with a completed block</source>
        <translation>
            <numerusform>день подряд с завершённой блокировкой</numerusform>
            <numerusform>дня подряд с завершённой блокировкой</numerusform>
            <numerusform>дней подряд с завершённой блокировкой</numerusform>
        </translation>
    </message>
    <message>
        <source>Focus time per day</source>
        <translation>Время фокуса по дням</translation>
    </message>
    <message>
        <source>Blocked attempts per day</source>
        <translation>Попытки открыть сайты по дням</translation>
    </message>
    <message>
        <source>Sites tried most</source>
        <translation>Чаще всего открывали</translation>
    </message>
    <message>
        <source>No blocked attempts in this time</source>
        <translation>За это время попыток не было</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n attempts</source>
        <translation>
            <numerusform>%1: %n попытка</numerusform>
            <numerusform>%1: %n попытки</numerusform>
            <numerusform>%1: %n попыток</numerusform>
        </translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Record blocked attempts</source>
        <translation>Записывать попытки открыть сайты</translation>
    </message>
    <message>
        <source>Keep for</source>
        <translation>Хранить</translation>
    </message>
    <message>
        <source>1 month</source>
        <translation>1 месяц</translation>
    </message>
    <message>
        <source>3 months</source>
        <translation>3 месяца</translation>
    </message>
    <message>
        <source>6 months</source>
        <translation>6 месяцев</translation>
    </message>
    <message>
        <source>1 year</source>
        <translation>1 год</translation>
    </message>
    <message>
        <source>2 years</source>
        <translation>2 года</translation>
    </message>
    <message>
        <source>Keep the history for</source>
        <translation>Срок хранения истории</translation>
    </message>
</context>
<context>
    <name>HsTimeOfDaySpinBox</name>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Earlier</source>
        <translation>Раньше</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Минуты</translation>
    </message>
</context>
<context>
    <name>HsTimerScreen</name>
    <message>
        <source>Set time:</source>
        <translation>Задайте время:</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>h.</source>
        <translation>ч.</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Минуты</translation>
    </message>
    <message>
        <source>min.</source>
        <translation>мин.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
</context>
<context>
    <name>HsToast</name>
    <message>
        <source>Saved</source>
        <translation>Сохранено</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Schedule mode</source>
        <translation>Режим расписания</translation>
    </message>
    <message>
        <source>Pomodoro mode (%1/%2)</source>
        <translation>Режим помодоро (%1/%2)</translation>
    </message>
    <message>
        <source>Timer mode</source>
        <translation>Режим таймера</translation>
    </message>
    <message>
        <source>%1.
Lock disabled.</source>
        <translation>%1.
Блокировка снята.</translation>
    </message>
    <message>
        <source>%1.
Lock enabled.
%2 - %3</source>
        <translation>%1.
Блокировка включена.
%2 - %3</translation>
    </message>
    <message>
        <source>Hushwell</source>
        <translation>Hushwell</translation>
    </message>
    <message>
        <source>blocked</source>
        <translation>заблокировано</translation>
    </message>
    <message>
        <source>unblocked</source>
        <translation>разблокировано</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Blocking stopped in %1: the extension was switched off or removed</source>
        <translation>Блокировка в %1 прекращена: расширение отключено или удалено</translation>
    </message>
    <message>
        <source>%1 is not blocked: no Hushwell extension is connected from it</source>
        <translation>%1 не блокируется: из него не подключено расширение Hushwell</translation>
    </message>
</context>
</TS>
