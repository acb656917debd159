// What the web tests share: where the built files are, a seeded random
// source, and running a program to its end with everything it printed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webBuild = process.env.VORN_WEB_BUILD ?? path.join(repoRoot, 'build', 'web');
export const nativeCli = process.env.VORN_NATIVE_CLI ?? path.join(repoRoot, 'build', 'default', 'cli', 'vorn-cli');
export const examplesDir = path.join(repoRoot, 'examples');

// mulberry32: the same cases on every run of a seed.
export function seededRandom(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.int = (n) => Math.floor(next() * n);
  next.pick = (items) => items[next.int(items.length)];
  return next;
}

// Runs command with args in cwd; resolves with status, stdout and stderr as bytes.
export function runProgram(command, args, cwd) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', reject);
    child.on('close', (status, signal) =>
      resolve({ status, signal, stdout: Buffer.concat(out), stderr: Buffer.concat(err) }));
  });
}

// Runs tasks with at most limit of them under way at once.
export async function inParallel(items, limit, task) {
  const results = new Array(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const index = next++;
      results[index] = await task(items[index], index);
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, worker));
  return results;
}

export function tempFolder(prefix) {
  return fs.mkdtempSync(path.join(fs.realpathSync(process.env.TMPDIR ?? '/tmp'), prefix));
}

// The page's core module under Node: the module finds its wasm beside it.
export async function loadCore() {
  const { createRequire } = await import('node:module');
  // The module that emscripten writes for the web and Node reads these two
  // names of CommonJS when it runs under Node.
  globalThis.__dirname = webBuild;
  globalThis.require = createRequire(import.meta.url);
  const { default: createVornCore } = await import(path.join(webBuild, 'vorn-core.js'));
  return createVornCore({ wasmBinary: fs.readFileSync(path.join(webBuild, 'vorn-core.wasm')) });
}
