// The task panel: a task file opened from the disk or from the samples,
// «Проверить» on the editor's source, every case green or red, and a failed
// case opened in the debugger (its machine right before its run).
// A task handed out as one link: the task file's text, deflated and in
// base64url, in the address's fragment after "#task=". Links are kept to
// linkLimit characters of fragment, which every browser and most mail and
// chat programs carry whole (a task file of about 10 KB).
export const linkLimit = 8000;
const linkPrefix = '#task=';

async function pipeBytes(bytes, transform) {
  const stream = new Blob([bytes]).stream().pipeThrough(transform);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

export async function taskFragment(text) {
  const packed = await pipeBytes(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
  let binary = '';
  for (const byte of packed) binary += String.fromCharCode(byte);
  return linkPrefix + btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export async function taskFromFragment(fragment) {
  if (!fragment.startsWith(linkPrefix)) return null;
  const base64 = fragment.slice(linkPrefix.length).replace(/-/g, '+').replace(/_/g, '/');
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  return new TextDecoder().decode(await pipeBytes(bytes, new DecompressionStream('deflate-raw')));
}

export function createTaskPanel({ $, taskSamples, session, editorText, onOpenCase, say }) {
  let taskName = '';
  let taskText = '';

  function show(name, text) {
    const opened = session().openTask(name, text);
    if (opened.errors) {
      say(`Ошибки в задаче:\n${opened.errors}`);
      if (!opened.title && !opened.cases) return;
    }
    taskName = name;
    taskText = text;
    $('share-task').disabled = false;
    $('task-heading').textContent = opened.title;
    $('task-statement').textContent = opened.statement;
    $('task-score').textContent = `Случаев: ${opened.cases.length}`;
    $('task-cases').replaceChildren();
    $('check-task').disabled = false;
    say(`Открыта задача ${name}`);
  }

  function caseItem(c, index) {
    const item = document.createElement('li');
    item.className = c.passed ? 'passed' : 'failed';
    const mark = document.createElement('span');
    mark.className = 'case-mark';
    mark.textContent = c.passed ? '✔' : '✘';
    mark.setAttribute('aria-label', c.passed ? 'пройден' : 'не пройден');
    const text = document.createElement('span');
    text.textContent = c.passed ? `${c.name} (баллов: ${c.points})` : `${c.name}: ${c.message}`;
    item.append(mark, text);
    if (!c.passed) {
      const open = document.createElement('button');
      open.type = 'button';
      open.textContent = 'Открыть в отладчике';
      open.addEventListener('click', () => onOpenCase(index, c.name));
      item.append(open);
    }
    return item;
  }

  function check() {
    if (!taskName) return;
    const cases = session().checkTask(editorText());
    const points = cases.reduce((sum, c) => sum + c.points, 0);
    const passed = cases.filter((c) => c.passed).length;
    $('task-score').textContent = `Пройдено случаев: ${passed} из ${cases.length}, баллов: ${points}`;
    $('task-cases').replaceChildren(...cases.map(caseItem));
  }

  for (const [index, sample] of taskSamples.entries()) $('sample-tasks').append(new Option(sample.name, String(index)));
  $('sample-tasks').addEventListener('change', () => {
    const sample = taskSamples[Number($('sample-tasks').value)];
    $('sample-tasks').value = '';
    if (sample) show(sample.name, sample.source);
  });
  $('open-task').addEventListener('click', () => $('task-input').click());
  $('task-input').addEventListener('change', async () => {
    const file = $('task-input').files[0];
    $('task-input').value = '';
    if (file) show(file.name, await file.text());
  });
  $('check-task').addEventListener('click', check);
  $('share-task').addEventListener('click', async () => {
    const fragment = await taskFragment(taskText);
    if (fragment.length > linkLimit) {
      say(`Задача слишком велика для ссылки: ${fragment.length} знаков, можно не больше ${linkLimit}`);
      return;
    }
    const link = `${location.origin}${location.pathname}${fragment}`;
    $('task-link').value = link;
    $('task-link').hidden = false;
    $('task-link').select();
    try {
      await navigator.clipboard.writeText(link);
      say('Ссылка на задачу скопирована');
    } catch {
      say('Ссылка на задачу — в поле под кнопками');
    }
  });
  // A task in the address: opened at start.
  const fromLink = async () => {
    try {
      const text = await taskFromFragment(location.hash);
      if (text !== null) show('задача из ссылки', text);
    } catch {
      say('Ссылка на задачу повреждена');
    }
  };
  window.addEventListener('hashchange', fromLink);
  return { show, check, fromLink };
}
