// The task panel: a task file opened from the disk or from the samples,
// «Проверить» on the editor's source, every case green or red, and a failed
// case opened in the debugger (its machine right before its run).
export function createTaskPanel({ $, taskSamples, session, editorText, onOpenCase, say }) {
  let taskName = '';

  function show(name, text) {
    const opened = session().openTask(name, text);
    if (opened.errors) {
      say(`Ошибки в задаче:\n${opened.errors}`);
      if (!opened.title && !opened.cases) return;
    }
    taskName = name;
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
  return { show, check };
}
