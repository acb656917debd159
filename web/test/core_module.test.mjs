// The core's WebAssembly module as the page uses it: colours from the lexer,
// errors from the assembler, loads, runs, steps back and breakpoints.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { examplesDir, loadCore } from './support.mjs';

let core;
before(async () => { core = await loadCore(); });

const kinds = ['mnemonic', 'directive', 'register', 'label', 'name', 'number', 'punct', 'bad', 'comment'];
function tokens(source) {
  const flat = core.sourceTokens(source);
  const result = [];
  for (let i = 0; i < flat.length; i += 3) result.push([kinds[flat[i]], source.slice(flat[i + 1], flat[i + 2])]);
  return result;
}

describe('colouring from the lexer', () => {
  test('each kind of token, and offsets in UTF-16 units after Cyrillic and astral text', () => {
    const source = '; ключ 😀\nLOOP: add r1, [1, 2, 3] ; сумма 😀\n  .WORD 0x1F, -5\n jmp loop\n\tLD R2, @';
    assert.deepEqual(tokens(source), [
      ['comment', '; ключ 😀'],
      ['label', 'LOOP'], ['punct', ':'], ['mnemonic', 'add'], ['register', 'r1'], ['punct', ','],
      ['punct', '['], ['number', '1'], ['punct', ','], ['number', '2'], ['punct', ','], ['number', '3'],
      ['punct', ']'], ['comment', '; сумма 😀'],
      ['directive', '.WORD'], ['number', '0x1F'], ['punct', ','], ['punct', '-'], ['number', '5'],
      ['mnemonic', 'jmp'], ['name', 'loop'],
      ['mnemonic', 'LD'], ['register', 'R2'], ['punct', ','], ['bad', '@'],
    ]);
  });
});

describe('a page session', () => {
  test('errors as the student types: line, column in characters and the message', () => {
    const session = new core.PageSession();
    const errors = session.sourceProblems('; ё\n  LD R3, 5\nLOOP: FOO\n');
    assert.deepEqual(errors.map(({ line, column }) => [line, column]), [[2, 6], [3, 7]]);
    assert.match(errors[0].message, /R3/);
    assert.match(errors[1].message, /FOO/);
    assert.deepEqual(errors.map(({ severity }) => severity), ['error', 'error']);
    const warnings = session.sourceProblems('.ORG 10\nHLT\n');
    assert.ok(warnings.length > 0 && warnings.every(({ severity }) => severity === 'warning'), 'no .START: a warning');
    assert.deepEqual(session.sourceProblems('.START 10\n.ORG 10\nHLT\n'), []);
    session.delete();
  });

  test('every sample assembles, loads and runs to the state its test file gives', () => {
    for (const name of fs.readdirSync(examplesDir).filter((n) => n.endsWith('.vasm'))) {
      const fromSource = new core.PageSession();
      const fromFile = new core.PageSession();
      assert.deepEqual(fromSource.assembleAndLoad(fs.readFileSync(path.join(examplesDir, name), 'utf8')),
        { loaded: true, message: '' }, name);
      const dat = name.replace(/\.vasm$/, '.dat');
      assert.equal(fromFile.loadTestFile(dat, fs.readFileSync(path.join(examplesDir, dat))).loaded, true, dat);
      assert.equal(fromSource.run(1e6).stop, 0, `${name} halts`);
      fromFile.run(1e6);
      assert.equal(fromSource.registerText(), fromFile.registerText(), name);
      for (let cell = 0; cell < 256; ++cell) assert.equal(fromSource.memoryRow(cell), fromFile.memoryRow(cell));
      fromSource.delete();
      fromFile.delete();
    }
  });

  test('a source with errors loads nothing and keeps the machine as it was', () => {
    const session = new core.PageSession();
    session.assembleAndLoad('LD R1, 5\nHLT\n');
    session.step();
    const before = session.registerText();
    const result = session.assembleAndLoad('LD R3, 5\n');
    assert.equal(result.loaded, false);
    assert.match(result.message, /строка 1, столбец 4/);
    assert.equal(session.registerText(), before);
    session.delete();
  });

  test('a test file in code page 1251 with a broken word: the loader message, through C++ exceptions', () => {
    const session = new core.PageSession();
    const bytes = Buffer.concat([Buffer.from([0x23, 0x20, 0xcf, 0xf0, 0xe8, 0x0a]), Buffer.from('SA 20\n12\n9x\n')]);
    const result = session.loadTestFile('broken.dat', bytes);
    assert.equal(result.loaded, false);
    assert.notEqual(result.message, '');
    assert.match(session.memoryRow(20), /\t12\t/);  // the words before the error stay
    session.delete();
  });

  test('step back, breakpoints, run to a cell and the lines of cells', () => {
    const session = new core.PageSession();
    const source = '.START 10\n.ORG 10\nLD R1, 20\nADD R1, 20\nST R1, 21\nHLT\n.ORG 20\n.WORD 3\n';
    assert.equal(session.assembleAndLoad(source).loaded, true);
    assert.equal(session.cellOfLine(4), 11);
    assert.equal(session.lineOfCell(12), 5);
    assert.equal(session.cellOfLine(1), -1);
    session.toggleBreakpoint(12);
    assert.deepEqual([session.run(100).stop, session.sak()], [2, 12]);
    assert.equal(session.stepBack(), true);
    assert.equal(session.sak(), 11);
    assert.match(session.explainNext(), /^ADD R1/);
    assert.deepEqual([session.runUntil(13, 100).stop, session.sak()], [2, 12]);  // the breakpoint comes first
    session.clearBreakpoints();
    assert.deepEqual([session.runUntil(13, 100).stop, session.sak()], [3, 13]);
    assert.equal(session.lastChanges().cells[21], '1');
    assert.match(session.memoryRow(21), /\t6$/);
    session.delete();
  });

  test('a run that never halts goes on in slices and counts every instruction', () => {
    const session = new core.PageSession();
    assert.equal(session.assembleAndLoad('.START 10\n.ORG 10\nLOOP: JMP LOOP\n').loaded, true);
    let report = session.run(1000);
    let steps = report.steps;
    for (let i = 0; i < 9; ++i) {
      assert.equal(report.stop, 1);
      report = session.continueRun(1000);
      steps += report.steps;
    }
    assert.equal(steps, 10000);
    assert.equal(session.historyDepth(), 10000);
    session.delete();
  });
});

