<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>HsAboutPane</name>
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
</context>
<context>
    <name>HsCommonPane</name>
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
    <name>HsExtensionPane</name>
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
</context>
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
    <name>HsIntervalDelegate</name>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>HsModePane</name>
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
</context>
<context>
    <name>HsPomodoroPane</name>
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
    <name>HsSchedulePane</name>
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
        <source>Schedule</source>
        <translation>Расписание</translation>
    </message>
    <message>
        <source>Schedule is empty</source>
        <translation>Расписание пусто</translation>
    </message>
    <message>
        <source>Blocking the app immediately after saving</source>
        <translation>Блокировка начнётся сразу после сохранения</translation>
    </message>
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
        <translation>Закрыть настройки списка сайтов?</translation>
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
    <name>HsSiteListPane</name>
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
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>HsSpinBox</name>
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
    <name>HsToast</name>
    <message>
        <source>Saved</source>
        <translation>Сохранено</translation>
    </message>
</context>
</TS>
