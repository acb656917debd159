// The page: the editor, the machine's commands and the memory table around
// the core in WebAssembly.
import { createEditor } from './editor.js';
import { ariaKeys, installKeys } from './keys.js';
import { createMemoryView } from './memory_view.js';
import { createRunner } from './runner.js';
import { samples, taskSamples } from './samples.js';
import { keepName, keepReplaced, keepSource, storedSource } from './storage.js';
import { createTaskPanel } from './task_panel.js';

const $ = (id) => document.getElementById(id);
const messageBreak = /\n\r/g;

const stored = storedSource();
let fileName = stored.name;
let core = null;
let session = null;
let loaded = false;

const editor = createEditor($('editor'), {
  text: stored.text ?? samples[0]?.source ?? '',
  onChange: (text) => keepSource(text),
  tokensOf: (text) => core.sourceTokens(text),
  errorsOf: (text) => session.sourceProblems(text),
});
if (stored.text === null) keepSource(editor.text());
$('file-name').textContent = fileName;

editor.onDiagnostics = (diagnostics) => {
  const problems = $('problems');
  problems.replaceChildren(...diagnostics.slice(0, 30).map((d) => {
    const item = document.createElement('button');
    item.type = 'button';
    item.className = `problem ${d.severity}`;
    const line = editor.view.state.doc.lineAt(d.from);
    const kind = d.severity === 'warning' ? 'предупреждение' : 'ошибка';
    item.textContent = `Строка ${line.number}, ${kind}: ${d.message}`;
    item.addEventListener('click', () => {
      editor.view.dispatch({ selection: { anchor: d.from }, scrollIntoView: true });
      editor.view.focus();
    });
    return item;
  }));
  problems.dataset.count = String(diagnostics.length);
};

const memory = createMemoryView({ rows: $('memory-rows'), scroller: $('memory-scroll'), registers: $('registers') });

function say(text) {
  $('message').textContent = text.replace(messageBreak, '\n');
}

// The watched cells, each by its labels when the source names it, with its
// word in decimal.
function refreshWatchList() {
  const items = [];
  for (let cell = 0; cell < 256; ++cell) {
    if (!session.isWatchpoint(cell)) continue;
    const item = document.createElement('li');
    const row = session.memoryRow(cell).split('\t');
    const names = session.labelsOfCell(cell);
    item.textContent = `${names ? `${names} — ` : ''}${row[0]}: ${row.at(-1)}`;
    items.push(item);
  }
  $('watch-list').replaceChildren(...items);
}

function refresh(changes) {
  memory.refresh(session, changes);
  refreshWatchList();
  memory.select(session.sak());
  $('explanation').textContent = loaded ? session.explainNext() : '';
  editor.markCurrentLine(loaded ? session.lineOfCell(session.sak()) : 0);
}

const runButtons = ['step', 'step-back', 'run', 'run-to-cursor', 'animate', 'breakpoint', 'watchpoint',
  'back-to-write'];
function setCommands() {
  const busy = runner.isRunning();
  for (const id of runButtons) $(id).disabled = !loaded || (busy && id !== 'animate');
  $('assemble').disabled = busy;
  $('stop').disabled = !busy;
  $('animate').textContent = runner.isAnimated() ? 'Остановить анимацию' : 'Анимация';
  $('animate').setAttribute('aria-pressed', String(runner.isAnimated()));
}

const runner = createRunner({ continueRun: (n) => session.continueRun(n) }, {
  onSlice: (run) => {
    refresh(run.animated ? session.lastSliceChanges() : session.lastChanges());
    say(`Выполняется… команд: ${run.steps.toLocaleString('ru-RU')}`);
  },
  onEnd: (report) => {
    refresh(session.lastChanges());
    say(session.runEndText(report, report.why === 'stopped'));
    setCommands();
  },
});

function afterLoad(result, what) {
  loaded = result.loaded || loaded;
  say(result.message || (result.loaded ? `Загружено: ${what}` : ''));
  refresh(session.lastChanges());
  setCommands();
}

const speed = () => Number($('speed').value);
const cursorCell = () => {
  if (document.activeElement?.closest?.('#editor')) {
    const cell = session.cellOfLine(editor.cursorLine());
    if (cell >= 0) return cell;
  }
  return memory.selected();
};