describe('a task in the page session', () => {
  const fixtures = path.join(path.dirname(new URL(import.meta.url).pathname), 'fixtures');
  const taskText = fs.readFileSync(path.join(examplesDir, 'tasks', 'max.vtask'), 'utf8');

  test('a wrong program fails cases with the student\'s messages, a right one passes every case', () => {
    const session = new core.PageSession();
    const opened = session.openTask('max.vtask', taskText);
    assert.equal(opened.errors, '');
    assert.equal(opened.title, 'Наибольшее число массива');
    const wrong = session.checkTask(fs.readFileSync(path.join(fixtures, 'max_first_only.vasm'), 'utf8'));
    assert.deepEqual(wrong.map((c) => c.name), opened.cases);
    assert.equal(wrong[0].passed, false);
    assert.notEqual(wrong[0].message, '');
    const right = session.checkTask(fs.readFileSync(path.join(fixtures, 'max_right.vasm'), 'utf8'));
    assert.ok(right.every((c) => c.passed && c.message === ''), JSON.stringify(right));
    session.delete();
  });

  test('a broken task file gives its errors at their lines and keeps the task open before', () => {
    const session = new core.PageSession();
    session.openTask('max.vtask', taskText);
    const broken = session.openTask('broken.vtask', 'task X\ncase A\n  frobnicate 5\n');
    assert.match(broken.errors, /^broken\.vtask:3:/);
    assert.equal(broken.title, 'Наибольшее число массива');
    session.delete();
  });

  test('a failed case opened in the debugger: the machine as the case starts it, its edits undone by step back', () => {
    const session = new core.PageSession();
    session.openTask('max.vtask', taskText);
    const source = fs.readFileSync(path.join(fixtures, 'max_first_only.vasm'), 'utf8');
    assert.equal(session.assembleAndLoad(source).loaded, true);
    assert.equal(session.openCase(1, source), '');  // «Другие числа»: ARRAY=7,-2,15,...
    assert.match(session.memoryRow(48), /\t7$/);
    assert.match(session.memoryRow(50), /\t15$/);
    assert.equal(session.run(1000).stop, 0);
    assert.match(session.memoryRow(32), /\t7$/);  // the wrong answer, for the student to follow
    assert.equal(session.openCase(99, source), 'Нет такого случая');
    session.delete();
  });
});
