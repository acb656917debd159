// The page itself in headless Chromium, served from localhost: the editor's
// marks from the core, assemble, step and step back, Stop on a runaway
// program, the text kept across reloads, offline after the first visit,
// keys, the accessibility tree, a phone's width, light and dark.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import puppeteer from 'puppeteer-core';

import { startServer } from '../tools/serve.mjs';
import { repoRoot, webBuild } from './support.mjs';

const shots = path.join(repoRoot, 'build', 'web-test');
let browser;
let server;
let url;

before(async () => {
  ({ server, url } = await startServer(webBuild));
  browser = await puppeteer.launch({
    executablePath: process.env.VORN_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
  fs.mkdirSync(shots, { recursive: true });
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function openPage(context, { width = 1366, height = 900, mobile = false } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.setViewport({ width, height, isMobile: mobile, hasTouch: mobile });
  await page.goto(url);
  await page.waitForSelector('body[data-core-ready]');
  return page;
}

const editorText = (page) => page.$eval('.cm-content', (node) => node.cmView?.view?.state.doc.toString()
  ?? [...node.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\n'));

async function replaceText(page, text) {
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

const textOf = (page, selector) => page.$eval(selector, (node) => node.textContent);

// A screenshot that is neither blank nor of one colour: the picture is drawn
// onto a canvas in a blank page of its own and its colours counted.
async function checkedScreenshot(page, name) {
  const file = path.join(shots, `${name}.png`);
  const data = await page.screenshot({ path: file });
  const viewer = await browser.newPage();
  const colours = await viewer.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length && seen.size < 64; i += 4 * 7) seen.add(pixels.readUInt32?.(i) ?? `${pixels[i]},${pixels[i + 1]},${pixels[i + 2]}`);
    return seen.size;
  }, Buffer.from(data).toString('base64'));
  await viewer.close();
  assert.ok(colours >= 16, `${name}.png has ${colours} colours: blank or nearly so`);
}

describe('the page', () => {
  test('an error is marked as the student types and the mark goes once it is mended', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await replaceText(page, '.START MAIN\n.ORG 10\nMAIN: LD R3, 5\nHLT');
    await page.waitForSelector('.cm-lintRange-error');
    assert.match(await textOf(page, '#problems'), /Строка 3, ошибка: неизвестный регистр «R3»/);
    assert.equal(await page.$eval('.cm-lintRange-error', (node) => node.textContent), 'R3');
    assert.ok(await page.$('.tok-mnemonic'), 'mnemonics coloured');
    await checkedScreenshot(page, 'error-marked');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('End');
    for (let i = 0; i < 5; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('R1, 5');
    await page.waitForFunction(() => !document.querySelector('.cm-lintRange-error'));
    assert.equal(await textOf(page, '#problems'), '');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('assemble, step and step back change the registers and take them back', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await replaceText(page, '.START 10\n.ORG 10\nLD R1, 20\nADD R1, 20\nHLT\n.ORG 20\n.WORD 7\n');
    await page.click('#assemble');
    await page.waitForFunction(() => !document.querySelector('#step').disabled);
    const loaded = await textOf(page, '#registers');
    assert.match(loaded, /SAK\(10\)=10;/);
    await page.click('#step');
    await page.click('#step');
    await page.waitForFunction(() => /R1\(10\)=14;/.test(document.querySelector('#registers').textContent));
    assert.match(await textOf(page, '#explanation'), /^HLT/);
    assert.ok(await page.$('#registers .changed'), 'the changed registers are marked');
    assert.match(await textOf(page, 'tr.selected'), /0C \(12\)/);
    await checkedScreenshot(page, 'stepped');
    await page.click('#step-back');
    await page.click('#step-back');
    await page.waitForFunction((text) => document.querySelector('#registers').textContent === text, {}, loaded);
    await page.click('#step-back');
    await page.waitForFunction(() => /Шаг назад невозможен/.test(document.querySelector('#message').textContent));
    await context.close();
  });

  test('a watched cell stops the run after its write, is listed, and back to the write undoes it', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await replaceText(page, '.START 10\n.ORG 10\nLD R1, 20\nADD R1, 20\nST R1, 21\nHLT\n.ORG 20\n.WORD 7\nSUM: .WORD 0\n');
    await page.click('#assemble');
    await page.waitForFunction(() => !document.querySelector('#watchpoint').disabled);
    await page.click('#memory-rows tr[data-cell="21"]');
    await page.click('#watchpoint');
    await page.waitForFunction(() => /15 \(21\): 0/.test(document.querySelector('#watch-list').textContent));
    await page.click('#run');
    await page.waitForFunction(() => document.querySelector('#message').textContent
      === 'Остановлено после записи в ячейку 15 (21) командой из ячейки 0C (12). Выполнено команд: 3');
    assert.match(await textOf(page, '#watch-list'), /SUM — 15 \(21\): 14/);
    assert.match(await textOf(page, 'tr[data-cell="21"] td'), /◆/);
    await page.click('#memory-rows tr[data-cell="21"]');
    await page.click('#back-to-write');
    await page.waitForFunction(() => /SAK\(10\)=12;/.test(document.querySelector('#registers').textContent));
    assert.match(await textOf(page, '#watch-list'), /15 \(21\): 0/);
    assert.match(await textOf(page, '#registers'), /SAK\(10\)=12;/);
    await context.close();
  });

  test('a task: red cases for a wrong program, one opened in the debugger, then green for a right one', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    const maxTask = await page.$$eval('#sample-tasks option',
      (options) => options.find((option) => option.textContent === 'max.vtask').value);
    await page.select('#sample-tasks', maxTask);
    await page.waitForFunction(() => !document.querySelector('#check-task').disabled);
    assert.match(await textOf(page, '#task-heading'), /Наибольшее число массива/);
    const upload = async (file) => {
      const input = await page.$('#file-input');
      await input.uploadFile(file);
      await page.waitForFunction((name) => document.querySelector('#file-name').textContent === name, {},
        path.basename(file));
    };
    await upload(path.join(path.dirname(new URL(import.meta.url).pathname), 'fixtures', 'max_first_only.vasm'));
    await page.click('#check-task');
    await page.waitForSelector('#task-cases li.failed');
    const failed = await page.$$eval('#task-cases li.failed', (items) => items.map((item) => item.textContent));
    assert.match(failed[0], /Пример из условия/);
    await page.click('#task-cases li.failed button');
    await page.waitForFunction(() => /Случай «Пример из условия» открыт/.test(document.querySelector('#message').textContent));
    assert.equal(await page.$eval('#step', (button) => button.disabled), false);
    await checkedScreenshot(page, 'task-red');
    await upload(path.join(path.dirname(new URL(import.meta.url).pathname), 'fixtures', 'max_right.vasm'));
    await page.click('#check-task');
    await page.waitForFunction(() => document.querySelectorAll('#task-cases li.passed').length > 0
      && document.querySelectorAll('#task-cases li.failed').length === 0);
    assert.match(await textOf(page, '#task-score'), /Пройдено случаев: (\d+) из \1/);
    await checkedScreenshot(page, 'task-green');
    await context.close();
  });

  test('a task handed out in the address opens by itself; the page makes such links', async () => {
    const text = fs.readFileSync(path.join(repoRoot, 'examples', 'tasks', 'sum.vtask'), 'utf8');
    const fragment = `#task=${zlib.deflateRawSync(Buffer.from(text)).toString('base64url')}`;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url + fragment);
    await page.waitForSelector('body[data-core-ready]');
    const heading = await textOf(page, '#task-heading');
    assert.equal(heading, text.match(/^task (.*)$/m)[1]);
    await page.click('#share-task');
    await page.waitForFunction(() => !document.querySelector('#task-link').hidden);
    const link = await page.$eval('#task-link', (input) => input.value);
    assert.equal(zlib.inflateRawSync(Buffer.from(new URL(link).hash.slice('#task='.length), 'base64url')).toString(),
      text);
    await context.close();
  });

  test('a program that never halts runs in slices and Stop ends it', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await replaceText(page, '.START 10\n.ORG 10\nLOOP: JMP LOOP\n');
    await page.click('#assemble');
    await page.waitForFunction(() => !document.querySelector('#run').disabled);
    await page.click('#run');
    // Slices have run and the page still answers: the counter moves.
    await page.waitForFunction(() => /команд: [1-9]/.test(document.querySelector('#message').textContent));
    await page.click('#stop');
    await page.waitForFunction(() => /^Выполнение остановлено\. Выполнено команд: \d+$/
      .test(document.querySelector('#message').textContent));
    assert.equal(await page.$eval('#run', (button) => button.disabled), false);
    await context.close();
  });

  test('the text is back after a reload, and the page works offline after the first visit', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || document.body.dataset.offlineReady);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await replaceText(page, '; моя программа\n.ORG 10\nHLT');
    await page.reload();
    await page.waitForSelector('body[data-core-ready]');
    assert.equal(await editorText(page), '; моя программа\n.ORG 10\nHLT');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForSelector('body[data-core-ready]');
    assert.equal(await editorText(page), '; моя программа\n.ORG 10\nHLT');
    await page.click('#assemble');
    await page.waitForFunction(() => /Загружено/.test(document.querySelector('#message').textContent));
    await checkedScreenshot(page, 'offline');
    await context.close();
  });

  test('the keyboard alone: keys of the page and buttons reached with Tab', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await replaceText(page, '.START 10\n.ORG 10\nLD R1, 20\nHLT\n.ORG 20\n.WORD 7\n');
    await page.keyboard.down('Control');
    await page.keyboard.press('F9');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => !document.querySelector('#step').disabled);
    await page.keyboard.press('F8');
    await page.waitForFunction(() => /R1\(10\)=7;/.test(document.querySelector('#registers').textContent));
    await page.keyboard.down('Shift');
    await page.keyboard.press('F8');
    await page.keyboard.up('Shift');
    await page.waitForFunction(() => /R1\(10\)=0;/.test(document.querySelector('#registers').textContent));
    await page.focus('#open-file');
    const reached = new Set();
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
    }
    for (const id of ['save-file', 'samples']) assert.ok(reached.has(id), `Tab reaches ${id}`);
    assert.match(await textOf(page, '#key-list'), /F8Шаг/);
    const keysOf = (id) => page.$eval(id, (button) => button.getAttribute('aria-keyshortcuts'));
    assert.equal(await keysOf('#assemble'), 'Control+F9');
    assert.equal(await keysOf('#stop'), 'Control+F2 Escape');
    await context.close();
  });

  test('a screen reader finds labelled controls, the editor and the memory table', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    const tree = await page.accessibility.snapshot({ interestingOnly: true });
    const nodes = [];
    const walk = (node) => { nodes.push(node); (node.children ?? []).forEach(walk); };
    walk(tree);
    const named = (role, name) => nodes.some((node) => node.role === role && node.name === name);
    for (const name of ['Ассемблировать и загрузить', 'Шаг', 'Шаг назад', 'Пуск', 'Стоп', 'Открыть…', 'Сохранить']) {
      assert.ok(named('button', name), `button ${name}`);
    }
    assert.ok(nodes.some((node) => node.role === 'textbox' && node.name === 'Исходный текст программы'), 'the editor');
    const table = await page.accessibility.snapshot({ root: await page.$('#memory'), interestingOnly: false });
    assert.deepEqual([table.role, table.name], ['table', 'Память']);
    const headers = [];
    const walkHeaders = (node) => {
      if (node.role === 'columnheader') headers.push(node.name);
      (node.children ?? []).forEach(walkHeaders);
    };
    walkHeaders(table);
    assert.deepEqual(headers.slice(1, 10), ['Номер', 'КОР', 'R', 'B', 'X', 'D', '8 с. с.', '16 с. с.', '10 с. с.']);
    assert.ok(named('slider', 'Скорость анимации'), 'the speed');
    await context.close();
  });

  test('a phone\'s width: nothing wider than the screen; light and dark follow the system', async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, { width: 390, height: 844, mobile: true });
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(widths[0] <= widths[1], `page ${widths[0]} px on a screen of ${widths[1]} px`);
    await checkedScreenshot(page, 'phone');
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    const light = await background();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    const dark = await background();
    assert.notEqual(light, dark);
    await checkedScreenshot(page, 'phone-dark');
    await context.close();
  });
});
