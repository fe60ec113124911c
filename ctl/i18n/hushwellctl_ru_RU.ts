<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>HsCtl</name>
    <message>
        <source>the mode, the block, the sites and the extensions</source>
        <translation>режим, блокировка, сайты и расширения</translation>
    </message>
    <message>
        <source>start a timed block (25m, 1h30m, 90) or lengthen the running one</source>
        <translation>начать блокировку на время (25m, 1h30m, 90) или продлить идущую</translation>
    </message>
    <message>
        <source>choose the mode while no block runs</source>
        <translation>выбрать режим, пока нет блокировки</translation>
    </message>
    <message>
        <source>show or change the site list</source>
        <translation>показать или изменить список сайтов</translation>
    </message>
    <message>
        <source>end the block early, after a three-minute wait</source>
        <translation>досрочно снять блокировку после трёхминутного ожидания</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>показать эту справку</translation>
    </message>
    <message>
        <source>No command given.</source>
        <translation>Не задана команда.</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Неизвестная команда: %1</translation>
    </message>
    <message>
        <source>help takes no arguments.</source>
        <translation>У help нет аргументов.</translation>
    </message>
    <message>
        <source>Usage: hushwellctl COMMAND [ARGUMENTS]</source>
        <translation>Использование: hushwellctl КОМАНДА [АРГУМЕНТЫ]</translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 refused while a block runs, 2 bad usage or input, 3 no server reachable.</source>
        <translation>Код выхода: 0 — выполнено, 1 — отказ во время блокировки, 2 — неверный вызов или данные, 3 — сервер недоступен.</translation>
    </message>
    <message>
        <source>Run &quot;hushwellctl help&quot; for the commands.</source>
        <translation>Список команд: «hushwellctl help».</translation>
    </message>
    <message>
        <source>A block runs until %1.</source>
        <translation>Блокировка идёт до %1.</translation>
    </message>
    <message>
        <source>The connection to hushwell-server was lost.</source>
        <translation>Связь с hushwell-server потеряна.</translation>
    </message>
    <message>
        <source>Cannot reach hushwell-server at %1. Is it running? Starting Hushwell starts it.</source>
        <translation>Нет связи с hushwell-server по адресу %1. Он запущен? Его запускает Hushwell.</translation>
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
        <source>Timer</source>
        <translation>Таймер</translation>
    </message>
    <message>
        <source>another browser</source>
        <translation>другой браузер</translation>
    </message>
    <message>
        <source>status takes only --json.</source>
        <translation>У status есть только параметр --json.</translation>
    </message>
    <message>
        <source>Mode: %1</source>
        <translation>Режим: %1</translation>
    </message>
    <message>
        <source>Block: until %1, %2 left</source>
        <translation>Блокировка: до %1, осталось %2</translation>
    </message>
    <message>
        <source>Block: none</source>
        <translation>Блокировка: нет</translation>
    </message>
    <message>
        <source>Sites: %1 (white list)</source>
        <translation>Сайтов: %1 (белый список)</translation>
    </message>
    <message>
        <source>Sites: %1</source>
        <translation>Сайтов: %1</translation>
    </message>
    <message>
        <source>Extensions: none connected</source>
        <translation>Расширения: ни одно не подключено</translation>
    </message>
    <message>
        <source>Extensions: %1</source>
        <translation>Расширений: %1</translation>
    </message>
    <message>
        <source>block takes a duration (25m, 1h30m, 90 for minutes) or until HH:MM.</source>
        <translation>У block указывается длительность (25m, 1h30m, 90 — в минутах) или until ЧЧ:ММ.</translation>
    </message>
    <message>
        <source>A block lasts from 1 minute to 24 hours.</source>
        <translation>Блокировка длится от 1 минуты до 24 часов.</translation>
    </message>
    <message>
        <source>The site list is empty. Add sites first: hushwellctl sites add SITE</source>
        <translation>Список сайтов пуст. Сначала добавьте сайты: hushwellctl sites add САЙТ</translation>
    </message>
    <message>
        <source>It can be lengthened, never shortened.</source>
        <translation>Её можно продлить, но не сократить.</translation>
    </message>
    <message>
        <source>hushwell-server did not start the block.</source>
        <translation>hushwell-server не начал блокировку.</translation>
    </message>
    <message>
        <source>Blocked until %1, %2 left.</source>
        <translation>Блокировка до %1, осталось %2.</translation>
    </message>
    <message>
        <source>mode takes timer, schedule or pomodoro.</source>
        <translation>У mode указывается timer, schedule или pomodoro.</translation>
    </message>
    <message>
        <source>The mode can change once it has ended.</source>
        <translation>Режим можно сменить, когда она закончится.</translation>
    </message>
    <message>
        <source>sites takes list, add SITE..., remove SITE..., import [--replace] FILE or export [FILE|-].</source>
        <translation>У sites указывается list, add САЙТ..., remove САЙТ..., import [--replace] ФАЙЛ или export [ФАЙЛ|-].</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Nothing was added.</source>
        <translation>Ничего не добавлено.</translation>
    </message>
    <message>
        <source>The site list is a white list: adding to it would let more sites through.</source>
        <translation>Список сайтов — белый: добавление в него открыло бы больше сайтов.</translation>
    </message>
    <message>
        <source>Every site is in the list already.</source>
        <translation>Все сайты уже есть в списке.</translation>
    </message>
    <message numerus="yes">
        <source>%n sites added</source>
        <translation>
            <numerusform>%n сайт добавлен</numerusform>
            <numerusform>%n сайта добавлено</numerusform>
            <numerusform>%n сайтов добавлено</numerusform>
        </translation>
    </message>
    <message>
        <source>Sites can be removed once it has ended.</source>
        <translation>Сайты можно удалить, когда она закончится.</translation>
    </message>
    <message>
        <source>%1 is not in the site list.</source>
        <translation>%1 нет в списке сайтов.</translation>
    </message>
    <message>
        <source>Nothing was removed.</source>
        <translation>Ничего не удалено.</translation>
    </message>
    <message numerus="yes">
        <source>%n sites removed</source>
        <translation>
            <numerusform>%n сайт удалён</numerusform>
            <numerusform>%n сайта удалено</numerusform>
            <numerusform>%n сайтов удалено</numerusform>
        </translation>
    </message>
    <message>
        <source>sites import takes one file (- for standard input), after --replace to replace the list.</source>
        <translation>У sites import указывается один файл (- для стандартного ввода), а перед ним --replace, чтобы заменить список.</translation>
    </message>
    <message>
        <source>The site list can be replaced once it has ended.</source>
        <translation>Список сайтов можно заменить, когда она закончится.</translation>
    </message>
    <message>
        <source>Standard input cannot be read.</source>
        <translation>Стандартный ввод не читается.</translation>
    </message>
    <message>
        <source>sites export takes at most one file.</source>
        <translation>У sites export указывается не больше одного файла.</translation>
    </message>
    <message numerus="yes">
        <source>%n sites written to %1</source>
        <translation>
            <numerusform>%n сайт записан в %1</numerusform>
            <numerusform>%n сайта записано в %1</numerusform>
            <numerusform>%n сайтов записано в %1</numerusform>
        </translation>
    </message>
    <message>
        <source>hushwell-server did not take the new site list; it may be too large.</source>
        <translation>hushwell-server не принял новый список сайтов; возможно, он слишком велик.</translation>
    </message>
    <message>
        <source>unlock takes no arguments.</source>
        <translation>У unlock нет аргументов.</translation>
    </message>
    <message>
        <source>No block is running.</source>
        <translation>Блокировки нет.</translation>
    </message>
    <message>
        <source>Ending it early takes a person at a terminal: run hushwellctl unlock in one.</source>
        <translation>Досрочно снять её можно только из терминала: запустите в нём hushwellctl unlock.</translation>
    </message>
    <message>
        <source>Time to premature unlock: %1 (Ctrl+C cancels)</source>
        <translation>До досрочной разблокировки: %1 (Ctrl+C — отмена)</translation>
    </message>
    <message>
        <source>The block has ended.</source>
        <translation>Блокировка закончилась.</translation>
    </message>
    <message>
        <source>Do you still want to unlock? [y/N]</source>
        <translation>Вы всё ещё хотите разблокировать? [y/N]</translation>
    </message>
    <message>
        <source>y</source>
        <translation>д</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>да</translation>
    </message>
    <message>
        <source>The block goes on.</source>
        <translation>Блокировка продолжается.</translation>
    </message>
    <message>
        <source>Unlocked.</source>
        <translation>Разблокировано.</translation>
    </message>
    <message>
        <source>focus time, blocked attempts and early unlocks of the last days (7 unless told)</source>
        <translation>время фокуса, попытки открыть сайты и досрочные разблокировки за последние дни (7, если не указано)</translation>
    </message>
    <message>
        <source>history takes --json and --days N, N from 1 to %1.</source>
        <translation>history принимает --json и --days N, N от 1 до %1.</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>История не читается: %1</translation>
    </message>
    <message numerus="yes">
        <source>Focus time in the last %n days: %1</source>
        <translation>
            <numerusform>Время фокуса за последний %n день: %1</numerusform>
            <numerusform>Время фокуса за последние %n дня: %1</numerusform>
            <numerusform>Время фокуса за последние %n дней: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n blocked attempts</source>
        <translation>
            <numerusform>%n попытка открыть</numerusform>
            <numerusform>%n попытки открыть</numerusform>
            <numerusform>%n попыток открыть</numerusform>
        </translation>
    </message>
    <message>
        <source>Blocks completed: %1</source>
        <translation>Завершённых блокировок: %1</translation>
    </message>
    <message>
        <source>Early unlocks: %1</source>
        <translation>Досрочных разблокировок: %1</translation>
    </message>
    <message numerus="yes">
        <source>Streak: %n days in a row with a completed block</source>
        <translation>
            <numerusform>Серия: %n день подряд с завершённой блокировкой</numerusform>
            <numerusform>Серия: %n дня подряд с завершённой блокировкой</numerusform>
            <numerusform>Серия: %n дней подряд с завершённой блокировкой</numerusform>
        </translation>
    </message>
    <message>
        <source>Sites tried most: none</source>
        <translation>Чаще всего открывали: ничего</translation>
    </message>
    <message>
        <source>Sites tried most:</source>
        <translation>Чаще всего открывали:</translation>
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
</TS>