const commands = {
  isRunning: () => runner.isRunning(),
  assemble() {
    if (!session || runner.isRunning()) return;
    afterLoad(session.assembleAndLoad(editor.text()), fileName);
  },
  step() {
    if (!loaded || runner.isRunning()) return;
    session.step();
    refresh(session.lastChanges());
    say('');
  },
  stepBack() {
    if (!loaded || runner.isRunning()) return;
    say(session.stepBack() ? '' : session.stepBackRefusedText());
    refresh(session.lastChanges());
  },
  run() {
    if (!loaded) return;
    runner.start((n) => session.run(n));
    setCommands();
  },
  runToCursor() {
    if (!loaded) return;
    const cell = cursorCell();
    runner.start((n) => session.runUntil(cell, n));
    setCommands();
  },
  animate() {
    if (!loaded) return;
    if (runner.isAnimated()) return runner.stop();
    if (runner.isRunning()) return;
    runner.start((n) => session.run(n), { animated: true, speed });
    setCommands();
  },
  stop() { runner.stop(); },
  breakpoint() {
    if (!loaded) return;
    const cell = cursorCell();
    session.toggleBreakpoint(cell);
    memory.refresh(session, session.lastChanges());
    say(session.isBreakpoint(cell) ? `Точка останова в ячейке ${cell}` : `Точка останова в ячейке ${cell} снята`);
  },
  watchpoint() {
    if (!loaded) return;
    const cell = cursorCell();
    session.toggleWatchpoint(cell);
    refresh(session.lastChanges());
    say(session.isWatchpoint(cell) ? `Наблюдение за ячейкой ${cell}` : `Наблюдение за ячейкой ${cell} снято`);
  },
  backToWrite() {
    if (!loaded || runner.isRunning()) return;
    const cell = cursorCell();
    const found = session.backToWrite(cell);
    refresh(session.lastChanges());
    say(session.backToWriteText(cell, found));
  },
  open() { $('file-input').click(); },
  save() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([editor.text()], { type: 'text/plain;charset=utf-8' }));
    link.download = fileName.endsWith('.vasm') ? fileName : `${fileName}.vasm`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  },
};

function openSource(name, text) {
  keepReplaced(editor.text());
  editor.replace(text);
  fileName = name;
  keepName(name);
  $('file-name').textContent = name;
  say(`Открыт файл ${name} (прежний текст — Ctrl+Z)`);
}

$('file-input').addEventListener('change', async () => {
  const file = $('file-input').files[0];
  $('file-input').value = '';
  if (!file) return;
  if (file.name.toLowerCase().endsWith('.dat')) {
    if (session) afterLoad(session.loadTestFile(file.name, new Uint8Array(await file.arrayBuffer())), file.name);
  } else {
    openSource(file.name, await file.text());
  }
});

for (const [index, sample] of samples.entries()) {
  $('samples').append(new Option(sample.name, String(index)));
}
$('samples').addEventListener('change', () => {
  const sample = samples[Number($('samples').value)];
  $('samples').value = '';
  if (sample) openSource(sample.name, sample.source);
});

memory.onSelect = () => {};
for (const [id, command] of Object.entries({
  assemble: 'assemble', step: 'step', 'step-back': 'stepBack', run: 'run', 'run-to-cursor': 'runToCursor',
  animate: 'animate', stop: 'stop', breakpoint: 'breakpoint', watchpoint: 'watchpoint', 'back-to-write': 'backToWrite',
  'open-file': 'open', 'save-file': 'save',
})) {
  $(id).addEventListener('click', () => commands[command]());
  $(id).setAttribute('aria-keyshortcuts', ariaKeys(command));
}
$('speed').addEventListener('input', () => {
  $('speed-value').textContent = $('speed').value;
  $('speed').setAttribute('aria-valuetext', `${$('speed').value} команд в секунду`);
});
installKeys(commands, $('key-list'));

const taskPanel = createTaskPanel({
  $,
  taskSamples,
  session: () => session,
  editorText: () => editor.text(),
  say,
  // The failed case in the debugger: the source loaded, then the case's
  // memory and registers set as they stand right before its run.
  onOpenCase(index, name) {
    if (runner.isRunning()) return;
    const load = session.assembleAndLoad(editor.text());
    if (!load.loaded) return afterLoad(load, fileName);
    loaded = true;
    const problem = session.openCase(index, editor.text());
    refresh(session.lastChanges());
    setCommands();
    say(problem || `Случай «${name}» открыт: машина перед его запуском`);
  },
});

setCommands();
// The editor takes keys from here on: when, for the benchmark of the first screen.
document.body.dataset.editorReady = String(performance.now());

const { default: createVornCore } = await import('./vorn-core.js');
core = await createVornCore();
session = new core.PageSession();
editor.attachCore();
refresh(null);
await taskPanel.fromLink();
document.body.dataset.coreReady = 'true';

// The benchmark's door: instructions a second of the emulator's run in the
// page, in slices of a million instructions as the page runs them (the
// first slices are warm-up: the engine compiles the loop fully only after a
// few calls).
window.vornMeasureRun = (source, steps) => {
  const bench = new core.PageSession();
  bench.assembleAndLoad(source);
  const slice = 1_000_000;
  bench.run(slice);
  for (let i = 0; i < 5; ++i) bench.continueRun(slice);
  const began = performance.now();
  let done = 0;
  while (done < steps) done += bench.continueRun(slice).steps;
  const seconds = (performance.now() - began) / 1000;
  bench.delete();
  return { steps: done, seconds };
};

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').then(() => { document.body.dataset.offlineReady = 'true'; },
    () => {});
}
