// Makes the page in OUT (build/web/) from web/ and the WebAssembly build in
// WASM (build/wasm/): the bundled script and style, the core module, the
// samples built in, vorn-cli.js for Node, and the service worker with the
// list of files to keep offline.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as esbuild from 'esbuild';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repoRoot = path.dirname(webDir);
const [wasmDir = 'build/wasm', outDir = 'build/web'] = process.argv.slice(2);
const out = path.resolve(repoRoot, outDir);
const wasm = path.resolve(repoRoot, wasmDir);

fs.mkdirSync(out, { recursive: true });

// The samples of examples/, each source with its opening comment as it stands.
const examples = path.join(repoRoot, 'examples');
const samples = fs.readdirSync(examples).filter((name) => name.endsWith('.vasm')).sort()
  .map((name) => ({ name, source: fs.readFileSync(path.join(examples, name), 'utf8') }));
const tasksDir = path.join(examples, 'tasks');
const taskSamples = fs.existsSync(tasksDir) ? fs.readdirSync(tasksDir).filter((name) => name.endsWith('.vtask')).sort()
  .map((name) => ({ name, source: fs.readFileSync(path.join(tasksDir, name), 'utf8') })) : [];
const samplesPlugin = {
  name: 'samples',
  setup(build) {
    build.onResolve({ filter: /^\.\/samples\.js$/ }, () => ({ path: 'samples', namespace: 'vorn-samples' }));
    build.onLoad({ filter: /.*/, namespace: 'vorn-samples' },
      () => ({
        contents: `export const samples = ${JSON.stringify(samples)};\n`
          + `export const taskSamples = ${JSON.stringify(taskSamples)};`,
        loader: 'js',
      }));
  },
};

await esbuild.build({
  entryPoints: { app: path.join(webDir, 'src', 'main.js'), 'app-style': path.join(webDir, 'src', 'style.css') },
  outdir: out,
  bundle: true,
  format: 'esm',
  minify: true,
  target: ['chrome100', 'firefox100', 'safari15'],
  external: ['./vorn-core.js'],
  plugins: [samplesPlugin],
  logLevel: 'warning',
});
fs.renameSync(path.join(out, 'app-style.css'), path.join(out, 'app.css'));

for (const [from, to] of [
  [path.join(wasm, 'web', 'wasm', 'vorn-core.js'), 'vorn-core.js'],
  [path.join(wasm, 'web', 'wasm', 'vorn-core.wasm'), 'vorn-core.wasm'],
  [path.join(wasm, 'cli', 'vorn-cli.js'), 'vorn-cli.js'],
  [path.join(webDir, 'index.html'), 'index.html'],
  [path.join(webDir, 'manifest.webmanifest'), 'manifest.webmanifest'],
  [path.join(webDir, 'icon.svg'), 'icon.svg'],
]) {
  fs.copyFileSync(from, path.join(out, to));
}

// What the service worker keeps: every file that the page loads.
const pageFiles = ['index.html', 'app.js', 'app.css', 'vorn-core.js', 'vorn-core.wasm', 'manifest.webmanifest',
  'icon.svg'];
const hash = crypto.createHash('sha256');
for (const file of pageFiles) hash.update(fs.readFileSync(path.join(out, file)));
const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace('__VORN_VERSION__', hash.digest('hex').slice(0, 16))
  .replace('__VORN_FILES__', JSON.stringify(['./', ...pageFiles]));
fs.writeFileSync(path.join(out, 'sw.js'), worker);
console.log(`Страница собрана в ${path.relative(process.cwd(), out) || '.'}/`);
