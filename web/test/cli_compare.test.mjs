// vorn-cli.js under Node against the native vorn-cli: the same arguments in
// the same folder give the same bytes on both streams, the same files and the
// same exit status, on every sample and on a seeded random corpus.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { examplesDir, inParallel, nativeCli, runProgram, seededRandom, tempFolder, webBuild } from './support.mjs';

const webCli = path.join(webBuild, 'vorn-cli.js');
const parallel = 8;

// Both programs on one argument list; a written file (a trace) is compared too.
async function compare(args, cwd, writtenFile) {
  const read = () => (writtenFile && fs.existsSync(path.join(cwd, writtenFile))
    ? fs.readFileSync(path.join(cwd, writtenFile)) : null);
  const native = await runProgram(nativeCli, args, cwd);
  const nativeFile = read();
  if (writtenFile) fs.rmSync(path.join(cwd, writtenFile), { force: true });
  const web = await runProgram('node', [webCli, ...args], cwd);
  const what = `vorn-cli ${args.join(' ')}`;
  assert.equal(web.status, native.status, `${what}: exit status`);
  assert.deepEqual(web.stdout, native.stdout, `${what}: standard output`);
  assert.deepEqual(web.stderr, native.stderr, `${what}: standard error`);
  assert.deepEqual(read(), nativeFile, `${what}: ${writtenFile}`);
}

const samples = fs.readdirSync(examplesDir).filter((name) => name.endsWith('.dat')).sort();

// A copy of the samples in a folder of its own: each case that writes a file
// writes it there, under a name of its own.
function sampleFolder() {
  const folder = tempFolder('vorn-cli-samples-');
  for (const name of samples) fs.copyFileSync(path.join(examplesDir, name), path.join(folder, name));
  return folder;
}

test('every sample gives the native output under each kind of command', async () => {
  assert.ok(samples.length >= 5, 'the samples are there');
  const folder = sampleFolder();
  const lists = samples.flatMap((file) => [
    ['load', file, 'run'],
    ['--json', 'load', file, 'run', 'find', '8', '0', '0'],
    ['--trace', 'load', file, 'run', 'back', '3', 'disasm', '16', '40'],
    ['--max-steps', '5', 'load', file, 'run'],
    ['load', file, 'step', '7', 'back', '9'],
    ['load', file, 'break', '20', 'run', 'until', '24', 'expect', 'R1=1', 'expect', 'M32=0234'],
    [`--trace=${file}.trace`, 'load', file, 'run'],
    ['--json', 'load', file, 'watch', '32', 'run', 'back-to-write', 'M32', 'set', 'R1=-5', 'set', 'C=1', 'step', '3'],
  ]);
  try {
    await inParallel(lists, parallel,
      (args) => compare(args, folder, args[0].startsWith('--trace=') ? args[0].slice('--trace='.length) : null));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('help, argument errors, missing files and --each match the native program', async () => {
  const lists = [
    [], ['--help'], ['--bogus'], ['load'], ['step', 'x'], ['find', '7', '1'], ['expect', 'Q=1'],
    ['load', 'no-such-file.dat', 'run'], ['load', '.', 'run'],
    ['--each', ...samples, '--', 'run', 'expect', 'R1=156'],
    ['--each', '--dump', samples[0], 'missing.dat', '--', 'run'],
    ['--trace=/no/such/folder/trace.txt', 'load', samples[0], 'run'],
  ];
  const folder = sampleFolder();
  try {
    await inParallel(lists, parallel, (args) => compare(args, folder, null));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// A test file of random lines: words in and out of range, sections, comments,
// blank and broken lines, Cyrillic text and stray bytes.
function randomTestFile(random) {
  const lines = [];
  const count = 1 + random.int(40);
  for (let i = 0; i < count; ++i) {
    const kind = random.int(10);
    if (kind < 5) lines.push(random.int(0o200000).toString(8));
    else if (kind === 5) lines.push(`${random.pick(['SA', 'RA', 'BA', 'sa', 'XX'])} ${random.int(300) - 20}`);
    else if (kind === 6) lines.push(`# комментарий ${random.int(100)}`);
    else if (kind === 7) lines.push(random.pick(['', '   ', '0o17', '999999', '12 # слово', '-5', '17x']));
    else if (kind === 8) lines.push(`${random.int(8)}${random.int(8)}${random.int(8)}${random.int(8)}`);
    else lines.push(String.fromCharCode(0xc0 + random.int(64)) + random.pick(['', 'АБВ', '\t1']));
  }
  const ending = random.pick(['\n', '\r\n', '\r']);
  return Buffer.from(lines.join(ending) + (random.int(2) ? ending : ''), 'latin1');
}

function randomCommands(random, file) {
  const args = [];
  if (random.int(4) === 0) args.push('--json');
  if (random.int(4) === 0) args.push('--trace');
  // Random programs seldom halt: every run is bounded.
  args.push('--max-steps', String(1 + random.int(random.int(2) ? 300 : 100000)));
  args.push('load', file);
  const count = 1 + random.int(5);
  for (let i = 0; i < count; ++i) {
    const kind = random.int(11);
    if (kind === 0) args.push('run');
    else if (kind === 1) args.push('step', String(random.int(50)));
    else if (kind === 2) args.push('back', String(random.int(20)));
    else if (kind === 3) args.push('find', random.pick(['4', '8', '10', '16']), String(random.int(64)), String(random.int(256)));
    else if (kind === 4) args.push('disasm', String(random.int(256)), String(random.int(256)));
    else if (kind === 5) args.push('break', String(random.int(256)));
    else if (kind === 6) args.push('until', String(random.int(256)));
    else if (kind === 7) args.push('set', `${random.pick(['R1', 'R2', 'SAK', 'RP', 'C', 'M40'])}=${random.int(300) - 40}`);
    else if (kind === 8) args.push('watch', String(random.int(256)));
    else if (kind === 9) args.push('back-to-write', random.pick(['R1', 'R2', 'RP', 'M32', `M${random.int(256)}`]));
    else args.push('expect', `${random.pick(['R1', 'R2', 'SAK', 'C', 'Z', 'M3'])}=${random.int(9) - 2}`);
  }
  if (!args.includes('run') && random.int(2)) args.push('run');
  return args;
}

test('a seeded random corpus of test files and command lists matches the native program', async () => {
  const random = seededRandom(Number(process.env.VORN_CORPUS_SEED ?? 20261222));
  const folder = tempFolder('vorn-cli-corpus-');
  const cases = Array.from({ length: Number(process.env.VORN_CORPUS_SIZE ?? 160) }, (_, i) => {
    const file = `case${i}.dat`;
    fs.writeFileSync(path.join(folder, file), randomTestFile(random));
    return randomCommands(random, file);
  });
  try {
    await inParallel(cases, parallel, (args) => compare(args, folder, null));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
