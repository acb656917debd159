// The page's figures, in headless Chromium from a localhost server:
//  - what the first visit transfers, each file gzip-compressed (at most 1 MB);
//  - the first usable screen: from the start of the navigation to an editor
//    that takes keys (at most 500 ms), the median of several fresh visits;
//  - the interpreter in the page against the native run loop, instructions
//    a second of the emulator's Run on the same program (at least 0.5 times);
//  - how soon Stop ends a program that never halts (at most 100 ms), from the
//    click to the message of the stopped run, the longest of several.
// Run with node after scripts/web.sh --no-serve and the native build:
//   node bench/web_page_bench.mjs [--json]
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { default: puppeteer } = await import(path.join(root, 'web', 'node_modules', 'puppeteer-core', 'lib', 'esm',
  'puppeteer', 'puppeteer-core.js'));
const { startServer } = await import(path.join(root, 'web', 'tools', 'serve.mjs'));
const webBuild = path.join(root, 'build', 'web');
const nativeBuild = path.join(root, 'build', 'default', 'cli');

const visits = 9;
const steps = 50_000_000;
// A loop that loads, adds and stores: memory and registers change at every turn.
const program = '.START 10\n.ORG 10\nLOOP: LD R1, 20\nADD R1, 21\nST R1, 20\nJMP LOOP\n.ORG 20\n.WORD 0\n.WORD 1\n';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeInstructionsPerSecond() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-bench-'));
  fs.writeFileSync(path.join(folder, 'loop.vasm'), program);
  execFileSync(path.join(nativeBuild, 'asm', 'vorn-asm'), ['loop.vasm'], { cwd: folder });
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const began = process.hrtime.bigint();
    spawnSync(path.join(nativeBuild, 'vorn-cli'), ['--max-steps', String(steps), 'load', 'loop.dat', 'run'],
      { cwd: folder, stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - began) / 1e9);
  }
  fs.rmSync(folder, { recursive: true, force: true });
  return steps / median(times);
}

async function firstVisit(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const files = new Set();
  page.on('requestfinished', (request) => files.add(new URL(request.url()).pathname));
  await page.goto(url);
  await page.waitForSelector('body[data-core-ready]');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForNetworkIdle({ idleTime: 200 });
  await context.close();
  let bytes = 0;
  for (const name of files) {
    const file = path.join(webBuild, name === '/' ? 'index.html' : name);
    if (fs.existsSync(file)) bytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return { bytes, files: [...files].sort() };
}

async function usableScreen(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForSelector('body[data-editor-ready]');
  const milliseconds = await page.evaluate(() => Number(document.body.dataset.editorReady));
  await context.close();
  return milliseconds;
}

async function pageInstructionsPerSecond(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('body[data-core-ready]');
  const rates = [];
  for (let i = 0; i < 3; ++i) {
    const { steps: done, seconds } = await page.evaluate((source, count) => window.vornMeasureRun(source, count),
      program, steps);
    rates.push(done / seconds);
  }
  await page.close();
  return median(rates);
}

async function stopLatency(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector('body[data-core-ready]');
  await page.evaluate(() => { localStorage.clear(); });
  const latencies = [];
  for (let i = 0; i < 5; ++i) {
    latencies.push(await page.evaluate(async (source) => {
      const $ = (id) => document.getElementById(id);
      const input = $('file-input');
      const transfer = new DataTransfer();
      transfer.items.add(new File([source], 'loop.vasm'));
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
      await new Promise((resolve) => { setTimeout(resolve, 50); });
      $('assemble').click();
      $('run').click();
      await new Promise((resolve) => { setTimeout(resolve, 300); });  // the run well under way
      const clicked = performance.now();
      $('stop').click();
      while ($('stop').disabled === false) await new Promise((resolve) => { setTimeout(resolve, 0); });
      return performance.now() - clicked;
    }, program));
  }
  await page.close();
  return Math.max(...latencies);
}

const { server, url } = await startServer(webBuild);
const browser = await puppeteer.launch({ executablePath: process.env.VORN_CHROMIUM ?? '/usr/bin/chromium',
  headless: true, args: ['--no-sandbox', '--disable-dev-shm-usage'] });
try {
  const transfer = await firstVisit(browser, url);
  const screens = [];
  for (let i = 0; i < visits; ++i) screens.push(await usableScreen(browser, url));
  const pageRate = await pageInstructionsPerSecond(browser, url);
  const stopMilliseconds = await stopLatency(browser, url);
  const nativeRate = nativeInstructionsPerSecond();
  const figures = {
    first_visit_gzip_bytes: transfer.bytes,
    first_visit_files: transfer.files,
    first_usable_screen_ms: Math.round(median(screens) * 10) / 10,
    page_instructions_per_second: Math.round(pageRate),
    native_instructions_per_second: Math.round(nativeRate),
    page_to_native: Math.round((pageRate / nativeRate) * 100) / 100,
    stop_latency_ms: Math.round(stopMilliseconds * 10) / 10,
  };
  if (process.argv.includes('--json')) {
    console.log(JSON.stringify(figures));
  } else {
    console.log(`first visit, gzip:        ${(figures.first_visit_gzip_bytes / 1024).toFixed(1)} KiB (target <= 1024 KiB), ${transfer.files.length} files`);
    console.log(`first usable screen:      ${figures.first_usable_screen_ms} ms median of ${visits} (target <= 500 ms)`);
    console.log(`run loop in the page:     ${(pageRate / 1e6).toFixed(1)} M instructions/s`);
    console.log(`native run loop:          ${(nativeRate / 1e6).toFixed(1)} M instructions/s`);
    console.log(`page / native:            ${figures.page_to_native} (target >= 0.5)`);
    console.log(`Stop to a stopped run:    ${figures.stop_latency_ms} ms, the longest of 5 (target <= 100 ms)`);
  }
} finally {
  await browser.close();
  server.close();
}
