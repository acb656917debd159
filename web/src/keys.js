// The page's keys: only keys that the browser leaves to the page (not F5,
// F11, F12, F6, F7 or Ctrl+W, Ctrl+T, Ctrl+N), listed in the page too. The
// commands that the desktop's menus offer have the desktop's keys (the core's
// table in core/text/command_text.h, which a test compares with this one);
// Escape stops a run as well, as it stops an animation on the desktop.
export const keyTable = [
  { key: 'Ctrl+F9', command: 'assemble', text: 'Ассемблировать и загрузить' },
  { key: 'F8', command: 'step', text: 'Шаг' },
  { key: 'Shift+F8', command: 'stepBack', text: 'Шаг назад' },
  { key: 'F9', command: 'run', text: 'Пуск' },
  { key: 'F4', command: 'runToCursor', text: 'До курсора' },
  { key: 'Shift+F9', command: 'animate', text: 'Анимация (ещё раз — остановить)' },
  { key: 'Ctrl+F2', command: 'stop', text: 'Стоп' },
  { key: 'Escape', command: 'stop', text: 'Стоп' },
  { key: 'Ctrl+F8', command: 'breakpoint', text: 'Точка останова на строке или ячейке' },
  { key: 'Shift+F2', command: 'watchpoint', text: 'Наблюдать за ячейкой строки или таблицы' },
  { key: 'Shift+F4', command: 'backToWrite', text: 'Назад к последней записи в ячейку' },
  { key: 'Ctrl+O', command: 'open', text: 'Открыть файл' },
  { key: 'Ctrl+S', command: 'save', text: 'Сохранить файл' },
];

// The keys of a command as aria-keyshortcuts writes them: "Control+F9 Escape".
export function ariaKeys(command) {
  return keyTable
    .filter((entry) => entry.command === command)
    .map(({ key }) => key.replace(/^Ctrl\+/, 'Control+'))
    .join(' ');
}

function keyName(event) {
  const parts = [];
  if (event.ctrlKey || event.metaKey) parts.push('Ctrl');
  if (event.shiftKey) parts.push('Shift');
  if (event.altKey) parts.push('Alt');
  parts.push(event.key === ' ' ? 'Space' : event.key);
  return parts.join('+');
}

// Calls commands[name] for a key of the table, and keeps the browser's own
// meaning of that key away.
export function installKeys(commands, list) {
  for (const { key, text } of keyTable) {
    const term = document.createElement('dt');
    term.textContent = key;
    const description = document.createElement('dd');
    description.textContent = text;
    list.append(term, description);
  }
  window.addEventListener('keydown', (event) => {
    const name = keyName(event);
    const entry = keyTable.find(({ key }) => key === name);
    if (!entry) return;
    if (entry.command === 'stop' && !commands.isRunning()) return;
    event.preventDefault();
    commands[entry.command]();
  }, true);
}
