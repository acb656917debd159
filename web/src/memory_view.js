// The memory as a table with the memory window's nine columns and a column
// of marks (▶ at SAK, ● at a breakpoint, ◆ at a watched cell), and the register lines above it.
const cellCount = 256;

export function createMemoryView({ rows, scroller, registers }) {
  const rowElements = [];
  const texts = [];
  for (let cell = 0; cell < cellCount; ++cell) {
    const row = document.createElement('tr');
    row.dataset.cell = String(cell);
    row.append(document.createElement('td'));
    const number = document.createElement('th');
    number.scope = 'row';
    row.append(number);
    for (let column = 0; column < 8; ++column) row.append(document.createElement('td'));
    rowElements.push(row);
    texts.push('');
  }
  rows.append(...rowElements);
  let selected = 0;
  const view = {
    selected: () => selected,
    onSelect: null,
    select(cell, { scroll = true } = {}) {
      rowElements[selected].removeAttribute('aria-selected');
      rowElements[selected].classList.remove('selected');
      selected = cell;
      rowElements[cell].classList.add('selected');
      rowElements[cell].setAttribute('aria-selected', 'true');
      if (scroll) rowElements[cell].scrollIntoView({ block: 'nearest' });
    },
    // Rewrites the rows whose texts changed and the marks of every row.
    refresh(session, changes) {
      for (let cell = 0; cell < cellCount; ++cell) {
        const row = rowElements[cell];
        const text = session.memoryRow(cell);
        if (text !== texts[cell]) {
          texts[cell] = text;
          text.split('\t').forEach((column, i) => { row.cells[i + 1].textContent = column; });
        }
        const breakpoint = session.isBreakpoint(cell);
        const watched = session.isWatchpoint(cell);
        const mark = (cell === session.sak() ? '▶' : '') + (breakpoint ? '●' : '') + (watched ? '◆' : '');
        if (row.cells[0].textContent !== mark) {
          row.cells[0].textContent = mark;
          row.cells[0].setAttribute('aria-label', [cell === session.sak() ? 'следующая команда' : '',
            breakpoint ? 'точка останова' : '', watched ? 'наблюдение' : ''].filter(Boolean).join(', '));
        }
        row.classList.toggle('changed', changes?.cells[cell] === '1');
      }
      const lines = session.registerText().split('\n');
      registers.replaceChildren(...lines.map((line, i) => {
        const span = document.createElement('span');
        span.textContent = `${line}\n`;
        if (changes?.registers[i] === '1') span.className = 'changed';
        return span;
      }));
    },
  };
  rows.addEventListener('click', (event) => {
    const row = event.target.closest('tr');
    if (row) {
      view.select(Number(row.dataset.cell), { scroll: false });
      view.onSelect?.(selected);
    }
  });
  scroller.addEventListener('keydown', (event) => {
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: 16, PageUp: -16, Home: -cellCount, End: cellCount };
    if (!(event.key in moves)) return;
    event.preventDefault();
    view.select(Math.min(cellCount - 1, Math.max(0, selected + moves[event.key])));
    view.onSelect?.(selected);
  });
  return view;
}
